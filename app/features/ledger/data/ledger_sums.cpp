#include "ledger_sums.h"

#include <QtCore/QDateTime>

namespace tv::ledger_sums {

QByteArray partyColumn(const QByteArray& column)
{
    return "(CASE WHEN trim(coalesce(" + column + ", ''), " + kBlanks + ") <> '' THEN " + column + " END)";
}

QByteArray onDay(const QByteArray& column)
{
    // The text range first (a day either side holds every zone) keeps julianday() to the rows of
    // those days, and lets the date's index find them.
    const QByteArray zoned = "(substr(" + column + ", -1) IN ('Z', 'z') OR (length(" + column + ") > 19 AND substr(" + column +
                             ", -6, 1) IN ('+', '-') AND substr(" + column + ", -3, 1) = ':'))";
    const QByteArray day = "julianday(" + column + ")";
    return "(" + column + " >= ? AND " + column + " < ? AND CASE WHEN " + zoned + " THEN " + day + " >= julianday(?) AND " + day +
           " < julianday(?) ELSE " + day + " >= julianday(?) AND " + day + " < julianday(?) END)";
}

QVariantList onDayBinds(const QDate& day)
{
    const QDateTime start(day, QTime(0, 0), Qt::LocalTime);
    const QDateTime end(day.addDays(1), QTime(0, 0), Qt::LocalTime);
    const auto utc = [](const QDateTime& t) { return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); };
    const auto wall = [](const QDate& d) { return d.toString(Qt::ISODate) + QStringLiteral("T00:00:00"); };
    return {day.addDays(-1).toString(Qt::ISODate), day.addDays(2).toString(Qt::ISODate), utc(start), utc(end), wall(day), wall(day.addDays(1))};
}

} // namespace tv::ledger_sums
