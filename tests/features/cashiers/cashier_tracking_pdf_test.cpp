// The hub's audit texts and its two PDFs: one minus sign on every taken-away amount, the item text
// that marks returned lines, the customer fallbacks, and what the PDF files hold when read back
// (Urdu names drawn with the bundled faces, the figures and the footer).
#include "core/documents/report_painter.h"
#include "features/cashiers/reports/cashier_compare_pdf.h"
#include "features/cashiers/reports/cashier_tracking_pdf.h"
#include "features/cashiers/reports/cashier_tracking_rows.h"
#include "support/pdf_tools.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

const QString kTrackingUrduCustomer = QStringLiteral("محمد عارف");

// The text without its direction marks, as a reader sees it.
QString plain(QString text)
{
    // Strips U+200E and U+200F, the invisible left-to-right and right-to-left marks. Expected
    // strings are written without them, so amounts and mixed-direction lines pass through here
    // before they are compared. The parameter is a copy, so the caller's text is unchanged.
    return text.remove(QChar(0x200E)).remove(QChar(0x200F));
}
const QString kTrackingUrduCashier = QStringLiteral("زینب");

CashierBillLine line(const QString& name, double quantity, qint64 rupees)
{
    // The total takes its sign from the quantity: line("Milk", -2, 250) is a returned line with
    // the total -500.
    return CashierBillLine{name, quantity, Money::fromRupees(rupees), Money::fromRupees(rupees).times(quantity)};
}

// Takes the net in rupees and keeps its sign, so a return is passed as a negative net together
// with isReturn. Party name and customer id are separate, which lets a test build a bill whose id
// is set but whose name is missing.
CashierBillRef bill(const QString& number, qint64 netRupees, QDateTime at, std::vector<CashierBillLine> lines, bool isReturn = false,
                    std::optional<QString> party = std::nullopt, std::optional<QString> customerId = std::nullopt)
{
    auto b = std::make_shared<CashierBill>();
    // The id differs from the printed number, so a text search for "INV-1" finds the number and
    // not a bill that was matched by id. A return points back by id, in the same "id-" form.
    b->id = QStringLiteral("id-") + number;
    b->invoiceNumber = number;
    b->cashierName = kTrackingUrduCashier;
    b->partyName = std::move(party);
    b->customerId = std::move(customerId);
    b->status = isReturn ? QStringLiteral("returned") : QStringLiteral("paid");
    if (isReturn)
        b->returnedFromInvoiceId = QStringLiteral("id-INV-1");
    b->paymentMethod = QStringLiteral("Cash");
    b->effectiveNetTotal = Money::fromRupees(netRupees);
    // Every bill counts as fully paid; for a return the paid amount is negative as well.
    b->paidAmount = b->effectiveNetTotal;
    b->createdAt = std::move(at);
    b->lines = std::move(lines);
    return b;
}

class CashierTrackingPdfTest : public ::testing::Test {
protected:
    // Runs before each test of this fixture, so the fonts copied beside the test binary are known
    // before any report is laid out.
    void SetUp() override { setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts")); }

    // One day: a sale to an Urdu-named customer, a return of 500 and a walk-in sale whose
    // customer id is not known.
    static CashierTrackingPdfInput trackingDay()
    {
        // The bills are placed 3, 2 and 1 hours after 09:00, so the list runs newest first: INV-3
        // at 12:00, RET-1 at 11:00, INV-1 at 10:00. Tests rely on these positions when they index
        // the invoices.
        const QDateTime day(QDate(2025, 3, 5), QTime(9, 0));
        CashierTrackingPdfInput in;
        in.businessName = QStringLiteral("Bismillah Store");
        in.currencySymbol = QStringLiteral("Rs.");
        in.rangeTitle = QStringLiteral("Today");
        in.generatedAt = QDateTime(QDate(2025, 3, 5), QTime(18, 30));
        WholeTrackingDateGroup g;
        g.day = day.date();
        g.dateLabel = QStringLiteral("05 Mar 2025 (Wed)");
        // INV-3 has the customer id "gone" and no party name, so it has to fall back to Walk-in.
        // INV-1 adds up as 2 x 250 + 1.5 x 400 + 100 = 1200, and its nameless line must print as
        // "Item".
        g.invoices = {bill("INV-3", 250, day.addSecs(3 * 3600), {line("Sugar", 1, 250)}, false, std::nullopt, QStringLiteral("gone")),
                      bill("RET-1", -500, day.addSecs(2 * 3600), {line("Milk", -2, 250)}, true, kTrackingUrduCustomer),
                      bill("INV-1", 1200, day.addSecs(3600), {line("Milk", 2, 250), line("Atta", 1.5, 400), line("", 1, 100)}, false,
                           kTrackingUrduCustomer)};
        // Set by hand to match the bills: two sales, and a net of 1200 + 250 - 500 = 950. The
        // return is counted apart and not among the bills.
        g.billCount = 2;
        g.netSales = Money::fromRupees(950);
        g.returnCount = 1;
        g.returnsTotal = Money::fromRupees(500);
        // One cashier worked the whole day, so this line repeats the day's figures. It accounts
        // for one of the three places where the tracking test expects "-Rs. 500".
        g.cashiers.append({kTrackingUrduCashier, CashierDayBreakdown{2, Money::fromRupees(950), 1, Money::fromRupees(500)}});
        in.groups = {g};
        return in;
    }
};

TEST_F(CashierTrackingPdfTest, AmountsCarryOneMinusSign)
{
    struct Case {
        const char* what;
        QString text;
        QString expected;
    };
    const QString rs = QStringLiteral("Rs.");
    // Three formatters with different sign rules. cashierWholeAmount keeps the amount's own sign,
    // cashierMinusAmount prints a minus whichever sign is stored, and cashierSignedAmount adds a
    // plus to a gain; zero prints bare in both of the last two. Amounts round to whole rupees,
    // -150 paisas to -2, but 40 paisas would round to nothing and keeps its decimals as 0.40.
    const Case cases[] = {
        {"a sale", cashierWholeAmount(rs, Money::fromRupees(500)), "Rs. 500"},
        {"a negative net", cashierWholeAmount(rs, Money::fromRupees(-500)), "-Rs. 500"},
        {"half a rupee rounds away from zero", cashierWholeAmount(rs, Money::fromPaisas(-150)), "-Rs. 2"},
        {"a return total held positive", cashierMinusAmount(rs, Money::fromRupees(500)), "-Rs. 500"},
        {"a return total held negative", cashierMinusAmount(rs, Money::fromRupees(-500)), "-Rs. 500"},
        {"no returns", cashierMinusAmount(rs, Money()), "Rs. 0"},
        {"an equal average has no sign", cashierSignedAmount(rs, Money()), "Rs. 0"},
        {"a drop against before", cashierSignedAmount(rs, Money::fromRupees(-3000)), "-Rs. 3000"},
        {"a rise against before", cashierSignedAmount(rs, Money::fromRupees(200)), "+Rs. 200"},
        {"a net under half a rupee is not nothing", cashierWholeAmount(rs, Money::fromPaisas(40)), "Rs. 0.40"},
        {"a small drop keeps its minus", cashierSignedAmount(rs, Money::fromPaisas(-40)), "-Rs. 0.40"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plain(c.text), c.expected) << c.what;

    // Index 1 is RET-1 with a net of -500 and index 2 is INV-1 with 1200, from the newest-first
    // order of trackingDay().
    const CashierTrackingPdfInput in = trackingDay();
    const CashierBills& bills = in.groups[0].invoices;
    EXPECT_EQ(plain(cashierBillAmount(*bills[1], rs)), "-Rs. 500") << "a return bill: minus its absolute net";
    EXPECT_EQ(plain(cashierBillAmount(*bills[2], rs)), "Rs. 1200");
}

TEST_F(CashierTrackingPdfTest, ItemTextListsSoldLinesThenReturnedOnes)
{
    const AppLocale en;
    // Sold and returned lines are mixed on purpose: Bread back, Eggs sold, a nameless line back,
    // Tea sold. The expected text moves the sold lines to the front and keeps the given order
    // within both groups.
    CashierBillRef mixed = bill("INV-9", 300, QDateTime(QDate(2025, 3, 5), QTime(10, 0)),
                                {line("Bread", -1, 100), line("Eggs", 12, 20), line("", -0.5, 100), line("Tea", 1.5, 200)});
    // Whole quantities print without decimals and others with two, so 12 gives x12 and 1.5 gives
    // x1.50. A returned quantity loses its minus, because the [RET] mark already says it.
    EXPECT_EQ(cashierBillItemText(*mixed, en), "Eggs x12, Tea x1.50, [RET] Bread x1, [RET] Item x0.50");
    EXPECT_TRUE(cashierBillFlagged(*mixed)) << "a sale with a returned line is flagged";
    EXPECT_EQ(plain(cashierBillAmount(*mixed, "Rs.")), "Rs. 300") << "but keeps its positive amount";
    // The default date is invalid, which does not matter here: the flag depends on the return
    // marks and the lines.
    EXPECT_FALSE(cashierBillFlagged(*bill("INV-8", 100, {}, {line("Tea", 1, 100)})));
    EXPECT_EQ(cashierBillItemText(*bill("INV-7", 0, {}, {}), en), "");
    // Twelve-hour time with a two-digit hour: 21:05 becomes 09:05 PM.
    EXPECT_EQ(cashierTimeText(QDateTime(QDate(2025, 3, 5), QTime(21, 5))), "09:05 PM");
}

TEST_F(CashierTrackingPdfTest, TrackingPdfReadsBackWithTheDayAndItsBills)
{
    CashierTrackingPdfInput in = trackingDay();
    // Setting the cashier puts the name into the info line; the test without a filter below checks
    // that the label then stays away.
    in.cashier = kTrackingUrduCashier;
    const ReportDocument doc = layOutCashierTrackingPdf(ReportKit(reportTheme()), in);
    // Must hold before the rest: the footer is expected as "Page 1 of 1" and the minus signs are
    // counted on page 0 alone.
    ASSERT_EQ(doc.pageCount(), 1);
    const QByteArray pdf = ReportPainter::toPdf(doc);
    test::keepPdfForLooking(pdf, QStringLiteral("cashier_tracking"));
    const std::optional<QString> read = test::foldedPdfText(pdf);
    if (!read)
        GTEST_SKIP() << "pdftotext is not installed";
    // simplified() turns line breaks and runs of blanks into single blanks, so an expected text
    // matches even where the extraction broke or padded the line.
    const QString text = plain(*read).simplified();
    for (const QString& expected : {QStringLiteral("Bismillah Store — Whole Date-by-Date Cashier Tracking"),
                                    QStringLiteral("Period: Today | Cashier:"), kTrackingUrduCashier, QStringLiteral("Generated: 05 Mar 2025 06:30 PM"),
                                    QStringLiteral("05 Mar 2025 (Wed) — 2 bills | Net: Rs. 950 | Returns: 1 (-Rs. 500)"),
                                    kTrackingUrduCustomer, QStringLiteral("Walk-in"), QStringLiteral("(RETURN)"),
                                    QStringLiteral("[RET] Milk x2"), QStringLiteral("Atta x1.50"), QStringLiteral("Item x1"),
                                    QStringLiteral("Talvoro Whole Cashier Audit • Page 1 of 1"), QStringLiteral("Powered by: Talvoro")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n in: " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("-Rs. -"))) << text.toStdString();
    // The return of 500 is printed in the day's head, the cashier's line and its own row, each
    // with one minus sign (counted on the laid-out runs: the Arabic face's full stop does not
    // read back as "." from a line that holds an Urdu name).
    EXPECT_EQ(plain(doc.texts(0).join(u'\n')).count(QStringLiteral("-Rs. 500")), 3) << doc.texts(0).join(u'|').toStdString();
    // INV-1 is a sale to the same customer as the return, and its amount must not pick up the
    // return's minus.
    EXPECT_FALSE(text.contains(QStringLiteral("-Rs. 1200")));
    // Empty when the fonts could not be listed; the check is then passed over.
    const std::optional<QStringList> loose = test::unembeddedFonts(pdf);
    if (loose)
        EXPECT_TRUE(loose->isEmpty()) << loose->join('\n').toStdString();
}

// A bill of hundreds of lines is a row taller than a page: it runs on over the pages, every item
// printed and none under the footer.
TEST_F(CashierTrackingPdfTest, ABillTallerThanAPageRunsOnOverThePages)
{
    CashierTrackingPdfInput in = trackingDay();
    std::vector<CashierBillLine> lines;
    // Three padded digits make the names run from Item000 to Item299, so no name is the beginning
    // of another. Every line is worth 10, which gives the bill's net of 3000.
    for (int i = 0; i < 300; ++i)
        lines.push_back(line(QStringLiteral("Basmati Rice Pack Item%1").arg(i, 3, 10, QLatin1Char('0')), 1, 10));
    WholeTrackingDateGroup& day = in.groups[0];
    // Goes in at index 1, one minute before INV-3, so the newest-first order holds and RET-1 and
    // INV-1 come after the tall row. The day's totals are left as they were; nothing below reads
    // them.
    day.invoices.insert(day.invoices.begin() + 1, bill("INV-2", 3000, day.invoices[0]->createdAt.addSecs(-60), std::move(lines)));
    const ReportDocument doc = layOutCashierTrackingPdf(ReportKit(reportTheme()), in);
    ASSERT_GT(doc.pageCount(), 1);
    test::keepPdfForLooking(ReportPainter::toPdf(doc), "cashier_tracking_tall_bill");

    // The items column's lines in their order, page after page.
    const ReportTextRun* firstItem = doc.findText(0, QStringLiteral("Item000"));
    // Asserted because the pointer is read on the next line to find where the items column begins.
    ASSERT_NE(firstItem, nullptr);
    const qreal itemsLeft = firstItem->box.left();
    // Gathers the column across all pages before anything is looked up, since an item can begin on
    // one page and end on the next.
    QString all;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const ReportTextRun* footer = doc.findText(p, QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc.pageCount()));
        ASSERT_NE(footer, nullptr) << "page " << p;
        for (const ReportTextRun& run : doc.textRuns(p)) {
            // A run belongs to the items column when its left edge lies within half a unit of the
            // first item's. The blank added after it rejoins the words of an item that was
            // wrapped.
            if (qAbs(run.box.left() - itemsLeft) < 0.5)
                all += run.text + u' ';
            // Runs that begin level with the footer or lower are left out, as they belong to the
            // footer itself. Everything that starts above it must also end above it; the 0.01
            // absorbs floating-point error.
            if (&run != footer && run.box.top() < footer->box.top())
                EXPECT_LE(run.box.bottom(), footer->box.top() + 0.01) << "page " << p << ": " << run.text.toStdString();
        }
    }
    // The lines as one text: an item may wrap at a blank.
    all = all.simplified();
    for (int i = 0; i < 300; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("Basmati Rice Pack Item%1 x1").arg(i, 3, 10, QLatin1Char('0')))) << "item " << i << " is printed";
    // The last bill of the day must still appear, on the last page, so the tall row neither
    // swallows nor drops what follows it.
    EXPECT_NE(doc.findText(doc.pageCount() - 1, QStringLiteral("INV-1")), nullptr) << "the bills after it follow";
}

TEST_F(CashierTrackingPdfTest, TrackingPdfWithoutCashierFilterOrBusiness)
{
    CashierTrackingPdfInput in = trackingDay();
    // With no business name the title falls back to "Talvoro" before the dash. The cashier is left
    // unset as well, so both optional parts are missing in one layout.
    in.businessName.clear();
    const ReportDocument doc = layOutCashierTrackingPdf(ReportKit(reportTheme()), in);
    const QString first = plain(doc.texts(0).join(u'\n'));
    EXPECT_TRUE(first.contains(QStringLiteral("Talvoro — Whole Date-by-Date Cashier Tracking"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("| Cashier:"))) << "all cashiers: no cashier in the info line";
    EXPECT_EQ(cashierTrackingPdfFileName(QDate(2025, 3, 5)), "Whole_Cashier_Tracking_20250305");
}

TEST_F(CashierTrackingPdfTest, ManyDaysFlowOverPagesWithTheirFooters)
{
    CashierTrackingPdfInput in = trackingDay();
    // A copy and not a reference: appending to in.groups in the loop may move its elements, and a
    // reference to the first one would then dangle.
    const WholeTrackingDateGroup day = in.groups[0];
    // Adds 39 copies to the first day, 40 in all. Their labels run from "Day 1" to "Day 39", so
    // "Day 39" marks the end of the report.
    for (int i = 1; i < 40; ++i) {
        WholeTrackingDateGroup next = day;
        next.dateLabel = QStringLiteral("Day %1").arg(i);
        in.groups.append(next);
    }
    const ReportDocument doc = layOutCashierTrackingPdf(ReportKit(reportTheme()), in);
    ASSERT_GT(doc.pageCount(), 2);
    const int last = doc.pageCount() - 1;
    EXPECT_NE(doc.findText(0, QStringLiteral("Page 1 of %1").arg(doc.pageCount())), nullptr);
    // QString::arg fills every occurrence of the same marker, so one argument gives both numbers,
    // for example "Page 7 of 7".
    EXPECT_NE(doc.findText(last, QStringLiteral("Page %1 of %1").arg(doc.pageCount())), nullptr);
    EXPECT_NE(doc.findText(last, QStringLiteral("Day 39")), nullptr);
    EXPECT_NE(doc.findText(last, QStringLiteral("Powered by: Talvoro")), nullptr);
    // No text, the footers included, may come closer than 24 units to the lower edge of the page.
    // This catches a day that was placed without room left for it.
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const ReportTextRun& run : doc.textRuns(p))
            EXPECT_LE(run.box.bottom(), doc.pageSize.height() - 24 + 0.01) << "page " << p << ": " << run.text.toStdString();
}

TEST_F(CashierTrackingPdfTest, ComparePdfPrintsTheFourWindowsAndTheLeaderboard)
{
    CashierComparePdfInput in;
    in.businessName = QStringLiteral("نور اسٹور");
    in.currencySymbol = QStringLiteral("Rs.");
    in.rangeTitle = QStringLiteral("Today");
    in.generatedAt = QDateTime(QDate(2025, 3, 5), QTime(18, 30));
    CashierBeforeAfterComparison& c = in.comparison;
    c.cashierName = kTrackingUrduCashier;
    // The fields are label, bills, returns, returns total, net, items and average. The average is
    // set by hand as net over bills: 15000 / 3 = 5000, and 12000 / 4 = 3000 for the next window.
    c.before = ShiftWindowMetrics{QStringLiteral("Before Shift"), 3, 0, Money(), Money::fromRupees(15000), 6, Money::fromRupees(5000)};
    c.cashierWork = ShiftWindowMetrics{QStringLiteral("Cashier Work"), 4, 1, Money::fromRupees(500), Money::fromRupees(12000), 9.5,
                                       Money::fromRupees(3000)};
    // A window without bills: its average is given as zero and has to print as "Rs. 0" like its
    // other amounts.
    c.after = ShiftWindowMetrics{QStringLiteral("After Shift"), 0, 0, Money(), Money(), 0, Money()};
    // Not the sum of the three windows: 8 bills against 3 + 4 + 0, and 28000 against 27000. The
    // row is therefore shown to print its own figures, with the average 28000 / 8 = 3500.
    c.storeTotal = ShiftWindowMetrics{QStringLiteral("Store Total"), 8, 1, Money::fromRupees(500), Money::fromRupees(28000), 16.5,
                                      Money::fromRupees(3500)};
    CashierSalesSummary s;
    s.cashierName = kTrackingUrduCashier;
    s.billCount = 4;
    s.netSales = Money::fromRupees(12000);
    s.cashSales = Money::fromRupees(7000);
    s.bankSales = Money::fromRupees(4000);
    s.creditSales = Money::fromRupees(1000);
    // The names are enough, because the leaderboard prints how many products there are: the 2
    // after the 4 bills in the expected row.
    s.products = {CashierProductSale{QStringLiteral("Milk")}, CashierProductSale{QStringLiteral("Atta")}};
    in.summaries = {s};
    const ReportDocument doc = layOutCashierComparePdf(ReportKit(reportTheme()), in);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.title, QStringLiteral("Cashier Before/After Compare (") + kTrackingUrduCashier + u')');
    const QByteArray pdf = ReportPainter::toPdf(doc);
    test::keepPdfForLooking(pdf, QStringLiteral("cashier_compare"));
    const std::optional<QString> read = test::foldedPdfText(pdf);
    if (!read)
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = plain(*read).simplified();
    // The rows are matched whole, which fixes the column order too. A window prints bills, items,
    // returns total, net and average, and leaves the number of returns out; the board prints
    // bills, products, cash, bank, credit and net.
    for (const QString& expected :
         {QStringLiteral("Before vs After Shift Compare"), QStringLiteral("نور اسٹور"), QStringLiteral("Cashier:"), QStringLiteral("Period: Today"),
          QStringLiteral("Before Shift 3 6 Rs. 0 Rs. 15000 Rs. 5000"), QStringLiteral("Cashier Work 4 9.50 -Rs. 500 Rs. 12000 Rs. 3000"),
          QStringLiteral("Store Total 8 16.50 -Rs. 500 Rs. 28000 Rs. 3500"), QStringLiteral("All Cashiers Leaderboard (Today)"),
          kTrackingUrduCashier + " 4 2 Rs. 7000 Rs. 4000 Rs. 1000 Rs. 12000", QStringLiteral("Talvoro Cashier Comparison • Page 1 of 1")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n in: " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("-Rs. -"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("-Rs. 0"))) << "a window without returns prints no minus";
    EXPECT_EQ(cashierComparePdfFileName(QDate(2025, 3, 5)), "Cashier_Compare_20250305");
}

TEST_F(CashierTrackingPdfTest, ComparePdfWithoutSummariesHasTheBoardHeaderOnly)
{
    CashierComparePdfInput in;
    in.currencySymbol = QStringLiteral("Rs.");
    in.rangeTitle = QStringLiteral("Today");
    in.comparison.cashierName = QStringLiteral("Owner / Main Counter");
    const ReportDocument doc = layOutCashierComparePdf(ReportKit(reportTheme()), in);
    // Joined, cleaned of direction marks and split again, so that contains and count compare whole
    // texts without the invisible marks.
    const QStringList texts = plain(doc.texts(0).join(u'\n')).split(u'\n');
    EXPECT_TRUE(texts.contains(QStringLiteral("Net Sales")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Credit")));
    // The four windows are empty and print three amounts each: returns, net and average, 12 in
    // all. The + 0 stands for the board, which has no rows and so adds none.
    EXPECT_EQ(texts.count(QStringLiteral("Rs. 0")), 4 * 3 + 0) << texts.join(u'|').toStdString();
}

} // namespace
} // namespace tv
