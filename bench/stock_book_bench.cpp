// The stock book of a big shop: 100,000 products and 200,000 stock movements in the local file,
// the "/inventory" screen opened on them at phone width (built and first painted; its list read in
// stretches from the file on the worker), the first keystroke while the list arrives, one search
// keystroke at a time, the switch to the Low Stock, Expire and Movements tabs, each painted, and a
// jump half-way down the list (a page change); then the same at a shop PC's 1366 x 768, where the
// desktop stock view shows: opened, its list search typed into, its Low Stock tab, a product
// chosen with its history from the movements, and a sale booked while it is open. Each figure is
// the GUI thread's time, a median of rounds, printed beside its goal; the list's answers are
// waited for between steps, and the longest GUI gap over the whole run is printed too. Work that
// failed (a list that never answered) prints FAILED instead of figures. The window's kit (fonts,
// the icon font, the style) is painted once before, as the home has painted it in the program
// before the stock book opens; what that first paint takes is told for scale.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "product_bench_rows.h"
#include "screen_bench_app.h"
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_columns.h"
#include "core/platform/plugin_registry.h"
#include "core/services/business_service.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/text_label.h"
#include "features/products/screens/inventory_screen.h"
#include "features/products/state/stock_movement_page_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_book_page_notifier.h"
#include "features/products/widgets/desktop_inventory_master_detail_view.h"
#include "features/products/widgets/stock_desk_list_model.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>
#include <functional>
#include <vector>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kProducts = 100000;
constexpr int kMovements = 200000;
constexpr int kOpenRounds = 7;
constexpr int kRounds = 9;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2f");

const char* const kCategories[] = {"Grocery", "Dairy", "Beverages", "Personal Care", "Bakery", "Spices"};

// A catalogue as a shop keeps it: some items low on stock, some with an expiry date (a few of
// them within the month), categories, brands and racks.
void fillProducts(SqliteConnection& c)
{
    QRandomGenerator rng(7);
    const QDate today = QDate::currentDate();
    SqliteTransaction tx(c);
    RowWriter writer(c, QStringLiteral("products"));
    for (int i = 0; i < kProducts; ++i) {
        QVariantMap row = bench::productRow(kBusiness, i, rng);
        row.insert(QStringLiteral("category_name"), QString::fromLatin1(kCategories[i % 6]));
        row.insert(QStringLiteral("brand_name"), QStringLiteral("Brand %1").arg(i % 40));
        row.insert(QStringLiteral("rack_location"), QStringLiteral("R-%1").arg(i % 25));
        row.insert(QStringLiteral("wholesale_price"), 95.0);
        if (i % 10 == 0)
            row.insert(QStringLiteral("expiry_date"), today.addDays(int(rng.bounded(400)) - 20).toString(Qt::ISODate));
        writer.replace(row.keys(), row.values());
    }
    tx.commit();
}

// Two movements a product on average, newest first by time, a few products with many.
void fillMovements(SqliteConnection& c)
{
    QRandomGenerator rng(11);
    const QDateTime start(QDate(2026, 1, 6), QTime(9, 0), Qt::UTC);
    SqliteTransaction tx(c);
    RowWriter writer(c, QStringLiteral("stock_movements"));
    for (int i = 0; i < kMovements; ++i) {
        const int product = i % 50 == 0 ? int(rng.bounded(20)) : int(rng.bounded(kProducts));
        const bool in = rng.bounded(3) == 0;
        QVariantMap row{{"id", QStringLiteral("m-%1").arg(i)},
                        {"business_id", kBusiness},
                        {"product_id", QStringLiteral("p-%1").arg(product)},
                        {"direction", in ? "stock_in" : "stock_out"},
                        {"quantity", double(1 + rng.bounded(5))},
                        {"reference_type", in ? "supplier" : "invoice"},
                        {"reason", in ? "purchase" : "sale"},
                        {"previous_stock", 10.0},
                        {"new_stock", 8.0},
                        {"notes", in ? QStringLiteral("Bill %1").arg(i) : QString()},
                        {"moved_at", start.addSecs(i * 60).toString(Qt::ISODateWithMs)},
                        {sync_columns::kStatus, "synced"},
                        {sync_columns::kUpdated, "2026-01-05T10:00:00.000Z"}};
        writer.replace(row.keys(), row.values());
    }
    tx.commit();
}

// Whether every list answered in time; figures measured beside one that did not are not printed.
bool g_answered = true;
// The figure lines, printed at the end once the work is known to have succeeded.
std::vector<std::function<void()>> g_figures;
void hold(const char* figure, const Spread& s, const char* goal)
{
    g_figures.push_back([=] { printGoalFigure(figure, s, goal); });
}

// Turns the event loop until the page has answered what it was last asked (at most 60 s).
template <typename Page>
bool answered(QApplication& app, const Page* page)
{
    QElapsedTimer waited;
    waited.start();
    while (page && !page->state().loaded() && waited.elapsed() < 60000)
        app.processEvents(QEventLoop::AllEvents, 5);
    const bool ok = page && page->state().loaded();
    if (!ok)
        std::printf("a list did not answer: %s\n",
                    page ? qPrintable(page->state().error.value_or(QStringLiteral("still reading"))) : "no list");
    g_answered = g_answered && ok;
    return ok;
}

} // namespace

// The wide window a shop PC shows: the desktop stock view in the page.
void benchDesk(QApplication& app)
{
    g_figures.push_back([] { std::printf("the stock book at 1366 x 768 (the desktop stock view)\n"); });
    qsizetype listed = 0;
    const Rounds open = runRounds(kOpenRounds, [&](Rounds& r) {
        InventoryScreen* screen = nullptr;
        r.time("open", [&] {
            screen = new InventoryScreen;
            screen->resize(1366, 768);
            screen->show();
            (void)screen->grab();
        });
        // The first product is chosen once the list is read and drawn.
        answered(app, screen->desktopView() ? screen->desktopView()->page() : nullptr);
        app.processEvents();
        listed = screen->desktopView() ? screen->desktopView()->productList()->model()->rowCount() : -1;
        delete screen;
        app.processEvents();
    });
    std::printf("opened with %lld rows listed\n", static_cast<long long>(listed));
    hold("open \"/inventory\" (build, fill, first paint)", open.spread("open"), "< 100 ms");

    InventoryScreen screen;
    screen.resize(1366, 768);
    screen.show();
    (void)screen.grab();
    app.processEvents();
    DesktopInventoryMasterDetailView* desk = screen.desktopView();
    if (!desk) {
        std::printf("the desktop stock view did not show\n");
        return;
    }
    answered(app, desk->page());
    QAbstractItemModel* rows = desk->productList()->model();
    const QStringList typed{"m", "mi", "mil", "milk", "milk ", "milk t"};
    qsizetype hits = 0;
    qsizetype low = 0;
    qsizetype history = 0;
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        desk->tabChips()[0]->click();
        desk->listSearch()->clear();
        answered(app, desk->page());
        (void)screen.grab();
        // What a paint of the whole window costs alone, for scale beside the figures below.
        r.time("paint", [&] { (void)screen.grab(); });
        for (const QString& text : typed)
        {
            r.time("keystroke", [&] {
                desk->listSearch()->setText(text);
                (void)screen.grab();
            });
            answered(app, desk->page());
        }
        hits = rows->rowCount();
        r.time("clear", [&] {
            desk->listSearch()->clear();
            (void)screen.grab();
        });
        answered(app, desk->page());
        r.time("low stock", [&] {
            desk->tabChips()[1]->click();
            (void)screen.grab();
        });
        answered(app, desk->page());
        low = rows->rowCount();
        r.time("all items", [&] {
            desk->tabChips()[0]->click();
            (void)screen.grab();
        });
        answered(app, desk->page());
        r.time("page change", [&] {
            desk->productList()->scrollTo(rows->index(rows->rowCount() / 2, 0), QAbstractItemView::PositionAtTop);
            (void)screen.grab();
        });
        answered(app, desk->page());
        r.time("page shown", [&] {
            app.processEvents();
            (void)screen.grab();
        });
        desk->productList()->scrollToTop();
        answered(app, desk->page());
        // Rows down the list, and one of the products with many movements.
        for (const QString& id : {rows->index(3, 0).data(StockDeskListModel::IdRole).toString(),
                                  rows->index(11, 0).data(StockDeskListModel::IdRole).toString(), QStringLiteral("p-7")})
        {
            r.time("select", [&] {
                desk->select(id);
                (void)screen.grab();
            });
            // The history is read on the worker: its stretch is painted once it is in.
            answered(app, desk->historyPage());
            r.time("history shown", [&] {
                app.processEvents();
                (void)screen.grab();
            });
        }
        history = desk->historyList()->model()->rowCount();
        // A sale of the chosen product while the desk is open: the store moves its stock in place.
        StockMovementRequest sale;
        sale.direction = StockDirection::stockOut;
        sale.productId = QStringLiteral("p-7");
        sale.quantity = 1;
        sale.reason = StockReason::sale;
        sale.referenceType = StockReference::invoice;
        r.time("sale", [&] {
            QCoro::waitFor(productsProvider().addStockMovement(sale));
            app.processEvents();
            (void)screen.grab();
        });
        answered(app, desk->page());
    });
    std::printf("last search listed %lld rows, the Low Stock tab %lld, the last chosen product %lld movements\n",
                static_cast<long long>(hits), static_cast<long long>(low), static_cast<long long>(history));
    hold("the window painted again, nothing changed", rounds.spread("paint"), "none set; told for scale");
    hold("search keystroke (filter, paint)", rounds.spread("keystroke"), "< 16 ms");
    hold("search cleared (all items again, paint)", rounds.spread("clear"), "< 16 ms");
    hold("to the Low Stock tab (filter, paint)", rounds.spread("low stock"), "< 16 ms");
    hold("back to All Items (filter, paint)", rounds.spread("all items"), "< 16 ms");
    hold("page change: half-way down (scroll, paint)", rounds.spread("page change"), "< 50 ms");
    hold("that stretch shown once read (paint)", rounds.spread("page shown"), "< 50 ms");
    hold("choose a product (details, history asked, paint)", rounds.spread("select"), "< 16 ms");
    hold("its history shown once read (paint)", rounds.spread("history shown"), "< 16 ms");
    hold("a sale while open (store, write, repaint)", rounds.spread("sale"), "none set; told for scale");
}

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    {
        fillProducts(OfflineDatabase::instance().connection());
        fillMovements(OfflineDatabase::instance().connection());
        QCoro::waitFor(productsProvider().loadProducts());
        app.processEvents();
        const double kit = millisecondsOf([&] {
            QWidget home;
            auto* column = new QVBoxLayout(&home);
            column->addWidget(new AppBar(QStringLiteral("Home"), &home));
            column->addWidget(textLabel(QStringLiteral("Rs. 1,234"), "title", &home));
            column->addWidget(new KitButton(QStringLiteral("ADD ITEM"), ButtonKind::filled, IconKind::personAdd, &home));
            column->addWidget(new QLineEdit(&home));
            home.resize(400, 800);
            home.show();
            (void)home.grab();
        });
        app.processEvents();
        GuiGapWatch gaps(2);
        std::printf("stock_book_bench: %lld products and %lld stock movements in the file, the stock book at 400 x 800\n",
                    static_cast<long long>(kProducts), OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM stock_movements").toLongLong());

        g_figures.push_back([] { std::printf("the stock book at 400 x 800\n"); });
        qsizetype listed = 0;
        const Rounds open = runRounds(kOpenRounds, [&](Rounds& r) {
            InventoryScreen* screen = nullptr;
            r.time("open", [&] {
                screen = new InventoryScreen;
                screen->resize(400, 800);
                screen->show();
                (void)screen->grab();
            });
            // A keystroke at once, while the first stretch of the list is still read.
            r.time("first keystroke", [&] {
                screen->search()->setText(QStringLiteral("m"));
                (void)screen->grab();
            });
            QElapsedTimer arriving;
            arriving.start();
            answered(app, screen->page());
            r.record("first answer", double(arriving.nsecsElapsed()) / 1e6);
            screen->search()->clear();
            answered(app, screen->page());
            listed = screen->itemList()->model()->rowCount();
            delete screen;
            app.processEvents();
        });
        std::printf("opened with %lld rows listed\n", static_cast<long long>(listed));
        hold("open \"/inventory\" (build, fill, first paint)", open.spread("open"), "< 100 ms");
        hold("first keystroke while the list arrives", open.spread("first keystroke"), "< 50 ms");
        hold("that keystroke's list read (worker, waited)", open.spread("first answer"), "none set; told for scale");
    
        // The narrow screen is closed before the wide one opens, as a window shows one of them.
        {
        InventoryScreen screen;
        screen.resize(400, 800);
        screen.show();
        (void)screen.grab();
        const QStringList typed{"m", "mi", "mil", "milk", "milk ", "milk t"};
        qsizetype hits = 0;
        const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
            screen.tabs()->setCurrentIndex(InventoryScreen::allItemsTab);
            screen.search()->clear();
            answered(app, screen.page());
            (void)screen.grab();
            for (const QString& text : typed) {
                r.time("keystroke", [&] {
                    screen.search()->setText(text);
                    (void)screen.grab();
                });
                answered(app, screen.page());
            }
            hits = screen.itemList()->model()->rowCount();
            r.time("clear", [&] {
                screen.search()->clear();
                (void)screen.grab();
            });
            answered(app, screen.page());
            r.time("page change", [&] {
                QAbstractItemModel* rows = screen.itemList()->model();
                screen.itemList()->scrollTo(rows->index(rows->rowCount() / 2, 0), QAbstractItemView::PositionAtTop);
                (void)screen.grab();
            });
            answered(app, screen.page());
            r.time("page shown", [&] {
                app.processEvents();
                (void)screen.grab();
            });
            screen.itemList()->scrollToTop();
            answered(app, screen.page());
            r.time("low stock", [&] {
                screen.tabs()->setCurrentIndex(InventoryScreen::lowStockTab);
                (void)screen.grab();
            });
            answered(app, screen.page());
            r.time("expire", [&] {
                screen.tabs()->setCurrentIndex(InventoryScreen::expiringTab);
                (void)screen.grab();
            });
            answered(app, screen.page());
        });
        std::printf("last search listed %lld rows\n", static_cast<long long>(hits));
        // The movement rows are made when their tab first shows after a change: a fresh screen
        // each round, switched to the tab and painted.
        qsizetype moved = 0;
        const Rounds movements = runRounds(kOpenRounds, [&](Rounds& r) {
            auto* fresh = new InventoryScreen;
            fresh->resize(400, 800);
            fresh->show();
            (void)fresh->grab();
            // The screen reads the newest stretch of the history as it is made; the tab shows it.
            answered(app, fresh->movementPage());
            r.time("movements", [&] {
                fresh->tabs()->setCurrentIndex(InventoryScreen::movementsTab);
                (void)fresh->grab();
            });
            moved = fresh->movementRowCount();
            delete fresh;
            app.processEvents();
        });
        std::printf("the Movements tab listed %lld rows\n", static_cast<long long>(moved));
        hold("search keystroke (filter, paint)", rounds.spread("keystroke"), "< 16 ms");
        hold("search cleared (all items again, paint)", rounds.spread("clear"), "< 16 ms");
        hold("page change: half-way down (scroll, paint)", rounds.spread("page change"), "< 50 ms");
        hold("that stretch shown once read (paint)", rounds.spread("page shown"), "< 50 ms");
        hold("to the Low Stock tab (filter, paint)", rounds.spread("low stock"), "< 16 ms");
        hold("to the Expire tab (filter, paint)", rounds.spread("expire"), "< 16 ms");
        hold("to the Movements tab (narrow)", movements.spread("movements"), "< 16 ms");
        }
        app.processEvents();
        benchDesk(app);
        const double longest = gaps.stop();
        if (!g_answered) {
            std::printf("FAILED: a list did not answer\n");
        } else {
            std::printf("figures (the GUI thread's time):\n");
            printGoalFigure("the window's kit first painted, before the stock book", Spread{kit, kit, kit, 1}, "none set; told for scale");
            for (const auto& line : g_figures)
                line();
            printGoalFigure("longest GUI gap over the screens' work", Spread{longest, longest, longest, 1}, "< 50 ms");
        }
    }
    PluginRegistry::instance().clear();
    return 0;
}
