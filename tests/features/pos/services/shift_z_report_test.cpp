// The shift's Z report as printed: its rows for a closed shift and for an open one (the X report),
// one minus sign on amounts taken off, paisas kept, Urdu names drawn, and the roll's page.
#include "features/pos/services/shift_z_report.h"

#include "core/documents/report_kit.h"
#include "core/documents/report_painter.h"
#include "support/money_printer.h"
#include "support/pdf_tools.h"
#include "support/test_paths.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Lays out shift reports from made-up shifts and bills and checks them on two levels: the geometry
// of the laid-out document, then the text taken back out of the drawn PDF. The geometry and figure
// checks come first because the text checks are skipped when no text can be extracted. The closed
// shift is the base for the tests, and the open one is made by changing it. Times are offsets from
// the 09:00 opening.
const QDateTime kZOpened(QDate(2026, 3, 2), QTime(9, 0));

class ShiftZReportTest : public ::testing::Test {
protected:
    // Runs before each test lays anything out, so the report fonts are taken from the data folder
    // beside the test binary.
    void SetUp() override { setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts")); }

    // The money is chosen to add up: 1000 opening + 3000 cash sales - 500 returns - 200 taken out
    // = 3300 expected. The 700 of card sales never enters the drawer and is no part of that sum.
    static PosShiftModel closedShift()
    {
        PosShiftModel s;
        s.id = "z1";
        s.businessId = "shop";
        s.registerName = "Counter 1";
        s.cashierName = QString::fromUtf8("عائشہ");
        s.status = PosShiftModel::kClosed;
        s.openingCash = test::rs(1000);
        s.cashSales = test::rs(3000);
        s.cardSales = test::rs(700);
        s.returnsTotal = test::rs(500);
        s.cashOutDrops = test::rs(200);
        // Must follow the sales, returns and drops above, because it is computed from them. The
        // difference two lines down in turn needs both this and the counted cash.
        s.expectedCash = s.computedExpectedCash();
        // Rs. 3300.40, which leaves a difference of 0.40. That is under half a rupee, so rounding
        // it to whole rupees would hide it.
        s.closingCash = Money::fromPaisas(330040);
        s.cashDifference = s.closingCash - s.expectedCash;
        s.openedAt = kZOpened;
        s.closedAt = kZOpened.addSecs(8 * 3600);
        return s;
    }
    // The total is given by hand and is not derived from the lines, so callers keep them in step:
    // 6 x 500 - 1 x 500 = 2500. A negative amount makes the total of a return bill.
    static InvoiceModel sale(const QString& number, qint64 rupees, QList<InvoiceItemModel> lines = {})
    {
        InvoiceModel b;
        b.id = number;
        b.invoiceNumber = number;
        b.shiftId = "z1";
        b.totalAmount = test::rs(rupees);
        b.createdAt = kZOpened.addSecs(3600);
        b.items = std::move(lines);
        return b;
    }
    // The total takes the sign of the quantity, so item(-1, 500) is a line of -500.
    static InvoiceItemModel item(double quantity, qint64 unit)
    {
        InvoiceItemModel l;
        l.productName = "Chai";
        l.quantity = quantity;
        l.unitPrice = test::rs(unit);
        l.totalPrice = l.unitPrice.times(quantity);
        return l;
    }
    // Now is 18:00, an hour after the closed shift ended. For an open shift it sets where the
    // window ends.
    static ShiftZReportInput input(PosShiftModel shift, QList<InvoiceModel> bills)
    {
        ShiftZReportInput in;
        in.shift = std::move(shift);
        in.bills = std::move(bills);
        in.businessName = QString::fromUtf8("کراچی کریانہ");
        in.businessPhone = "0300-1234567";
        in.now = kZOpened.addSecs(9 * 3600);
        return in;
    }
    // Returns empty text when extraction gives nothing, which callers take as the signal to skip.
    // The bytes are handed out before that, so the caller can keep the PDF or run other tools on
    // the same one.
    static QString pdfText(const ShiftZReportInput& in, QByteArray* pdf = nullptr)
    {
        const QByteArray bytes = ReportPainter::toPdf(layOutShiftZReport(ReportKit(reportTheme()), in));
        if (pdf)
            *pdf = bytes;
        return test::foldedPdfText(bytes).value_or(QString());
    }
};

TEST_F(ShiftZReportTest, AClosedShiftPrintsItsStoredFiguresWithOneMinus)
{
    // A sale whose line of 500 came back: its refund is the shift's returns, printed once.
    const ShiftZReportInput in = input(closedShift(), {sale("INV-7", 2500, {item(6, 500), item(-1, 500)})});
    const ReportDocument doc = layOutShiftZReport(ReportKit(reportTheme()), in);
    ASSERT_EQ(doc.pageCount(), 1);
    // A point is 1/72 inch, so 78 / 25.4 x 72 = 221.10.
    EXPECT_NEAR(doc.pageSize.width(), 221.10, 0.01) << "78 mm";
    EXPECT_GT(doc.pageSize.height(), 200) << "as tall as the roll needs";
    for (const ReportTextRun& run : doc.textRuns(0))
        EXPECT_LE(run.box.right(), doc.pageSize.width() - kShiftRollMarginPt + 0.01) << run.text.toStdString();

    QByteArray pdf;
    const QString text = pdfText(in, &pdf);
    test::keepPdfForLooking(pdf, "shift_z_report_closed");
    if (text.isEmpty())
        GTEST_SKIP() << "no pdftotext";
    EXPECT_EQ(text.count("-Rs. 500"), 1) << text.toStdString();
    // Amounts taken off are drawn behind a minus of their own, so a value that was already
    // negative would show two.
    EXPECT_FALSE(text.contains("-Rs. -")) << "one minus sign";
    EXPECT_TRUE(text.contains("-Rs. 200")) << "cash taken out";
    EXPECT_FALSE(text.contains("Rs. 3300.40")) << "the counted cash in whole rupees";
    EXPECT_TRUE(text.contains("Rs. 0.40")) << "a difference below half a rupee is never 0";
    EXPECT_TRUE(text.contains("Rs. 3300")) << "the stored expected cash";
    EXPECT_TRUE(text.contains("BILL RECORDS (1)"));
    EXPECT_TRUE(text.contains("INV-7"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("عائشہ"))) << "the Urdu cashier name draws";
    EXPECT_TRUE(text.contains(QString::fromUtf8("کریانہ"))) << "the Urdu business name draws";
    for (const char* row : {"Counter", "Cashier", "Opened", "Closed", "Counted Cash", "Difference", "Powered by: Talvoro POS"})
        EXPECT_TRUE(text.contains(row)) << row;
    // No value here means the fonts could not be listed, and the check is then passed over. An
    // empty list means that all fonts are embedded.
    if (const auto missing = test::unembeddedFonts(pdf))
        EXPECT_TRUE(missing->isEmpty()) << missing->join('\n').toStdString();
}

TEST_F(ShiftZReportTest, ARollPastThePageHeightReadersTakeGoesOnOverPagesOfOneSize)
{
    // 1,500 bills of 10 rupees: some 15,000 points of roll, past the 14,400 a PDF reader takes.
    QList<InvoiceModel> bills;
    // Numbers are padded to four digits, B-0001 to B-1500, so the pattern of exactly four digits
    // further down matches the short ones too.
    for (int i = 1; i <= 1500; ++i)
        bills.append(sale(QStringLiteral("B-%1").arg(i, 4, 10, QLatin1Char('0')), 10));
    const ShiftZReportInput in = input(closedShift(), bills);
    const ReportDocument doc = layOutShiftZReport(ReportKit(reportTheme()), in);
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_NEAR(doc.pageSize.width(), kShiftRollWidthPt, 0.01) << "the same roll width on every page";
    EXPECT_LE(doc.pageSize.height(), kShiftRollPageMaxPt);
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const ReportTextRun& run : doc.textRuns(p)) {
            // Checked on each page, so a row that falls at a page break must move over whole
            // instead of running into the margin. The 0.01 allows for floating-point error.
            EXPECT_GE(run.box.top(), kShiftRollMarginPt - 0.01) << p << " " << run.text.toStdString();
            EXPECT_LE(run.box.bottom(), doc.pageSize.height() - kShiftRollMarginPt + 0.01) << p << " " << run.text.toStdString();
        }

    QByteArray pdf;
    const QString text = pdfText(in, &pdf);
    if (text.isEmpty())
        GTEST_SKIP() << "no pdftotext";
    const std::optional<QString> info = test::runPdfTool(QStringLiteral("pdfinfo"), pdf);
    ASSERT_TRUE(info.has_value());
    // The word boundary after the count stops a document of 2 pages from matching 20 or more.
    EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(doc.pageCount())))) << info->toStdString();
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(*info);
    ASSERT_TRUE(size.hasMatch()) << info->toStdString();
    EXPECT_LE(size.captured(2).toDouble(), kShiftRollPageMaxPt);
    // Every bill once, first and last among them, and the totals above them.
    EXPECT_TRUE(text.contains("BILL RECORDS (1500)"));
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bB-\\d{4}\\b"))), 1500);
    EXPECT_TRUE(text.contains("B-0001") && text.contains("B-1500"));
    EXPECT_TRUE(text.contains("Rs. 3300")) << "the stored expected cash";
    EXPECT_TRUE(text.contains("Powered by: Talvoro POS")) << "the roll's end on its last page";
}

TEST_F(ShiftZReportTest, AnOpenShiftPrintsWhatItsBillsShowNow)
{
    // The counted cash and the difference keep their values from the closed shift. Their absence
    // from the open report must therefore come from the status, not from empty fields.
    PosShiftModel open = closedShift();
    open.status = PosShiftModel::kOpen;
    open.closedAt.reset();
    open.returnsTotal = Money{};
    InvoiceModel back = sale("R-2", -500);
    back.returnedFromInvoiceId = "INV-1";
    // With no shift id the bill can be tied to the shift by its time alone, one hour after
    // opening.
    back.shiftId.reset();
    ShiftZReportInput in = input(open, {back});
    in.businessName.clear();
    in.businessPhone.clear();
    const ShiftReportFigures f = shiftReportFigures(in.shift, in.bills, in.now);
    EXPECT_EQ(f.returns, test::rs(500)) << "a return saved without the shift's id";
    // Opening cash + cash sales - cash taken out - returns, which is 3300. The 500 comes from the
    // return bill, as the booked returns were set to zero above.
    EXPECT_EQ(f.expectedCash, test::rs(1000 + 3000 - 200 - 500));
    EXPECT_FALSE(f.countedCash);

    const QString text = pdfText(in);
    if (text.isEmpty())
        GTEST_SKIP() << "no pdftotext";
    EXPECT_TRUE(text.contains("Talvoro")) << "no business: the app's name";
    EXPECT_FALSE(text.contains("Counted Cash"));
    EXPECT_FALSE(text.contains("Difference"));
    EXPECT_FALSE(text.contains("Closed"));
    // The returns figure is positive and gets its minus from the row, while the bill's total is
    // itself negative. Both must read the same.
    EXPECT_EQ(text.count("-Rs. 500"), 2) << "the returns row and the return bill's own line";
    EXPECT_FALSE(text.contains("-Rs. -"));

    // Nothing returned: no minus before the zero.
    in.bills.clear();
    EXPECT_TRUE(pdfText(in).contains("Rs. 0"));
    EXPECT_FALSE(pdfText(in).contains("-Rs. 0"));
}

} // namespace
} // namespace tv
