#pragma once
// When two profit periods of a partnership overlap: they share a calendar day, both ends
// counting, as the automatic calculation counts the days of a period. A period's profit is
// distributed once, so a calculation whose period overlaps one already distributed is neither
// saved nor distributed.
#include "features/partnerships/models/profit_calculation_model.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

namespace tv {

class SqliteConnection;

namespace partnership_periods {

// [firstStart, firstEnd] and [secondStart, secondEnd] share a day; a period whose end lies before
// its start holds no day.
bool overlap(QDate firstStart, QDate firstEnd, QDate secondStart, QDate secondEnd);

// The partnership's distributed calculation (not `exceptId`) whose period shares a day with
// start..end, the earliest such period first; none when there is none. Runs on the open
// transaction of the caller, so its own check and its writes rest on the same rows.
std::optional<ProfitCalculationModel> distributedOverlapping(SqliteConnection& c, const QString& partnershipId, const QDateTime& start,
                                                             const QDateTime& end, const QString& exceptId = {});

// The device's period lock, the preference "partnership_period_locked": on when never set. While
// it is on, a distributed calculation is neither saved over nor posted again.
inline const QString kPeriodLockPreference = QStringLiteral("partnership_period_locked");
bool periodLocked();
// False when the preference could not be stored.
bool setPeriodLocked(bool locked);

// The refusal a shop owner reads, translated: the other period's title and its days.
QString overlapRefusal(const ProfitCalculationModel& distributed);

} // namespace partnership_periods
} // namespace tv
