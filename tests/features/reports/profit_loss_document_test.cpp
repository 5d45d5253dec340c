/*
 * Checks the printed profit and loss statement at three depths. Plain helpers come first: the text
 * of an amount and the name of the file. The fixture then builds statements from a few numbers,
 * turns them into a ReportDocument and reads back its text runs, colours, rectangles and page
 * bounds. The last test paints a document to PDF bytes and searches the text that pdftotext
 * extracts from them. Because texts, colours and positions are compared with literals, a change of
 * wording or layout in the document has to be made here as well.
 */
#include "core/documents/report_painter.h"
#include "features/reports/services/profit_loss_document.h"
#include "support/fake_clock.h"
#include "support/pdf_tools.h"
#include "support/report_pdf_test.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Dereferences the result of fromDouble without a check, so pass it only amounts that Money can
// hold.
Money pnlTestRs(double amount)
{
    return *Money::fromDouble(amount);
}

TEST(ProfitLossDocumentTest, AmountsAreWholeUnitsWithTheSignOfTheValue)
{
    struct Row {
        double amount;
        const char* want;
    };
    // Halves round away from zero on both sides: 1234.5 gives 1235 and -1234.5 gives -1235, while
    // 1234.49 falls to 1234. The sign is taken from the value before rounding, which is why -0.4
    // prints as "-Rs. 0" and a true zero has no minus.
    const Row table[] = {
        {12500, "Rs. 12500"}, {-300, "-Rs. 300"},   {0, "Rs. 0"},         {1234.5, "Rs. 1235"},     {1234.49, "Rs. 1234"},
        {-1234.5, "-Rs. 1235"}, {-0.4, "-Rs. 0"}, {1234567.8, "Rs. 1234568"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.amount);
        EXPECT_EQ(profit_loss_document::amountText(QStringLiteral("Rs."), pnlTestRs(row.amount)), QString::fromUtf8(row.want));
    }
    // Each of the four characters in "/../" becomes one underscore, so a business name cannot add
    // a folder to the path. A name of blanks alone falls back to My_Business.
    EXPECT_EQ(profit_loss_document::fileName(QStringLiteral("Ali/../Traders")), QStringLiteral("Ali____Traders_PnL.pdf"));
    EXPECT_EQ(profit_loss_document::fileName(QStringLiteral("  ")), QStringLiteral("My_Business_PnL.pdf"));
}

class ProfitLossPdfTest : public test::ReportPdfTest {
protected:
    ReportDocument build(const ProfitLossStatement& s)
    {
        return test::run(buildProfitLossPdfDoc(QStringLiteral("Ali Traders"), QStringLiteral("Rs."), s));
    }

    // Derives the totals from the three inputs so that they always agree. Revenue 10000, cost 4000
    // and categories 2000, -500 and 1000 give gross profit 6000, expenses 2500 and net profit
    // 3500.
    static ProfitLossStatement statement(double revenue, double cogs, QList<CategoryAmount> categories = {})
    {
        ProfitLossStatement s;
        s.revenue = pnlTestRs(revenue);
        s.cogs = pnlTestRs(cogs);
        s.grossProfit = s.revenue - s.cogs;
        for (const CategoryAmount& c : categories)
            s.expenses += c.amount;
        // The move comes after the loop above, which still reads the list to add up the expenses.
        s.expenseByCategory = std::move(categories);
        s.netProfit = s.grossProfit - s.expenses;
        s.range = {QDateTime(QDate(2025, 3, 5), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59))};
        return s;
    }

    // The run painted after the label's: its amount at the right of the same line.
    static std::optional<ReportTextRun> amountOf(const ReportDocument& doc, int page, const QString& label)
    {
        const QList<ReportTextRun> runs = doc.textRuns(page);
        // Stops one run early, so a label that ends the page gives nullopt instead of a read past
        // the list. The text must match whole: a category's label needs its two leading spaces.
        for (int i = 0; i + 1 < runs.size(); ++i)
            if (runs[i].text == label)
                return runs[i + 1];
        return std::nullopt;
    }

    // Looks for the box behind the result, which stands on the last page, and returns the first
    // fill there that is one of the given colours. Other rectangles are passed over; nullopt means
    // neither colour was painted.
    static std::optional<QColor> boxFill(const ReportDocument& doc, const QList<QColor>& fills)
    {
        for (const ReportItem& item : doc.pages.last().items)
            if (const auto* rect = std::get_if<ReportRect>(&item); rect && fills.contains(rect->fill))
                return rect->fill;
        return std::nullopt;
    }

    // Gives the "Generated: 02 Apr 2025" line a fixed date, one outside the statement's own range
    // so the two cannot be confused.
    test::FakeClock clock{QDateTime(QDate(2025, 4, 2), QTime(9, 30))};
};

// Written out as numbers, so a changed colour in the document fails here instead of changing the
// expectation along with it.
const QColor kPnlTestRed{0xF4, 0x43, 0x36};
const QColor kPnlTestGreen{0x4C, 0xAF, 0x50};
const QColor kPnlTestProfitFill{0xE8, 0xF5, 0xE9};
const QColor kPnlTestLossFill{0xFF, 0xEB, 0xEE};

TEST_F(ProfitLossPdfTest, LinesInOrderWithCostsTakenOffAndTheirColours)
{
    // A refund booked as an expense (-500) prints as a positive amount in grey.
    const ReportDocument doc =
        build(statement(10000, 4000, {{QStringLiteral("Rent"), pnlTestRs(2000)}, {QStringLiteral("Refund"), pnlTestRs(-500)}, {QStringLiteral("Tea"), pnlTestRs(1000)}}));
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.texts(0);
    const QStringList want{QStringLiteral("ALI TRADERS"),
                           QStringLiteral("Financial Statement"),
                           QStringLiteral("Generated: 02 Apr 2025"),
                           QStringLiteral("PROFIT & LOSS STATEMENT"),
                           QStringLiteral("05 Mar 2025 - 31 Mar 2025"),
                           QStringLiteral("Revenue (Paid Invoices & Sales)"),
                           QStringLiteral("Rs. 10000"),
                           QStringLiteral("Cost of Goods Sold (COGS)"),
                           QStringLiteral("-Rs. 4000"),
                           QStringLiteral("GROSS PROFIT"),
                           QStringLiteral("Rs. 6000"),
                           QStringLiteral("Operating Expenses"),
                           QStringLiteral("-Rs. 2500"),
                           QStringLiteral("  Rent"),
                           QStringLiteral("-Rs. 2000"),
                           QStringLiteral("  Refund"),
                           QStringLiteral("Rs. 500"),
                           QStringLiteral("  Tea"),
                           QStringLiteral("-Rs. 1000"),
                           QStringLiteral("NET INCOME"),
                           QStringLiteral("Rs. 3500"),
                           QStringLiteral("Powered by: Talvoro · Financial Reports")};
    // Index of the last line found. Each search starts just after it, which checks the order but
    // allows other texts in between.
    qsizetype at = -1;
    for (const QString& w : want) {
        const qsizetype next = texts.indexOf(w, at + 1);
        EXPECT_GT(next, at) << w.toStdString() << " after the line before it in " << texts.join(u'|').toStdString();
        // A missing line gives -1; keeping the larger index lets the remaining lines still be
        // checked from the last one found.
        at = std::max(at, next);
    }
    struct Colour {
        const char* label;
        QColor want;
    };
    const Colour colours[] = {{"Revenue (Paid Invoices & Sales)", kPdfDark}, {"Cost of Goods Sold (COGS)", kPnlTestRed}, {"GROSS PROFIT", kPdfDark},
                              {"  Rent", kPnlTestRed},                           {"  Refund", kPdfGrey},          {"NET INCOME", kPnlTestGreen}};
    for (const Colour& c : colours) {
        SCOPED_TRACE(c.label);
        const std::optional<ReportTextRun> amount = amountOf(doc, 0, QString::fromUtf8(c.label));
        ASSERT_TRUE(amount);
        EXPECT_EQ(amount->color, c.want);
    }
    EXPECT_EQ(boxFill(doc, {kPnlTestProfitFill, kPnlTestLossFill}), kPnlTestProfitFill);
}

TEST_F(ProfitLossPdfTest, ZeroCostsNoCategoriesAndTheSignOfTheResult)
{
    struct Row {
        const char* what;
        double revenue;
        double cogs;
        QString net;
        QColor netColour;
        QColor fill;
    };
    const Row table[] = {
        {"break-even counts as a profit", 0, 0, QStringLiteral("Rs. 0"), kPnlTestGreen, kPnlTestProfitFill},
        {"a loss", 1000, 2500, QStringLiteral("-Rs. 1500"), kPnlTestRed, kPnlTestLossFill},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        const ReportDocument doc = build(statement(row.revenue, row.cogs));
        const std::optional<ReportTextRun> net = amountOf(doc, 0, QStringLiteral("NET INCOME"));
        ASSERT_TRUE(net);
        EXPECT_EQ(net->text, row.net);
        EXPECT_EQ(net->color, row.netColour);
        EXPECT_EQ(boxFill(doc, {kPnlTestProfitFill, kPnlTestLossFill}), row.fill);
        // No category: the expenses' amount is followed by the result.
        const QStringList texts = doc.texts(0);
        // The label is followed by its amount and then by the next label, hence + 2. value()
        // returns an empty string past the end, so a short list fails the comparison instead of
        // reading out of bounds.
        EXPECT_EQ(texts.value(texts.indexOf(QStringLiteral("Operating Expenses")) + 2), QStringLiteral("NET INCOME"));
    }
    // A cost of zero is neither red nor negative: it prints grey and without a minus.
    const ReportDocument noCosts = build(statement(800, 0));
    const std::optional<ReportTextRun> cogs = amountOf(noCosts, 0, QStringLiteral("Cost of Goods Sold (COGS)"));
    ASSERT_TRUE(cogs);
    EXPECT_EQ(cogs->text, QStringLiteral("Rs. 0"));
    EXPECT_EQ(cogs->color, kPdfGrey);
}

TEST_F(ProfitLossPdfTest, ManyCategoriesRunOntoPagesThatKeepTheirHeadAndFooterInsideTheMargins)
{
    QList<CategoryAmount> categories;
    // Seventy lines are meant to overflow one page; the assertion on the page count below makes
    // sure they do, or the checks per page would prove little.
    for (int i = 1; i <= 70; ++i)
        categories.append({QStringLiteral("Category %1").arg(i), pnlTestRs(i)});
    const ReportDocument doc = build(statement(100000, 20000, categories));
    ASSERT_GE(doc.pageCount(), 2);
    for (int page = 0; page < doc.pageCount(); ++page) {
        SCOPED_TRACE(page);
        const QStringList texts = doc.texts(page);
        EXPECT_TRUE(texts.contains(QStringLiteral("PROFIT & LOSS STATEMENT")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(doc.pageCount())));
        for (const ReportItem& item : doc.pages[page].items) {
            // Every painted item must keep 30 units from each edge of the page; the 0.01 absorbs
            // rounding in the floating-point bounds.
            const QRectF box = boundsOf(item);
            EXPECT_GE(box.left(), 30 - 0.01);
            EXPECT_LE(box.right(), doc.pageSize.width() - 30 + 0.01);
            EXPECT_GE(box.top(), 30 - 0.01);
            EXPECT_LE(box.bottom(), doc.pageSize.height() - 30 + 0.01);
        }
    }
    // Gives the first page holding exactly this text, or -1. A missing text therefore fails all
    // three expectations below, and "Category 1" is not confused with "Category 10".
    const auto pageOf = [&](const QString& text) {
        for (int page = 0; page < doc.pageCount(); ++page)
            if (doc.texts(page).contains(text))
                return page;
        return -1;
    };
    EXPECT_EQ(pageOf(QStringLiteral("  Category 1")), 0);
    EXPECT_GT(pageOf(QStringLiteral("  Category 70")), 0);
    EXPECT_EQ(pageOf(QStringLiteral("NET INCOME")), doc.pageCount() - 1);
    test::keepPdfForLooking(ReportPainter::toPdf(doc), QStringLiteral("profit_loss_statement.pdf"));
}

TEST_F(ProfitLossPdfTest, PrintedPdfHoldsEveryLineItsResultAndOnePageNumberPerPage)
{
    // Fractions of a rupee as the books keep them: the lines print whole rupees of the exact
    // paisa amounts, the result that of the exact sums (10000.30 - 4000.10 - 3000.30 = 2999.90).
    QList<CategoryAmount> categories{{QStringLiteral("Rent"), pnlTestRs(1000.1)}, {QStringLiteral("Tea"), pnlTestRs(2000.2)}};
    // Zero amounts push the statement onto a second page without changing its sums.
    for (int i = 1; i <= 60; ++i)
        categories.append({QStringLiteral("Sundry %1").arg(i), Money()});
    const ProfitLossStatement s = statement(10000.3, 4000.1, categories);
    ASSERT_EQ(s.netProfit, pnlTestRs(2999.9));
    const ReportDocument doc = build(s);
    ASSERT_GE(doc.pageCount(), 2);
    const QByteArray pdf = ReportPainter::toPdf(doc);
    const std::optional<QString> text = test::foldedPdfText(pdf);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    // Folds line breaks and runs of blanks into single spaces, so a label and its amount can be
    // found with plain searches.
    const QString flat = text->simplified();
    struct Line {
        const char* label;
        const char* amount;
    };
    const Line lines[] = {{"Revenue (Paid Invoices & Sales)", "Rs. 10000"}, {"Cost of Goods Sold (COGS)", "-Rs. 4000"},
                          {"GROSS PROFIT", "Rs. 6000"},                      {"Operating Expenses", "-Rs. 3000"},
                          {"Rent", "-Rs. 1000"},                             {"Tea", "-Rs. 2000"},
                          {"Sundry 60", "Rs. 0"},                            {"NET INCOME", "Rs. 3000"}};
    // Near each other: pdftotext reads a line's larger amount before its label now and then, and
    // the band's range between the first line's label and its amount.
    for (const Line& l : lines) {
        SCOPED_TRACE(l.label);
        const QString label = QLatin1String(l.label);
        // The closing space keeps "Rs. 1000" from matching the beginning of "Rs. 10000".
        const QString amount = QLatin1String(l.amount) + u' ';
        const qsizetype at = flat.indexOf(label + u' ');
        ASSERT_GE(at, 0) << flat.toStdString();
        // The window opens one amount's length before the label, clamped to the start of the text,
        // and closes 40 characters after it. For "Tea" and "-Rs. 2000 " that is 10 characters
        // before and 43 from the label's start.
        const qsizetype from = std::max<qsizetype>(0, at - amount.size());
        EXPECT_TRUE(flat.mid(from, at - from + label.size() + 40).contains(amount)) << flat.mid(from, 120).toStdString();
    }
    for (int page = 1; page <= doc.pageCount(); ++page)
        EXPECT_EQ(flat.count(QStringLiteral("Page %1 of %2").arg(page).arg(doc.pageCount())), 1) << page;
    EXPECT_EQ(flat.count(QStringLiteral("PROFIT & LOSS STATEMENT")), doc.pageCount()) << "the head on every page";
}

} // namespace
} // namespace tv
