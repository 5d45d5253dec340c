// The PIN and QR dialog: the PIN just issued with the owner code and the pairing code that carries
// both, shown once; no PIN issued said as such; and no dialog at all on a cashier's counter.
#include "ui/features/cashiers/cashier_editor_fixture.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace tv::test {
namespace cashier_pin_qr_dialog_test {

// Builds on the cashier editor's fixture, whose openPinDialog and startEditor begin the flows and
// whose closed flag tells the tests that a flow has ended.
class CashierPinQrDialogTest : public CashierEditorTest {
protected:
    // The slot runs past midnight, from 22:00 to 06:00. The entry keeps 24-hour times, and the
    // dialog is expected to write them as "10:00 PM - 06:00 AM".
    static CashierAllocationModel sana()
    {
        CashierAllocationModel e;
        e.id = QStringLiteral("0b5d3f0e-7c1a-4c55-9d0e-3a1f2b4c5d6e");
        e.cashierName = QStringLiteral("Sana");
        e.counterName = QStringLiteral("Counter 2");
        e.slotName = QStringLiteral("Night Shift");
        e.startTime = QStringLiteral("22:00");
        e.endTime = QStringLiteral("06:00");
        return e;
    }
    QString title(QDialog* d) const { return labelText(d, "dialogTitle"); }
};

// Runs the dialog twice, for a first PIN and for a renewed one; just the title differs. The PIN is
// passed with blanks around it and must appear trimmed, in the label as well as in the pairing
// code.
TEST_F(CashierPinQrDialogTest, ThePinJustIssuedShowsWithTheOwnerCodeAndItsPairingCode)
{
    // The stored number has blanks and a dash on purpose. The owner code is shown trimmed with its
    // dash, "0300-1234567", while the pairing code carries the digits alone, "03001234567".
    context().preferences().setValue("user_phone", " 0300-1234567 ");
    for (const bool renewed : {false, true}) {
        openPinDialog(sana(), QStringLiteral(" 4821 "), renewed);
        QDialog* d = waitForDialog("cashierPinQrDialog");
        ASSERT_TRUE(d);
        EXPECT_EQ(title(d), renewed ? "New PIN Issued — Sana" : "Cashier Login PIN — Sana");
        EXPECT_EQ(labelText(d, "cashierPinSlot"), "Counter 2 • Night Shift (10:00 PM - 06:00 AM)");
        EXPECT_EQ(labelText(d, "cashierPinOwnerCode"), "0300-1234567");
        EXPECT_EQ(labelText(d, "cashierPinDigits"), "4821");
        auto* qr = d->findChild<QLabel*>("cashierPinQr");
        ASSERT_TRUE(qr);
        // The counter reads "mobile" and "pin"; the business is not part of a cashier's code.
        EXPECT_EQ(qr->property("qrText").toString(), R"({"app":"talvoro","type":"pair","mobile":"03001234567","pin":"4821","role":"cashier"})");
        EXPECT_FALSE(qr->pixmap().isNull());
        EXPECT_EQ(qr->size(), QSize(140, 140));
        EXPECT_TRUE(labelText(d, "cashierPinNote").contains("Opens POS ONLY under \"Sana\""));
        // The copy button is tried on the first pass. The last message is cleared before the
        // click, so the text found afterwards must come from that click.
        if (!renewed) {
            SnackBar::clearLast();
            click(d, "cashierPinCopy");
            EXPECT_EQ(QGuiApplication::clipboard()->text(), "Owner Code: 0300-1234567 | PIN: 4821");
            EXPECT_EQ(SnackBar::lastText(), "Owner Code & PIN copied");
        }
        click(d, "cashierPinDone");
        // The next pass looks for a dialog with the same object name, so this one has to be
        // finished before another is opened.
        ASSERT_TRUE(waitUntil([this] { return closed; }));
    }
}

TEST_F(CashierPinQrDialogTest, NoPinIssuedIsSaidAndNoDigitsAreShown)
{
    context().preferences().setValue("user_phone", "03001234567");
    // A missing PIN and one made of blanks must lead to the same dialog, so the PIN is judged
    // after trimming.
    for (const std::optional<QString>& pin : {std::optional<QString>(), std::optional<QString>(QStringLiteral("  "))}) {
        openPinDialog(sana(), pin);
        QDialog* d = waitForDialog("cashierPinQrDialog");
        ASSERT_TRUE(d);
        EXPECT_EQ(title(d), "No PIN Issued — Sana");
        EXPECT_TRUE(labelText(d, "cashierPinNone").startsWith("No PIN was issued for Sana"));
        EXPECT_TRUE(labelText(d, "cashierPinNone").contains("\"Generate New PIN\" once online"));
        // The digits and the code must not exist as widgets at all; an empty label would still be
        // found and fail here.
        EXPECT_FALSE(d->findChild<QLabel*>("cashierPinDigits"));
        EXPECT_FALSE(d->findChild<QLabel*>("cashierPinQr")) << "a code without a PIN pairs nothing";
        click(d, "cashierPinDone");
        ASSERT_TRUE(waitUntil([this] { return closed; }));
    }
}

TEST_F(CashierPinQrDialogTest, ACashierCounterGetsNoPinDialogNorEditor)
{
    window();
    becomeCashierDevice();
    SnackBar::clearLast();
    openPinDialog(sana(), QStringLiteral("4821"));
    // A refused call has to finish too, so closed turns true although no dialog was shown.
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    EXPECT_FALSE(find<QDialog>("cashierPinQrDialog"));
    EXPECT_EQ(SnackBar::lastText(), "Only the owner's own device can change the cashiers.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::refused);

    // The editor is refused with the same sentence as the dialog. Without clearing, the message
    // left by the first refusal would satisfy the check below.
    SnackBar::clearLast();
    startEditor();
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    EXPECT_FALSE(find<QDialog>("cashierAllocationDialog"));
    EXPECT_EQ(SnackBar::lastText(), "Only the owner's own device can change the cashiers.");
}

} // namespace cashier_pin_qr_dialog_test
} // namespace tv::test
