#include "invoice_restorer.h"

#include "core/utils/start_only.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"

namespace tv {

namespace {

const QString kNotRestored = QStringLiteral("The bill could not be put back.");

QCoro::Task<RecycleBinRestore> restoreInvoice(AppContext& context, RecycleBinItem item)
{
    InvoiceNotifier& store = invoicesProvider(context.scope());
    QCoro::Task<bool> restoring = store.restoreInvoice(item.originalData);
    if (co_await restoring)
        co_return RecycleBinRestore::done();
    co_return RecycleBinRestore::failed(store.lastError().value_or(kNotRestored));
}

} // namespace

TV_START_ONLY void registerInvoiceRestorer()
{
    RecycleBinRestorers::add(QStringLiteral("invoice"), &restoreInvoice);
}

} // namespace tv
