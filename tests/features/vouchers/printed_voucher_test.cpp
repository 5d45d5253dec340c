// The printed voucher read back from its PDF: every field of a sales voucher, the three bodies,
// an Urdu business name in the bundled faces with no network at hand, and a long voucher whose
// every line prints with the table's header on each page and the signatures after the last line.
#include "core/documents/report_kit.h"
#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "features/vouchers/reports/printed_voucher.h"
#include "support/fake_plugins.h"
#include "support/money_printer.h"
#include "support/pdf_tools.h"
#include "support/test_app.h"
#include "support/test_paths.h"

#include <QtNetwork/QNetworkProxy>

#include <gtest/gtest.h>

namespace tv {
namespace {

VoucherItemModel item(const QString& name, double qty, const char* rate, double discount, const char* total)
{
    VoucherItemModel line;
    line.productName = name;
    line.quantity = qty;
    line.unit = QStringLiteral("pcs");
    line.rate = *Money::fromText(QString::fromLatin1(rate));
    line.discount = discount;
    line.totalAmount = *Money::fromText(QString::fromLatin1(total));
    return line;
}

VoucherModel salesVoucher()
{
    VoucherModel v;
    v.voucherType = VoucherType::sales;
    v.voucherNumber = QStringLiteral("SV-2603-0007");
    v.voucherDate = QDateTime(QDate(2026, 3, 5), QTime(10, 30));
    v.status = VoucherModel::kApproved;
    v.partyName = QStringLiteral("Khalid Traders");
    v.partyPhone = QStringLiteral("0300-1234567");
    v.accountName = QStringLiteral("Cash in Hand");
    v.paymentMethod = QStringLiteral("bank");
    v.referenceNo = QStringLiteral("INV-991");
    v.createdBy = QStringLiteral("Ali Raza");
    v.narration = QStringLiteral("Eid stock for the shop");
    v.items = {item(QStringLiteral("Basmati Rice 5kg"), 2, "100", 10, "180.00"), item(QStringLiteral("Sugar"), 1.5, "20", 0, "30.00")};
    v.subtotal = *Money::fromText(u"230");
    v.discount = *Money::fromText(u"20");
    v.taxAmount = *Money::fromText(u"0");
    v.totalAmount = *Money::fromText(u"210");
    v.paidAmount = *Money::fromText(u"50");
    v.remainingBalance = *Money::fromText(u"160");
    return v;
}

class PrintedVoucherTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
    }
    static ReportDocument layOut(const VoucherModel& v, const VoucherLetterhead& business = {}, const AppLocale& locale = {})
    {
        return layOutPrintedVoucher(ReportKit(reportTheme()), v, business, locale);
    }
    static QString pdfText(const QByteArray& pdf, const QString& keepAs)
    {
        test::keepPdfForLooking(pdf, keepAs);
        return test::foldedPdfText(pdf).value_or(QString());
    }
    static bool hasPdfText() { return test::foldedPdfText(ReportPainter::toPdf(ReportDocument{})).has_value(); }
    static void expectAll(const QString& text, const QStringList& wants)
    {
        for (const QString& want : wants)
            EXPECT_TRUE(text.contains(want)) << want.toStdString() << " in " << text.left(3000).toStdString();
    }
};

TEST_F(PrintedVoucherTest, ASalesVoucherPrintsEveryField)
{
    if (!hasPdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QByteArray pdf = test::run(printedVoucherPdf(salesVoucher(), {"Madina Store", "042-111-222", "Shop 4, Anarkali, Lahore"}, AppLocale{}));
    const QString text = pdfText(pdf, QStringLiteral("printed_sales_voucher.pdf"));
    expectAll(text, {"TALVORO", "MADINA STORE", "Shop 4, Anarkali, Lahore", "Contact: 042-111-222", "SALES VOUCHER", "SV-2603-0007",
                     "Date: 05/03/2026", "Status: APPROVED", "Party / Account:", "Khalid Traders", "Phone: 0300-1234567",
                     "Payment Method: BANK", "Reference #: INV-991", "Created By: Ali Raza", "Item Description", "Rate (PKR)",
                     "Disc %", "Total (PKR)", "Basmati Rice 5kg", "2.0 pcs", "100.00", "10.0%", "180.00", "1.5 pcs", "Amount in Words:",
                     "Rupees Two Hundred Ten Only", "Remarks / Narration:", "Eid stock for the shop", "Subtotal", "PKR 230.00",
                     "- PKR 20.00", "Grand Total", "PKR 210.00", "Paid Amount", "PKR 50.00", "Remaining Balance", "PKR 160.00",
                     "Prepared By", "Checked By", "Approved By", "Receiver Signature",
                     "Thank you for your business! Generated via Talvoro Accounting System.", "Powered by: Talvoro"});
    EXPECT_FALSE(text.contains("Tax")) << "no tax row for a zero tax";
    EXPECT_FALSE(text.contains("Page 1 of")) << "a one-page voucher has no page numbers";
    const std::optional<QStringList> loose = test::unembeddedFonts(pdf);
    if (loose)
        EXPECT_TRUE(loose->isEmpty()) << loose->join('\n').toStdString();
}

TEST_F(PrintedVoucherTest, BodyPartyAndSummaryFollowWhatTheVoucherHolds)
{
    struct Case {
        const char* name;
        VoucherType type;
        bool items, entries, party, account;
        QStringList present, absent;
    };
    const Case cases[] = {
        {"journal with ledger lines", VoucherType::journal, true, true, false, true, {"Account Title", "Debit (PKR)", "Rent", "-"},
         {"Item Description", "Transaction Amount:"}},
        {"sales with both", VoucherType::sales, true, true, true, false, {"Item Description", "Party / Account:"}, {"Debit (PKR)"}},
        {"receipt alone", VoucherType::receipt, false, false, false, true, {"Transaction Amount:", "Account Title:", "Meezan Bank"},
         {"Item Description", "Account Title\n"}},
        {"contra with nothing", VoucherType::contra, false, false, false, false, {"Cash / General Ledger", "BUSINESS"}, {}},
    };
    for (const Case& c : cases) {
        VoucherModel v = salesVoucher();
        v.voucherType = c.type;
        v.items = c.items ? salesVoucher().items : QList<VoucherItemModel>{};
        v.entries.clear();
        if (c.entries) {
            VoucherEntryModel dr;
            dr.accountName = QStringLiteral("Rent");
            dr.debit = *Money::fromText(u"210");
            VoucherEntryModel cr;
            cr.accountName = QStringLiteral("Cash in Hand");
            cr.credit = *Money::fromText(u"210");
            v.entries = {dr, cr};
        }
        if (!c.party)
            v.partyName.reset();
        v.accountName = c.account ? std::optional<QString>(QStringLiteral("Meezan Bank")) : std::nullopt;
        const ReportDocument doc = layOut(v);
        const QString text = doc.texts(0).join('\n');
        for (const QString& want : c.present)
            EXPECT_TRUE(text.contains(want)) << c.name << ": " << want.toStdString();
        for (const QString& not_ : c.absent)
            EXPECT_FALSE(text.contains(not_)) << c.name << ": " << not_.toStdString();
    }
}

TEST_F(PrintedVoucherTest, StatusColourAndSummaryRows)
{
    VoucherModel v = salesVoucher();
    v.status = VoucherModel::kDraft;
    v.totalAmount = Money();
    v.subtotal = v.totalAmount;
    v.discount = Money();
    v.paidAmount = Money();
    v.remainingBalance = Money();
    const ReportDocument doc = layOut(v);
    const ReportTextRun* status = doc.findText(0, "Status: DRAFT");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->color, QColor(0xC6, 0x28, 0x28));
    const QStringList texts = doc.texts(0);
    EXPECT_TRUE(texts.contains("Rupees Zero Only"));
    EXPECT_TRUE(texts.contains("Grand Total"));
    for (const char* gone : {"Subtotal", "Discount", "Paid Amount", "Remaining Balance"})
        EXPECT_FALSE(texts.contains(gone)) << gone;

    v = salesVoucher();
    const ReportTextRun* approved = layOut(v).findText(0, "Status: APPROVED");
    ASSERT_TRUE(approved);
    EXPECT_EQ(approved->color, QColor(0x2E, 0x7D, 0x32));

    // A form's preview paid above the total: the excess is change to give back.
    v.paidAmount = *Money::fromText(u"500");
    v.remainingBalance = Money();
    const QStringList over = layOut(v).texts(0);
    EXPECT_TRUE(over.contains("Change to Return"));
    EXPECT_TRUE(over.contains("PKR 290.00"));
}

TEST_F(PrintedVoucherTest, AnUrduNamePrintsWithTheBundledFacesAndNoNetwork)
{
    if (!hasPdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    test::fakeConnectivity().set(false);
    // Any request that tried to leave the machine would fail here.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), 1));
    VoucherModel v = salesVoucher();
    v.partyName = QStringLiteral("محمد علی");
    v.items[0].productName = QStringLiteral("چاول");
    const QByteArray pdf = test::run(printedVoucherPdf(v, {QStringLiteral("مدینہ اسٹور"), {}, {}}, AppLocale{}));
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    const QString text = pdfText(pdf, QStringLiteral("printed_voucher_urdu_name.pdf"));
    expectAll(text, {QStringLiteral("مدینہ اسٹور"), QStringLiteral("محمد علی"), QStringLiteral("چاول"), "SALES VOUCHER"});

    // In Urdu the voucher's own words are Urdu, and the words of the total come in both scripts.
    const QByteArray urdu = test::run(printedVoucherPdf(v, {QStringLiteral("مدینہ اسٹور"), {}, {}}, AppLocale::fromCode("ur")));
    const QString urduText = pdfText(urdu, QStringLiteral("printed_voucher_urdu.pdf"));
    expectAll(urduText, {QStringLiteral("روپے فقط"), "Rupees Two Hundred Ten Only", QStringLiteral("مدینہ اسٹور")});
}

TEST_F(PrintedVoucherTest, SixtyLinesAllPrintWithTheHeaderOnEveryPage)
{
    VoucherModel v = salesVoucher();
    v.items.clear();
    for (int i = 1; i <= 60; ++i)
        v.items.append(item(QStringLiteral("Line item %1").arg(i, 2, 10, QLatin1Char('0')), 1, "10", 0, "10.00"));
    const ReportDocument doc = layOut(v);
    ASSERT_GE(doc.pageCount(), 2);
    QStringList all;
    for (int p = 0; p < doc.pageCount(); ++p) {
        EXPECT_TRUE(doc.findText(p, "Item Description")) << "the table's header on page " << p + 1;
        EXPECT_TRUE(doc.findText(p, QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc.pageCount()))) << p + 1;
        for (const ReportTextRun& run : doc.textRuns(p)) {
            all.append(run.text);
            EXPECT_LE(run.box.bottom(), doc.pageSize.height() - kPrintedVoucherMargin + 20) << run.text.toStdString() << " off the page";
            EXPECT_GE(run.box.top(), kPrintedVoucherMargin - 1) << run.text.toStdString();
        }
    }
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ(all.count(QStringLiteral("Line item %1").arg(i, 2, 10, QLatin1Char('0'))), 1) << i;
    // The summary and signatures come after the last line, on the last page.
    const int last = doc.pageCount() - 1;
    const ReportTextRun* line60 = nullptr;
    for (int p = 0; p < doc.pageCount() && !line60; ++p)
        line60 = doc.findText(p, "Line item 60");
    ASSERT_TRUE(line60);
    const ReportTextRun* total = doc.findText(last, "Grand Total");
    const ReportTextRun* signature = doc.findText(last, "Receiver Signature");
    ASSERT_TRUE(total);
    ASSERT_TRUE(signature);
    if (doc.findText(last, "Line item 60"))
        EXPECT_GT(total->box.top(), line60->box.bottom());
    EXPECT_GT(signature->box.top(), total->box.bottom());

    if (hasPdfText()) {
        const QString text = pdfText(ReportPainter::toPdf(doc), QStringLiteral("printed_voucher_60_lines.pdf"));
        for (int i = 1; i <= 60; ++i)
            EXPECT_TRUE(text.contains(QStringLiteral("Line item %1").arg(i, 2, 10, QLatin1Char('0')))) << i;
        EXPECT_EQ(text.count("Item Description"), doc.pageCount());
    }
}

} // namespace
} // namespace tv
