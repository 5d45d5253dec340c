// The invoice store's changes to a saved bill: returns, payment status, delete and restore.
#include "invoice_notifier.h"

namespace tv {

QCoro::Task<bool> InvoiceNotifier::updateInvoice(QString invoiceId, QList<KeptLine> kept, QList<ReturnedLine> returned, QString status,
                                                 Money discount, Money refundAmount, Money taxAmount, Money totalAmount)
{
    Q_UNUSED(invoiceId); Q_UNUSED(kept); Q_UNUSED(returned); Q_UNUSED(status);
    Q_UNUSED(discount); Q_UNUSED(refundAmount); Q_UNUSED(taxAmount); Q_UNUSED(totalAmount);
    co_return false;
}

QCoro::Task<bool> InvoiceNotifier::updatePaymentStatus(QString invoiceId, QString status)
{
    Q_UNUSED(invoiceId); Q_UNUSED(status);
    co_return false;
}

QCoro::Task<bool> InvoiceNotifier::deleteInvoice(QString invoiceId)
{
    Q_UNUSED(invoiceId);
    co_return false;
}

QCoro::Task<bool> InvoiceNotifier::restoreInvoice(QJsonObject data)
{
    Q_UNUSED(data);
    co_return false;
}

} // namespace tv
