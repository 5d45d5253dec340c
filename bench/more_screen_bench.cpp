// The More tab on a shop PC whose queue holds 200,000 unsynced changes: the count a sign-out
// asks before it empties the tables (one indexed count, no rows loaded), and the More page built
// and painted on a 1366 x 768 window beside the stand-in page it replaced (the frame with its
// "coming later" body), the same way. Figures are medians of the rounds beside their goals, never
// checked.
#include "bench_rounds.h"
#include "page_paint.h"
#include "screen_bench_app.h"

#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/widgets/page_registry.h"
#include "features/more/screens/more_screen.h"
#include "features/shell/screens/shell_pages.h"

#include <QtCore/QElapsedTimer>

using namespace tv;

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, QStringLiteral("b-bench"));
    shop.signInOwner();
    registerShellPages();
    SqliteConnection& db = OfflineDatabase::instance().connection();
    db.run("BEGIN");
    for (int i = 0; i < 200000; ++i)
        db.run("INSERT INTO _sync_queue (table_name, record_id, operation, payload, created_at) VALUES ('customers', ?, 'insert', '{}', '2025-01-01')",
               {QStringLiteral("c-%1").arg(i)});
    db.run("COMMIT");
    const int queued = SyncEngine::instance().unsyncedCount();
    std::printf("More tab with %d queued changes\n", queued);
    if (queued != 200000) {
        std::printf("FAILED: the queue holds %d\n", queued);
        return 1;
    }
    const auto rounds = bench::runRounds(20, [](bench::Rounds& out) {
        QElapsedTimer t;
        t.start();
        volatile int n = SyncEngine::instance().unsyncedCount();
        (void)n;
        out.record("count", t.nsecsElapsed() / 1e6);
        out.record("placeholder", bench::buildAndPaint([] { return PageRegistry::instance().create(QStringLiteral("MoreScreen"), {}); }));
        out.record("more", bench::buildAndPaint([] { return new MoreScreen; }));
    });
    const bench::Spread count = rounds.spread("count");
    const bench::Spread placeholder = rounds.spread("placeholder");
    const bench::Spread more = rounds.spread("more");
    bench::printGoalFigure("unsynced check before sign-out", count, "<= 10 ms");
    bench::printGoalFigure("stand-in page built and painted", placeholder, "(reference)");
    char goal[64];
    std::snprintf(goal, sizeof goal, "<= %.1f ms (2x placeholder)", 2 * placeholder.median);
    bench::printGoalFigure("More page built and painted", more, goal);
    return 0;
}
