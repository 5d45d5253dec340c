#pragma once
// What the payment screen puts on a bill in the tax-authority mode: the bill gets its id here (the
// preview stores it under the same id), is posted once, and carries the authority's number and QR
// only when the authority accepted it; otherwise it goes on as "pending upload" or "rejected".
#include "features/tax_authority/models/fbr_settings_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QVariantMap>

namespace tv {

struct FbrPaymentStamp {
    QVariantMap bill;  // the map with "invoiceId", "invoiceMode" "fbr" and the four "fbr…" keys
    QString notice{};  // what the cashier is told (empty when accepted)
    bool noticeIsError = false;
};

QCoro::Task<FbrPaymentStamp> stampFbrBill(QVariantMap bill, FbrSettingsModel settings);

} // namespace tv
