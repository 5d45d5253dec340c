// The cashier editor's form: slot times read and written, the presets and the time picker, and
// picking a cashier from the staff.
#include "features/cashiers/widgets/cashier_editor_form.h"
#include "features/cashiers/widgets/cashier_editor_slots.h"

#include "core/widgets/buttons.h"
#include "features/staff/state/staff_notifier.h"
#include "ui/features/cashiers/cashier_editor_fixture.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QTimeEdit>

namespace tv::test {
namespace cashier_editor_form_test {

TEST(CashierSlotTime, ReadsWhatAPickerOpensOnAndWritesTwoDigits)
{
    struct Case {
        const char* text;
        QTime read;
    };
    // Text that doesn't split into exactly two parts gives 08:00, as "8" and "1:2:3" show. With
    // two parts, an unreadable hour becomes 8 and an unreadable minute 0, so "ab:30" reads 08:30.
    // Numbers out of range are pulled to the nearest end: 25 becomes 23, 75 becomes 59 and
    // negatives become 0.
    const Case cases[] = {
        {"", QTime(8, 0)},         {"8", QTime(8, 0)},        {"ab:cd", QTime(8, 0)},  {"ab:30", QTime(8, 30)},
        {"25:00", QTime(23, 0)},   {"10:75", QTime(10, 59)},  {"7:5", QTime(7, 5)},    {"22:00", QTime(22, 0)},
        {"-3:-1", QTime(0, 0)},    {"1:2:3", QTime(8, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseSlotTime(QString::fromUtf8(c.text)), c.read) << '"' << c.text << '"';
    // The single-digit hour and minute are both padded, so 7:5 is written back as 07:05.
    EXPECT_EQ(formatSlotTime(QTime(7, 5)), "07:05");
    EXPECT_EQ(formatSlotTime(QTime(23, 59)), "23:59");
}

class CashierEditorFormTest : public CashierEditorTest {
protected:
    // Looked up in the editor at each call, so the editor must be open before this or the chips
    // are used.
    CashierEditorForm* form() const { return editor->findChild<CashierEditorForm*>("cashierEditorForm"); }
    KitButton* chip(int i) const { return editor->findChild<KitButton*>(QStringLiteral("cashierPreset%1").arg(i)); }
    // Gives the first filled chip of the five, or -1 when none is filled.
    int filledChip() const
    {
        for (int i = 0; i < 5; ++i)
            if (chip(i)->kind() == ButtonKind::filled)
                return i;
        return -1;
    }
    QString buttonText(const char* name) const { return plain(editor->findChild<QPushButton*>(name)->text()); }
    // Opens the picker from the button, sets the time and answers it.
    void pick(const char* button, std::optional<QTime> time)
    {
        // No time means the picker is cancelled. The time is set on the edit directly, and the
        // answer still goes through the picker's own buttons.
        click(editor, button);
        QDialog* picker = waitForDialog("cashierTimePicker");
        ASSERT_TRUE(picker);
        if (time) {
            picker->findChild<QTimeEdit*>("cashierTimeEdit")->setTime(*time);
            click(picker, "cashierTimeOk");
        } else {
            click(picker, "cashierTimeCancel");
        }
        // The picker has to be closed and its answer taken in before the caller reads the form,
        // hence the wait and then the settling.
        ASSERT_TRUE(gone("cashierTimePicker"));
        settle();
    }
};

TEST_F(CashierEditorFormTest, APresetSetsTheSlotAndAPickedTimeLeavesIt)
{
    ASSERT_TRUE(openEditor());
    // Morning Shift from 08:00 to 16:00 is no preset: the presets' morning ends at 14:00.
    EXPECT_EQ(fieldText("cashierSlotField"), "Morning Shift");
    // The buttons show 12-hour times while the form keeps 24-hour text, so 16:00 appears as 04:00
    // PM.
    EXPECT_EQ(buttonText("cashierFromTime"), "From 08:00 AM");
    EXPECT_EQ(buttonText("cashierToTime"), "To 04:00 PM");
    EXPECT_EQ(filledChip(), -1);
    EXPECT_EQ(plain(chip(3)->text()), "Night Shift (10:00 PM - 06:00 AM)");

    // One click has to change the label and both times; the checks below read each of them back
    // from the form.
    QTest::mouseClick(chip(3), Qt::LeftButton);
    EXPECT_EQ(fieldText("cashierSlotField"), "Night Shift");
    EXPECT_EQ(form()->startTime(), "22:00");
    EXPECT_EQ(form()->endTime(), "06:00");
    EXPECT_EQ(filledChip(), 3);
    EXPECT_EQ(buttonText("cashierToTime"), "To 06:00 AM");

    pick("cashierFromTime", std::nullopt);
    EXPECT_EQ(form()->startTime(), "22:00") << "a cancelled picker changes nothing";
    pick("cashierFromTime", QTime(21, 5));
    EXPECT_EQ(form()->startTime(), "21:05");
    EXPECT_EQ(form()->endTime(), "06:00") << "an end before the start stays: the slot runs over midnight";
    EXPECT_EQ(buttonText("cashierFromTime"), "From 09:05 PM");
    EXPECT_EQ(filledChip(), -1) << "the times no longer match the preset";

    // Typing the name of a preset whose times match chooses its chip again.
    QTest::mouseClick(chip(4), Qt::LeftButton);
    // type clears the field first, so the label passes through values that match no preset before
    // it ends as the full name with a trailing space.
    type("cashierSlotField", "Full Day ");
    EXPECT_EQ(filledChip(), 4) << "the label is compared trimmed";
    // The times still match the fifth preset here; the shortened label alone takes its fill away.
    type("cashierSlotField", "Full");
    EXPECT_EQ(filledChip(), -1);
}

TEST_F(CashierEditorFormTest, PickStaffShowsOnlyWithStaffAndKeepsAPhoneWhenTheirsIsBlank)
{
    ASSERT_TRUE(openEditor());
    auto* pickStaff = editor->findChild<QWidget*>("cashierPickStaff");
    EXPECT_FALSE(pickStaff->isVisible()) << "no staff to pick from";
    auto* dialog = qobject_cast<CashierAllocationDialog*>(editor);
    // Each choice is a name, a role and a phone. The first phone has blanks around it to show the
    // trimming, the second is blanks alone.
    dialog->setStaffChoices({{"Bilal", "Salesman", " 0300 1112223 "}, {"Hina", "Helper", "  "}});
    EXPECT_TRUE(pickStaff->isVisible());
    const QList<QAction*> items = editor->findChild<QMenu*>("cashierStaffMenu")->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "Bilal (Salesman)");
    // Triggering the action picks the entry without opening the menu.
    items[0]->trigger();
    EXPECT_EQ(fieldText("cashierNameField"), "Bilal");
    EXPECT_EQ(fieldText("cashierPhoneField"), "0300 1112223");
    items[1]->trigger();
    EXPECT_EQ(fieldText("cashierNameField"), "Hina");
    EXPECT_EQ(fieldText("cashierPhoneField"), "0300 1112223") << "a blank staff phone leaves the field";
}

TEST_F(CashierEditorFormTest, PickStaffOffersTheStaffRegisterAndFollowsItsChanges)
{
    StaffNotifier& staff = staffProvider();
    // Bilal is in the register before the editor opens and Hina is added while it is open, so both
    // the first fill of the menu and its later refresh are tested.
    ASSERT_TRUE(run(staff.addStaff({.name = "Bilal", .phoneNumber = "0300 1112223", .role = "Salesman"})));
    ASSERT_TRUE(openEditor());
    auto* pickStaff = editor->findChild<QWidget*>("cashierPickStaff");
    // Reads the menu afresh at each call, so the waits below see entries that arrive later.
    const auto offered = [this] {
        QStringList names;
        for (QAction* item : editor->findChild<QMenu*>("cashierStaffMenu")->actions())
            names << item->text();
        return names;
    };
    ASSERT_TRUE(waitUntil([&] { return offered() == QStringList{"Bilal (Salesman)"}; })) << offered().join(", ").toStdString();
    EXPECT_TRUE(pickStaff->isVisible());
    ASSERT_TRUE(run(staff.addStaff({.name = "Hina", .phoneNumber = "", .role = "Helper"})));
    // The size and the new name are checked without their positions, since the order of the
    // entries isn't what is tested here.
    EXPECT_TRUE(waitUntil([&] { return offered().size() == 2 && offered().contains("Hina (Helper)"); })) << offered().join(", ").toStdString();
}

} // namespace cashier_editor_form_test
} // namespace tv::test
