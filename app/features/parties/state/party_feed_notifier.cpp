/*
 * Reads one party's ledger on the database worker, lets the query choose the rows and keeps the
 * first of them as the page on screen. What to read sits in one Asked record shared with the
 * loader: the setters and showMore() change it and then call invalidate(), and the next read picks
 * up the new values. Typed search text waits on a timer before it goes the same way. listedRows()
 * takes the same worker read for a report, without the page limit.
 */
#include "party_feed_notifier.h"

#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "core/utils/clock.h"
#include "features/ledger/data/party_feed.h"
#include "features/ledger/state/book_store_watch.h"
#include "features/parties/state/party_balances_notifier.h"

namespace tv {

namespace {

const QStringList kTables{QStringLiteral("transactions"), QStringLiteral("cash_entries"), QStringLiteral("expense_entries"),
                          QStringLiteral("customers"), QStringLiteral("suppliers")};

// The party's rows the query lists, and the balance of its whole ledger.
struct Listed {
    QList<LedgerRow> rows;
    Money balance;
};

QCoro::Task<QueryOutcome<Listed>> readListed(AppContext& context, QString businessId, PartyKind kind, QString partyId, LedgerViewQuery query)
{
    // Taken once before the job goes to the worker, so the whole read uses a single moment.
    const QDateTime now = Clock::instance().now();
    return worker_read::onWorker<Listed>(context, QStringLiteral("PartyFeed"), QStringLiteral("The party's ledger could not be read"),
                                         [businessId, kind, partyId, query, now](SqliteConnection& c) {
                                             const party_feed::Feed feed = party_feed::read(c, businessId, kind, partyId, now);
                                             // The query narrows the rows only; the balance is the
                                             // feed's own and does not change with a search or
                                             // filter.
                                             return Listed{query.visibleRows(feed.rows), feed.balance};
                                         });
}

QCoro::Task<QueryOutcome<PartyFeedPage>> readPage(AppContext& context, QString businessId, PartyKind kind, QString partyId,
                                                  LedgerViewQuery query, int limit)
{
    // No party chosen is an empty page, not an error, and costs no read.
    if (partyId.isEmpty())
        co_return QueryOutcome<PartyFeedPage>{PartyFeedPage{}, {}};
    QueryOutcome<Listed> listed = co_await readListed(context, std::move(businessId), kind, std::move(partyId), std::move(query));
    if (!listed.ok())
        co_return QueryOutcome<PartyFeedPage>{std::nullopt, listed.error};
    // The total is counted before the cut. Example: 450 listed rows with a limit of 200 give a
    // page of 200 rows and a total of 450, which is how hasMore() knows there is more.
    PartyFeedPage page{listed.value->rows.mid(0, limit), int(listed.value->rows.size()), listed.value->balance};
    co_return QueryOutcome<PartyFeedPage>{std::move(page), {}};
}

} // namespace

// Makes the Asked record first and delegates, because the base class needs the loader, and the
// loader needs the record, before this class's own members exist.
PartyFeedNotifier::PartyFeedNotifier(ProviderScope& scope, PartyKind kind, QString partyId, QObject* parent)
    : PartyFeedNotifier(scope, std::make_shared<Asked>(Asked{kind, std::move(partyId), {}, kPage}), parent)
{
}

PartyFeedNotifier::PartyFeedNotifier(ProviderScope& scope, std::shared_ptr<Asked> asked, QObject* parent)
    : QueryNotifier(scope.context(), QStringLiteral("partyFeed"), kTables,
                    [&scope, asked](QString businessId) -> QCoro::Task<QueryOutcome<PartyFeedPage>> {
                        // The values are copied out of the record when a read starts, so a setter
                        // called during the read does not alter what that read is looking for.
                        return readPage(scope.context(), std::move(businessId), asked->kind, asked->partyId, asked->query, asked->limit);
                    },
                    parent),
      m_scope(scope), m_asked(std::move(asked))
{
    // The entries and both kinds of party decide the rows and the balance.
    m_watch = new BookStoreWatch(scope, &isPartyBookStore, [this] { invalidate(); }, this);
    m_searchDelay.setSingleShot(true);
    m_searchDelay.setInterval(kSearchDelay);
    connect(&m_searchDelay, &QTimer::timeout, this, [this] {
        LedgerViewQuery query = m_asked->query;
        query.search = m_typedSearch;
        setQuery(std::move(query));
    });
}

PartyFeedNotifier::~PartyFeedNotifier() = default;

const QString& PartyFeedNotifier::partyId() const
{
    return m_asked->partyId;
}

// Setting the same party again keeps the rows and the pages already opened. For a new party the
// paging starts over, while the query and a search still waiting on the timer carry over.
void PartyFeedNotifier::setParty(QString partyId)
{
    if (partyId == m_asked->partyId)
        return;
    m_asked->partyId = std::move(partyId);
    m_asked->limit = kPage;
    // Another party's rows never show under this one's name.
    setState({});
    invalidate();
}

void PartyFeedNotifier::setQuery(LedgerViewQuery query)
{
    // A search still waiting is dropped, so that it cannot fire later and overwrite the query
    // given here.
    m_searchDelay.stop();
    m_asked->query = std::move(query);
    m_asked->limit = kPage;
    invalidate();
}

void PartyFeedNotifier::setSearch(QString text)
{
    m_typedSearch = std::move(text);
    // Starting a running timer begins its wait again. Example: keys at 0 ms and 150 ms give one
    // read at about 350 ms, with the text of the second.
    m_searchDelay.start();
}

void PartyFeedNotifier::showMore()
{
    // Asked while a read runs (the books changed as the list was scrolled), the next read takes
    // the longer page; asked again before it answers, nothing more is read.
    if (!hasMore())
        return;
    // Counted from the rows on screen, not from the limit. Example: with 200 rows shown the first
    // call raises the limit to 400; a second call before the answer still wants 400 and returns.
    const int wanted = int(state().value->rows.size()) + kPage;
    if (m_asked->limit >= wanted)
        return;
    m_asked->limit = wanted;
    invalidate();
}

// False before the first answer and right after setParty() clears the state, so showMore() does
// nothing then.
bool PartyFeedNotifier::hasMore() const
{
    return state().value && state().value->rows.size() < state().value->total;
}

QCoro::Task<QueryOutcome<QList<LedgerRow>>> PartyFeedNotifier::listedRows() const
{
    // Copied before the first suspension, as is the context below: after the awaits the coroutine
    // no longer touches the notifier's members, and a change of party or query meanwhile does not
    // mix into the report.
    Asked asked = *m_asked;
    // A report asked while the typing pauses lists what the newest text asks for.
    if (m_searchDelay.isActive())
        asked.query.search = m_typedSearch;
    AppContext& context = m_scope.context();
    const QString business = co_await context.service<BusinessService>().getActiveBusinessId();
    // Without an active business or a party the report is an empty list, not an error.
    if (business.isEmpty() || asked.partyId.isEmpty())
        co_return QueryOutcome<QList<LedgerRow>>{QList<LedgerRow>{}, {}};
    QueryOutcome<Listed> listed = co_await readListed(context, business, asked.kind, asked.partyId, asked.query);
    if (!listed.ok())
        co_return QueryOutcome<QList<LedgerRow>>{std::nullopt, listed.error};
    co_return QueryOutcome<QList<LedgerRow>>{std::move(listed.value->rows), {}};
}

} // namespace tv

#include "moc_party_feed_notifier.cpp"
