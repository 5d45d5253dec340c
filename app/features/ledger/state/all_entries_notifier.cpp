#include "all_entries_notifier.h"

#include "features/ledger/state/book_store_watch.h"

#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "core/services/business_service.h"
#include "features/ledger/data/all_entries_rows.h"
#include "features/ledger/data/entry_links.h"
#include "transaction_notifier.h"

#include <QtCore/QTimer>

namespace tv {

namespace {

QHash<QString, QString> mapOf(const AllEntriesNotifier::Names& names)
{
    QHash<QString, QString> out;
    out.reserve(names.size());
    for (const auto& [id, name] : names)
        out.insert(id, name);
    return out;
}

// The book of the rows read, prepared for listing.
AllEntriesBook prepared(const all_entries_rows::Book& rows, const AllEntriesNotifier::LinkRule& rule, const AllEntriesNotifier::Names& banks)
{
    const AllEntriesLedger::Names names{mapOf(rows.customers), mapOf(rows.suppliers)};
    const AllEntriesLedger::LinkOf linkOf = rule ? rule(rows.customers, rows.suppliers, banks) : nullptr;
    return AllEntriesBook{AllEntriesLedger::prepare(rows.entries, names, linkOf), rows.whole};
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

AllEntriesNotifier::AllEntriesNotifier(AppContext& context, std::shared_ptr<Ask> ask, QObject* parent)
    : QueryNotifier(context, QStringLiteral("allEntries"), tables(),
                    [ask, &context](QString businessId) { return read(context, ask, std::move(businessId)); }, parent),
      m_ask(std::move(ask)), m_soon(new QTimer(this))
{
    m_ask->owner = this;
    connect(this, &Notifier::changed, this, [ask = m_ask.get()] { ++ask->changes; });
    m_soon->setSingleShot(true);
    m_soon->setInterval(0);
    connect(m_soon, &QTimer::timeout, this, &AllEntriesNotifier::invalidate);
    // The entry stores' writes read the list again; followed as they come, not made here (each
    // would load its whole table just to be heard).
    new BookStoreWatch(context.scope(), &BookStoreWatch::isEntryStore, [this] { readSoon(); }, this);
}

QCoro::Task<QueryOutcome<AllEntriesBook>> AllEntriesNotifier::read(AppContext& context, std::shared_ptr<Ask> ask, QString businessId)
{
    const QString what = QStringLiteral("AllEntries");
    const QString failure = QStringLiteral("The entries could not be read");
    // The rule and the banks as they are now: the worker holds its own copies.
    const LinkRule rule = ask->rule;
    const Names banks = ask->banks;
    const quint64 asked = ask->changes;
    // Another business's figures never stand beside this one's entries.
    if (ask->business != businessId) {
        ask->business = businessId;
        if (ask->owner)
            ask->owner->forgetTotals();
    }
    const bool anyShown = ask->owner && ask->owner->state().value && ask->owner->state().value->whole;
    if (!anyShown) {
        // Nothing to show yet: the newest entries first, as the whole book lists them.
        std::function<AllEntriesBook(SqliteConnection&)> newest = [businessId, rule, banks](SqliteConnection& c) {
            return prepared(all_entries_rows::readNewest(c, businessId, kFirstStretch), rule, banks);
        };
        QueryOutcome<AllEntriesBook> first = co_await worker_read::onWorker<AllEntriesBook>(context, what, failure, std::move(newest));
        if (!first.ok() || first.value->whole)
            co_return first;
        if (ask->owner)
            ask->owner->showStretch(std::move(*first.value), asked);
        // The whole book's figures come from the file's decisions long before the whole book is
        // prepared: asked first, so the worker answers them first; not awaited here.
        startDetached(readTotalsOf(context, ask, businessId, Decide::ifKept));
    }
    std::function<AllEntriesBook(SqliteConnection&)> whole = [businessId, rule, banks](SqliteConnection& c) {
        return prepared(all_entries_rows::read(c, businessId), rule, banks);
    };
    QCoro::Task<QueryOutcome<AllEntriesBook>> reading = worker_read::onWorker<AllEntriesBook>(context, what, failure, std::move(whole));
    // A file without the decisions yet makes them behind the whole book (once, some seconds on a
    // big shop), so that the whole book never waits for them and the next list has them.
    if (!anyShown)
        startDetached(readTotalsOf(context, ask, businessId, Decide::all));
    co_return co_await std::move(reading);
}

void AllEntriesNotifier::showStretch(AllEntriesBook stretch, quint64 asked)
{
    if (m_ask->changes != asked || (state().value && state().value->whole))
        return;
    QueryState<AllEntriesBook> showing = state();
    showing.value = std::move(stretch);
    setState(std::move(showing));
}

void AllEntriesNotifier::setFilter(const AllEntriesFilter& filter)
{
    if (filter == m_ask->filter)
        return;
    m_ask->filter = filter;
    if (book() && !whole())
        startDetached(readTotals());
}

QCoro::Task<> AllEntriesNotifier::readTotals()
{
    QPointer<AllEntriesNotifier> self(this);
    AppContext& c = context();
    std::shared_ptr<Ask> ask = m_ask;
    QCoro::Task<QString> asking = c.service<BusinessService>().getActiveBusinessId();
    const QString businessId = co_await std::move(asking);
    if (!self || businessId.isEmpty())
        co_return;
    co_await readTotalsOf(c, std::move(ask), businessId, Decide::all);
}

QCoro::Task<> AllEntriesNotifier::readTotalsOf(AppContext& context, std::shared_ptr<Ask> ask, QString businessId, Decide decide)
{
    const AllEntriesFilter filter = ask->filter;
    const entry_links::Rule rule{ask->rule, ask->lookedUp};
    // A file that takes no writes keeps no decisions: its figures wait for the whole book.
    using Figures = std::optional<AllEntriesLedger::Totals>;
    std::function<Figures(SqliteConnection&)> figures = [businessId, rule, filter, decide](SqliteConnection& c) -> Figures {
        if (decide == Decide::ifKept && !entry_links::kept(c, businessId))
            return std::nullopt;
        if (!entry_links::settle(c, businessId, rule))
            return std::nullopt;
        return entry_links::figures(c, businessId, filter);
    };
    QueryOutcome<Figures> read = co_await worker_read::onWorker<Figures>(context, QStringLiteral("AllEntriesTotals"),
                                                                         QStringLiteral("The entries could not be read"), std::move(figures));
    if (read.ok() && *read.value && ask->owner)
        ask->owner->takeTotals(businessId, filter, **read.value);
}

void AllEntriesNotifier::takeTotals(const QString& businessId, const AllEntriesFilter& filter, AllEntriesLedger::Totals totals)
{
    if (!(filter == m_ask->filter) || businessId != m_ask->business)
        return;
    m_totals = totals;
    m_totalsFilter = filter;
    emit totalsChanged();
}

void AllEntriesNotifier::forgetTotals()
{
    if (!m_totals)
        return;
    m_totals.reset();
    emit totalsChanged();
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

std::shared_ptr<const AllEntriesLedger::Book> AllEntriesNotifier::book() const
{
    return state().value ? state().value->book : nullptr;
}

bool AllEntriesNotifier::whole() const
{
    return state().value && state().value->whole;
}

} // namespace tv

#include "moc_all_entries_notifier.cpp"
