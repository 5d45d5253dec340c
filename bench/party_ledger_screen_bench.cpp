// A customer's ledger opened on the big shop's books (8,000 customers, 2,000 suppliers, 200,000
// ledger entries seeded by SQL into the app's own file, the customer's own 1,000 of them among
// them) on a narrow window: the screen built and first painted, its first page read from the
// books on the worker and shown, a keystroke in its search until its rows show, and the GUI
// thread's longest gap meanwhile. Each figure is a median of rounds, printed beside its goal; a
// round whose page never came prints FAILED and no figure.
#include "bench_rounds.h"
#include "big_shop_seed.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/utils/clock.h"
#include "features/customers/screens/customer_detail_screen.h"
#include "features/ledger/data/party_feed.h"
#include "features/parties/state/party_feed_notifier.h"
#include "features/parties/widgets/party_ledger_rows_model.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRounds = 7;
constexpr int kTickMs = 4;
constexpr int kPageWaitMs = 60'000;
constexpr int kOwnEntries = 1000;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2f");
const QString kOwner = QStringLiteral("7b3c9a52-4e1d-4f6a-9c1b-2d8e5f7a0c31");
const QString kCustomer = QStringLiteral("c-1");

// Turns the event loop until the screen's rows are read; false when they never came.
bool waitForRows(QApplication& app, const CustomerDetailScreen& screen)
{
    QElapsedTimer waited;
    waited.start();
    const auto read = [&] { return screen.feed().state().loaded() && screen.rowsModel()->rowCount() > 0; };
    while (!read() && waited.elapsed() < kPageWaitMs)
        app.processEvents(QEventLoop::WaitForMoreEvents, 5);
    app.processEvents();
    return read();
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    SqliteConnection& db = OfflineDatabase::instance().connection();
    const big_shop::Size size = big_shop::kLedgerPart;
    if (const std::optional<QString> failed = big_shop::seed(db, kBusiness, kOwner, size, Clock::instance().now())) {
        std::printf("party_ledger_screen_bench: FAILED: %s\n", qPrintable(*failed));
        return 1;
    }
    {
        SqliteTransaction tx(db);
        db.run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?3) "
               "INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, notes, transaction_date, created_at) "
               "SELECT 'own-' || i, ?1, ?2, 100 + i % 900, 'credit', CASE WHEN i % 2 THEN 'payment_received' ELSE 'credit_entry' END, "
               "'Rice ' || (i % 50) || ' kg', strftime('%Y-%m-%dT%H:%M:%S.000', 1735722000 + i * 3600, 'unixepoch'), "
               "strftime('%Y-%m-%dT%H:%M:%S.000', 1735722000 + i * 3600, 'unixepoch') FROM n",
               {kBusiness, kCustomer, kOwnEntries});
        tx.commit();
    }
    // The group sums a file keeps are worked out once, as on a shop's first read after the upgrade.
    QElapsedTimer once;
    once.start();
    const party_feed::Feed whole = party_feed::read(db, kBusiness, PartyKind::customer, kCustomer, Clock::instance().now());
    std::printf("party_ledger_screen_bench: %d customers, %d suppliers, %d ledger entries seeded by SQL; the customer's ledger holds %lld "
                "rows (the group sums worked out once: %.0f ms)\n",
                size.customers, size.suppliers, size.entries + kOwnEntries, qlonglong(whole.rows.size()), double(once.nsecsElapsed()) / 1e6);

    bool failed = false;
    int shown = 0;
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        CustomerDetailScreen* screen = nullptr;
        GuiGapWatch watch(kTickMs);
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        r.time("open", [&] {
            screen = new CustomerDetailScreen(kCustomer);
            screen->resize(420, 820);
            screen->show();
            (void)screen->grab();
        });
        failed = !waitForRows(app, *screen) || failed;
        (void)screen->grab();
        r.record("first page", double(sinceOpen.nsecsElapsed()) / 1e6);
        shown = screen->rowsModel()->rowCount();
        r.time("keystroke", [&] {
            screen->searchField()->setText(QStringLiteral("Rice 4"));
            (void)screen->grab();
        });
        QElapsedTimer sinceKey;
        sinceKey.start();
        QCoreApplication::processEvents();
        failed = !waitForRows(app, *screen) || failed;
        (void)screen->grab();
        r.record("keystroke shown", double(sinceKey.nsecsElapsed()) / 1e6);
        r.record("gap", watch.stop());
        delete screen;
        app.processEvents();
    });
    if (failed) {
        std::printf("  FAILED: the customer's ledger was not read within %d s; no figures\n", kPageWaitMs / 1000);
        return 1;
    }
    std::printf("  the first page shows %d of the ledger's rows\n", shown);
    printGoalFigure("open the ledger (build, first paint, GUI thread)", rounds.spread("open"), "< 50 ms");
    printGoalFigure("first page shown after the open began", rounds.spread("first page"), "< 100 ms");
    printGoalFigure("search keystroke (GUI thread)", rounds.spread("keystroke"), "< 50 ms");
    printGoalFigure("search keystroke until its rows show", rounds.spread("keystroke shown"), "< 100 ms");
    printGoalFigure("longest GUI gap over open, page and search", rounds.spread("gap"), "< 50 ms");
    return 0;
}
