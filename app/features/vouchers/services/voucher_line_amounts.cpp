#include "voucher_line_amounts.h"

namespace tv {

VoucherLineAmounts voucherLineAmounts(const VoucherItemModel& line)
{
    VoucherLineAmounts a;
    a.gross = line.rate.times(line.quantity);
    a.discount = a.gross.percent(line.discount);
    a.tax = (a.gross - a.discount).percent(line.taxRate);
    return a;
}

VoucherItemModel withLineAmounts(VoucherItemModel line)
{
    const VoucherLineAmounts a = voucherLineAmounts(line);
    line.taxAmount = a.tax;
    line.totalAmount = a.total();
    return line;
}

} // namespace tv
