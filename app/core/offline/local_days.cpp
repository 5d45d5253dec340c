#include "local_days.h"

#include <QtCore/QDateTime>

namespace tv::local_days {

namespace {

QString ldUtcText(const QDateTime& t)
{
    return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString ldWallText(const QDateTime& t)
{
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace

QByteArray isZoned(const QByteArray& column)
{
    return "(substr(" + column + ", -1) IN ('Z', 'z') OR (length(" + column + ") > 19 AND substr(" + column + ", -6, 1) IN ('+', '-') AND substr(" +
           column + ", -3, 1) = ':'))";
}

QByteArray within(const QByteArray& column)
{
    const QByteArray zoned = isZoned(column);
    const QByteArray day = "julianday(" + column + ")";
    return "(" + column + " >= ? AND " + column + " < ? AND CASE WHEN " + zoned + " THEN " + day + " >= julianday(?) AND " + day +
           " < julianday(?) ELSE " + day + " >= julianday(?) AND " + day + " < julianday(?) END)";
}

QVariantList binds(const QDate& first, const QDate& end)
{
    const QDateTime start(first, QTime(0, 0), Qt::LocalTime);
    const QDateTime stop(end, QTime(0, 0), Qt::LocalTime);
    const auto wall = [](const QDate& d) { return d.toString(Qt::ISODate) + QStringLiteral("T00:00:00"); };
    return {first.addDays(-1).toString(Qt::ISODate), end.addDays(1).toString(Qt::ISODate), ldUtcText(start), ldUtcText(stop), wall(first), wall(end)};
}

QByteArray since(const QByteArray& column)
{
    const QByteArray day = "julianday(" + column + ")";
    // A text dated two days after the first is past it in any pair of zones: only the texts of the
    // days around the start are read as dates.
    return "(" + column + " >= ? AND (" + column + " >= ? OR CASE WHEN " + isZoned(column) + " THEN " + day + " >= julianday(?) ELSE " + day +
           " >= julianday(?) END))";
}

QVariantList sinceBinds(const QDateTime& from)
{
    const QDate first = from.toLocalTime().date();
    return {first.addDays(-1).toString(Qt::ISODate), first.addDays(2).toString(Qt::ISODate), ldUtcText(from), ldWallText(from)};
}

QByteArray instantOf(const QByteArray& column)
{
    // A text without its zone is a wall-clock time here: SQLite's "utc" takes it through the same
    // zone rules the records' local times follow.
    return "(CASE WHEN " + isZoned(column) + " THEN julianday(" + column + ") ELSE julianday(" + column + ", 'utc') END)";
}

QByteArray wallClock(const QByteArray& column)
{
    // A text the application wrote without a zone is already in that form: it is read as it is,
    // before anything else is looked at (a text with a zone is longer).
    return "(CASE WHEN length(" + column + ") = 23 AND substr(" + column + ", 11, 1) = 'T' AND substr(" + column + ", 20, 1) = '.' THEN " + column +
           " WHEN " + isZoned(column) + " THEN strftime('%Y-%m-%dT%H:%M:%f', " + column +
           ", 'localtime') ELSE strftime('%Y-%m-%dT%H:%M:%f', " + column + ") END)";
}

QString wallClockText(const QDateTime& moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QByteArray spanning(const QByteArray& column)
{
    const QByteArray day = "julianday(" + column + ")";
    return "(" + column + " >= ? AND " + column + " < ? AND (" + column + " >= ? AND " + column + " < ? OR CASE WHEN " + isZoned(column) + " THEN " +
           day + " >= julianday(?) AND " + day + " < julianday(?) ELSE " + day + " >= julianday(?) AND " + day + " < julianday(?) END))";
}

QVariantList spanningBinds(const QDate& first, const QDate& end)
{
    QVariantList b = binds(first, end);
    // A zone moves a text's day by less than one either way: the days from the second to the
    // one before the last are the run's whatever the zone.
    b.insert(2, first.addDays(1).toString(Qt::ISODate));
    b.insert(3, end.addDays(-1).toString(Qt::ISODate));
    return b;
}

QByteArray instantsWithin(const QByteArray& column)
{
    const QByteArray zoned = isZoned(column);
    const QByteArray day = "julianday(" + column + ")";
    return "(" + column + " >= ? AND " + column + " < ? AND CASE WHEN " + zoned + " THEN " + day + " >= julianday(?) AND " + day +
           " <= julianday(?) ELSE " + day + " >= julianday(?) AND " + day + " <= julianday(?) END)";
}

QVariantList instantBinds(const QDateTime& from, const QDateTime& to)
{
    const auto utc = [](const QDateTime& t) { return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); };
    const auto wall = [](const QDateTime& t) { return t.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); };
    return {from.toLocalTime().date().addDays(-1).toString(Qt::ISODate), to.toLocalTime().date().addDays(2).toString(Qt::ISODate),
            utc(from), utc(to), wall(from), wall(to)};
}

} // namespace tv::local_days
