#include "party_book_notifier.h"

#include "features/customers/state/customer_notifier.h"
#include "features/parties/state/party_balances_notifier.h"
#include "features/ledger/state/party_ledger_notifier.h"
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

PartyBookNotifier::PartyBookNotifier(ProviderScope& scope, PartyKind kind, QObject* parent)
    : Notifier(parent), m_scope(scope), m_kind(kind)
{
    // The store first: creating it starts a load that already reaches the ledger.
    Notifier& store = kind == PartyKind::customer ? static_cast<Notifier&>(customersProvider(scope)) : suppliersProvider(scope);
    m_ledger = &partyLedgerProvider(scope);
    // The stores hand every change of their list to the ledger, so its announcement covers both;
    // only a change of the loading state is the store's alone.
    connect(m_ledger, &Notifier::changed, this, &PartyBookNotifier::rebuild);
    // The balances shown are the books' own, once read.
    connect(&partyBalancesProvider(scope), &Notifier::changed, this, &PartyBookNotifier::rebuild);
    connect(&store, &Notifier::changed, this, [this] {
        const Status now = m_kind == PartyKind::customer ? statusOf(customersProvider(m_scope).state()) : statusOf(suppliersProvider(m_scope).state());
        if (now != m_status)
            rebuild();
    });
    rebuild();
}

void PartyBookNotifier::rebuild()
{
    if (!m_ledger)
        return;
    const PartyLedger& ledger = partyBalancesProvider(m_scope).balances();
    if (m_kind == PartyKind::customer) {
        const auto& s = customersProvider(m_scope).state();
        m_status = statusOf(s);
        m_rows = party_book::rowsOf(s.listOrEmpty(), ledger);
    } else {
        const auto& s = suppliersProvider(m_scope).state();
        m_status = statusOf(s);
        m_rows = party_book::rowsOf(s.listOrEmpty(), ledger);
    }
    m_net = ledger.netBalance(m_kind);
    m_shown = party_book::shown(m_rows, m_query);
    emit changed();
}

void PartyBookNotifier::setQuery(PartyBookQuery query)
{
    m_query = std::move(query);
    m_shown = party_book::shown(m_rows, m_query);
    emit changed();
}

} // namespace tv

#include "moc_party_book_notifier.cpp"
