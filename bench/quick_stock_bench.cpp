// The quick stock entry and the stock book's profit tab over a big shop's catalogue: 100,000
// products in the local file. Each screen is opened at phone width (built and first painted),
// then waited for until its products show; a stock change made by the store while it is open is
// waited for until the screen has read it again; a search keystroke likewise. Each figure is a
// median of rounds beside its goal: the GUI thread's time of the step, the time until the screen
// showed the answer (the worker's read included, told for scale), the longest GUI gap from the
// step until then, and the memory the open screen added. A screen that never answered prints
// FAILED instead of figures.
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "product_bench_rows.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/platform/plugin_registry.h"
#include "features/products/screens/inventory_screen.h"
#include "features/products/screens/quick_stock_entry_screen.h"
#include "features/products/state/product_notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

#include <cstdio>
#include <functional>
#include <vector>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kProducts = 100000;
constexpr int kRounds = 5;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2f");

bool g_answered = true;
std::vector<std::function<void()>> g_figures;
void hold(const char* figure, const Spread& s, const char* goal)
{
    g_figures.push_back([=] { printGoalFigure(figure, s, goal); });
}
void holdMegabytes(const char* figure, const Spread& s, const char* goal)
{
    g_figures.push_back([=] { std::printf("  %-46s %-44s goal %s\n", figure, describe(s, "MB").c_str(), goal); });
}

// Resident memory in MB.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// Turns the event loop until the screen has read what it shows (at most 60 s); the milliseconds
// since `since` started, or -1 when it never did.
double waitRead(QApplication& app, const std::function<bool()>& reading, const QElapsedTimer& since)
{
    QElapsedTimer waited;
    waited.start();
    // A read asked just now may not have begun: the loop turns once before it is looked at.
    app.processEvents();
    while (reading() && waited.elapsed() < 60000)
        app.processEvents(QEventLoop::AllEvents, 2);
    if (reading()) {
        std::printf("a screen did not read its products\n");
        g_answered = false;
        return -1;
    }
    return double(since.nsecsElapsed()) / 1e6;
}

// One stock change a round, as a sale or a count at another screen makes it.
void moveStock()
{
    static int round = 0;
    QCoro::waitFor(productsProvider().adjustStock(QStringLiteral("p-%1").arg(17 + round++), 1));
}

// The steps of one screen: opened, a stock change while open, a search keystroke.
struct Subject {
    const char* name;
    std::function<QWidget*()> open;
    std::function<bool(QWidget*)> reading;
    std::function<void(QWidget*, const QString&)> search;
};

void benchScreen(QApplication& app, const Subject& s)
{
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        const double before = residentMb();
        QWidget* screen = nullptr;
        QElapsedTimer since;
        {
            GuiGapWatch gaps(2);
            since.start();
            r.time("open", [&] { screen = s.open(); });
            r.record("shown", waitRead(app, [&] { return s.reading(screen); }, since));
            r.record("open gap", gaps.stop());
        }
        app.processEvents();
        r.record("memory", residentMb() - before);
        {
            GuiGapWatch gaps(2);
            since.start();
            r.time("change", [&] { moveStock(); });
            r.record("change read", waitRead(app, [&] { return s.reading(screen); }, since));
            r.record("change gap", gaps.stop());
        }
        {
            GuiGapWatch gaps(2);
            since.start();
            r.time("keystroke", [&] {
                s.search(screen, QStringLiteral("milk"));
                (void)screen->grab();
            });
            r.record("search read", waitRead(app, [&] { return s.reading(screen); }, since));
            r.record("search gap", gaps.stop());
        }
        delete screen;
        app.processEvents();
    });
    // Each screen's figures as soon as its rounds are done, and only when every read answered:
    // a screen that takes minutes does not hide the other's.
    if (!g_answered)
        return;
    g_figures.push_back([name = s.name] { std::printf("%s at 400 x 800\n", name); });
    hold("open (build, first paint)", rounds.spread("open"), "< 100 ms");
    hold("its products shown (worker read included)", rounds.spread("shown"), "none set; told for scale");
    hold("longest GUI gap, open to products shown", rounds.spread("open gap"), "< 50 ms");
    holdMegabytes("memory the open screen added", rounds.spread("memory"), "none set; a stretch, not the catalogue");
    hold("a stock change by the store (GUI thread)", rounds.spread("change"), "none set; told for scale");
    hold("that change read again and shown", rounds.spread("change read"), "none set; told for scale");
    hold("longest GUI gap, change to shown", rounds.spread("change gap"), "< 50 ms");
    hold("search keystroke (filter, paint)", rounds.spread("keystroke"), "< 16 ms");
    hold("its answer shown (worker read included)", rounds.spread("search read"), "none set; told for scale");
    hold("longest GUI gap, keystroke to shown", rounds.spread("search gap"), "< 50 ms");
    for (const auto& line : g_figures)
        line();
    g_figures.clear();
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    {
        fillProducts(OfflineDatabase::instance().connection(), kBusiness, kProducts);
        QCoro::waitFor(productsProvider().findBusiness());
        app.processEvents();
        std::printf("quick_stock_bench: %d products in the file, %d rounds each\n", kProducts, kRounds);
        std::fflush(stdout);
        benchScreen(app, Subject{
                             "the quick stock entry",
                             [] {
                                 auto* s = new QuickStockEntryScreen;
                                 s->resize(400, 800);
                                 s->show();
                                 (void)s->grab();
                                 return s;
                             },
                             [](QWidget* w) { return static_cast<QuickStockEntryScreen*>(w)->isReading(); },
                             [](QWidget* w, const QString& text) { static_cast<QuickStockEntryScreen*>(w)->search()->setText(text); },
                         });
        benchScreen(app, Subject{
                             "the stock book's profit tab",
                             [] {
                                 auto* s = new InventoryScreen;
                                 s->resize(400, 800);
                                 s->show();
                                 s->tabs()->setCurrentIndex(InventoryScreen::profitTab);
                                 (void)s->grab();
                                 return s;
                             },
                             [](QWidget* w) { return static_cast<InventoryScreen*>(w)->isReadingProfit(); },
                             [](QWidget* w, const QString& text) { static_cast<InventoryScreen*>(w)->search()->setText(text); },
                         });
        if (!g_answered)
            std::printf("FAILED: a screen did not read its products\n");
    }
    PluginRegistry::instance().clear();
    return g_answered ? 0 : 1;
}
