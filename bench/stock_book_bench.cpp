// The stock book of a big shop: 100,000 products and 200,000 stock movements loaded from the
// local file as after a start, the "/inventory" screen opened on them at phone width (built,
// filled and first painted), one search keystroke at a time, and the switch to the Low Stock,
// Expire and Movements tabs, each painted; then the same at a shop PC's 1366 x 768, where the
// desktop stock view shows: opened, its list search typed into, its Low Stock tab, a product
// chosen with its history from the movements, and a sale booked while it is open. Each figure is
// a median of rounds, printed beside its goal.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "product_bench_rows.h"
#include "screen_bench_app.h"
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_columns.h"
#include "core/platform/plugin_registry.h"
#include "core/services/business_service.h"
#include "core/widgets/buttons.h"
#include "features/products/screens/inventory_screen.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_movements_notifier.h"
#include "features/products/widgets/desktop_inventory_master_detail_view.h"
#include "features/products/widgets/stock_desk_list_model.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QTabBar>

#include <cstdio>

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

} // namespace

// Each opening reloads the movements off the GUI thread; the figures after it are taken once the
// last of those reads is in, as a shop's screen stands a moment after it opened.
void settleMovements(QApplication& app)
{
    QCoro::waitFor(stockMovementsProvider().reload());
    app.processEvents();
}

// The wide window a shop PC shows: the desktop stock view in the page.
void benchDesk(QApplication& app)
{
    std::printf("the stock book at 1366 x 768 (the desktop stock view)\n");
    qsizetype listed = 0;
    const Rounds open = runRounds(kOpenRounds, [&](Rounds& r) {
        InventoryScreen* screen = nullptr;
        r.time("open", [&] {
            screen = new InventoryScreen;
            screen->resize(1366, 768);
            screen->show();
            (void)screen->grab();
        });
        // The first product is chosen once the list is drawn.
        app.processEvents();
        listed = screen->desktopView() ? screen->desktopView()->productList()->model()->rowCount() : -1;
        delete screen;
        app.processEvents();
    });
    std::printf("opened with %lld rows listed\n", static_cast<long long>(listed));
    printGoalFigure("open \"/inventory\" (build, fill, first paint)", open.spread("open"), "< 100 ms");
    settleMovements(app);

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
    QAbstractItemModel* rows = desk->productList()->model();
    const QStringList typed{"m", "mi", "mil", "milk", "milk ", "milk t"};
    qsizetype hits = 0;
    qsizetype low = 0;
    qsizetype history = 0;
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        desk->tabChips()[0]->click();
        desk->listSearch()->clear();
        (void)screen.grab();
        // What a paint of the whole window costs alone, for scale beside the figures below.
        r.time("paint", [&] { (void)screen.grab(); });
        for (const QString& text : typed)
            r.time("keystroke", [&] {
                desk->listSearch()->setText(text);
                (void)screen.grab();
            });
        hits = rows->rowCount();
        r.time("clear", [&] {
            desk->listSearch()->clear();
            (void)screen.grab();
        });
        r.time("low stock", [&] {
            desk->tabChips()[1]->click();
            (void)screen.grab();
        });
        low = rows->rowCount();
        r.time("all items", [&] {
            desk->tabChips()[0]->click();
            (void)screen.grab();
        });
        // Rows down the list, and one of the products with many movements.
        for (const QString& id : {rows->index(3, 0).data(StockDeskListModel::IdRole).toString(),
                                  rows->index(11, 0).data(StockDeskListModel::IdRole).toString(), QStringLiteral("p-7")})
            r.time("select", [&] {
                desk->select(id);
                (void)screen.grab();
            });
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
    });
    std::printf("last search listed %lld rows, the Low Stock tab %lld, the last chosen product %lld movements\n",
                static_cast<long long>(hits), static_cast<long long>(low), static_cast<long long>(history));
    printGoalFigure("the window painted again, nothing changed", rounds.spread("paint"), "none set; told for scale");
    printGoalFigure("search keystroke (filter, paint)", rounds.spread("keystroke"), "< 16 ms");
    printGoalFigure("search cleared (all items again, paint)", rounds.spread("clear"), "< 16 ms");
    printGoalFigure("to the Low Stock tab (filter, paint)", rounds.spread("low stock"), "< 16 ms");
    printGoalFigure("back to All Items (filter, paint)", rounds.spread("all items"), "< 16 ms");
    printGoalFigure("choose a product (details, history, paint)", rounds.spread("select"), "< 16 ms");
    printGoalFigure("a sale while open (store, write, repaint)", rounds.spread("sale"), "none set; told for scale");
}

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    {
        fillProducts(OfflineDatabase::instance().connection());
        fillMovements(OfflineDatabase::instance().connection());
        QCoro::waitFor(productsProvider().loadProducts());
        QCoro::waitFor(stockMovementsProvider().reload());
        app.processEvents();
        std::printf("stock_book_bench: %lld products and %lld stock movements in the store, the stock book at 400 x 800\n",
                    static_cast<long long>(productsProvider().state().list().size()),
                    static_cast<long long>(stockMovementsProvider().state().size()));

        qsizetype listed = 0;
        const Rounds open = runRounds(kOpenRounds, [&](Rounds& r) {
            InventoryScreen* screen = nullptr;
            r.time("open", [&] {
                screen = new InventoryScreen;
                screen->resize(400, 800);
                screen->show();
                (void)screen->grab();
            });
            listed = screen->itemList()->model()->rowCount();
            delete screen;
            app.processEvents();
        });
        std::printf("opened with %lld rows listed\n", static_cast<long long>(listed));
        printGoalFigure("open \"/inventory\" (build, fill, first paint)", open.spread("open"), "< 100 ms");
        settleMovements(app);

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
            (void)screen.grab();
            for (const QString& text : typed)
                r.time("keystroke", [&] {
                    screen.search()->setText(text);
                    (void)screen.grab();
                });
            hits = screen.itemList()->model()->rowCount();
            r.time("clear", [&] {
                screen.search()->clear();
                (void)screen.grab();
            });
            r.time("low stock", [&] {
                screen.tabs()->setCurrentIndex(InventoryScreen::lowStockTab);
                (void)screen.grab();
            });
            r.time("expire", [&] {
                screen.tabs()->setCurrentIndex(InventoryScreen::expiringTab);
                (void)screen.grab();
            });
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
            r.time("movements", [&] {
                fresh->tabs()->setCurrentIndex(InventoryScreen::movementsTab);
                (void)fresh->grab();
            });
            moved = fresh->movementRowCount();
            delete fresh;
            app.processEvents();
        });
        std::printf("the Movements tab listed %lld rows\n", static_cast<long long>(moved));
        printGoalFigure("search keystroke (filter, paint)", rounds.spread("keystroke"), "< 16 ms");
        printGoalFigure("search cleared (all items again, paint)", rounds.spread("clear"), "< 16 ms");
        printGoalFigure("to the Low Stock tab (filter, paint)", rounds.spread("low stock"), "< 16 ms");
        printGoalFigure("to the Expire tab (filter, paint)", rounds.spread("expire"), "< 16 ms");
        printGoalFigure("to the Movements tab (narrow)", movements.spread("movements"), "< 16 ms");
        }
        app.processEvents();
        benchDesk(app);
    }
    PluginRegistry::instance().clear();
    return 0;
}
