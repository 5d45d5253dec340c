// The reports hub on a big shop whose year holds 200,000 ledger entries and 50,000 bills, seeded
// by SQL into the app's own file: the hub opened on its Yearly tab until the year's first entries
// show, then each tab chosen in turn until its figures and first rows show, with the GUI thread's
// longest gap over each. Only the rows in sight are built, so neither may freeze the window. Each
// figure is a median of rounds, printed beside its goal; a round whose answer never came prints
// FAILED and no figure.
#include "big_shop_seed.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "features/reports/screens/hub/report_hub_entry_list.h"
#include "features/reports/screens/reports_screen.h"
#include "features/reports/state/period_providers.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRounds = 5;
constexpr int kTickMs = 4;
constexpr int kWaitMs = 120'000;
constexpr int kYearEntries = 200'000;
constexpr int kYearBills = 50'000;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2f");
const QString kOwner = QStringLiteral("7b3c9a52-4e1d-4f6a-9c1b-2d8e5f7a0c31");

bool waitFor(QApplication& app, const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < kWaitMs)
        app.processEvents(QEventLoop::WaitForMoreEvents, 5);
    app.processEvents();
    return done();
}

// The period's figures are read and its first row (if any) shows.
bool periodShown(ReportsScreen& hub)
{
    const QueryState<PeriodFigures>& figures = reportStatsProvider(AppContext::current().scope(), hub.period()).state();
    if (!figures.loaded())
        return false;
    return figures.value->entryCount == 0 || hub.entryList()->entryAt(0) != nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    SqliteConnection& db = OfflineDatabase::instance().connection();
    // The seed spreads its rows evenly over its days up to now: enough of them for the year so far.
    const QDateTime now = Clock::instance().now();
    // Early in January that would be millions: the seed stops at 20 times the year's share.
    const int daysOfYear = std::max(big_shop::kDays / 20, now.date().dayOfYear());
    big_shop::Size size = big_shop::kShop.scaled(10);
    size.entries = int(qint64(kYearEntries) * big_shop::kDays / daysOfYear);
    size.bills = int(qint64(kYearBills) * big_shop::kDays / daysOfYear);
    if (const std::optional<QString> failed = big_shop::seed(db, kBusiness, kOwner, size, now)) {
        std::printf("reports_hub_bench: FAILED: %s\n", qPrintable(*failed));
        return 1;
    }
    const QString yearStart = QDate(now.date().year(), 1, 1).toString(Qt::ISODate);
    const qint64 yearEntries = db.scalar("SELECT count(*) FROM transactions WHERE business_id = ? AND transaction_date >= ?", {kBusiness, yearStart}).toLongLong();
    const qint64 yearBills = db.scalar("SELECT count(*) FROM invoices WHERE business_id = ? AND created_at >= ?", {kBusiness, yearStart}).toLongLong();
    std::printf("reports_hub_bench: this year holds %lld ledger entries and %lld bills (seeded %d and %d over %d days)\n", qlonglong(yearEntries),
                qlonglong(yearBills), size.entries, size.bills, big_shop::kDays);

    bool failed = false;
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        GuiGapWatch openWatch(kTickMs);
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        auto* hub = new ReportsScreen;
        hub->selectPeriod(ReportPeriod::yearly);
        hub->resize(1366, 768);
        hub->show();
        (void)hub->grab();
        if (!waitFor(app, [&] { return periodShown(*hub); })) {
            std::printf("  the year's figures or first entries never came\n");
            failed = true;
        }
        (void)hub->grab();
        r.record("open", double(sinceOpen.nsecsElapsed()) / 1e6);
        r.record("open gap", openWatch.stop());

        GuiGapWatch tabsWatch(kTickMs);
        QElapsedTimer sinceTabs;
        sinceTabs.start();
        for (ReportPeriod period : {ReportPeriod::daily, ReportPeriod::weekly, ReportPeriod::monthly, ReportPeriod::yearly}) {
            hub->selectPeriod(period);
            if (!waitFor(app, [&] { return periodShown(*hub); })) {
                std::printf("  the %d tab's figures or first entries never came\n", int(period));
                failed = true;
            }
            (void)hub->grab();
        }
        r.record("tabs", double(sinceTabs.nsecsElapsed()) / 1e6);
        r.record("tabs gap", tabsWatch.stop());
        delete hub;
        app.processEvents();
    });
    if (failed) {
        std::printf("  FAILED: a period was not read within %d s; no figures\n", kWaitMs / 1000);
        return 1;
    }
    printGoalFigure("open on Yearly until its entries show", rounds.spread("open"), "(no goal)");
    printGoalFigure("longest GUI gap while opening", rounds.spread("open gap"), "<= 100 ms");
    printGoalFigure("four tabs chosen, each until it shows", rounds.spread("tabs"), "(no goal)");
    printGoalFigure("longest GUI gap while switching tabs", rounds.spread("tabs gap"), "<= 100 ms");
    return 0;
}
