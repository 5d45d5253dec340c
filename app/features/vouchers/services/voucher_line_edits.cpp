#include "voucher_line_edits.h"

#include "voucher_balance.h"
#include "voucher_line_accounts.h"
#include "voucher_line_amounts.h"

#include "core/utils/text_values.h"

namespace tv {

VoucherEntryModel newVoucherEntryLine(const QDateTime& now)
{
    VoucherEntryModel line;
    line.id = newUuid();
    line.entryDate = now;
    // Named "Cash in Hand", it is on the cash account, so the cash book shows it.
    return withAccountSuggestion(line, voucherAccountSuggestions().front());
}

VoucherItemModel newVoucherItemLine(VoucherType type)
{
    VoucherItemModel line;
    line.id = newUuid();
    if (type == VoucherType::stockAdjustment)
        line.adjustmentType = VoucherItemModel::kExcess;
    return line;
}

VoucherEntryModel withDebit(VoucherEntryModel line, Money debit)
{
    line.debit = debit;
    if (debit.isPositive())
        line.credit = Money();
    return line;
}

VoucherEntryModel withCredit(VoucherEntryModel line, Money credit)
{
    line.credit = credit;
    if (credit.isPositive())
        line.debit = Money();
    return line;
}

Money productPrice(const VoucherProductChoice& product, VoucherType type)
{
    return type == VoucherType::sales || type == VoucherType::salesReturn ? product.sellingPrice : product.purchasePrice;
}

VoucherItemModel withProduct(VoucherItemModel line, const VoucherProductChoice& product, VoucherType type)
{
    line.productId = product.id;
    line.productName = product.name;
    if (const Money price = productPrice(product, type); price.isPositive())
        line.rate = price;
    return withLineAmounts(line);
}

JournalBalance journalBalance(const QList<VoucherEntryModel>& lines)
{
    const VoucherTotals totals = voucherTotals(lines);
    JournalBalance b;
    b.debits = totals.debits;
    b.credits = totals.credits;
    b.difference = (totals.debits - totals.credits).abs();
    if (totals.debits.isZero() && totals.credits.isZero())
        b.state = JournalBalance::State::empty;
    else
        b.state = totals.debits.isPositive() && totals.balanced() ? JournalBalance::State::balanced : JournalBalance::State::unbalanced;
    return b;
}

} // namespace tv
