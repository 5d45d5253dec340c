// The cashier editor against the roster store: allocating (by the button or Enter), editing (an
// emptied phone clears the stored one), a blank name refused, the PIN said once, the rows' badges
// and the counter's cashier, and a removal that asks first and acts only on a confirmed answer.
#include "ui/features/cashiers/cashier_editor_fixture.h"

#include "features/cashiers/widgets/cashier_editor_form.h"

#include <QtCore/QLocale>

namespace tv::test {
namespace cashier_allocation_dialog_test {

// Drives the cashier editor by clicks, typed text and keys, and checks both what its widgets show
// and what the roster store holds afterwards. A test that needs cashiers from the start allocates
// them before it opens the editor. PINs come from the queue nextPins, taken from the front, so a
// test settles the digits by filling that queue. A new allocation ends in a PIN dialog, which is
// dismissed before the test goes on with the editor. Saves, renewals and removals finish through
// the event loop, so the checks wait for a state, or let things settle first when nothing is
// expected to change.
class CashierAllocationDialogTest : public CashierEditorTest {
protected:
    QString press(const char* button)
    {
        // A message left by an earlier action would end the wait below at once and be returned as
        // this click's answer.
        SnackBar::clearLast();
        click(editor, button);
        // The result of the wait is not checked: a button that says nothing gives an empty text
        // after 300 ms and no failure here.
        waitUntil([] { return !SnackBar::lastText().isEmpty(); }, std::chrono::milliseconds(300));
        settle();
        return SnackBar::lastText();
    }
    void closePinDialog()
    {
        QDialog* pin = waitForDialog("cashierPinQrDialog");
        ASSERT_TRUE(pin);
        click(pin, "cashierPinDone");
        ASSERT_TRUE(gone("cashierPinQrDialog"));
    }
};

TEST_F(CashierAllocationDialogTest, ABlankNameIsRefusedAndEnterAllocatesAsTheButtonDoes)
{
    ASSERT_TRUE(openEditor());
    // Three spaces and not an empty text: a check for emptiness alone, without trimming, would let
    // this name through.
    type("cashierNameField", "   ");
    type("cashierCounterField", "Counter 3");
    EXPECT_EQ(press("cashierSave"), "Please enter Cashier Name.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::refused);
    EXPECT_TRUE(store().state().allocations.isEmpty());
    EXPECT_EQ(fieldText("cashierCounterField"), "Counter 3") << "the form keeps what was typed";
    // The refusal has to come before a PIN is asked for, so no dialog may exist at this point.
    EXPECT_FALSE(find<QDialog>("cashierPinQrDialog"));
    EXPECT_EQ(labelText(editor, "cashierRosterHeading"), "Allocated Cashiers (0)");
    EXPECT_TRUE(find("cashierRosterEmpty")->isVisible());

    // Enter in a field allocates as the button does; the editor stays open for the next one.
    type("cashierNameField", "Bilal");
    // The key goes to the line edit inside the labelled field, because that is the widget that has
    // the focus when an owner types.
    QTest::keyClick(editor->findChild<LabeledField*>("cashierCounterField")->lineEdit(), Qt::Key_Return);
    QDialog* pin = waitForDialog("cashierPinQrDialog");
    ASSERT_TRUE(pin);
    click(pin, "cashierPinDone");
    ASSERT_TRUE(gone("cashierPinQrDialog"));
    ASSERT_TRUE(entryNamed("Bilal"));
    // "Counter 3" was typed before the refusal and not typed again, so this also shows that the
    // kept text is what gets saved.
    EXPECT_EQ(entryNamed("Bilal")->counterName, "Counter 3");
    EXPECT_EQ(store().state().allocations.size(), 1);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(closed);

    // Enter on a row's action is no save; Enter in a field saves once.
    auto* form = qobject_cast<CashierAllocationDialog*>(editor)->form();
    int saves = 0;
    // Counts the form's own signal and not the store's entries: a save asked for with a blank name
    // is refused and leaves the store as it was, so the store could not reveal a stray one.
    QObject::connect(form, &CashierEditorForm::saveRequested, form, [&saves] { ++saves; });
    // The rows follow the store with some delay, and the loop below indexes rows()[0], which must
    // exist by then.
    ASSERT_TRUE(waitUntil([this] { return rows().size() == 1; }));
    for (const char* action : {"cashierRowEdit", "cashierRowToggle", "cashierRowRenew"}) {
        auto* button = rows()[0]->findChild<QToolButton*>(action);
        ASSERT_TRUE(button) << action;
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(saves, 0) << action;
    }
    EXPECT_TRUE(editor->isVisible());
    // Key_Enter is the keypad's key and Key_Return the main one; Qt gives them different codes, so
    // the two presses in this test cover both.
    QTest::keyClick(editor->findChild<LabeledField*>("cashierSlotField")->lineEdit(), Qt::Key_Enter);
    EXPECT_EQ(saves, 1);
}

TEST_F(CashierAllocationDialogTest, AllocatesThenEditsAndAnEmptiedPhoneClearsTheStoredOne)
{
    ASSERT_TRUE(openEditor());
    // The spaces around the name are dropped on saving: the dialog title and the lookup below both
    // use "Sana".
    type("cashierNameField", "  Sana ");
    type("cashierPhoneField", "0300 1234567");
    // A blank counter and an empty slot are not refused like a blank name; they fall back to "Main
    // Counter" and "Custom Shift". The times are not touched, so 08:00 and 16:00 are what the form
    // starts with.
    type("cashierCounterField", " ");
    type("cashierSlotField", "");
    click(editor, "cashierSave");
    // Offline the server issues no PIN: the cashier is kept without one and the owner told so.
    QDialog* pin = waitForDialog("cashierPinQrDialog");
    ASSERT_TRUE(pin);
    EXPECT_EQ(labelText(pin, "dialogTitle"), "No PIN Issued — Sana");
    EXPECT_FALSE(pin->findChild<QLabel*>("cashierPinDigits"));
    click(pin, "cashierPinDone");
    ASSERT_TRUE(gone("cashierPinQrDialog"));

    // Held by value, so the id from before the edit is still there to compare after the store has
    // changed.
    std::optional<CashierAllocationModel> sana = entryNamed("Sana");
    ASSERT_TRUE(sana);
    EXPECT_EQ(sana->counterName, "Main Counter");
    EXPECT_EQ(sana->slotName, "Custom Shift");
    EXPECT_EQ(sana->startTime, "08:00");
    EXPECT_EQ(sana->endTime, "16:00");
    EXPECT_EQ(sana->phone, "0300 1234567");
    EXPECT_EQ(fieldText("cashierNameField"), "") << "the form is ready for the next cashier";
    EXPECT_EQ(fieldText("cashierCounterField"), "Main Counter");
    // ASSERT and not EXPECT, because the next lines index the first row.
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(labelText(rows()[0], "cashierRowPin"), "No PIN issued");
    // Times are stored in 24-hour form and shown in 12-hour form: 16:00 becomes 04:00 PM. The
    // phone is the last part, and the whole part goes when there is none, as the last check of
    // this test shows.
    EXPECT_EQ(labelText(rows()[0], "cashierRowDetail"), "Main Counter • Custom Shift (08:00 AM - 04:00 PM) • 0300 1234567");

    click(rows()[0], "cashierRowEdit");
    EXPECT_EQ(labelText(editor, "cashierFormHeading"), "Update Cashier Allocation");
    EXPECT_EQ(fieldText("cashierPhoneField"), "0300 1234567");
    EXPECT_TRUE(find("cashierCancelEdit")->isVisible());
    // The emptied field has to reach the store as "no phone"; taken as "not changed", it would
    // leave the old number standing.
    type("cashierPhoneField", "");
    type("cashierCounterField", "Counter 2");
    click(editor, "cashierSave");
    // Waits for the new counter name, since Sana is in the store already and a wait for her name
    // alone would end before the edit is saved.
    ASSERT_TRUE(waitUntil([] { return entryNamed("Sana") && entryNamed("Sana")->counterName == "Counter 2"; }));
    EXPECT_EQ(entryNamed("Sana")->phone, std::nullopt) << "the saved entry is the one the owner saw";
    // The same id means that the entry was updated in place and not removed and allocated anew.
    EXPECT_EQ(entryNamed("Sana")->id, sana->id);
    EXPECT_EQ(labelText(editor, "cashierFormHeading"), "Allocate New Cashier & Shift Slot");
    // Gives a PIN dialog opened by mistake the time to appear before its absence is checked.
    settle();
    // A closed dialog may still exist until the event loop deletes it, so a hidden one is
    // accepted.
    EXPECT_FALSE(find<QDialog>("cashierPinQrDialog") && find<QDialog>("cashierPinQrDialog")->isVisible()) << "an edit issues no PIN";

    // What was stored reads back the same.
    run(store().loadAllocations(false));
    ASSERT_TRUE(entryNamed("Sana"));
    EXPECT_EQ(entryNamed("Sana")->phone, std::nullopt);
    EXPECT_EQ(entryNamed("Sana")->counterName, "Counter 2");
    ASSERT_TRUE(waitUntil([this] { return rows().size() == 1; })) << rows().size() << " rows of " << store().state().allocations.size();
    EXPECT_EQ(labelText(rows()[0], "cashierRowDetail"), "Counter 2 • Custom Shift (08:00 AM - 04:00 PM)");
}

// The PIN is said once, as it is issued or renewed; afterwards the roster tells only when it was set.
TEST_F(CashierAllocationDialogTest, APinShowsOnceWhenIssuedAndRenewedAndNeverInTheRoster)
{
    *nextPins = QStringList{"4821", "5930", ""};
    context().preferences().setValue("user_phone", "03001234567");
    ASSERT_TRUE(openEditor());
    type("cashierNameField", "Ali");
    click(editor, "cashierSave");
    QDialog* pin = waitForDialog("cashierPinQrDialog");
    ASSERT_TRUE(pin);
    EXPECT_EQ(labelText(pin, "dialogTitle"), "Cashier Login PIN — Ali");
    // The first PIN in the queue; the renewal below takes the second.
    EXPECT_EQ(labelText(pin, "cashierPinDigits"), "4821");
    click(pin, "cashierPinDone");
    ASSERT_TRUE(gone("cashierPinQrDialog"));
    settle();

    // Looks through the labels at any depth below the editor. Labels hidden within it do not
    // count, and digits inside a longer text do, so "PIN 4821" would be found as well.
    const auto digitsShown = [this](const QString& digits) {
        for (QLabel* l : editor->findChildren<QLabel*>())
            if (l->isVisibleTo(editor) && l->text().contains(digits))
                return true;
        return false;
    };
    // The C locale keeps the month name in English whatever the machine's language, giving a text
    // such as "05 Mar 2025".
    const QString today = QLocale::c().toString(QDate::currentDate(), QStringLiteral("dd MMM yyyy"));
    ASSERT_TRUE(rowOf("Ali"));
    EXPECT_EQ(labelText(rowOf("Ali"), "cashierRowPin"), "PIN set " + today);
    EXPECT_FALSE(digitsShown("4821"));

    click(rowOf("Ali"), "cashierRowRenew");
    // The first dialog was seen to go above, so the one found here can only be the renewal's.
    pin = waitForDialog("cashierPinQrDialog");
    ASSERT_TRUE(pin);
    EXPECT_EQ(labelText(pin, "dialogTitle"), "New PIN Issued — Ali");
    EXPECT_EQ(labelText(pin, "cashierPinDigits"), "5930");
    click(pin, "cashierPinDone");
    ASSERT_TRUE(gone("cashierPinQrDialog"));
    settle();
    EXPECT_FALSE(digitsShown("5930"));

    // The server issues none now: the owner is told, and no PIN dialog shows a PIN that pairs nothing.
    SnackBar::clearLast();
    click(rowOf("Ali"), "cashierRowRenew");
    ASSERT_TRUE(waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), CashierAllocationNotifier::kNoPinIssued);
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    settle();
    EXPECT_FALSE(find<QDialog>("cashierPinQrDialog") && find<QDialog>("cashierPinQrDialog")->isVisible());
}

// A server that takes its time to issue: each issue is counted and waits for the gate.
class HeldCashierPins final : public QueuedCashierPins {
public:
    // The gate and the counter belong to the caller and are held by reference, so they must live
    // as long as an issue may be running. The queue is shared with the test, which can then see
    // which PINs are left.
    HeldCashierPins(std::shared_ptr<QStringList> next, Gate& gate, int& issued) : QueuedCashierPins(std::move(next)), m_gate(gate), m_issued(issued) {}
    QCoro::Task<std::optional<QString>> issue(QString id, QString name, QString slot) override
    {
        // Counted before the wait, so the test can see that a request has come in while the gate
        // still holds it.
        ++m_issued;
        co_await m_gate.wait();
        // Nothing is taken from the queue until the gate opens. The base class is named outright,
        // because a plain call to issue would come back into this override without end.
        auto issuing = QueuedCashierPins::issue(std::move(id), std::move(name), std::move(slot));
        co_return co_await issuing;
    }

private:
    Gate& m_gate;
    int& m_issued;
};

// A double click on the row's renew asks for one PIN: the action waits while the renewal runs.
TEST_F(CashierAllocationDialogTest, ADoubleClickOnRenewIssuesOnePin)
{
    allocate(QStringLiteral("Ali"));
    Gate gate;
    int issued = 0;
    *nextPins = QStringList{"5930", "6044"};
    // Put in place only after Ali is allocated, so that the allocation is neither held at the gate
    // nor counted in issued.
    store().setPinService(std::make_unique<HeldCashierPins>(nextPins, gate, issued));
    ASSERT_TRUE(openEditor());
    ASSERT_TRUE(rowOf("Ali"));
    auto* renew = rowOf("Ali")->findChild<QToolButton*>("cashierRowRenew");
    ASSERT_TRUE(renew && renew->isEnabled());
    // The gate stays shut across both clicks, so the first renewal cannot have finished when the
    // second click comes.
    QTest::mouseClick(renew, Qt::LeftButton);
    QTest::mouseClick(renew, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return issued > 0; }));
    // The wait above ends with the first request; this leaves time for a second one to show up in
    // the count.
    settle();
    EXPECT_EQ(issued, 1);
    EXPECT_FALSE(rowOf("Ali")->findChild<QToolButton*>("cashierRowRenew")->isEnabled()) << "busy while the renewal runs";

    gate.release();
    QDialog* pin = waitForDialog("cashierPinQrDialog");
    ASSERT_TRUE(pin);
    EXPECT_EQ(labelText(pin, "cashierPinDigits"), "5930");
    click(pin, "cashierPinDone");
    ASSERT_TRUE(gone("cashierPinQrDialog"));
    settle();
    EXPECT_EQ(issued, 1);
    // The one renewal took "5930"; a second would have taken "6044" as well and left the queue
    // empty.
    EXPECT_EQ(*nextPins, QStringList{"6044"}) << "no second PIN was issued";
    EXPECT_TRUE(rowOf("Ali")->findChild<QToolButton*>("cashierRowRenew")->isEnabled());
}

TEST_F(CashierAllocationDialogTest, RowsTellStoppedActiveAndOnDutyAndATapSetsTheCounter)
{
    const CashierAllocationModel ali = allocate(QStringLiteral("Ali"), QStringLiteral("00:00"), QStringLiteral("23:59"));
    const CashierAllocationModel sara = allocate(QStringLiteral("Sara"), QStringLiteral("00:00"), QStringLiteral("23:59"));
    ASSERT_TRUE(run(store().toggleCashierAccess(sara.id, false)));
    ASSERT_TRUE(openEditor());
    // Gives an empty text when the row is missing or its badge is hidden. The row is looked up on
    // each call, so the function can be polled while rows are rebuilt.
    const auto badge = [this](const char* name) {
        QWidget* row = rowOf(QString::fromUtf8(name));
        auto* label = row ? row->findChild<QLabel*>("cashierRowBadge") : nullptr;
        return label && label->isVisibleTo(row) ? label->text() : QString();
    };
    EXPECT_EQ(badge("Ali"), "ON DUTY NOW") << "a slot of the whole day covers now";
    // Sara's slot covers the whole day too, so this shows that stopped access goes before being on
    // duty.
    EXPECT_EQ(badge("Sara"), "ACCESS STOPPED");
    EXPECT_TRUE(rowOf("Sara")->findChild<QLabel*>("cashierRowName")->font().strikeOut());
    EXPECT_EQ(rowOf("Sara")->findChild<QToolButton*>("cashierRowToggle")->toolTip(), "Restore Access");
    EXPECT_EQ(rowOf("Ali")->findChild<QToolButton*>("cashierRowToggle")->toolTip(), "Stop Access Anytime");
    EXPECT_EQ(labelText(editor, "cashierActiveLine"), "Owner Direct Mode • Cashiers log in on POS with Owner Code + 4-Digit PIN");
    EXPECT_FALSE(find("cashierOwnerMode")->isVisible());

    QTest::mouseClick(rowOf("Sara"), Qt::LeftButton, {}, QPoint(20, 20));
    // A refused tap leaves no new state to wait for, so any change is given time to land before
    // the check.
    settle();
    EXPECT_FALSE(store().activeAllocation()) << "a stopped cashier is not put on the counter";
    QTest::mouseClick(rowOf("Ali"), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(waitUntil([] { return store().activeAllocation().has_value(); }));
    EXPECT_EQ(store().activeAllocation()->id, ali.id);
    // Being on the counter goes before being on duty; once the owner's mode is back, the same row
    // reads "ON DUTY NOW" again.
    ASSERT_TRUE(waitUntil([&] { return badge("Ali") == "ACTIVE"; }));
    EXPECT_EQ(plain(labelText(editor, "cashierActiveLine")), "Active on POS: Ali (Morning Shift (12:00 AM - 11:59 PM))");
    EXPECT_TRUE(find("cashierOwnerMode")->isVisible());

    click(editor, "cashierOwnerMode");
    ASSERT_TRUE(waitUntil([] { return !store().activeAllocation(); }));
    ASSERT_TRUE(waitUntil([&] { return badge("Ali") == "ON DUTY NOW"; }));

    click(rowOf("Sara"), "cashierRowToggle");
    ASSERT_TRUE(waitUntil([] { return entryNamed("Sara") && entryNamed("Sara")->isActive; }));
    ASSERT_TRUE(waitUntil([&] { return badge("Sara") == "ON DUTY NOW"; }));
}

TEST_F(CashierAllocationDialogTest, RemovingAsksFirstAndOnlyAConfirmedAnswerRemoves)
{
    allocate(QStringLiteral("Ali"));
    allocate(QStringLiteral("Sara"), QStringLiteral("14:00"), QStringLiteral("20:00"));
    ASSERT_TRUE(openEditor());
    // Sara's edit is left open through all three answers, so the end of the test can see the form
    // return to a new allocation.
    click(rowOf("Sara"), "cashierRowEdit");
    enum class Answer { cancel, escape, confirm };
    // The confirmed answer has to come last, as it removes the row that the other two rounds
    // click.
    for (const Answer answer : {Answer::cancel, Answer::escape, Answer::confirm}) {
        click(rowOf("Sara"), "cashierRowRemove");
        QDialog* ask = waitForDialog("cashierRemoveConfirm");
        ASSERT_TRUE(ask);
        EXPECT_EQ(labelText(ask, "dialogTitle"), "Remove Cashier \"Sara\"?");
        EXPECT_TRUE(entryNamed("Sara")) << "nothing goes before the answer";
        if (answer == Answer::cancel)
            click(ask, "cashierRemoveConfirmCancel");
        else if (answer == Answer::escape)
            QTest::keyClick(ask, Qt::Key_Escape);
        else
            click(ask, "cashierRemoveConfirmOk");
        ASSERT_TRUE(gone("cashierRemoveConfirm"));
        if (answer != Answer::confirm) {
            settle();
            EXPECT_TRUE(entryNamed("Sara")) << int(answer);
            EXPECT_EQ(rows().size(), 2);
        }
    }
    ASSERT_TRUE(waitUntil([] { return !entryNamed("Sara"); }));
    ASSERT_TRUE(waitUntil([this] { return rows().size() == 1; }));
    EXPECT_TRUE(entryNamed("Ali"));
    EXPECT_EQ(labelText(editor, "cashierFormHeading"), "Allocate New Cashier & Shift Slot") << "the removed cashier's edit ends";
    run(store().loadAllocations(false));
    EXPECT_FALSE(entryNamed("Sara")) << "removed for good";
}

TEST_F(CashierAllocationDialogTest, TheDashboardButtonClosesTheEditorFirst)
{
    ASSERT_TRUE(openEditor());
    click(editor, "cashierOpenDashboard");
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    // Closed first; the dialog itself goes on the event loop's next turn, later on a busy machine.
    EXPECT_TRUE(waitUntil([this] { return !find<QDialog>("cashierAllocationDialog"); }));
}

} // namespace cashier_allocation_dialog_test
} // namespace tv::test
