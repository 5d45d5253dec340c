#include "fbr_payment_stamp.h"

#include "features/tax_authority/services/fbr_submission_queue.h"

#include "core/utils/clock.h"
#include "core/utils/text_values.h"

namespace tv {

namespace {
Money stampMoney(const QVariant& v)
{
    return Money::fromDouble(v.toDouble()).value_or(Money{});
}
} // namespace

FbrInvoiceRequest fbrRequestOfBill(const QVariantMap& bill)
{
    FbrInvoiceRequest r;
    r.invoiceId = bill.value(QStringLiteral("invoiceId")).toString();
    r.invoiceNumber = bill.value(QStringLiteral("billNo")).toString();
    r.customerId = bill.value(QStringLiteral("customerId")).toString();
    r.totalAmount = stampMoney(bill.value(QStringLiteral("total")));
    r.discount = stampMoney(bill.value(QStringLiteral("discount")));
    r.taxAmount = stampMoney(bill.value(QStringLiteral("tax")));
    r.createdAt = bill.value(QStringLiteral("date")).toDateTime();
    if (!r.createdAt.isValid())
        r.createdAt = Clock::instance().now().toLocalTime();
    for (const QVariant& v : bill.value(QStringLiteral("items")).toList())
        if (v.canConvert<TransactionItem>())
            r.items.append(v.value<TransactionItem>());
    r.paymentMethod = bill.value(QStringLiteral("paymentMethod")).toString();
    return r;
}

QCoro::Task<FbrPaymentStamp> stampFbrBill(QVariantMap bill, FbrSettingsModel settings)
{
    // The bill's id is its reference with the authority: the same bill posted again (a lost
    // answer, the queue's retry, a second counter) is the same invoice there.
    if (bill.value(QStringLiteral("invoiceId")).toString().trimmed().isEmpty())
        bill.insert(QStringLiteral("invoiceId"), newUuid());
    const FbrInvoiceRequest request = fbrRequestOfBill(bill);
    QCoro::Task<FbrSubmissionResult> posting = FbrApiService::instance().submitInvoice(request, settings);
    const FbrSubmissionResult result = co_await posting;

    bill.insert(QStringLiteral("invoiceMode"), QStringLiteral("fbr"));
    bill.insert(QStringLiteral("fbrStatus"), result.status);
    // Only the authority's own number and link are ever printed.
    bill.insert(QStringLiteral("fbrInvoiceNumber"), result.accepted() && result.irn ? QVariant(*result.irn) : QVariant());
    bill.insert(QStringLiteral("fbrQrCode"), result.accepted() && result.qrCode ? QVariant(*result.qrCode) : QVariant());
    bill.insert(QStringLiteral("fbrPosId"), settings.posId);

    FbrPaymentStamp stamp{bill};
    if (result.status == FbrApiService::kPendingUpload) {
        stamp.notice = kFbrPendingNotice;
        QCoro::Task<> queueing = FbrSubmissionQueue::instance().enqueue(request);
        co_await queueing;
    } else if (!result.accepted()) {
        stamp.notice = result.message;
        stamp.noticeIsError = true;
    }
    co_return stamp;
}

} // namespace tv
