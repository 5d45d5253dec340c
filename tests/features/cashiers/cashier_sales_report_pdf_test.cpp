// The cashier sales report PDF: one minus sign on every amount taken off, the bundled faces that
// draw Urdu names, its own words in the chosen language, the header once and a numbered footer
// on every page, and the bills' cells.
#include "core/documents/report_kit.h"
#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "features/cashiers/reports/cashier_sales_report_layout.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"
#include "support/money_printer.h"
#include "support/pdf_tools.h"
#include "support/report_pdf_test.h"
#include "support/test_app.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::rs;

// Non-ASCII on purpose: the tests look for these exact strings in the text read back from the PDF,
// so they match when the letters survive drawing, embedding and extraction.
const QString kUrduCustomer = QStringLiteral("محمد علی");
const QString kUrduCashier = QStringLiteral("عائشہ");

// The net is stored with the sign it is given; nothing here negates a return. isReturn sets both
// marks of a return bill, the status and the invoice it came from. A bill made without a party has
// neither party name nor customer id, which the cells test expects to read as Walk-in.
CashierBillRef bill(const char* number, Money net, QDateTime at, std::vector<CashierBillLine> lines = {}, bool isReturn = false,
                    std::optional<QString> party = {})
{
    auto b = std::make_shared<CashierBill>();
    b->id = QString::fromLatin1(number);
    b->invoiceNumber = QString::fromLatin1(number);
    b->effectiveNetTotal = net;
    b->createdAt = std::move(at);
    b->lines = std::move(lines);
    b->paymentMethod = QStringLiteral("cash");
    b->status = isReturn ? QStringLiteral("returned") : QStringLiteral("paid");
    if (isReturn)
        b->returnedFromInvoiceId = QStringLiteral("INV-1");
    b->partyName = std::move(party);
    b->cashierSlot = QStringLiteral("Morning Shift (08:00 AM - 04:00 PM)");
    return b;
}

// Aisha's day: a sale to an Urdu-named customer, a sale with a returned line worth 120, and a
// return bill stored with the negative net -500.
CashierSalesSummary aishasDay()
{
    // The bills fall at 10:15, 10:45 and 11:15 and are listed newest first below.
    const QDateTime at(QDate(2025, 3, 5), QTime(10, 15));
    CashierSalesSummary s;
    s.cashierName = kUrduCashier;
    // The totals are set by hand, not summed from the bills, so a changed bill needs its figures
    // changed here too. The sales are INV-1 and INV-2; the two returns are RET-3 and the returned
    // Tea line.
    s.billCount = 2;
    s.returnCount = 2;
    // These agree with the bills: returns 500 + 120 = 620, net 900 + 600 - 500 = 1000, gross 1000
    // + 620 = 1620. Cash is the two sales, 900 + 600 = 1500.
    s.grossSales = rs(1620);
    s.returnsTotal = rs(620);
    s.netSales = rs(1000);
    s.cashSales = rs(1500);
    // The returned Tea line has quantity -0.4 and its last field left at the default. The 120
    // expected in the Returns cell is therefore 0.4 x 300, worked out from quantity and price.
    s.invoices = {bill("RET-3", rs(-500), at.addSecs(3600), {}, true),
                  bill("INV-2", rs(600), at.addSecs(1800), {{QStringLiteral("Tea"), 2, rs(300), rs(600)}, {QStringLiteral("Tea"), -0.4, rs(300), {}}}),
                  bill("INV-1", rs(900), at, {{QStringLiteral("Sugar"), 3, rs(300), rs(900)}}, false, kUrduCustomer)};
    // Tea is left out of the products, so the figures line reads Products: 1. Sugar's total equals
    // the net of INV-1, and that is why "Rs. 900" is expected twice in the cells test.
    s.products = {{QStringLiteral("Sugar"), 3, rs(900), {at}, {QStringLiteral("INV-1")}}};
    s.timeSlots = {{QStringLiteral("Morning Shift (08:00 AM - 04:00 PM)"), 2, rs(1000)}};
    return s;
}

// A cashier who sold and took nothing back.
CashierSalesSummary bilalsDay()
{
    // The return figures and the product list stay at their defaults. That gives the "Returns (0):
    // Rs. 0" case and the report without a products table.
    CashierSalesSummary s;
    s.cashierName = QStringLiteral("Bilal");
    s.billCount = 1;
    s.grossSales = rs(250);
    s.netSales = rs(250);
    s.cashSales = rs(250);
    s.invoices = {bill("INV-9", rs(250), QDateTime(QDate(2025, 3, 5), QTime(17, 0)))};
    return s;
}

CashierSalesReportContent content(QList<CashierSalesSummary> summaries)
{
    // The slot filter is left unset and no logo is given; a test that needs a slot in the period
    // line sets it on the returned content.
    CashierSalesReportContent c;
    c.business.name = QStringLiteral("النور کریانہ");
    c.business.phone = QStringLiteral("0300-1234567");
    c.periodLabel = QStringLiteral("Today");
    c.summaries = std::move(summaries);
    c.generatedAt = QDateTime(QDate(2025, 3, 5), QTime(18, 30));
    return c;
}

class CashierSalesReportPdfTest : public test::ReportPdfTest {
protected:
    static ReportDocument layOut(const CashierSalesReportContent& c, const AppLocale& locale = {})
    {
        // Stops before the PDF is written, so tests built on this read the placed texts directly
        // and do not depend on pdftotext.
        return layOutCashierSalesReport(ReportKit(reportTheme()), c, locale);
    }
    // Every text of the document, page after page.
    static QStringList allTexts(const ReportDocument& doc)
    {
        // The entries stay separate, one for each placed text, so contains and count on the list
        // compare whole texts and not parts of them.
        QStringList texts;
        for (int i = 0; i < doc.pageCount(); ++i)
            texts += doc.texts(i);
        return texts;
    }
};

// Goes through the whole builder and reads the finished file back, unlike the tests below, which
// stop at the layout. Skipping without pdftotext also passes over the font check at the end.
TEST_F(CashierSalesReportPdfTest, AmountsTakenOffCarryOneMinusAndUrduNamesDraw)
{
    const QByteArray pdf = test::run(buildCashierSalesReportPdf(content({aishasDay(), bilalsDay()})));
    test::keepPdfForLooking(pdf, QStringLiteral("cashier_sales_report.pdf"));
    const std::optional<QString> text = test::foldedPdfText(pdf);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    // The return bill stored as -500: its Returns and Net cells, and no doubled sign anywhere.
    EXPECT_EQ(text->count(QStringLiteral("-Rs. 500")), 2) << text->toStdString();
    // Two spellings of a doubled sign are ruled out: a minus put before an already signed amount,
    // and two minuses in front of the symbol.
    EXPECT_FALSE(text->contains(QStringLiteral("-Rs. -"))) << text->toStdString();
    EXPECT_FALSE(text->contains(QStringLiteral("--Rs."))) << text->toStdString();
    // The total joins both kinds of return: 500 from the return bill and 120 from the returned
    // line of INV-2.
    EXPECT_TRUE(text->contains(QStringLiteral("Returns (2): -Rs. 620")));
    EXPECT_TRUE(text->contains(QStringLiteral("-Rs. 120"))) << "the returned line of INV-2 in its Returns cell";
    EXPECT_TRUE(text->contains(QStringLiteral("Returns (0): Rs. 0"))) << "nothing returned reads no minus";
    for (const QString& name : {kUrduCustomer, kUrduCashier, QStringLiteral("النور کریانہ")})
        EXPECT_TRUE(text->contains(name)) << name.toStdString() << " in " << text->toStdString();
    // The helper may give no answer, and then the check is passed over instead of failing.
    if (const std::optional<QStringList> unembedded = test::unembeddedFonts(pdf)) {
        EXPECT_EQ(*unembedded, QStringList{}) << "only the bundled faces, embedded";
    }
}

// Lays out Aisha alone, because Bilal's bill has no customer and no lines and would add to the
// Walk-in and "-" counts.
TEST_F(CashierSalesReportPdfTest, TheBillsCellsSayReturnsNetCustomerAndItems)
{
    const ReportDocument doc = layOut(content({aishasDay()}));
    const QStringList texts = allTexts(doc);
    struct Row {
        const char* what;
        QString text;
        int count;
    };
    // The counts are of whole texts: "-Rs. 500" inside a longer line is not counted, and "Rs. 900"
    // would not match "-Rs. 900". Walk-in comes from RET-3 and INV-2, which carry no party name.
    const Row rows[] = {
        {"the return bill's Returns and Net cells", QStringLiteral("-Rs. 500"), 2},
        {"a sale with a returned line: its Returns cell", QStringLiteral("-Rs. 120"), 1},
        {"a sale's own net", QStringLiteral("Rs. 900"), 2},  // its Net cell and Sugar's total
        {"a bill without party name or customer", QStringLiteral("Walk-in"), 2},
        {"the party name", kUrduCustomer, 1},
        {"the return bill's Items (no sold line) and INV-1's Returns (no returned line)", QStringLiteral("-"), 2},
        {"the figures line",
         QStringLiteral("Bills: 2 | Products: 1 | Gross: Rs. 1620 | Returns (2): -Rs. 620 | Cash: Rs. 1500 | Bank: Rs. 0 | Credit: Rs. 0"), 1},
        {"the net", QStringLiteral("Net Sales: Rs. 1000"), 1},
        {"the slots line", QStringLiteral("Slots: Morning Shift (08:00 AM - 04:00 PM): 2 bills (Rs. 1000)"), 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(texts.count(row.text), row.count) << row.what << ": " << row.text.toStdString() << "\n" << texts.join(u'|').toStdString();
}

TEST_F(CashierSalesReportPdfTest, TheHeaderOnceAndAFooterOnEveryPageInTheChosenLanguage)
{
    // The totals still say one bill of 250 while 160 bills follow. That is harmless here, since
    // this test checks titles, headers and footers and no amounts.
    CashierSalesSummary big = bilalsDay();
    big.invoices.clear();
    // One bill a minute from 09:00 to 11:39, with nets from 100 to 259, to fill several pages.
    for (int i = 0; i < 160; ++i)
        big.invoices.push_back(bill("INV", rs(100 + i), QDateTime(QDate(2025, 3, 5), QTime(9, 0)).addSecs(60 * i)));
    CashierSalesReportContent c = content({big});
    c.slotFilter = QStringLiteral("Evening Shift (04:00 PM - 12:00 AM)");
    for (const AppLocale& locale : {AppLocale{}, AppLocale{QStringLiteral("ur"), {}}}) {
        const ReportDocument doc = layOut(c, locale);
        // Three pages give a first, a middle and a last one, so the repeated header and footer are
        // also seen on a page that is neither end.
        ASSERT_GE(doc.pageCount(), 3);
        const QString title = translate(locale, kCashierReportTitle);
        // The labels are translated piece by piece, blanks and bar included, so these strings must
        // match the translation keys exactly. The period and the slot name are joined on as they
        // stand, untranslated.
        const QString period = translate(locale, QStringLiteral("Period: ")) + QStringLiteral("Today")
            + translate(locale, QStringLiteral(" | Slot: ")) + *c.slotFilter;
        EXPECT_TRUE(doc.texts(0).contains(title));
        EXPECT_TRUE(doc.texts(0).contains(period)) << doc.texts(0).join(u'|').toStdString();
        for (int page = 0; page < doc.pageCount(); ++page) {
            // Comparing with page == 0 checks both sides at once: the title is present on the
            // first page and absent from the later ones.
            EXPECT_EQ(doc.texts(page).contains(title), page == 0) << "page " << page;
            EXPECT_TRUE(doc.texts(page).contains(translate(locale, QStringLiteral("Page %1 of %2")).arg(page + 1).arg(doc.pageCount())))
                << "page " << page;
            EXPECT_TRUE(doc.texts(page).contains(translate(locale, QStringLiteral("Bill #")))) << "the bills' header again on page " << page;
        }
        if (locale.isUrdu()) {
            // Without this, a missing Urdu translation that fell back to English would still
            // satisfy the checks above, as they use the same translate call.
            EXPECT_NE(title, kCashierReportTitle);
            for (const QString& english : {kCashierReportTitle, QStringLiteral("Time & Slot"), QStringLiteral("Page 1 of")})
                EXPECT_FALSE(allTexts(doc).join(u'|').contains(english)) << english.toStdString();
        }
    }
}

TEST_F(CashierSalesReportPdfTest, NoProductsNoProductsTableAndTheLetterBoxWithoutLogo)
{
    CashierSalesReportContent c = content({bilalsDay()});
    // The blanks around the name and its small first letter are the point: the initial has to be
    // taken after trimming and then made a capital, giving "Z".
    c.business.name = QStringLiteral("  zain store ");
    const ReportDocument doc = layOut(c);
    const QStringList texts = allTexts(doc);
    EXPECT_FALSE(texts.contains(QStringLiteral("Products Sold by Bilal:")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Sale Times & Bills")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Bill #"))) << "the bills table still";
    EXPECT_TRUE(texts.contains(QStringLiteral("Z"))) << "the letter box's initial";
    // The date is written as year, month and day without separators, and the name carries no
    // extension.
    EXPECT_EQ(cashierSalesReportFileName(QDate(2025, 3, 5)), QStringLiteral("Cashier_Sales_Report_20250305"));
}

} // namespace
} // namespace tv
