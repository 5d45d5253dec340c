// The all-entries list opened on the big shop's books (8,000 customers, 2,000 suppliers, 200,000
// ledger entries seeded by SQL into the app's own file) at 1366 x 768: its first rows shown after
// the open began (goal under 100 ms), its figures, a change of the party filter until its rows
// show, a scroll step of one screen painted, a jump to the oldest rows until they show, and the
// GUI thread's longest gap over all of it (goal under 50 ms); the rows the list holds; a page's
// read on the worker; and the entry detail opened on the same shop (the ledger entries it reads,
// goal 0); a search typed into the list, rare texts to common ones, its first rows within 50 ms,
// also for a letter typed while the last text's figures are read (those figures the scan's). A
// round whose rows never came prints FAILED and no figure.
// Then 500,000 entries of 10,000 customers and 2,000 suppliers (some named
// only by a party tag, some cash sales): preparing the list once when the stores change, then
// each change of filter (a search letter, the party filter, a date range) with the running
// balance, the model reset and the first screen of rows painted at 1366 x 768. Goal: a filter
// change with its first screen under 100 ms. Then a 20,000-entry ledger book (about 500 pages)
// laid out and painted on the report thread while the GUI thread keeps ticking; goal under 10 s.
// Figures are medians of rounds, printed, never checked.
#include "bench_rounds.h"
#include "big_shop_seed.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/utils/clock.h"
#include "features/ledger/data/all_entries_rows.h"
#include "features/ledger/data/entry_links.h"
#include "features/ledger/data/entry_search.h"
#include "features/ledger/state/all_entries_notifier.h"
#include "features/ledger/widgets/all_transactions_view.h"
#include "features/ledger/screens/transaction_detail_screen.h"
#include "features/ledger/state/transaction_notifier.h"

#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "core/documents/report_background.h"
#include "core/ledger/party_link_helper.h"
#include "features/ledger/services/all_entries_ledger.h"
#include "features/ledger/widgets/all_transactions_model.h"
#include "features/ledger/widgets/all_transactions_row_delegate.h"
#include "features/parties/services/linked_party_resolver.h"
#include "features/reports/services/ledger_book_report.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>

#include <cstdio>
#include <functional>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kEntries = 500000;
constexpr int kOpenEntries = 200000;
constexpr int kCustomers = 10000;
constexpr int kSuppliers = 2000;
constexpr int kBookEntries = 20000;
constexpr int kRounds = 7;
constexpr int kBookRounds = 3;
constexpr int kTickMs = 4;
constexpr int kShopRounds = 5;
constexpr int kRowsWaitMs = 120'000;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2f");
const QString kOwner = QStringLiteral("7b3c9a52-4e1d-4f6a-9c1b-2d8e5f7a0c31");

const TransactionSubType kSubTypes[] = {TransactionSubType::creditEntry, TransactionSubType::paymentReceived,
                                        TransactionSubType::debitEntry, TransactionSubType::paymentGiven};

struct World {
    QList<TransactionModel> entries; // newest first, as the combined list hands them over
    PartyNames customers;
    PartyNames suppliers;
    AllEntriesLedger::Names names;
};

World makeWorld(int count)
{
    World w;
    for (int i = 0; i < kCustomers; ++i)
        w.customers.append({QStringLiteral("c-%1").arg(i), QStringLiteral("Customer %1 Ali").arg(i)});
    for (int i = 0; i < kSuppliers; ++i)
        w.suppliers.append({QStringLiteral("s-%1").arg(i), QStringLiteral("Supplier %1 Traders").arg(i)});
    for (const auto& [id, name] : w.customers)
        w.names.customers.insert(id, name);
    for (const auto& [id, name] : w.suppliers)
        w.names.suppliers.insert(id, name);
    const QDateTime start(QDate(2020, 1, 1), QTime(9, 0));
    w.entries.reserve(count);
    for (int i = count - 1; i >= 0; --i) {
        TransactionModel t;
        t.id = QStringLiteral("t-%1").arg(i);
        t.subType = kSubTypes[i % 4];
        t.type = typeOf(t.subType);
        t.amount = Money::fromPaisas(10000 + (i * 7919) % 5000000);
        t.transactionDate = start.addSecs(qint64(i) * 300);
        switch (i % 10) {
        case 0: // a cash sale
            t.notes = QStringLiteral("counter sale %1").arg(i);
            break;
        case 1: // named only by its tag
            t.notes = PartyLinkHelper::buildNotesWithPartyTag(QStringLiteral("goods"),
                                                              {LinkedPartyInfo::kSupplier, w.suppliers[i % kSuppliers].first,
                                                               w.suppliers[i % kSuppliers].second});
            break;
        case 2:
            t.supplierId = w.suppliers[i % kSuppliers].first;
            t.notes = QStringLiteral("flour 20 kg");
            break;
        default:
            t.customerId = w.customers[i % kCustomers].first;
            if (i % 3 == 0)
                t.notes = QStringLiteral("rice %1 kg").arg(i % 50);
        }
        w.entries.append(std::move(t));
    }
    return w;
}

AllEntriesLedger::LinkOf linkOf(const World& w)
{
    return [&w](const TransactionModel& t) { return LinkedPartyResolver::forTransaction(t, {}, w.customers, w.suppliers); };
}

// The in-memory list drawn by the screen's own model and delegate.
class LedgerRows : public AllEntriesRows {
public:
    explicit LedgerRows(const AllEntriesLedger& ledger) : m_ledger(ledger) {}
    int rowCount() const override { return m_ledger.rowCount(); }
    bool heldAt(int) const override { return true; }
    const TransactionModel& transactionAt(int i) const override { return m_ledger.transactionAt(i); }
    const QString& partyNameAt(int i) const override { return m_ledger.partyNameAt(i); }
    const std::optional<LinkedPartyInfo>& badgeAt(int i) const override { return m_ledger.badgeAt(i); }
    const QString& noteLineAt(int i) const override { return m_ledger.noteLineAt(i); }
    bool isYouGotAt(int i) const override { return m_ledger.isYouGotAt(i); }
    Money runningBalanceAt(int i) const override { return m_ledger.runningBalanceAt(i); }
    bool figuresKnown() const override { return m_ledger.figuresKnown(); }

private:
    const AllEntriesLedger& m_ledger;
};

// The list as the screen shows it, at 1366 x 768.
void showList(QListView& list, AllTransactionsModel& model)
{
    list.setModel(&model);
    list.setItemDelegate(new AllTransactionsRowDelegate(&list));
    list.setUniformItemSizes(true);
    list.resize(1366, 768);
    list.show();
    QCoreApplication::processEvents();
}

// The filter applied, the model reset and the rows the window shows painted.
void filterAndPaint(AllEntriesLedger& ledger, AllTransactionsModel& model, QListView& list, QImage& canvas,
                    const AllEntriesFilter& filter)
{
    ledger.setFilter(filter);
    model.reload();
    QPainter p(&canvas);
    list.viewport()->render(&p);
}

// What the screen does on opening a big book: the list and its figures on a worker, the first
// screen painted, then the details on a worker. Records when the first rows were painted and
// when everything was filled in.
QCoro::Task<> openList(const World& w, AllEntriesLedger& ledger, AllTransactionsModel& model, QListView& list, QImage& canvas, Rounds& r)
{
    QElapsedTimer clock;
    clock.start();
    auto work = [entries = w.entries, names = w.names, links = linkOf(w)] { return AllEntriesLedger::prepare(entries, names, links); };
    std::shared_ptr<const AllEntriesLedger::Book> book = co_await runInBackground(QThreadPool::globalInstance(), std::move(work));
    ledger.setBook(book, {});
    model.reload();
    {
        QPainter p(&canvas);
        list.viewport()->render(&p);
    }
    r.record("first rows", double(clock.nsecsElapsed()) / 1e6);
    auto details = [book] { return AllEntriesLedger::detail(book); };
    std::shared_ptr<const AllEntriesLedger::Details> detailed = co_await runInBackground(QThreadPool::globalInstance(), std::move(details));
    ledger.setDetails(std::move(detailed));
    r.record("filled", double(clock.nsecsElapsed()) / 1e6);
}

// The newest rows of a ledger as the screen shows them, to compare two preparations.
QStringList firstScreen(const AllEntriesLedger& ledger, int rows)
{
    QStringList out;
    for (int i = 0; i < std::min(rows, ledger.rowCount()); ++i)
        out.append(ledger.transactionAt(i).id + u'|' + ledger.partyNameAt(i) + u'|' + ledger.noteLineAt(i) + u'|'
                   + QString::number(ledger.runningBalanceAt(i).paisas()));
    return out;
}

QCoro::Task<int> buildBook(const QList<LedgerBookEntry>& entries, Rounds& r)
{
    QElapsedTimer timer;
    timer.start();
    LedgerBookOptions options;
    options.businessLogoBytes = QByteArray("-");
    ReportDocument doc = co_await buildLedgerBookPdfDoc(QStringLiteral("Ali Traders"), QStringLiteral("Rs"),
                                                        {QDateTime(QDate(2020, 1, 1), QTime(0, 0)), QDateTime(QDate(2030, 1, 1), QTime(0, 0))},
                                                        entries, options);
    const double layout = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    const int pages = doc.pageCount();
    auto paint = [doc = std::move(doc)] { return ReportPainter::toPdf(doc); };
    QByteArray pdf = co_await runInBackground(std::move(paint));
    const double painted = double(timer.nsecsElapsed()) / 1e6;
    r.record("layout", layout);
    r.record("paint", painted);
    r.record("total", layout + painted);
    co_return pages;
}

// Turns the event loop until the view's list is as wanted; false when it never was.
bool waitForList(QApplication& app, const std::function<bool()>& wanted)
{
    QElapsedTimer waited;
    waited.start();
    while (!wanted() && waited.elapsed() < kRowsWaitMs)
        app.processEvents(QEventLoop::WaitForMoreEvents, 5);
    app.processEvents();
    return wanted();
}

// The same until the whole book is listed with the count wanted.
bool waitForRows(QApplication& app, const AllTransactionsView& view, int wanted)
{
    return waitForList(app, [&] { return view.listed() && view.ledger().rowCount() == wanted; });
}

// The mobile entry detail opened on one of the big shop's entries: what it reads of the ledger
// while it is open, and the GUI thread's longest gap until its reads are done.
bool benchTheDetail(QApplication& app, SqliteConnection& db)
{
    const QString id = db.scalar("SELECT id FROM transactions WHERE business_id = ? AND customer_id IS NOT NULL ORDER BY transaction_date DESC LIMIT 1",
                                 {kBusiness})
                           .toString();
    const std::optional<TransactionModel> entry = transactionsProvider().storedEntry(id);
    if (!entry) {
        std::printf("all_entries_bench: FAILED: no entry of the shop to open; no figures\n");
        return false;
    }
    GuiGapWatch watch(kTickMs);
    QElapsedTimer open;
    open.start();
    auto* screen = new TransactionDetailScreen({*entry, QStringLiteral("Customer"), Money::fromRupees(100), std::nullopt});
    screen->resize(400, 800);
    screen->show();
    (void)screen->grab();
    const double built = double(open.nsecsElapsed()) / 1e6;
    // A read the page set off shows as the ledger store's list; given 5 s to come.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000 && !(transactionsProvider().listsWhole() && transactionsProvider().state().loaded()))
        app.processEvents(QEventLoop::AllEvents, 10);
    const qsizetype read = transactionsProvider().listsWhole() ? transactionsProvider().state().listOrEmpty().size() : 0;
    const double gap = watch.stop();
    delete screen;
    app.processEvents();
    std::printf("mobile entry detail on the big shop:\n");
    printGoalFigure("built and first painted (GUI thread)", Spread{built, built, built, 1}, "< 50 ms");
    std::printf("  ledger entries read while it is open: %lld (goal 0)\n", qlonglong(read));
    printGoalFigure("longest GUI gap while it is open (5 s)", Spread{gap, gap, gap, 1}, "< 50 ms");
    return true;
}

// A search typed into the list on the big shop: its first rows painted, then its figures, and
// the GUI thread's longest gap meanwhile; false when they never came.
bool benchTheSearchInTheList(QApplication& app)
{
    const QStringList texts{QStringLiteral("goods 16 bags"), QStringLiteral("goods"), QStringLiteral("7"), QStringLiteral("qu"), QStringLiteral("q")};
    // A letter typed after "goods" while its figures are read.
    const QString typed = QStringLiteral("goods ");
    SqliteConnection& db = OfflineDatabase::instance().connection();
    const entry_links::Figures typedFigures = entry_links::figures(db, kBusiness, {.searchText = typed});
    bool failed = false;
    bool wrongFigures = false;
    int typedWhileReading = 0;
    const Rounds rounds = runRounds(3, [&](Rounds& r) {
        auto* view = new AllTransactionsView(true);
        view->resize(1366, 768);
        view->show();
        failed = !waitForList(app, [&] { return view->listed(); }) || failed;
        for (const QString& text : texts) {
            GuiGapWatch watch(kTickMs);
            QElapsedTimer step;
            step.start();
            double answered = -1;
            const QMetaObject::Connection heard = QObject::connect(&view->entriesNotifier(), &Notifier::changed, view, [&] {
                const AllEntriesPage* page = view->entriesNotifier().page();
                if (answered < 0 && page && page->filter.searchText == text)
                    answered = double(step.nsecsElapsed()) / 1e6;
            });
            view->searchField()->setText(text);
            view->applySearchNow();
            const auto shows = [&] {
                const std::optional<AllEntriesPage>& page = view->ledger().page();
                return page && page->filter.searchText == text && view->ledger().rowCount() > 0;
            };
            failed = !waitForList(app, shows) || failed;
            (void)view->grab();
            r.record(text.toStdString() + " rows", double(step.nsecsElapsed()) / 1e6);
            r.record(text.toStdString() + " answered", answered);
            QObject::disconnect(heard);
            failed = !waitForList(app, [&] { return view->listed(); }) || failed;
            (void)view->grab();
            r.record(text.toStdString() + " figures", double(step.nsecsElapsed()) / 1e6);
            r.record(text.toStdString() + " gap", watch.stop());
        }
        {
            view->searchField()->setText(QStringLiteral("goods"));
            view->applySearchNow();
            failed = !waitForList(app, [&] {
                const std::optional<AllEntriesPage>& page = view->ledger().page();
                return page && page->filter.searchText == QStringLiteral("goods") && view->ledger().rowCount() > 0;
            }) || failed;
            typedWhileReading += view->listed() ? 0 : 1;
            GuiGapWatch watch(kTickMs);
            QElapsedTimer step;
            step.start();
            // Every figure shown for the new text is its own, never the last text's.
            const QMetaObject::Connection heard = QObject::connect(&view->entriesNotifier(), &Notifier::changed, view, [&] {
                const AllEntriesPage* page = view->entriesNotifier().page();
                if (page && page->filter.searchText == typed && page->known && page->page.figures != typedFigures)
                    wrongFigures = true;
            });
            view->searchField()->setText(typed);
            view->applySearchNow();
            failed = !waitForList(app, [&] {
                const std::optional<AllEntriesPage>& page = view->ledger().page();
                return page && page->filter.searchText == typed && view->ledger().rowCount() > 0;
            }) || failed;
            (void)view->grab();
            r.record("typed rows", double(step.nsecsElapsed()) / 1e6);
            failed = !waitForList(app, [&] { return view->listed(); }) || failed;
            (void)view->grab();
            r.record("typed figures", double(step.nsecsElapsed()) / 1e6);
            r.record("typed gap", watch.stop());
            QObject::disconnect(heard);
            wrongFigures = wrongFigures || view->ledger().figures() != typedFigures;
        }
        delete view;
        app.processEvents();
    });
    if (failed) {
        std::printf("all_entries_bench: FAILED: a search's rows or figures did not show within %d s; no figures\n", kRowsWaitMs / 1000);
        return false;
    }
    std::printf("a search typed into the list on the big shop:\n");
    for (const QString& text : texts) {
        const std::string key = text.toStdString();
        char what[96];
        std::snprintf(what, sizeof what, "  \"%s\": first rows shown", qPrintable(text));
        printGoalFigure(what, rounds.spread(key + " rows"), "< 50 ms");
        printGoalFigure("    of which: the rows' answer came", rounds.spread(key + " answered"), "(part of the first rows)");
        printGoalFigure("    then its figures and balances shown", rounds.spread(key + " figures"), "(on the worker, after the rows)");
        printGoalFigure("    longest GUI gap meanwhile", rounds.spread(key + " gap"), "< 50 ms");
    }
    if (wrongFigures) {
        std::printf("  a letter typed while \"goods\"'s figures are read: FAILED (figures not the scan's for \"%s\"); no figures\n",
                    qPrintable(typed));
        return false;
    }
    char typedWhat[96];
    std::snprintf(typedWhat, sizeof typedWhat, "  \"%s\" typed while \"goods\"'s figures are read (%d of 3 rounds): first rows",
                  qPrintable(typed), typedWhileReading);
    printGoalFigure(typedWhat, rounds.spread("typed rows"), "< 50 ms");
    printGoalFigure("    then its figures (the scan's) and balances shown", rounds.spread("typed figures"), "(on the worker, after the rows)");
    printGoalFigure("    longest GUI gap meanwhile", rounds.spread("typed gap"), "< 50 ms");
    return true;
}

// The list as a user meets it on the big shop; false when its rows never came.
bool benchTheShop(QApplication& app)
{
    SqliteConnection& db = OfflineDatabase::instance().connection();
    const big_shop::Size size = big_shop::kLedgerPart;
    if (const std::optional<QString> failed = big_shop::seed(db, kBusiness, kOwner, size, Clock::instance().now())) {
        std::printf("all_entries_bench: FAILED: %s\n", qPrintable(*failed));
        return false;
    }
    // A dozen entries spread over the book hold a letter no other holds: a short rare text.
    db.run("UPDATE transactions SET notes = 'Quetta route' WHERE business_id = ? AND id IN ('t-500', 't-17000', 't-33500', 't-50000', 't-66500', 't-83000', "
           "'t-99500', 't-116000', 't-132500', 't-149000', 't-165500', 't-182000')",
           {kBusiness});
    const int listed = db.scalar("SELECT count(*) FROM transactions WHERE business_id = ?", {kBusiness}).toInt();
    const int customersListed = db.scalar("SELECT count(*) FROM transactions WHERE business_id = ? AND coalesce(customer_id, '') <> ''",
                                          {kBusiness}).toInt();
    bool failed = false;
    const Rounds rounds = runRounds(kShopRounds, [&](Rounds& r) {
        GuiGapWatch watch(kTickMs);
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        auto* view = new AllTransactionsView(true);
        double answered = -1;
        QObject::connect(&view->entriesNotifier(), &Notifier::changed, view, [&] {
            if (answered < 0 && view->entriesNotifier().page())
                answered = double(sinceOpen.nsecsElapsed()) / 1e6;
        });
        view->resize(1366, 768);
        view->show();
        (void)view->grab();
        r.record("open", double(sinceOpen.nsecsElapsed()) / 1e6);
        failed = !waitForList(app, [&] { return view->ledger().rowCount() > 0; }) || failed;
        (void)view->grab();
        r.record("first rows", double(sinceOpen.nsecsElapsed()) / 1e6);
        r.record("answered", answered);
        failed = !waitForList(app, [&] { return view->ledger().figuresKnown(); }) || failed;
        (void)view->grab();
        r.record("figures", double(sinceOpen.nsecsElapsed()) / 1e6);
        failed = !waitForRows(app, *view, listed) || failed;
        (void)view->grab();
        r.record("listed", double(sinceOpen.nsecsElapsed()) / 1e6);
        r.record("held", double(view->ledger().page() ? view->ledger().page()->page.rows.size() : 0));
        QElapsedTimer step;
        step.start();
        view->partyFilter()->setCurrentIndex(1);
        failed = !waitForRows(app, *view, customersListed) || failed;
        (void)view->grab();
        r.record("filter", double(step.nsecsElapsed()) / 1e6);
        QScrollBar* bar = view->list()->verticalScrollBar();
        step.restart();
        bar->setValue(bar->value() + bar->pageStep());
        (void)view->grab();
        r.record("scroll", double(step.nsecsElapsed()) / 1e6);
        step.restart();
        view->list()->scrollToBottom();
        failed = !waitForList(app, [&] { return view->ledger().heldAt(customersListed - 1); }) || failed;
        (void)view->grab();
        r.record("jump", double(step.nsecsElapsed()) / 1e6);
        r.record("gap", watch.stop());
        delete view;
        app.processEvents();
    });
    if (failed) {
        std::printf("all_entries_bench: FAILED: the list did not show the shop's %d entries (or its %d customers' ones) within %d s; no "
                    "figures\n",
                    listed, customersListed, kRowsWaitMs / 1000);
        return false;
    }
    std::printf("all-entries list on the big shop (%d customers, %d suppliers, %d ledger entries):\n", size.customers, size.suppliers,
                listed);
    printGoalFigure("view built and first painted (GUI thread)", rounds.spread("open"), "< 50 ms");
    printGoalFigure("first rows shown after the open began", rounds.spread("first rows"), "< 100 ms");
    printGoalFigure("of which: the first page's answer came", rounds.spread("answered"), "(part of the first rows)");
    printGoalFigure("the book's figures and running balances shown", rounds.spread("figures"), "(no goal: behind the first rows)");
    printGoalFigure("first page listed with the book's figures", rounds.spread("listed"), "(no goal: behind the first rows)");
    std::printf("  %-46s %.0f to %.0f of %d                              goal a few screens, not the book\n", "rows held in memory",
                rounds.spread("held").min, rounds.spread("held").max, listed);
    printGoalFigure("party filter (customers) until its rows show", rounds.spread("filter"), "< 100 ms");
    printGoalFigure("scroll step of one screen painted", rounds.spread("scroll"), "< 16 ms");
    printGoalFigure("jump to the oldest rows until they show", rounds.spread("jump"), "< 100 ms");
    printGoalFigure("longest GUI gap over open, filter, scroll and jump", rounds.spread("gap"), "< 50 ms");
    // Where the time goes on the worker: the newest stretch read, the rows read from the file, then prepared.
    const Rounds parts = runRounds(3, [&](Rounds& r) {
        r.time("newest", [&] { (void)all_entries_rows::readNewest(db, kBusiness, AllEntriesNotifier::kFirstStretch); });
        all_entries_rows::Book rows;
        r.time("read", [&] { rows = all_entries_rows::read(db, kBusiness); });
        AllEntriesLedger::Names names;
        for (const auto& [id, name] : rows.customers)
            names.customers.insert(id, name);
        for (const auto& [id, name] : rows.suppliers)
            names.suppliers.insert(id, name);
        const AllEntriesLedger::LinkOf link = [&rows](const TransactionModel& t) {
            return LinkedPartyResolver::forTransaction(t, {}, rows.customers, rows.suppliers);
        };
        r.time("prepare", [&] { (void)AllEntriesLedger::prepare(rows.entries, names, link); });
    });
    // The per-entry decisions: made once for the whole book, then only for what changed.
    const entry_links::Rule rule{[](auto customers, auto suppliers, auto banks) -> AllEntriesLedger::LinkOf {
                                     return [=](const TransactionModel& t) { return LinkedPartyResolver::forTransaction(t, banks, customers, suppliers); };
                                 },
                                 &LinkedPartyResolver::lookedUpBy};
    const Rounds links = runRounds(3, [&](Rounds& r) {
        db.run("DELETE FROM _entry_links_filled WHERE business_id = ?", {kBusiness});
        r.time("fill", [&] { entry_links::settle(db, kBusiness, rule); });
        db.run("UPDATE customers SET name = name || ' ' WHERE id = (SELECT customer_id FROM transactions WHERE business_id = ? AND customer_id IS NOT NULL LIMIT 1)",
               {kBusiness});
        r.time("settle", [&] { entry_links::settle(db, kBusiness, rule); });
        r.time("settled", [&] { entry_links::settle(db, kBusiness, rule); });
        r.time("figures", [&] { (void)entry_links::figures(db, kBusiness, {}); });
        r.time("search", [&] { (void)entry_links::figures(db, kBusiness, {.searchText = QStringLiteral("ali 7")}); });
        r.time("first page", [&] { (void)entry_links::page(db, kBusiness, {}, 0, 330); });
        r.time("oldest page", [&] { (void)entry_links::page(db, kBusiness, {}, listed - 330, 330); });
        r.time("search page", [&] { (void)entry_links::page(db, kBusiness, {.searchText = QStringLiteral("ali 7")}, 0, 330); });
    });
    printGoalFigure("of which: the newest stretch read", parts.spread("newest"), "(part of the first rows)");
    printGoalFigure("per-entry decisions made for the whole book (once per file)", links.spread("fill"), "(no goal: on the worker, once)");
    printGoalFigure("per-entry decisions after a customer's rename", links.spread("settle"), "(no goal: on the worker)");
    printGoalFigure("per-entry decisions when nothing changed", links.spread("settled"), "(part of every read)");
    printGoalFigure("the book's figures by SQL", links.spread("figures"), "(no goal: on the worker)");
    printGoalFigure("the book's figures under a search by SQL", links.spread("search"), "(no goal: on the worker)");
    printGoalFigure("a page of 330 rows with the figures, newest", links.spread("first page"), "(no goal: on the worker)");
    printGoalFigure("a page of 330 rows with the figures, oldest", links.spread("oldest page"), "(no goal: on the worker)");
    printGoalFigure("a page of 330 rows under a search", links.spread("search page"), "< 50 ms (on the worker)");
    // A search's first screen of rows (read ahead of its figures) and then its page with the
    // figures, through the trigram texts and from the decisions' own texts (as a file whose texts
    // are not filled yet reads them), rare texts to common ones. Both ways find the same rows.
    struct Search {
        const char* what;
        QString text;
    };
    const QList<Search> searches{
        {"one customer's name", QStringLiteral("customer 4321")},
        {"a hundred suppliers' names", QStringLiteral("supplier 12")},
        {"one of the notes", QStringLiteral("goods 16 bags")},
        {"a text no entry holds", QStringLiteral("ali 7")},
        {"half the book's notes", QStringLiteral("goods")},
        {"one letter", QStringLiteral("7")},
        {"two letters a dozen entries hold", QStringLiteral("qu")},
        {"one letter a dozen entries hold", QStringLiteral("q")},
    };
    const auto idsOf = [](const QList<entry_links::PageRow>& rows) {
        QStringList ids;
        for (const entry_links::PageRow& r : rows)
            ids << r.row.transaction.id;
        return ids;
    };
    // A search whose first screen no quick read finds has none to time.
    const auto firstIds = [&](const AllEntriesFilter& filter) {
        const std::optional<entry_links::Page> first = entry_links::firstRows(db, kBusiness, filter, 330);
        return first ? std::optional<QStringList>(idsOf(first->rows)) : std::nullopt;
    };
    QHash<QString, qint64> found;
    QStringList differ;
    QSet<QString> slowScan;
    const Rounds searched = runRounds(3, [&](Rounds& r) {
        for (const Search& search : searches) {
            const AllEntriesFilter filter{.searchText = search.text};
            const entry_links::Page whole = entry_links::page(db, kBusiness, filter, 0, 330);
            const std::optional<QStringList> first = firstIds(filter);
            found.insert(search.text, whole.figures.entries);
            r.time(search.what, [&] { (void)entry_links::firstRows(db, kBusiness, filter, 330); });
            r.time(std::string(search.what) + " figures", [&] { (void)entry_links::page(db, kBusiness, filter, 0, 330); });
            db.run("UPDATE _entry_search_fill SET done = 0");
            const entry_links::Page scanned = entry_links::page(db, kBusiness, filter, 0, 330);
            const std::optional<QStringList> scannedFirst = firstIds(filter);
            if (!scannedFirst)
                slowScan.insert(search.text);
            r.time(std::string(search.what) + " scan", [&] { (void)entry_links::firstRows(db, kBusiness, filter, 330); });
            r.time(std::string(search.what) + " scan figures", [&] { (void)entry_links::page(db, kBusiness, filter, 0, 330); });
            db.run("UPDATE _entry_search_fill SET done = 1");
            // The trigram texts' first screen is the page's first rows, and the page is the scan's;
            // a scan's first screen, when a quick read finds one, is the same.
            if (whole.figures != scanned.figures || idsOf(whole.rows) != idsOf(scanned.rows) || first != idsOf(whole.rows) ||
                (scannedFirst && *scannedFirst != idsOf(whole.rows)))
                differ << search.text;
        }
    });
    // The texts of a file that kept its decisions before them, filled batch by batch.
    db.exec("DELETE FROM _entry_search; DELETE FROM _entry_search_keys; UPDATE _entry_search_fill SET done = 0, after_business = NULL, "
            "after_id = NULL");
    Rounds filling;
    int batches = 0;
    const double fillMs = millisecondsOf([&] {
        for (bool done = false; !done; ++batches)
            filling.time("batch", [&] { done = entry_search::fillBatch(db); });
    });
    const Rounds afterFill = runRounds(3, [&](Rounds& r) {
        r.time("search", [&] { (void)entry_links::page(db, kBusiness, {.searchText = searches.front().text}, 0, 330); });
    });
    const bool filledWhole = entry_search::filled(db) &&
                             db.scalar("SELECT count(*) FROM _entry_search_keys").toLongLong() == db.scalar("SELECT count(*) FROM _entry_links").toLongLong();
    differ.removeDuplicates();
    if (!differ.isEmpty()) {
        std::printf("  a search through the trigram texts: FAILED (rows or figures not those the texts themselves give for \"%s\"); no figures\n",
                    qPrintable(differ.join(QStringLiteral("\", \""))));
    } else {
        std::printf("  a search's first screen of 330 rows (worker), then its page with the figures, through the trigram texts and by the\n"
                    "  texts themselves (the same rows and figures both ways):\n");
        for (const Search& search : searches) {
            char what[96];
            std::snprintf(what, sizeof what, "  \"%s\": %s, %lld found", qPrintable(search.text), search.what, qlonglong(found.value(search.text)));
            printGoalFigure(what, searched.spread(search.what), "< 50 ms");
            printGoalFigure("    then the figures and balances", searched.spread(std::string(search.what) + " figures"),
                            "(on the worker, after the rows)");
            printGoalFigure("    first screen by the texts themselves", searched.spread(std::string(search.what) + " scan"),
                            slowScan.contains(search.text) ? "(before the texts: none found in the newest, the page brings them)"
                                                           : "(before the texts)");
            printGoalFigure("    then the figures and balances", searched.spread(std::string(search.what) + " scan figures"),
                            "(before the texts, after the rows)");
        }
    }
    if (filledWhole) {
        printGoalFigure("search texts filled for a kept book: one batch", filling.spread("batch"), "< 50 ms (a write the list's reads wait for)");
        std::printf("  %-46s %.0f ms in %d batches                  goal (no goal: on the worker, once)\n", "  the whole book", fillMs, batches);
        printGoalFigure("  then a page under the first search", afterFill.spread("search"), "< 50 ms");
    } else {
        std::printf("  search texts filled for a kept book: FAILED (the texts do not hold every decision); no figure\n");
    }
    printGoalFigure("the whole book read from the file (a file that takes no writes)", parts.spread("read"), "(no goal)");
    printGoalFigure("the whole book prepared in memory (same)", parts.spread("prepare"), "(no goal)");
    return benchTheSearchInTheList(app) && benchTheDetail(app, db);
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    setReportFontDirectory(QStringLiteral(TALVORO_BIN_DIR "/data/fonts"));
    reportTheme();
    if (!benchTheShop(app))
        return 1;

    const World world = makeWorld(kEntries);
    AllEntriesLedger ledger;
    const Rounds prepared = runRounds(3, [&](Rounds& r) { r.time("prepare", [&] { ledger.setEntries(world.entries, world.names, linkOf(world)); }); });

    LedgerRows rows(ledger);
    AllTransactionsModel model(rows);
    QListView list;
    showList(list, model);
    QImage canvas(1366, 768, QImage::Format_ARGB32_Premultiplied);

    const QDate from(2022, 1, 1);
    const QList<std::pair<const char*, AllEntriesFilter>> changes{
        {"search \"a\"", {.searchText = QStringLiteral("a")}},
        {"search \"ali 7\"", {.searchText = QStringLiteral("ali 7")}},
        {"search \"500\"", {.searchText = QStringLiteral("500")}},
        {"customers", {.party = EntryPartyFilter::customer}},
        {"suppliers", {.party = EntryPartyFilter::supplier}},
        {"cash", {.party = EntryPartyFilter::cash}},
        {"a year", {.startDate = from, .endDate = from.addYears(1)}},
        {"everything", {}},
    };
    const Rounds filtered = runRounds(kRounds, [&](Rounds& r) {
        for (const auto& [name, filter] : changes)
            r.time(name, [&] { filterAndPaint(ledger, model, list, canvas, filter); });
    });
    std::printf("all-entries ledger of %d entries (goal: a filter change with its first screen < 100 ms):\n", kEntries);
    std::printf("  prepare once per list change  %s\n", describe(prepared.spread("prepare")).c_str());
    for (const auto& [name, filter] : changes) {
        ledger.setFilter(filter);
        std::printf("  %-16s %7d rows  %s\n", name, ledger.rowCount(), describe(filtered.spread(name)).c_str());
    }

    QList<LedgerBookEntry> book;
    const World small = makeWorld(kBookEntries);
    AllEntriesLedger bookLedger;
    bookLedger.setEntries(small.entries, small.names, linkOf(small));
    for (int i = 0; i < bookLedger.rowCount(); ++i)
        book.append({bookLedger.transactionAt(i), bookLedger.partyNameAt(i), bookLedger.isYouGotAt(i)});
    int pages = 0;
    const Rounds books = runRounds(kBookRounds, [&](Rounds& r) {
        bench::GuiGapWatch watch(kTickMs);
        pages = QCoro::waitFor(buildBook(book, r));
        r.record("stall", watch.stop());
    });
    std::printf("ledger book of %lld entries, %d pages, on the report thread (goal < 10 s):\n", qlonglong(book.size()), pages);
    std::printf("  total  %s\n  layout %s\n  paint  %s\n  GUI thread's longest gap between %d ms ticks: %s (goal < 50 ms)\n",
                describe(books.spread("total")).c_str(), describe(books.spread("layout")).c_str(),
                describe(books.spread("paint")).c_str(), kTickMs, describe(books.spread("stall")).c_str());
    return 0;
}
