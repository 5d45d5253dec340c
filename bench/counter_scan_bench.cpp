// A scan at the counter among 100,000 products, in the usual state (the catalogue loaded, a
// basket of 60 lines): the code resolved, the scan decided (stock limit, slip or product), the
// line added and the basket's new state published, as one scan costs the GUI thread. Goal: under
// 16 ms (one frame) a scan. Google Benchmark repeats it; the figures are printed, never checked.
#include "core/utils/local_time_zone.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_columns.h"
#include "core/services/business_service.h"
#include "features/pos/models/pos_settings_model.h"
#include "features/pos/services/counter_scan_decision.h"
#include "features/pos/state/cart_notifier.h"
#include "features/products/state/product_notifier.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <benchmark/benchmark.h>

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <cstdio>

using namespace tv;

namespace {

constexpr int kProducts = 100'000;
// Sets both the size of the basket and the range of repeat scans; new-line scans start at this
// index, the first product not yet in the basket.
constexpr int kBasketLines = 60;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e21");

// Adding 1000000000 keeps the number at ten digits for every index below kProducts, so all codes
// are thirteen characters: 0 gives 8961000000000 and 60 gives 8961000000060.
QString barcodeOf(int i)
{
    return QStringLiteral("896%1").arg(1000000000 + i);
}

void fillProducts(SqliteConnection& c)
{
    // One transaction holds all the rows, which saves a commit for each of them.
    SqliteTransaction tx(c);
    RowWriter writer(c, QStringLiteral("products"));
    for (int i = 0; i < kProducts; ++i) {
        // The stock is very high because repeat scans keep adding to the same basket lines with no
        // reset, and any decision other than addProduct ends the benchmark with an error.
        const QVariantMap row{{"id", QStringLiteral("p-%1").arg(i)},
                              {"business_id", kBusiness},
                              {"name", QStringLiteral("Product %1").arg(i)},
                              {"barcode", barcodeOf(i)},
                              {"sku", QStringLiteral("SKU-%1").arg(i)},
                              {"item_type", "standard"},
                              {"sale_unit", "Pcs"},
                              {"selling_price", 99.99},
                              {"stock_quantity", 1.0e9},
                              {"is_active", 1},
                              {"created_at", "2026-01-05T10:00:00.000"},
                              {sync_columns::kStatus, "synced"},
                              {sync_columns::kUpdated, "2026-01-05T10:00:00.000Z"}};
        // A QVariantMap gives its keys and its values in the same key order, so each column meets
        // its own value.
        writer.replace(row.keys(), row.values());
    }
    tx.commit();
}

// One scan as the counter handles it; a new line or a repeat of one already in the basket.
void scanToBasket(benchmark::State& state, bool newLine)
{
    ProductNotifier& products = productsProvider();
    CartNotifier& cart = cartProvider();
    const PosSettingsModel settings;
    const QList<InvoiceModel> bills;
    qint64 published = 0;
    // The lambda refers to a local of this function while the cart lives on after it, so the
    // connection has to be cut before returning.
    const auto watch = QObject::connect(&cart, &CartNotifier::changed, [&published] { ++published; });
    int next = kBasketLines;
    for (auto _ : state) {
        // With next starting at 60, the first new-line scan is product 60, while the first repeat
        // is 60 % 60 = product 0, then 1, and so on round the basket.
        const QString code = newLine ? barcodeOf(next++ % kProducts) : barcodeOf((next++) % kBasketLines);
        // The store's lookup is passed in as a function, so the time to resolve the code counts as
        // part of the scan.
        const CounterScanDecision d = decideCounterScan(
            code, {[&products](const QString& c) { return products.resolveScannedCode(c); }, cart.state(), settings, bills});
        // This guards the use of d.match below. SkipWithError does not leave the loop by itself,
        // hence the break.
        if (d.kind != CounterScanDecision::Kind::addProduct) {
            state.SkipWithError("the scan did not come to a product line");
            break;
        }
        cart.addProduct(d.match->product, d.quantity, nullptr);
        benchmark::DoNotOptimize(cart.state().lines.size());
        // Without the removal the basket would gain a line with each scan, and later iterations
        // would be timed on a bigger basket than earlier ones.
        if (newLine) {
            // Back to the usual basket size, outside the measure.
            state.PauseTiming();
            cart.removeItem(CartLineItem::keyOf(d.match->product.id, std::nullopt));
            state.ResumeTiming();
        }
    }
    QObject::disconnect(watch);
    // A total over the run's iterations, not a rate per scan; for new lines it also takes in any
    // change signalled by the untimed removal.
    state.counters["published"] = double(published);
    state.SetLabel("goal < 16 ms a scan");
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    benchmark::Initialize(&argc, argv);
    test::installFakePlugins();
    registerSyncedTables();
    QTemporaryDir home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
    {
        // The inner block ends the context before home is destroyed, so the directory is not
        // deleted while the context still uses it.
        AppContext context(home.path());
        QCoro::waitFor(OfflineDatabase::instance().database());
        QCoro::waitFor(BusinessService::instance().setActiveBusinessId(kBusiness));
        fillProducts(OfflineDatabase::instance().connection());
        // The rows went straight into the file, so the store has to load them before any code can
        // be resolved from it.
        QCoro::waitFor(productsProvider().loadProducts());
        CartNotifier& cart = cartProvider();
        cart.clearCart();
        for (int i = 0; i < kBasketLines; ++i)
            cart.addProduct(productsProvider().resolveScannedCode(barcodeOf(i))->product);
        std::printf("a scan at the counter among %lld products, basket of %lld lines (goal < 16 ms a scan):\n",
                    static_cast<long long>(productsProvider().state().list().size()), static_cast<long long>(cart.state().lines.size()));
        // Each repetition calls scanToBasket afresh, so next starts again at 60; only aggregates
        // such as the mean and median are printed, not the nine runs.
        benchmark::RegisterBenchmark("scan/repeat_of_a_basket_line", scanToBasket, false)->Unit(benchmark::kMicrosecond)->Repetitions(9)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark("scan/new_line", scanToBasket, true)->Unit(benchmark::kMicrosecond)->Repetitions(9)
            ->ReportAggregatesOnly(true);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
