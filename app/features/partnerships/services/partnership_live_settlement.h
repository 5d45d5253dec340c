#pragma once
// Settling the month's live cash profit with the partners: the reserve the owner keeps out of it,
// the period the settlement covers and the profit calculation it records. The figures come from
// the live cash summary as it reads at the moment of settling.
#include "features/partnerships/data/partnership_repository.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

namespace tv::partnership_live_settlement {

// What a reserve typed as `reserveText` keeps of `netProfit` and what is left for the partners,
// as the recorded calculation works them out: not a number or below 0 keeps nothing, above 100
// keeps it all.
struct Split {
    double percent = 0;
    Money reserved{};
    Money toDivide{};
};
Split split(Money netProfit, const QString& reserveText);

// Where the next live settlement's period starts: the first day of the month of `now`, or the day
// after the latest end of the partnership's distributed calculations that end in that month,
// whichever is later. A period sharing a day with a distributed one would be refused, so a second
// settlement in a month starts after the first one's day; its period then holds no day of its own
// until the next day, and only what the month's cash shows beyond the first settlement is settled.
QDateTime periodStart(const QDateTime& now, const QList<ProfitCalculationModel>& calculations);

// The approved calculation of the settlement: the month's cash in as revenue, its cash out as
// operating expenses, less what was settled already, and the reserve held within 0-100.
ProfitCalculationModel calculation(const PartnershipModel& partnership, const LiveCashSummary& figures, const QString& reserveText,
                                   const QDateTime& now, const QList<ProfitCalculationModel>& calculations, const QString& id);

} // namespace tv::partnership_live_settlement
