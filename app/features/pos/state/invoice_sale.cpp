// The invoice store's sale: one bill with everything it moves, in one local transaction.
#include "invoice_notifier.h"

namespace tv {

QCoro::Task<bool> InvoiceNotifier::createInvoice(NewSale sale)
{
    Q_UNUSED(sale);
    co_return false;
}

QCoro::Task<QString> InvoiceNotifier::nextBillNumber()
{
    co_return QString();
}

} // namespace tv
