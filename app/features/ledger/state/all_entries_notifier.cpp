#include "all_entries_notifier.h"

#include "features/ledger/state/all_entries_reader.h"
#include "features/ledger/state/book_store_watch.h"
#include "features/ledger/state/entry_search_fill.h"

#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/ledger/data/all_entries_rows.h"
#include "features/ledger/data/entry_search.h"
#include "core/utils/async.h"
#include "core/utils/context_alive.h"
#include "transaction_notifier.h"

#include <QtCore/QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>

namespace tv {

namespace {

const QString kFailure = QStringLiteral("The entries could not be read");

QHash<QString, QString> mapOf(const AllEntriesNotifier::Names& names)
{
    QHash<QString, QString> out;
    out.reserve(names.size());
    for (const auto& [id, name] : names)
        out.insert(id, name);
    return out;
}

// `count` rows from `offset` of the rows read, listed by the in-memory rule (a file that keeps
// no decisions); count < 0: every row.
entry_links::Page pageInMemory(const all_entries_rows::Book& rows, const AllEntriesNotifier::LinkRule& rule,
                               const AllEntriesNotifier::Names& banks, const AllEntriesFilter& filter, qint64 offset, int count)
{
    const AllEntriesLedger::Names names{mapOf(rows.customers), mapOf(rows.suppliers)};
    const AllEntriesLedger::LinkOf linkOf = rule ? rule(rows.customers, rows.suppliers, banks) : nullptr;
    AllEntriesLedger ledger;
    ledger.setBook(AllEntriesLedger::prepare(rows.entries, names, linkOf), filter);
    entry_links::Page page;
    page.figures = {ledger.rowCount(), ledger.totalGot(), ledger.totalGave(), ledger.receivable(), ledger.payable()};
    page.offset = std::max<qint64>(offset, 0);
    const qint64 end = count < 0 ? ledger.rowCount() : std::min<qint64>(ledger.rowCount(), page.offset + count);
    for (qint64 i = page.offset; i < end; ++i)
        page.rows.append({ledger.row(int(i)), ledger.noteLineAt(int(i))});
    return page;
}

// The figures and rows of one read from one snapshot of the file.
template <typename Read>
auto inSnapshot(SqliteConnection& c, const Read& read)
{
    if (sqlite3_get_autocommit(c.raw()) == 0)
        return read();
    SqliteTransaction snapshot(c, "BEGIN");
    auto out = read();
    snapshot.commit();
    return out;
}

} // namespace

const QStringList& AllEntriesNotifier::tables()
{
    static const QStringList all{TransactionNotifier::kTable, CashEntryNotifier::kTable, ExpenseEntryNotifier::kTable,
                                 QStringLiteral("customers"), QStringLiteral("suppliers")};
    return all;
}

AllEntriesNotifier::AllEntriesNotifier(AppContext& context, LinkRule rule, LookedUp lookedUp, Names banks, QObject* parent)
    : AllEntriesNotifier(context, std::make_shared<Ask>(Ask{std::move(rule), std::move(lookedUp), std::move(banks)}), parent)
{
}

std::shared_ptr<AllEntriesNotifier::Ask> AllEntriesNotifier::withReader(AppContext& context, std::shared_ptr<Ask> ask)
{
    // Before the first read, which the store starts as it is made.
    ask->reader = std::make_shared<AllEntriesReader>(context);
    return ask;
}

AllEntriesNotifier::~AllEntriesNotifier() = default;

AllEntriesNotifier::AllEntriesNotifier(AppContext& context, std::shared_ptr<Ask> given, QObject* parent)
    : QueryNotifier(context, QStringLiteral("allEntries"), tables(),
                    [ask = withReader(context, given), &context](QString businessId) { return read(context, ask, std::move(businessId)); }, parent),
      m_ask(std::move(given)), m_soon(new QTimer(this))
{
    m_ask->owner = this;
    // A loading state is no answer: a read asked meanwhile (a party list's load, a write) leaves the
    // rows being read worth showing until its own come.
    connect(this, &Notifier::changed, this, [this, ask = m_ask.get()] {
        if (state().status != QueryState<AllEntriesPage>::Status::loading)
            ++ask->changes;
    });
    m_soon->setSingleShot(true);
    m_soon->setInterval(0);
    connect(m_soon, &QTimer::timeout, this, &AllEntriesNotifier::invalidate);
    // The entry stores' writes read the list again; followed as they come, not made here (each
    // would load its whole table just to be heard).
    new BookStoreWatch(context.scope(), &BookStoreWatch::isEntryStore, [this] { readSoon(); }, this);
}

QCoro::Task<QueryOutcome<AllEntriesPage>> AllEntriesNotifier::read(AppContext& context, std::shared_ptr<Ask> ask, QString businessId)
{
    const QString what = QStringLiteral("AllEntries");
    // Taken before any wait: the list may close, and its context go, while a read is on the worker.
    const ContextAlive alive = ContextAlive::of(context);
    // The ask as it is now: the worker holds its own copies.
    const LinkRule rule = ask->rule;
    const Names banks = ask->banks;
    const entry_links::Rule links{ask->rule, ask->lookedUp};
    const AllEntriesFilter filter = ask->filter;
    const qint64 offset = ask->offset;
    const int count = ask->count;
    const quint64 asked = ask->changes;
    const std::shared_ptr<AllEntriesReader> reader = ask->reader;
    // Whether this filter is still the one asked for, from the reader's thread.
    const AllEntriesReader::Wanted wanted = [filters = ask->filters, turn = ask->filters->load()] { return filters->load() == turn; };
    const bool anyKnown = ask->owner && ask->owner->page() && ask->owner->page()->known;
    if (!anyKnown) {
        // A file that keeps no decisions makes them first (seconds on a big shop): its newest
        // entries show meanwhile, as the whole book lists them.
        using Stretch = std::optional<AllEntriesPage>;
        std::function<Stretch(SqliteConnection&)> newest = [businessId, rule, banks, filter](SqliteConnection& c) -> Stretch {
            if (entry_links::kept(c, businessId))
                return std::nullopt;
            const all_entries_rows::Book rows = all_entries_rows::readNewest(c, businessId, kFirstStretch);
            return AllEntriesPage{filter, pageInMemory(rows, rule, banks, filter, 0, kFirstStretch), rows.whole};
        };
        // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
        QCoro::Task<QueryOutcome<Stretch>> reading = side_read::onSide<Stretch>(*reader, what, kFailure, std::move(newest));
        QueryOutcome<Stretch> first = co_await std::move(reading);
        if (alive.gone())
            co_return QueryOutcome<AllEntriesPage>{std::nullopt, kFailure};
        if (first.ok() && *first.value && ask->owner)
            ask->owner->showStretch(std::move(**first.value), asked);
    }
    // A page of the same filter held now lends its figures while the decisions stand (a scroll).
    std::optional<entry_links::Page> before;
    if (const AllEntriesPage* held = ask->owner ? ask->owner->page() : nullptr; held && held->known && held->filter == filter)
        before = held->page;
    // A new filter whose figures are added up over the book (a search, a date range) shows its
    // newest rows first, read up to the screen's few, its figures and balances coming after them.
    if (!before && offset == 0 && !entry_links::figuresKept(filter) && ask->owner) {
        using First = std::optional<AllEntriesPage>;
        std::function<First(SqliteConnection&)> newest = [businessId, links, filter, count, wanted](SqliteConnection& c) -> First {
            if (!entry_links::kept(c, businessId) || !entry_links::settle(c, businessId, links))
                return std::nullopt;
            std::optional<entry_links::Page> rows = inSnapshot(c, [&] {
                const AllEntriesReader::StopWhenUnwanted stop(c, wanted, "rows");
                return entry_links::firstRows(c, businessId, filter, std::min(count, kFirstScreen));
            });
            if (!rows)
                return std::nullopt;
            return AllEntriesPage{filter, std::move(*rows), false};
        };
        const quint64 firstAsked = ask->changes;
        QCoro::Task<QueryOutcome<First>> reading = side_read::onSide<First>(*reader, what, kFailure, std::move(newest), wanted);
        QueryOutcome<First> first = co_await std::move(reading);
        if (alive.gone())
            co_return QueryOutcome<AllEntriesPage>{std::nullopt, kFailure};
        if (first.ok() && *first.value && ask->owner)
            ask->owner->showFirstRows(std::move(**first.value), firstAsked);
        // Another filter asked meanwhile reads next: this one's figures are not wanted (its
        // answer is dropped).
        if (!(ask->filter == filter))
            co_return QueryOutcome<AllEntriesPage>{std::nullopt, kFailure};
    }
    // Whether the search texts of a file that takes writes still wait for their fill.
    auto unfilled = std::make_shared<std::atomic_bool>(false);
    // The figures of a common text take a few hundred milliseconds: a letter typed meanwhile
    // stops them, the decisions settled before them staying settled.
    std::function<AllEntriesPage(SqliteConnection&)> paged = [businessId, rule, banks, links, filter, offset, count, unfilled, wanted,
                                                             before = std::move(before)](SqliteConnection& c) {
        if (!entry_links::settle(c, businessId, links))
            return AllEntriesPage{filter, pageInMemory(all_entries_rows::read(c, businessId), rule, banks, filter, offset, count)};
        unfilled->store(!entry_search::filled(c));
        return AllEntriesPage{filter, inSnapshot(c, [&] {
                                  const AllEntriesReader::StopWhenUnwanted stop(c, wanted, "figures");
                                  return entry_links::page(c, businessId, filter, offset, count, before ? &*before : nullptr);
                              })};
    };
    QCoro::Task<QueryOutcome<AllEntriesPage>> reading = side_read::onSide<AllEntriesPage>(*reader, what, kFailure, std::move(paged), wanted);
    QueryOutcome<AllEntriesPage> out = co_await std::move(reading);
    if (!alive.gone() && unfilled->load())
        startDetached(entry_search_fill::run(context));
    co_return out;
}

QCoro::Task<QueryOutcome<AllEntriesReportRows>> AllEntriesNotifier::readReport(AllEntriesFilter filter)
{
    AppContext& c = context();
    QCoro::Task<QString> asking = c.service<BusinessService>().getActiveBusinessId();
    const QString businessId = co_await std::move(asking);
    if (businessId.isEmpty())
        co_return QueryOutcome<AllEntriesReportRows>{AllEntriesReportRows{}, {}};
    const LinkRule rule = m_ask->rule;
    const Names banks = m_ask->banks;
    const entry_links::Rule links{m_ask->rule, m_ask->lookedUp};
    std::function<AllEntriesReportRows(SqliteConnection&)> all = [businessId, rule, banks, links, filter](SqliteConnection& c) {
        if (!entry_links::settle(c, businessId, links)) {
            entry_links::Page whole = pageInMemory(all_entries_rows::read(c, businessId), rule, banks, filter, 0, -1);
            return AllEntriesReportRows{whole.figures, std::move(whole.rows)};
        }
        return inSnapshot(c, [&] {
            return AllEntriesReportRows{entry_links::figures(c, businessId, filter), entry_links::allRows(c, businessId, filter)};
        });
    };
    QCoro::Task<QueryOutcome<AllEntriesReportRows>> reading =
        worker_read::onWorker<AllEntriesReportRows>(c, QStringLiteral("AllEntriesReport"), kFailure, std::move(all));
    co_return co_await std::move(reading);
}

void AllEntriesNotifier::showStretch(AllEntriesPage stretch, quint64 asked)
{
    if (m_ask->changes != asked || !(stretch.filter == m_ask->filter) || (page() && page()->known))
        return;
    QueryState<AllEntriesPage> showing = state();
    showing.value = std::move(stretch);
    setState(std::move(showing));
}

void AllEntriesNotifier::showFirstRows(AllEntriesPage rows, quint64 asked)
{
    // A read since (a write, another filter) answers for itself; a page of this filter with its
    // figures stands.
    if (m_ask->changes != asked || !(rows.filter == m_ask->filter) || (page() && page()->known && page()->filter == rows.filter))
        return;
    QueryState<AllEntriesPage> showing = state();
    showing.value = std::move(rows);
    setState(std::move(showing));
}

void AllEntriesNotifier::setFilter(const AllEntriesFilter& filter)
{
    if (filter == m_ask->filter)
        return;
    m_ask->filter = filter;
    ++*m_ask->filters;
    m_ask->offset = 0;
    invalidate();
}

const AllEntriesFilter& AllEntriesNotifier::filter() const
{
    return m_ask->filter;
}

void AllEntriesNotifier::showRows(int first, int last)
{
    const AllEntriesPage* held = page();
    // The newest entries shown while the file makes its decisions: the pages follow by themselves.
    if (first < 0 || last < first || !held || !held->known)
        return;
    const qint64 entries = held->page.figures.entries;
    const auto covers = [&](qint64 offset, qint64 size) {
        const qint64 from = std::max<qint64>(0, first - kAround / 2);
        const qint64 to = std::min<qint64>(entries, qint64(last) + 1 + kAround / 2);
        return from >= offset && to <= offset + size;
    };
    if (held->filter == m_ask->filter && covers(held->page.offset, held->page.rows.size()))
        return;
    if (state().isLoading() && covers(m_ask->offset, m_ask->count))
        return;
    m_ask->offset = std::max(0, first - kAround);
    m_ask->count = last - first + 1 + 2 * kAround;
    invalidate();
}

bool AllEntriesNotifier::current() const
{
    return page() && page()->known && page()->filter == m_ask->filter && !state().isLoading();
}

void AllEntriesNotifier::readSoon()
{
    if (m_shown)
        m_soon->start();
    else
        m_stale = true;
}

void AllEntriesNotifier::setShown(bool shown)
{
    m_shown = shown;
    if (!shown)
        m_ask->reader->release();
    if (shown && m_stale) {
        m_stale = false;
        m_soon->start();
    }
}

void AllEntriesNotifier::setBanks(Names banks)
{
    if (banks == m_ask->banks)
        return;
    m_ask->banks = std::move(banks);
    invalidate();
}

} // namespace tv

#include "moc_all_entries_notifier.cpp"
