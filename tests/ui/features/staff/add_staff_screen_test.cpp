// The add staff form as the owner reaches and fills it: what a new member is stored with, the
// refusal of a blank name or phone, a failed add that says so and never claims success, an edit
// that keeps what the form leaves empty, the frame it shows in; and its pictures.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/router_view.h"
#include "features/shell/widgets/desktop_header.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/staff/screens/add_staff_screen.h"
#include "features/staff/state/staff_notifier.h"
#include "ui/features/chosen_language.h"
#include "support/fake_clock.h"
#include "support/qt_text_printer.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLabel>

namespace tv {
namespace {

// Fills the add staff form through its own fields, chips and buttons, then compares three places:
// the message shown, the row count in staff_accounts and the member in the provider's list. Some
// tests build the screen alone; those about staying open, editing and framing push the route into
// a RouterView, as a member travels with the route. The message, the router and the language are
// shared by the whole program, so a test clears the last message before waiting for the next, pops
// what it pushed when it pushes again, and sets English back.
class AddStaffScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        registerAddStaffPage();
        // stored() looks in the provider's list and not in the table, so the list has to be loaded
        // before a test begins.
        test::run(staffProvider().loadStaff());
        ASSERT_TRUE(staffProvider().state().loaded());
    }
    // Gives the value as text, which is why row counts are compared with strings such as "0" and
    // "1".
    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    static void exec(const QString& sql) { OfflineDatabase::instance().connection().exec(sql.toUtf8()); }
    static QString members() { return scalar("SELECT count(*) FROM staff_accounts"); }
    // Sets all five fields each time. One that is not passed is emptied, so nothing typed earlier
    // stays behind.
    static void fill(AddStaffScreen& s, const QString& name, const QString& phone, const QString& cnic = {}, const QString& role = {},
                     const QString& salary = {})
    {
        s.nameField()->setText(name);
        s.phoneField()->setText(phone);
        s.cnicField()->setText(cnic);
        s.roleField()->setText(role);
        s.salaryField()->setText(salary);
    }
    // Finds a member by the exact name, without trimming, so callers pass the name as it should
    // have been stored. The list can lag behind the message, so callers wait until this has a
    // value.
    static std::optional<StaffModel> stored(const QString& name)
    {
        for (const StaffModel& m : staffProvider().state().listOrEmpty())
            if (m.name == name)
                return m;
        return std::nullopt;
    }
    // A member the form cannot fully show: "Fortnightly" is not among its salary types, 7.5 hours
    // has no chip, and the role differs from the designation. An edit that dropped or mixed up one
    // of these would be noticed.
    static StaffModel zahid()
    {
        StaffModel m;
        m.id = QStringLiteral("9a1f6c2e-7d3b-4e8a-b5c4-3f2e1d0c9b8a");
        m.name = QStringLiteral("Zahid Khan");
        m.phoneNumber = QStringLiteral("0321 7654321");
        m.cnicNumber = QStringLiteral("35202-7654321-3");
        m.role = QStringLiteral("Helper");
        m.designation = QStringLiteral("Store Helper");
        m.salaryType = QStringLiteral("Fortnightly");
        m.salary = Money::fromRupees(18000);
        m.workingHours = 7.5;
        m.joiningDate = QDate(2024, 6, 1);
        return m;
    }
    // Gives nullptr while the view has no page or its page holds no such screen, so it can be
    // polled until the route has been built.
    template <typename Screen>
    static Screen* shown(RouterView& view)
    {
        return view.currentPage() ? view.currentPage()->findChild<Screen*>() : nullptr;
    }
};

TEST_F(AddStaffScreenTest, AddsWhatTheFormHoldsAndSaysSoOnceStored)
{
    struct Row {
        const char* what;
        const char* name;
        const char* phone;
        const char* cnic;
        const char* role;
        const char* salary;
        const char* type;
        double hours;
        // Stored: role, designation, CNIC and salary ("-" for none).
        const char* storedRole;
        const char* storedDesignation;
        const char* storedCnic;
        const char* storedSalary;
    };
    // How input becomes stored values: "25000.50" rupees is 2500050 paisas, while "25k" and "-500"
    // are stored as no salary and do not stop the add. A blank role is stored as "Staff" with no
    // designation; a typed role fills both. A CNIC of spaces counts as none.
    const Row rows[] = {
        {"only name and phone", "  Bilal Ahmed ", " 0300 1234567 ", "   ", "", "", "Monthly", 8, "Staff", "-", "-", "-"},
        {"every field", "Sana Iqbal", "0333 9876543", "35202-1234567-1", " Cashier ", "25000.50", "Weekly", 9, "Cashier", "Cashier",
         "35202-1234567-1", "2500050"},
        {"salary that is no number", "Kamran", "0345 1112223", "", "Manager", "25k", "Daily", 12, "Manager", "Manager", "-", "-"},
        {"salary below zero", "Asif", "0301 5556667", "", "", "-500", "Hourly", 4, "Staff", "-", "-", "-"},
    };
    // Counts on across the rows, since the members of earlier rows stay in the table: each save
    // must add exactly one.
    int count = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new screen for each row, so no choice of type, hours or date carries over.
        AddStaffScreen screen;
        screen.resize(400, 800);
        screen.show();
        fill(screen, row.name, row.phone, row.cnic, row.role, row.salary);
        QTest::mouseClick(screen.findChild<KitButton*>(QStringLiteral("addStaffType_") + QString::fromUtf8(row.type)), Qt::LeftButton);
        screen.openWorkingHours();
        auto* sheet = screen.window()->findChild<BottomSheet*>(QStringLiteral("staffHoursSheet"));
        ASSERT_TRUE(sheet);
        // The chip is found by the text the screen itself makes of the hours, so the test does not
        // repeat that format. The hours in the table, 4, 8, 9 and 12, are all offered as chips.
        for (auto* chip : sheet->findChildren<KitButton*>(QStringLiteral("staffHoursChip")))
            if (chip->text() == AddStaffScreen::hoursText(row.hours))
                QTest::mouseClick(chip, Qt::LeftButton);
        EXPECT_EQ(screen.workingHours(), row.hours);
        screen.setJoiningDate(QDate(2025, 1, 15));
        QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
        EXPECT_EQ(SnackBar::lastText(), u"\u2713 Staff member added successfully!"_qs);
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
        // Without this the next row's wait would end at once on this row's message.
        SnackBar::clearLast();
        EXPECT_EQ(members(), QString::number(++count));
        ASSERT_TRUE(test::waitUntil([&] { return stored(QString::fromUtf8(row.name).trimmed()).has_value(); }));
        const StaffModel m = *stored(QString::fromUtf8(row.name).trimmed());
        EXPECT_EQ(m.phoneNumber, QString::fromUtf8(row.phone).trimmed());
        EXPECT_EQ(m.role, row.storedRole);
        // An absent value is read as "-", so one comparison covers both a stored text and none.
        EXPECT_EQ(m.designation.value_or("-"), row.storedDesignation);
        EXPECT_EQ(m.cnicNumber.value_or("-"), row.storedCnic);
        EXPECT_EQ(m.salary ? QString::number(m.salary->paisas()) : QStringLiteral("-"), row.storedSalary);
        EXPECT_EQ(m.salaryType, row.type);
        EXPECT_EQ(m.workingHours, row.hours);
        EXPECT_EQ(m.joiningDate, QDate(2025, 1, 15));
    }
}

TEST_F(AddStaffScreenTest, ABlankNameOrPhoneIsRefusedAndNothingIsStored)
{
    AddStaffScreen screen;
    screen.resize(400, 800);
    screen.show();
    // Both empty, a name of spaces, and a phone of spaces: trimming has to come before the check,
    // or the last two would pass as filled in.
    for (auto [name, phone] : {std::pair{"", ""}, {"   ", "0300 1234567"}, {"Bilal", "  "}}) {
        SCOPED_TRACE(std::string(name) + "|" + phone);
        fill(screen, name, phone);
        QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
        test::settle();
        EXPECT_EQ(SnackBar::lastText(), "Please enter name and phone number");
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        // A refused save must leave the screen ready for another try, not marked as busy.
        EXPECT_FALSE(screen.isSaving());
        SnackBar::clearLast();
    }
    EXPECT_EQ(members(), "0");
}

TEST_F(AddStaffScreenTest, AFailedAddSaysWhyAndNeverClaimsSuccess)
{
    // This PC's table will not take the row, as when the disk is full.
    exec("CREATE TRIGGER tv_test_refuse BEFORE INSERT ON staff_accounts BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    // The form is opened through the router and not built alone, so that the test can tell whether
    // a failed save closed the page.
    RouterView view(routerProvider());
    view.resize(400, 800);
    view.show();
    startDetached(routerProvider().push(QStringLiteral("/staff_book/add")));
    ASSERT_TRUE(test::waitUntil([&] { return shown<AddStaffScreen>(view) != nullptr; }));
    AddStaffScreen& screen = *shown<AddStaffScreen>(view);
    fill(screen, "Bilal Ahmed", "0300 1234567", "", "Cashier", "25000");
    QStringList said;
    QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
    // Each look notes a message not seen before, and the wait ends once the save is over and
    // something has been said. A success text noticed before or after the failure would make the
    // count 2.
    ASSERT_TRUE(test::waitUntil([&] {
        if (!SnackBar::lastText().isEmpty() && !said.contains(SnackBar::lastText()))
            said << SnackBar::lastText();
        return !screen.isSaving() && !said.isEmpty();
    }));
    ASSERT_EQ(said.size(), 1) << said.join(" / ").toStdString();
    EXPECT_TRUE(said.first().startsWith("Failed to add staff member: ")) << said.first().toStdString();
    EXPECT_TRUE(said.first().contains("could not be saved on this PC")) << said.first().toStdString();
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_FALSE(said.first().contains("successfully"));
    EXPECT_EQ(members(), "0");
    // The list on screen must not keep a member the table refused.
    EXPECT_TRUE(staffProvider().state().listOrEmpty().isEmpty());
    // The form stays with what was typed, ready for another try.
    EXPECT_EQ(shown<AddStaffScreen>(view), &screen);
    EXPECT_EQ(screen.nameField()->text(), "Bilal Ahmed");
    EXPECT_EQ(screen.salaryField()->text(), "25000");
    EXPECT_TRUE(screen.saveButton()->isEnabled());
    // With the trigger gone the same button is pressed again and nothing is retyped, so this add
    // can succeed only on the values the form kept.
    exec("DROP TRIGGER tv_test_refuse");
    SnackBar::clearLast();
    QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), u"\u2713 Staff member added successfully!"_qs);
    EXPECT_EQ(members(), "1");
}

TEST_F(AddStaffScreenTest, AnEditStartsFromTheMemberAndKeepsWhatTheFormLeavesEmpty)
{
    const StaffModel member = zahid();
    // Leaves the table empty, so the count of 1 at the end means that the edit changed the row and
    // added none.
    exec(QStringLiteral("DELETE FROM staff_accounts"));
    // The draft carries no id, so the one in zahid() is not used. The member is read back from the
    // list to learn the id it was given.
    ASSERT_TRUE(test::run(staffProvider().addStaff(StaffDraft{.name = member.name, .phoneNumber = member.phoneNumber, .role = member.role,
                                                              .designation = member.designation, .cnicNumber = member.cnicNumber,
                                                              .salary = member.salary, .salaryType = member.salaryType,
                                                              .workingHours = member.workingHours, .joiningDate = member.joiningDate})));
    const StaffModel saved = *stored(member.name);
    RouterView view(routerProvider());
    view.resize(400, 800);
    view.show();
    // The member sent along with the route is what makes the form open as an edit.
    startDetached(routerProvider().push(QStringLiteral("/staff_book/add"), QVariant::fromValue(saved)));
    ASSERT_TRUE(test::waitUntil([&] { return shown<AddStaffScreen>(view) != nullptr; }));
    AddStaffScreen& screen = *shown<AddStaffScreen>(view);
    EXPECT_TRUE(screen.isEditing());
    EXPECT_EQ(screen.bar()->titleLabel()->text(), "Edit Staff Member");
    EXPECT_EQ(screen.nameField()->text(), "Zahid Khan");
    EXPECT_EQ(screen.roleField()->text(), "Store Helper") << "the designation before the role";
    EXPECT_EQ(screen.salaryField()->text(), "18000");
    EXPECT_EQ(screen.salaryType(), "Monthly") << "a type the form does not offer opens as Monthly";
    EXPECT_EQ(screen.findChild<KitButton*>("addStaffHours")->text(), "7.5 Hrs");
    screen.openWorkingHours();
    auto* sheet = screen.window()->findChild<BottomSheet*>(QStringLiteral("staffHoursSheet"));
    ASSERT_TRUE(sheet);
    QStringList chips;
    // A chosen chip is filled and gets a star here, so a list without stars shows that no chip is
    // marked.
    for (auto* chip : sheet->findChildren<KitButton*>(QStringLiteral("staffHoursChip")))
        chips << chip->text() + (chip->kind() == ButtonKind::filled ? "*" : "");
    EXPECT_EQ(chips, QStringList({"4.0 Hrs", "6.0 Hrs", "8.0 Hrs", "9.0 Hrs", "10.0 Hrs", "12.0 Hrs"})) << "none chosen for 7.5 hours";
    // Turned down without a choice, so the 7.5 hours must still be there after the save.
    sheet->reject();
    test::settle();

    // A new type changes only the unit after the salary.
    QTest::mouseClick(screen.findChild<KitButton*>("addStaffType_Daily"), Qt::LeftButton);
    EXPECT_EQ(test::labelText(&screen, "addStaffUnit"), "/Day");
    EXPECT_EQ(screen.salaryField()->text(), "18000");

    // Only the name gets a new value. The CNIC of one space and the empty role and salary must not
    // wipe what is stored.
    screen.nameField()->setText(" Zahid Khan Niazi ");
    screen.cnicField()->setText(" ");
    screen.roleField()->setText("");
    screen.salaryField()->setText("");
    QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), u"\u2713 Staff member updated!"_qs);
    ASSERT_TRUE(test::waitUntil([] { return stored("Zahid Khan Niazi").has_value(); }));
    const StaffModel edited = *stored("Zahid Khan Niazi");
    // The same id shows that the stored member was changed and not replaced by a new one.
    EXPECT_EQ(edited.id, saved.id);
    EXPECT_EQ(edited.cnicNumber, member.cnicNumber);
    // The role field opened with the designation, "Store Helper". Emptying it must bring back each
    // value from its own place: "Helper" as the role and "Store Helper" as the designation.
    EXPECT_EQ(edited.role, "Helper");
    EXPECT_EQ(edited.designation, member.designation);
    EXPECT_EQ(edited.salary, member.salary);
    // "Fortnightly" gives way because Daily was pressed above.
    EXPECT_EQ(edited.salaryType, "Daily");
    EXPECT_EQ(edited.workingHours, 7.5);
    EXPECT_EQ(edited.joiningDate, member.joiningDate);
    EXPECT_EQ(members(), "1");
}

TEST_F(AddStaffScreenTest, TheJoiningDateIsPickedUpToToday)
{
    // 20 March 2025 serves as today: the last day the calendar allows, and the day it opens at
    // while no date is chosen.
    test::FakeClock clock(QDateTime(QDate(2025, 3, 20), QTime(11, 0)));
    AddStaffScreen screen;
    screen.resize(400, 800);
    screen.show();
    auto* box = screen.findChild<KitButton*>(QStringLiteral("addStaffJoining"));
    EXPECT_EQ(box->text(), "Joining Date");
    struct Row {
        const char* what;
        QDate opensAt;
        std::optional<QDate> pick; // none: the picker is turned down
        const char* shown;
    };
    // The second row depends on the first: the picker must open at the 3 November 2024 picked
    // there, and turning it down must leave that date alone.
    const Row rows[] = {
        {"none yet opens at today", QDate(2025, 3, 20), QDate(2024, 11, 3), "03 Nov 2024"},
        {"then at the chosen day", QDate(2024, 11, 3), std::nullopt, "03 Nov 2024"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTest::mouseClick(box, Qt::LeftButton);
        QCalendarWidget* calendar = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            calendar = screen.window()->findChild<QCalendarWidget*>(QStringLiteral("addStaffCalendar"));
            return calendar && calendar->isVisible();
        }));
        EXPECT_EQ(calendar->minimumDate(), QDate(2000, 1, 1));
        EXPECT_EQ(calendar->maximumDate(), QDate(2025, 3, 20));
        EXPECT_EQ(calendar->selectedDate(), row.opensAt);
        if (row.pick) {
            calendar->setSelectedDate(*row.pick);
            // Setting the selected date does not send activated(), which Qt sends when the user
            // confirms a day, so it is sent by hand.
            emit calendar->activated(*row.pick);
        } else {
            // Escape goes to the widget that has the focus in the calendar's window, or to the
            // calendar itself if there is none.
            QTest::keyClick(calendar->window()->focusWidget() ? calendar->window()->focusWidget() : calendar, Qt::Key_Escape);
        }
        // Waits until the calendar is really gone, or the next row could find the old one instead
        // of its own.
        ASSERT_TRUE(test::waitUntil([&] { return !screen.window()->findChild<QCalendarWidget*>(QStringLiteral("addStaffCalendar")); }));
        EXPECT_EQ(box->text(), row.shown);
        EXPECT_EQ(screen.joiningDate(), QDate(2024, 11, 3));
    }
}

TEST_F(AddStaffScreenTest, TheDesktopFrameCarriesTheTitleAndAPhoneShowsTheOwnBar)
{
    // The same route at two widths: 1366 gets the desktop frame, 400 does not.
    for (auto [width, framed] : {std::pair{1366, true}, {400, false}}) {
        SCOPED_TRACE(width);
        RouterView view(routerProvider());
        view.resize(width, 768);
        view.show();
        // A text is sent where a member is expected, to show that the page then opens for a new
        // member.
        startDetached(routerProvider().push(QStringLiteral("/staff_book/add"), QVariant::fromValue(QStringLiteral("not a member"))));
        ASSERT_TRUE(test::waitUntil([&] { return shown<AddStaffScreen>(view) != nullptr; }));
        test::settle();
        AddStaffScreen& screen = *shown<AddStaffScreen>(view);
        EXPECT_FALSE(screen.isEditing()) << "a value of another kind adds a new member";
        // findChild() does not look at the object it is called on, so the page itself is tried
        // when no scaffold is found below it.
        auto* scaffold = view.currentPage()->findChild<DesktopLayoutScaffold*>();
        if (!scaffold)
            scaffold = qobject_cast<DesktopLayoutScaffold*>(view.currentPage());
        ASSERT_TRUE(scaffold);
        EXPECT_EQ(scaffold->isFramed(), framed);
        // The title must show in one place: in the frame's header when framed, otherwise in the
        // screen's own bar.
        EXPECT_EQ(screen.bar()->isVisibleTo(&view), !framed);
        if (framed) {
            EXPECT_EQ(scaffold->header()->titleLabel()->text(), "Add Staff");
            // The frame names the staff book as its route, although the path pushed was
            // "/staff_book/add".
            EXPECT_EQ(scaffold->currentRoute(), "/staff_book");
        }
        // Takes the page off again, so that the second width does not start on top of the first
        // one's route.
        routerProvider().pop();
        test::settle();
    }
}

TEST_F(AddStaffScreenTest, InUrduNoEnglishIsLeft)
{
    // Chosen before the screen is built, so its texts are made in Urdu from the start.
    test::chooseLanguage(QStringLiteral("ur"));
    AddStaffScreen screen;
    screen.resize(400, 800);
    screen.show();
    EXPECT_EQ(test::englishTextsShown(&screen), QStringList());
    // The sheet is looked through separately, since its texts appear only once it is open. It is
    // closed again before the save button is pressed.
    screen.openWorkingHours();
    auto* sheet = screen.window()->findChild<BottomSheet*>(QStringLiteral("staffHoursSheet"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(test::englishTextsShown(sheet), QStringList());
    sheet->reject();
    // A refusal speaks Urdu too.
    QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
    test::settle();
    EXPECT_FALSE(test::stillEnglish(SnackBar::lastText())) << SnackBar::lastText().toStdString();
    test::chooseLanguage(QStringLiteral("en"));
}

TEST_F(AddStaffScreenTest, Pictures)
{
    // The page as the route builds it: inside the desktop frame on a wide window.
    const auto page = [](std::optional<StaffModel> member) {
        // The inner lambda keeps its own copy of the member, so it can still build the page after
        // the outer call has returned, and as often as it is asked to.
        return [member]() -> QWidget* {
            QVariantMap args;
            if (member)
                args.insert(QStringLiteral("staff"), QVariant::fromValue(*member));
            QWidget* built = PageRegistry::instance().create(QStringLiteral("AddStaffScreen"), args);
            // The sample member's own type would open as Monthly, so Weekly is chosen to have the
            // pictures show another type.
            if (member)
                built->findChild<AddStaffScreen*>()->chooseSalaryType(QStringLiteral("Weekly"));
            return built;
        };
    };
    renderLooks("add_staff", page(std::nullopt), {}, kWindowLooks);
    // subspan(0, 1) draws just the first window look, while the plain add form above is drawn in
    // all of them.
    renderLooks("add_staff_edit", page(zahid()), {}, std::span(kWindowLooks).subspan(0, 1));
    // The step opens the hours sheet and returns it, so the helper receives the sheet and not just
    // the page.
    renderLooks("add_staff_hours", page(std::nullopt), [](QWidget& w) -> QWidget* {
        w.findChild<AddStaffScreen*>()->openWorkingHours();
        return w.window()->findChild<BottomSheet*>(QStringLiteral("staffHoursSheet"));
    }, std::span(kWindowLooks).subspan(0, 1));
    test::chooseLanguage(QStringLiteral("ur"));
    // Urdu is drawn in the second and the fourth look, at positions 1 and 3, in two calls because
    // a span cannot skip the one between.
    renderLooks("add_staff_urdu", page(zahid()), {}, std::span(kWindowLooks).subspan(1, 1));
    renderLooks("add_staff_urdu", page(zahid()), {}, std::span(kWindowLooks).subspan(3, 1));
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
