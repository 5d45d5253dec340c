#include "fbr_payment_stamp.h"

namespace tv {

QCoro::Task<FbrPaymentStamp> stampFbrBill(QVariantMap bill, FbrSettingsModel)
{
    co_return FbrPaymentStamp{std::move(bill)};
}

} // namespace tv
