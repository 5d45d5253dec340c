#include "voucher_balance.h"

#include "features/vouchers/models/voucher_amount_text.h"

namespace tv {

VoucherTotals voucherTotals(const QList<VoucherEntryModel>& lines)
{
    VoucherTotals totals;
    for (const VoucherEntryModel& line : lines) {
        totals.debits += line.debit;
        totals.credits += line.credit;
    }
    return totals;
}

std::optional<QString> unbalancedReason(const QList<VoucherEntryModel>& lines)
{
    const VoucherTotals totals = voucherTotals(lines);
    if (totals.balanced())
        return std::nullopt;
    return QStringLiteral("Double-Entry Accounting Error: Total Debits (%1) must equal Total Credits (%2). Difference: %3")
        .arg(voucherAmountText(totals.debits), voucherAmountText(totals.credits), voucherAmountText((totals.debits - totals.credits).abs()));
}

} // namespace tv
