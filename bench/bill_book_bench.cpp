// The bill book of the big shop: 200,000 bills of three lines each seeded by SQL into the app's
// own file, their cashiers spread over three names (one in two letter cases) with a fifth of the
// bills named only by the mirror's cashier document, as bills that reached the backend without
// their cashier are. The "/bill_book" screen at a shop PC's 1366 x 768: its first page (built,
// painted, read and shown), the first keystroke while that page is still being read, the
// keystrokes after it, a change of the status and of the cashier filter (a name of the bills'
// column and one the mirror gives), each on the GUI thread and until its page is shown, the GUI
// thread's longest gap meanwhile, and this month's total as the screen reads it; then the bill
// preview of a 40-line bill. The search's own read per text (letter by letter, common and rare
// texts) through the trigram texts beside the scan of the bills it replaces (which must find the
// same page), and the one-time fill of those texts for a file that held its bills before them:
// one batch's write, the whole fill on the worker while the book is open, and the GUI thread's
// longest gap meanwhile. Each figure is a median of rounds, printed beside its goal; a figure
// whose work failed (a page that never came or listed the wrong bills, a total not read) prints
// FAILED and no figure.
#include "big_shop_seed.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/clock.h"
#include "core/offline/local_schema.h"
#include "features/bill_book/data/bill_book_rows.h"
#include "features/bill_book/data/bill_search.h"
#include "features/bill_book/screens/bill_book_screen.h"
#include "features/bill_book/screens/bill_preview_screen.h"
#include "features/bill_book/state/bill_book_page_notifier.h"
#include "features/bill_book/state/bill_search_fill.h"
#include "features/bill_book/widgets/bill_book_list_model.h"
#include "features/pos/services/bill_preview_extra.h"
#include "features/pos/state/invoice_notifier.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <cstdio>
#include <functional>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRounds = 5;
constexpr int kTickMs = 4;
constexpr int kPageWaitMs = 60'000;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2f");
const QString kOwner = QStringLiteral("7b3c9a52-4e1d-4f6a-9c1b-2d8e5f7a0c31");
// The cashier of the bills' column and the one only the mirror names.
const QString kColumnCashier = QStringLiteral("Sana");
const QString kMirrorCashier = QStringLiteral("Zara");

// Bill i is sold by Ali Raza, Sana, BILAL, bilal, or (one in five) a counter whose row lost its
// cashier: the mirror's document names Zara for those.
std::optional<QString> nameTheCashiers(SqliteConnection& db)
{
    try {
        db.run("UPDATE invoices SET cashier_name = CASE CAST(substr(id, 6) AS INTEGER) % 5 WHEN 0 THEN 'Ali Raza' WHEN 1 THEN 'Sana' "
               "WHEN 2 THEN 'BILAL' WHEN 3 THEN 'bilal' END WHERE business_id = ?",
               {kBusiness});
        QJsonObject meta;
        db.eachRow("SELECT id FROM invoices WHERE business_id = ? AND cashier_name IS NULL", {kBusiness}, [&meta](const SqliteCells& cells) {
            meta.insert(QString::fromUtf8(cells.bytes(0)), QJsonObject{{"cashierName", kMirrorCashier}, {"cashierSlot", "counter-3"}});
        });
        if (meta.size() != big_shop::kShop.bills / 5)
            return QStringLiteral("%1 bills without a cashier, not %2").arg(meta.size()).arg(big_shop::kShop.bills / 5);
        QCoro::waitFor(RetailCloudMirror::instance().saveDomain(kBusiness, InvoiceNotifier::kCashierMetaDomain, meta));
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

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

qsizetype passing(const BillBookScreen& screen)
{
    const std::optional<BillBookPage>& page = screen.pageStore().state().value;
    // A search is not counted: the bills it shows.
    return page ? (page->bills.total >= 0 ? page->bills.total : page->bills.rows.size()) : -1;
}

// The figure, or FAILED and why in its place.
void printOrFail(bool ok, const char* figure, const Spread& s, const char* goal, const char* why)
{
    if (ok)
        printGoalFigure(figure, s, goal);
    else
        std::printf("  %-46s FAILED: %s\n", figure, why);
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    SqliteConnection& db = OfflineDatabase::instance().connection();
    std::optional<QString> seedFailed = big_shop::seed(db, kBusiness, kOwner, big_shop::kShop, Clock::instance().now());
    if (!seedFailed)
        seedFailed = nameTheCashiers(db);
    if (seedFailed) {
        std::printf("bill_book_bench: FAILED: %s\n", qPrintable(*seedFailed));
        return 1;
    }
    const auto count = [&db](const char* where) { return db.scalar(QByteArray("SELECT count(*) FROM invoices WHERE business_id = ? AND ") + where, {kBusiness}).toLongLong(); };
    const qsizetype columnBills = count("cashier_name = 'Sana'");
    const qsizetype mirrorBills = count("cashier_name IS NULL");
    std::printf("bill_book_bench: %d bills of %d lines seeded by SQL (%lld named only by the mirror), the bill book at 1366 x 768\n",
                big_shop::kShop.bills, big_shop::kShop.linesPerBill, static_cast<long long>(mirrorBills));

    // The first page: the screen built and painted, its page read on the worker and shown.
    bool firstOk = true;
    const Rounds first = runRounds(kRounds, [&](Rounds& r) {
        GuiGapWatch watch(kTickMs);
        BillBookScreen* screen = nullptr;
        QElapsedTimer since;
        since.start();
        r.time("open", [&] {
            screen = new BillBookScreen(true, true);
            screen->resize(1366, 768);
            screen->show();
            (void)screen->grab();
        });
        // The page itself; the drop-down's cashiers and the month's total follow on the worker.
        QElapsedTimer waited;
        waited.start();
        while (!screen->pageStore().state().loaded() && waited.elapsed() < kPageWaitMs)
            app.processEvents(QEventLoop::WaitForMoreEvents, 1);
        app.processEvents();
        r.record("first page", double(since.nsecsElapsed()) / 1e6);
        firstOk = waitForPage(app, *screen) && screen->listModel()->rowCount() == BillBookPageNotifier::kPageBills && firstOk;
        r.record("all read", double(since.nsecsElapsed()) / 1e6);
        r.record("gap", watch.stop());
        delete screen;
        app.processEvents();
    });
    // A keystroke while the first page is still on its way.
    bool typedOk = true;
    const Rounds typed = runRounds(kRounds, [&](Rounds& r) {
        auto* screen = new BillBookScreen(true, true);
        screen->resize(1366, 768);
        screen->show();
        (void)screen->grab();
        GuiGapWatch watch(kTickMs);
        auto* search = screen->findChild<QLineEdit*>("billBookSearch");
        r.time("first", [&] {
            search->setText(QStringLiteral("i"));
            (void)screen->grab();
        });
        typedOk = waitForPage(app, *screen) && passing(*screen) > 0 && typedOk;
        r.record("gap", watch.stop());
        delete screen;
        app.processEvents();
    });
    printOrFail(firstOk, "open \"/bill_book\" (build, first paint)", first.spread("open"), "< 100 ms", "its first page never came whole");
    printOrFail(firstOk, "its first page read and shown", first.spread("first page"), "< 100 ms", "its first page never came whole");
    printOrFail(firstOk, "its cashiers and month's total read too", first.spread("all read"), "none (off the GUI thread)",
                "its first page never came whole");
    printOrFail(firstOk, "longest GUI gap, open to all read", first.spread("gap"), "< 50 ms", "its first page never came whole");
    printOrFail(typedOk, "first keystroke while the list arrives", typed.spread("first"), "< 50 ms", "the search's page never came");
    printOrFail(typedOk, "longest GUI gap, keystroke to its page", typed.spread("gap"), "< 50 ms", "the search's page never came");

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
    const int columnItem = cashier->findText(kColumnCashier);
    const int mirrorItem = cashier->findText(kMirrorCashier);
    const QStringList keys{"in", "inv", "inv-", "inv-k7q2-0012", "rice", "customer 12", "0300100", "#inv-k7q2-1999"};
    qsizetype hits = 0;
    bool searchOk = true, statusOk = true, columnOk = columnItem >= 0, mirrorOk = mirrorItem >= 0;
    // The change on the GUI thread, then until its page is shown, and the longest gap meanwhile.
    const auto untilShown = [&](Rounds& r, const char* gui, const char* shown, const std::function<void()>& change) {
        GuiGapWatch watch(kTickMs);
        QElapsedTimer since;
        since.start();
        r.time(gui, [&] {
            change();
            (void)screen.grab();
        });
        const bool read = waitForPage(app, screen);
        r.record(shown, double(since.nsecsElapsed()) / 1e6);
        r.record("filter gap", watch.stop());
        return read;
    };
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        for (const QString& text : keys)
            searchOk = untilShown(r, "keystroke", "keystroke shown", [&] { search->setText(text); }) && searchOk;
        hits = passing(screen);
        search->clear();
        searchOk = waitForPage(app, screen) && searchOk;
        statusOk = untilShown(r, "status", "status shown", [&] { chooseItem(status, 2); }) && passing(screen) > 0 && statusOk;
        chooseItem(status, 0);
        if (columnItem >= 0)
            columnOk = untilShown(r, "cashier", "cashier shown", [&] { chooseItem(cashier, cashier->findText(kColumnCashier)); }) &&
                       passing(screen) == columnBills && columnOk;
        if (mirrorItem >= 0)
            mirrorOk = untilShown(r, "mirror cashier", "mirror cashier shown", [&] { chooseItem(cashier, cashier->findText(kMirrorCashier)); }) &&
                       passing(screen) == mirrorBills && mirrorOk;
        chooseItem(cashier, 0);
        searchOk = waitForPage(app, screen) && searchOk;
    });
    std::printf("the last search passed %lld bills; the drop-down offers %d items\n", static_cast<long long>(hits), cashier->count());
    printOrFail(searchOk, "search keystroke (GUI thread)", rounds.spread("keystroke"), "< 50 ms", "a search's page never came");
    printOrFail(searchOk, "search keystroke until its page shows", rounds.spread("keystroke shown"), "none (200 ms pause, then the worker)",
                "a search's page never came");
    printOrFail(statusOk, "status filter change (GUI thread)", rounds.spread("status"), "< 50 ms", "the unpaid bills never came");
    printOrFail(statusOk, "status page shown", rounds.spread("status shown"), "none (off the GUI thread)", "the unpaid bills never came");
    printOrFail(columnOk, "cashier filter change (GUI thread)", rounds.spread("cashier"), "< 50 ms", "Sana's bills were not offered or not listed");
    printOrFail(columnOk, "cashier page shown", rounds.spread("cashier shown"), "none (off the GUI thread)",
                "Sana's bills were not offered or not listed");
    printOrFail(mirrorOk, "mirror's cashier filter change (GUI thread)", rounds.spread("mirror cashier"), "< 50 ms",
                "Zara's bills were not offered or not listed");
    printOrFail(mirrorOk, "mirror's cashier page shown", rounds.spread("mirror cashier shown"), "none (off the GUI thread)",
                "Zara's bills were not offered or not listed");
    printOrFail(searchOk && statusOk && columnOk && mirrorOk, "longest GUI gap over the filters", rounds.spread("filter gap"), "< 50 ms",
                "a filter's page never came");

    // The search's own read, as the worker runs it for a keystroke: typed letter by letter, common
    // and rare texts, digits, Urdu and a text no bill holds.
    const QJsonValue meta = QCoro::waitFor(RetailCloudMirror::instance().loadDomain(kBusiness, InvoiceNotifier::kCashierMetaDomain));
    const MirrorCashiers mirrored = MirrorCashiers::of(meta);
    const QStringList typedTexts{"i",   "in",          "inv",     "inv-k",   "inv-k7q2-0012", "r",      "ri",  "ric", "rice", "customer 12",
                                 "0300100", "#inv-k7q2-1999", "zara", "bilal", "zzq",           "qq",     "چائے"};
    const auto read = [&](const QString& text) { return bill_book_rows::page(db, kBusiness, {text}, BillBookPageNotifier::kPageBills, mirrored); };
    const auto shown = [](const BillBookPage& p) {
        QStringList ids;
        for (const InvoiceModel& b : p.bills.rows)
            ids << b.id;
        return ids;
    };
    bool sameOk = bill_search::filled(db);
    std::vector<double> scans;
    QString differs;
    for (const QString& text : typedTexts) {
        const BillBookPage through = read(text);
        // The scan of the bills, as a file not filled yet reads it; rolled back after.
        SqliteSavepoint unfilled(db);
        db.run("UPDATE _bill_search_fill SET done = 0");
        BillBookPage scanned;
        scans.push_back(millisecondsOf([&] { scanned = read(text); }));
        if (shown(through) != shown(scanned) || through.more != scanned.more) {
            sameOk = false;
            differs = text;
        }
    }
    Rounds typedReads;
    for (int round = 0; round < kRounds; ++round)
        for (const QString& text : typedTexts) {
            const double ms = typedReads.time("read", [&] { (void)read(text); });
            typedReads.record(text.toStdString(), ms);
        }
    std::printf("  per text:");
    for (const QString& text : typedTexts)
        std::printf(" \"%s\" %.1f", qPrintable(text), typedReads.spread(text.toStdString()).median);
    std::printf(" ms\n");
    printOrFail(!scans.empty(), "search read, the scan of the bills (before)", spreadOf(scans), "none (what the texts replace)", "nothing read");
    printOrFail(sameOk, "search read through the texts, per text", typedReads.spread("read"), "< 50 ms",
                qPrintable(differs.isEmpty() ? QStringLiteral("the texts were not filled") : QStringLiteral("\"%1\" found other bills than the scan").arg(differs)));

    // A file that held its bills before the texts: made again empty, then filled while the book is open.
    bool fillOk = true;
    std::vector<double> batches;
    Rounds fill;
    try {
        db.exec("DROP TRIGGER _bill_search_insert; DROP TRIGGER _bill_search_edit; DROP TRIGGER _bill_search_delete; "
                "DROP TRIGGER _bill_line_search_insert; DROP TRIGGER _bill_line_search_edit; DROP TRIGGER _bill_line_search_delete; "
                "DROP TABLE _bill_search; DROP TABLE _bill_search_keys; DROP TABLE _bill_line_search; DROP TABLE _bill_line_search_keys; "
                "DROP TABLE _bill_search_fill");
        db.exec(local_schema::billSearch());
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        fillOk = !bill_search::filled(db);
        // The write one batch holds, bills then lines.
        for (int b = 0; b < 10 && fillOk; ++b)
            batches.push_back(millisecondsOf([&] { bill_search::fillBatch(db); }));
        QElapsedTimer since;
        since.start();
        auto* filling = new BillBookScreen(true, true);
        filling->resize(1366, 768);
        filling->show();
        // The book's own opening is measured above: the gap from its first page on.
        fillOk = waitForPage(app, *filling) && fillOk;
        GuiGapWatch watch(kTickMs);
        QElapsedTimer waited;
        waited.start();
        while (bill_search_fill::running() && waited.elapsed() < 10 * kPageWaitMs)
            app.processEvents(QEventLoop::WaitForMoreEvents, 50);
        fill.record("fill", double(since.nsecsElapsed()) / 1e6);
        fill.record("gap", watch.stop());
        fillOk = fillOk && bill_search::filled(db) &&
                 db.scalar("SELECT count(*) FROM _bill_line_search_keys").toLongLong() == big_shop::kShop.lines() &&
                 db.scalar("SELECT count(*) FROM _bill_search_keys").toLongLong() == big_shop::kShop.bills;
        delete filling;
        app.processEvents();
        fillOk = fillOk && shown(read(QStringLiteral("inv-k7q2-0012"))).size() == 100;
    } catch (const std::exception& e) {
        std::printf("  fill: %s\n", e.what());
        fillOk = false;
    }
    printOrFail(fillOk, "one batch of the texts' fill (write held)", spreadOf(batches), "< 50 ms", "the texts were not filled whole");
    printOrFail(fillOk, "the rest of the fill, worker, book open", fill.spread("fill"), "none (off the GUI thread)", "the texts were not filled whole");
    printOrFail(fillOk, "longest GUI gap while it fills", fill.spread("gap"), "< 50 ms", "the texts were not filled whole");

    // This month's total as the screen reads it: one SQL sum on the worker.
    MonthlySalesTotalNotifier& monthly = monthlySalesTotalProvider(AppContext::current().scope());
    bool monthOk = true;
    Money total;
    const Rounds month = runRounds(kRounds, [&](Rounds& r) {
        r.time("month", [&] {
            monthly.invalidate();
            QElapsedTimer waited;
            waited.start();
            while (monthly.state().isLoading() && waited.elapsed() < kPageWaitMs)
                app.processEvents(QEventLoop::WaitForMoreEvents, 1);
        });
        monthOk = monthly.state().loaded() && monthly.state().value && monthly.state().value->isPositive() && monthOk;
        if (monthly.state().value)
            total = *monthly.state().value;
    });
    if (monthOk)
        std::printf("this month's sales: %s\n", qPrintable(QString::number(total.paisas() / 100)));
    printOrFail(monthOk, "month total (one SQL sum, worker)", month.spread("month"), "< 50 ms", "the month's sales were not read");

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
    return firstOk && typedOk && searchOk && statusOk && columnOk && mirrorOk && monthOk && sameOk && fillOk ? 0 : 1;
}
