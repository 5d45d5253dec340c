#include "voucher_form_totals.h"

#include "features/vouchers/services/voucher_line_amounts.h"

#include <algorithm>

namespace tv {

VoucherFormTotals voucherFormTotals(const VoucherFormInputs& in)
{
    VoucherFormTotals t;
    if (voucher_type::isItemBased(in.type)) {
        // Tax and total are the lines' own: the editors keep them current, and a line that came
        // with a voucher (a POS sale's rupee discount stored in its total) keeps what it booked.
        for (const VoucherItemModel& line : in.items) {
            const VoucherLineAmounts a = voucherLineAmounts(line);
            t.subtotal = t.subtotal + a.gross;
            t.discount = t.discount + a.discount;
            t.tax = t.tax + line.taxAmount;
            t.total = t.total + line.totalAmount;
        }
    } else {
        if (in.type == VoucherType::journal)
            for (const VoucherEntryModel& line : in.entries)
                t.total = t.total + line.debit;
        else
            t.total = in.amount;
        t.subtotal = t.total;
    }
    t.paidTyped = in.paidTyped;
    t.paid = std::clamp(in.paidTyped, Money(), std::max(t.total, Money()));
    t.remaining = std::max(t.total - t.paid, Money());
    t.change = std::max(in.paidTyped - std::max(t.total, Money()), Money());
    return t;
}

Money amountFromText(const QString& text)
{
    return Money::fromText(text.trimmed()).value_or(Money());
}

} // namespace tv
