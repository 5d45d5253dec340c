// The counter's basket screens opened on the big shop's catalogue (100,000 products seeded by SQL
// into the app's own file): the live basket pane and the checkout made over a basket of ten lines,
// and the time until every line is priced from its product, the memory and the CPU it took. One
// opening per run (the product store is made once per process): run it a few times. A run whose
// lines were never priced prints FAILED and no figure.
#include "big_shop_seed.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/services/device_session_service.h"
#include "core/utils/clock.h"
#include "features/pos/screens/cart_checkout_screen.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/widgets/live_cart_pane.h"
#include "features/products/state/product_notifier.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>

#include <sys/resource.h>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kLines = 10;
constexpr int kWaitMs = 120'000;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2f");
const QString kOwner = QStringLiteral("7b3c9a52-4e1d-4f6a-9c1b-2d8e5f7a0c31");

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double cpuSeconds()
{
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    return double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
}

// A seeded product as a counter's search hands it to the basket, with a price older than the file's.
ProductModel seeded(int i)
{
    ProductModel p;
    p.id = QStringLiteral("p-%1").arg(i);
    p.businessId = kBusiness;
    p.name = QStringLiteral("Seeded %1").arg(i);
    p.sellingPrice = Money::fromRupees(50);
    p.saleUnit = QStringLiteral("Pcs");
    return p;
}

// Whether the store knows every product of the basket, so each line is priced from its product.
bool priced(const ProductNotifier& store)
{
    for (const CartLineItem& line : cartProvider().state().lines)
        if (!store.productInMemory(line.productId))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    SqliteConnection& db = OfflineDatabase::instance().connection();
    const big_shop::Size size{big_shop::kShop.products, 1, 1, 1, 1, 1};
    if (const std::optional<QString> failed = big_shop::seed(db, kBusiness, kOwner, size, Clock::instance().now())) {
        std::printf("counter_open_bench: FAILED: %s\n", qPrintable(*failed));
        return 1;
    }
    DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
    std::printf("counter_open_bench: %d products seeded by SQL, a basket of %d lines\n", size.products, kLines);
    for (int i = 0; i < kLines; ++i)
        cartProvider().addProduct(seeded(i * 9973 % size.products), 1);
    QApplication::processEvents();

    const double rssBefore = residentMb();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    row->addWidget(new CartCheckoutScreen(&window), 1);
    row->addWidget(new LiveCartPane(&window));
    window.resize(1366, 768);
    window.show();
    const ProductNotifier& store = productsProvider();
    // A timer looks every 5 ms; the loop sleeps between, so its own turns cost no CPU.
    QEventLoop waiting;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, &waiting, [&] {
        if (priced(store) || clock.elapsed() >= kWaitMs)
            waiting.quit();
    });
    look.start();
    if (!priced(store))
        waiting.exec();
    look.stop();
    const double pricedMs = double(clock.nsecsElapsed()) / 1e6;
    if (!priced(store)) {
        std::printf("  FAILED: the basket's lines were not priced from their products within %d s; no figures\n", kWaitMs / 1000);
        return 1;
    }
    (void)window.grab();
    // What the opening set going (a whole list read) counts too: a few turns more.
    QEventLoop settling;
    QTimer::singleShot(2000, &settling, &QEventLoop::quit);
    settling.exec();
    std::printf("  %-46s %-44s goal %s\n", "basket screens open, lines priced", (QByteArray::number(pricedMs, 'f', 1) + " ms").constData(), "< 100 ms");
    std::printf("  %-46s %-44s goal %s\n", "  memory 2 s after", (QByteArray::number(residentMb() - rssBefore, 'f', 1) + " MB").constData(),
                "< 20 MB");
    std::printf("  %-46s %-44s goal %s\n", "  CPU 2 s after", (QByteArray::number(cpuSeconds() - cpuBefore, 'f', 2) + " s").constData(), "< 0.2 s");
    std::printf("  %-46s %-44s goal %s\n", "  products listed by the store", QByteArray::number(store.state().list().size()).constData(), "0");
    return 0;
}
