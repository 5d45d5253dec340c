/*
 * Keeps the supplier list of the active business and writes its changes. Each add, edit or delete
 * builds small callbacks that supply the row, the changed fields or the recycle bin copy, and
 * hands them to PartyListStore, which calls them with the business id. The list starts loading in
 * the constructor, so a supplier may be asked for before the list holds it. suppliersProvider is
 * the way to a store whose recycle bin is already set.
 */
#include "supplier_notifier.h"

#include "core/app_context.h"
#include "core/offline/offline_repository.h"
#include "core/providers/provider_scope.h"
#include "core/utils/async.h"
#include "features/ledger/state/party_store_steps.h"

namespace tv {

namespace {

RecordTable supplierTable()
{
    return {.name = QStringLiteral("suppliers"),
            .noun = QStringLiteral("supplier"),
            .orderBy = QStringLiteral("name"),
            .ascending = true,
            .newFirst = true,
            .addRefused = SupplierNotifier::kAddRefused,
            .editRefused = SupplierNotifier::kEditRefused,
            .removeRefused = SupplierNotifier::kDeleteRefused,
            .notSaved = SupplierNotifier::kNotSaved};
}

} // namespace

SupplierNotifier::SupplierNotifier(AppContext& context, PartyRosterNotifier& roster, QObject* parent)
    : PartyListStore(context, supplierTable(), PartyKind::supplier, roster, parent)
{
    // Not awaited, since a constructor cannot wait: the store can be in use before its list has
    // arrived.
    startDetached(loadSuppliers());
}

QCoro::Task<bool> SupplierNotifier::addSupplier(NewSupplier in)
{
    // The input is captured by value because the caller's copy may be gone when this runs. A
    // coroutine lambda keeps its captures in the lambda object, not in the coroutine frame, so
    // that object has to live until the task ends.
    MakeRow make = [&c = context(), in](QString business) -> QCoro::Task<NewRow> {
        QCoro::Task<party_store_steps::NewParty> preparing = party_store_steps::prepareNewParty(c, business, in.id, MediaKind::supplier, in.photoBytes);
        const party_store_steps::NewParty party = co_await preparing;
        QVariantMap row{{"id", party.id},
                        {"business_id", business},
                        {"name", in.name.trimmed()},
                        {"phone_number", in.phone.trimmed()},
                        {"address", party_store_steps::orNull(party_store_steps::trimmed(in.address))},
                        {"notes", party_store_steps::orNull(party_store_steps::trimmed(in.notes))},
                        {"cached_balance", in.openingBalance.toDouble()},
                        {"created_at", party.now.toString(Qt::ISODateWithMs)}};
        // Without a photo the key is left out of the row altogether, not set to null.
        if (party.photo)
            row.insert("photo_url", *party.photo);
        co_return NewRow{party.id, row};
    };
    // Runs with the stored record, so the opening entry is booked under the id the supplier really
    // got; in.id is empty when the caller left the choice to the store.
    AfterStored opening = [&c = context(), in](QString, SupplierModel stored) -> QCoro::Task<> {
        QCoro::Task<> adding = party_store_steps::addOpeningBalance(c, PartyKind::supplier, stored.id.value_or(QString()), in.openingBalance,
                                                                    in.openingBalanceDescription);
        co_await adding;
    };
    co_return co_await addRecord(std::move(make), std::move(opening));
}

QCoro::Task<bool> SupplierNotifier::editSupplier(Edit e)
{
    MakeChanges changes = [&c = context(), e](QString business, std::optional<SupplierModel> listed) -> QCoro::Task<QVariantMap> {
        // The photo listed now, or none when the supplier is not in the list; editedPhoto weighs
        // it against the new bytes and the clear flag.
        const std::optional<QString> current = listed ? listed->photoUrl : std::nullopt;
        QCoro::Task<party_store_steps::EditedPhoto> editing =
            party_store_steps::editedPhoto(c, e.id, MediaKind::supplier, business, current, e.photoBytes, e.clearPhoto);
        const party_store_steps::EditedPhoto photo = co_await editing;
        QVariantMap changed{{"name", e.name.trimmed()},
                            {"phone_number", e.phone.trimmed()},
                            {"address", party_store_steps::orNull(party_store_steps::trimmed(e.address))},
                            {"notes", party_store_steps::orNull(party_store_steps::trimmed(e.notes))}};
        // The map holds just what is to be written: with an untouched photo, photo_url stays out
        // of it.
        if (photo.changed)
            changed.insert("photo_url", party_store_steps::orNull(photo.url));
        co_return changed;
    };
    co_return co_await editRecord(e.id, std::move(changes));
}

QCoro::Task<bool> SupplierNotifier::deleteSupplier(QString id)
{
    // The recycle bin keeps a copy of what the list showed, stored with the delete or not at all;
    // a supplier the list does not hold (not loaded yet, or loading afresh) is copied from its
    // stored row, so every deleted supplier can be put back.
    std::optional<SupplierModel> stored;
    // The stored row is read here, ahead of removeRecord, because the callback below returns its
    // unit of work directly and cannot await a read.
    if (!record(id) && m_recycleBin) {
        QCoro::Task<std::optional<QVariantMap>> reading = context().service<OfflineRepository>().getById(SupplierModel::table().name, id);
        if (const std::optional<QVariantMap> row = co_await reading)
            stored = SupplierModel::fromJson(QJsonObject::fromVariantMap(*row));
    }
    RemovedAlongside keepCopy = [this, stored](QString business, std::optional<SupplierModel> listed) -> LocalUnitOfWork {
        // The listed record wins over the one read from storage. With neither, or with no recycle
        // bin set, the empty unit of work adds no copy to the delete.
        const std::optional<SupplierModel>& s = listed ? listed : stored;
        if (!s || !m_recycleBin)
            return {};
        // A supplier "Ali" with phone "0300" gives "Supplier: Ali" and "Phone: 0300"; with an
        // empty phone the second text is "Supplier Account". The restorer is registered under the
        // same word "supplier" and strips the same "Supplier: " prefix, so change them together.
        return m_recycleBin({QStringLiteral("supplier"), QStringLiteral("party"), QStringLiteral("Supplier: ") + s->name,
                             s->phoneNumber.isEmpty() ? QStringLiteral("Supplier Account") : QStringLiteral("Phone: ") + s->phoneNumber, s->toJson()},
                            business);
    };
    co_return co_await removeRecord(std::move(id), std::move(keepCopy));
}

SupplierNotifier& suppliersProvider(ProviderScope& scope)
{
    return keptRecordStore<SupplierNotifier>(scope, [&scope] {
        auto* store = new SupplierNotifier(scope.context(), partyRosterProvider(scope));
        // Set before the store is handed out, so no caller gets one still waiting for its recycle
        // bin.
        store->setRecycleBin(RecycleBinNotifier::copyWritesOf(scope));
        return store;
    });
}

SupplierNotifier& suppliersProvider()
{
    return suppliersProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_supplier_notifier.cpp"
