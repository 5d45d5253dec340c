#include "voucher_print.h"

namespace tv {

QCoro::Task<bool> printVoucher(QWidget*, VoucherModel, VoucherLetterhead)
{
    co_return false;
}

QCoro::Task<bool> shareVoucher(QWidget*, VoucherModel, VoucherLetterhead)
{
    co_return false;
}

} // namespace tv
