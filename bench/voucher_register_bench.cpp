// The voucher register over a three-year book of 300,000 vouchers with 900,000 ledger lines,
// written by SQL into the application's own schema: the first page of cards shown against the
// page read alone (goal: at most twice it), scrolling (goal: one page read per page scrolled, no
// query per card), and the GUI thread's longest gap while a search is typed and while the type
// and status filters change (goal: 50 ms or less). Each figure is the median of rounds; printed,
// never checked.
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/platform/plugin_registry.h"
#include "core/providers/provider_scope.h"
#include "features/vouchers/data/voucher_books.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/screens/voucher_list_screen.h"
#include "features/vouchers/state/voucher_providers.h"
#include "features/vouchers/widgets/voucher_card.h"
#include "features/vouchers/widgets/voucher_card_list.h"
#include "features/vouchers/widgets/voucher_type_chip_row.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

#include <sqlite3.h>

#include <cstdio>
#include <functional>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kVouchers = 300000;
constexpr int kLinesPerVoucher = 3;
constexpr int kRounds = 5;
constexpr int kTickMs = 4;
constexpr int kScrolledPages = 6;
const QString kBusiness = QStringLiteral("7e1d2c3b-4a59-4687-9a0b-1c2d3e4f5a6b");

bool g_failed = false;

void fail(const char* what)
{
    std::printf("FAILED: %s; no figure\n", what);
    g_failed = true;
}

// Dated every 315 seconds over three years up to the end of 2026, one of the sixteen types in
// turn, mostly approved with a few drafts and cancellations, each with three ledger lines and
// its audit row.
void fill(SqliteConnection& c)
{
    SqliteTransaction tx(c);
    c.exec("CREATE TEMP TABLE bench_types (k INTEGER PRIMARY KEY, name TEXT NOT NULL)");
    int k = 0;
    for (VoucherType type : voucher_type::all())
        c.run("INSERT INTO bench_types (k, name) VALUES (?, ?)", {k++, voucher_type::name(type)});
    c.run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
          "INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, status, party_name, narration,"
          " reference_no, payment_method, total_amount, created_at) "
          "SELECT 'v-' || i, ?, 'V-' || i, (SELECT name FROM bench_types WHERE k = i % 16),"
          " strftime('%Y-%m-%dT%H:%M:%S.000', '2024-01-01 09:00:00', '+' || (i * 315) || ' seconds'),"
          " CASE WHEN i % 50 = 0 THEN 'draft' WHEN i % 97 = 0 THEN 'cancelled' ELSE 'approved' END,"
          " CASE WHEN i % 3 = 0 THEN NULL ELSE 'Party ' || (i % 900) END, 'Goods for order ' || (i % 5000),"
          " CASE WHEN i % 4 = 0 THEN 'INV-' || i END, CASE WHEN i % 5 = 0 THEN 'bank' ELSE 'cash' END,"
          " 100 + (i * 37) % 50000,"
          " strftime('%Y-%m-%dT%H:%M:%S.000', '2024-01-01 09:00:00', '+' || (i * 315) || ' seconds') FROM n",
          {kVouchers, kBusiness});
    c.run("INSERT INTO voucher_entries (id, voucher_id, business_id, account_id, account_name, account_type, debit, credit, entry_date) "
          "SELECT v.id || '-e' || l.k, v.id, v.business_id, 'acc-' || ((v.rowid * 7 + l.k) % 400), 'Account ' || ((v.rowid * 7 + l.k) % 400),"
          " CASE l.k WHEN 0 THEN 'asset' WHEN 1 THEN 'revenue' ELSE 'liability' END,"
          " CASE l.k WHEN 0 THEN v.total_amount ELSE 0 END, CASE l.k WHEN 0 THEN 0 ELSE v.total_amount / 2 END, v.voucher_date "
          "FROM vouchers v, (SELECT 0 AS k UNION ALL SELECT 1 UNION ALL SELECT 2) l WHERE v.business_id = ?",
          {kBusiness});
    c.run("INSERT INTO voucher_audit_logs (id, voucher_id, business_id, action, timestamp) "
          "SELECT id || '-a', id, business_id, 'created_and_posted', created_at FROM vouchers WHERE business_id = ?",
          {kBusiness});
    c.exec("DROP TABLE bench_types");
    tx.commit();
    c.exec("ANALYZE");
}

int countQuery(unsigned, void* count, void*, void* text)
{
    if (QByteArrayView(static_cast<const char*>(text)).startsWith("SELECT"))
        ++*static_cast<int*>(count);
    return 0;
}

// The queries one page read runs, counted on a connection of its own.
int statementsOfPage(const QString& path, const VoucherFilter& page)
{
    SqliteConnection c(path);
    int count = 0;
    sqlite3_trace_v2(c.raw(), SQLITE_TRACE_STMT, countQuery, &count);
    voucher_books::vouchers(c, kBusiness, page);
    sqlite3_trace_v2(c.raw(), 0, nullptr, nullptr);
    return count;
}

// Reads started by the register's list since the counter was made.
struct ReadCounter {
    explicit ReadCounter(VouchersListNotifier& list)
    {
        QObject::connect(&list, &Notifier::changed, &receiver, [this, &list] {
            if (list.state().isLoading() && !loading)
                ++reads;
            loading = list.state().isLoading();
        });
    }
    QObject receiver;
    bool loading = false;
    int reads = 0;
};

void type(QLineEdit* field, QChar letter)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(letter));
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
}

// Turns the loop for the given time, as a typist's pause between two keys.
void pause(QApplication& app, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        app.processEvents(QEventLoop::AllEvents, 2);
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    OfflineDatabase& database = OfflineDatabase::instance();
    ProviderScope& scope = shop.context.scope();
    VoucherRepository& repository = shop.context.service<VoucherRepository>();
    {
        QElapsedTimer seeded;
        seeded.start();
        fill(database.connection());
        std::printf("voucher_register_bench: %d vouchers, %d ledger lines over three years, written in %.1f s; %d rounds each\n", kVouchers,
                    kVouchers * kLinesPerVoucher, double(seeded.elapsed()) / 1000, kRounds);
    }

    VoucherFilter firstPage;
    firstPage.limit = VouchersListNotifier::kPage;
    // The run's first read takes the book over into the cloud mirror's document once; what
    // follows is the register as the shop uses it afterwards.
    {
        QElapsedTimer t;
        t.start();
        const QueryOutcome<QList<VoucherModel>> first = QCoro::waitFor(repository.getVouchers(kBusiness, firstPage));
        if (!first.ok() || first.value->size() != VouchersListNotifier::kPage) {
            fail("the first page was not read");
            return 1;
        }
        std::printf("  (the run's first page, the mirror's take-over included: %.0f ms)\n", double(t.elapsed()));
    }

    // The page read alone, on the worker.
    const Rounds reads = runRounds(kRounds, [&](Rounds& r) {
        r.time("read", [&] { (void)QCoro::waitFor(repository.getVouchers(kBusiness, firstPage)); });
    });
    printGoalFigure("register page read (50 vouchers with lines)", reads.spread("read"), "(the baseline)");
    std::printf("  queries per page read: %d (goal: one per page and line table, none per card)\n",
                statementsOfPage(database.connection().path(), firstPage));

    // The register opened afresh until its first cards are painted.
    VouchersListNotifier& list = vouchersListProvider(scope);
    const Rounds opens = runRounds(kRounds, [&](Rounds& r) {
        GuiGapWatch watch(kTickMs);
        QElapsedTimer since;
        since.start();
        double answered = 0;
        QObject probe;
        QObject::connect(&list, &Notifier::changed, &probe, [&] {
            if (list.state().loaded() && answered == 0)
                answered = double(since.nsecsElapsed()) / 1e6;
        });
        list.invalidate();
        auto* screen = new VoucherListScreen;
        screen->resize(1366, 768);
        screen->show();
        r.record("built", double(since.nsecsElapsed()) / 1e6);
        const bool shown = waitUntil(app, [&] { return list.state().loaded() && screen->cardList()->cardFor(QStringLiteral("v-%1").arg(kVouchers - 1)); });
        r.record("bound", double(since.nsecsElapsed()) / 1e6);
        r.record("answered", answered);
        (void)screen->grab();
        r.record("open", double(since.nsecsElapsed()) / 1e6);
        r.record("gap", watch.stop());
        if (!shown)
            fail("the register showed no cards");
        delete screen;
        app.processEvents();
    });
    if (g_failed)
        return 1;
    const double ratio = opens.spread("open").median / reads.spread("read").median;
    printGoalFigure("register opened to its first cards painted", opens.spread("open"), "<= 2x the page read");
    printGoalFigure("  of which built and shown", opens.spread("built"), "");
    printGoalFigure("  list answered", opens.spread("answered"), "");
    printGoalFigure("  cards bound", opens.spread("bound"), "");
    std::printf("  %-46s %.2fx the page read (goal <= 2x); GUI gap %s (goal <= 50 ms)\n", "", ratio, describe(opens.spread("gap")).c_str());

    // Scrolling down a few pages: each page scrolled to reads one page.
    auto* screen = new VoucherListScreen;
    screen->resize(1366, 768);
    screen->show();
    if (!waitUntil(app, [&] { return list.state().loaded() && screen->shownVouchers().size() == VouchersListNotifier::kPage; })) {
        fail("the register did not open");
        return 1;
    }
    {
        ReadCounter counter(list);
        GuiGapWatch watch(kTickMs);
        QScrollBar* bar = screen->cardList()->verticalScrollBar();
        const qsizetype target = qsizetype(kScrolledPages + 1) * VouchersListNotifier::kPage;
        QElapsedTimer since;
        since.start();
        // As a wheel does, a step at a time, waiting at the end of what was read for the next page.
        while (screen->shownVouchers().size() < target && since.elapsed() < 120000) {
            if (bar->value() < bar->maximum())
                bar->setValue(std::min(bar->maximum(), bar->value() + 120));
            app.processEvents(QEventLoop::AllEvents, 2);
        }
        const double ms = double(since.nsecsElapsed()) / 1e6;
        const double gap = watch.stop();
        if (screen->shownVouchers().size() < target) {
            fail("scrolling read no further page");
            return 1;
        }
        const int pages = int(screen->shownVouchers().size() / VouchersListNotifier::kPage) - 1;
        std::printf("  %-46s %.1f ms a page over %d pages, %d reads (goal: one per page), %d cards for %lld vouchers, GUI gap %.1f ms (goal <= 50 ms)\n",
                    "scrolled down the register", ms / pages, pages, counter.reads, screen->cardList()->cardCount(),
                    qlonglong(screen->shownVouchers().size()), gap);
    }

    // Typing a search, a key every 120 ms, then waiting for its answer.
    screen->toggleSearch();
    auto* field = screen->findChild<QLineEdit*>(QStringLiteral("voucherListSearch"));
    const QString typed = QStringLiteral("Party 12");
    const Rounds searches = runRounds(kRounds, [&](Rounds& r) {
        field->clear();
        voucherSearchQueryProvider(scope).setState(QString());
        waitUntil(app, [&] { return list.state().loaded(); });
        GuiGapWatch watch(kTickMs);
        QElapsedTimer since;
        for (QChar letter : typed) {
            type(field, letter);
            since.start();
            if (letter != typed.back())
                pause(app, 120);
        }
        if (!waitUntil(app, [&] { return list.state().loaded() && voucherSearchQueryProvider(scope).state() == typed; }))
            fail("the search was not answered");
        r.record("answer", double(since.nsecsElapsed()) / 1e6);
        r.record("gap", watch.stop());
    });
    if (g_failed)
        return 1;
    printGoalFigure("typing \"Party 12\": GUI thread's longest gap", searches.spread("gap"), "<= 50 ms");
    printGoalFigure("  its answer after the last key", searches.spread("answer"), "(off the GUI thread)");
    screen->toggleSearch();
    waitUntil(app, [&] { return list.state().loaded(); });

    // Changing the type and status filters, each answered before the next.
    const Rounds filters = runRounds(kRounds, [&](Rounds& r) {
        GuiGapWatch watch(kTickMs);
        const std::function<void()> changes[] = {
            [&] { screen->chipRow()->chip(VoucherType::journal)->click(); },
            [&] { screen->chooseStatus(2); },
            [&] { screen->chooseStatus(0); },
            [&] { screen->chipRow()->chip(std::nullopt)->click(); },
        };
        for (const auto& change : changes) {
            r.time("change", [&] {
                change();
                if (!waitUntil(app, [&] { return list.state().loaded(); }))
                    fail("a filter was not answered");
            });
        }
        r.record("gap", watch.stop());
    });
    if (g_failed)
        return 1;
    printGoalFigure("type and status filters: GUI thread's longest gap", filters.spread("gap"), "<= 50 ms");
    printGoalFigure("  each change answered and shown", filters.spread("change"), "(off the GUI thread)");
    delete screen;
    app.processEvents();
    PluginRegistry::instance().clear();
    return g_failed ? 1 : 0;
}
