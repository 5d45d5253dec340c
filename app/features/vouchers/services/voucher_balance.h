#pragma once
// The rule that an approved voucher's debits equal its credits, to the paisa.
#include "features/vouchers/models/voucher_entry_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct VoucherTotals {
    Money debits;
    Money credits;
    bool balanced() const { return debits == credits; }
};

VoucherTotals voucherTotals(const QList<VoucherEntryModel>& lines);
// Why the lines cannot be approved, naming both totals and their difference; none when they balance.
std::optional<QString> unbalancedReason(const QList<VoucherEntryModel>& lines);

} // namespace tv
