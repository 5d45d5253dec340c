/*
 * Decides when profit periods collide, by calendar day and without regard to the time of day. The
 * overlap test stands here twice, once on dates in memory and once in SQL over the stored
 * distributed calculations, and both treat a period that ends before it starts as empty. The
 * period lock is kept in the device's preferences, not in the book.
 */
#include "partnership_periods.h"

#include "core/offline/sqlite_connection.h"
#include "core/services/preferences.h"
#include "features/partnerships/data/partnership_refusals.h"
#include "l10n/translate.h"

namespace tv::partnership_periods {

namespace {

QString dayText(const QDateTime& at)
{
    return at.date().toString(QStringLiteral("dd MMM yyyy"));
}

} // namespace

bool overlap(QDate firstStart, QDate firstEnd, QDate secondStart, QDate secondEnd)
{
    // Without this an inverted period could pass the test below: 10 to 5 against 1 to 20 gives 10
    // <= 20 and 1 <= 5.
    if (firstEnd < firstStart || secondEnd < secondStart)
        return false;
    return firstStart <= secondEnd && secondStart <= firstEnd;
}

std::optional<ProfitCalculationModel> distributedOverlapping(SqliteConnection& c, const QString& partnershipId, const QDateTime& start,
                                                             const QDateTime& end, const QString& exceptId)
{
    if (end.date() < start.date())
        return std::nullopt;
    // Dates are stored as local ISO-8601 text, so their first ten characters are the day and the
    // text order of days is their time order.
    const QString first = start.date().toString(Qt::ISODate);
    const QString last = end.date().toString(Qt::ISODate);
    // The binds cross over: a stored start is held against the new end, a stored end against the
    // new start.
    const QList<QVariantMap> rows = c.query("SELECT * FROM partnership_profit_calculations WHERE partnership_id = ? AND status = 'distributed' "
                                            "AND id <> ? AND substr(start_date, 1, 10) <= ? AND substr(end_date, 1, 10) >= ? "
                                            "AND substr(end_date, 1, 10) >= substr(start_date, 1, 10) "
                                            "ORDER BY start_date ASC LIMIT 1",
                                            {partnershipId, exceptId, last, first});
    if (rows.isEmpty())
        return std::nullopt;
    return ProfitCalculationModel::fromMap(rows.first());
}

QString overlapRefusal(const ProfitCalculationModel& distributed)
{
    // Filling the three places in one call keeps a "%2" typed inside a title from being taken for
    // a place.
    return translate(partnership_refusals::kPeriodOverlaps)
        .arg(distributed.periodTitle, dayText(distributed.startDate), dayText(distributed.endDate));
}

bool periodLocked()
{
    return Preferences::instance().getBool(kPeriodLockPreference).value_or(true);
}

bool setPeriodLocked(bool locked)
{
    return Preferences::instance().setValue(kPeriodLockPreference, locked);
}

} // namespace tv::partnership_periods
