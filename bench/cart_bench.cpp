// A scan at the counter against a basket of 100 lines: the line added (a repeat of a line already
// there, or a new one) and the bill's subtotal, tax and grand total worked out again, as the
// counter does after every scan. The goal: under 1 ms per scan. Figures are printed, never checked.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"

#include "core/app_context.h"
#include "core/offline/connectivity_service.h"
#include "core/platform/plugin_registry.h"
#include "core/services/business_service.h"
#include "features/pos/state/cart_notifier.h"
#include "features/products/models/product_model.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <random>

using namespace tv;

namespace {

// Products 0 to 99 of the catalogue make up the basket and 100 to 4,999 stay outside it. This
// split decides which scans repeat a line and which add one, so kLines must stay below kCatalogue.
constexpr int kLines = 100;
constexpr int kCatalogue = 5'000;
constexpr int kScansPerRound = 2'000;
constexpr int kRounds = 9;
const QString kShop = QStringLiteral("b0000000-0000-4000-8000-0000000000cb");

QList<ProductModel> catalogue()
{
    QList<ProductModel> out;
    out.reserve(kCatalogue);
    for (int i = 0; i < kCatalogue; ++i) {
        ProductModel p;
        // The index is padded to twelve digits, so product 7 ends in 000000000007 and no two
        // products share an id.
        p.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        p.businessId = kShop;
        p.name = QStringLiteral("Product %1").arg(i);
        // Prices differ from product to product: number 100 sells at 1000 + 3700 = 4700 paisas.
        // Every fourth product also carries a discount of its own, so the basket mixes discounted
        // and plain lines.
        p.sellingPrice = Money::fromPaisas(1000 + i * 37);
        p.wholesalePrice = Money::fromPaisas(900 + i * 31);
        p.discountPercent = i % 4 == 0 ? 12.5 : 0;
        p.batchNumber = QStringLiteral("B-%1").arg(i);
        out.append(p);
    }
    return out;
}

// What the counter shows after a scan.
Money totalsOf(const CartState& cart, const CartState::ProductLookup& productOf)
{
    // The subtotal is worked out once and handed to both later steps. Adding their results makes
    // the return value depend on both.
    const Money subtotal = cart.computeSubtotal(productOf);
    return cart.computeGrandTotal(subtotal) + cart.computeTaxAmount(subtotal);
}

void print(const char* figure, const bench::Spread& s)
{
    std::printf("%-44s %s   goal: < 1 ms (1000 us)\n", figure, bench::describe(s, "us").c_str());
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    test::installFakePlugins();
    registerSyncedTables();
    // Declared outside the block below, so the directory is removed only after the context that
    // uses it is gone.
    QTemporaryDir home;
    {
        AppContext context(home.path());
        test::fakeConnectivity().set(false);
        QCoro::waitFor(ConnectivityService::instance().initialize());
        QCoro::waitFor(BusinessService::instance().setActiveBusinessId(kShop));

        // The hash below keeps pointers into this list, so the list must neither change nor go
        // away while productOf is in use.
        const QList<ProductModel> products = catalogue();
        QHash<QString, const ProductModel*> byId;
        for (const ProductModel& p : products)
            byId.insert(p.id, &p);
        // An id that is not in the catalogue gives a null pointer.
        const CartState::ProductLookup productOf = [&byId](const QString& id) { return byId.value(id, nullptr); };

        CartNotifier& cart = cartProvider();
        // Awaited before the first round, so a basket kept earlier cannot arrive in the middle of
        // the timing.
        QCoro::waitFor(cart.restore());
        cart.setDiscount(5, false);
        cart.setTax(17, false);
        // A fixed seed repeats the same draws on each run. The generator is not reseeded between
        // rounds, so each round goes on with further draws.
        std::mt19937 random(20261217);
        std::uniform_int_distribution<int> inBasket(0, kLines - 1);
        std::uniform_int_distribution<int> outside(kLines, kCatalogue - 1);
        // Volatile, so the compiler cannot drop the totals as unused work.
        volatile qint64 sink = 0;

        bench::Rounds rounds;
        for (int r = 0; r < kRounds; ++r) {
            cart.clearCart();
            for (int i = 0; i < kLines; ++i)
                cart.addProduct(products[i]);
            double repeat = 0, fresh = 0;
            for (int s = 0; s < kScansPerRound; ++s) {
                const ProductModel& again = products[inBasket(random)];
                repeat += bench::millisecondsOf([&] {
                    cart.addProduct(again);
                    sink = sink + totalsOf(cart.state(), productOf).paisas();
                });
                // Drawn from index 100 upwards and taken out again after the timing, so this
                // product is not in the basket when it is scanned and the totals then cover 101
                // lines.
                const ProductModel& other = products[outside(random)];
                fresh += bench::millisecondsOf([&] {
                    cart.addProduct(other);
                    sink = sink + totalsOf(cart.state(), productOf).paisas();
                });
                // Back to 100 lines for the next scan (not timed).
                cart.updateLineItem(other.id, CartLineItem{.quantity = 0});
            }
            // The sum is in milliseconds over 2,000 scans: a sum of 3 ms is recorded as 3 * 1000 /
            // 2000 = 1.5 us per scan.
            rounds.record("repeat", repeat * 1000.0 / kScansPerRound);
            rounds.record("fresh", fresh * 1000.0 / kScansPerRound);
            // The kept basket's write after a burst of scans, timed apart.
            rounds.time("keep", [&] { cart.flushSaved(); });
        }
        std::printf("Cart: %d lines, %d products, %d scans a round\n", kLines, kCatalogue, kScansPerRound);
        print("scan of a line already there, with totals", rounds.spread("repeat"));
        print("scan of a new line, with totals", rounds.spread("fresh"));
        std::printf("%-44s %s   (once after a burst of scans, not per scan)\n", "keeping the basket on the device",
                    bench::describe(rounds.spread("keep")).c_str());
        cart.clearCart();
        cart.flushSaved();
    }
    // Runs after the block has closed, once the context is destroyed.
    PluginRegistry::instance().clear();
    return 0;
}
