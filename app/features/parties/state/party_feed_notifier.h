#pragma once
// One party's ledger as its screens list it, read from the books on the database worker
// (party_feed): the first rows the screen's query lists, a page more at a time, each with its
// running balance over the whole ledger, and the party's balance. Read again after this device's
// writes to the books or the parties, and on rows of those tables pulled from the backend; while
// it reads, the last answer stays on screen.
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"
#include "features/parties/services/ledger_view_query.h"

#include <QtCore/QTimer>

#include <chrono>
#include <memory>

namespace tv {

class BookStoreWatch;
class ProviderScope;

struct PartyFeedPage {
    QList<LedgerRow> rows;
    // What the query lists in all.
    int total = 0;
    Money balance;
};

class PartyFeedNotifier : public QueryNotifier<QueryState<PartyFeedPage>> {
    Q_OBJECT
public:
    static constexpr int kPage = 200;
    // A typed search is read once the typing pauses this long.
    static constexpr std::chrono::milliseconds kSearchDelay{200};

    PartyFeedNotifier(ProviderScope& scope, PartyKind kind, QString partyId, QObject* parent = nullptr);
    ~PartyFeedNotifier() override;

    const QString& partyId() const;
    // Another party, or another query: read again from the first page.
    void setParty(QString partyId);
    void setQuery(LedgerViewQuery query);
    // The search as typed: read with the newest text once the typing pauses, not per keystroke.
    void setSearch(QString text);
    bool searchWaiting() const { return m_searchDelay.isActive(); }
    // One page more of the listed rows, when the last answer holds fewer than the query lists.
    void showMore();
    bool hasMore() const;
    // Every row the query lists (a report's), read once on the worker.
    QCoro::Task<QueryOutcome<QList<LedgerRow>>> listedRows() const;

private:
    struct Asked {
        PartyKind kind;
        QString partyId;
        LedgerViewQuery query;
        int limit = kPage;
    };
    PartyFeedNotifier(ProviderScope& scope, std::shared_ptr<Asked> asked, QObject* parent);

    ProviderScope& m_scope;
    std::shared_ptr<Asked> m_asked;
    BookStoreWatch* m_watch = nullptr;
    QTimer m_searchDelay;
    QString m_typedSearch;
};

} // namespace tv
