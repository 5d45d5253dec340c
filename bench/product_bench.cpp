// The product store at the size of a big shop: 100,000 products loaded from the local file at start
// (the whole load, and the longest the event loop went without turning during it), and a sale's
// stock movement and the scan after it (the counter's search is the file's: counter_search_bench).
// Each figure is a median of rounds.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "product_bench_rows.h"
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_columns.h"
#include "core/platform/plugin_registry.h"
#include "core/services/business_service.h"
#include "features/products/state/product_notifier.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kProducts = 100000;
constexpr int kLoadRounds = 7;
constexpr int kSearchRounds = 15;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2f");

// The longest the event loop went without turning while the call ran: what the screens would stall.
template <typename F>
double longestStallOf(F&& call)
{
    GuiGapWatch watch(1);
    call();
    return watch.stop();
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    test::installFakePlugins();
    registerSyncedTables();
    QTemporaryDir home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
    {
        AppContext context(home.path());
        QCoro::waitFor(OfflineDatabase::instance().database());
        QCoro::waitFor(BusinessService::instance().setActiveBusinessId(kBusiness));
        fillProducts(OfflineDatabase::instance().connection(), kBusiness, kProducts);
        ProductNotifier& store = productsProvider();
        QCoro::waitFor(store.loadProducts());

        const Rounds load = runRounds(kLoadRounds, [&](Rounds& r) {
            r.record("stall", longestStallOf([&] { r.time("load", [&] { QCoro::waitFor(store.loadProducts()); }); }));
        });
        std::printf("loadProducts of %lld products: %s (goal < 1000 ms); longest event-loop stall during it %s (goal < 50 ms)\n",
                    static_cast<long long>(store.state().list().size()), describe(load.spread("load")).c_str(),
                    describe(load.spread("stall")).c_str());

        // A sale at the counter moves one product's stock; the scan after it must not pay for the
        // whole catalogue again.
        const QString sold = store.state().list().at(kProducts / 2).id;
        const Rounds sale = runRounds(kSearchRounds, [&](Rounds& r) {
            r.record("stall", longestStallOf([&] {
                r.time("movement", [&] { QCoro::waitFor(store.adjustStock(sold, -1)); });
            }));
            r.time("scan", [&] { store.resolveScannedCode(QStringLiteral("8961000050000")); });
        });
        std::printf("a sale of one item with %d products: the stock movement %s, longest event-loop stall during it %s; "
                    "the next scan %s\n",
                    kProducts, describe(sale.spread("movement")).c_str(), describe(sale.spread("stall")).c_str(),
                    describe(sale.spread("scan")).c_str());
    }
    PluginRegistry::instance().clear();
    return 0;
}
