#include "installment_payment_record.h"

namespace tv {

std::optional<InstallmentPaymentRecord> InstallmentPaymentRecord::fromJson(const QJsonObject&, QString*)
{
    return std::nullopt;
}

QJsonObject InstallmentPaymentRecord::toJson() const
{
    return {};
}

QVariantMap InstallmentPaymentRecord::toRow() const
{
    return {};
}

} // namespace tv
