#pragma once
// The totals of a report period over the combined book (party ledger, cash book, expenses), as
// the hub's overview, profit cards and graphs show them, and the number of its entries.
#include "core/utils/money.h"

#include <QtCore/QtGlobal>

namespace tv {

struct PeriodFigures {
    // Payments received and money in (income).
    Money totalCollection{};
    // Credit entries (credit sales).
    Money totalCreditSales{};
    // Debit entries.
    Money totalDebit{};
    // Payments given and money out (expense).
    Money totalPaymentsGiven{};
    qint64 entryCount = 0;

    Money profit() const { return totalCollection - totalPaymentsGiven; }
    bool operator==(const PeriodFigures&) const = default;
};

} // namespace tv
