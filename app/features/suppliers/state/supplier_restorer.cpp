/*
 * Brings a supplier back from its recycle bin copy. The copy goes through the normal add under a
 * fresh id, then the ledger entries of the old id are moved to the new one and the list is loaded
 * again. The add has to succeed first, as the entries need a supplier to move to.
 */
#include "supplier_restorer.h"

#include "core/utils/start_only.h"
#include "core/utils/text_values.h"
#include "features/ledger/state/party_entries_move.h"
#include "features/recycle_bin/models/bin_record.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"

namespace tv {

namespace {

QCoro::Task<RecycleBinRestore> restoreSupplier(AppContext& context, RecycleBinItem item)
{
    const BinRecord r(item.originalData);
    // A copy without a name falls back to the item's title: "Supplier: Ali" becomes "Ali". No
    // opening balance is passed on, since the moved entries carry the balance and it would count
    // twice.
    SupplierNotifier::NewSupplier supplier{
        .name = r.text({"name"}).value_or(QString(item.title).remove(QStringLiteral("Supplier: "))),
        .phone = r.text({"phone_number", "phoneNumber", "phone"}).value_or(BinRecord::kPlaceholderPhone),
        .address = r.text({"address"}),
        .notes = r.text({"notes"})};
    // A new id: the backend never takes a deleted one again.
    const QString id = newUuid();
    // Chosen here rather than by the store, because the move below needs it as its target.
    supplier.id = id;
    SupplierNotifier& store = suppliersProvider(context.scope());
    QCoro::Task<bool> adding = store.addSupplier(std::move(supplier));
    if (!co_await adding)
        co_return RecycleBinRestore::failed(store.lastError().value_or(QString()));
    // The entries it kept in the books follow it, so its balance is what it was.
    if (const std::optional<QString> old = r.text({"id"}); old && !old->isEmpty()) {
        QCoro::Task<bool> moving = movePartyEntries(context, PartyKind::supplier, *old, id);
        if (co_await moving) {
            // The add listed the supplier before its entries arrived, so a successful move calls
            // for a fresh load.
            QCoro::Task<> reloading = store.loadSuppliers();
            co_await reloading;
        }
    }
    co_return RecycleBinRestore::done();
}

} // namespace

TV_START_ONLY void registerSupplierRestorer()
{
    RecycleBinRestorers::add(QStringLiteral("supplier"), &restoreSupplier);
}

} // namespace tv
