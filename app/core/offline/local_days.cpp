#include "local_days.h"

#include <QtCore/QDateTime>

namespace tv::local_days {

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
    const auto utc = [](const QDateTime& t) { return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); };
    const auto wall = [](const QDate& d) { return d.toString(Qt::ISODate) + QStringLiteral("T00:00:00"); };
    return {first.addDays(-1).toString(Qt::ISODate), end.addDays(1).toString(Qt::ISODate), utc(start), utc(stop), wall(first), wall(end)};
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
