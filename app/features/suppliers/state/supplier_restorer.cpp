#include "supplier_restorer.h"

#include "features/recycle_bin/models/bin_record.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"

namespace tv {

namespace {

QCoro::Task<RecycleBinRestore> restoreSupplier(AppContext& context, RecycleBinItem item)
{
    const BinRecord r(item.originalData);
    SupplierNotifier::NewSupplier supplier{
        .name = r.text({"name"}).value_or(QString(item.title).remove(QStringLiteral("Supplier: "))),
        .phone = r.text({"phone_number", "phoneNumber", "phone"}).value_or(BinRecord::kPlaceholderPhone),
        .address = r.text({"address"}),
        .notes = r.text({"notes"})};
    SupplierNotifier& store = suppliersProvider(context.scope());
    QCoro::Task<bool> adding = store.addSupplier(std::move(supplier));
    if (co_await adding)
        co_return RecycleBinRestore::done();
    co_return RecycleBinRestore::failed(store.lastError().value_or(QString()));
}

} // namespace

void registerSupplierRestorer()
{
    RecycleBinRestorers::add(QStringLiteral("supplier"), &restoreSupplier);
}

} // namespace tv
