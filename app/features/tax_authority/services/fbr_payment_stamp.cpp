#include "fbr_payment_stamp.h"

#include "features/tax_authority/services/fbr_submission_queue.h"

#include "core/utils/text_values.h"

namespace tv {

QCoro::Task<FbrPaymentStamp> stampFbrBill(QVariantMap bill, FbrSettingsModel settings)
{
    // The bill's id is its reference with the authority, given once: the preview stores it under it.
    if (bill.value(QStringLiteral("invoiceId")).toString().trimmed().isEmpty())
        bill.insert(QStringLiteral("invoiceId"), newUuid());
    bill.insert(QStringLiteral("invoiceMode"), QStringLiteral("fbr"));
    bill.insert(QStringLiteral("fbrStatus"), FbrApiService::kPendingUpload);
    bill.insert(QStringLiteral("fbrInvoiceNumber"), QVariant());
    bill.insert(QStringLiteral("fbrQrCode"), QVariant());
    bill.insert(QStringLiteral("fbrPosId"), settings.posId);
    co_return FbrPaymentStamp{bill};
}

QCoro::Task<SavedBillReport> reportFbrSavedBill(QString billId)
{
    QCoro::Task<FbrSubmissionResult> reporting = FbrSubmissionQueue::instance().reportNow(std::move(billId));
    const FbrSubmissionResult result = co_await reporting;
    SavedBillReport report;
    if (result.accepted())
        co_return report;
    if (result.status == FbrApiService::kSandboxAccepted) {
        report.notice = result.message;
    } else if (result.status == FbrApiService::kPendingUpload) {
        // Why it waits when that is something the shop can mend (the token, the settings, the
        // server); the plain word when the connection is all.
        report.notice = result.message.isEmpty() || result.message == FbrApiService::kPendingMessage ? kFbrPendingNotice
                                                                                                    : kFbrPendingNotice + QLatin1Char(' ') + result.message;
    } else {
        report.notice = result.message;
        report.isError = true;
    }
    co_return report;
}

} // namespace tv
