// The bill's receipt as the customer gets it: the input of a previewed cash, credit and partial
// bill and of stored bills rendered to PDF, and the totals read back from the page.
#include "features/bill_book/services/bill_receipt_input.h"

#include "core/documents/report_theme.h"
#include "core/utils/bidi_text.h"
#include "features/customers/models/customer_model.h"
#include "features/pos/models/invoice_model.h"
#include "features/printer/models/printer_studio_settings_model.h"
#include "features/printer/services/universal_receipt_renderer.h"
#include "support/money_printer.h"
#include "support/pdf_tools.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <algorithm>

namespace tv {
namespace {

// Builds receipt data for previewed and stored bills, prints it and checks what stands on the
// paper. The two bill builders feed receiptOfPreview and receiptOfStoredBill; their data goes
// through generateUniversalReceiptPdf, and pdftotext turns the page back into lines that
// expectBillPdf searches for wanted rows and unwanted labels. The language test skips that round
// trip and reads the text runs straight from the renderer's layout. Both ways take this profile,
// which also sets the report font directory.
PrinterStudioSettingsModel billPdfProfile()
{
    // Set on each call, so the fonts are in place before a render or layout whichever test runs
    // first.
    setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
    return PrinterStudioSettingsModel::defaults(QStringLiteral("biz-1"));
}

// The id is the one the profile and the stored bill use. The language stays at its default; the
// language test sets it where it needs another.
ReceiptShop billPdfShop()
{
    ReceiptShop shop;
    shop.id = QStringLiteral("biz-1");
    shop.name = QStringLiteral("Ali Traders");
    shop.address = QStringLiteral("Main Bazar");
    shop.phone = QStringLiteral("0300-1234567");
    return shop;
}

// The page's text with each printed row on one line.
std::optional<QStringList> billPdfLines(const ReceiptDocumentData& data)
{
    const QByteArray pdf = generateUniversalReceiptPdf(data, billPdfProfile());
    // Output without a PDF header gives an empty list, which fails the case; std::nullopt is kept
    // for a tool that did not run, which skips it.
    if (!pdf.startsWith("%PDF"))
        return QStringList();
    // -layout keeps a label and its right-hand figure on the same text line, which the row checks
    // depend on; the lone dash sends the text to standard output.
    const auto text = test::runPdfTool(QStringLiteral("pdftotext"), pdf, {QStringLiteral("-layout"), QStringLiteral("-")});
    if (!text)
        return std::nullopt;
    QStringList lines;
    // simplified() squeezes the padding between columns to one space, so labels of two words match
    // however wide the gap is printed.
    for (const QString& line : text->split(u'\n'))
        lines << line.simplified();
    return lines;
}

// "Net Amount: 735.00" as one row, or the label missing.
bool billPdfHasRow(const QStringList& lines, const QString& label, const QString& value)
{
    // Both are case-sensitive substring tests on one line, so "Partial" also matches a longer
    // method name, while "cash" does not match "Cash".
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(label) && l.contains(value); });
}

// Returns false for an empty list too, so a check for absence means something only once the page
// is known to have text.
bool billPdfHasLabel(const QStringList& lines, const QString& label)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(label); });
}

// Label and value must share a printed line. Giving the same text for both, as with the shop's
// name, just asks that it appears.
struct BillPdfRow {
    QString label, value;
};

// All rows must be found and no absent label may stand anywhere on the page; what names the case
// in failure messages.
struct BillPdfCase {
    const char* what;
    ReceiptDocumentData data;
    QList<BillPdfRow> rows;
    QStringList absent;
};

// GTEST_SKIP and ASSERT return from this helper only, so the caller's loop still goes on to its
// next case.
void expectBillPdf(const BillPdfCase& c)
{
    const auto lines = billPdfLines(c.data);
    if (!lines)
        GTEST_SKIP() << "pdftotext is not installed";
    // Without this stop the absent checks below would pass on an empty page.
    ASSERT_FALSE(lines->isEmpty()) << c.what << ": no PDF";
    for (const BillPdfRow& row : c.rows)
        EXPECT_TRUE(billPdfHasRow(*lines, row.label, row.value))
            << c.what << ": " << row.label.toStdString() << " " << row.value.toStdString() << "\n"
            << lines->join(u'\n').toStdString();
    for (const QString& label : c.absent)
        EXPECT_FALSE(billPdfHasLabel(*lines, label)) << c.what << ": " << label.toStdString();
}

// A fixed bill of 735 with the payment left to the caller. An empty paid or balance means the bill
// was given none, which differs from a zero amount.
ReceiptDocumentData previewedBill(const QString& method, Money received, Money change, std::optional<Money> paid,
                                  std::optional<Money> balance, const QString& party)
{
    BillPreviewInput in;
    in.billNo = QStringLiteral("INV-21");
    in.date = QDateTime(QDate(2026, 5, 2), QTime(18, 5));
    in.paymentMethod = method;
    in.tax = test::rs(35);
    in.receivedAmount = received;
    in.changeAmount = change;
    in.paidAmount = paid;
    in.remainingBalance = balance;
    BillPreviewState state;
    // 3 x 150 + 2 x 125 = 700, and the tax of 35 makes 735. The lines go into the state, not into
    // the input's items.
    state.currentItems = {{std::nullopt, QStringLiteral("Sugar"), 3, test::rs(150)}, {std::nullopt, QStringLiteral("Tea"), 2, test::rs(125)}};
    // Written by hand rather than computed, so these must be changed together with the lines and
    // the tax: two lines, 3 + 2 = 5 units.
    const BillPreviewFigures figures{.subTotal = test::rs(700), .grandTotal = test::rs(735), .totalItemsCount = 2, .totalUnitsQty = 5};
    const BillCashier cashier{QStringLiteral("Sana"), QStringLiteral("Morning")};
    return receiptOfPreview(in, state, figures, party, QStringLiteral("0321-7654321"), cashier, billPdfShop());
}

// Cash: 1000 received less 735 gives 265 change, and no paid or balance row since neither was
// given. Credit: nothing received, so the Received and Change rows stay off. Partial: 735 less 300
// leaves 435, and the zero change is not printed.
TEST(BillReceiptPdfTest, APreviewedBillPrintsItsTotals)
{
    const BillPdfCase cases[] = {
        {"cash",
         previewedBill(QStringLiteral("Cash"), test::rs(1000), test::rs(265), std::nullopt, std::nullopt, kWalkInCustomer),
         {{QStringLiteral("Customer:"), kWalkInCustomer},
          {QStringLiteral("Cashier:"), QStringLiteral("Sana (Morning)")},
          {QStringLiteral("Sub Total:"), QStringLiteral("700.00")},
          {QStringLiteral("Tax:"), QStringLiteral("+35.00")},
          {QStringLiteral("Net Amount:"), QStringLiteral("735.00")},
          {QStringLiteral("Received:"), QStringLiteral("1000.00")},
          {QStringLiteral("Change:"), QStringLiteral("265.00")},
          {QStringLiteral("Payment:"), QStringLiteral("Cash")},
          {QStringLiteral("Ali Traders"), QStringLiteral("Ali Traders")}},
         {QStringLiteral("Balance Due:"), QStringLiteral("Paid Amount:")}},
        {"credit",
         previewedBill(QStringLiteral("Credit"), Money(), Money(), std::nullopt, test::rs(735), QStringLiteral("Khalid")),
         {{QStringLiteral("Customer:"), QStringLiteral("Khalid")},
          {QStringLiteral("Net Amount:"), QStringLiteral("735.00")},
          {QStringLiteral("Payment:"), QStringLiteral("Credit")}},
         {QStringLiteral("Received:"), QStringLiteral("Change:")}},
        {"partial",
         previewedBill(QStringLiteral("Partial Payment"), test::rs(300), Money(), test::rs(300), test::rs(435), QStringLiteral("Khalid")),
         {{QStringLiteral("Net Amount:"), QStringLiteral("735.00")},
          {QStringLiteral("Received:"), QStringLiteral("300.00")},
          {QStringLiteral("Paid Amount:"), QStringLiteral("300.00")},
          {QStringLiteral("Balance Due:"), QStringLiteral("435.00")},
          {QStringLiteral("Payment:"), QStringLiteral("Partial")}},
         {QStringLiteral("Change:")}},
    };
    for (const BillPdfCase& c : cases)
        expectBillPdf(c);
}

// One line of 2 x 250 = 500. Only the total and the paid amount are set, so a balance on the
// receipt has to be worked out from them.
InvoiceModel billPdfStored(InvoiceStatus status, qint64 paidRupees)
{
    InvoiceModel bill;
    bill.businessId = QStringLiteral("biz-1");
    bill.invoiceNumber = QStringLiteral("INV-30");
    InvoiceItemModel line;
    line.productName = QStringLiteral("Rice");
    line.quantity = 2;
    line.unitPrice = test::rs(250);
    line.totalPrice = test::rs(500);
    bill.items = QList<InvoiceItemModel>{line};
    bill.totalAmount = test::rs(500);
    bill.paidAmount = test::rs(paidRupees);
    bill.status = status;
    // The method follows the status, which is why the paid case looks for "cash" and the unpaid
    // one for "Credit".
    bill.paymentMethod = status == InvoiceStatus::paid ? PaymentMethod::cash : PaymentMethod::credit;
    bill.cashierName = QStringLiteral("Hamza");
    return bill;
}

// Both bills have 200 paid of 500 and differ in status and method. The unpaid one prints 500 - 200
// = 300 as due; the paid one prints no balance row, whatever the amounts say.
TEST(BillReceiptPdfTest, AStoredBillPrintsWhatIsStillOwed)
{
    CustomerModel khalid;
    khalid.name = QStringLiteral("Khalid");
    const BillPdfCase cases[] = {
        {"paid: no balance though it paid less",
         receiptOfStoredBill(billPdfStored(InvoiceStatus::paid, 200), khalid, QStringLiteral("Ali Traders"), billPdfShop(), {}),
         {{QStringLiteral("Customer:"), QStringLiteral("Khalid")},
          {QStringLiteral("Cashier:"), QStringLiteral("Hamza")},
          {QStringLiteral("Net Amount:"), QStringLiteral("500.00")},
          {QStringLiteral("Payment:"), QStringLiteral("cash")}},
         {QStringLiteral("Balance Due:")}},
        {"unpaid 500, 200 paid",
         receiptOfStoredBill(billPdfStored(InvoiceStatus::unpaid, 200), khalid, QStringLiteral("Ali Traders"), billPdfShop(), {}),
         {{QStringLiteral("Net Amount:"), QStringLiteral("500.00")},
          {QStringLiteral("Paid Amount:"), QStringLiteral("200.00")},
          {QStringLiteral("Balance Due:"), QStringLiteral("300.00")},
          {QStringLiteral("Payment:"), QStringLiteral("Credit")}},
         {}},
    };
    for (const BillPdfCase& c : cases)
        expectBillPdf(c);
}

// Every line the receipt prints, in order.
QStringList receiptRuns(const ReceiptDocumentData& data)
{
    QStringList out;
    // Goes page by page in layout order; items that are not text, for which get_if returns null,
    // are passed over.
    for (const ReportPage& page : UniversalReceiptRenderer::layout(data, billPdfProfile()).pages)
        for (const ReportItem& item : page.items)
            if (const auto* run = std::get_if<ReportTextRun>(&item))
                out << run->text;
    return out;
}

// The receipt's own words are in the language the shop reads; its data (the shop, the goods, the
// party, the figures) prints as stored.
TEST(BillReceiptPdfTest, TheReceiptsOwnWordsFollowItsLanguage)
{
    // Words are compared with whole runs, not parts of them: "Customer: Khalid" must be one run,
    // and "Sub Total:" must stand apart from its figure.
    struct Case {
        const char* language;
        QStringList words;
        QStringList notShown;
    };
    const Case cases[] = {
        {"en",
         {"Bill# INV-21", "Date: 02-05-26 06:05 PM", "Customer: Khalid", "Item", "Qty", "Rate", "Amount", "Sub Total:", "Net Amount:",
          "Paid Amount:", "Balance Due:", "Payment:", "Sugar", "Ali Traders"},
         {}},
        {"ur",
         {u"بل نمبر "_qs + bidi_text::leftToRight("INV-21"), u"تاریخ: "_qs + bidi_text::leftToRight(u"02-05-26 06:05 بعد دوپہر"_qs),
          u"گاہک: Khalid"_qs, u"موبائل: "_qs + bidi_text::leftToRight("0321-7654321"), u"آئٹم"_qs, u"مقدار"_qs, u"رقم"_qs,
          u"ذیلی میزان:"_qs, u"خالص رقم:"_qs, u"ادا شدہ رقم:"_qs, u"باقی رقم:"_qs, u"ادائیگی:"_qs, "Sugar", "Ali Traders"},
         {"Item", "Qty", "Sub Total:", "Net Amount:", "Balance Due:", "Payment:", "Bill# INV-21"}},
        {"ur_roman",
         {"Bill# INV-21", "Tareekh: 02-05-26 06:05 PM", "Gahak: Khalid", "Miqdar", "Raqam", "Zaili meezan:", "Khalis raqam:",
          "Baqi raqam:", "Adaigi:", "Sugar", "Ali Traders"},
         {"Sub Total:", "Net Amount:", "Balance Due:"}},
    };
    // Urdu figures are expected with the marks leftToRight puts around them, so the number and
    // date keep their order inside right-to-left text. Roman Urdu keeps "Bill# INV-21" and "PM",
    // so those are not among its unwanted words.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // A partial payment is used because it prints both the paid and the balance label, which
        // the word lists need.
        ReceiptDocumentData data =
            previewedBill(QStringLiteral("Partial Payment"), test::rs(300), Money(), test::rs(300), test::rs(435), QStringLiteral("Khalid"));
        // Set directly on the receipt data, after it is built, so this loop tests the printing
        // alone.
        data.locale = AppLocale::fromCode(QString::fromLatin1(c.language));
        const QStringList runs = receiptRuns(data);
        for (const QString& word : c.words)
            EXPECT_TRUE(runs.contains(word)) << word.toStdString() << " in:\n" << runs.join(u'\n').toStdString();
        for (const QString& english : c.notShown)
            EXPECT_FALSE(runs.contains(english)) << english.toStdString();
        // To look at: the paper itself, beside the screens' pictures.
        if (const QString shots = qEnvironmentVariable("TALVORO_SHOTS"); !shots.isEmpty()) {
            // QFile creates the file but not its folder; if it can't be opened, the picture is
            // left out and the test result is unchanged.
            QFile pdf(shots + QStringLiteral("/receipt_") + QString::fromLatin1(c.language) + QStringLiteral(".pdf"));
            if (pdf.open(QIODevice::WriteOnly))
                pdf.write(generateUniversalReceiptPdf(data, billPdfProfile()));
        }
    }
    // The shop's language reaches the receipt it fills.
    ReceiptShop shop = billPdfShop();
    // Here the locale comes in through the shop instead; empty bill and customer records are
    // enough, since only the language is looked at.
    shop.language = AppLocale::fromCode(QStringLiteral("ur"));
    EXPECT_TRUE(receiptOfStoredBill(InvoiceModel{}, CustomerModel{}, shop.name, shop, {}).locale.isUrdu());
}

} // namespace
} // namespace tv
