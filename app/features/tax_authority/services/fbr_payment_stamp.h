#pragma once
// What the payment screen puts on a bill in the tax-authority mode: the bill gets its id here (the
// preview stores it under the same id) and goes on waiting for the authority ("pending upload").
// Nothing is posted before the bill is stored: its save reports it (reportFbrSavedBill), and the
// receipt then carries the authority's number and QR only when the live service accepted it.
#include "features/tax_authority/models/fbr_settings_model.h"
#include "features/tax_authority/services/fbr_api_service.h"
#include "features/pos/services/saved_bill_report.h"

#include <QCoro/QCoroTask>
#include <QtCore/QVariantMap>

namespace tv {

struct FbrPaymentStamp {
    QVariantMap bill;  // the map with "invoiceId", "invoiceMode" "fbr" and the four "fbr…" keys
    QString notice{};  // what the cashier is told (empty when nothing needs saying)
    bool noticeIsError = false;
};

// The cashier's word on a bill the authority has not answered yet.
inline const QString kFbrPendingNotice = QStringLiteral("FBR: pending upload — the bill will be sent when online.");

QCoro::Task<FbrPaymentStamp> stampFbrBill(QVariantMap bill, FbrSettingsModel settings);

// The save's report of a stored bill: posted now through the upload queue; the cashier's word on
// what came of it.
QCoro::Task<SavedBillReport> reportFbrSavedBill(QString billId);

} // namespace tv
