// The home on a shop PC: 200,000 bills, 200,000 ledger entries of 10,000 parties (8,000
// customers, 2,000 suppliers) and 50,000 cash-book entries in the local file, as a start finds
// it: no store of the books made. A 1366 x 768 window shows the router's pages, another page
// first; the router then goes to "/dashboard", as the sidebar does, and two figures run from
// that call:
//  - the first frame: until the end of the window's first repaint that drew the home. Qt paints
//    a window's dirty widgets into its backing store and flushes it while the window handles its
//    UpdateRequest, so the figure holds the page's building, its layout and its painting;
//  - the figures filled: until the end of the first repaint after which the home's figures are
//    the worker's published ones and no "Loading…" is left on the page, with the GUI thread's
//    longest gap from the first frame to then, and from then until what the home reads has come
//    to rest.
// The figures' read itself is timed apart too: the round reads them again to check them, whole
// and in the two halves the home reads side by side.
// The home's figures live on once read, so each round is a fresh start: a new application
// context on the same data folder. The home is then left for another
// page and opened again, the way back with everything loaded. Figures are the min and median of
// the rounds beside their goals, never checked; a round whose work failed prints FAILED and the
// bench ends non-zero.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "home_bench_books.h"
#include "home_bench_rows.h"
#include "screen_bench_app.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_columns.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/utils/clock.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/router_view.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/models/customer_model.h"
#include "features/customers/state/customer_notifier.h"
#include "features/dashboard/screens/dashboard_screen.h"
#include "features/dashboard/services/dashboard_chart_helper.h"
#include "features/dashboard/data/home_figures_rows.h"
#include "features/dashboard/state/home_figures_notifier.h"
#include "features/dashboard/widgets/desktop_amount_text.h"
#include "features/dashboard/widgets/desktop_dashboard_view.h"
#include "features/dashboard/widgets/desktop_sales_chart.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/suppliers/models/supplier_model.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/translate.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

using namespace tv;
using namespace tv::bench;

namespace {

using home_rows::kBills;
using home_rows::kCash;
using home_rows::kEntries;
using home_rows::kFirstSupplier;
using home_rows::kParties;
using home_rows::World;

constexpr int kRounds = 5;
constexpr int kTickMs = 4;
constexpr int kWidth = 1366;
constexpr int kHeight = 768;
const QString kShop = QStringLiteral("b0000000-0000-4000-8000-0000000000db");
const QString kHome = QStringLiteral("/dashboard");
// A page the user was on; no screen is registered for it here, so its stand-in shows.
const QString kElsewhere = QStringLiteral("/vouchers");

// Turns the event loop until the condition holds or the time is up; whether it held. Pages the
// router let go of from here are deleted on the way, as the application's own loop deletes them.
bool turnUntil(QApplication& app, int timeoutMs, const std::function<bool()>& done)
{
    // The heartbeat wakes the loop, so it waits for events rather than spinning.
    GuiGapWatch heartbeat(kTickMs);
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        app.processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Turns the event loop until none of the notifiers of the scope has published for a second (what
// the home reads and the figures after it); the GUI thread's longest gap meanwhile, or a negative
// number when they never came to rest. It makes none of them.
double settle(QApplication& app, ProviderScope& scope)
{
    QList<Notifier*> watched;
    for (QObject* child : scope.children())
        if (auto* n = qobject_cast<Notifier*>(child))
            watched << n;
    QElapsedTimer sinceChange;
    sinceChange.start();
    QList<QMetaObject::Connection> seen;
    for (Notifier* n : watched)
        seen << QObject::connect(n, &Notifier::changed, [&sinceChange] { sinceChange.restart(); });
    GuiGapWatch gap(kTickMs);
    const bool rested = turnUntil(app, 60'000, [&] { return sinceChange.elapsed() > 1000; });
    for (const QMetaObject::Connection& c : seen)
        QObject::disconnect(c);
    const double longest = gap.stop();
    return rested ? longest : -1;
}

// The top-level window: it says when each of its repaints has ended.
class BenchWindow : public QWidget {
public:
    std::function<void()> frameEnded;

protected:
    bool event(QEvent* e) override
    {
        const bool handled = QWidget::event(e);
        if (e->type() == QEvent::UpdateRequest && frameEnded)
            frameEnded();
        return handled;
    }
};

// Notes a paint of any widget of a home, so a repaint that drew none of it is not its frame.
class HomePaints : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !painted)
            for (QObject* o = watched; o; o = o->parent())
                if (qobject_cast<DashboardScreen*>(o)) {
                    painted = true;
                    break;
                }
        return false;
    }
};

DesktopDashboardView* desktopOf(const DashboardScreen* home)
{
    if (!home || home->shown() != DashboardScreen::Shown::desktop || !home->desktopFrame())
        return nullptr;
    return qobject_cast<DesktopDashboardView*>(home->desktopFrame()->child());
}

// The page shows the worker's figures: they are published for the period chosen, the chart is
// drawn and no place on the page still says it is loading. The page is built a block a turn and
// its chart comes in a later block, so a page not yet built whole has not shown its figures.
bool figuresShown(const DashboardScreen* home, ProviderScope& scope)
{
    const DesktopDashboardView* view = desktopOf(home);
    if (!view || !view->isBuiltWhole() || !view->salesChart() || view->salesChart()->isLoading())
        return false;
    const HomeFiguresNotifier& figures = homeFiguresProvider(scope);
    if (!figures.state().loaded() || figures.state().value->period != figures.period())
        return false;
    const QString loading = translate(QStringLiteral("Loading\u2026"));
    for (const QLabel* label : view->findChildren<QLabel*>()) {
        const auto* elided = qobject_cast<const ElidedLabel*>(label);
        if (label->isVisibleTo(view) && (elided ? elided->fullText() : label->text()) == loading)
            return false;
    }
    return true;
}

struct Visit {
    double built = -1; // the router's go() returned with the page built
    double firstFrame = -1;
    double figures = -1;
    // The GUI thread's longest gaps: from the first frame to the figures shown, and from then
    // until the home's stores and lists came to rest.
    double gapToFigures = 0;
    double gapAfter = -1;
    HomeFigures shownFigures;
};

// The router goes to the home and the loop turns until the home's figures are shown, then until
// its stores are at rest again.
Visit visitHome(QApplication& app, BenchWindow& window, RouterView& pages, ProviderScope& scope)
{
    Visit v;
    HomePaints paints;
    app.installEventFilter(&paints);
    std::unique_ptr<GuiGapWatch> afterFrame;
    QElapsedTimer took;
    window.frameEnded = [&] {
        if (!paints.painted)
            return;
        const double ms = double(took.nsecsElapsed()) / 1e6;
        if (v.firstFrame < 0) {
            v.firstFrame = ms;
            afterFrame = std::make_unique<GuiGapWatch>(kTickMs);
        }
        if (v.figures < 0 && figuresShown(qobject_cast<const DashboardScreen*>(pages.currentPage()), scope)) {
            v.figures = ms;
            v.gapToFigures = afterFrame->stop();
            v.shownFigures = *homeFiguresProvider(scope).state().value;
        }
    };
    took.start();
    routerProvider(scope).go(kHome);
    v.built = double(took.nsecsElapsed()) / 1e6;
    turnUntil(app, 60'000, [&] { return v.firstFrame >= 0 && v.figures >= 0; });
    window.frameEnded = nullptr;
    app.removeEventFilter(&paints);
    if (v.figures >= 0)
        v.gapAfter = settle(app, scope);
    return v;
}

void printLine(const char* figure, const Spread& s, const char* goal)
{
    std::printf("  %-56s min %8.1f ms, median %8.1f ms (max %.1f, %d rounds)   goal %s\n", figure, s.min, s.median, s.max, s.rounds, goal);
}

void printVisits(const char* title, const QList<Visit>& visits)
{
    Rounds r;
    for (const Visit& v : visits) {
        r.record("built", v.built);
        r.record("frame", v.firstFrame);
        r.record("figures", v.figures);
        r.record("figures after frame", v.figures - v.firstFrame);
        r.record("gap to figures", v.gapToFigures);
        r.record("gap after", v.gapAfter);
    }
    std::printf("%s\n", title);
    printLine("home first frame after navigation", r.spread("frame"), "< 100 ms");
    printLine("  of it the router's go() (the page built)", r.spread("built"), "(part of the first frame)");
    printLine("figures filled after navigation", r.spread("figures"), "(told for scale)");
    printLine("  the figures after the home's first frame", r.spread("figures after frame"), "< 100 ms");
    printLine("  the GUI thread's longest gap, first frame to figures", r.spread("gap to figures"), "< 50 ms");
    printLine("  the GUI thread's longest gap, then until at rest", r.spread("gap after"), "(told for scale)");
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kShop);
    QApplication& app = shop.app;
    test::fakeConnectivity().set(false);
    registerDashboardPages();

    {
        const World w = home_rows::makeWorld(QDateTime::currentDateTime());
        home_rows::writeBooks(OfflineDatabase::instance().connection(), w, kShop);
        // A start opens a file its last run closed, its log folded in: the books just written
        // are folded in too, or every page the rounds read is looked up in a log of the whole shop.
        OfflineDatabase::instance().connection().exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    std::printf("dashboard_screen_bench: %d bills, %d ledger entries of %d parties (%d customers), %d cash-book entries; the home at %d x %d\n",
                kBills, kEntries, kParties, kFirstSupplier, kCash, kWidth, kHeight);

    QList<Visit> firstVisits, returns;
    // The figures' read itself, as the worker runs it, timed on this thread's connection.
    Rounds reads;
    QString failed;
    for (int round = 0; round < kRounds && failed.isEmpty(); ++round) {
        // A start of the application on the same folder, its stores loaded from the file.
        auto device = std::make_unique<AppContext>(shop.context.home());
        ProviderScope& scope = device->scope();
        QCoro::waitFor(OfflineDatabase::instance().database());
        // The owner signed in first, so the shop is the active business of that owner, as it is
        // when the home is reached.
        if (!shop.signInOwner()) {
            failed = QStringLiteral("the owner's session was not restored");
            break;
        }
        QCoro::waitFor(BusinessService::instance().setActiveBusinessId(kShop));

        {
            BenchWindow window;
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(0, 0, 0, 0);
            routerProvider(scope).go(kElsewhere);
            auto* pages = new RouterView(routerProvider(scope), &window);
            column->addWidget(pages);
            window.resize(kWidth, kHeight);
            window.show();
            (void)window.grab();
            settle(app, scope);

            const Visit first = visitHome(app, window, *pages, scope);
            if (first.firstFrame < 0 || first.figures < 0 || first.gapAfter < 0) {
                failed = first.firstFrame < 0 ? QStringLiteral("the home was never painted")
                       : first.figures < 0    ? QStringLiteral("the home's figures never showed")
                                              : QStringLiteral("what the home reads never came to rest");
                break;
            }
            // The home read what it shows and no book whole.
            if (scope.contains<InvoiceNotifier>() || scope.contains<TransactionNotifier>() || scope.contains<CashEntryNotifier>()
                || scope.contains<ExpenseEntryNotifier>() || scope.contains<CustomerNotifier>() || scope.contains<SupplierNotifier>()) {
                failed = QStringLiteral("the home made a store of the books");
                break;
            }
            // The figures the home showed first are the books' own, read again here.
            QElapsedTimer reading;
            reading.start();
            const HomeFigures counted = home_figures_rows::read(OfflineDatabase::instance().connection(), kShop, DashboardChartHelper::kThisMonth,
                                                                Clock::instance().now());
            reads.record("read", double(reading.nsecsElapsed()) / 1e6);
            // The same read in its two halves side by side, each on a connection of its own, as
            // the home reads them; the connections opened before the timing, as the one above was.
            {
                const QString path = OfflineDatabase::instance().connection().path();
                SqliteConnection ledgerSide(path), salesSide(path);
                const QDateTime now = Clock::instance().now();
                home_figures_rows::LedgerHalf ledger;
                QString ledgerFailed;
                reading.restart();
                std::thread ledgerRead([&] {
                    try {
                        ledger = home_figures_rows::readLedgerHalf(ledgerSide, kShop, now);
                    } catch (const std::exception& e) {
                        ledgerFailed = QString::fromUtf8(e.what());
                    }
                });
                home_figures_rows::SalesHalf sales = home_figures_rows::readSalesHalf(salesSide, kShop, DashboardChartHelper::kThisMonth, now);
                ledgerRead.join();
                reads.record("halves", double(reading.nsecsElapsed()) / 1e6);
                if (!ledgerFailed.isEmpty() || !(home_figures_rows::joined(std::move(ledger), std::move(sales)) == counted)) {
                    failed = QStringLiteral("the figures read in two halves are not the ones read whole");
                    break;
                }
            }
            const DesktopDashboardView* view = desktopOf(qobject_cast<const DashboardScreen*>(pages->currentPage()));
            const auto* total = view ? view->findChild<ElidedLabel*>(QStringLiteral("salesTotal")) : nullptr;
            if (!first.shownFigures.series.total.isPositive() || !(first.shownFigures == counted) || !total
                || !total->fullText().contains(desktopAmountText(first.shownFigures.series.total))) {
                failed = QStringLiteral("the figures the home showed are not the ones its books come to");
                break;
            }

            routerProvider(scope).go(kElsewhere);
            settle(app, scope);
            const Visit back = visitHome(app, window, *pages, scope);
            if (back.firstFrame < 0 || back.figures < 0 || back.gapAfter < 0) {
                failed = QStringLiteral("the home opened again was never painted with its figures");
                break;
            }
            routerProvider(scope).go(kElsewhere);
            settle(app, scope);
            firstVisits << first;
            returns << back;
        }
        device.reset();
        app.processEvents();
    }
    if (!failed.isEmpty()) {
        std::printf("  FAILED: %s; no figures\n", qPrintable(failed));
        return 1;
    }
    printVisits("the home after a start (its figures read anew):", firstVisits);
    printVisits("back to the home (its figures kept from before):", returns);
    printLine("the figures' read (home_figures_rows::read) on its own", reads.spread("read"), "< 60 ms");
    printLine("  the same read in its two halves side by side", reads.spread("halves"), "< 60 ms");
    return 0;
}
