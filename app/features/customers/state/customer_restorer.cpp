/*
 * Brings a binned customer back by reading the saved record into a NewCustomer and adding it like
 * any other customer, under a fresh id. Ledger entries that stand under the old id are then moved
 * to the new one, and the list is reloaded to show the result. The restorer is registered for the
 * "customer" kind.
 */
#include "customer_restorer.h"

#include "core/utils/start_only.h"
#include "features/customers/state/customer_notifier.h"
#include "core/utils/text_values.h"
#include "features/ledger/state/party_entries_move.h"
#include "features/recycle_bin/models/bin_record.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

namespace tv {

namespace {

QCoro::Task<RecycleBinRestore> restoreCustomer(AppContext& context, RecycleBinItem item)
{
    const BinRecord r(item.originalData);
    CustomerNotifier::NewCustomer customer{
        .name = r.text({"name"}).value_or(QString(item.title).remove(QStringLiteral("Customer: "))),
        .phone = r.text({"phone_number", "phoneNumber", "phone"}).value_or(BinRecord::kPlaceholderPhone),
        .address = r.text({"address"}),
        .cnic = r.text({"cnic"}),
        .notes = r.text({"notes"})};
    // A new id: the backend never takes a deleted one again.
    const QString id = newUuid();
    // Set here rather than left to the store, because the move below needs the same id.
    customer.id = id;
    CustomerNotifier& store = customersProvider(context.scope());
    QCoro::Task<bool> adding = store.addCustomer(std::move(customer));
    if (!co_await adding)
        co_return RecycleBinRestore::failed(store.lastError().value_or(QString()));
    // The entries it kept in the books follow it, so its balance is what it was.
    if (const std::optional<QString> old = r.text({"id"}); old && !old->isEmpty()) {
        // The customer is already stored, so the restore counts as done whatever the move answers;
        // only a successful move calls for a reload.
        QCoro::Task<bool> moving = movePartyEntries(context, PartyKind::customer, *old, id);
        if (co_await moving) {
            QCoro::Task<> reloading = store.loadCustomers();
            co_await reloading;
        }
    }
    co_return RecycleBinRestore::done();
}

} // namespace

TV_START_ONLY void registerCustomerRestorer()
{
    RecycleBinRestorers::add(QStringLiteral("customer"), &restoreCustomer);
}

} // namespace tv
