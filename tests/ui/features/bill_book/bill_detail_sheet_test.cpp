// A stored bill's detail sheet: what it shows for each kind of bill, and its actions, each of
// which goes through the invoice store and says what the store answered.
#include "bill_detail_fixture.h"

#include "core/services/device_session_service.h"
#include "features/bill_book/widgets/bill_detail_delete_dialog.h"
#include "features/bill_book/widgets/stored_bill_receipt.h"
#include "l10n/translate.h"
#include "support/local_bills.h"
#include "support/fake_plugins.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtTest/QTest>

namespace tv {
namespace {

using namespace test;

// The line total comes from the model's own lineValue(), so quantity, price and total agree. A
// negative quantity makes a returned line: -2 at 150 is shown as -Rs 300.
InvoiceItemModel lineOf(const char* name, double quantity, qint64 price)
{
    InvoiceItemModel l;
    l.productName = QString::fromUtf8(name);
    l.quantity = quantity;
    l.unitPrice = Money::fromRupees(price);
    l.totalPrice = l.lineValue();
    return l;
}

// A bill that is never stored, for tests of display alone. The total is passed in separately and
// need not match the lines, which lets a test show that the sheet prints the bill's own total.
InvoiceModel handedBill(InvoiceStatus status, QList<InvoiceItemModel> lines, Money total)
{
    InvoiceModel b;
    b.id = QStringLiteral("d0000000-0000-4000-8000-0000000000d1");
    b.businessId = kCartShopA;
    b.invoiceNumber = QStringLiteral("INV-0007");
    b.status = status;
    b.items = std::move(lines);
    b.totalAmount = total;
    return b;
}

// A picture that really decodes, as plain base64 text with no prefix, to set against the signature
// text that is no picture.
QString pngSignature()
{
    QImage image(120, 40, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before it is encoded.
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// The texts of a row of labels, in order.
QStringList rowTexts(QWidget* row)
{
    QStringList texts;
    // A missing row yields a marker text, so the comparison fails with a readable message instead
    // of dereferencing null.
    if (!row)
        return {QStringLiteral("(no row)")};
    for (QLabel* label : row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        texts << label->text();
    return texts;
}

// Two kinds of bill are used here: handedBill() ones exist only in memory and serve the display
// checks, while storedBill() ones are in the books, so an action's effect can be read back with
// localBill(). Action tests hold the sheet in a QPointer because the sheet may be deleted when it
// closes.
class BillDetailSheetTest : public BillDetailTest {
protected:
    // The window is made only when there is none, so a test can open several sheets in turn over
    // the same host.
    BottomSheet* open(const InvoiceModel& bill)
    {
        if (!host)
            window();
        BottomSheet* sheet = showInvoiceDetails(host.get(), QStringLiteral("Rs"), bill);
        settle();
        return sheet;
    }
    // The button texts in the order they were added, direct children only. The sheet must have its
    // action area, as the pointer is used unchecked.
    static QStringList actionTexts(QWidget* sheet)
    {
        QStringList texts;
        QWidget* actions = sheet->findChild<QWidget*>("billDetailActions");
        for (QPushButton* b : actions->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            texts << b->text();
        return texts;
    }
    // A closed sheet may be already deleted or merely hidden; both count as gone.
    static bool isGone(const QPointer<BottomSheet>& sheet) { return !sheet || !sheet->isVisible(); }
};

TEST_F(BillDetailSheetTest, ShowsEachKindOfBillAsItWasHandedOver)
{
    // Cash handed over is shown rather than the amount due: 500 received for a bill of 300 gives
    // 200 change. With no discount, tax or charges there is no Sub Total row.
    InvoiceModel paidCash = handedBill(InvoiceStatus::paid, {lineOf("Tea", 2, 150)}, Money::fromRupees(300));
    paidCash.receivedAmount = Money::fromRupees(500);
    paidCash.changeAmount = Money::fromRupees(200);

    // The lines make 30 + 300 = 330; less 10 discount and plus 5 tax that is 325. Other charges of
    // zero get no row. The padded party, phone and cashier texts must come out trimmed, and a
    // fractional quantity shows two decimals, so 1.5 + 2 reads 3.50.
    InvoiceModel partial = handedBill(InvoiceStatus::partial, {lineOf("Sugar", 1.5, 20), lineOf("Tea", 2, 150)}, Money::fromRupees(325));
    partial.discount = Money::fromRupees(10);
    partial.taxAmount = Money::fromRupees(5);
    partial.otherCharges = Money::fromRupees(0);
    partial.paidAmount = Money::fromRupees(100);
    partial.paymentMethod = PaymentMethod::bankTransfer;
    partial.partyName = QStringLiteral("  Bilal Stores ");
    partial.partyPhone = QStringLiteral(" 03214445556 ");
    partial.cashierName = QStringLiteral(" Sana ");
    partial.cashierSlot = QStringLiteral("Morning");
    partial.signatureUrl = pngSignature();

    // Only the line that is not a return counts in the summary, so one item and quantity 1, not 2
    // items or -1. The net is the handed total of 0, although the lines and charges add up to
    // -100. A party name of spaces counts as no name.
    InvoiceModel returned = handedBill(InvoiceStatus::returned, {lineOf("Tea", 1, 150), lineOf("Tea", -2, 150)}, Money::fromRupees(0));
    returned.otherCharges = Money::fromRupees(50);
    returned.partyName = QStringLiteral("   ");
    returned.signatureUrl = QStringLiteral("not a picture at all");

    // Without lines the sheet shows its no-items label and still prints the bill's own total of
    // 80.
    InvoiceModel empty = handedBill(InvoiceStatus::unpaid, {}, Money::fromRupees(80));

    // The bill carries a party name and phone that differ from those of customer Ali, so the test
    // can tell which source the sheet used.
    InvoiceModel aliBill = handedBill(InvoiceStatus::unpaid, {lineOf("Tea", 3, 150)}, Money::fromRupees(450));
    aliBill.customerId = ali;
    aliBill.partyName = QStringLiteral("Someone Else");
    aliBill.partyPhone = QStringLiteral("0300000000");

    // Taken from the theme, so the expected tint follows the palette in use.
    const QString red = KitTheme::colors().error.name();
    const struct {
        const char* name;
        InvoiceModel bill;
        QString pill;
        QString pillTint;
        QString customer;
        QString phone; // "(none)": no row
        QString cashier;
        QString items;
        QList<QStringList> lines;
        QList<bool> redLines;
        QStringList amountRows; // object names of the amount rows, in order
        QStringList net;
        // Left empty when the bill has no such row; its absence is already proved by amountRows,
        // so the text check is skipped.
        QStringList received;
        bool signature;
        // The first action offers the opposite state: Mark Unpaid on a paid bill, Mark Paid on the
        // others. WhatsApp Share is present only where the sheet has a phone number.
        QStringList actions;
    } cases[] = {
        {"paid in cash with change", paidCash, "PAID", "#16a34a", "Customer: Walk-in / Cash Customer", "(none)", "(none)",
         "Total Items: 1  |  Total Qty: 2", {{"Tea × 2 @ 150", "Rs 300"}}, {false}, {"billDetailNet", "billDetailReceived", "billDetailChange"},
         {"Net Amount", "Rs 300.00"}, {"Received (cash)", "Rs 500.00"}, false,
         {"Mark Unpaid", "Edit / Return", "POS Slip", "Print Receipt", "Download Slip", "Delete Bill", "Close"}},
        {"partly paid with discount, tax and a party", partial, "PARTIAL", red, "Customer: Bilal Stores", "Phone: 03214445556",
         "Cashier: Sana (Morning)", "Total Items: 2  |  Total Qty: 3.50",
         {{"Sugar × 1.50 @ 20", "Rs 30"}, {"Tea × 2 @ 150", "Rs 300"}}, {false, false},
         {"billDetailSubTotal", "billDetailDiscount", "billDetailTax", "billDetailNet", "billDetailReceived"}, {"Net Amount", "Rs 325.00"},
         {"Received (Bank Transfer)", "Rs 100.00"}, true,
         {"Mark Paid", "Edit / Return", "POS Slip", "Print Receipt", "Download Slip", "WhatsApp Share", "Delete Bill", "Close"}},
        {"a returned line, a blank party, a signature that is no picture", returned, "RETURNED", red, "Customer: Walk-in / Cash Customer",
         "(none)", "(none)", "Total Items: 1  |  Total Qty: 1",
         {{"Tea × 1 @ 150", "Rs 150"}, {"[RETURN] Tea × 2 @ 150", "-Rs 300"}}, {false, true},
         {"billDetailSubTotal", "billDetailOtherCharges", "billDetailNet"}, {"Net Amount", "Rs 0.00"}, {}, false,
         {"Mark Paid", "Edit / Return", "POS Slip", "Print Receipt", "Download Slip", "Delete Bill", "Close"}},
        {"no lines at all", empty, "UNPAID", red, "Customer: Walk-in / Cash Customer", "(none)", "(none)", "Total Items: 0  |  Total Qty: 0", {},
         {}, {"billDetailNet"}, {"Net Amount", "Rs 80.00"}, {}, false,
         {"Mark Paid", "Edit / Return", "POS Slip", "Print Receipt", "Download Slip", "Delete Bill", "Close"}},
        {"a loaded customer wins over the bill's party", aliBill, "UNPAID", red, "Customer: Ali", "Phone: 03001112223", "(none)",
         "Total Items: 1  |  Total Qty: 3", {{"Tea × 3 @ 150", "Rs 450"}}, {false}, {"billDetailNet"}, {"Net Amount", "Rs 450.00"}, {}, false,
         {"Mark Paid", "Edit / Return", "POS Slip", "Print Receipt", "Download Slip", "WhatsApp Share", "Delete Bill", "Close"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BottomSheet* sheet = open(c.bill);
        ASSERT_TRUE(sheet && sheet->isVisible());
        EXPECT_EQ(labelIn(sheet, "billDetailTitle"), "Invoice - INV-0007");
        EXPECT_EQ(labelIn(sheet, "billDetailStatus"), c.pill);
        EXPECT_EQ(sheet->findChild<QLabel*>("billDetailStatus")->property("tvTint").toString(), c.pillTint);
        EXPECT_EQ(labelIn(sheet, "billDetailCustomer"), c.customer);
        EXPECT_EQ(labelIn(sheet, "billDetailPhone"), c.phone);
        EXPECT_EQ(labelIn(sheet, "billDetailCashier"), c.cashier);
        EXPECT_EQ(labelIn(sheet, "billDetailItems"), c.items);
        const QList<QWidget*> rows = sheet->findChildren<QWidget*>("billDetailLine");
        // An assertion rather than an expectation, because the loop below indexes the expected
        // lines by row number.
        ASSERT_EQ(rows.size(), c.lines.size());
        for (int i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rowTexts(rows[i]), c.lines[i]) << "line " << i;
            // Both the text and the amount of a returned line are red, and neither side of an
            // ordinary line is.
            for (QLabel* side : rows[i]->findChildren<QLabel*>())
                EXPECT_EQ(side->styleSheet().contains(red), c.redLines[i]) << "line " << i << " red only when returned";
        }
        EXPECT_EQ(sheet->findChild<QLabel*>("billDetailNoItems") != nullptr, c.lines.isEmpty());
        QStringList amountRows;
        QWidget* body = sheet->findChild<QWidget*>("billDetailBody");
        // An amount row is recognised by the value label directly inside it. Walking the body's
        // direct children gives the row names in the order they were added, so a missing, extra or
        // misplaced row fails the comparison.
        for (QWidget* w : body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->findChild<QLabel*>("billDetailAmountValue", Qt::FindDirectChildrenOnly))
                amountRows << w->objectName();
        EXPECT_EQ(amountRows, c.amountRows);
        EXPECT_EQ(rowTexts(sheet->findChild<QWidget*>("billDetailNet")), c.net);
        if (!c.received.isEmpty()) {
            EXPECT_EQ(rowTexts(sheet->findChild<QWidget*>("billDetailReceived")), c.received);
        }
        EXPECT_EQ(sheet->findChild<QLabel*>("billDetailSignature") != nullptr, c.signature);
        EXPECT_EQ(sheet->findChild<QLabel*>("billDetailSignatureLabel") != nullptr, c.signature);
        EXPECT_EQ(actionTexts(sheet), c.actions);
        // Closed before the next bill is opened, so sheets do not pile up over the shared window.
        sheet->reject();
        settle();
    }
}

// All the adjustments at once: 300 - 10 + 5 + 25 = 320. Each row carries its own sign, minus for
// the discount and plus for tax and other charges, while Sub Total and Net Amount have none.
TEST_F(BillDetailSheetTest, TheTotalsBlockSaysWhatTheBillAdds)
{
    InvoiceModel b = handedBill(InvoiceStatus::paid, {lineOf("Tea", 2, 150)}, Money::fromRupees(320));
    b.discount = Money::fromRupees(10);
    b.taxAmount = Money::fromRupees(5);
    b.otherCharges = Money::fromRupees(25);
    b.paidAmount = Money::fromRupees(320);
    BottomSheet* sheet = open(b);
    EXPECT_EQ(rowTexts(sheet->findChild<QWidget*>("billDetailSubTotal")), (QStringList{"Sub Total", "Rs 300.00"}));
    EXPECT_EQ(rowTexts(sheet->findChild<QWidget*>("billDetailDiscount")), (QStringList{"Discount", "-Rs 10.00"}));
    EXPECT_EQ(rowTexts(sheet->findChild<QWidget*>("billDetailTax")), (QStringList{"Tax", "+Rs 5.00"}));
    EXPECT_EQ(rowTexts(sheet->findChild<QWidget*>("billDetailOtherCharges")), (QStringList{"Other Charges", "+Rs 25.00"}));
    EXPECT_EQ(rowTexts(sheet->findChild<QWidget*>("billDetailNet")), (QStringList{"Net Amount", "Rs 320.00"}));
    EXPECT_FALSE(sheet->findChild<QWidget*>("billDetailChange")) << "nothing was given back";
    EXPECT_EQ(buttonIn(sheet, "billDetailStatusButton")->property("tvTint").toString(), "#ea580c") << "Mark Unpaid is orange";
}

// The round trip from unpaid to paid and back. The status is read back from the local books each
// time, so a sheet that only changed its own display would not pass.
TEST_F(BillDetailSheetTest, MarkingPaidAndUnpaidGoesThroughTheStore)
{
    const InvoiceModel bill = storedBill(QStringLiteral("INV-0100"), true);
    // The bill must start unpaid, or the first click would be the opposite action.
    ASSERT_EQ(bill.status, InvoiceStatus::unpaid);
    QPointer<BottomSheet> sheet = open(bill);
    EXPECT_EQ(buttonIn(sheet, "billDetailStatusButton")->text(), "Mark Paid");
    EXPECT_EQ(buttonIn(sheet, "billDetailStatusButton")->property("tvTint").toString(), "#16a34a");
    EXPECT_TRUE(buttonIn(sheet, "billDetailStatusButton")->styleSheet().contains("#16a34a")) << "Mark Paid is green";
    buttonIn(sheet, "billDetailStatusButton")->click();
    ASSERT_TRUE(waitUntil([&] { return isGone(sheet); })) << "the sheet closes once the store answered";
    EXPECT_EQ(test::localBill(bill.id)->status, InvoiceStatus::paid);
    EXPECT_EQ(SnackBar::lastText(), "Invoice INV-0100 marked PAID");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);

    // The bill is read again before reopening. The sheet shows the bill it is handed, so the
    // earlier copy would still say unpaid and offer Mark Paid a second time.
    sheet = open(*test::localBill(bill.id));
    buttonIn(sheet, "billDetailStatusButton")->click();
    ASSERT_TRUE(waitUntil([&] { return isGone(sheet); }));
    EXPECT_EQ(test::localBill(bill.id)->status, InvoiceStatus::unpaid);
    EXPECT_EQ(SnackBar::lastText(), "Invoice INV-0100 marked UNPAID");
    // Going back to unpaid is reported as a warning, where marking paid was a success.
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::warning);
}

TEST_F(BillDetailSheetTest, ADeviceWithoutTheRightChangesNothingAndSaysSo)
{
    // Stored while the session still has its usual rights; only the status change and the deletion
    // are then tried as a viewer.
    const InvoiceModel bill = storedBill(QStringLiteral("INV-0101"), true);
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
    QPointer<BottomSheet> sheet = open(bill);
    buttonIn(sheet, "billDetailStatusButton")->click();
    // The sheet closes on a refusal too, so its closing alone does not mean success; the message
    // and the stored status tell the two apart.
    ASSERT_TRUE(waitUntil([&] { return isGone(sheet); }));
    EXPECT_TRUE(SnackBar::lastText().startsWith("Failed to update status")) << SnackBar::lastText().toStdString();
    EXPECT_TRUE(SnackBar::lastText().contains("Edit permission")) << "the store's reason goes with it";
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_EQ(test::localBill(bill.id)->status, InvoiceStatus::unpaid);

    // The refused status change closed the first sheet, so the deletion is tried from a new one.
    sheet = open(bill);
    buttonIn(sheet, "billDetailDelete")->click();
    auto* dialog = waitShown<BillDeleteDialog>("billDeleteDialog");
    ASSERT_TRUE(dialog);
    dialog->deleteButton()->click();
    // A refused deletion also closes the sheet once confirmed, unlike a cancelled one, which
    // leaves it open.
    ASSERT_TRUE(waitUntil([&] { return isGone(sheet); }));
    EXPECT_TRUE(SnackBar::lastText().startsWith("Failed to delete bill")) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_TRUE(test::localBill(bill.id).has_value()) << "the bill stays in the book";
}

// One sheet serves both refusals and the final yes, which shows that a refusal leaves the sheet
// usable. Each refusal must close the dialog, keep the bill and say nothing.
TEST_F(BillDetailSheetTest, DeleteAsksFirstAndOnlyYesMovesTheBillToTheRecycleBin)
{
    const InvoiceModel bill = storedBill(QStringLiteral("INV-0102"), false);
    QPointer<BottomSheet> sheet = open(bill);
    // Two ways to say no, each working on the open dialog: the Cancel button and the Escape key.
    const struct {
        const char* name;
        std::function<void(BillDeleteDialog*)> answer;
    } refusals[] = {
        {"Cancel", [](BillDeleteDialog* d) { d->findChild<QPushButton*>("billDeleteCancel")->click(); }},
        {"Escape", [](BillDeleteDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        buttonIn(sheet, "billDetailDelete")->click();
        auto* dialog = waitShown<BillDeleteDialog>("billDeleteDialog");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->titleLabel()->text(), "Delete Bill?");
        EXPECT_EQ(labelIn(dialog, "billDeleteText"), "Are you sure you want to move bill #INV-0102 to the Recycle Bin?");
        r.answer(dialog);
        settle();
        EXPECT_FALSE(shown("billDeleteDialog"));
        EXPECT_TRUE(sheet && sheet->isVisible()) << "the sheet stays open";
        EXPECT_TRUE(test::localBill(bill.id).has_value());
    }
    // Checked after both refusals and before the real deletion, so a message from either of them
    // would be caught here.
    EXPECT_TRUE(SnackBar::lastText().isEmpty());

    buttonIn(sheet, "billDetailDelete")->click();
    auto* dialog = waitShown<BillDeleteDialog>("billDeleteDialog");
    ASSERT_TRUE(dialog);
    // The yes is given by keyboard: the delete button takes the focus and the Return key must
    // trigger it.
    dialog->deleteButton()->setFocus();
    QTest::keyClick(dialog->deleteButton(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return isGone(sheet); }));
    // The deleted bill can no longer be read from the local books, while after each refusal it
    // still could.
    EXPECT_FALSE(test::localBill(bill.id).has_value());
    EXPECT_EQ(SnackBar::lastText(), "✓ Moved bill #INV-0102 to Recycle Bin");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::warning);
}

TEST_F(BillDetailSheetTest, DownloadWritesTheReceiptUnderItsSafeNameAndSaysSoOnlyWhenWritten)
{
    // The number holds a slash and a space, neither of which may reach the file name: "INV/7 A"
    // becomes Bill_INV_7_A.pdf.
    InvoiceModel bill = storedBill(QStringLiteral("INV/7 A"), true);
    const QString target = home() + QStringLiteral("/Bill_INV_7_A.pdf");
    const struct {
        const char* name;
        QString answer; // the save dialog's: empty = cancelled
        bool written;
        // The start of the expected message. A failure adds its reason after the colon, and an
        // empty text means that no message may appear.
        QString message;
    } cases[] = {
        {"saved", target, true, "✓ POS Receipt downloaded successfully!"},
        {"cancelled", QString(), false, QString()},
        {"a folder that does not exist", home() + QStringLiteral("/gone/Bill.pdf"), false, "The receipt could not be downloaded: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnackBar::clearLast();
        // The first case writes this file, so it is removed each time; otherwise the cancelled
        // case would find the old one and seem to have written it.
        QFile::remove(target);
        fileSelector().suggestedNames.clear();
        // The fake file selector gets one answer queued, or none at all to stand for a cancelled
        // dialog.
        fileSelector().nextAnswers = c.answer.isEmpty() ? QStringList() : QStringList{c.answer};
        QPointer<BottomSheet> sheet = open(bill);
        buttonIn(sheet, "billDetailDownload")->click();
        // Waiting for the suggested name as well as the closed sheet makes sure the save dialog
        // was really asked. The sheet closes in all three cases, saved or not.
        ASSERT_TRUE(waitUntil([&] { return isGone(sheet) && !fileSelector().suggestedNames.isEmpty(); }));
        // The result is not checked here. Where a message is due the wait ends as soon as it
        // appears, within 5 seconds; where none is due the 300 ms give an unwanted one time to
        // show up.
        waitUntil([&] { return !SnackBar::lastText().isEmpty(); }, std::chrono::milliseconds(c.message.isEmpty() ? 300 : 5000));
        EXPECT_EQ(fileSelector().suggestedNames, QStringList{"Bill_INV_7_A.pdf"});
        EXPECT_EQ(QFile::exists(target), c.written);
        if (c.written) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The bytes every PDF file begins with, so an empty file or one of another kind fails.
            EXPECT_TRUE(file.read(5) == "%PDF-");
        }
        // Any text starts with an empty string, so the prefix alone would let a wrong message
        // through in the cancelled case. Comparing whether both are empty closes that gap.
        EXPECT_TRUE(SnackBar::lastText().startsWith(c.message) && SnackBar::lastText().isEmpty() == c.message.isEmpty())
            << SnackBar::lastText().toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(SnackBar::lastKind(), c.written ? SnackKind::success : SnackKind::error);
        }
    }
    EXPECT_EQ(test::localBill(bill.id), bill) << "the bill is untouched";
}

// The receipt is shared under the same naming rule as a download, where a hyphen is replaced too:
// INV-0103 gives Bill_INV_0103.pdf. Success is silent and leaves the sheet open; only a failure is
// reported.
TEST_F(BillDetailSheetTest, WhatsAppShareHandsTheSameFileOnAndSaysAFailure)
{
    const InvoiceModel bill = storedBill(QStringLiteral("INV-0103"), true);
    auto& share = *PluginRegistry::instance().get<FakeShare>(plugin_names::share);
    // Emptied first, so the wait below ends on this share and not on an earlier one.
    share.sharedFiles.clear();
    QPointer<BottomSheet> sheet = open(bill);
    ASSERT_TRUE(buttonIn(sheet, "billDetailWhatsApp")) << "Ali has a phone";
    buttonIn(sheet, "billDetailWhatsApp")->click();
    ASSERT_TRUE(waitUntil([&] { return !share.sharedFiles.isEmpty(); }));
    ASSERT_EQ(share.sharedFiles.last().size(), 1);
    const QString path = share.sharedFiles.last().first();
    EXPECT_TRUE(path.endsWith("/Bill_INV_0103.pdf")) << path.toStdString();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(sheet && sheet->isVisible()) << "the sheet stays open";
    // Pending work is let through before the silence is checked, so a message that comes late is
    // still seen.
    settle();
    EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "no message for a share";

    // From here the fake refuses with this reason, which must be appended to the sheet's own
    // message. The same open sheet is used again, so a share can be repeated.
    share.failWith = QStringLiteral("no application takes PDF files");
    buttonIn(sheet, "billDetailWhatsApp")->click();
    ASSERT_TRUE(waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "The receipt could not be shared: no application takes PDF files");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    // Cleared so that later use of this fake does not fail as well.
    share.failWith.clear();
}

// Calls the printing function directly, without a detail sheet, to reach its failure path.
TEST_F(BillDetailSheetTest, PrintingWithoutAPrinterSaysWhy)
{
    const InvoiceModel bill = storedBill(QStringLiteral("INV-0104"), false);
    window();
    host->hide(); // the screen went away before the receipt was ready: the system print dialog
    // The window is hidden but still alive, so the pointer is not null: it is the screen's
    // visibility that changes here, not its existence.
    QPointer<QWidget> screen(host.get());
    // A bare QObject takes the printing plugin's place. It offers nothing that can print, so the
    // system print path has to end in the error message.
    PluginRegistry::instance().registerPlugin(plugin_names::printing, new QObject);
    QCoro::Task<> printing = printStoredBillReceipt(screen, bill, CustomerModel{}, QStringLiteral("Chai Corner"));
    run(std::move(printing));
    EXPECT_EQ(SnackBar::lastText(), "The receipt could not be printed: printing is not available on this device");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
}

// The line needs both an answer from the authority and a named counter. Accepted and rejected both
// count as an answer, pending_upload does not, and a missing name leaves the line out.
TEST_F(BillDetailSheetTest, ABillReportedToFbrNamesTheCounterThatReportedIt)
{
    // Builds an FBR-mode bill that differs only in status and reporter, so each case isolates one
    // condition. The padded " Front Counter " must come out trimmed.
    const auto fbrBill = [](const char* status, std::optional<QString> reporter) {
        InvoiceModel b = handedBill(InvoiceStatus::paid, {lineOf("Tea", 2, 150)}, Money::fromRupees(300));
        b.invoiceMode = InvoiceMode::fbr;
        b.fbrStatus = QString::fromLatin1(status);
        b.fbrReportedBy = std::move(reporter);
        return b;
    };
    const struct {
        const char* name;
        InvoiceModel bill;
        QString line; // "(none)": no line
    } cases[] = {
        {"accepted", fbrBill("accepted", QStringLiteral(" Front Counter ")), "Reported to FBR by Front Counter"},
        {"refused by the authority", fbrBill("rejected", QStringLiteral("Back Office")), "Reported to FBR by Back Office"},
        {"waiting for its answer", fbrBill("pending_upload", QStringLiteral("Front Counter")), "(none)"},
        {"answered before counters were named", fbrBill("accepted", std::nullopt), "(none)"},
        {"a normal bill", handedBill(InvoiceStatus::paid, {lineOf("Tea", 2, 150)}, Money::fromRupees(300)), "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BottomSheet* sheet = open(c.bill);
        ASSERT_TRUE(sheet && sheet->isVisible());
        // Compared as std::string so that a mismatch is printed as readable text.
        EXPECT_EQ(labelIn(sheet, "billDetailFbrReporter").toStdString(), c.line.toStdString());
        sheet->reject();
        settle();
    }
}

// Draws one bill that fills many of the sheet's optional parts, first in English and then in Urdu
// laid out from right to left. In Urdu the sheet's own wording must change while the names typed
// by users stay as they are.
TEST_F(BillDetailSheetTest, PicturesShowTheSheetWholeInEnglishAndUrdu)
{
    InvoiceModel bill = storedBill(QStringLiteral("INV-0105"), true);
    // The extras go on a copy that is only handed to the sheet, so the stored bill is not changed.
    InvoiceModel shownBill = bill;
    shownBill.discount = Money::fromRupees(20);
    shownBill.cashierName = QStringLiteral("Sana");
    // The item list is optional and is used unchecked; the stored bill has its Tea line, so it is
    // set. The negative quantity adds a returned line to the picture.
    shownBill.items->append(lineOf("Tea", -1, 150));
    shownBill.invoiceMode = InvoiceMode::fbr;
    shownBill.fbrStatus = QStringLiteral("accepted");
    shownBill.fbrInvoiceNumber = QStringLiteral("IRN-100482-0105");
    shownBill.fbrReportedBy = QStringLiteral("Front Counter");
    // Holds its own copy of the bill, so both languages are drawn from the same data.
    const auto sheetOver = [shownBill](QWidget& window) -> BottomSheet* { return showInvoiceDetails(&window, QStringLiteral("Rs"), shownBill); };
    renderLooks("bill_detail_sheet", [] { return new QWidget; }, sheetOver, kWindowLooks);

    // Language and direction are set before the window and sheet are built, so their texts and
    // layout are made for Urdu from the start.
    run(localeProvider().setLocale(QStringLiteral("ur")));
    qApp->setLayoutDirection(Qt::RightToLeft);
    window();
    BottomSheet* sheet = sheetOver(*host);
    settle();
    EXPECT_EQ(labelIn(sheet, "billDetailTitle"), translate(QStringLiteral("Invoice - %1")).arg("INV-0105"));
    // The equality above would also hold if translate() handed the English text back, so the text
    // must differ from the English as well.
    EXPECT_NE(labelIn(sheet, "billDetailTitle"), "Invoice - INV-0105") << "the sheet speaks Urdu";
    EXPECT_NE(buttonIn(sheet, "billDetailDelete")->text(), "Delete Bill");
    EXPECT_TRUE(labelIn(sheet, "billDetailCustomer").endsWith("Ali")) << "a name typed by the user is never translated";
    EXPECT_EQ(labelIn(sheet, "billDetailFbrReporter"), translate(QStringLiteral("Reported to FBR by %1")).arg("Front Counter"));
    EXPECT_NE(labelIn(sheet, "billDetailFbrReporter"), "Reported to FBR by Front Counter") << "the sheet speaks Urdu";
    EXPECT_TRUE(sheet->findChild<QLabel*>("billDetailLineLeft")->alignment() & Qt::AlignRight)
        << "a Latin product name starts at the Urdu row's reading edge, away from its amount";
    expectSoundLayout(QStringLiteral("bill_detail_sheet_urdu_check"), *host);
    sheet->reject();
    settle();
    // Urdu is drawn at a phone size of 400 x 800 and a desktop size of 1366 x 768, under names
    // that keep these pictures apart from the others.
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks("bill_detail_sheet", [] { return new QWidget; }, sheetOver, kUrduLooks);
    // The language is put back to English, because other tests compare against English texts.
    run(localeProvider().setLocale(QStringLiteral("en")));
}

} // namespace
} // namespace tv
