/*
 * Checks the bill book report from its sums and cell texts up to the finished PDF. The plain tests
 * call the bill_book_report functions on hand-made bills, mostly through tables of input and
 * expected output. The fixture tests build a whole document for March 2025, then look at it twice:
 * as the text runs of a page, and as words read back from the painted PDF. Reading the PDF needs
 * the pdftotext tool, so those tests check what they can beforehand and skip the rest without it.
 * The small builders at the top supply the bills, and a case changes just the fields it is about.
 */
#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "features/reports/services/bill_book_report.h"
#include "support/pdf_tools.h"
#include "support/test_app.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Dereferences the conversion's result without a check, so pass only amounts that
// Money::fromDouble can convert.
Money rs(double amount)
{
    return *Money::fromDouble(amount);
}

// Builds a local time, since QDateTime made from a date and a time uses the local zone. The
// default of noon keeps a bill well away from the day boundaries that the range tests probe.
QDateTime marchAt(int day, int h = 12, int m = 0)
{
    return QDateTime(QDate(2025, 3, day), QTime(h, m));
}

// The price becomes Money before it is multiplied, so the total is a product of exact paisas. A
// negative quantity stands for a returned line and makes a negative total: line("Rice", -1, 200)
// totals -200.
InvoiceItemModel line(const char* name, double quantity, double unitPrice)
{
    InvoiceItemModel item;
    item.productName = QString::fromUtf8(name);
    item.quantity = quantity;
    item.unitPrice = rs(unitPrice);
    item.totalPrice = rs(unitPrice).times(quantity);
    return item;
}

// A bill whose stored total is its amount; lines only where a case needs them.
InvoiceModel bill(double total, InvoiceStatus status = InvoiceStatus::paid, QList<InvoiceItemModel> items = {})
{
    // The paid amount equals the total whatever the status, so a case that expects an unpaid bill
    // rests on the status alone. The default date, 4 March, lies inside the ranges the tests below
    // use.
    InvoiceModel b;
    b.invoiceNumber = QStringLiteral("INV-1");
    b.totalAmount = rs(total);
    b.paidAmount = rs(total);
    b.status = status;
    b.createdAt = marchAt(4);
    // Without lines the field keeps its default instead of being set to an empty list.
    if (!items.isEmpty())
        b.items = std::move(items);
    return b;
}

// The status stays paid on purpose: the link to another invoice is then the one thing that marks
// this bill as a return.
InvoiceModel returnBill(double total)
{
    InvoiceModel b = bill(total, InvoiceStatus::paid);
    b.returnedFromInvoiceId = QStringLiteral("inv-original");
    return b;
}

// Tea 2 × 150 sold, 1 returned, 10 off, 5 tax: 300 − 10 + 5 − 150 = 145 after the return.
InvoiceModel teaBill()
{
    // Both lines have the same product and price; the sign of the quantity is what separates sold
    // from returned.
    InvoiceModel b = bill(145, InvoiceStatus::paid, {line("Tea", 2, 150), line("Tea", -1, 150)});
    b.invoiceNumber = QStringLiteral("INV-0042");
    b.discount = rs(10);
    b.taxAmount = rs(5);
    return b;
}

// A bill's stored total is already reduced by its returned lines, so gross has to add them back
// and returns has to show them separately. For the partly returned bill that is 800 + 200 = 1,000
// gross and 200 returns, which brings net back to 800.
TEST(BillBookTest, TotalsOfReturnsStatusesAndReturnedLines)
{
    struct Row {
        const char* what;
        QList<InvoiceModel> bills;
        // Fields a row does not name keep their defaults, so a row also claims that the remaining
        // sums and counts are zero.
        BillBookTotals want;
    };
    // 1,000 sold, a line of 200 returned later: the bill's amount is 800.
    const InvoiceModel partlyReturned = bill(800, InvoiceStatus::paid, {line("Rice", 5, 200), line("Rice", -1, 200)});
    // Has no link to another invoice, so here the status alone must make it a return.
    const InvoiceModel statusReturned = bill(300, InvoiceStatus::returned);
    // In the last row gross is 1,000 + (800 + 200) + 250.50 = 2,250.50 and returns are 200 + 500 =
    // 700. The return bill adds nothing to gross; it is counted in the four total bills but not
    // among the two paid or the one unpaid, so those two counts need not add up to the total.
    const Row table[] = {
        {"no bill", {}, {}},
        {"a paid bill", {bill(1000)}, {.gross = rs(1000), .paidBills = 1, .totalBills = 1}},
        {"an unpaid bill", {bill(400, InvoiceStatus::unpaid)}, {.gross = rs(400), .unpaidBills = 1, .totalBills = 1}},
        {"a partial bill counts as unpaid", {bill(400, InvoiceStatus::partial)}, {.gross = rs(400), .unpaidBills = 1, .totalBills = 1}},
        {"returned lines add to gross and to returns", {partlyReturned},
         {.gross = rs(1000), .returns = rs(200), .paidBills = 1, .totalBills = 1}},
        {"a return bill is a return and in no count", {returnBill(500)}, {.returns = rs(500), .totalBills = 1}},
        {"a bill of status returned is a return bill", {statusReturned}, {.returns = rs(300), .totalBills = 1}},
        {"all together", {bill(1000), partlyReturned, bill(250.5, InvoiceStatus::unpaid), returnBill(500)},
         {.gross = rs(2250.5), .returns = rs(700), .paidBills = 2, .unpaidBills = 1, .totalBills = 4}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        const BillBookTotals got = bill_book_report::totalsOf(row.bills);
        EXPECT_EQ(got.gross, row.want.gross) << got.gross.paisas();
        EXPECT_EQ(got.returns, row.want.returns) << got.returns.paisas();
        // Net may go below zero: a lone return bill of 500 gives 0 - 500 = -500.
        EXPECT_EQ(got.net(), row.want.gross - row.want.returns);
        EXPECT_EQ(got.paidBills, row.want.paidBills);
        EXPECT_EQ(got.unpaidBills, row.want.unpaidBills);
        EXPECT_EQ(got.totalBills, row.want.totalBills);
    }
}

// The filter must widen both ends of the range to whole local days. With a range from 17:45 on the
// 3rd to 09:30 on the 6th, comparing the raw times would lose both 00:05 on the 3rd and 23:30 on
// the 6th.
TEST(BillBookTest, KeepsTheBillsOfTheRangesWholeLocalDaysInTheGivenOrder)
{
    struct Row {
        const char* what;
        QDateTime createdAt;
        bool listed;
    };
    // The start carries a time of day on purpose: whole days count.
    const ReportDateRange range{marchAt(3, 17, 45), marchAt(6, 9, 30)};
    // The UTC row holds the same instant as the 23:30 row. In a zone an hour or more behind UTC
    // its UTC date is already the 7th, so the filter has to turn it into local time before it
    // compares days.
    const Row table[] = {
        {"00:05 of the first day", marchAt(3, 0, 5), true},
        {"23:59 of the day before", marchAt(2, 23, 59), false},
        {"23:30 of the last day", marchAt(6, 23, 30), true},
        {"00:10 of the day after", marchAt(7, 0, 10), false},
        {"a day inside", marchAt(4, 12, 0), true},
        {"the same local day, stored in UTC", marchAt(6, 23, 30).toUTC(), true},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        InvoiceModel b = bill(100);
        b.createdAt = row.createdAt;
        // One bill goes in, so the size tells directly whether it was kept.
        EXPECT_EQ(bill_book_report::billsIn({b}, range).size(), row.listed ? 1 : 0);
    }
    // The newer bill goes in first; sorting by rising date or number would swap the two.
    InvoiceModel newer = bill(100);
    newer.invoiceNumber = QStringLiteral("INV-2");
    newer.createdAt = marchAt(5);
    InvoiceModel older = bill(100);
    older.invoiceNumber = QStringLiteral("INV-1");
    older.createdAt = marchAt(4);
    const QList<InvoiceModel> kept = bill_book_report::billsIn({newer, older}, range);
    // Stops the test here on a wrong size, because the next line indexes into the list.
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].invoiceNumber, QStringLiteral("INV-2")) << "the given order, not sorted";
}

// Covers the texts of single cells without building a document, so a wrong word shows up here
// apart from layout and wrapping.
TEST(BillBookTest, RowTextsOfCustomerItemsMethodAndAmount)
{
    // Maps customer ids to names; the bill itself carries just the id.
    const QHash<QString, QString> names{{QStringLiteral("c-1"), QStringLiteral("Ali")}};
    struct CustomerRow {
        const char* what;
        std::optional<QString> partyName;
        std::optional<QString> customerId;
        std::optional<QString> cashier;
        QString want;
    };
    // The party name wins over the customer id, and the id over the walk-in text. Names are
    // trimmed, and a blank one counts as absent: "  " with the unknown id c-9 falls through to
    // "Customer". The cashier is added in brackets, " Sara " giving "Ali (Sara)", while a blank
    // cashier adds no brackets.
    const CustomerRow customers[] = {
        {"the party name first", QStringLiteral("  Khalid "), QStringLiteral("c-1"), {}, QStringLiteral("Khalid")},
        {"the customer's name by id", {}, QStringLiteral("c-1"), QStringLiteral(" Sara "), QStringLiteral("Ali (Sara)")},
        {"an id the map does not know", QStringLiteral("  "), QStringLiteral("c-9"), {}, QStringLiteral("Customer")},
        {"neither", {}, {}, QStringLiteral("  "), QStringLiteral("Walk-in Customer")},
    };
    for (const CustomerRow& row : customers) {
        SCOPED_TRACE(row.what);
        InvoiceModel b = bill(100);
        b.partyName = row.partyName;
        b.customerId = row.customerId;
        b.cashierName = row.cashier;
        EXPECT_EQ(bill_book_report::customerText(b, names), row.want);
    }

    struct ItemsRow {
        const char* what;
        InvoiceModel bill;
        QString want;
    };
    // The builder always sets a name, so it is reset here to reach the "Item" fallback. The
    // quantity 1.5 prints with two decimals, and the price 99.60 rounds to 100.
    InvoiceModel unnamed = bill(100, InvoiceStatus::paid, {line("", 1.5, 99.6)});
    unnamed.items->first().productName.reset();
    InvoiceModel charged = bill(100);
    charged.otherCharges = rs(20.4);
    // The cell is built from parts joined by " | ", and a part without a value is left out. Sold
    // lines show quantity and price, returned ones just the negative quantity. When no part
    // remains the cell holds "-", which is also what a bill with a single line of quantity 0
    // gives.
    const ItemsRow items[] = {
        {"sold and returned lines, discount and tax", teaBill(), QStringLiteral("Tea (2x @ 150) | Ret: Tea (-1) | Disc: -10 | Tax: +5")},
        {"a nameless line and a fraction of a quantity", unnamed, QStringLiteral("Item (1.50x @ 100)")},
        {"charges alone, rounded", charged, QStringLiteral("Chg: +20")},
        {"nothing to tell", bill(100), QStringLiteral("-")},
        {"a line of quantity 0 is neither", bill(100, InvoiceStatus::paid, {line("Tea", 0, 150)}), QStringLiteral("-")},
    };
    for (const ItemsRow& row : items) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(bill_book_report::itemsText(row.bill), row.want);
    }

    // A bill without a chosen method reads "cash" in lower case, while a chosen card reads "Card".
    // Amounts show paisas only where there are some, 1250.50 against 1250, and a return bill puts
    // its minus before the currency symbol although its stored total is positive.
    InvoiceModel card = bill(1250.5, InvoiceStatus::partial);
    card.paymentMethod = PaymentMethod::card;
    EXPECT_EQ(bill_book_report::methodAndStatusText(card), QStringLiteral("Card | PARTIAL"));
    EXPECT_EQ(bill_book_report::methodAndStatusText(bill(10)), QStringLiteral("cash | PAID"));
    EXPECT_EQ(bill_book_report::amountText(QStringLiteral("Rs"), card), QStringLiteral("Rs 1250.50"));
    EXPECT_EQ(bill_book_report::amountText(QStringLiteral("Rs"), bill(1250)), QStringLiteral("Rs 1250"));
    EXPECT_EQ(bill_book_report::amountText(QStringLiteral("Rs"), returnBill(500)), QStringLiteral("-Rs 500"));
}

// A business name never makes a path: every character but letters and digits becomes "_".
TEST(BillBookTest, FileNameIsTheSafeBusinessNameAndTheSuffix)
{
    struct Row {
        QString business;
        QString want;
    };
    // Characters are replaced one for one and runs are not merged: the six characters of "../../"
    // become six underscores. A blank or null name takes the My_Business fallback rather than a
    // name made of underscores.
    const Row table[] = {
        {QStringLiteral("My Shop 2"), QStringLiteral("My_Shop_2_BillReport.pdf")},
        {QStringLiteral("Ali/Sons"), QStringLiteral("Ali_Sons_BillReport.pdf")},
        {QStringLiteral("../../etc"), QStringLiteral("______etc_BillReport.pdf")},
        {QStringLiteral("C:\\Shop"), QStringLiteral("C__Shop_BillReport.pdf")},
        {QStringLiteral("  "), QStringLiteral("My_Business_BillReport.pdf")},
        {QString(), QStringLiteral("My_Business_BillReport.pdf")},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.business.toStdString());
        const QString name = bill_book_report::fileName(row.business);
        EXPECT_EQ(name, row.want);
        // States the rule apart from the expected names, so a row added later with a wrong
        // expectation still cannot let a path separator or ".." through.
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")));
    }
}

// Sets up what a document build needs beyond plain data: the test application and a directory with
// the report's fonts.
class BillBookDocumentTest : public test::AppTest {
protected:
    void SetUp() override
    {
        // The base class comes first; the font directory has to be set before the first build,
        // because every test of this fixture lays out text.
        AppTest::SetUp();
        setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
    }

    // Runs the build to its end and hands back the document. Business, currency and the range of 1
    // to 31 March are fixed, so a case controls the output through its bills and the names map
    // alone.
    ReportDocument build(QList<InvoiceModel> invoices, QHash<QString, QString> names = {})
    {
        return test::run(buildBillBookPdfDoc(QStringLiteral("Ali Traders"), QStringLiteral("Rs"), std::move(names), std::move(invoices),
                                             ReportDateRange{marchAt(1, 0, 0), marchAt(31, 23, 59)}));
    }
};

TEST_F(BillBookDocumentTest, EmptyPeriodHasTheHeaderZeroSalesAndNoReturns)
{
    // Lands on 1 April at noon, one day past the range. The book is then empty because of the
    // filter, not because nothing was passed in.
    InvoiceModel later = bill(900);
    later.createdAt = marchAt(31).addDays(1);
    const ReportDocument doc = build({later});
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.texts(0);
    // Joined for the wanted texts, since a heading may be split over several runs; the counts
    // below use the separate runs, because they need exact matches.
    const QString joined = texts.join(u' ');
    for (const QString& want : {QStringLiteral("Ali Traders - Bill Book Report"), QStringLiteral("Bill No."), QStringLiteral("Amount (Rs)"),
                                QStringLiteral("Gross Sales"), QStringLiteral("Net Sales"), QStringLiteral("Total Bills")})
        EXPECT_TRUE(joined.contains(want)) << want.toStdString() << " in " << joined.toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("Rs 0")), 2) << "gross and net";
    EXPECT_EQ(texts.count(QStringLiteral("0")), 3) << "the three counts";
    // The returns line is left out of the summary when there is nothing returned, which is also
    // why "Rs 0" appears twice and not three times.
    EXPECT_FALSE(texts.contains(QStringLiteral("Returns")));
    EXPECT_FALSE(joined.contains(QStringLiteral("900")));
}

// Follows two bills through layout and painting. The later bill is passed first, so the page must
// show 4 March above 3 March.
TEST_F(BillBookDocumentTest, PdfShowsTheBillsItemsReturnsAndTheSummary)
{
    InvoiceModel walkIn = bill(1250.5, InvoiceStatus::unpaid);
    walkIn.invoiceNumber = QStringLiteral("INV-0041");
    walkIn.createdAt = marchAt(3, 9, 5);
    InvoiceModel tea = teaBill();
    // The id resolves to "Ali" through the map given to build, and with the cashier the cell reads
    // "Ali (Sara)". The other bill has neither name nor id and becomes a walk-in customer.
    tea.customerId = QStringLiteral("c-1");
    tea.cashierName = QStringLiteral("Sara");
    tea.createdAt = marchAt(4, 15, 7);
    const ReportDocument doc = build({tea, walkIn}, {{QStringLiteral("c-1"), QStringLiteral("Ali")}});
    ASSERT_EQ(doc.pageCount(), 1);
    const QByteArray pdf = ReportPainter::toPdf(doc);
    test::keepPdfForLooking(pdf, QStringLiteral("bill_book.pdf"));
    const std::optional<QString> raw = test::foldedPdfText(pdf);
    // The page count has been checked and the PDF painted by now, so a machine without the tool
    // still tests that much.
    if (!raw)
        GTEST_SKIP() << "pdftotext is not installed";
    // Cells wrap over lines: compare the words in reading order.
    const QString text = raw->simplified();
    for (const QString& want : {QStringLiteral("Ali Traders - Bill Book Report"), QStringLiteral("INV-0042"), QStringLiteral("04 Mar, 03:07 PM"),
                                QStringLiteral("Ali (Sara)"), QStringLiteral("Walk-in Customer"), QStringLiteral("cash | UNPAID"),
                                QStringLiteral("Rs 145"), QStringLiteral("Rs 1250.50"), QStringLiteral("Powered by: Talvoro"), QStringLiteral("Page 1 of 1")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << " in " << text.toStdString();
    // The tea bill's items text, however its cell wraps it.
    QString compact = text;
    // With the spaces gone it no longer matters where the cell broke the line, so the expected
    // text is written without spaces too.
    compact.remove(u' ');
    EXPECT_TRUE(compact.contains(QStringLiteral("Tea(2x@150)|Ret:Tea(-1)|Disc:-10|Tax:+5"))) << text.toStdString();
    // 1,250.50 + 145 + 150 returned = 1,545.50 gross; 150 returns; 1,395.50 net; whole rupees.
    for (const QString& want : {QStringLiteral("Gross Sales"), QStringLiteral("Rs 1546"), QStringLiteral("Returns"), QStringLiteral("-Rs 150"),
                                QStringLiteral("Net Sales"), QStringLiteral("Rs 1396"), QStringLiteral("Paid Bills"), QStringLiteral("Unpaid Bills")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << " in " << text.toStdString();
    // Fails as well if INV-0041 is not on the page, since its index would then be -1.
    EXPECT_LT(text.indexOf(QStringLiteral("INV-0042")), text.indexOf(QStringLiteral("INV-0041"))) << "the given order";
}

// The last day's 23:30 bill is printed and the next day's is not; a book longer than a page
// numbers each of its pages; amounts of paisas sum exactly (10.10 + 10.20 + 10.20 is 30.50, which
// a sum of doubles makes 30.4999… and would round down).
TEST_F(BillBookDocumentTest, PdfOfTheRangesLastDayALongBookAndExactFractions)
{
    QList<InvoiceModel> bills;
    const double fractions[] = {10.10, 10.20, 10.20};
    for (int i = 0; i < 3; ++i) {
        InvoiceModel b = bill(fractions[i], InvoiceStatus::paid, {line("Milk", 1, fractions[i])});
        b.invoiceNumber = QStringLiteral("INV-F%1").arg(i);
        // Late on the last day of the range; the bill after the loop is dated forty minutes later,
        // past midnight, and must be dropped.
        b.createdAt = marchAt(31, 23, 30);
        bills.append(b);
    }
    InvoiceModel nextDay = bill(777);
    nextDay.invoiceNumber = QStringLiteral("INV-NEXT");
    nextDay.createdAt = QDateTime(QDate(2025, 4, 1), QTime(0, 10));
    bills.append(nextDay);
    const ReportDocument few = build(bills);
    const std::optional<QString> raw = test::foldedPdfText(ReportPainter::toPdf(few));
    if (!raw)
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = raw->simplified();
    for (const char* want : {"INV-F0", "31 Mar, 11:30 PM", "Rs 10.10", "Rs 10.20", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << " in " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("INV-NEXT"))) << "00:10 of the day after";
    const QStringList runs = few.texts(0);
    // Returns the run that follows a label, relying on the summary laying out each value right
    // after its label. An unknown label gives index -1 and so the page's first run, and value()
    // yields an empty string past the end, so a lost label shows up as a mismatch and not as a
    // crash.
    const auto valueOf = [&runs](const char* label) { return runs.value(runs.indexOf(QString::fromUtf8(label)) + 1).toStdString(); };
    EXPECT_EQ(valueOf("Gross Sales"), "Rs 31") << "30.50 exactly, half away from zero";
    EXPECT_EQ(valueOf("Net Sales"), "Rs 31");
    EXPECT_EQ(valueOf("Total Bills"), "3");

    QList<InvoiceModel> many;
    for (int i = 0; i < 120; ++i) {
        // Each fourth bill, starting with the first, is unpaid: 30 of 120, leaving 90 paid, and
        // 120 × 100 makes 12,000 gross. The days run from 1 to 28 and start over, so all bills lie
        // in March.
        InvoiceModel b = bill(100, i % 4 ? InvoiceStatus::paid : InvoiceStatus::unpaid, {line("Tea", 2, 50)});
        b.invoiceNumber = QStringLiteral("INV-%1").arg(1000 + i);
        b.createdAt = marchAt(1 + i % 28, 10, 0);
        many.append(b);
    }
    const ReportDocument doc = build(many);
    ASSERT_GE(doc.pageCount(), 3);
    const std::optional<QString> longText = test::foldedPdfText(ReportPainter::toPdf(doc));
    // Asserted rather than skipped, because the tool has already worked once in this test.
    ASSERT_TRUE(longText);
    // Printed page numbers start at 1, while the document's page index starts at 0.
    for (int page = 1; page <= doc.pageCount(); ++page) {
        const QString footer = QStringLiteral("Page %1 of %2").arg(page).arg(doc.pageCount());
        EXPECT_TRUE(longText->contains(footer)) << footer.toStdString();
        EXPECT_TRUE(doc.findText(page - 1, QStringLiteral("Ali Traders - Bill Book Report"))) << "the header on page " << page;
    }
    EXPECT_EQ(doc.texts(0).count(QStringLiteral("Bill No.")), 1) << "the table's head above its first row";
    for (int page = 1; page < doc.pageCount(); ++page)
        EXPECT_FALSE(doc.texts(page).contains(QStringLiteral("Bill No."))) << "not repeated on page " << page + 1;
    // The summary follows the last row, so it is looked up on the last page; label and value are
    // paired as in valueOf above.
    const QStringList last = doc.texts(doc.pageCount() - 1);
    EXPECT_EQ(last.value(last.indexOf(QStringLiteral("Gross Sales")) + 1).toStdString(), "Rs 12000");
    EXPECT_EQ(last.value(last.indexOf(QStringLiteral("Paid Bills")) + 1).toStdString(), "90");
    EXPECT_EQ(last.value(last.indexOf(QStringLiteral("Unpaid Bills")) + 1).toStdString(), "30");
    EXPECT_TRUE(longText->contains(QStringLiteral("INV-1119")));
}

} // namespace
} // namespace tv
