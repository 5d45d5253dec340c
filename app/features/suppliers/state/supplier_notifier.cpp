#include "supplier_notifier.h"

#include "core/app_context.h"
#include "core/offline/offline_repository.h"
#include "core/providers/provider_scope.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "features/ledger/state/party_store_steps.h"


namespace tv {

namespace {

const QString kTable = QStringLiteral("suppliers");

} // namespace

SupplierNotifier::SupplierNotifier(PartyLedgerNotifier& ledger, QObject* parent) : PartyListStore(PartyKind::supplier, ledger, parent)
{
    startDetached(loadSuppliers());
}

QCoro::Task<bool> SupplierNotifier::addSupplier(NewSupplier in)
{
    if (!DeviceSessionService::instance().canAdd()) {
        m_lastError = kAddRefused;
        co_return false;
    }
    m_lastError.reset();
    QPointer self(this);
    try {
        const party_store_steps::NewParty party = co_await party_store_steps::prepareNewParty(in.id, MediaKind::supplier, in.photoBytes);
        const QString& id = party.id;
        const QString& business = party.business;
        const std::optional<QString>& photo = party.photo;
        const QDateTime& now = party.now;

        SupplierModel s;
        s.id = id;
        s.businessId = business;
        s.name = in.name.trimmed();
        s.phoneNumber = in.phone.trimmed();
        s.address = party_store_steps::trimmed(in.address);
        s.notes = party_store_steps::trimmed(in.notes);
        s.photoUrl = photo;
        s.cachedBalance = in.openingBalance;
        s.createdAt = now;
        if (!self)
            co_return false;
        prepend(s);

        QVariantMap row{{"id", id},
                        {"business_id", business},
                        {"name", s.name},
                        {"phone_number", s.phoneNumber},
                        {"address", party_store_steps::orNull(s.address)},
                        {"notes", party_store_steps::orNull(s.notes)},
                        {"cached_balance", s.cachedBalance.toDouble()},
                        {"created_at", now.toString(Qt::ISODateWithMs)}};
        if (photo)
            row.insert("photo_url", *photo);
        co_await party_store_steps::storeNewParty(PartyKind::supplier, kTable, party, row, in.openingBalance, in.openingBalanceDescription);
        co_return true;
    } catch (...) {
        notice(QStringLiteral("Error adding supplier: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

QCoro::Task<bool> SupplierNotifier::editSupplier(Edit e)
{
    if (!DeviceSessionService::instance().canEdit())
        co_return false;
    QPointer self(this);
    try {
        const QString business = co_await BusinessService::instance().getActiveBusinessId();
        const auto photo = co_await party_store_steps::editedPhoto(e.id, MediaKind::supplier, business, listedPhotoOf(e.id), e.photoBytes, e.clearPhoto);
        if (!self)
            co_return false;
        replaceWhere(e.id, [&](SupplierModel& s) {
            s.name = e.name.trimmed();
            s.phoneNumber = e.phone.trimmed();
            s.address = party_store_steps::trimmed(e.address);
            s.notes = party_store_steps::trimmed(e.notes);
            s.photoUrl = photo.url;
        });
        QVariantMap changes{{"name", e.name.trimmed()},
                            {"phone_number", e.phone.trimmed()},
                            {"address", party_store_steps::orNull(party_store_steps::trimmed(e.address))},
                            {"notes", party_store_steps::orNull(party_store_steps::trimmed(e.notes))}};
        if (photo.changed)
            changes.insert("photo_url", party_store_steps::orNull(photo.url));
        co_return co_await OfflineRepository::instance().updateLocal(kTable, e.id, changes);
    } catch (...) {
        notice(QStringLiteral("Error editing supplier: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

QCoro::Task<bool> SupplierNotifier::deleteSupplier(QString id)
{
    if (!DeviceSessionService::instance().canDelete())
        co_return false;
    QPointer self(this);
    try {
        for (const SupplierModel& s : state().dataList().value_or(QList<SupplierModel>())) {
            if (s.id != id)
                continue;
            if (m_recycleBin)
                m_recycleBin({QStringLiteral("supplier"), QStringLiteral("party"), QStringLiteral("Supplier: ") + s.name,
                              s.phoneNumber.isEmpty() ? QStringLiteral("Supplier Account") : QStringLiteral("Phone: ") + s.phoneNumber,
                              s.toJson()});
            break;
        }
        if (!co_await OfflineRepository::instance().deleteLocal(kTable, id))
            co_return false;
        if (!self)
            co_return true;
        QList<SupplierModel> list = state().dataList().value_or(QList<SupplierModel>());
        list.erase(std::remove_if(list.begin(), list.end(), [&](const SupplierModel& s) { return s.id == id; }), list.end());
        setState(State::data(std::move(list)));
        co_return true;
    } catch (...) {
        notice(QStringLiteral("Error deleting supplier: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

SupplierNotifier& suppliersProvider(ProviderScope& scope)
{
    return scope.get<SupplierNotifier>([&scope] {
        auto* store = new SupplierNotifier(partyLedgerProvider(scope));
        store->setRecycleBin([&scope](RecycleBinNotifier::NewItem copy) { startDetached(recycleBinProvider(scope).addItem(std::move(copy))); });
        party_store_steps::joinAppReset(*store, QStringLiteral("suppliers"), [store] { return store->loadSuppliers(); });
        return store;
    }, KeepAlive::yes);
}

SupplierNotifier& suppliersProvider()
{
    return suppliersProvider(AppContext::current().scope());
}

} // namespace tv
