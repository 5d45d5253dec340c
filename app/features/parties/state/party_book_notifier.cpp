/*
 * Joins one party store with the books' balances into rows, then keeps the positions of the rows
 * that pass the screen's query. A change in the store or the balances runs rebuild(), which makes
 * the rows, the totals and the positions anew; setQuery() redoes the positions alone. Both end by
 * emitting changed, after the fields agree with each other.
 */
#include "party_book_notifier.h"

#include "features/customers/state/customer_notifier.h"
#include "features/parties/state/party_balances_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"

namespace tv {

namespace {

template <typename Record>
PartyBookNotifier::Status statusOf(const ListState<Record>& s)
{
    switch (s.status) {
    case ListState<Record>::Status::loading: return PartyBookNotifier::Status::loading;
    case ListState<Record>::Status::error: return PartyBookNotifier::Status::error;
    case ListState<Record>::Status::data: return PartyBookNotifier::Status::data;
    }
    return PartyBookNotifier::Status::data;
}

} // namespace

// The signals tell of later changes only, so the constructor ends with a rebuild() to take in what
// the stores already hold.
PartyBookNotifier::PartyBookNotifier(ProviderScope& scope, PartyKind kind, QObject* parent)
    : Notifier(parent), m_scope(scope), m_kind(kind)
{
    Notifier& store = kind == PartyKind::customer ? static_cast<Notifier&>(customersProvider(scope)) : suppliersProvider(scope);
    connect(&store, &Notifier::changed, this, &PartyBookNotifier::rebuild);
    connect(&partyBalancesProvider(scope), &Notifier::changed, this, &PartyBookNotifier::rebuild);
    rebuild();
}

void PartyBookNotifier::rebuild()
{
    const PartyLedger* ledger = partyBalancesProvider(m_scope).balances();
    if (m_kind == PartyKind::customer) {
        const auto& s = customersProvider(m_scope).state();
        m_status = statusOf(s);
        m_rows = party_book::rowsOf(s.listOrEmpty(), ledger);
    } else {
        const auto& s = suppliersProvider(m_scope).state();
        m_status = statusOf(s);
        m_rows = party_book::rowsOf(s.listOrEmpty(), ledger);
    }
    // Has to be set before the positions are worked out below, because status() reads it.
    m_balancesRead = ledger != nullptr;
    m_net = ledger ? ledger->netBalance(m_kind) : NetLedgerBalance();
    // The positions index m_rows, so they are made again whenever the rows are.
    m_shown = status() == Status::loading ? QList<int>() : party_book::shown(m_rows, m_query);
    emit changed();
}

// Example: the store has its data, the ledger is null and the filter goes by balance; the answer
// is loading and shown() is empty, instead of a list filtered on unknown balances. With a filter
// that ignores balances the same rows are listed at once.
PartyBookNotifier::Status PartyBookNotifier::status() const
{
    if (m_status == Status::data && !m_balancesRead && party_book::filtersByBalance(m_query.filter))
        return Status::loading;
    return m_status;
}

void PartyBookNotifier::setQuery(PartyBookQuery query)
{
    m_query = std::move(query);
    m_shown = status() == Status::loading ? QList<int>() : party_book::shown(m_rows, m_query);
    emit changed();
}

} // namespace tv

#include "moc_party_book_notifier.cpp"
