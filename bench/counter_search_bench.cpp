// The billing counter of a big shop: 100,000 products loaded from the local file as after a
// start, the Sale tab shown at a shop PC's 1366 x 768, one search keystroke at a time (the text
// set on the GUI thread, then its answer read on the database worker and painted), the search
// cleared, and a change of category on the rail, each until painted, with the longest GUI gap.
// Each figure is a median of rounds, printed beside its goal; figures are told, never checked.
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
#include "features/pos/screens/pos_billing_screen.h"
#include "features/pos/widgets/counter_category_rail.h"
#include "features/pos/widgets/counter_product_filter.h"
#include "features/products/state/counter_search_notifier.h"
#include "features/pos/widgets/sale_product_model.h"
#include "features/pos/widgets/sale_tab.h"
#include "features/products/state/product_notifier.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kProducts = 100000;
constexpr int kRounds = 9;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2c");

// The rounds choose "Dairy" by name, so it must stay in this list, and the length must match the %
// 6 in fillProducts.
const char* const kCategories[] = {"Grocery", "Dairy", "Beverages", "Personal Care", "Bakery", "Spices"};

void fillProducts(SqliteConnection& c)
{
    // A fixed seed gives the same random sequence in each run, so figures from different runs are
    // taken over the same products.
    QRandomGenerator rng(7);
    SqliteTransaction tx(c);
    RowWriter writer(c, QStringLiteral("products"));
    for (int i = 0; i < kProducts; ++i) {
        QVariantMap row = bench::productRow(kBusiness, i, rng);
        // Categories go round by index: Dairy takes 1, 7, 13 and so on, which makes 16,667 of the
        // 100,000 products. The insert replaces any category the row already had.
        row.insert(QStringLiteral("category_name"), QString::fromLatin1(kCategories[i % 6]));
        row.insert(QStringLiteral("wholesale_price"), 95.0);
        writer.replace(row.keys(), row.values());
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    {
        fillProducts(OfflineDatabase::instance().connection());
        // The rows were written directly to the file, so the store is loaded from it before the
        // screen is built.
        QCoro::waitFor(productsProvider().loadProducts());
        app.processEvents();
        std::printf("counter_search_bench: %lld products in the store, the Sale tab at 1366 x 768\n",
                    static_cast<long long>(productsProvider().state().list().size()));

        POSBillingScreen screen;
        screen.resize(1366, 768);
        screen.show();
        app.processEvents();
        // The counter brings the catalogue up to date once shown; its figures are taken after.
        QCoro::waitFor(productsProvider().loadProducts());
        app.processEvents();
        SaleTab* sale = screen.saleTab();
        // The view is painted once here, so that the cost of a first paint stays out of the
        // rounds.
        QListView* view = sale->productView();
        (void)view->grab();
        // Each entry is the whole text of the field after one more key, so the space after "milk"
        // is a keystroke with a search of its own.
        const QStringList typed{"m", "mi", "mil", "milk", "milk ", "milk t"};
        // These live outside the rounds because they are printed afterwards; the two counts keep
        // the values of the last round.
        qsizetype hits = 0;
        qsizetype inCategory = 0;
        bool answered = true;
        // The answer is read on the database worker: the event loop turns until it shows.
        const auto untilShown = [&] {
            // The wait ends at once if no search is pending, so the caller must have started one
            // first. Each turn handles events for up to 5 ms and does not sleep on an empty queue;
            // the grab that follows puts the painting inside the measured time.
            QElapsedTimer waited;
            waited.start();
            while (sale->isSearching() && waited.elapsed() < 10000)
                app.processEvents(QEventLoop::AllEvents, 5);
            // Once a wait has run out, this stays false for the rest of the run, whatever later
            // searches do.
            answered = answered && !sale->isSearching();
            (void)view->grab();
        };
        double longestGap = 0;
        const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
            // Each round starts from All with an empty field, whatever the round before left; this
            // reset is not timed.
            sale->rail()->select(kAllCategories);
            sale->searchField()->clear();
            untilShown();
            // Nothing has changed here, so this shows how much of the later figures is the grab
            // alone.
            r.time("paint", [&] { (void)view->grab(); });
            // Started after the reset and the plain repaint, so the gap covers only typing,
            // clearing and choosing.
            bench::GuiGapWatch watch(2);
            for (const QString& text : typed) {
                // Times just the call that sets the text; the wait for its answer is timed
                // separately on the next line.
                r.time("keystroke", [&] { sale->searchField()->setText(text); });
                // The one measured time is stored twice: under "answer", which gathers six samples
                // a round, and under a name for this text, which gets one.
                r.record(("answer to '" + text + "'").toStdString(), r.time("answer", untilShown));
            }
            // Has to be read before the field is cleared, while the model still shows the answer
            // to "milk t".
            hits = sale->productModel()->productCount();
            // Unlike a keystroke, this figure holds both the change of the field and the wait
            // until its answer is painted; the two rail figures below are taken the same way.
            r.time("clear", [&] {
                sale->searchField()->clear();
                untilShown();
            });
            r.time("category", [&] {
                sale->rail()->select(QStringLiteral("Dairy"));
                untilShown();
            });
            inCategory = sale->productModel()->productCount();
            r.time("all", [&] {
                sale->rail()->select(kAllCategories);
                untilShown();
            });
            // Keeps the worst gap of all the rounds, so one slow round is enough to raise it.
            longestGap = std::max(longestGap, watch.stop());
        });
        // A wait that ran out would enter the figures as about 10 s, the limit and not a real
        // answer time, so none are printed.
        if (!answered) {
            std::printf("counter_search_bench: FAILED (a search was not answered within 10 s)\n");
            PluginRegistry::instance().clear();
            return 1;
        }
        std::printf("last search showed %lld products, the category %lld (at most %d asked at a time)\n", static_cast<long long>(hits),
                    static_cast<long long>(inCategory), CounterSearchNotifier::kFirstAsked);
        printGoalFigure("the product area painted again, nothing changed", rounds.spread("paint"), "none set; told for scale");
        printGoalFigure("search keystroke on the GUI thread (the read asked)", rounds.spread("keystroke"), "< 16 ms on the GUI thread");
        printGoalFigure("  its answer shown (worker read, model, paint)", rounds.spread("answer"), "< 50 ms");
        for (const QString& text : typed) {
            // The name inside the quotes must be spelled exactly as it was recorded in the rounds,
            // or the samples for this text are not found.
            const std::string figure = ("    to '" + text + "'").toStdString();
            printGoalFigure(figure.c_str(), rounds.spread(("answer to '" + text + "'").toStdString()), "< 50 ms");
        }
        printGoalFigure("search cleared, answer shown", rounds.spread("clear"), "< 50 ms");
        printGoalFigure("a category chosen on the rail, answer shown", rounds.spread("category"), "< 50 ms");
        printGoalFigure("back to All, answer shown", rounds.spread("all"), "< 50 ms");
        // This one is the single longest gap, not a median like the figures above it.
        std::printf("longest GUI-thread gap while typing and choosing: %.1f ms (goal < 50 ms)\n", longestGap);
    }
    PluginRegistry::instance().clear();
    return 0;
}
