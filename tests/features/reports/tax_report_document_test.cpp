/*
 * Tests how a tax report becomes a printable document, down to its amount texts, page texts and
 * PDF. The tests fill a TaxReport and a list of bills by hand, pass both through build() and
 * compare the texts of the resulting pages in reading order. Report totals, months and bills are
 * separate inputs here, so a test can tell which of them a printed figure came from. A fixed clock
 * supplies the printed day. The last test goes one step further and reads the text back out of the
 * painted PDF, which needs pdftotext on the machine.
 */
#include "core/documents/report_painter.h"
#include "features/reports/services/tax_report_document.h"
#include "support/fake_clock.h"
#include "support/pdf_tools.h"
#include "support/report_pdf_test.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The conversion's result is dereferenced without a check, so pass amounts that Money::fromDouble
// can represent.
Money taxTestRs(double amount)
{
    return *Money::fromDouble(amount);
}

TEST(TaxReportDocumentTest, AmountsAreWholeUnitsWithTheSignAfterTheSymbol)
{
    struct Row {
        double amount;
        const char* want;
    };
    // Halves round away from zero: 249.5 gives 250 and -249.5 gives -250. An amount that rounds to
    // zero loses its sign, so -0.4 prints "Rs. 0" and not "Rs. -0".
    const Row table[] = {{1500, "Rs. 1500"}, {-250, "Rs. -250"},   {249.5, "Rs. 250"}, {-249.5, "Rs. -250"},
                         {0, "Rs. 0"},       {-0.4, "Rs. 0"},      {1234567.4, "Rs. 1234567"}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.amount);
        EXPECT_EQ(tax_report_document::amountText(QStringLiteral("Rs."), taxTestRs(row.amount)), QString::fromUtf8(row.want));
    }
    EXPECT_EQ(tax_report_document::fileName(QStringLiteral("Ali Traders")), QStringLiteral("Ali_Traders_TaxReport.pdf"));
    // An empty business name falls back to a fixed one, so the file name does not begin with a
    // bare underscore.
    EXPECT_EQ(tax_report_document::fileName(QString()), QStringLiteral("My_Business_TaxReport.pdf"));
}

class TaxReportPdfTest : public test::ReportPdfTest {
protected:
    // Runs the asynchronous builder to its end and hands back the document. The range is the same
    // for all callers, February and March 2025, and the bills passed in are printed as given.
    ReportDocument build(const TaxReport& report, const QList<TaxInvoiceEntry>& invoices)
    {
        const ReportDateRange range{QDateTime(QDate(2025, 2, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59))};
        return test::run(buildTaxReportPdfDoc(QStringLiteral("Ali Traders"), QStringLiteral("Rs."), range, report, invoices));
    }

    // The amount before tax is derived from the other two, so a bill's three figures agree exactly
    // before rounding. `day` is a day of March 2025 and has to lie in 1 to 31.
    static TaxInvoiceEntry invoice(const QString& number, int day, std::optional<QString> customer, double total, double tax)
    {
        TaxInvoiceEntry e;
        e.invoiceId = number.toLower();
        e.invoiceNumber = number;
        e.date = QDateTime(QDate(2025, 3, day), QTime(14, 5));
        e.customerName = std::move(customer);
        e.total = taxTestRs(total);
        e.tax = taxTestRs(tax);
        e.preTaxAmount = e.total - e.tax;
        return e;
    }

    // The texts of the page from the first one equal to `from` on.
    static QStringList textsFrom(const ReportDocument& doc, int page, const QString& from)
    {
        // The match is on a whole text, so "Mar 2025" finds the month's row and not a bill's "04
        // Mar 2025". If `from` is missing, indexOf gives -1 and mid(-1) returns the full list, so
        // the comparison then shows the top of the page.
        const QStringList texts = doc.texts(page);
        return texts.mid(texts.indexOf(from));
    }

    // Two days after the range ends, so the "Generated: 02 Apr 2025" line can't be mistaken for a
    // date of the range.
    test::FakeClock clock{QDateTime(QDate(2025, 4, 2), QTime(9, 30))};
};

TEST_F(TaxReportPdfTest, EmptyReportPrintsZeroTotalsAndBothTablesWithTheirHeadsOnly)
{
    const ReportDocument doc = build(TaxReport{}, {});
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList want{QStringLiteral("ALI TRADERS"),       QStringLiteral("Tax Report"),        QStringLiteral("Generated: 02 Apr 2025"),
                           QStringLiteral("TAX REPORT (GST / SALES TAX)"),
                           QStringLiteral("Total Tax Collected"), QStringLiteral("Rs. 0"),          QStringLiteral("Pre-Tax Sales"),
                           QStringLiteral("Rs. 0"),             QStringLiteral("Gross Sales"),       QStringLiteral("Rs. 0"),
                           QStringLiteral("MONTHLY BREAKDOWN"), QStringLiteral("Month"),             QStringLiteral("Invoices"),
                           QStringLiteral("Subtotal"),          QStringLiteral("Tax Amount"),        QStringLiteral("INVOICE-LEVEL TAX DETAILS"),
                           QStringLiteral("Invoice #"),         QStringLiteral("Date"),              QStringLiteral("Customer"),
                           QStringLiteral("Subtotal"),          QStringLiteral("Tax"),               QStringLiteral("Total"),
                           QStringLiteral("Powered by: Talvoro")};
    const QStringList texts = doc.texts(0);
    // Skips the first text, the initial drawn in the brand tile, and compares as many texts as
    // `want` holds. Joining both sides makes a failure show the two sequences in full.
    EXPECT_EQ(texts.mid(1, want.size()).join(u'|'), want.join(u'|')) << "after the brand tile's initial";
    // The band names no range: the only date on the page is the day it was made.
    EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("2025 -")));
}

TEST_F(TaxReportPdfTest, MonthsKeepTheReportsOrderAndBillsWithoutCustomerAreWalkIn)
{
    TaxReport report;
    // Deliberately not the sum of the months: 120 + 50.5 is 170.5, which would print as 171. The
    // expected "Rs. 170" therefore shows that the tile takes the report's own total.
    report.totalTax = taxTestRs(170);
    report.preTaxSales = taxTestRs(1730);
    report.grossSales = taxTestRs(1900);
    report.invoiceCount = 2;
    // Given latest first: the document prints them as they come.
    report.months = {{QStringLiteral("2025-03"), QStringLiteral("Mar 2025"), taxTestRs(120), taxTestRs(1080), 1},
                     {QStringLiteral("2025-02"), QStringLiteral("Feb 2025"), taxTestRs(50.5), taxTestRs(649.5), 1}};
    const QList<TaxInvoiceEntry> invoices{invoice(QStringLiteral("INV-7"), 4, QStringLiteral("Khalid"), 1200, 120),
                                          invoice(QStringLiteral("INV-8"), 5, std::nullopt, 700, 50.5)};
    const ReportDocument doc = build(report, invoices);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(textsFrom(doc, 0, QStringLiteral("Total Tax Collected")).mid(0, 6),
              (QStringList{QStringLiteral("Total Tax Collected"), QStringLiteral("Rs. 170"), QStringLiteral("Pre-Tax Sales"), QStringLiteral("Rs. 1730"),
                           QStringLiteral("Gross Sales"), QStringLiteral("Rs. 1900")}));
    // Four cells a month: name, number of bills, amount before tax, tax. February's 649.5 and 50.5
    // round up to 650 and 51.
    EXPECT_EQ(textsFrom(doc, 0, QStringLiteral("Mar 2025")).mid(0, 8),
              (QStringList{QStringLiteral("Mar 2025"), QStringLiteral("1"), QStringLiteral("Rs. 1080"), QStringLiteral("Rs. 120"),
                           QStringLiteral("Feb 2025"), QStringLiteral("1"), QStringLiteral("Rs. 650"), QStringLiteral("Rs. 51")}));
    // Two rows of six cells, then the stamp, so nothing such as a sum row may come between. Cells
    // round one by one: INV-8 prints 650 and 51 beside a total of 700, though the rounded parts
    // add up to 701.
    EXPECT_EQ(textsFrom(doc, 0, QStringLiteral("INV-7")).mid(0, 13),
              (QStringList{QStringLiteral("INV-7"), QStringLiteral("04 Mar 2025"), QStringLiteral("Khalid"), QStringLiteral("Rs. 1080"),
                           QStringLiteral("Rs. 120"), QStringLiteral("Rs. 1200"), QStringLiteral("INV-8"), QStringLiteral("05 Mar 2025"),
                           QStringLiteral("Walk-in"), QStringLiteral("Rs. 650"), QStringLiteral("Rs. 51"), QStringLiteral("Rs. 700"),
                           QStringLiteral("Powered by: Talvoro")}));
    test::keepPdfForLooking(ReportPainter::toPdf(doc), QStringLiteral("tax_report.pdf"));
}

TEST_F(TaxReportPdfTest, LongBillListRunsOverPagesUnderTheSameHeadAndEndsWithTheStamp)
{
    QList<TaxInvoiceEntry> invoices;
    // 1 + i % 28 keeps the day within 1 to 28, which is valid in March for all 200 bills.
    for (int i = 1; i <= 200; ++i)
        invoices.append(invoice(QStringLiteral("INV-%1").arg(i), 1 + i % 28, QStringLiteral("Customer %1").arg(i), 100 + i, 10));
    TaxReport report;
    report.invoiceCount = 200;
    const ReportDocument doc = build(report, invoices);
    ASSERT_GE(doc.pageCount(), 3);
    qsizetype bills = 0;
    for (int page = 0; page < doc.pageCount(); ++page) {
        SCOPED_TRACE(page);
        const QStringList texts = doc.texts(page);
        EXPECT_TRUE(texts.contains(QStringLiteral("TAX REPORT (GST / SALES TAX)")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Invoice #"))) << "the bills' columns are named on every page";
        EXPECT_TRUE(texts.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(doc.pageCount())));
        // Counts bill numbers over all pages. The dash in the prefix keeps out the "Invoice #"
        // column title and the "INVOICE-LEVEL TAX DETAILS" heading.
        bills += std::count_if(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(QStringLiteral("INV-")); });
    }
    // A bill lost or printed twice at a page break would move the sum away from 200.
    EXPECT_EQ(bills, 200);
    const QStringList last = doc.texts(doc.pageCount() - 1);
    EXPECT_LT(last.indexOf(QStringLiteral("INV-200")), last.indexOf(QStringLiteral("Powered by: Talvoro")));
}

TEST_F(TaxReportPdfTest, PrintedPdfHoldsTheTotalsMonthsBillsAndOnePageNumberPerPage)
{
    // Paisa fractions as the bills keep them: every cell prints whole rupees of its exact amount.
    QList<TaxInvoiceEntry> invoices{invoice(QStringLiteral("INV-1"), 3, QStringLiteral("Khalid"), 1180.5, 180.1),
                                    invoice(QStringLiteral("INV-2"), 4, std::nullopt, 590.2, 90.2)};
    // Adds 118 bills of 100 without tax, enough to fill more than one page while leaving the tax
    // total to the first two bills: 180.1 + 90.2 = 270.3.
    for (int i = 3; i <= 120; ++i)
        invoices.append(invoice(QStringLiteral("INV-%1").arg(i), 5 + i % 20, QStringLiteral("Ali"), 100, 0));
    TaxReport report;
    report.totalTax = taxTestRs(270.3);
    // 1180.5 + 590.2 = 1770.7 for the first two bills, plus 11800 for the other 118.
    report.grossSales = taxTestRs(1770.7) + taxTestRs(100) * 118;
    report.preTaxSales = report.grossSales - report.totalTax;
    report.invoiceCount = int(invoices.size());
    // The initializer takes tax before the pre-tax amount, while the table prints them the other
    // way round: "120 Rs. 13300 Rs. 270".
    report.months = {{QStringLiteral("2025-03"), QStringLiteral("Mar 2025"), report.totalTax, report.preTaxSales, report.invoiceCount}};
    const ReportDocument doc = build(report, invoices);
    ASSERT_GE(doc.pageCount(), 2);
    const std::optional<QString> text = test::foldedPdfText(ReportPainter::toPdf(doc));
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    // Collapses line breaks and runs of spaces to single spaces, so an expected text can span
    // cells and lines. INV-1 again shows rounding by cell: 1000.4, 180.1 and 1180.5 print as 1000,
    // 180 and 1181.
    const QString flat = text->simplified();
    // pdftotext reads the tiles' labels before their values and the month's name before its
    // column titles: gross 13570.70, pre-tax 13300.40.
    for (const QString& want : {QStringLiteral("Total Tax Collected Pre-Tax Sales Gross Sales Rs. 270 Rs. 13300 Rs. 13571"),
                                QStringLiteral("Tax Amount 120 Rs. 13300 Rs. 270"),
                                QStringLiteral("INV-1 03 Mar 2025 Khalid Rs. 1000 Rs. 180 Rs. 1181"),
                                QStringLiteral("INV-2 04 Mar 2025 Walk-in Rs. 500 Rs. 90 Rs. 590"), QStringLiteral("INV-120")})
        EXPECT_TRUE(flat.contains(want)) << want.toStdString() << " in " << flat.left(1500).toStdString();
    // The " of" after the number keeps "Page 1" from also matching "Page 11", so a count of one
    // means one page number for each page.
    for (int page = 1; page <= doc.pageCount(); ++page)
        EXPECT_EQ(flat.count(QStringLiteral("Page %1 of %2").arg(page).arg(doc.pageCount())), 1) << page;
}

} // namespace
} // namespace tv
