// The whole stock book report of 10,000 products (A4 landscape, some 400 pages), built the way
// the stock views build it: the logo and the theme taken once for the document, the rows and
// pages on the report worker, awaited from the GUI thread. Beside it, the same rows' texts laid
// out by the kit's pager alone, which is the floor of any table of that size. Goals: the build
// within twice the kit alone, no GUI-thread gap over 50 ms; printed, never checked.
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "core/utils/local_time_zone.h"
#include "support/fake_plugins.h"

#include "core/app_context.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_theme.h"
#include "features/products/services/stock_book_report.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <cstdio>

using namespace tv;

namespace {

constexpr int kProducts = 10000;
constexpr int kRounds = 3;
constexpr int kTickMs = 2;

// Builds every field from the index alone, so each run lays out the same text. The cycles have
// different lengths, which mixes filled and blank cells, Latin and right-to-left text, and whole
// and fractional stock across the pages.
QList<ProductModel> catalogue()
{
    const QStringList categories{QStringLiteral("Grocery"), QStringLiteral("Dairy"), QStringLiteral("Personal Care"), QStringLiteral("مشروبات")};
    QList<ProductModel> products;
    products.reserve(kProducts);
    for (int i = 0; i < kProducts; ++i) {
        ProductModel p;
        p.id = QStringLiteral("p-%1").arg(i);
        p.name = i % 9 == 0 ? QStringLiteral("چائے پتی %1").arg(i) : QStringLiteral("Product %1 Family Pack").arg(i);
        p.categoryName = categories[i % categories.size()];
        // Index 0 and every even index keep a blank sub-category, and each multiple of 3 a blank
        // brand, so product 6 has neither while product 7 gets "Sub 7" and "Brand 7".
        if (i % 2)
            p.subCategoryName = QStringLiteral("Sub %1").arg(i % 12);
        if (i % 3)
            p.brandName = QStringLiteral("Brand %1").arg(i % 40);
        p.rackLocation = QStringLiteral("R-%1").arg(i % 30);
        // Multiples of 11 hold a fractional 2.5. The rest cycle through 0 to 79, so product 80 is
        // out of stock.
        p.stockQuantity = i % 11 == 0 ? 2.5 : double(i % 80);
        p.lowStockThreshold = 5;
        // Purchase prices stay within 8000 to 97999 paisas: product 2433 gives 90021, which wraps
        // to 21 and makes 8021. The selling price adds at least 1000, so it is always the higher
        // one.
        p.purchasePrice = Money::fromPaisas(8000 + (i * 37) % 90000);
        p.sellingPrice = p.purchasePrice + Money::fromPaisas(1000 + (i * 13) % 5000);
        // One hour apart, the last product lands about 416 days after the first, inside the range
        // main passes to the report. The cast keeps the product of seconds from overflowing an int
        // if the count is raised far.
        p.createdAt = QDateTime(QDate(2024, 1, 1), QTime(9, 0)).addSecs(qint64(i) * 3600);
        products.append(std::move(p));
    }
    return products;
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    // Must come before QGuiApplication, which picks its platform plugin while being constructed. A
    // value already set by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    test::installFakePlugins();
    // Declared before the context, so it is destroyed after it and the folder outlasts its user.
    QTemporaryDir home;
    AppContext device(home.path());
    setReportFontDirectory(QStringLiteral(TALVORO_BIN_DIR "/data/fonts"));
    reportTheme();
    const QList<ProductModel> products = catalogue();
    const QDateTime from(QDate(2020, 1, 1), QTime(0, 0));
    const QDateTime to(QDate(2026, 6, 30), QTime(21, 0));
    // An untimed build of 20 products through the same call as the rounds, so first-call costs
    // stay out of the first figure.
    QCoro::waitFor(buildStockBookPdfDoc(QStringLiteral("City Corner Store"), QStringLiteral("Rs."), products.mid(0, 20), from, to));

    // The rows' texts as the book prints them, made once: what the kit alone is handed.
    ReportHeaderInfo header;
    header.title = stock_book_report::kWholeTitle;
    header.businessName = QStringLiteral("City Corner Store");
    header.start = from;
    header.end = to;
    // Laid out directly, outside the timing; its page count is what the awaited build has to
    // match.
    const ReportDocument reference = stock_book_report::layOut(ReportKit(reportTheme()), header, QStringLiteral("Rs."), products);
    QList<QStringList> rows;
    rows.reserve(kProducts);
    for (int i = 0; i < kProducts; ++i) {
        const ProductModel& p = products[i];
        // The cells follow the order of the titles below, and the table call gives one number per
        // column: all three lists must keep ten entries.
        rows.append({QString::number(i + 1), p.name, stock_book_report::attributeText(p.categoryName),
                     stock_book_report::attributeText(p.subCategoryName), stock_book_report::attributeText(p.brandName),
                     stock_book_report::attributeText(p.rackLocation), stock_book_report::numberText(p.stockQuantity),
                     QStringLiteral("Rs. ") + stock_book_report::numberText(p.purchasePrice),
                     QStringLiteral("Rs. ") + stock_book_report::numberText(p.sellingPrice),
                     QStringLiteral("Rs. ") + stock_book_report::numberText(p.stockValue())});
    }
    const QStringList titles{QStringLiteral("#"),   QStringLiteral("Product Name"), QStringLiteral("Category"),   QStringLiteral("Sub-Category"),
                             QStringLiteral("Brand"), QStringLiteral("Rack No."),   QStringLiteral("Qty"),        QStringLiteral("Buy (Rs.)"),
                             QStringLiteral("Sell (Rs.)"), QStringLiteral("Value (Rs.)")};

    int pages = 0;
    const bench::Rounds rounds = bench::runRounds(kRounds, [&](bench::Rounds& r) {
        r.time("kit", [&] {
            ReportPager pager(ReportKit(reportTheme()), header, ReportPageSetup::a4Landscape());
            pager.addTable(titles, rows, {1, 4, 2, 2, 2, 2, 2, 2, 2, 2});
            pager.addSummary({{QStringLiteral("Total Products"), QString::number(kProducts)}});
            pager.addEndStamp();
            (void)pager.finish();
        });
        // Started after the kit's turn, whose layout holds this thread and would otherwise count
        // as a gap.
        bench::GuiGapWatch watch(kTickMs);
        QElapsedTimer timer;
        timer.start();
        // The task starts running at the call, so the timer is already going. Waiting on it turns
        // an event loop, which lets the heartbeat tick.
        QCoro::Task<ReportDocument> building = buildStockBookPdfDoc(QStringLiteral("City Corner Store"), QStringLiteral("Rs."), products, from, to);
        const ReportDocument doc = QCoro::waitFor(std::move(building));
        r.record("build", double(timer.nsecsElapsed()) / 1e6);
        r.record("stall", watch.stop());
        pages = doc.pageCount();
    });
    // The zero test also catches both layouts coming out empty, which would agree with each other.
    // Only the last round's count is compared.
    if (pages == 0 || pages != reference.pageCount()) {
        std::printf("stock_book_report_bench: the report was not built whole (%d pages, %d expected)\n", pages, reference.pageCount());
        return 1;
    }
    const bench::Spread kit = rounds.spread("kit");
    const bench::Spread build = rounds.spread("build");
    std::printf("stock_book_report_bench: the whole stock book of %d products, %d landscape pages; heartbeat every %d ms\n", kProducts, pages,
                kTickMs);
    bench::printGoalFigure("the same rows laid out by the kit alone", kit, "-");
    bench::printGoalFigure("the stock book built (logo, theme, worker)", build, "-");
    // A build of 700 ms against a kit of 400 ms prints 1.75; a zero kit median prints 0.00 instead
    // of dividing by it.
    std::printf("  %-46s %-44.2f goal <= 2 x\n", "the build against the kit alone (times)", kit.median > 0 ? build.median / kit.median : 0.0);
    bench::printGoalFigure("longest GUI-thread gap while building", rounds.spread("stall"), "< 50 ms");
    return 0;
}
