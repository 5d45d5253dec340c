// The stock book of a big shop: 100,000 products loaded from the local file as after a start,
// the "/inventory" screen opened on them at phone width (built, filled and first painted), one
// search keystroke at a time, and the switch to the Low Stock and Expire tabs, each painted.
// Each figure is a median of rounds, printed beside its goal.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_columns.h"
#include "core/platform/plugin_registry.h"
#include "core/services/business_service.h"
#include "features/products/screens/inventory_screen.h"
#include "features/products/state/product_notifier.h"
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
constexpr int kOpenRounds = 7;
constexpr int kRounds = 9;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2f");

const char* const kWords[] = {"Milk", "Rice", "Sugar", "Tea", "Ghee", "Soap", "Shampoo", "Biscuit", "Flour", "Oil",
                              "Dal", "Salt", "Chilli", "Juice", "Water", "Bread", "Butter", "Jam", "Honey", "Dates"};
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
        const QString name = QStringLiteral("%1 %2 %3g").arg(QString::fromLatin1(kWords[rng.bounded(20)]),
                                                              QString::fromLatin1(kWords[rng.bounded(20)]))
                                 .arg(50 + rng.bounded(950));
        QVariantMap row{{"id", QStringLiteral("p-%1").arg(i)},
                        {"business_id", kBusiness},
                        {"name", name},
                        {"barcode", QStringLiteral("896%1").arg(1000000000 + i)},
                        {"sku", QStringLiteral("SKU-%1").arg(i)},
                        {"item_type", "standard"},
                        {"category_name", QString::fromLatin1(kCategories[i % 6])},
                        {"brand_name", QStringLiteral("Brand %1").arg(i % 40)},
                        {"rack_location", QStringLiteral("R-%1").arg(i % 25)},
                        {"sale_unit", "Pcs"},
                        {"purchase_price", 80.5},
                        {"selling_price", 99.99},
                        {"wholesale_price", 95.0},
                        {"stock_quantity", double(rng.bounded(200))},
                        {"low_stock_threshold", 5.0},
                        {"is_active", 1},
                        {"created_at", "2026-01-05T10:00:00.000"},
                        {sync_columns::kStatus, "synced"},
                        {sync_columns::kUpdated, "2026-01-05T10:00:00.000Z"}};
        if (i % 10 == 0)
            row.insert(QStringLiteral("expiry_date"), today.addDays(int(rng.bounded(400)) - 20).toString(Qt::ISODate));
        writer.replace(row.keys(), row.values());
    }
    tx.commit();
}

void printFigure(const char* figure, const Spread& s, const char* goal)
{
    std::printf("  %-44s %-44s goal %s\n", figure, describe(s).c_str(), goal);
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    test::installFakePlugins();
    registerSyncedTables();
    QTemporaryDir home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
    {
        AppContext context(home.path());
        QCoro::waitFor(OfflineDatabase::instance().database());
        QCoro::waitFor(BusinessService::instance().setActiveBusinessId(kBusiness));
        fillProducts(OfflineDatabase::instance().connection());
        QCoro::waitFor(productsProvider().loadProducts());
        app.processEvents();
        std::printf("stock_book_bench: %lld products in the store, the stock book at 400 x 800\n",
                    static_cast<long long>(productsProvider().state().list().size()));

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
        printFigure("open \"/inventory\" (build, fill, first paint)", open.spread("open"), "< 100 ms");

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
        printFigure("search keystroke (filter, paint)", rounds.spread("keystroke"), "< 16 ms");
        printFigure("search cleared (all items again, paint)", rounds.spread("clear"), "< 16 ms");
        printFigure("to the Low Stock tab (filter, paint)", rounds.spread("low stock"), "< 16 ms");
        printFigure("to the Expire tab (filter, paint)", rounds.spread("expire"), "< 16 ms");
    }
    PluginRegistry::instance().clear();
    return 0;
}
