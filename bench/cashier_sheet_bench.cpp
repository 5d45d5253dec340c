// The cashier sales report sheet over a three-year shop: 200,000 bills of three lines each seeded
// by SQL into the app's own file, sold by 20 cashiers over 1,095 days, a third of them without a
// stored slot (their label is worked out from the roster) and one in forty a whole return. The
// sheet opened at a shop PC's 1366 x 768 (built and painted), then "All Time" chosen: the time
// until its cashiers are shown and the GUI thread's longest gap from the chip's press until then,
// a scroll to the middle of the list, and closing the sheet. Each figure is a median of rounds, printed beside its
// goal; a round whose figures never came, or came with the wrong bill count, prints FAILED.
#include "big_shop_seed.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/utils/clock.h"
#include "core/widgets/buttons.h"
#include "features/cashiers/widgets/cashier_sales_report_sheet.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRounds = 5;
constexpr int kTickMs = 4;
constexpr int kWaitMs = 120'000;
constexpr int kCashiers = 20;
constexpr int kYearDays = 1095;
const QString kBusiness = QStringLiteral("6a1d2e3f-4b5c-4d6e-8f70-8192a3b4c5d6");
const QString kOwner = QStringLiteral("7b3c9a52-4e1d-4f6a-9c1b-2d8e5f7a0c31");

// Spreads the seeded bills over three years to now, among 20 cashiers, two thirds with a stored slot.
std::optional<QString> spreadOverThreeYears(SqliteConnection& db, int bills)
{
    try {
        const qint64 now = Clock::instance().now().toSecsSinceEpoch();
        db.run("UPDATE invoices SET created_at = strftime('%Y-%m-%dT%H:%M:%S.000', ?1 - (?3 - CAST(substr(id, 6) AS INTEGER)) * " +
                   QByteArray::number(qint64(kYearDays) * 86400) + " / ?3, 'unixepoch', 'localtime'),"
                   " cashier_name = 'Cashier ' || (CAST(substr(id, 6) AS INTEGER) % " + QByteArray::number(kCashiers) + "),"
                   " cashier_slot = CASE CAST(substr(id, 6) AS INTEGER) % 3 WHEN 0 THEN 'Morning Shift (08:00 AM - 04:00 PM)'"
                   " WHEN 1 THEN 'Evening Shift (04:00 PM - 12:00 AM)' END WHERE business_id = ?2",
               {now, kBusiness, bills});
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

// Every sales and return bill the cards list (a sales bill with returned lines also counts
// among the returns, so the counts do not add up to the bills).
int shownBills(const CashierSalesReportSheet& sheet)
{
    std::size_t bills = 0;
    for (const CashierSalesSummary& s : sheet.shownSummaries())
        bills += s.invoices.size();
    return int(bills);
}

// Turns the event loop until the condition holds; false when it never did.
template <typename F>
bool waitFor(QApplication& app, F&& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < kWaitMs)
        app.processEvents(QEventLoop::WaitForMoreEvents, 2);
    app.processEvents();
    return done();
}

void printOrFail(bool ok, const char* figure, const Spread& s, const char* goal, const char* why)
{
    if (ok)
        printGoalFigure(figure, s, goal);
    else
        std::printf("  %-46s FAILED: %s\n", figure, why);
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    SqliteConnection& db = OfflineDatabase::instance().connection();
    const big_shop::Size size{200, 500, 1, 1, big_shop::kShop.bills, 3};
    std::optional<QString> seedFailed = big_shop::seed(db, kBusiness, kOwner, size, Clock::instance().now());
    if (!seedFailed)
        seedFailed = spreadOverThreeYears(db, size.bills);
    if (seedFailed) {
        std::printf("cashier_sheet_bench: FAILED: %s\n", qPrintable(*seedFailed));
        return 1;
    }
    const int bills = db.scalar("SELECT count(*) FROM invoices WHERE business_id = ?", {kBusiness}).toInt();
    const int lines = db.scalar("SELECT count(*) FROM invoice_items i JOIN invoices b ON b.id = i.invoice_id WHERE b.business_id = ?", {kBusiness}).toInt();
    std::printf("cashier_sheet_bench: %d bills, %d lines, %d cashiers over %d days seeded by SQL; the sheet at 1366 x 768\n", bills, lines,
                kCashiers, kYearDays);

    QWidget window;
    window.resize(1366, 768);
    window.show();
    app.processEvents();
    bool ok = true;
    int counted = 0;
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        CashierSalesReportSheet* sheet = nullptr;
        r.time("open", [&] {
            sheet = new CashierSalesReportSheet(std::nullopt, &window);
            sheet->open();
            (void)window.grab();
        });
        // Today's figures and the slot options (all time) first, as the owner waits for them.
        ok = waitFor(app, [&] { return !sheet->figures().state().loading && !sheet->slotOptions().isEmpty(); }) && ok;
        auto* chip = sheet->findChild<KitButton*>(QStringLiteral("cashierSheetRange_all"));
        GuiGapWatch watch(kTickMs);
        QElapsedTimer since;
        since.start();
        chip->click();
        const bool shown = waitFor(app, [&] {
            // Its cards laid out in the list, every bill a row.
            return sheet->figures().state().period.rangeKey == QLatin1String("all") && !sheet->figures().state().loading
                && shownBills(*sheet) > 0 && sheet->list()->rows().size() > std::size_t(bills);
        });
        (void)window.grab();
        r.record("all time", double(since.nsecsElapsed()) / 1e6);
        r.record("gap", watch.stop());
        counted = shownBills(*sheet);
        ok = shown && counted == bills && ok;
        QScrollBar* bar = sheet->list()->verticalScrollBar();
        r.time("scroll", [&] {
            bar->setValue(bar->maximum() / 2);
            (void)window.grab();
        });
        // Closing at "All Time": the GUI thread's part of letting years of bills go.
        r.time("close", [&] { delete sheet; });
        app.processEvents();
    });
    const QByteArray why = QStringLiteral("%1 bills counted of %2, or the figures never came").arg(counted).arg(bills).toUtf8();
    printOrFail(ok, "open the sheet (build, first paint)", rounds.spread("open"), "< 100 ms", why.constData());
    printOrFail(ok, "\"All Time\" pressed until its cashiers show", rounds.spread("all time"), "none (off the GUI thread)", why.constData());
    printOrFail(ok, "longest GUI gap, press to shown", rounds.spread("gap"), "<= 50 ms", why.constData());
    printOrFail(ok, "scroll to the list's middle (paint)", rounds.spread("scroll"), "< 16 ms", why.constData());
    printOrFail(ok, "close the sheet at \"All Time\" (GUI thread)", rounds.spread("close"), "< 16 ms", why.constData());
    return ok ? 0 : 1;
}
