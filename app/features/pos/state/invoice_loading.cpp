// The invoice store's loading: local bills first, then the backend's.
#include "invoice_notifier.h"

namespace tv {

QCoro::Task<> InvoiceNotifier::loadInvoices()
{
    co_await RecordStore::load();
}

} // namespace tv
