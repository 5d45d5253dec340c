// The stock import of a big supplier list: a 10,000-row CSV file read, matched and written into
// the product store the way the quick stock entry does it, once into an empty catalogue (every row
// a new product) and once more into the catalogue it made (every row an update). Each figure is a
// median of rounds, printed with its goal; the longest the GUI thread went without turning its
// event loop during the import is printed beside it.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/platform/plugin_registry.h"
#include "core/services/business_service.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_csv_importer.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRows = 10000;
constexpr int kRounds = 3;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2f");

const char* const kWords[] = {"Milk", "Rice", "Sugar", "Tea", "Ghee", "Soap", "Shampoo", "Biscuit", "Flour", "Oil"};

// A spreadsheet's export: a header, quoted names with commas in some, and the stock moved by
// `stockShift` so a second import changes every stock.
QByteArray supplierFile(int stockShift)
{
    QByteArray out = "name,barcode,sku,purchase_price,selling_price,wholesale_price,opening_stock,category,brand,unit,rack\r\n";
    out.reserve(kRows * 100);
    for (int i = 0; i < kRows; ++i) {
        const QString name = i % 5 == 0 ? QStringLiteral("\"%1, %2 pack %3\"").arg(QLatin1String(kWords[i % 10]), QLatin1String(kWords[(i / 10) % 10])).arg(i)
                                        : QStringLiteral("%1 %2 %3g").arg(QLatin1String(kWords[i % 10]), QLatin1String(kWords[(i / 10) % 10])).arg(i);
        out += QStringLiteral("%1,896%2,SKU-%3,80.5,99.99,95,%4,Grocery,Zelvar,Pcs,Rack A1\r\n")
                   .arg(name)
                   .arg(1000000000 + i)
                   .arg(i)
                   .arg(10 + (i % 50) + stockShift)
                   .toUtf8();
    }
    return out;
}

struct Run {
    double ms = 0;
    double gap = 0;
    StockImportReport report;
};

Run importOnce(ProductNotifier& store, const QByteArray& file)
{
    Run r;
    GuiGapWatch watch(1);
    r.ms = millisecondsOf([&] { r.report = QCoro::waitFor(importStockCsv(store, file)); });
    r.gap = watch.stop();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    test::installFakePlugins();
    registerSyncedTables();
    const QByteArray first = supplierFile(0);
    const QByteArray again = supplierFile(3);
    Rounds fresh;
    Rounds updated;
    int added = 0;
    int updatedRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Each round in a new data folder: the same empty shop every time.
        QTemporaryDir home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
        AppContext context(home.path());
        QCoro::waitFor(OfflineDatabase::instance().database());
        QCoro::waitFor(BusinessService::instance().setActiveBusinessId(kBusiness));
        ProductNotifier& store = productsProvider();
        QCoro::waitFor(store.loadProducts());
        const Run made = importOnce(store, first);
        fresh.record("import", made.ms);
        fresh.record("gap", made.gap);
        added = made.report.added;
        const Run moved = importOnce(store, again);
        updated.record("import", moved.ms);
        updated.record("gap", moved.gap);
        updatedRows = moved.report.updated;
    }
    // A figure beside work that did not happen would measure something else.
    if (added != kRows || updatedRows != kRows) {
        std::printf("CSV import of %d rows: FAILED (%d added, %d updated)\n", kRows, added, updatedRows);
        PluginRegistry::instance().clear();
        return 1;
    }
    std::printf("CSV import of %d rows into an empty catalogue (%d new products with their opening movements): %s "
                "(goal < 3 s, off the GUI thread); longest GUI-thread gap during it %s (goal < 50 ms)\n",
                kRows, added, describe(fresh.spread("import")).c_str(), describe(fresh.spread("gap")).c_str());
    std::printf("the same file again, every stock changed (%d products updated, each with a bulk_update movement): %s "
                "(goal < 3 s, off the GUI thread); longest GUI-thread gap during it %s (goal < 50 ms)\n",
                updatedRows, describe(updated.spread("import")).c_str(), describe(updated.spread("gap")).c_str());
    PluginRegistry::instance().clear();
    return 0;
}
