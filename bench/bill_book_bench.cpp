// The bill book of the big shop: 200,000 bills of three lines each seeded by SQL into the app's
// own file, the "/bill_book" screen opened on them at a shop PC's 1366 x 768 (built and first
// painted, before its page arrives), the first keystroke while the page is still being read, the
// keystrokes after it, a change of the status and of the cashier filter (each on the GUI thread,
// and until its page is shown), the GUI thread's longest gap meanwhile, and this month's total;
// then the bill preview of a 40-line bill. Each figure is a median of rounds, printed beside its
// goal; a round whose page never came prints FAILED and no figure.
#include "big_shop_seed.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/utils/clock.h"
#include "features/bill_book/screens/bill_book_screen.h"
#include "features/bill_book/screens/bill_preview_screen.h"
#include "features/bill_book/state/bill_book_page_notifier.h"
#include "features/bill_book/widgets/bill_book_list_model.h"
#include "features/pos/services/bill_figures.h"
#include "features/pos/services/bill_preview_extra.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRounds = 5;
constexpr int kTickMs = 4;
constexpr int kPageWaitMs = 60'000;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2f");
const QString kOwner = QStringLiteral("7b3c9a52-4e1d-4f6a-9c1b-2d8e5f7a0c31");

void chooseItem(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Turns the event loop until the screen's page (and cashiers) are read; false when they never came.
bool waitForPage(QApplication& app, const BillBookScreen& screen)
{
    QElapsedTimer waited;
    waited.start();
    while (screen.reading() && waited.elapsed() < kPageWaitMs)
        app.processEvents(QEventLoop::WaitForMoreEvents, 5);
    app.processEvents();
    return !screen.reading() && screen.pageStore().state().loaded();
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    SqliteConnection& db = OfflineDatabase::instance().connection();
    if (const std::optional<QString> failed = big_shop::seed(db, kBusiness, kOwner, big_shop::kShop, Clock::instance().now())) {
        std::printf("bill_book_bench: FAILED: %s\n", qPrintable(*failed));
        return 1;
    }
    std::printf("bill_book_bench: %d bills of %d lines seeded by SQL, the bill book at 1366 x 768\n", big_shop::kShop.bills,
                big_shop::kShop.linesPerBill);

    bool failed = false;
    qsizetype listed = 0;
    const Rounds open = runRounds(kRounds, [&](Rounds& r) {
        BillBookScreen* screen = nullptr;
        GuiGapWatch watch(kTickMs);
        r.time("open", [&] {
            screen = new BillBookScreen(true, true);
            screen->resize(1366, 768);
            screen->show();
            (void)screen->grab();
        });
        // The first keystroke while the page is still on its way.
        auto* search = screen->findChild<QLineEdit*>("billBookSearch");
        r.time("first", [&] {
            search->setText(QStringLiteral("i"));
            (void)screen->grab();
        });
        r.time("arrives", [&] { failed = !waitForPage(app, *screen) || failed; });
        r.record("gap", watch.stop());
        listed = screen->listModel()->rowCount();
        delete screen;
        app.processEvents();
    });
    if (failed) {
        std::printf("  FAILED: the bill book's page was not read within %d s\n", kPageWaitMs / 1000);
        return 1;
    }
    std::printf("opened; the first page lists %lld bills\n", static_cast<long long>(listed));
    printGoalFigure("open \"/bill_book\" (build, first paint)", open.spread("open"), "< 100 ms");
    printGoalFigure("first keystroke while the list arrives", open.spread("first"), "< 50 ms");
    printGoalFigure("its page read and shown (worker)", open.spread("arrives"), "none (off the GUI thread)");
    printGoalFigure("longest GUI gap, open to page shown", open.spread("gap"), "< 50 ms");

    BillBookScreen screen(true, true);
    screen.resize(1366, 768);
    screen.show();
    if (!waitForPage(app, screen)) {
        std::printf("  FAILED: the bill book's page was not read within %d s\n", kPageWaitMs / 1000);
        return 1;
    }
    auto* search = screen.findChild<QLineEdit*>("billBookSearch");
    auto* status = screen.findChild<QComboBox*>("billBookStatus");
    auto* cashier = screen.findChild<QComboBox*>("billBookCashier");
    const QStringList typed{"in", "inv", "inv-", "inv-k7q2-0012", "rice", "customer 12", "0300100", "#inv-k7q2-1999"};
    qsizetype hits = 0;
    const auto timed = [&](Rounds& r, const char* gui, const char* shown, const std::function<void()>& change) {
        GuiGapWatch watch(kTickMs);
        r.time(gui, [&] {
            change();
            (void)screen.grab();
        });
        r.time(shown, [&] { failed = !waitForPage(app, screen) || failed; });
        r.record("filter gap", watch.stop());
    };
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        for (const QString& text : typed)
            timed(r, "keystroke", "keystroke shown", [&] { search->setText(text); });
        hits = screen.pageStore().state().value ? screen.pageStore().state().value->bills.total : 0;
        search->clear();
        failed = !waitForPage(app, screen) || failed;
        timed(r, "status", "status shown", [&] { chooseItem(status, 2); });
        chooseItem(status, 0);
        timed(r, "cashier", "cashier shown", [&] { chooseItem(cashier, cashier->count() > 2 ? 2 : 0); });
        chooseItem(cashier, 0);
        failed = !waitForPage(app, screen) || failed;
    });
    if (failed) {
        std::printf("  FAILED: a filtered page was not read within %d s\n", kPageWaitMs / 1000);
        return 1;
    }
    std::printf("the last search passed %lld bills\n", static_cast<long long>(hits));
    printGoalFigure("search keystroke (GUI thread)", rounds.spread("keystroke"), "< 50 ms");
    printGoalFigure("search keystroke until its page shows", rounds.spread("keystroke shown"), "none (off the GUI thread)");
    printGoalFigure("status filter change (GUI thread)", rounds.spread("status"), "< 50 ms");
    printGoalFigure("status page shown", rounds.spread("status shown"), "none (off the GUI thread)");
    printGoalFigure("cashier filter change (GUI thread)", rounds.spread("cashier"), "< 50 ms");
    printGoalFigure("cashier page shown", rounds.spread("cashier shown"), "none (off the GUI thread)");
    printGoalFigure("longest GUI gap over the filters", rounds.spread("filter gap"), "< 50 ms");

    Money total;
    const Rounds month = runRounds(kRounds, [&](Rounds& r) {
        r.time("month", [&] { total = bill_figures::monthSales(db, kBusiness, Clock::instance().now()); });
    });
    std::printf("this month's sales: %s\n", qPrintable(QString::number(total.paisas() / 100)));
    printGoalFigure("month total (one SQL sum, worker)", month.spread("month"), "< 50 ms");

    InvoiceModel big;
    big.id = QStringLiteral("bill-0");
    big.businessId = kBusiness;
    big.invoiceNumber = QStringLiteral("INV-K7Q2-000000");
    QList<InvoiceItemModel> lines;
    for (int l = 0; l < 40; ++l) {
        InvoiceItemModel line;
        line.productName = QStringLiteral("Basmati Rice 5kg #%1").arg(l + 1);
        line.quantity = 1 + l % 4;
        line.unitPrice = Money::fromPaisas(9950 + l * 125);
        lines.append(line);
    }
    big.items = lines;
    const QVariantMap args = buildBillPreviewExtra(big);
    const Rounds preview = runRounds(kRounds, [&](Rounds& r) {
        BillPreviewScreen* shown = nullptr;
        r.time("preview", [&] {
            shown = new BillPreviewScreen(args);
            shown->resize(1366, 768);
            shown->show();
            (void)shown->grab();
        });
        delete shown;
        app.processEvents();
    });
    printGoalFigure("open \"/bill_preview\" of a 40-line bill", preview.spread("preview"), "< 50 ms");
    return 0;
}
