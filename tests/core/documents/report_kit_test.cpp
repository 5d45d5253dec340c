/*
 * Checks the building of printed reports from single blocks up to finished PDF bytes. The kit lays
 * out blocks such as a header, a table row or a summary box, the pager sets them on pages with a
 * header and a footer, and the painter turns the finished document into a PDF. Most checks look at
 * the text runs and rectangles in the document, and two tests read the PDF back to see that the
 * text and fonts arrived. The last test covers the logo cache, which picks the active business's
 * logo through callbacks that the test controls.
 */
#include "support/test_paths.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_painter.h"
#include "core/documents/report_pager.h"
#include "core/utils/notice_log.h"
#include "support/pdf_tools.h"
#include "support/test_app.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtPdf/QPdfDocument>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tv {
namespace {

const QString kFonts = test::binDir() + QStringLiteral("/data/fonts");

ReportKit kit()
{
    // The font folder has to be set before the theme is asked for on the next line.
    setReportFontDirectory(kFonts);
    return ReportKit(reportTheme());
}

ReportHeaderInfo cashBookHeader(const QString& business = QStringLiteral("Ali Traders"))
{
    ReportHeaderInfo info;
    info.title = QStringLiteral("Cash Book Report");
    info.start = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    info.end = QDateTime(QDate(2025, 3, 31), QTime(23, 59));
    info.businessName = business;
    // A fixed time, so the printed line is known in full: 15:07 appears as 03:07 PM.
    info.generatedAt = QDateTime(QDate(2025, 4, 5), QTime(15, 7));
    return info;
}

QList<QStringList> rows(int count)
{
    QList<QStringList> out;
    for (int i = 0; i < count; ++i)
        out.append({QStringLiteral("Row %1").arg(i + 1), QStringLiteral("05 Mar 2025"), QStringLiteral("Rs 1500")});
    return out;
}

QList<ReportRect> rects(const ReportDocument& doc, int page)
{
    // The rectangles keep the order of the page's items, which the check of alternating row shades
    // relies on.
    QList<ReportRect> out;
    for (const ReportItem& item : doc.pages[page].items)
        if (const auto* r = std::get_if<ReportRect>(&item))
            out.append(*r);
    return out;
}

TEST(ReportKitTest, CellWidthsFollowTheWeightsAndDefaultToOne)
{
    struct Row {
        const char* what;
        int cells;
        QList<int> weights;
        QList<qreal> expected;
    };
    // A cell's width is the total times its weight over the sum of weights. With {2} for three
    // cells the weights are 2, 1, 1, so 400 splits into 200, 100 and 100.
    const QList<Row> table{
        {"equal without weights", 4, {}, {100, 100, 100, 100}},
        {"all weights given", 2, {1, 3}, {100, 300}},
        {"short list: the rest weigh 1", 3, {2}, {200, 100, 100}},
        {"extra weights ignored", 2, {1, 1, 6}, {200, 200}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ReportKit::cellWidths(row.cells, row.weights, 400), row.expected);
    }
}

TEST(ReportKitTest, BrandTileShowsTheInitialOnlyWithoutALogo)
{
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    struct Row {
        const char* what;
        QString name;
        std::optional<QImage> logo;
        QString initial; // empty: no letter, the logo instead
    };
    const QList<Row> table{
        {"trimmed, upper-cased first letter", QStringLiteral("  khalid store"), std::nullopt, QStringLiteral("K")},
        {"blank name", QStringLiteral("   "), std::nullopt, QStringLiteral("B")},
        {"Urdu name", QStringLiteral("علی"), std::nullopt, QStringLiteral("ع")},
        {"logo", QStringLiteral("Ali"), logo, QString()},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        const ReportBlock tile = kit().brandLogoRow(row.logo, row.name);
        EXPECT_EQ(tile.size, QSizeF(30, 30));
        const ReportTextRun* letter = nullptr;
        int images = 0;
        // Items are variants, so the loop sorts them by type: it remembers the last text run and
        // counts the images.
        for (const ReportItem& item : tile.items) {
            if (const auto* run = std::get_if<ReportTextRun>(&item))
                letter = run;
            images += std::holds_alternative<ReportImage>(item);
        }
        if (row.initial.isEmpty()) {
            EXPECT_EQ(letter, nullptr);
            EXPECT_EQ(images, 1);
        } else {
            ASSERT_NE(letter, nullptr);
            EXPECT_EQ(letter->text, row.initial);
            // The letter is sized from the 30-point tile, which gives 14.4 points.
            EXPECT_EQ(letter->size, 0.48 * 30);
            EXPECT_NEAR(letter->box.center().x(), 15, 0.01) << "centred";
        }
    }
    // The third argument adds a picture beside the tile, so the width is 30 + 6 + 30.
    const ReportBlock withPhoto = kit().brandLogoRow(std::nullopt, QStringLiteral("Ali"), logo);
    EXPECT_EQ(withPhoto.size, QSizeF(66, 30)) << "tile, 6-point gap, photo";
}

TEST(ReportKitTest, HeaderNamesTheBusinessAndThePeriod)
{
    struct Row {
        QString business;
        QString title;
        QString initial;
    };
    // The first name carries spaces that must be trimmed in the title. An empty name is replaced
    // by a default one before the tile is drawn, so the initial comes from that default and is not
    // the B that a blank name gives the tile on its own.
    for (const Row& row : {Row{QStringLiteral(" Ali Traders "), QStringLiteral("Ali Traders - Cash Book Report"), QStringLiteral("A")},
                           Row{QStringLiteral(""), QStringLiteral("TALVORO - Cash Book Report"), QStringLiteral("T")}}) {
        SCOPED_TRACE(row.title.toStdString());
        ReportDocument doc;
        // The block's items are wrapped in a page so that the document's text search can be used
        // on them.
        doc.pages.append({kit().header(cashBookHeader(row.business), 595.28).items});
        EXPECT_NE(doc.findText(0, row.title), nullptr);
        EXPECT_TRUE(doc.texts(0).contains(row.initial));
        EXPECT_TRUE(doc.texts(0).contains(QStringLiteral("Business Statement")));
        EXPECT_TRUE(doc.texts(0).contains(QStringLiteral("01 Mar 2025 - 31 Mar 2025")));
        EXPECT_TRUE(doc.texts(0).contains(
            QStringLiteral("Period: 01 Mar 2025 to 31 Mar 2025   |   Generated: 05 Apr 2025 03:07 PM")));
        // The dash in the search text tells the range in the band from the period line, which
        // joins the same dates with "to".
        const ReportTextRun* range = doc.findText(0, QStringLiteral("01 Mar 2025 - "));
        EXPECT_NEAR(range->box.right(), 595.28 - 16, 0.01) << "right end of the band";
    }
}

TEST(ReportKitTest, LongTableFlowsOverPagesWithNumberedFootersAndOneTableHeader)
{
    // Content is laid out in the order of these calls, and finish() comes last because "Page 1 of
    // n" needs the final page count.
    ReportPager pager(kit(), cashBookHeader());
    pager.addTable({QStringLiteral("Party"), QStringLiteral("Date"), QStringLiteral("Amount")}, rows(150), {3, 2, 2});
    pager.addSummary({{QStringLiteral("Total In"), QStringLiteral("Rs 225000")}});
    pager.addEndStamp();
    const ReportDocument doc = pager.finish();

    // Three pages give at least one that is neither first nor last.
    ASSERT_GE(doc.pageCount(), 3);
    const int n = doc.pageCount();
    // Counted across pages and not per page, so a row lost, repeated or swapped at a page break
    // puts every later comparison out of step.
    int rowsSeen = 0;
    for (int page = 0; page < n; ++page) {
        SCOPED_TRACE(page);
        const ReportTextRun* footer = doc.findText(page, QStringLiteral("Page "));
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(footer->text, QStringLiteral("Page %1 of %2").arg(page + 1).arg(n));
        EXPECT_NE(doc.findText(page, QStringLiteral("Ali Traders - Cash Book Report")), nullptr) << "header on every page";
        // The list is searched for a whole entry, so longer texts that merely contain the word do
        // not count.
        EXPECT_EQ(doc.texts(page).count(QStringLiteral("Party")), page == 0 ? 1 : 0) << "table header only above the first row";
        EXPECT_TRUE(doc.texts(page).contains(kPoweredByLabel));
        for (const ReportTextRun& run : doc.textRuns(page)) {
            if (!run.text.startsWith(QStringLiteral("Row ")))
                continue;
            ++rowsSeen;
            EXPECT_EQ(run.text, QStringLiteral("Row %1").arg(rowsSeen)) << "rows keep their order";
            EXPECT_LT(run.box.bottom(), footer->box.top() - 5) << "no row under the footer";
        }
    }
    EXPECT_EQ(rowsSeen, 150);
    EXPECT_EQ(doc.texts(n - 1).count(kPoweredByLabel), 2) << "footer and the end stamp on the last page";

    // Second, fourth ... rows shaded: the row rectangles of the first page alternate.
    QList<QColor> fills;
    for (const ReportRect& r : rects(doc, 0))
        if (r.fill == kPdfShade || r.fill == QColor(Qt::white))
            fills.append(r.fill);
    ASSERT_GE(fills.size(), 4);
    EXPECT_EQ(fills.mid(0, 4), (QList<QColor>{Qt::white, kPdfShade, Qt::white, kPdfShade}));
}

TEST(ReportKitTest, ATableMayRepeatItsHeaderOnEveryPageWithItsAmountsRight)
{
    ReportPager pager(kit(), cashBookHeader());
    const QList<Qt::Alignment> aligns{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight};
    // Repeating the header is a choice made per table; the test above shows that without it the
    // header appears on the first page only.
    pager.addTable({QStringLiteral("Party"), QStringLiteral("Date"), QStringLiteral("Amount")}, rows(150), {3, 2, 2}, aligns,
                   ReportPager::TableHeader::everyPage);
    const ReportDocument doc = pager.finish();
    ASSERT_GE(doc.pageCount(), 3);
    for (int page = 0; page < doc.pageCount(); ++page) {
        SCOPED_TRACE(page);
        const ReportTextRun* party = doc.findText(page, QStringLiteral("Party"));
        ASSERT_NE(party, nullptr) << "the header on every page";
        for (const ReportTextRun& run : doc.textRuns(page))
            if (run.text.startsWith(QStringLiteral("Row ")))
                EXPECT_GT(run.box.top(), party->box.bottom()) << "under the header";
    }
    // Right-aligned amounts end where their title ends, whatever their length.
    const ReportTextRun* title = doc.findText(0, QStringLiteral("Amount"));
    ASSERT_NE(title, nullptr);
    QList<qreal> rights;
    // Amounts are picked by their "Rs" prefix and by position. The 60 points leave room for an
    // amount that is wider than its title and so starts further left.
    for (const ReportTextRun& run : doc.textRuns(0))
        if (run.box.left() > title->box.left() - 60 && run.text.startsWith(QStringLiteral("Rs")))
            rights.append(run.box.right());
    // At least two amounts must be found, or the loop below could pass without comparing anything.
    ASSERT_GE(rights.size(), 2);
    for (qreal r : rights)
        EXPECT_NEAR(r, title->box.right(), 0.5);
}

TEST(ReportKitTest, LongCellTextWrapsInsideItsCell)
{
    // Without weights the two cells get 100 points each.
    const ReportBlock row = kit().tableRow({QStringLiteral("Bought rice, flour, sugar and tea leaves for the shop counter"),
                                            QStringLiteral("Rs 900")},
                                           200);
    QList<ReportTextRun> runs;
    for (const ReportItem& item : row.items)
        if (const auto* run = std::get_if<ReportTextRun>(&item))
            runs.append(*run);
    // Three or more runs in two cells mean that at least one cell broke into several lines.
    ASSERT_GT(runs.size(), 2);
    // A line may use 84 points: the 100-point cell less 16 of padding. The 0.01 absorbs rounding.
    for (const ReportTextRun& run : runs)
        EXPECT_LE(run.box.width(), 100 - 16 + 0.01) << run.text.toStdString();
    // The row must grow with its text, otherwise the wrapped lines would run into the next row.
    EXPECT_GT(row.size.height(), 2 * runs.first().box.height());
}

TEST(ReportKitTest, SummaryItemsWrapToASecondLine)
{
    QList<ReportSummaryItem> items;
    for (const char* label : {"Total In", "Total Out", "Net Balance", "Entries"})
        items.append({QString::fromLatin1(label), QStringLiteral("Rs 1234567")});
    ReportDocument doc;
    // At 200 points the box is too narrow for four items side by side, so the last one has to move
    // down.
    doc.pages.append({kit().summaryBox(items, 200).items});
    const qreal first = doc.findText(0, QStringLiteral("Total In"))->box.top();
    const qreal last = doc.findText(0, QStringLiteral("Entries"))->box.top();
    EXPECT_GT(last, first);
    EXPECT_NEAR(first, 12 + 10, 0.01) << "12 points above the box, 10 inside";
}

TEST(ReportKitTest, MissingBundledFontFallsBackWithOneNoticeEach)
{
    QTemporaryDir dir;
    // Only the regular face is copied, which leaves the bold face and the Arabic fallback missing:
    // the two notices expected below.
    QFile::copy(kFonts + QStringLiteral("/Roboto-Regular.ttf"), dir.filePath(QStringLiteral("Roboto-Regular.ttf")));
    // The log is shared within the process, so notices from earlier tests would spoil the count.
    notice_log::clear();
    const ReportTheme partial = loadReportTheme(dir.path());
    EXPECT_EQ(partial.regularFamily, QStringLiteral("Roboto"));
    EXPECT_NE(partial.boldFamily, QStringLiteral("Roboto")) << "bold stands in from a general font";
    // Bold gets a substitute, but a missing fallback stays empty.
    EXPECT_TRUE(partial.fallbackFamily.isEmpty());
    EXPECT_EQ(notice_log::withPrefix(QStringLiteral("Report font notice: ")).size(), 2);

    // The complete folder is the counter-check: the same loader finds all three families when
    // their files are there.
    const ReportTheme full = loadReportTheme(kFonts);
    EXPECT_EQ(full.boldFamily, QStringLiteral("Roboto"));
    EXPECT_EQ(full.fallbackFamily, QStringLiteral("Noto Naskh Arabic"));
}

TEST(ReportKitTest, PdfHasEveryPageWithItsNumberAndTheUrduName)
{
    ReportPager pager(kit(), cashBookHeader());
    QList<QStringList> body = rows(90);
    // An Urdu name in the first row makes the PDF need the Arabic face as well as the Latin ones.
    body[0][0] = QStringLiteral("محمد علی");
    pager.addTable({QStringLiteral("Party"), QStringLiteral("Date"), QStringLiteral("Amount")}, body);
    const ReportDocument doc = pager.finish();
    // Not const, because QBuffer takes a pointer to the array and reads from it in place.
    QByteArray bytes = ReportPainter::toPdf(doc);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    test::keepPdfForLooking(bytes, QStringLiteral("report_en.pdf"));

    // Declared before the QPdfDocument, and so destroyed after it, because the document reads
    // through this device.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    ASSERT_EQ(pdf.pageCount(), doc.pageCount());
    EXPECT_NEAR(pdf.pagePointSize(0).width(), 595.28, 0.5);
    // Finding the page numbers by text extraction shows that they are stored as text and not only
    // as drawn shapes.
    for (int page = 0; page < pdf.pageCount(); ++page)
        EXPECT_TRUE(pdf.getAllText(page).text().contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pdf.pageCount())));
    EXPECT_TRUE(pdf.getAllText(0).text().contains(QStringLiteral("Ali Traders - Cash Book Report")));
    // The helper may return no value, and then the font check is skipped and the test still
    // passes.
    if (const auto missing = test::unembeddedFonts(bytes)) {
        EXPECT_EQ(*missing, QStringList());
    }
}

TEST(ReportKitTest, UrduTextKeepsItsLettersInTheirOrder)
{
    ReportHeaderInfo header = cashBookHeader(QStringLiteral("علی ٹریڈرز"));
    header.title = QStringLiteral("Party Statement");
    ReportPager pager(kit(), header);
    pager.addTable({QStringLiteral("Party"), QStringLiteral("Details"), QStringLiteral("Amount")},
                   {{QStringLiteral("محمد علی"), QStringLiteral("چاول اور آٹا"), QStringLiteral("Rs 1500")},
                    {QStringLiteral("Khalid"), QStringLiteral("Sugar 5 kg"), QStringLiteral("Rs 700")}},
                   {2, 3, 2});
    pager.addSummary({{QStringLiteral("Total"), QStringLiteral("Rs 2200")}, {QStringLiteral("Entries"), QStringLiteral("2")}});
    pager.addEndStamp();
    const ReportDocument doc = pager.finish();
    EXPECT_EQ(doc.pageCount(), 1);
    // The Urdu heading is matched in the document itself, before a PDF is made, as one run of
    // letters in reading order.
    EXPECT_NE(doc.findText(0, QStringLiteral("علی ٹریڈرز - Party Statement")), nullptr);
    QByteArray bytes = ReportPainter::toPdf(doc);
    test::keepPdfForLooking(bytes, QStringLiteral("report_ur.pdf"));

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    const QString text = pdf.getAllText(0).text();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sugar 5 kg")));
    EXPECT_TRUE(text.contains(QStringLiteral("Business Statement")));
    if (const auto missing = test::unembeddedFonts(bytes)) {
        EXPECT_EQ(*missing, QStringList()) << "every face the page uses travels with it";
    }
}

class ReportLogoCacheTest : public test::AppTest {};

TEST_F(ReportLogoCacheTest, ResolvesTheActiveBusinessLogoOrKeepsTheLastOne)
{
    // The callbacks capture these variables by reference, so each step below changes what the
    // cache will be told next without building a new cache. The steps depend on each other, as the
    // logo cached by one is what a later one falls back to.
    QString activeId = QStringLiteral("biz-1");
    bool hang = false;
    test::Gate gate;
    QSet<QString> cleared;
    QHash<QString, QByteArray> logos{{QStringLiteral("biz-1"), "logo-1"}};
    QSet<QString> clearedStored;
    QHash<QString, QByteArray> kept; // where the logo lives when this device has no copy
    bool fetchFails = false;
    ReportLogoCache cache({
        [&]() -> QCoro::Task<QString> {
            // While hang is set, the business id does not arrive until the gate opens.
            if (hang)
                co_await gate.wait();
            co_return QString(activeId); // a copy: the task takes what it returns
        },
        [&](const QString& id) { return cleared.contains(id); },
        [&](const QString& id) -> std::optional<QByteArray> {
            if (logos.contains(id))
                return logos.value(id);
            return std::nullopt;
        },
        [&](QString id) -> QCoro::Task<bool> { co_return clearedStored.contains(id); },
        [&](QString id) -> QCoro::Task<std::optional<QByteArray>> {
            if (fetchFails)
                throw std::runtime_error("offline");
            if (kept.contains(id))
                co_return kept.value(id);
            co_return std::nullopt;
        },
    });
    // Runs the cache's coroutine to its end and returns the result, so the steps can be written as
    // plain calls.
    auto prepare = [&](std::optional<QByteArray> given = {}) { return test::run(cache.prepareActiveBusinessLogo(given)); };

    EXPECT_EQ(prepare(), QByteArray("logo-1"));
    // The given bytes also replace the cached ones, which the next step depends on.
    EXPECT_EQ(prepare(QByteArray("given")), QByteArray("given")) << "given bytes win";
    hang = true;
    // The gate is still closed here, so the cache has to stop waiting on its own for this call to
    // return.
    EXPECT_EQ(prepare(), QByteArray("given")) << "slow business id: the cached logo";
    hang = false;
    cleared.insert(QStringLiteral("biz-1"));
    // The cleared mark outranks both the cached bytes and the copy of logo-1 that is still on the
    // device.
    EXPECT_EQ(prepare(), std::nullopt) << "a cleared logo is not shown from the cache";
    cleared.clear();
    activeId = QStringLiteral("biz-2");
    logos.insert(QStringLiteral("biz-1"), "logo-1");
    // The bytes cached for biz-1 must not appear on a report for biz-2.
    EXPECT_EQ(prepare(), std::nullopt) << "another business without a logo";
    // The cache moves on to the new business even though it has no logo to show.
    EXPECT_EQ(cache.cachedBusinessId(), QStringLiteral("biz-2"));

    kept.insert(QStringLiteral("biz-2"), "logo-2-from-storage");
    EXPECT_EQ(prepare(), QByteArray("logo-2-from-storage")) << "no copy on this device: fetched from where it is kept";
    fetchFails = true;
    // The fallback is allowed because the cached bytes belong to the business that is still
    // active.
    EXPECT_EQ(prepare(), QByteArray("logo-2-from-storage")) << "a failing fetch keeps the business's cached logo";
    fetchFails = false;
    clearedStored.insert(QStringLiteral("biz-2"));
    // The fetch would work again and the logo is still kept, yet the mark wins.
    EXPECT_EQ(prepare(), std::nullopt) << "the stored cleared mark counts too";
    // Opens the gate for the id lookup that was left waiting since the slow step.
    gate.release();
}

} // namespace
} // namespace tv
