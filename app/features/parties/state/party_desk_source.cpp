#include "party_desk_source.h"

#include "core/utils/async.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_feeds.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/suppliers/state/supplier_feeds.h"
#include "features/suppliers/state/supplier_notifier.h"

namespace tv {

namespace {

template <typename Record>
ListState<DeskParty> deskList(const ListState<Record>& store, PartyLedgerNotifier& ledger, PartyKind kind)
{
    ListState<DeskParty> out{ListState<DeskParty>::Status(int(store.status)), std::nullopt, store.error};
    if (!store.list)
        return out;
    QList<DeskParty> list;
    list.reserve(store.list->size());
    for (const Record& r : *store.list) {
        DeskParty p;
        p.id = r.id.value_or(QString());
        p.name = r.name;
        p.phone = r.phoneNumber;
        p.photoUrl = r.photoUrl;
        if constexpr (requires { r.cnic; })
            p.cnic = r.cnic.value_or(QString());
        if constexpr (requires { r.isArchived; })
            p.archived = r.isArchived;
        p.balance = ledger.balance(kind, p.id);
        list.append(std::move(p));
    }
    out.list = std::move(list);
    return out;
}

PartyNames namesOf(const auto& records)
{
    QList<QPair<QString, QString>> pairs;
    for (const auto& r : records)
        if (r.id)
            pairs.append({*r.id, r.name});
    return LinkedPartyResolver::namesOf(pairs);
}

} // namespace

ListState<DeskParty> PartyDeskSource::parties() const
{
    PartyLedgerNotifier& ledger = partyLedgerProvider(*m_scope);
    if (m_kind == PartyKind::customer)
        return deskList(customersProvider(*m_scope).state(), ledger, m_kind);
    return deskList(suppliersProvider(*m_scope).state(), ledger, m_kind);
}

std::optional<DeskParty> PartyDeskSource::party(const QString& id) const
{
    if (id.isEmpty())
        return std::nullopt;
    for (const DeskParty& p : parties().list.value_or(QList<DeskParty>()))
        if (p.id == id)
            return p;
    return std::nullopt;
}

Money PartyDeskSource::balance(const QString& id) const
{
    return m_kind == PartyKind::customer ? customerBalanceProvider(*m_scope, id) : supplierBalanceProvider(*m_scope, id);
}

NetLedgerBalance PartyDeskSource::totals() const
{
    return m_kind == PartyKind::customer ? businessNetBalanceProvider(*m_scope) : suppliersNetBalanceProvider(*m_scope);
}

QList<LedgerRow> PartyDeskSource::rows(const QString& id) const
{
    return m_kind == PartyKind::customer ? customerTransactionsWithRunningBalanceProvider(*m_scope, id)
                                         : supplierTransactionsWithRunningBalanceProvider(*m_scope, id);
}

PartyDeskSource::Names PartyDeskSource::names() const
{
    return {namesOf(customersProvider(*m_scope).state().listOrEmpty()), namesOf(suppliersProvider(*m_scope).state().listOrEmpty()), {}};
}

std::optional<CashEntryModel> PartyDeskSource::cashMirror(const QString& entryId) const
{
    for (const CashEntryModel& c : cashEntryProvider(*m_scope).state().entries)
        if (c.id == entryId)
            return c;
    return std::nullopt;
}

QList<Notifier*> PartyDeskSource::watched() const
{
    Notifier* store = m_kind == PartyKind::customer ? static_cast<Notifier*>(&customersProvider(*m_scope))
                                                    : static_cast<Notifier*>(&suppliersProvider(*m_scope));
    return {store, &partyLedgerProvider(*m_scope)};
}

void PartyDeskSource::reload() const
{
    if (m_kind == PartyKind::customer)
        startDetached(customersProvider(*m_scope).loadCustomers());
    else
        startDetached(suppliersProvider(*m_scope).loadSuppliers());
    startDetached(transactionsProvider(*m_scope).loadTransactions());
    startDetached(cashEntryProvider(*m_scope).loadEntries());
}

QCoro::Task<bool> PartyDeskSource::savePhoto(DeskParty party, QByteArray bytes) const
{
    if (m_kind == PartyKind::customer) {
        CustomerNotifier& store = customersProvider(*m_scope);
        for (const CustomerModel& c : store.state().listOrEmpty()) {
            if (c.id != party.id)
                continue;
            CustomerNotifier::Edit edit{.id = party.id, .name = c.name, .phone = c.phoneNumber, .address = c.address,
                                        .cnic = c.cnic, .notes = c.notes, .photoBytes = bytes};
            auto task = store.editCustomer(std::move(edit));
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
