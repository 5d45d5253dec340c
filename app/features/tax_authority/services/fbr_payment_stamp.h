#pragma once
// What the payment screen puts on a bill in the tax-authority mode: the bill gets its id here (the
// preview stores it under the same id), is posted once, and carries the authority's number and QR
// only when the authority accepted it; otherwise it goes on as "pending upload" or "rejected".
#include "features/tax_authority/models/fbr_settings_model.h"
#include "features/tax_authority/services/fbr_api_service.h"

#include <QCoro/QCoroTask>
#include <QtCore/QVariantMap>

namespace tv {

struct FbrPaymentStamp {
    QVariantMap bill;  // the map with "invoiceId", "invoiceMode" "fbr" and the four "fbr…" keys
    QString notice{};  // what the cashier is told (empty when accepted)
    bool noticeIsError = false;
};

// The cashier's word on a bill the authority has not answered yet.
inline const QString kFbrPendingNotice = QStringLiteral("FBR: pending upload — the bill will be sent when online.");

// The bill map's figures as the authority is told of them.
FbrInvoiceRequest fbrRequestOfBill(const QVariantMap& bill);

QCoro::Task<FbrPaymentStamp> stampFbrBill(QVariantMap bill, FbrSettingsModel settings);

} // namespace tv
