// A slip, bill barcode or bill number scanned or typed in the bill book: the matching stored
// bill's slip sheet, whose actions open the bill's detail sheet or its return, only for this
// shop's own bills (at once from a signed slip, else once the cashier confirms the bill); anything
// else narrows the list.
#include "bill_detail_fixture.h"

#include "features/bill_book/screens/bill_book_screen.h"
#include "features/bill_book/widgets/bill_book_slip_scan.h"
#include "features/pos/widgets/scanned_slip_action_sheet.h"
#include "features/printer/services/receipt_qr_helper.h"
#include "l10n/currency_notifier.h"

#include <QtCore/QLocale>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using namespace test;

// Every test starts from one stored bill, INV-00012, unpaid, Rs 300 on credit to Ali, and a
// visible bill book screen. Scans go straight to the handler and the resulting sheets are looked
// up by object name among the visible widgets, so each step has to close its sheet before the next
// one looks.
class BillBookSlipScanTest : public BillDetailTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because storedBill() needs the customer and product ids it
        // fills in, and window() comes before the screen because host is the screen's parent and
        // gives it its size.
        BillDetailTest::SetUp();
        bill = storedBill(QStringLiteral("INV-00012"), true);
        window();
        screen = new BillBookScreen(false, false, host.get());
        screen->resize(host->size());
        screen->show();
        settle();
    }
    // Runs the handler's task to its end and lets the widgets settle. The tests then expect the
    // sheet still open, so the task must not wait for the sheet to be closed.
    void scan(const QString& text)
    {
        run(handleBillBookSlipScan(screen, text));
        settle();
    }
    // Date and amount stay those of the stored bill (2 x 150 = 300), so a case differs from the
    // genuine slip only in the shop or number it names.
    QString slipOf(const QString& shop, const QString& number, Money amount = Money::fromRupees(300)) const
    {
        return ReceiptQrHelper().buildUniqueQrPayload(number, shop, bill.createdAt, amount);
    }

    InvoiceModel bill;
    QPointer<BillBookScreen> screen;
};

TEST_F(BillBookSlipScanTest, EachScanOpensTheSheetItDeservesOrNarrowsTheList)
{
    // One '|' field is changed after the payload was signed. The slip still names INV-00012, so
    // the bill is found and can be opened, but no return is offered, not even through the confirm
    // step.
    QStringList altered = slipOf(kCartShopA, "INV-00012").split('|');
    altered[3] = "1";
    // What the receipt prints beside its slip QR: the bill number as a barcode, and the tax
    // authority's link; neither is signed.
    const QString receiptBarcode = QStringLiteral("INV-00012");
    const QString verificationLink = QStringLiteral("https://example.test/verify?irn=&posid=1&bill=INV-00012");
    // no: neither button shows. atOnce: the return button is there when the sheet opens.
    // onceConfirmed: only the confirm button is there, and clicking it brings the return button.
    enum class Return { no, atOnce, onceConfirmed };
    const struct {
        const char* name;
        QString scanned;
        bool sheet;
        QString title;
        bool offersOpen;
        Return offersReturn;
        QString search; // what the list is narrowed by
    } cases[] = {
        {"this shop's slip", slipOf(kCartShopA, "INV-00012"), true, "Scanned Slip: INV-00012", true, Return::atOnce, QString()},
        {"an altered slip", altered.join('|'), true, "Scanned Slip: INV-00012", true, Return::no, QString()},
        {"typed bill number", "  INV-00012 ", true, "Scanned Slip: INV-00012", true, Return::onceConfirmed, QString()},
        {"typed in other letters with a hash", "#inv-00012", true, "Scanned Slip: INV-00012", true, Return::onceConfirmed, QString()},
        {"the receipt's barcode", receiptBarcode, true, "Scanned Slip: INV-00012", true, Return::onceConfirmed, QString()},
        {"the receipt's verification link", verificationLink, true, "Scanned Slip: INV-00012", true, Return::onceConfirmed, QString()},
        {"this shop's slip of a bill not in the book", slipOf(kCartShopA, "INV-99999"), true, "Scanned Slip: INV-99999", false, Return::no,
         QString()},
        {"a bill number not in the book", "INV-99999", true, "Scanned Slip: INV-99999", false, Return::no, QString()},
        {"another shop's slip with this shop's number", slipOf(kCartShopB, "INV-00012"), true, "Scanned Slip: INV-00012", false, Return::no,
         QString()},
        {"a product barcode", " 8964000123456 ", false, QString(), false, Return::no, "8964000123456"},
        {"a customer's name", "Ali", false, QString(), false, Return::no, "Ali"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one screen, so the text left by the case before is cleared; otherwise an
        // old filter could pass for the result of this scan.
        screen->setScanSearch(QString());
        scan(c.scanned);
        auto* sheet = shown<ScannedSlipActionSheet>("scannedSlipSheet");
        ASSERT_EQ(sheet != nullptr, c.sheet);
        // A scan that opens a sheet leaves the list unfiltered. Any other text becomes the filter
        // with its outer spaces trimmed: " 8964000123456 " is searched as "8964000123456".
        EXPECT_EQ(screen->searchText(), c.search);
        if (!sheet)
            continue;
        EXPECT_EQ(labelIn(sheet, "slipTitle"), c.title);
        EXPECT_EQ(buttonIn(sheet, "slipOpenButton") != nullptr, c.offersOpen);
        EXPECT_EQ(buttonIn(sheet, "slipReturnButton") != nullptr, c.offersReturn == Return::atOnce)
            << "returns at once only for this shop's signed slips";
        QPushButton* confirm = buttonIn(sheet, "slipConfirmButton");
        ASSERT_EQ(confirm != nullptr, c.offersReturn == Return::onceConfirmed);
        if (confirm) {
            // The bill is named in full, to be checked against the paper in hand.
            const QString date = QLocale(QLocale::English).toString(bill.createdAt, QStringLiteral("dd MMM yyyy · hh:mm AP"));
            // The symbol is read from the currency state rather than written out, so the check
            // holds for whichever currency is set. The date is formatted in English.
            EXPECT_EQ(labelIn(sheet, "slipConfirmBill"), "INV-00012 · " + date + " · " + currencyProvider().state().symbol() + " 300.00 · Ali");
            // The click may delete the button or just hide it, so it is watched through a QPointer
            // and either outcome passes.
            QPointer<QPushButton> asked(confirm);
            confirm->click();
            settle();
            EXPECT_TRUE(buttonIn(sheet, "slipReturnButton")) << "a confirmed bill may be returned or edited";
            EXPECT_TRUE(!asked || !asked->isVisible()) << "the bill is confirmed once";
        }
        // shown() returns the first visible sheet of that name, so one left open here would be
        // taken for the next case's result.
        sheet->reject();
        settle();
    }
    screen->setScanSearch(QString());
    scan("   ");
    EXPECT_FALSE(shown<ScannedSlipActionSheet>("scannedSlipSheet")) << "a blank scan does nothing";
    EXPECT_EQ(screen->searchText(), QString());
}

TEST_F(BillBookSlipScanTest, OpenShowsTheBillsDetailSheetAndReturnItsEditSheet)
{
    // A signed slip first: Open must be usable without any confirmation.
    scan(slipOf(kCartShopA, "INV-00012"));
    auto* slip = shown<ScannedSlipActionSheet>("scannedSlipSheet");
    ASSERT_TRUE(slip);
    buttonIn(slip, "slipOpenButton")->click();
    // The detail sheet may appear some time after the click, hence the wait. By then the slip
    // sheet must have closed, which is checked below.
    auto* detail = waitShown<BottomSheet>("billDetailSheet");
    ASSERT_TRUE(detail) << "Open / Reprint opens the bill's detail sheet";
    EXPECT_EQ(labelIn(detail, "billDetailTitle"), "Invoice - INV-00012");
    EXPECT_EQ(labelIn(detail, "billDetailCustomer"), "Customer: Ali");
    EXPECT_FALSE(shown<ScannedSlipActionSheet>("scannedSlipSheet"));
    detail->reject();
    settle();

    // The same bill by its typed number, which carries no signature, so Return is reached only
    // through the confirm button.
    scan("INV-00012");
    slip = shown<ScannedSlipActionSheet>("scannedSlipSheet");
    ASSERT_TRUE(slip);
    ASSERT_TRUE(buttonIn(slip, "slipConfirmButton"));
    buttonIn(slip, "slipConfirmButton")->click();
    settle();
    // The button is looked up in the same sheet pointer: confirming changes the open sheet in
    // place instead of showing a new one.
    ASSERT_TRUE(buttonIn(slip, "slipReturnButton"));
    buttonIn(slip, "slipReturnButton")->click();
    auto* edit = waitShown<BottomSheet>("editBillReturnSheet");
    ASSERT_TRUE(edit) << "Return / Edit opens the bill's edit sheet";
    EXPECT_TRUE(labelIn(edit, "editBillSubtitle").endsWith("Ali"));
    edit->reject();
    settle();
}

TEST_F(BillBookSlipScanTest, TheCameraScannerHandsItsCodeOn)
{
    const struct {
        const char* name;
        QString code; // empty: the scanner is closed
        bool sheet;
    } cases[] = {{"closed", QString(), false}, {"a bill number", "INV-00012", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The task is started but not yet run to its end, because it waits for the scanner's
        // answer. Running it here would block before the test could reach the dialog.
        QCoro::Task<> scanning = scanBillBookSlipWithCamera(screen);
        auto* scanner = waitShown<QDialog>("barcodeScannerSheet");
        ASSERT_TRUE(scanner);
        EXPECT_EQ(labelIn(scanner, "scannerTitle"), "Scan Slip QR / Bill Barcode");
        EXPECT_EQ(labelIn(scanner, "scannerSubtitle"), "Verify authentic Talvoro receipt & open returns/payments");
        if (c.code.isEmpty()) {
            scanner->reject();
        } else {
            // The code goes in through the scanner's manual field, so the test needs no camera.
            scanner->findChild<QLineEdit*>("scannerManualField")->setText(c.code);
            scanner->findChild<QToolButton*>("scannerSubmitButton")->click();
        }
        // The dialog has been answered, so the task can now finish; a closed scanner yields no
        // code and therefore no slip sheet.
        run(std::move(scanning));
        settle();
        auto* sheet = shown<ScannedSlipActionSheet>("scannedSlipSheet");
        EXPECT_EQ(sheet != nullptr, c.sheet);
        if (sheet)
            sheet->reject();
        settle();
    }
}

} // namespace
} // namespace tv
