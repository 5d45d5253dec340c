// The stock book as printed: its number rule, the low marks, which products a period lists, and
// the document read back with pdftotext.
#include "core/documents/report_painter.h"
#include "core/utils/clock.h"
#include "features/products/services/stock_book_report.h"
#include "support/pdf_tools.h"
#include "support/report_pdf_test.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The range starts at 9:15 and ends at 8:00, hours at which a shop day is neither beginning nor
// over. Comparing raw times would lose a product made early on the first day or late on the last,
// so these constants show whether whole days are used.
const QDateTime kStockFirstDay(QDate(2025, 3, 1), QTime(9, 15));
const QDateTime kStockLastDay(QDate(2025, 3, 31), QTime(8, 0));

// Prices are given in rupees as doubles and must be amounts that Money can hold, because the
// result is used without a check. The creation date lies inside the test period, so a product is
// listed unless its test moves it.
ProductModel stockItem(const char* name, double stock, double threshold, double buy, double sell)
{
    ProductModel p;
    p.id = QString::fromUtf8(name);
    p.name = QString::fromUtf8(name);
    p.stockQuantity = stock;
    p.lowStockThreshold = threshold;
    p.purchasePrice = *Money::fromDouble(buy);
    p.sellingPrice = *Money::fromDouble(sell);
    p.createdAt = QDateTime(QDate(2025, 3, 10), QTime(12, 0));
    return p;
}

TEST(StockBookReportTextTest, NumbersAttributesAndLowMarks)
{
    struct Row {
        double value;
        const char* want;
    };
    // The value is rounded to two decimals first, and the decimals go only if the result is whole:
    // 2.999 becomes 3.00 and then "3", while 2.994 stays "2.99". A tiny negative must not print as
    // "-0". 1250.125 is exact in binary, so it truly tests that a half rounds up.
    for (const Row& row : {Row{12.0, "12"}, Row{12.5, "12.50"}, Row{2.999, "3"}, Row{0.004, "0"}, Row{-0.004, "0"}, Row{-7, "-7"},
                           Row{2.994, "2.99"}, Row{1250.125, "1250.13"}}) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(stock_book_report::numberText(row.value).toStdString(), row.want);
    }
    struct MoneyRow {
        qint64 paisas;
        const char* want;
    };
    // Money is held in paisas, so 125050 reads "1250.50" and 5 reads "0.05". The sign goes before
    // the rupees, as in "-30.50".
    for (const MoneyRow& row : {MoneyRow{120000, "1200"}, MoneyRow{125050, "1250.50"}, MoneyRow{5, "0.05"}, MoneyRow{-3050, "-30.50"},
                                MoneyRow{0, "0"}, MoneyRow{123456789, "1234567.89"}}) {
        SCOPED_TRACE(row.paisas);
        EXPECT_EQ(stock_book_report::numberText(Money::fromPaisas(row.paisas)).toStdString(), row.want) << "no grouping";
    }
    // A missing attribute and one of only blanks look the same in print, a dash, so no cell is
    // left empty.
    EXPECT_EQ(stock_book_report::attributeText(std::nullopt), QStringLiteral("-"));
    EXPECT_EQ(stock_book_report::attributeText(QStringLiteral("   ")), QStringLiteral("-"));
    EXPECT_EQ(stock_book_report::attributeText(QStringLiteral("  GSK ")), QStringLiteral("GSK"));
}

TEST(StockBookReportTextTest, APeriodListsTheProductsCreatedOnItsWholeDays)
{
    struct Row {
        const char* what;
        QDateTime createdAt;
        bool listed;
    };
    // Each edge of the period is tried from both sides, a minute or a few hours apart, so a shift
    // of one day at either end shows.
    const Row table[] = {
        {"00:00 of the first day, though the range starts later", QDateTime(QDate(2025, 3, 1), QTime(0, 0)), true},
        {"23:59 of the day before", QDateTime(QDate(2025, 2, 28), QTime(23, 59)), false},
        {"23:30 of the last day", QDateTime(QDate(2025, 3, 31), QTime(23, 30)), true},
        {"00:00 of the day after", QDateTime(QDate(2025, 4, 1), QTime(0, 0)), false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        ProductModel p = stockItem("Tea", 1, 0, 1, 2);
        p.createdAt = row.createdAt;
        EXPECT_EQ(stock_book_report::productsIn({p}, kStockFirstDay, kStockLastDay, true).size(), row.listed ? 1 : 0);
        EXPECT_EQ(stock_book_report::productsIn({p}, kStockFirstDay, kStockLastDay, false).size(), 1) << "the whole book lists every product";
    }
    // An invalid date stands for a product whose creation time is not known.
    ProductModel undated = stockItem("Tea", 1, 0, 1, 2);
    undated.createdAt = QDateTime();
    // This uses the running clock, because an undated product is measured against it. The period
    // is widened to whole days, so the moments that pass between this reading and the call make no
    // difference within the day.
    const QDateTime now = Clock::instance().now();
    EXPECT_EQ(stock_book_report::productsIn({undated}, now.addDays(-1), now, true).size(), 1) << "no creation time counts as now";
    EXPECT_EQ(stock_book_report::productsIn({undated}, kStockFirstDay, kStockLastDay, true).size(), 0);
}

// Builds the real document, paints it to PDF and reads the text back, so these tests cover what a
// reader of the printed report would see as well as the layout.
class StockBookDocumentTest : public test::ReportPdfTest {
protected:
    // Returns the text of the PDF with each run of white space made one blank, so line breaks on
    // the page do not split a phrase looked for. An empty result means that no text could be read,
    // and the tests then skip. The laid-out document is handed over through kept when it is given.
    QString pdfText(const QList<ProductModel>& products, bool filterByDate, ReportDocument* kept = nullptr)
    {
        ReportDocument doc = test::run(buildStockBookPdfDoc(QStringLiteral("City Corner Store"), QStringLiteral("Rs."), products, kStockFirstDay,
                                                            kStockLastDay, filterByDate));
        // The PDF has to be painted before the document is moved into kept below; afterwards there
        // would be nothing left to paint.
        const QByteArray pdf = ReportPainter::toPdf(doc);
        test::keepPdfForLooking(pdf, QStringLiteral("stock_book.pdf"));
        if (kept)
            *kept = std::move(doc);
        return test::foldedPdfText(pdf).value_or(QString()).simplified();
    }
};

TEST_F(StockBookDocumentTest, PdfShowsTheColumnsRowsLowMarksAndTotals)
{
    ProductModel tea = stockItem("Tapal Tea", 12.5, 5, 80, 100);
    tea.categoryName = QStringLiteral("Grocery");
    tea.subCategoryName = QStringLiteral("Beverages");
    // A brand of blanks must print as a dash and the rack " K2 " without its blanks. The row check
    // at the end of this test reads both.
    tea.brandName = QStringLiteral("   ");
    tea.rackLocation = QStringLiteral(" K2 ");
    // At 0 with a threshold of 0: low. Sold under its cost: the profit falls.
    ProductModel soap = stockItem("Lux Soap", 0, 0, 50, 45);
    // Four in stock under a threshold of 5 is low, and selling at 450 what cost 500 takes 4 × 50 =
    // 200 off the profit.
    ProductModel ghee = stockItem("Dalda Ghee", 4, 5, 500, 450);
    // The last day at 23:30 is in the period; the day after is not.
    ProductModel late = stockItem("Late Rice", 2, 0, 100, 150);
    late.createdAt = QDateTime(QDate(2025, 3, 31), QTime(23, 30));
    // The price of 999 makes a mistake plain: were this product let in, the value would be 2997
    // higher.
    ProductModel after = stockItem("Next Day Oil", 3, 0, 100, 999);
    after.createdAt = QDateTime(QDate(2025, 4, 1), QTime(0, 0));
    ReportDocument doc;
    const QString text = pdfText({tea, soap, ghee, late, after}, true, &doc);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_GT(doc.pageSize.width(), doc.pageSize.height()) << "landscape";
    for (const char* want : {"City Corner Store - Daily / Period Stock Report", "Product Name", "Sub-Category", "Rack No.", "Qty", "Buy (Rs.)",
                             "Sell (Rs.)", "Value (Rs.)", "Tapal Tea", "Beverages", "K2", "12.50", "Rs. 1250", "0 (Low)", "4 (Low)", "Late Rice",
                             "Total Products", "Total Stock Value", "Est. Stock Profit", "Low Stock Items", "Powered by: Talvoro", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << " in " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Next Day Oil"))) << "created the day after the period";
    EXPECT_FALSE(text.contains(QStringLiteral("12.50 (Low)")));
    // Value 1250 + 0 + 1800 + 300 = 3350; profit 250 + 0 − 200 + 100 = 150; two low (soap and ghee; rice at 2 of 0 is not).
    const QStringList runs = doc.texts(0);
    // In the laid-out texts a total's value comes right after its label. If the label is missing,
    // indexOf gives -1 and the first text of the page is compared instead, so the check fails
    // without reading outside the list.
    const auto after_ = [&runs](const char* label) { return runs.value(runs.indexOf(QString::fromUtf8(label)) + 1).toStdString(); };
    EXPECT_EQ(after_("Total Products"), "4");
    EXPECT_EQ(after_("Total Stock Value"), "Rs. 3350");
    EXPECT_EQ(after_("Est. Stock Profit"), "Rs. 150");
    EXPECT_EQ(after_("Low Stock Items"), "2");
    // The blank brand reads "-": Tapal's row, cell by cell.
    const qsizetype row = runs.indexOf(QStringLiteral("Tapal Tea"));
    // The row is read from this position on, so a missing name must stop the test here.
    ASSERT_GE(row, 0);
    EXPECT_EQ(runs.mid(row, 5).join(u'|').toStdString(), "Tapal Tea|Grocery|Beverages|-|K2");
}

TEST_F(StockBookDocumentTest, EmptyBookLongBookAndExactFractions)
{
    ReportDocument doc;
    // An empty book still gives a document with its title, a line saying that there is nothing,
    // and totals of zero.
    const QString empty = pdfText({}, false, &doc);
    if (empty.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(empty.contains(QStringLiteral("City Corner Store - Whole Stock Book Report")));
    EXPECT_TRUE(empty.contains(QStringLiteral("No products found in inventory")));
    const QStringList runs = doc.texts(0);
    EXPECT_EQ(runs.value(runs.indexOf(QStringLiteral("Total Stock Value")) + 1), QStringLiteral("Rs. 0"));
    EXPECT_EQ(runs.value(runs.indexOf(QStringLiteral("Total Products")) + 1), QStringLiteral("0"));

    // Prices of 10.10 and 10.20: the rows sum exactly to 30.50 (a sum of doubles makes 30.4999…).
    QList<ProductModel> many;
    // Every third item, 30 of the 90, sells at 10.10 and the other 60 at 10.20, each with one in
    // stock and a cost of 10.
    for (int i = 0; i < 90; ++i)
        many.append(stockItem(qPrintable(QStringLiteral("Item %1").arg(i)), 1, 0, 10, i % 3 == 0 ? 10.10 : 10.20));
    const QString longText = pdfText(many, false, &doc);
    // Fewer than three pages would leave the repeated header and the page count hardly tested, and
    // the loop below relies on them.
    ASSERT_GE(doc.pageCount(), 3);
    // Pages are printed from 1 but looked up from 0, hence the page - 1 below.
    for (int page = 1; page <= doc.pageCount(); ++page) {
        const QString footer = QStringLiteral("Page %1 of %2").arg(page).arg(doc.pageCount());
        EXPECT_TRUE(longText.contains(footer)) << footer.toStdString();
        EXPECT_TRUE(doc.findText(page - 1, QStringLiteral("Whole Stock Book Report"))) << "the header on page " << page;
    }
    EXPECT_TRUE(longText.contains(QStringLiteral("Item 89")));
    // The totals stand at the end of the book, so they are looked for on its last page.
    const QStringList last = doc.texts(doc.pageCount() - 1);
    // 30 × 10.10 + 60 × 10.20 = 915.00 value; the profit is the paisas above cost: 30 × 0.10 + 60 × 0.20 = 15.
    EXPECT_EQ(last.value(last.indexOf(QStringLiteral("Total Stock Value")) + 1), QStringLiteral("Rs. 915"));
    EXPECT_EQ(last.value(last.indexOf(QStringLiteral("Est. Stock Profit")) + 1), QStringLiteral("Rs. 15"));
    EXPECT_TRUE(longText.contains(QStringLiteral("Rs. 10.10")));

    // The smallest list that shows the fraction: 10.10 + 10.20 + 10.20 is 30.50, and the profit is
    // 0.10 + 0.20 + 0.20 = 0.50.
    QList<ProductModel> three{stockItem("A", 1, 0, 10, 10.10), stockItem("B", 1, 0, 10, 10.20), stockItem("C", 1, 0, 10, 10.20)};
    (void)pdfText(three, false, &doc);
    // These figures come from the layout itself, so the text read back from the PDF is not needed
    // here.
    const QStringList small = doc.texts(0);
    EXPECT_EQ(small.value(small.indexOf(QStringLiteral("Total Stock Value")) + 1), QStringLiteral("Rs. 30.50"));
    EXPECT_EQ(small.value(small.indexOf(QStringLiteral("Est. Stock Profit")) + 1), QStringLiteral("Rs. 0.50"));
}

} // namespace
} // namespace tv
