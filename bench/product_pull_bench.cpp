// The product store of a counter that is online, with 100,000 products on the shop's backend:
// each load reads the local file and then the backend's rows written since the last answer (all of
// them on the first), merges them and publishes again.
// Printed: the whole load, the longest the event loop went without turning during it, and
// whether the backend's answer arrived in time. Each figure is a median of rounds.
#include "core/utils/local_time_zone.h"
#include "bench_backend_account.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "core/app_context.h"
#include "core/offline/connectivity_service.h"
#include "core/platform/plugin_registry.h"
#include "core/services/business_service.h"
#include "core/utils/notice_log.h"
#include "features/products/state/product_notifier.h"
#include "startup/synced_tables.h"
#include "support/backend_harness.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kProducts = 100000;
constexpr int kRounds = 5;

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    test::BackendHarness* h = openHarness("product_pull_bench");
    if (!h)
        return 1;
    QTemporaryDir home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
    {
        AppContext context(home.path());
        const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
        addBusiness(business, signInFreshAccount(*h));
        h->sql(QStringLiteral("INSERT INTO products (id, business_id, name, barcode, sku, item_type, sale_unit, purchase_price, "
                              "selling_price, stock_quantity, is_active, created_at) "
                              "SELECT gen_random_uuid(), '%1', 'Item ' || g || ' ' || md5(g::text), '896' || (1000000000 + g), "
                              "'SKU-' || g, 'standard', 'Pcs', 80.5, 99.99, g % 200, true, now() FROM generate_series(1, %2) g")
                   .arg(business)
                   .arg(kProducts));
        const QString stored = h->sql(QStringLiteral("SELECT count(*) FROM products WHERE business_id = '%1'").arg(business));
        if (stored != QString::number(kProducts)) {
            std::fprintf(stderr, "product_pull_bench: the backend holds %s products, not %d\n", qPrintable(stored), kProducts);
            return 1;
        }
        QCoro::waitFor(BusinessService::instance().setActiveBusinessId(business));
        std::printf("backend at %s, online: %s\n", qPrintable(h->baseUrl()), ConnectivityService::instance().isOnline() ? "yes" : "no");

        ProductNotifier& store = productsProvider();
        QElapsedTimer first;
        first.start();
        QCoro::waitFor(store.loadProducts());
        std::printf("first online loadProducts (every product from the backend): %.0f ms\n", double(first.nsecsElapsed()) / 1e6);
        notice_log::clear();
        const Rounds load = runRounds(kRounds, [&](Rounds& r) {
            GuiGapWatch watch(1);
            r.time("load", [&] { QCoro::waitFor(store.loadProducts()); });
            r.record("stall", watch.stop());
        });
        const bool missed = !notice_log::withPrefix(QStringLiteral("Product remote sync notice")).isEmpty();
        // What each later load asked the backend for: the products written since the last answer.
        const QStringList answers = notice_log::withPrefix(QStringLiteral("Products from the backend: "));
        std::printf("rows the backend answered on each later load: %s\n",
                    qPrintable(answers.isEmpty() ? QStringLiteral("none asked") : answers.last().section(QStringLiteral(": "), 1)));
        std::printf("online loadProducts of %lld products (local file, then the backend's rows merged): %s; longest event-loop "
                    "stall during it %s (goal < 50 ms); the backend's answer %s\n",
                    static_cast<long long>(store.state().list().size()), describe(load.spread("load")).c_str(),
                    describe(load.spread("stall")).c_str(), missed ? "failed or came too late in some rounds" : "came in time in every round");
    }
    PluginRegistry::instance().clear();
    return 0;
}
