// The owner's cashier hub over the three-year shop (cashier_shop_seed.h) on "All Time": the GUI
// thread's longest gap while the owner switches between the three tabs (the cashiers tab coming
// back to new figures), and while they type a
// search into the whole tracking tab a key every 120 ms, each waited for until the figures of
// the last change are shown. Printed beside its goal; a round whose figures never came prints
// FAILED and no figure.
#include "bench_rounds.h"
#include "cashier_shop_seed.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "features/cashiers/screens/cashier_dashboard_screen.h"
#include "features/cashiers/state/cashier_allocation_notifier.h"
#include "features/cashiers/state/cashier_sales_figures.h"
#include "features/cashiers/widgets/cashier_tracking_tab.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

#include <cstdio>

using namespace tv;
using namespace tv::bench;
using namespace tv::bench::cashier_shop;

namespace {

constexpr int kRounds = 5;
constexpr int kTickMs = 4;

void pause(QApplication& app, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        app.processEvents(QEventLoop::AllEvents, 2);
}

// Counts the figures published: a change is shown once one arrives after it.
struct PublishCounter {
    explicit PublishCounter(CashierSalesFigures& figures)
    {
        QObject::connect(&figures, &CashierSalesFigures::changed, &receiver, [this, &figures] {
            if (!figures.state().loading)
                ++published;
        });
    }
    QObject receiver;
    int published = 0;
};

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    if (const std::optional<QString> failed = seed(OfflineDatabase::instance().connection())) {
        std::printf("cashier_hub_bench: FAILED: %s\n", qPrintable(*failed));
        return 1;
    }
    CashierAllocationState roster;
    roster.allocations = cashier_shop::roster();
    roster.loaded = true;
    cashierAllocationProvider().setState(roster);
    std::printf("cashier_hub_bench: %d bills of %d lines over %d days seeded by SQL, %d cashiers, the hub on \"All Time\" at 1366x768\n", kBills,
                kLinesPerBill, kDays, kCashiers);

    auto* hub = new CashierDashboardScreen;
    hub->resize(1366, 768);
    hub->show();
    QElapsedTimer opened;
    opened.start();
    hub->chooseRange(QStringLiteral("all"));
    CashierSalesFigures& figures = *hub->figures();
    if (!waitUntil(app, [&] { return !figures.state().loading && hub->cards().size() == kCashiers + 1; })) {
        std::printf("  %-46s FAILED: the hub never showed its cards\n", "hub on \"All Time\"");
        return 1;
    }
    std::printf("  %-46s %.0f ms (read and worked out off the GUI thread)   goal none\n", "hub on \"All Time\" to its cards",
                double(opened.nsecsElapsed()) / 1e6);

    bool failed = false;
    QTabBar* tabs = hub->tabBar();
    int round = 0;
    const Rounds switching = runRounds(kRounds, [&](Rounds& r) {
        // New figures while another tab is shown: the cashiers tab builds its cards and its
        // detail panel again when it comes back.
        tabs->setCurrentIndex(2);
        PublishCounter counter(figures);
        figures.setTracking(std::nullopt, QStringLiteral("Customer %1").arg(++round));
        if (!waitUntil(app, [&] { return counter.published > 0; })) {
            failed = true;
            return;
        }
        pause(app, 200);
        GuiGapWatch watch(kTickMs);
        for (int tab : {0, 1, 2, 0, 2, 1, 0}) {
            tabs->setCurrentIndex(tab);
            // As long as the owner looks at a tab before the next.
            pause(app, 250);
        }
        r.record("gap", watch.stop());
    });
    if (failed) {
        std::printf("  %-46s FAILED: new figures never came\n", "switching the three tabs");
        return 1;
    }
    printGoalFigure("switching the three tabs: GUI longest gap", switching.spread("gap"), "<= 50 ms");

    // The tab's own search field when it has one; its filter straight into the figures otherwise.
    tabs->setCurrentIndex(2);
    pause(app, 200);
    QLineEdit* search = hub->trackingTab()->findChild<QLineEdit*>();
    const QString typed = QStringLiteral("Product 12");
    const Rounds typing = runRounds(kRounds, [&](Rounds& r) {
        if (search)
            search->clear();
        else
            figures.setTracking(std::nullopt, QString());
        if (!waitUntil(app, [&] { return !figures.state().loading; }))
            failed = true;
        pause(app, 300);
        PublishCounter counter(figures);
        GuiGapWatch watch(kTickMs);
        QString sofar;
        int before = 0;
        QElapsedTimer since;
        for (QChar letter : typed) {
            sofar += letter;
            before = counter.published;
            if (search) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
                QApplication::sendEvent(search, &press);
            } else {
                figures.setTracking(std::nullopt, sofar);
            }
            since.start();
            if (letter != typed.back())
                pause(app, 120);
        }
        if (!waitUntil(app, [&] { return counter.published > before; })) {
            failed = true;
            return;
        }
        r.record("answer", double(since.nsecsElapsed()) / 1e6);
        pause(app, 100);
        r.record("gap", watch.stop());
    });
    if (failed) {
        std::printf("  %-46s FAILED: the search was not answered\n", "typing in the tracking search");
        return 1;
    }
    printGoalFigure(search ? "typing \"Product 12\" in the tracking search: gap" : "tracking filter \"Product 12\" key by key: gap",
                    typing.spread("gap"), "<= 50 ms");
    printGoalFigure("  its figures shown after the last key", typing.spread("answer"), "(off the GUI thread)");
    delete hub;
    return 0;
}
