// The tax-authority invoicing record: which bills count as accepted, their taxable values, the
// registration line and the audit cells, and the document read back from its laid-out pages.
#include "core/documents/report_painter.h"
#include "features/tax_authority/reports/fbr_report.h"
#include "support/pdf_tools.h"
#include "support/report_pdf_test.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

Money fbrRs(double amount)
{
    return *Money::fromDouble(amount);
}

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

TEST(FbrReportTest, AuditCellsAndWhatCountsAsAccepted)
{
    struct Row {
        const char* what;
        InvoiceModel bill;
        bool accepted;
        QStringList cells;
    };
    const Row table[] = {
        {"an FBR bill without IRN or status", fbrBill("INV-1", InvoiceMode::fbr), true,
         {"INV-1", "04 Mar 2025", "FBR Digital", "Generated", "ACCEPTED", "1020", "180", "1180"}},
        {"a rejected FBR bill still counts", fbrBill("INV-2", InvoiceMode::fbr, QStringLiteral("IRN-9"), QStringLiteral("rejected")), true,
         {"INV-2", "04 Mar 2025", "FBR Digital", "IRN-9", "REJECTED", "1020", "180", "1180"}},
        {"a queued FBR bill still counts", fbrBill("INV-3", InvoiceMode::fbr, std::nullopt, QStringLiteral("offline_queued")), true,
         {"INV-3", "04 Mar 2025", "FBR Digital", "Generated", "OFFLINE_QUEUED", "1020", "180", "1180"}},
        {"a normal bill with an IRN", fbrBill("INV-4", InvoiceMode::normal, QStringLiteral("IRN-4")), true,
         {"INV-4", "04 Mar 2025", "Normal", "IRN-4", "NORMAL", "1020", "180", "1180"}},
        {"a normal bill with an empty IRN", fbrBill("INV-5", InvoiceMode::normal, QString()), false,
         {"INV-5", "04 Mar 2025", "Normal", "", "NORMAL", "1020", "180", "1180"}},
        {"a plain normal bill", fbrBill("INV-6", InvoiceMode::normal), false,
         {"INV-6", "04 Mar 2025", "Normal", "Normal Bill", "NORMAL", "1020", "180", "1180"}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(fbr_report::acceptedByAuthority(row.bill), row.accepted);
        EXPECT_EQ(fbr_report::auditCells(row.bill), row.cells);
    }
}

TEST(FbrReportTest, TotalsAreExactAndAmountsRoundToWholeUnits)
{
    InvoiceModel a = fbrBill("INV-1", InvoiceMode::fbr);
    InvoiceModel b = fbrBill("INV-2", InvoiceMode::normal);
    b.totalAmount = fbrRs(100.5);
    b.taxAmount = fbrRs(15.25);
    b.discount = Money();
    const fbr_report::Totals t = fbr_report::totalsOf({a, b});
    EXPECT_EQ(t, (fbr_report::Totals{2, 1, fbrRs(1020 + 85.25), fbrRs(195.25), fbrRs(1280.5)}));
    struct Row {
        double amount;
        const char* want;
    };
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
    const Row table[] = {
        {{}, ""},
        {{QString(), QStringLiteral("32-77-8761-432-11"), QString()}, "NTN: N/A  \u2022  STRN: 32-77-8761-432-11  \u2022  POS ID: N/A"},
        {{QStringLiteral("1234567-8"), QStringLiteral("S-1"), QStringLiteral("POS-44")}, "NTN: 1234567-8  \u2022  STRN: S-1  \u2022  POS ID: POS-44"},
    };
    for (const Row& row : table)
        EXPECT_EQ(fbr_report::registrationLine(row.registration), QString::fromUtf8(row.want));
}

class FbrReportDocumentTest : public test::ReportPdfTest {
protected:
    ReportDocument build(QList<InvoiceModel> bills, QString ntn = {}, QString strn = {}, QString posId = {})
    {
        return test::run(buildFbrReportPdfDoc(QStringLiteral("Ali Traders"), QStringLiteral("Rs."), std::move(bills), std::move(ntn),
                                              std::move(posId), QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
                                              QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59)), std::move(strn)));
    }
};

TEST_F(FbrReportDocumentTest, NoBillsGiveZeroTilesAndTheHeadOnly)
{
    const ReportDocument doc = build({});
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.texts(0);
    for (const char* want : {"FEDERAL BOARD OF REVENUE (FBR)", "Ali Traders", "REZ DIGITAL TAX AUDIT REPORT", "Period: 01 Mar 2025 - 31 Mar 2025",
                             "Total Invoices", "FBR Accepted Bills", "GST Charged (18%)", "Gross Total", "Inv #", "FBR IRN Number",
                             "Total (Rs.)", "DIGITAL INVOICE & TAX AUDIT TRAIL"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(want))) << want << " in " << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("0")), 2) << "both counts";
    EXPECT_EQ(texts.count(QStringLiteral("Rs. 0")), 3) << "the three amounts";
    EXPECT_FALSE(doc.findText(0, QStringLiteral("NTN:"))) << "no registration line without numbers";
}

TEST_F(FbrReportDocumentTest, BillsRegistrationAndTheMargins)
{
    QList<InvoiceModel> bills;
    for (int i = 0; i < 60; ++i)
        bills.append(fbrBill("INV-7", i % 2 ? InvoiceMode::fbr : InvoiceMode::normal));
    const ReportDocument doc = build(bills, QString(), QStringLiteral("S-1"));
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_TRUE(doc.findText(0, QStringLiteral("NTN: N/A  \u2022  STRN: S-1  \u2022  POS ID: N/A")));
    const QStringList first = doc.texts(0);
    EXPECT_TRUE(first.contains(QStringLiteral("60")));
    EXPECT_TRUE(first.contains(QStringLiteral("30"))) << "the FBR half accepted";
    EXPECT_TRUE(first.contains(QStringLiteral("Rs. 61200"))) << "taxable 60 x 1020";
    EXPECT_FALSE(first.contains(QStringLiteral("Rs. 1180"))) << "table amounts carry no symbol";
    for (int page = 0; page < doc.pageCount(); ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(doc.findText(page, QStringLiteral("FEDERAL BOARD OF REVENUE"))) << "the letterhead on every page";
        EXPECT_TRUE(doc.texts(page).contains(QStringLiteral("Inv #"))) << "the audit table's head on every page it runs onto";
        // Everything stays inside the 30 pt margins.
        for (const ReportItem& item : doc.pages[page].items) {
            const QRectF box = boundsOf(item);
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

} // namespace
} // namespace tv
