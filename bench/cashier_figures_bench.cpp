// The cashier reports of the three-year shop (cashier_shop_seed.h). Printed: the read of
// "All Time" from the file on the worker and the memory the process holds after it; then one
// computation of the per-cashier summaries, of the day-by-day audit (all bills, and with a
// search typed) and of one cashier's before/after comparison, each beside a single pass over
// the same bills and lines (each bill's instant and net, each line's amount added to its
// product), with the ratio held to its goal. Then the figures holder a screen keeps: opened on
// "All Time" until its summaries are shown, and a search typed into the audit letter by letter
// until its groups are shown, with the GUI thread's longest gap meanwhile; and the sales sheet's
// holder, which holds every stored bill for its slot choices: opened on "All Time" and a period
// chosen (its slots are not resolved again). Each figure is a median of rounds; a figure whose
// work failed (bills missing, figures that do not add up) prints FAILED and no figure.
#include "bench_rounds.h"
#include "cashier_shop_seed.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "features/cashiers/services/cashier_sales_analytics.h"
#include "features/cashiers/services/cashier_sales_book.h"
#include "features/cashiers/state/cashier_sales_figures.h"

#include <QtCore/QFile>
#include <QtCore/QHash>

#include <atomic>
#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRounds = 5;
using namespace tv::bench::cashier_shop;

double rssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}


// The least any figure must do: each bill's instant and net, each line's amount to its product.
Money singlePass(const CashierBills& bills)
{
    QHash<QString, Money> byProduct;
    Money net;
    qint64 newest = 0;
    for (const CashierBillRef& b : bills) {
        newest = std::max(newest, b->createdAt.toMSecsSinceEpoch());
        net += b->billNet();
        for (const CashierBillLine& line : b->lines)
            byProduct[line.productName] += line.unitPrice.times(line.quantity);
    }
    return net + Money::fromPaisas(byProduct.size() + (newest > 0 ? 0 : 1));
}

void printRatio(const char* figure, const Spread& work, const Spread& pass, const char* goal, bool ok)
{
    if (!ok) {
        std::printf("  %-46s FAILED: its figures do not add up\n", figure);
        return;
    }
    printGoalFigure(figure, work, "none (off the GUI thread)");
    std::printf("  %-46s %.2fx of the single pass                   goal %s\n", "", work.median / pass.median, goal);
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    SqliteConnection& db = OfflineDatabase::instance().connection();
    if (const std::optional<QString> failed = seed(db)) {
        std::printf("cashier_figures_bench: FAILED: %s\n", qPrintable(*failed));
        return 1;
    }
    std::printf("cashier_figures_bench: %d bills of %d lines over %d days seeded by SQL, %d cashiers\n", kBills, kLinesPerBill, kDays, kCashiers);

    const double rssBefore = rssMb();
    std::shared_ptr<const CashierBills> bills;
    bool readOk = true;
    const Rounds read = runRounds(3, [&](Rounds& r) {
        bills.reset();
        QueryOutcome<cashier_sales_book::BookRead> answer;
        r.time("read", [&] { answer = QCoro::waitFor(cashier_sales_book::read(shop.context, CashierPeriodBounds{})); });
        readOk = readOk && answer.ok() && answer.value->bills.size() == size_t(kBills) && answer.value->skipped == 0;
        if (answer.ok())
            bills = std::make_shared<const CashierBills>(std::move(answer.value->bills));
    });
    if (!readOk || !bills) {
        std::printf("  %-46s FAILED: not every bill was read\n", "read \"All Time\" on the worker");
        return 1;
    }
    printGoalFigure("read \"All Time\" on the worker", read.spread("read"), "none (off the GUI thread)");
    std::printf("  %-46s %.0f MB (%.0f MB before the read)                goal none\n", "RSS after the read", rssMb(), rssBefore);

    const QList<CashierAllocationModel> cashiers = roster();
    const QDateTime now = Clock::instance().now();
    Money passTotal;
    bool summariesOk = true, trackingOk = true, searchOk = true, compareOk = true, labelsOk = true;
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        r.time("pass", [&] { passTotal = singlePass(*bills); });
        QList<CashierSalesSummary> summaries;
        r.time("summaries", [&] { summaries = computeCashierSalesSummaries(*bills, cashiers, QStringLiteral("all"), std::nullopt, std::nullopt, now); });
        qsizetype counted = 0;
        for (const CashierSalesSummary& s : summaries)
            counted += qsizetype(s.invoices.size());
        summariesOk = summariesOk && summaries.size() == kCashiers + 1 && counted == kBills;
        // The sales sheet's way: every bill's slot resolved once, the summaries then take the labels.
        CashierSlotLabels labels;
        r.time("slot labels", [&] { labels = resolveCashierSlotLabels(*bills, cashiers); });
        labelsOk = labelsOk && labels.of.size() == bills->size() && !labels.texts.isEmpty();
        QList<CashierSalesSummary> labelled;
        r.time("labelled", [&] { labelled = computeCashierSalesSummaries(*bills, labels, QStringLiteral("all"), std::nullopt, std::nullopt, now); });
        labelsOk = labelsOk && labelled.size() == summaries.size() && labelled.first().netSales == summaries.first().netSales;
        QList<WholeTrackingDateGroup> days;
        r.time("tracking", [&] { days = buildWholeTrackingDateGroups(*bills, std::nullopt, std::nullopt, QString()); });
        qsizetype tracked = 0;
        for (const WholeTrackingDateGroup& d : days)
            tracked += d.billCount;
        trackingOk = trackingOk && tracked == kBills && days.size() >= kDays - 1;
        r.time("search", [&] { days = buildWholeTrackingDateGroups(*bills, std::nullopt, QStringLiteral("Cashier 4"), QStringLiteral("product 12")); });
        searchOk = searchOk && !days.isEmpty();
        CashierBeforeAfterComparison compared;
        r.time("compare", [&] { compared = computeCashierBeforeAfterComparison(*bills, QStringLiteral("Cashier 7"), std::nullopt, QStringLiteral("all"), now); });
        compareOk = compareOk && compared.windowStart && compared.storeTotal.billCount + compared.storeTotal.returnCount > 0 &&
                    compared.storeTotal.billCount == kBills - kBills / 50;
    });
    printGoalFigure("single pass over the bills and lines", rounds.spread("pass"), "(the yardstick)");
    printRatio("summaries of \"All Time\" (20 cashiers)", rounds.spread("summaries"), rounds.spread("pass"), "<= 2x", summariesOk);
    printRatio("slot labels of every bill (the sheet's)", rounds.spread("slot labels"), rounds.spread("pass"), "none (once per change)", labelsOk);
    printRatio("summaries of \"All Time\", labels held", rounds.spread("labelled"), rounds.spread("pass"), "<= 2x", labelsOk);
    printRatio("day-by-day audit of \"All Time\"", rounds.spread("tracking"), rounds.spread("pass"), "<= 2x", trackingOk);
    printRatio("the audit with a cashier and a search", rounds.spread("search"), rounds.spread("pass"), "<= 2x", searchOk);
    printRatio("before/after comparison of one cashier", rounds.spread("compare"), rounds.spread("pass"), "<= 2x", compareOk);

    // The holder as the hub keeps it: every read and computation off the GUI thread.
    QApplication& app = shop.app;
    const auto waitFor = [&app](const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 120'000)
            app.processEvents(QEventLoop::WaitForMoreEvents, 5);
        return done();
    };
    bool openOk = true, typedOk = true;
    const Rounds held = runRounds(3, [&](Rounds& r) {
        GuiGapWatch watch(4);
        QElapsedTimer since;
        since.start();
        auto figures = std::make_unique<CashierSalesFigures>(shop.context);
        figures->setPeriod({QStringLiteral("all")});
        openOk = waitFor([&] { return !figures->state().loading && !figures->state().summaries.isEmpty(); }) && openOk;
        r.record("open", double(since.nsecsElapsed()) / 1e6);
        r.record("open gap", watch.stop());
        GuiGapWatch typing(4);
        QString typed;
        for (const QChar ch : QStringLiteral("product 12")) {
            typed += ch;
            figures->setTracking(std::nullopt, typed);
            app.processEvents();
        }
        typedOk = waitFor([&] {
                      const QList<WholeTrackingDateGroup>& days = figures->state().tracking;
                      return !days.isEmpty() && days.first().invoices.front()->lines.size() > 0;
                  }) && typedOk;
        r.record("typed gap", typing.stop());
        GuiGapWatch closing(4);
        figures.reset();
        app.processEvents();
        r.record("close gap", closing.stop());
    });
    // The sales sheet's holder: every stored bill held for the slot choices, opened on "All
    // Time", then a period chosen (the labels are not resolved again).
    bool sheetOk = true;
    const Rounds sheet = runRounds(3, [&](Rounds& r) {
        GuiGapWatch watch(4);
        QElapsedTimer since;
        since.start();
        auto figures = std::make_unique<CashierSalesFigures>(shop.context);
        std::atomic<int> resolved{0};
        figures->setBeforeCompute([&resolved](const CashierFiguresWork& w) { resolved += w.slotLabels ? 1 : 0; });
        figures->wantSlotOptions();
        figures->setPeriod({QStringLiteral("all")});
        sheetOk = waitFor([&] { return !figures->state().loading && !figures->state().slotOptions.isEmpty(); }) && sheetOk;
        r.record("sheet open", double(since.nsecsElapsed()) / 1e6);
        r.record("sheet open gap", watch.stop());
        GuiGapWatch choosing(4);
        since.restart();
        figures->setPeriod({QStringLiteral("7d")});
        sheetOk = waitFor([&] { return !figures->state().loading; }) && sheetOk;
        r.record("sheet period", double(since.nsecsElapsed()) / 1e6);
        r.record("sheet period gap", choosing.stop());
        sheetOk = sheetOk && resolved == 1 && figures->state().bills && figures->state().bills->size() < size_t(kBills);
        GuiGapWatch closing(4);
        figures.reset();
        app.processEvents();
        r.record("sheet close gap", closing.stop());
    });
    const auto printHeld = [](bool ok, const char* figure, const Spread& s, const char* goal) {
        if (ok)
            printGoalFigure(figure, s, goal);
        else
            std::printf("  %-46s FAILED: its figures never came\n", figure);
    };
    printHeld(openOk, "figures holder: \"All Time\" read and worked out", held.spread("open"), "none (off the GUI thread)");
    printHeld(openOk, "longest GUI gap meanwhile", held.spread("open gap"), "<= 50 ms");
    printHeld(typedOk, "longest GUI gap, a search typed to its groups", held.spread("typed gap"), "<= 50 ms");
    printHeld(openOk, "longest GUI gap, the holder closed", held.spread("close gap"), "<= 50 ms");
    printHeld(sheetOk, "sales sheet: \"All Time\" with its slot choices", sheet.spread("sheet open"), "none (off the GUI thread)");
    printHeld(sheetOk, "longest GUI gap meanwhile", sheet.spread("sheet open gap"), "<= 50 ms");
    printHeld(sheetOk, "sales sheet: \"Last 7 Days\" chosen, slots kept", sheet.spread("sheet period"), "none (off the GUI thread)");
    printHeld(sheetOk, "longest GUI gap meanwhile", sheet.spread("sheet period gap"), "<= 50 ms");
    printHeld(sheetOk, "longest GUI gap, the sheet's holder closed", sheet.spread("sheet close gap"), "<= 50 ms");
    return passTotal.isZero() ? 1 : 0;
}
