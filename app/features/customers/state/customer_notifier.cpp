#include "customer_notifier.h"

#include "core/app_context.h"
#include "core/offline/offline_repository.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "features/ledger/state/party_store_steps.h"


namespace tv {

namespace {

const QString kTable = QStringLiteral("customers");

} // namespace

CustomerNotifier::CustomerNotifier(PartyLedgerNotifier& ledger, QObject* parent) : PartyListStore(PartyKind::customer, ledger, parent)
{
    startDetached(loadCustomers());
}

QCoro::Task<bool> CustomerNotifier::addCustomer(NewCustomer in)
{
    if (!DeviceSessionService::instance().canAdd()) {
        m_lastError = kAddRefused;
        co_return false;
    }
    m_lastError.reset();
    QPointer self(this);
    try {
        const party_store_steps::NewParty party = co_await party_store_steps::prepareNewParty(in.id, MediaKind::customer, in.photoBytes);
        const QString& id = party.id;
        const QString& business = party.business;
        const std::optional<QString>& photo = party.photo;
        const QDateTime& now = party.now;

        CustomerModel c;
        c.id = id;
        c.businessId = business;
        c.name = in.name.trimmed();
        c.phoneNumber = in.phone.trimmed();
        c.address = party_store_steps::trimmed(in.address);
        c.cnic = party_store_steps::trimmed(in.cnic);
        c.notes = party_store_steps::trimmed(in.notes);
        c.photoUrl = photo;
        c.creditLimit = Money::fromRupees(qint64(CustomerModel::kNewCreditLimit));
        c.cachedBalance = in.openingBalance;
        c.createdAt = now;
        if (!self)
            co_return false;
        prepend(c);

        const QVariantMap row{{"id", id},
                              {"business_id", business},
                              {"name", c.name},
                              {"phone_number", c.phoneNumber},
                              {"address", c.address.value_or(QString())},
                              {"cnic", c.cnic.value_or(QString())},
                              {"photo_url", photo ? QVariant(*photo) : QVariant()},
                              {"notes", c.notes ? QVariant(*c.notes) : QVariant()},
                              {"credit_limit", c.creditLimit.toDouble()},
                              {"risk_score", c.riskScore},
                              {"cached_balance", c.cachedBalance.toDouble()},
                              {"is_archived", false},
                              {"created_at", now.toString(Qt::ISODateWithMs)}};
        co_await party_store_steps::storeNewParty(PartyKind::customer, kTable, party, row, in.openingBalance, in.openingBalanceDescription);
        co_return true;
    } catch (...) {
        notice(QStringLiteral("Error adding customer: "), error_hooks::currentExceptionText());
        if (self)
            m_lastError = kNotSaved;
    }
    co_return false;
}

QCoro::Task<bool> CustomerNotifier::editCustomer(Edit e)
{
    if (!DeviceSessionService::instance().canEdit()) {
        m_lastError = kEditRefused;
        co_return false;
    }
    QPointer self(this);
    try {
        const QString business = co_await BusinessService::instance().getActiveBusinessId();
        const auto photo = co_await party_store_steps::editedPhoto(e.id, MediaKind::customer, business, listedPhotoOf(e.id), e.photoBytes, e.clearPhoto);

        QVariantMap changes{{"name", e.name.trimmed()},
                            {"phone_number", e.phone.trimmed()},
                            {"address", party_store_steps::orNull(party_store_steps::trimmed(e.address))},
                            {"cnic", party_store_steps::orNull(party_store_steps::trimmed(e.cnic))},
                            {"notes", party_store_steps::orNull(party_store_steps::trimmed(e.notes))}};
        if (photo.changed)
            changes.insert("photo_url", party_store_steps::orNull(photo.url));
        if (!co_await OfflineRepository::instance().updateLocal(kTable, e.id, changes))
            co_return false;
        if (!self)
            co_return true;
        replaceWhere(e.id, [&](CustomerModel& c) {
            c.name = e.name.trimmed();
            c.phoneNumber = e.phone.trimmed();
            c.address = party_store_steps::trimmed(e.address);
            c.cnic = party_store_steps::trimmed(e.cnic);
            c.notes = party_store_steps::trimmed(e.notes);
            c.photoUrl = photo.url;
        });
        co_return true;
    } catch (...) {
        notice(QStringLiteral("Error editing customer: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

CustomerNotifier& customersProvider(ProviderScope& scope)
{
    return scope.get<CustomerNotifier>([&scope] {
        auto* store = new CustomerNotifier(partyLedgerProvider(scope));
        party_store_steps::joinAppReset(*store, QStringLiteral("customers"), [store] { return store->loadCustomers(); });
        return store;
    }, KeepAlive::yes);
}

CustomerNotifier& customersProvider()
{
    return customersProvider(AppContext::current().scope());
}

} // namespace tv
