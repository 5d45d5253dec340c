/*
 * Answers the desktop view's questions from the stores at the moment of each call and keeps
 * nothing but the kind and the scope. Reads pick the customer or supplier store by kind and take
 * the balances from the shared balances notifier; a view listens to the notifiers from watched()
 * and asks again when they change. reload() and savePhoto() pass the work on to the stores.
 */
#include "party_desk_source.h"

#include "core/utils/async.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/parties/state/party_balances_notifier.h"
#include "features/parties/state/party_name_maps_provider.h"
#include "features/suppliers/state/supplier_notifier.h"

namespace tv {

namespace {

// Turns a store's state into the same state over rows, keeping its status and error.
template <typename Record>
ListState<PartyBookRow> deskList(const ListState<Record>& store, const PartyLedger* ledger)
{
    // The status goes over by number: both sides are instances of the one ListState template, so
    // their enumerators match.
    ListState<PartyBookRow> out{ListState<PartyBookRow>::Status(int(store.status)), std::nullopt, store.error};
    // A store without a list gives a state without one, which stays distinct from a loaded but
    // empty list.
    if (store.list)
        out.list = party_book::rowsOf(*store.list, ledger);
    return out;
}

} // namespace

ListState<PartyBookRow> PartyDeskSource::parties() const
{
    const PartyLedger* ledger = partyBalancesProvider(*m_scope).balances();
    if (m_kind == PartyKind::customer)
        return deskList(customersProvider(*m_scope).state(), ledger);
    return deskList(suppliersProvider(*m_scope).state(), ledger);
}

// Builds the rows of all parties to find one, so keep the result instead of calling this
// repeatedly in a loop. An empty id, an unknown id and a store without a list all give none.
std::optional<PartyBookRow> PartyDeskSource::party(const QString& id) const
{
    if (id.isEmpty())
        return std::nullopt;
    for (const PartyBookRow& p : parties().list.value_or(QList<PartyBookRow>()))
        if (p.id == id)
            return p;
    return std::nullopt;
}

// None means the balances are not read yet, which a view must not show as a zero balance.
std::optional<Money> PartyDeskSource::balance(const QString& id) const
{
    const PartyLedger* ledger = partyBalancesProvider(*m_scope).balances();
    return ledger ? std::optional<Money>(ledger->balanceOf(m_kind, id)) : std::nullopt;
}

std::optional<NetLedgerBalance> PartyDeskSource::totals() const
{
    const PartyLedger* ledger = partyBalancesProvider(*m_scope).balances();
    return ledger ? std::optional<NetLedgerBalance>(ledger->netBalance(m_kind)) : std::nullopt;
}

PartyNameMaps PartyDeskSource::names() const
{
    return partyNameMapsProvider(*m_scope);
}

std::optional<CashEntryModel> PartyDeskSource::cashMirror(const QString& entryId) const
{
    for (const CashEntryModel& c : cashEntryProvider(*m_scope).state().entries)
        if (c.id == entryId)
            return c;
    return std::nullopt;
}

// The pointers are borrowed from the scope's notifiers; the caller connects to them and must not
// delete them.
QList<Notifier*> PartyDeskSource::watched() const
{
    Notifier* store = m_kind == PartyKind::customer ? static_cast<Notifier*>(&customersProvider(*m_scope))
                                                    : static_cast<Notifier*>(&suppliersProvider(*m_scope));
    return {store, &partyBalancesProvider(*m_scope)};
}

void PartyDeskSource::reload() const
{
    if (m_kind == PartyKind::customer)
        startDetached(customersProvider(*m_scope).loadCustomers());
    else
        startDetached(suppliersProvider(*m_scope).loadSuppliers());
    // The cash book is loaded along with the parties because cashMirror() looks its entries up
    // there.
    startDetached(cashEntryProvider(*m_scope).loadEntries());
}

// Only the id is used from the row passed in. The other fields of the edit come from the store's
// present record, so a row that has gone stale on screen cannot write old values back. False when
// no record has that id, otherwise what the store's edit answers.
QCoro::Task<bool> PartyDeskSource::savePhoto(PartyBookRow party, QByteArray bytes) const
{
    if (m_kind == PartyKind::customer) {
        CustomerNotifier& store = customersProvider(*m_scope);
        for (const CustomerModel& c : store.state().listOrEmpty()) {
            if (c.id != party.id)
                continue;
            // The edit carries the whole record, so a field added to the customer's edit has to be
            // copied here too, or saving a photo would submit it unset.
            CustomerNotifier::Edit edit{.id = party.id, .name = c.name, .phone = c.phoneNumber, .address = c.address,
                                        .cnic = c.cnic, .notes = c.notes, .photoBytes = bytes};
            auto task = store.editCustomer(std::move(edit));
            // The loop ends with this return, so the store's list may change while the save is
            // awaited.
            co_return co_await std::move(task);
        }
        co_return false;
    }
    SupplierNotifier& store = suppliersProvider(*m_scope);
    for (const SupplierModel& s : store.state().listOrEmpty()) {
        if (s.id != party.id)
            continue;
        SupplierNotifier::Edit edit{.id = party.id, .name = s.name, .phone = s.phoneNumber, .address = s.address,
                                    .notes = s.notes, .photoBytes = bytes};
        auto task = store.editSupplier(std::move(edit));
        co_return co_await std::move(task);
    }
    co_return false;
}

} // namespace tv
