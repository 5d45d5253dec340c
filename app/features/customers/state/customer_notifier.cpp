/*
 * Fills in the customer side of a shared party store: the table's description and texts, the row
 * of a new customer, and the columns an edit changes. addCustomer and editCustomer write nothing
 * themselves; each wraps its input in a coroutine lambda and hands it to addRecord or editRecord,
 * whose bool is the answer. The lambdas are given the business id as an argument rather than
 * looking it up. Callers reach the store through customersProvider, with a scope or with the
 * current app context's.
 */
#include "customer_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/utils/async.h"
#include "features/ledger/state/party_store_steps.h"

namespace tv {

namespace {

RecordTable customerTable()
{
    return {.name = QStringLiteral("customers"),
            .noun = QStringLiteral("customer"),
            .orderBy = QStringLiteral("name"),
            .ascending = true,
            .newFirst = true,
            .addRefused = CustomerNotifier::kAddRefused,
            .editRefused = CustomerNotifier::kEditRefused,
            .notSaved = CustomerNotifier::kNotSaved};
}

} // namespace

CustomerNotifier::CustomerNotifier(AppContext& context, PartyRosterNotifier& roster, QObject* parent)
    : PartyListStore(context, customerTable(), PartyKind::customer, roster, parent)
{
    // A constructor cannot await, so a new store may still be loading when its first caller gets
    // it; code that needs the rows awaits loadCustomers() itself.
    startDetached(loadCustomers());
}

QCoro::Task<bool> CustomerNotifier::addCustomer(NewCustomer in)
{
    // The input is captured by value because the row is built inside addRecord. Captures live in
    // the lambda object, not in the coroutine frame, so that object must outlive the coroutine it
    // started.
    MakeRow make = [&c = context(), in](QString business) -> QCoro::Task<NewRow> {
        QCoro::Task<party_store_steps::NewParty> preparing = party_store_steps::prepareNewParty(c, business, in.id, MediaKind::customer, in.photoBytes);
        const party_store_steps::NewParty party = co_await preparing;
        const std::optional<QString> address = party_store_steps::trimmed(in.address);
        const std::optional<QString> cnic = party_store_steps::trimmed(in.cnic);
        const std::optional<QString> notes = party_store_steps::trimmed(in.notes);
        // cached_balance starts at the opening balance, the same amount the step below passes on
        // as a ledger entry.
        co_return NewRow{party.id,
                         {{"id", party.id},
                          {"business_id", business},
                          {"name", in.name.trimmed()},
                          {"phone_number", in.phone.trimmed()},
                          {"address", address.value_or(QString())},
                          {"cnic", party_store_steps::orNull(cnic)},
                          {"photo_url", party_store_steps::orNull(party.photo)},
                          {"notes", party_store_steps::orNull(notes)},
                          {"credit_limit", double(CustomerModel::kNewCreditLimit)},
                          {"risk_score", CustomerModel{}.riskScore},
                          {"cached_balance", in.openingBalance.toDouble()},
                          {"is_archived", false},
                          {"created_at", party.now.toString(Qt::ISODateWithMs)}}};
    };
    // Runs with the stored row, since the entry needs the customer's id and in.id is empty when
    // the caller chose none.
    AfterStored opening = [&c = context(), in](QString, CustomerModel stored) -> QCoro::Task<> {
        QCoro::Task<> adding = party_store_steps::addOpeningBalance(c, PartyKind::customer, stored.id.value_or(QString()), in.openingBalance,
                                                                    in.openingBalanceDescription);
        co_await adding;
    };
    co_return co_await addRecord(std::move(make), std::move(opening));
}

QCoro::Task<bool> CustomerNotifier::editCustomer(Edit e)
{
    MakeChanges changes = [&c = context(), e](QString business, std::optional<CustomerModel> listed) -> QCoro::Task<QVariantMap> {
        // A customer that is not in the list has no known current photo.
        const std::optional<QString> current = listed ? listed->photoUrl : std::nullopt;
        QCoro::Task<party_store_steps::EditedPhoto> editing =
            party_store_steps::editedPhoto(c, e.id, MediaKind::customer, business, current, e.photoBytes, e.clearPhoto);
        const party_store_steps::EditedPhoto photo = co_await editing;
        QVariantMap changed{{"name", e.name.trimmed()},
                            {"phone_number", e.phone.trimmed()},
                            {"address", party_store_steps::orNull(party_store_steps::trimmed(e.address))},
                            {"cnic", party_store_steps::orNull(party_store_steps::trimmed(e.cnic))},
                            {"notes", party_store_steps::orNull(party_store_steps::trimmed(e.notes))}};
        // An untouched photo stays out of the map, so the edit carries no value for that column; a
        // removed one goes in through orNull.
        if (photo.changed)
            changed.insert("photo_url", party_store_steps::orNull(photo.url));
        co_return changed;
    };
    co_return co_await editRecord(e.id, std::move(changes));
}

CustomerNotifier& customersProvider(ProviderScope& scope)
{
    // The roster comes from the same scope as the store, so both belong to one set of providers.
    return keptRecordStore<CustomerNotifier>(scope, [&scope] { return new CustomerNotifier(scope.context(), partyRosterProvider(scope)); });
}

CustomerNotifier& customersProvider()
{
    return customersProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_customer_notifier.cpp"
