#pragma once
// One list screen's view of the customer or supplier store: every party with its balance from
// the books (PartyBalancesNotifier), the query the screen applies, the rows that pass it and the
// totals. The rows follow the store and the balances; a new query only filters again.
#include "core/providers/notifier.h"
#include "features/ledger/services/party_ledger.h"
#include "features/parties/services/party_book.h"

namespace tv {

class ProviderScope;

class PartyBookNotifier : public Notifier {
    Q_OBJECT
public:
    enum class Status { loading, data, error };

    PartyBookNotifier(ProviderScope& scope, PartyKind kind, QObject* parent = nullptr);

    PartyKind kind() const { return m_kind; }
    // Loading also while a filter by balance waits for the balances.
    Status status() const;
    const QList<PartyBookRow>& rows() const { return m_rows; }
    // Positions in rows(), in the store's order; none while the status is loading.
    const QList<int>& shown() const { return m_shown; }
    const PartyBookRow& shownRow(int i) const { return m_rows.at(m_shown.at(i)); }
    const PartyBookQuery& query() const { return m_query; }
    NetLedgerBalance net() const { return m_net; }
    // False until the books' balances are read: the rows' balances and net() are unknown then.
    bool balancesRead() const { return m_balancesRead; }

    void setQuery(PartyBookQuery query);
    // Re-reads the store and the ledger now.
    void rebuild();

private:
    ProviderScope& m_scope;
    PartyKind m_kind;
    // The store's status.
    Status m_status = Status::loading;
    QList<PartyBookRow> m_rows;
    QList<int> m_shown;
    PartyBookQuery m_query;
    NetLedgerBalance m_net;
    bool m_balancesRead = false;
};

} // namespace tv
