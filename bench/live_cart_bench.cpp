// The counter's live basket pane over a basket of 200 lines at a shop PC's 1366 x 768: one scan
// of a line already in the basket, the pane repainted after it, and one scroll step of the list
// painted. Both goals are a frame: under 16 ms. Each figure is repeated; the goal is printed beside.
#include "core/utils/local_time_zone.h"
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/services/business_service.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/widgets/live_cart_pane.h"
#include "features/products/models/product_model.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <benchmark/benchmark.h>

#include <QCoro/QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>

using namespace tv;

namespace {

constexpr int kLines = 200;
const QString kShop = QStringLiteral("b0000000-0000-4000-8000-00000000c4a7");

ProductModel productNumber(int i)
{
    ProductModel p;
    p.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
    p.businessId = kShop;
    p.name = QStringLiteral("Product %1 of the shop's long shelf").arg(i);
    p.sellingPrice = Money::fromPaisas(1000 + i * 37);
    p.saleUnit = i % 3 ? QStringLiteral("Pcs") : QStringLiteral("Kg");
    return p;
}

struct Counter {
    QWidget window;
    LiveCartPane* pane;

    Counter()
    {
        auto* row = new QHBoxLayout(&window);
        row->addStretch(1);
        pane = new LiveCartPane(&window);
        row->addWidget(pane);
        window.resize(1366, 768);
        window.show();
        QApplication::processEvents();
        (void)window.grab();
    }
};

void BM_ScanIntoA200LineBasketAndRepaint(benchmark::State& state)
{
    Counter counter;
    int next = 0;
    for (auto _ : state) {
        cartProvider().addProduct(productNumber(next++ % kLines));
        // grab() paints the whole pane into a picture: never less than the repaint the window would do.
        benchmark::DoNotOptimize(counter.pane->grab());
    }
    state.SetLabel("goal < 16 ms per scan");
}

void BM_ScrollStepOfA200LinePane(benchmark::State& state)
{
    Counter counter;
    QListView* list = counter.pane->lineList();
    QScrollBar* bar = list->verticalScrollBar();
    const int step = std::max(1, bar->singleStep() * 3);
    for (auto _ : state) {
        bar->setValue(bar->value() + step >= bar->maximum() ? 0 : bar->value() + step);
        benchmark::DoNotOptimize(list->viewport()->grab());
    }
    state.SetLabel("goal < 16 ms per step");
}

BENCHMARK(BM_ScanIntoA200LineBasketAndRepaint)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScrollStepOfA200LinePane)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::installFakePlugins();
    registerSyncedTables();
    QTemporaryDir home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
    {
        AppContext context(home.path());
        QCoro::waitFor(OfflineDatabase::instance().database());
        QCoro::waitFor(BusinessService::instance().setActiveBusinessId(kShop));
        QCoro::waitFor(cartProvider().restore());
        for (int i = 0; i < kLines; ++i)
            cartProvider().addProduct(productNumber(i));
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
