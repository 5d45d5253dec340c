#include "local_days.h"

#include <QtCore/QDateTime>

namespace tv::local_days {

namespace {

QByteArray localDaysZoned(const QByteArray& column)
{
    return "(substr(" + column + ", -1) IN ('Z', 'z') OR (length(" + column + ") > 19 AND substr(" + column + ", -6, 1) IN ('+', '-') AND substr(" +
           column + ", -3, 1) = ':'))";
}

} // namespace

QByteArray within(const QByteArray& column)
{
    const QByteArray zoned = localDaysZoned(column);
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

QByteArray wallClock(const QByteArray& column)
{
    // A text the application wrote without a zone is already in that form: it is read as it is,
    // before anything else is looked at (a text with a zone is longer).
    return "(CASE WHEN length(" + column + ") = 23 AND substr(" + column + ", 11, 1) = 'T' AND substr(" + column + ", 20, 1) = '.' THEN " + column +
           " WHEN " + localDaysZoned(column) + " THEN strftime('%Y-%m-%dT%H:%M:%f', " + column +
           ", 'localtime') ELSE strftime('%Y-%m-%dT%H:%M:%f', " + column + ") END)";
}

QString wallClockText(const QDateTime& moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace tv::local_days
