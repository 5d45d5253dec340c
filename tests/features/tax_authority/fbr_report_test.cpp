// The tax-authority invoicing record: which bills count as accepted, their taxable values, the
// registration line and the audit cells, and the document read back from its laid-out pages.
#include "core/documents/report_painter.h"
#include "features/tax_authority/reports/fbr_report.h"
#include "support/pdf_tools.h"
#include "support/report_pdf_test.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Unwraps the optional without a check, so pass only amounts Money can hold.
Money fbrRs(double amount)
{
    return *Money::fromDouble(amount);
}

// The default bill totals 1180 with 180 tax, so its taxable value is 1000. The discount of 20 is
// already out of the total and is not subtracted again. A left-out irn or status stays unset,
// which is a different input from a blank string; the table below tries both.
InvoiceModel fbrBill(const char* number, InvoiceMode mode, std::optional<QString> irn = std::nullopt, std::optional<QString> status = std::nullopt)
{
    InvoiceModel b;
    b.invoiceNumber = QString::fromLatin1(number);
    b.invoiceMode = mode;
    b.fbrInvoiceNumber = std::move(irn);
    b.fbrStatus = std::move(status);
    b.totalAmount = fbrRs(1180);
    b.taxAmount = fbrRs(180);
    b.discount = fbrRs(20);
    b.createdAt = QDateTime(QDate(2025, 3, 4), QTime(15, 7));
    return b;
}

// Only the authority's stored answer makes a bill accepted; a bill it never answered says so.
TEST(FbrReportTest, AuditCellsAndWhatCountsAsAccepted)
{
    struct Row {
        const char* what;
        InvoiceModel bill;
        bool accepted;
        // In column order: bill number, day, mode, IRN, answer, taxable value, tax, gross total.
        QStringList cells;
    };
    // Charges of 50 raise the total to 1230 but carry no tax: 1230 - 50 - 180 leaves the same
    // taxable 1000 as in the other rows.
    InvoiceModel charged = fbrBill("INV-12", InvoiceMode::fbr, QStringLiteral("IRN-12"), QStringLiteral("accepted"));
    charged.totalAmount = fbrRs(1230);
    charged.otherCharges = fbrRs(50);
    // Acceptance hangs on the stored answer, not on the mode or on an IRN alone: INV-10 is a
    // normal bill and counts, INV-8 has an IRN and does not. The answer is compared after trimming
    // and without regard to case, and shown in capitals. With no answer, the cell reads NORMAL for
    // a normal bill, NOT REPORTED for an FBR bill without IRN and a dash for one with it. A blank
    // IRN shows as a dash, or as Normal Bill in normal mode.
    const Row table[] = {
        {"an FBR bill the authority accepted", fbrBill("INV-1", InvoiceMode::fbr, QStringLiteral("IRN-1"), QStringLiteral("accepted")), true,
         {"INV-1", "04 Mar 2025", "FBR Digital", "IRN-1", "ACCEPTED", "1000", "180", "1180"}},
        {"an FBR bill without IRN or status was never reported", fbrBill("INV-2", InvoiceMode::fbr), false,
         {"INV-2", "04 Mar 2025", "FBR Digital", "-", "NOT REPORTED", "1000", "180", "1180"}},
        {"a blank IRN and a blank status are none", fbrBill("INV-3", InvoiceMode::fbr, QStringLiteral(" "), QStringLiteral("  ")), false,
         {"INV-3", "04 Mar 2025", "FBR Digital", "-", "NOT REPORTED", "1000", "180", "1180"}},
        {"a rejected FBR bill is not counted", fbrBill("INV-4", InvoiceMode::fbr, QStringLiteral("IRN-9"), QStringLiteral("rejected")), false,
         {"INV-4", "04 Mar 2025", "FBR Digital", "IRN-9", "REJECTED", "1000", "180", "1180"}},
        {"a queued FBR bill is not counted", fbrBill("INV-5", InvoiceMode::fbr, std::nullopt, QStringLiteral("offline_queued")), false,
         {"INV-5", "04 Mar 2025", "FBR Digital", "-", "OFFLINE_QUEUED", "1000", "180", "1180"}},
        {"the test service's answer is no tax invoice", fbrBill("INV-6", InvoiceMode::fbr, QStringLiteral("SB-6"), QStringLiteral("sandbox_accepted")),
         false, {"INV-6", "04 Mar 2025", "FBR Digital", "SB-6", "SANDBOX_ACCEPTED", "1000", "180", "1180"}},
        {"an answer stored with blanks and capitals", fbrBill("INV-7", InvoiceMode::fbr, QStringLiteral("IRN-7"), QStringLiteral(" Accepted ")), true,
         {"INV-7", "04 Mar 2025", "FBR Digital", "IRN-7", "ACCEPTED", "1000", "180", "1180"}},
        {"an IRN without a stored answer is not counted", fbrBill("INV-8", InvoiceMode::fbr, QStringLiteral("IRN-8")), false,
         {"INV-8", "04 Mar 2025", "FBR Digital", "IRN-8", "-", "1000", "180", "1180"}},
        {"a normal bill with an IRN but no answer", fbrBill("INV-9", InvoiceMode::normal, QStringLiteral("IRN-4")), false,
         {"INV-9", "04 Mar 2025", "Normal", "IRN-4", "NORMAL", "1000", "180", "1180"}},
        {"a normal bill the authority accepted", fbrBill("INV-10", InvoiceMode::normal, QStringLiteral("IRN-10"), QStringLiteral("accepted")), true,
         {"INV-10", "04 Mar 2025", "Normal", "IRN-10", "ACCEPTED", "1000", "180", "1180"}},
        {"a normal bill with a blank IRN", fbrBill("INV-11", InvoiceMode::normal, QString()), false,
         {"INV-11", "04 Mar 2025", "Normal", "Normal Bill", "NORMAL", "1000", "180", "1180"}},
        {"charges on top were not taxed", charged, true, {"INV-12", "04 Mar 2025", "FBR Digital", "IRN-12", "ACCEPTED", "1000", "180", "1230"}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(fbr_report::acceptedByAuthority(row.bill), row.accepted);
        // Joined into one string so that a mismatch prints the whole row.
        EXPECT_EQ(fbr_report::auditCells(row.bill).join(u'|'), row.cells.join(u'|'));
    }
}

// The taxable value is what the tax was charged on: after the discount, without the charges.
TEST(FbrReportTest, TotalsAreExactAndAmountsRoundToWholeUnits)
{
    InvoiceModel a = fbrBill("INV-1", InvoiceMode::fbr, QStringLiteral("IRN-1"), QStringLiteral("accepted"));
    InvoiceModel b = fbrBill("INV-2", InvoiceMode::normal);
    b.totalAmount = fbrRs(100.5);
    b.taxAmount = fbrRs(15.25);
    b.discount = Money();
    const fbr_report::Totals t = fbr_report::totalsOf({a, b});
    // Two bills, one accepted. The three amounts cover both bills, the normal one included:
    // taxable 1000 + 85.25 (100.50 less 15.25 tax), tax 180 + 15.25, gross 1180 + 100.50.
    EXPECT_EQ(t, (fbr_report::Totals{2, 1, fbrRs(1000 + 85.25), fbrRs(195.25), fbrRs(1280.5)}));
    struct Row {
        double amount;
        const char* want;
    };
    // Halves go away from zero on both sides: 1280.5 becomes 1281 and -40.5 becomes -41, where
    // rounding half to even would give 1280 and -40.
    for (const Row& row : {Row{1105.25, "1105"}, Row{1280.5, "1281"}, Row{0.49, "0"}, Row{-40.5, "-41"}}) {
        SCOPED_TRACE(row.amount);
        EXPECT_EQ(fbr_report::wholeAmount(fbrRs(row.amount)), QString::fromLatin1(row.want));
    }
}

TEST(FbrReportTest, RegistrationLine)
{
    struct Row {
        fbr_report::Registration registration;
        const char* want;
    };
    // The fields come in the order NTN, STRN, POS ID. With no number at all there is no line; a
    // single one is enough to print all three labels, the empty ones as N/A.
    const Row table[] = {
        {{}, ""},
        {{QString(), QStringLiteral("32-77-8761-432-11"), QString()}, "NTN: N/A  \u2022  STRN: 32-77-8761-432-11  \u2022  POS ID: N/A"},
        {{QStringLiteral("1234567-8"), QStringLiteral("S-1"), QStringLiteral("POS-44")}, "NTN: 1234567-8  \u2022  STRN: S-1  \u2022  POS ID: POS-44"},
    };
    // The bullet takes several bytes in the literal, so it is read as UTF-8; fromLatin1, used for
    // the plain texts above, would split it.
    for (const Row& row : table)
        EXPECT_EQ(fbr_report::registrationLine(row.registration), QString::fromUtf8(row.want));
}

class FbrReportDocumentTest : public test::ReportPdfTest {
protected:
    // Takes the numbers as NTN, STRN, POS ID, whereas the builder wants the POS id before the
    // dates and the STRN last. All are strings, so a swap would compile and show only on the
    // printed line.
    ReportDocument build(QList<InvoiceModel> bills, QString ntn = {}, QString strn = {}, QString posId = {})
    {
        // March 2025 from its first to its last second; the bills of fbrBill fall on the 4th.
        return test::run(buildFbrReportPdfDoc(QStringLiteral("Ali Traders"), QStringLiteral("Rs."), std::move(bills), std::move(ntn),
                                              std::move(posId), QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
                                              QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59)), std::move(strn)));
    }
};

TEST_F(FbrReportDocumentTest, NoBillsGiveZeroTilesAndTheHeadOnly)
{
    const ReportDocument doc = build({});
    ASSERT_EQ(doc.pageCount(), 1);
    // Each laid-out run of text is one entry, so contains and count below match whole entries: a 0
    // inside another amount does not count.
    const QStringList texts = doc.texts(0);
    for (const char* want : {"FEDERAL BOARD OF REVENUE (FBR)", "Ali Traders", "DIGITAL TAX AUDIT REPORT", "Period: 01 Mar 2025 - 31 Mar 2025",
                             "Total Invoices", "FBR Accepted Bills", "GST Charged", "Gross Total", "Inv #", "FBR IRN Number",
                             "Total (Rs.)", "DIGITAL INVOICE & TAX AUDIT TRAIL"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(want))) << want << " in " << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("0")), 2) << "both counts";
    EXPECT_EQ(texts.count(QStringLiteral("Rs. 0")), 3) << "the three amounts";
    EXPECT_FALSE(doc.findText(0, QStringLiteral("NTN:"))) << "no registration line without numbers";
}

TEST_F(FbrReportDocumentTest, BillsRegistrationAndTheMargins)
{
    QList<InvoiceModel> bills;
    // Odd bills are accepted FBR bills, even ones normal bills without an answer, which makes 30
    // of 60 accepted and enough rows for a second page.
    for (int i = 0; i < 60; ++i)
        bills.append(i % 2 ? fbrBill("INV-7", InvoiceMode::fbr, QStringLiteral("IRN-7"), QStringLiteral("accepted"))
                           : fbrBill("INV-7", InvoiceMode::normal));
    const ReportDocument doc = build(bills, QString(), QStringLiteral("S-1"));
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_TRUE(doc.findText(0, QStringLiteral("NTN: N/A  \u2022  STRN: S-1  \u2022  POS ID: N/A")));
    const QStringList first = doc.texts(0);
    EXPECT_TRUE(first.contains(QStringLiteral("60")));
    EXPECT_TRUE(first.contains(QStringLiteral("30"))) << "the FBR half accepted";
    // The tile adds the normal bills too; the accepted ones alone would give 30000.
    EXPECT_TRUE(first.contains(QStringLiteral("Rs. 60000"))) << "taxable 60 x 1000";
    EXPECT_FALSE(first.contains(QStringLiteral("Rs. 1180"))) << "table amounts carry no symbol";
    for (int page = 0; page < doc.pageCount(); ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(doc.findText(page, QStringLiteral("FEDERAL BOARD OF REVENUE"))) << "the letterhead on every page";
        EXPECT_TRUE(doc.texts(page).contains(QStringLiteral("Inv #"))) << "the audit table's head on every page it runs onto";
        // Everything stays inside the 30 pt margins.
        for (const ReportItem& item : doc.pages[page].items) {
            const QRectF box = boundsOf(item);
            // The half point is slack on the 30 pt margin; the top edge is not measured.
            EXPECT_GE(box.left(), 30 - 0.5);
            EXPECT_LE(box.right(), doc.pageSize.width() - 30 + 0.5);
            EXPECT_LE(box.bottom(), doc.pageSize.height() - 30 + 0.5);
        }
    }
    const int last = doc.pageCount() - 1;
    EXPECT_TRUE(doc.findText(last, QStringLiteral("Statutory Note:")));
    EXPECT_GE(doc.texts(last).count(QStringLiteral("Powered by: Talvoro ERP \u2022 FBR Digital Invoicing Module")), 2) << "stamp and footer";
    const QByteArray pdf = ReportPainter::toPdf(doc);
    test::keepPdfForLooking(pdf, QStringLiteral("fbr_report.pdf"));
    EXPECT_FALSE(pdf.isEmpty());
}

// The printed record of four bills the authority answered differently: one accepted of four,
// the unreported one said to be so, the GST labels with no rate, and no product named.
TEST_F(FbrReportDocumentTest, PdfCountsOnlyTheAcceptedBillAndNamesNoRate)
{
    InvoiceModel accepted = fbrBill("INV-A", InvoiceMode::fbr, QStringLiteral("IRN-A1"), QStringLiteral("accepted"));
    InvoiceModel rejected = fbrBill("INV-R", InvoiceMode::fbr, QStringLiteral("IRN-R1"), QStringLiteral("rejected"));
    InvoiceModel queued = fbrBill("INV-Q", InvoiceMode::fbr, std::nullopt, QStringLiteral("offline_queued"));
    InvoiceModel unreported = fbrBill("INV-U", InvoiceMode::fbr);
    // Amounts whose exact sum is 30.50, which a sum of doubles makes 30.4999…: the tile rounds
    // the exact sum, half away from zero.
    const double fractions[] = {10.10, 10.20, 10.20, 0};
    QList<InvoiceModel> bills{accepted, rejected, queued, unreported};
    for (int i = 0; i < bills.size(); ++i) {
        // Tax is the fraction and the total is that plus 100 to 400, so the taxable values are
        // exactly 100, 200, 300 and 400, and the fractions reach only the GST and gross tiles.
        bills[i].totalAmount = fbrRs(fractions[i] + 100 * (i + 1));
        bills[i].taxAmount = fbrRs(fractions[i]);
        bills[i].discount = Money();
    }
    const ReportDocument doc = build(bills, QStringLiteral("1234567-8"));
    const QByteArray pdf = ReportPainter::toPdf(doc);
    test::keepPdfForLooking(pdf, QStringLiteral("fbr_report_answers.pdf"));
    const std::optional<QString> raw = test::foldedPdfText(pdf);
    // GTEST_SKIP returns from the test, so the checks below, those of the laid-out tiles included,
    // run only where the tool is installed.
    if (!raw)
        GTEST_SKIP() << "pdftotext is not installed";
    // Line breaks and runs of blanks become single blanks, so a phrase wrapped by the layout is
    // still found.
    const QString text = raw->simplified();
    for (const char* want : {"DIGITAL TAX AUDIT REPORT", "GST Charged", "Taxable Val", "NTN: 1234567-8", "IRN-A1", "ACCEPTED", "REJECTED", "NOT REPORTED", "FBR's official verification app", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << " in " << text.toStdString();
    QString compact = text;
    // A narrow cell may break OFFLINE_QUEUED in the middle; with the blanks gone, mode, dash and
    // answer stand side by side again.
    compact.remove(u' ');
    EXPECT_TRUE(compact.contains(QStringLiteral("FBRDigital-OFFLINE_QUEUED"))) << "the queued bill, however its cell wraps";
    EXPECT_EQ(text.count(QStringLiteral("Generated")), 1) << "the header's day only, never an IRN";
    for (const char* never : {"REZ", "18%", "Tax Asaan"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(never))) << never << " in " << text.toStdString();
    // The tiles as laid out: 4 bills, 1 accepted; taxable 100 + 200 + 300 + 400; GST 30.50 → 31.
    const QStringList tiles = doc.texts(0);
    // A tile's value follows its label in the laid-out texts, so it is read one place after the
    // label. The label is asserted first: a missing one gives -1, and one place after that is the
    // first text of the page.
    const qsizetype invoices = tiles.indexOf(QStringLiteral("Total Invoices"));
    ASSERT_GE(invoices, 0);
    EXPECT_EQ(tiles.value(invoices + 1), QStringLiteral("4"));
    const qsizetype acceptedTile = tiles.indexOf(QStringLiteral("FBR Accepted Bills"));
    ASSERT_GE(acceptedTile, 0);
    EXPECT_EQ(tiles.value(acceptedTile + 1), QStringLiteral("1"));
    // Taken over all four bills, not just the accepted one. Were the label missing, the page's
    // first text would be read and fail the comparison.
    EXPECT_EQ(tiles.value(tiles.indexOf(QStringLiteral("Taxable Value")) + 1), QStringLiteral("Rs. 1000"));
    EXPECT_EQ(tiles.value(tiles.indexOf(QStringLiteral("GST Charged")) + 1), QStringLiteral("Rs. 31"));
    EXPECT_EQ(tiles.value(tiles.indexOf(QStringLiteral("Gross Total")) + 1), QStringLiteral("Rs. 1031"));
    EXPECT_TRUE(tiles.contains(QStringLiteral("GST"))) << "the table's column";
    // The unreported bill's row: no number and no answer.
    const qsizetype row = tiles.indexOf(QStringLiteral("INV-U"));
    // Five cells give six runs here, because one of them wraps to a second line; joining by blanks
    // hides where the break falls.
    ASSERT_GE(row, 0);
    // A cell's text wraps into runs of one line each.
    EXPECT_EQ(tiles.mid(row, 6).join(u' ').toStdString(), "INV-U 04 Mar 2025 FBR Digital - NOT REPORTED");
}

TEST_F(FbrReportDocumentTest, PdfNumbersEveryPageOfALongRecord)
{
    QList<InvoiceModel> bills;
    // Each bill gets its own IRN, 0 to 89, so IRN-89 can come only from the last row.
    for (int i = 0; i < 90; ++i)
        bills.append(fbrBill("INV-7", InvoiceMode::fbr, QStringLiteral("IRN-%1").arg(i), QStringLiteral("accepted")));
    const ReportDocument doc = build(bills);
    ASSERT_GE(doc.pageCount(), 3);
    const std::optional<QString> raw = test::foldedPdfText(ReportPainter::toPdf(doc));
    if (!raw)
        GTEST_SKIP() << "pdftotext is not installed";
    for (int page = 1; page <= doc.pageCount(); ++page) {
        const QString footer = QStringLiteral("Page %1 of %2").arg(page).arg(doc.pageCount());
        EXPECT_TRUE(raw->contains(footer)) << footer.toStdString();
    }
    EXPECT_TRUE(raw->contains(QStringLiteral("IRN-89"))) << "the last bill's row";
}

} // namespace
} // namespace tv
