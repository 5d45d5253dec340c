// The salary slip generator and preview as the owner uses them: a month's marks, payments and
// the previous slip fill the slip; a Weekly member's slip carries the month's pay and leaves the
// weekly rate as it was; saving stores the half days under "paid" and opens the preview the
// route shows; the preview's lines, total and heading; and both screens at phone and desktop
// width, in English and in Urdu.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/widgets/buttons.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "features/business/state/business_notifier.h"
#include "features/staff/screens/salary_slip_generator_screen.h"
#include "features/staff/screens/salary_slip_preview_screen.h"
#include "features/staff/services/salary_slip_storage.h"
#include "features/staff/services/staff_storage.h"
#include "features/staff/state/staff_notifier.h"
#include "features/staff/state/staff_payments_notifier.h"
#include "features/staff/widgets/salary_slip_cards.h"
#include "features/staff/widgets/salary_slip_month_picker.h"
#include "features/staff/reports/salary_slip_pdf.h"
#include "support/fake_clock.h"
#include "support/held_worker.h"
#include "support/money_printer.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtCore/QScopeGuard>
#include <QtPdf/QPdfDocument>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

namespace tv {
namespace slip_screens_test {

using namespace test;

// The business service keeps only a proper id as the active business.
const QString kSlipShop = QStringLiteral("3f6a0c52-8d1e-4b7a-9c2f-5e8d1a7b3c40");

// The text must be one that Money::fromText can read, because the result is dereferenced without a
// check. That is why the case tables below use nullptr rather than grouped text such as "31,000"
// where an amount is expected.
Money amount(const char* text)
{
    return *Money::fromText(QString::fromLatin1(text));
}

// Finds a visible widget by object name below any top-level window, for sheets and dialogs that
// are not reached from the screen under test. findChildren looks at descendants only, so a
// top-level widget is found through its parent and not as itself. Hidden matches are passed over,
// and nullptr means nothing is shown yet, which lets callers poll it inside waitUntil.
template <typename T = QWidget>
T* shownTopLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        for (T* t : w->findChildren<T*>(QLatin1String(name)))
            if (t->isVisible())
                return t;
    return nullptr;
}

// The shared fixture: one active shop, connectivity off, and both slip pages registered. Its
// helpers write members, marks, payments and earlier slips through the same storage and providers
// the screens read, so a test prepares April 2025 first and opens the generator afterwards.
class SalarySlipScreensTest : public ScreenTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the lines after it already use the connectivity
        // fake, the business service and the provider.
        ScreenTest::SetUp();
        fakeConnectivity().set(false);
        // The shop is set twice on purpose: here as the active id in the service, and below as
        // provider state, from which the preview takes its heading.
        run(BusinessService::instance().setActiveBusinessId(kSlipShop));
        Business shop;
        shop.id = kSlipShop;
        shop.name = QStringLiteral("Madina Store");
        shop.phone = QStringLiteral("0300-1112233");
        shop.address = QStringLiteral("Shop 4, Anarkali, Lahore");
        businessProvider().setState(BusinessState{.businesses = {shop}, .activeBusinessId = kSlipShop});
        // Pages are created by name through PageRegistry, in openGenerator and in the first test,
        // so both must be registered before a test resolves a route.
        registerSalarySlipGeneratorPage();
        registerSalarySlipPreviewPage();
    }
    void TearDown() override
    {
        // The pictures test ends in Urdu, while the label checks in the other tests expect
        // English, so the language is put back whatever the test did.
        chooseLanguage(QStringLiteral("en"));
        ScreenTest::TearDown();
    }

    // A member in the register, as the staff book would hand it to the generator.
    StaffModel addMember(const char* id, const char* name, const char* type, const char* rate)
    {
        // The returned model carries the same values as the row written below, except working
        // hours, which only the row gets. Tests that loop over cases pass a different id each
        // time, so marks and slips of one case do not reach the next.
        StaffModel s;
        s.id = QString::fromLatin1(id);
        s.businessId = kSlipShop;
        s.name = QString::fromUtf8(name);
        s.role = QStringLiteral("Salesman");
        s.salaryType = QString::fromLatin1(type);
        s.salary = amount(rate);
        OfflineDatabase::instance().connection().run(
            "INSERT INTO staff_accounts (id, business_id, name, role, salary_type, salary, working_hours, _sync_status) "
            "VALUES (?, ?, ?, ?, ?, ?, 8, 'synced')",
            {s.id, kSlipShop, s.name, s.role, s.salaryType, s.salary->toDouble()});
        // The row was inserted behind the provider's back. Without this load,
        // staffProvider().record() would not know the member and a save could not change the rate.
        run(staffProvider().loadStaff());
        return s;
    }
    // Days 1.. of April 2025 marked in order: present, then absent, then half days.
    void markApril(const StaffModel& s, int present, int absent, int half)
    {
        // The day runs on across the three groups. With 20, 2 and 1, days 1 to 20 are present, 21
        // and 22 absent and 23 half, which leaves 24 to 30 unmarked. The counts must not add up to
        // more than 30, or QDate gets a day April does not have.
        int day = 1;
        for (const auto& [count, status] : {std::pair{present, "present"}, std::pair{absent, "absent"}, std::pair{half, "half"}})
            for (int i = 0; i < count; ++i, ++day)
                ASSERT_TRUE(run(StaffStorage::instance().saveAttendance(kSlipShop, s.id, QDate(2025, 4, day), QString::fromLatin1(status))));
    }
    void pay(const StaffModel& s, const char* type, const char* rupees)
    {
        // The payment is added only once the provider reports its own load done. An ASSERT in this
        // helper leaves the helper and not the test, so a failure here is recorded while the test
        // body goes on.
        ASSERT_TRUE(waitUntil([] { return staffPaymentsProvider().state().loaded; }));
        // The month key and the payment date both lie in April 2025, the month the generator is
        // opened on in the tests that use this.
        StaffPaymentDraft d{.staff = s,
                            .type = QString::fromLatin1(type),
                            .amount = amount(rupees),
                            .monthKey = QStringLiteral("2025-04"),
                            .notes = QStringLiteral("April"),
                            .paymentDate = QDateTime(QDate(2025, 4, 10), QTime(11, 0))};
        ASSERT_TRUE(run(staffPaymentsProvider().addPayment(d)));
    }
    void saveSlip(const StaffModel& s, const char* month, const char* total)
    {
        // Only the fields the next month's load needs are filled. The month is a "yyyy-MM" key,
        // and the total is what the following month takes over as its previous balance: a negative
        // total means the member was overpaid.
        SalarySlipModel slip;
        slip.id = QStringLiteral("slip-") + QString::fromLatin1(month);
        slip.businessId = kSlipShop;
        slip.staffId = s.id;
        slip.staffName = s.name;
        slip.month = QString::fromLatin1(month);
        slip.currentSalary = amount("30000");
        slip.totalBalance = amount(total);
        ASSERT_TRUE(run(SalarySlipStorage::instance().saveSlip(kSlipShop, slip)));
    }

    // The generator reached through its route, on the month given, its load done.
    static std::unique_ptr<SalarySlipGeneratorScreen> openGenerator(const StaffModel& s, const QDate& month)
    {
        // The member travels as the route's argument, so this also covers the step from route to
        // page name to registry. The checks are EXPECT with an early return because ASSERT cannot
        // be used in a function that returns a value; callers must test the pointer themselves.
        const RouteResolution r = routerProvider().resolve(QStringLiteral("/staff_book/salary_slip_generator"), QVariant::fromValue(s));
        EXPECT_EQ(r.page.page, QStringLiteral("SalarySlipGeneratorScreen"));
        std::unique_ptr<SalarySlipGeneratorScreen> screen(
            qobject_cast<SalarySlipGeneratorScreen*>(PageRegistry::instance().create(r.page.page, r.page.args)));
        EXPECT_TRUE(screen);
        if (!screen)
            return screen;
        screen->resize(1366, 768);
        screen->show();
        // A new screen first loads the month of the app's clock. That load is waited out before
        // another month is asked for, and the second wait then belongs to the month under test.
        EXPECT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
        screen->showMonth(month);
        EXPECT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
        settle();
        return screen;
    }
    static QString field(QWidget* screen, const char* name)
    {
        // A missing field gives a marker text instead of an empty string, so a renamed widget
        // fails the comparison and is not taken for an emptied field.
        auto* edit = namedChild<QLineEdit>(screen, name);
        return edit ? edit->text() : QStringLiteral("<no field>");
    }
    static void type(QWidget* screen, const char* name, const QString& text)
    {
        // Clears and fills the field with key events, as a user would, so the screen gets the
        // signals of real editing; setText would not emit textEdited. An empty text sends no keys
        // after the Backspace and leaves the field empty.
        auto* edit = namedChild<QLineEdit>(screen, name);
        ASSERT_NE(edit, nullptr) << name;
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    static bool shown(QWidget* screen, const char* name)
    {
        // isVisibleTo asks whether the widget would show if the screen did, so the answer does not
        // depend on the screen's own window being open. A widget that does not exist counts as not
        // shown.
        auto* w = namedChild(screen, name);
        return w && w->isVisibleTo(screen);
    }
    static QVariantMap previewArgs(const StaffModel& s, const char* salary, const char* bonus, const char* deductions, const char* paid,
                                   const char* previous)
    {
        // The argument map of the preview route. "paid" is the number of half days, while the
        // money paid goes under "paymentMade". The day counts fill March: 24 + 2 + 3 + 2 = 31. The
        // month is given as the 17th, so the preview has to work from any day in it.
        return {{"staff", QVariant::fromValue(s)},     {"month", QDateTime(QDate(2025, 3, 17), QTime(0, 0))},
                {"present", 24},                       {"absent", 2},
                {"paid", 3},                           {"unmarked", 2},
                {"currentSalary", amount(salary).toDouble()}, {"paymentMade", amount(paid).toDouble()},
                {"previousBalance", amount(previous).toDouble()}, {"bonus", amount(bonus).toDouble()},
                {"deductions", amount(deductions).toDouble()}};
    }
};

// Follows one slip the whole way: stored marks, payments and March's slip into the fields, the
// fields into the figures, the figures into the stored slip, and the stored slip into the
// preview's route arguments.
TEST_F(SalarySlipScreensTest, TheMonthFillsTheSlipAndSavingOpensThePreview)
{
    const StaffModel s = addMember("staff-bilal", "Bilal Ahmed", "Monthly", "30000");
    markApril(s, 20, 2, 1);
    pay(s, "advance", "5000");
    pay(s, "bonus", "1000");
    // March was overpaid by 1500: April owes that much less.
    saveSlip(s, "2025-03", "-1500");
    auto screen = openGenerator(s, QDate(2025, 4, 20));
    ASSERT_TRUE(screen);
    EXPECT_EQ(labelText(screen.get(), "salarySlipMonth"), QStringLiteral("<no salarySlipMonth>")) << "the month is a button";
    EXPECT_EQ(namedChild<QPushButton>(screen.get(), "salarySlipMonth")->text(), QStringLiteral("April 2025"));
    EXPECT_EQ(labelText(screen.get(), "salarySlipPresentValue"), "20");
    EXPECT_EQ(labelText(screen.get(), "salarySlipAbsentValue"), "2");
    EXPECT_EQ(labelText(screen.get(), "salarySlipHalfDayValue"), "1");
    // April has 30 days and 23 of them are marked, so 7 are left.
    EXPECT_EQ(labelText(screen.get(), "salarySlipUnmarkedValue"), "7");
    // Both payments are counted here, but they go to different fields: the bonus to the bonus
    // field, the advance to the payment field.
    EXPECT_EQ(labelText(screen.get(), "salarySlipAutoDetected"), "2 payment(s) auto-detected");
    EXPECT_EQ(field(screen.get(), "salarySlipSalaryField"), "30000");
    // Two absent days and a half day at 1000 a day.
    EXPECT_EQ(field(screen.get(), "salarySlipDeductionsField"), "2500");
    EXPECT_EQ(field(screen.get(), "salarySlipBonusField"), "1000");
    EXPECT_EQ(field(screen.get(), "salarySlipPaymentField"), "5000");
    EXPECT_EQ(field(screen.get(), "salarySlipPreviousField"), "-1500");
    // Due is 30000 + 1000 - 2500 - 5000 - 1500 = 22000. Earned leaves out the payment and the
    // previous balance: 30000 + 1000 - 2500 = 28500.
    EXPECT_EQ(labelText(screen.get(), "salarySlipDueRowAmount"), "Rs 22,000");
    EXPECT_EQ(labelText(screen.get(), "salarySlipEarnedRowAmount"), "Rs 28,500");
    EXPECT_TRUE(shown(screen.get(), "salarySlipPreviousRow"));

    // Letters in the bonus make it 0 and hide its line; the calculation follows each keystroke.
    type(screen.get(), "salarySlipBonusField", QStringLiteral("abc"));
    EXPECT_FALSE(shown(screen.get(), "salarySlipBonusRow"));
    // The due amount drops by exactly the lost bonus, 22000 - 1000. The bonus is typed back before
    // saving, since the stored slip is checked against 22000.
    EXPECT_EQ(labelText(screen.get(), "salarySlipDueRowAmount"), "Rs 21,000");
    type(screen.get(), "salarySlipBonusField", QStringLiteral("1000"));
    EXPECT_TRUE(shown(screen.get(), "salarySlipBonusRow"));

    auto* save = namedChild<QPushButton>(screen.get(), "salarySlipSave");
    // In a Qt button text a single ampersand marks the shortcut letter, so the text holds it
    // doubled.
    EXPECT_EQ(save->text(), "GENERATE && SAVE SLIP") << "the ampersand shows as itself";
    save->click();
    // The move to the preview is the sign that the save is through; the message and the stored
    // slip are read only after it.
    ASSERT_TRUE(waitUntil([] { return routerProvider().location() == QLatin1String("/staff_book/salary_slip_preview"); }));
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("\u2713 Salary Slip saved permanently")) << "the rate was not changed";
    const std::optional<SalarySlipModel> saved = run(SalarySlipStorage::instance().getSlip(kSlipShop, s.id, QStringLiteral("2025-04")));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->paid, 1) << "the half days, under the stored key";
    EXPECT_EQ(saved->currentSalary, amount("30000"));
    EXPECT_EQ(saved->deductions, amount("2500"));
    EXPECT_EQ(saved->previousBalance, amount("-1500"));
    EXPECT_EQ(saved->totalBalance, amount("22000"));
    EXPECT_EQ(saved->status, QStringLiteral("Pending"));

    // The route hands the preview what was saved.
    const PageEntry& top = routerProvider().stack().last();
    ASSERT_EQ(top.resolution.page.page, QStringLiteral("SalarySlipPreviewScreen"));
    // Builds the preview from the arguments on top of the route stack, so the checks below see
    // what the generator passed on and not values the test made up.
    std::unique_ptr<SalarySlipPreviewScreen> preview(
        qobject_cast<SalarySlipPreviewScreen*>(PageRegistry::instance().create(top.resolution.page.page, top.resolution.page.args)));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->content().halfDays, 1);
    EXPECT_EQ(preview->content().totalBalance(), amount("22000"));
    EXPECT_EQ(labelText(preview.get(), "salarySlipHalfDay"), "1");
    EXPECT_EQ(labelText(preview.get(), "salarySlipHalfDayLabel"), "HALF DAY");

    // The next load finds the saved slip: its amounts and the badge.
    screen->showMonth(QDate(2025, 4, 1));
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    settle();
    // The badge is what proves the saved slip was found. The previous balance reads -1500 either
    // way, from April's own slip or from March's total.
    EXPECT_TRUE(shown(screen.get(), "salarySlipSavedBadge"));
    EXPECT_EQ(field(screen.get(), "salarySlipPreviousField"), "-1500");
}

// Saves one slip for each salary type and compares three places: the slip, the member in the
// register and the member handed to the preview. The Monthly case types a new salary; the other
// two save what was loaded.
TEST_F(SalarySlipScreensTest, OnlyAMonthlyMembersSlipChangesTheStoredRate)
{
    struct Case {
        const char* id;
        const char* type;
        const char* rate;
        const char* typed;
        const char* title;
        const char* storedAfter;
        const char* snack;
    };
    const Case cases[] = {
        // A week's 7000 over April's 30 days is the month's 30000; one absent day is cut.
        {"staff-weekly", "Weekly", "7000", nullptr, "Month's Pay at Weekly Rate (Rs)", "7000", "\u2713 Salary Slip saved permanently"},
        {"staff-daily", "Daily", "1000", nullptr, "Month's Pay Earned by Attendance (Rs)", "1000", "\u2713 Salary Slip saved permanently"},
        {"staff-monthly", "Monthly", "30000", "32000", "Base Monthly Salary (Rs)", "32000",
         "\u2713 Salary Slip and updated Salary saved permanently"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The location still points at the preview after the previous case. Going back to the
        // staff book makes the wait below answer to this case's save.
        routerProvider().go(QStringLiteral("/staff_book"));
        const StaffModel s = addMember(c.id, "Sana Iqbal", c.type, c.rate);
        markApril(s, 29, 1, 0);
        auto screen = openGenerator(s, QDate(2025, 4, 1));
        ASSERT_TRUE(screen);
        EXPECT_EQ(labelText(screen.get(), "salarySlipSalaryTitle"), QString::fromUtf8(c.title));
        const SalarySlipFigures loaded = screen->figures();
        // The field holds the month's pay and the cut leaves what the month earned.
        const StaffMonthlySummary month = StaffPayrollCalculator::calculateMonthlySummary(
            s, 2025, 4, run(StaffStorage::instance().getAttendanceMapForStaffMonth(kSlipShop, s.id, 2025, 4)));
        // The expected pay comes from the payroll calculator on the stored marks, so this holds
        // for all three types without repeating their formulas. It ties the two fields together:
        // salary less deductions must equal what was earned.
        EXPECT_EQ(loaded.salary - loaded.deductions, month.earnedSalary);
        if (c.typed)
            type(screen.get(), "salarySlipSalaryField", QString::fromLatin1(c.typed));
        // Taken before the click, so the stored slip is compared with what the screen held at the
        // moment of saving.
        const Money slipSalary = screen->figures().salary;
        namedChild<QPushButton>(screen.get(), "salarySlipSave")->click();
        ASSERT_TRUE(waitUntil([] { return routerProvider().location() == QLatin1String("/staff_book/salary_slip_preview"); }));
        EXPECT_EQ(SnackBar::lastText(), QString::fromUtf8(c.snack));
        const std::optional<StaffModel> stored = staffProvider().record(s.id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->salary, amount(c.storedAfter));
        const std::optional<SalarySlipModel> saved = run(SalarySlipStorage::instance().getSlip(kSlipShop, s.id, QStringLiteral("2025-04")));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->currentSalary, slipSalary);
        // The preview's member keeps its own rate: only a Monthly rate follows the slip.
        const StaffModel shownMember = routerProvider().stack().last().resolution.page.args.value("staff").value<StaffModel>();
        // For the Monthly case this is the new 32000, so the preview gets the member as it stands
        // after the save. For Weekly and Daily it is still 7000 and 1000, although their slips
        // carry a whole month's pay.
        EXPECT_EQ(shownMember.salary, amount(c.storedAfter));
    }
}

TEST_F(SalarySlipScreensTest, TheArrowsAndThePickerChooseTheMonth)
{
    const StaffModel s = addMember("staff-months", "Bilal Ahmed", "Monthly", "30000");
    auto screen = openGenerator(s, QDate(2025, 1, 15));
    ASSERT_TRUE(screen);
    // The button is looked up at each call, so the text read is the current one after every change
    // of month.
    const auto monthShown = [&] { return namedChild<QPushButton>(screen.get(), "salarySlipMonth")->text(); };
    EXPECT_EQ(monthShown(), "January 2025");
    // January's previous month is December of the year before, and back again.
    namedChild<QToolButton>(screen.get(), "salarySlipPreviousMonth")->click();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    // The screen was opened on 15 January, yet the selected month is kept as the first of the
    // month, here and after stepping forward again.
    EXPECT_EQ(screen->selectedMonth(), QDate(2024, 12, 1));
    EXPECT_EQ(monthShown(), "December 2024");
    namedChild<QToolButton>(screen.get(), "salarySlipNextMonth")->click();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    EXPECT_EQ(screen->selectedMonth(), QDate(2025, 1, 1));

    // The picker: a tapped month opens it; dismissing changes nothing.
    namedChild<QPushButton>(screen.get(), "salarySlipMonth")->click();
    SlipMonthPicker* picker = nullptr;
    // The lambda assigns the picker on each try and ends only when it is also visible; the later
    // lines use the pointer this leaves behind. The search starts at the screen's window, as the
    // picker need not be a direct child of the screen.
    ASSERT_TRUE(waitUntil([&] { return (picker = screen->window()->findChild<SlipMonthPicker*>()) && picker->isVisible(); }));
    EXPECT_EQ(picker->shownYear(), 2025);
    // The year arrow changes only the year on view. The screen's month changes when a month button
    // is pressed, here March of 2024.
    picker->findChild<QToolButton*>("slipMonthPickerPreviousYear")->click();
    EXPECT_EQ(picker->shownYear(), 2024);
    picker->findChild<QPushButton*>("slipMonthPickerMonth3")->click();
    // Both conditions are needed: the new month, and the end of the load that it starts.
    ASSERT_TRUE(waitUntil([&] { return screen->selectedMonth() == QDate(2024, 3, 1) && !screen->isLoading(); }));
    EXPECT_EQ(monthShown(), "March 2024");

    // The picker stops at January 2020 and January 2100.
    SlipMonthPicker early(QDate(2020, 6, 1));
    EXPECT_FALSE(early.findChild<QToolButton*>("slipMonthPickerPreviousYear")->isEnabled());
    SlipMonthPicker late(QDate(2150, 6, 1));
    // A date past the range is pulled back to the last year, 2150 to 2100. In that year January is
    // the only month inside the range, so February is already disabled.
    EXPECT_EQ(late.shownYear(), 2100);
    EXPECT_FALSE(late.findChild<QToolButton*>("slipMonthPickerNextYear")->isEnabled());
    EXPECT_TRUE(late.findChild<QPushButton*>("slipMonthPickerMonth1")->isEnabled());
    EXPECT_FALSE(late.findChild<QPushButton*>("slipMonthPickerMonth2")->isEnabled());
}

// Types empty, blank, grouped and plain text into the salary field. Empty or blank text falls back
// to the loaded pay and can be saved; grouped text leaves the figures at the loaded pay, but the
// save is refused.
TEST_F(SalarySlipScreensTest, TheSalaryFieldNeverTakesAnotherFigureInSilence)
{
    // Weekly and Daily fields hold the month's pay: an emptied field means that pay, never one
    // period's rate. Grouped text is refused, not read as some other figure.
    struct Case {
        const char* id;
        const char* type;
        const char* rate;
        const char* typed;
        const char* reads;    // figures().salary; nullptr: the month's pay as loaded
        const char* saved;    // the slip's salary; nullptr: no slip saved
    };
    const Case cases[] = {
        {"staff-w-empty", "Weekly", "7000", "", nullptr, "month"},
        {"staff-w-grouped", "Weekly", "7000", "31,000", nullptr, nullptr},
        {"staff-w-plain", "Weekly", "7000", "31000", "31000", "31000"},
        {"staff-d-empty", "Daily", "1000", "  ", nullptr, "month"},
        {"staff-d-grouped", "Daily", "1000", "29,000", nullptr, nullptr},
        {"staff-m-empty", "Monthly", "30000", "", "30000", "30000"},
        {"staff-m-grouped", "Monthly", "30000", "31,000", "30000", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        routerProvider().go(QStringLiteral("/staff_book"));
        const StaffModel s = addMember(c.id, "Sana Iqbal", c.type, c.rate);
        markApril(s, 29, 1, 0);
        auto screen = openGenerator(s, QDate(2025, 4, 1));
        ASSERT_TRUE(screen);
        // Read before anything is typed, because this loaded pay is what an emptied field must
        // come back to.
        const Money monthPay = screen->figures().salary;
        // Makes sure the case can tell the two apart: if the month's pay equalled the rate,
        // falling back to the wrong one would go unseen. Monthly is left out because there the
        // rate is the month's pay.
        if (QLatin1String(c.type) != QLatin1String("Monthly"))
            ASSERT_NE(monthPay, amount(c.rate)) << "a month's pay, not one period's rate";
        // nullptr and "month" both stand for the loaded pay. The word is needed in the saved
        // column, where nullptr already means that no slip is stored.
        const auto expected = [&](const char* text) { return QLatin1String(text) == QLatin1String("month") || !text ? monthPay : amount(text); };
        type(screen.get(), "salarySlipSalaryField", QString::fromLatin1(c.typed));
        EXPECT_EQ(screen->figures().salary, expected(c.reads));
        namedChild<QPushButton>(screen.get(), "salarySlipSave")->click();
        if (c.saved) {
            ASSERT_TRUE(waitUntil([] { return routerProvider().location() == QLatin1String("/staff_book/salary_slip_preview"); }));
            const std::optional<SalarySlipModel> slip = run(SalarySlipStorage::instance().getSlip(kSlipShop, s.id, QStringLiteral("2025-04")));
            ASSERT_TRUE(slip);
            EXPECT_EQ(slip->currentSalary, expected(c.saved));
        } else {
            // The wait looks at the last message shown. In the table a case that saves stands
            // between any two grouped ones, so its message replaces the earlier refusal and the
            // wait answers to this case.
            ASSERT_TRUE(waitUntil([] { return SnackBar::lastText().contains(QLatin1String("without commas")); }));
            EXPECT_FALSE(run(SalarySlipStorage::instance().getSlip(kSlipShop, s.id, QStringLiteral("2025-04"))));
            // A refused save must also leave the saving state, or the month controls would stay
            // locked.
            EXPECT_FALSE(screen->isSaving());
        }
        // No case types a new valid Monthly rate, and the emptied Monthly field saves the 30000 it
        // already had, so the register must be unchanged in each of them.
        EXPECT_EQ(staffProvider().record(s.id)->salary, amount(c.rate)) << "no rate changed";
    }
}

// Reaches into the middle of a save through the provider's changed signal and tries to move to
// another month from there. The slip must still be stored for April and the controls must come
// back afterwards.
TEST_F(SalarySlipScreensTest, TheMonthStaysWhileASaveIsOnItsWay)
{
    const StaffModel s = addMember("staff-busy", "Bilal Ahmed", "Monthly", "30000");
    auto screen = openGenerator(s, QDate(2025, 4, 1));
    ASSERT_TRUE(screen);
    // The amount has to differ from the stored 30000: the changed rate is what makes the staff
    // provider signal while the save is running.
    type(screen.get(), "salarySlipSalaryField", QStringLiteral("32000"));
    // While the save stores the new rate, the owner reaches for the month: the arrow, the picker,
    // and a month asked for some other way.
    bool sawSave = false;
    // The lambda runs inside the save, as the signal is emitted. It uses locals of this test by
    // reference, so it is disconnected below before they go.
    const QMetaObject::Connection during = QObject::connect(&staffProvider(), &StaffNotifier::changed, screen.get(), [&] {
        // The provider can signal at other times too; only a signal during the save counts.
        if (!screen->isSaving())
            return;
        sawSave = true;
        for (const char* arrow : {"salarySlipPreviousMonth", "salarySlipNextMonth"})
            EXPECT_FALSE(namedChild<QToolButton>(screen.get(), arrow)->isEnabled()) << arrow;
        EXPECT_FALSE(namedChild<QPushButton>(screen.get(), "salarySlipMonth")->isEnabled());
        // click() on a disabled button does nothing in Qt, so this covers the button. nextMonth()
        // is then called directly, past the buttons, which checks that the screen itself holds the
        // month.
        namedChild<QToolButton>(screen.get(), "salarySlipPreviousMonth")->click();
        screen->nextMonth();
    });
    namedChild<QPushButton>(screen.get(), "salarySlipSave")->click();
    ASSERT_TRUE(waitUntil([] { return routerProvider().location() == QLatin1String("/staff_book/salary_slip_preview"); }));
    QObject::disconnect(during);
    // Without this the test could pass with the checks in the lambda never having run.
    EXPECT_TRUE(sawSave);
    EXPECT_FALSE(screen->isSaving());
    EXPECT_EQ(screen->selectedMonth(), QDate(2025, 4, 1));
    EXPECT_TRUE(namedChild<QToolButton>(screen.get(), "salarySlipPreviousMonth")->isEnabled());
    EXPECT_TRUE(namedChild<KitButton>(screen.get(), "salarySlipSave")->isEnabled()) << "the save button left its busy state";
    const std::optional<SalarySlipModel> slip = run(SalarySlipStorage::instance().getSlip(kSlipShop, s.id, QStringLiteral("2025-04")));
    ASSERT_TRUE(slip);
    EXPECT_EQ(slip->currentSalary, amount("32000"));
}

// Covers the half-done save: the slip goes in, the rate does not. The message must say both, and
// the preview must get the member with the old rate.
TEST_F(SalarySlipScreensTest, ARateTheRegisterRefusesIsSaidBesideTheSavedSlip)
{
    // A member the register does not hold: the slip is stored, the rate cannot be.
    StaffModel s;
    s.id = QStringLiteral("staff-not-listed");
    s.businessId = kSlipShop;
    s.name = QStringLiteral("Asif Khan");
    s.salaryType = QStringLiteral("Monthly");
    s.salary = amount("30000");
    auto screen = openGenerator(s, QDate(2025, 4, 1));
    ASSERT_TRUE(screen);
    // A salary other than the member's 30000 is needed here, or the save would have no rate to
    // change and nothing would be refused.
    type(screen.get(), "salarySlipSalaryField", QStringLiteral("32000"));
    namedChild<QPushButton>(screen.get(), "salarySlipSave")->click();
    ASSERT_TRUE(waitUntil([] { return routerProvider().location() == QLatin1String("/staff_book/salary_slip_preview"); }));
    EXPECT_TRUE(SnackBar::lastText().startsWith(QLatin1String("Salary Slip saved, but the salary was not changed: "))) << SnackBar::lastText().toStdString();
    // The reason's wording is left open; the message only has to be longer than its fixed
    // beginning.
    EXPECT_GT(SnackBar::lastText().size(), QLatin1String("Salary Slip saved, but the salary was not changed: ").size()) << "with the reason";
    const std::optional<SalarySlipModel> slip = run(SalarySlipStorage::instance().getSlip(kSlipShop, s.id, QStringLiteral("2025-04")));
    ASSERT_TRUE(slip);
    EXPECT_EQ(slip->currentSalary, amount("32000"));
    const StaffModel shownMember = routerProvider().stack().last().resolution.page.args.value("staff").value<StaffModel>();
    EXPECT_EQ(shownMember.salary, amount("30000")) << "the preview does not claim the new rate";
}

TEST_F(SalarySlipScreensTest, TheMonthAndTheSlipsDateComeFromTheAppsClock)
{
    FakeClock clock(QDateTime(QDate(2031, 7, 10), QTime(12, 0)));
    Clock::setInstance(&clock);
    // Declared after the clock and before the screen, so on leaving the test the screen goes
    // first, then the app's clock is put back, and only then is the fake destroyed. The guard also
    // runs when an ASSERT ends the test early.
    const auto restore = qScopeGuard([] { Clock::setInstance(nullptr); });
    const StaffModel s = addMember("staff-clock", "Bilal Ahmed", "Monthly", "30000");
    // Built directly and not through openGenerator, which would call showMonth and cover up the
    // month the screen chose for itself.
    SalarySlipGeneratorScreen screen(s);
    EXPECT_EQ(screen.selectedMonth().year(), 2031);
    EXPECT_EQ(screen.selectedMonth().month(), 7);
    EXPECT_EQ(SalarySlipDocContent{}.generatedOn, QDate(2031, 7, 10));
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return !screen.isLoading(); }));
    namedChild<QPushButton>(&screen, "salarySlipSave")->click();
    ASSERT_TRUE(waitUntil([] { return routerProvider().location() == QLatin1String("/staff_book/salary_slip_preview"); }));
    const std::optional<SalarySlipModel> slip = run(SalarySlipStorage::instance().getSlip(kSlipShop, s.id, QStringLiteral("2031-07")));
    ASSERT_TRUE(slip);
    EXPECT_EQ(slip->createdAt, clock.now());
}

// Builds the preview straight from an argument map and reads its labels without showing it. The
// total is salary + bonus - deductions - payment + previous balance, with salary 30000 and payment
// 10000 in each case.
TEST_F(SalarySlipScreensTest, ThePreviewShowsTheLinesTheSlipHoldsAndTheirTotal)
{
    StaffModel s;
    s.id = QStringLiteral("ab12");
    s.name = QStringLiteral("z");
    s.salaryType = QStringLiteral("Monthly");
    struct Case {
        const char* what;
        const char* bonus;
        const char* deductions;
        const char* previous;
        const char* total;
        bool bonusLine, deductionsLine, previousLine;
    };
    const Case cases[] = {
        {"every line", "2000", "500", "1500", "Rs 23000", true, true, true},
        {"only salary and payment", "0", "0", "0", "Rs 20000", false, false, false},
        {"overpaid last month", "0", "0", "-21500", "Rs -1500", false, false, true},
        {"paisas kept", "0.40", "0", "0", "Rs 20000.40", true, false, false},
        // A bonus taken back and a refunded deduction are shown with their signs, as the total counts them.
        {"negative bonus and deduction", "-1000", "-300", "0", "Rs 19300", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SalarySlipPreviewScreen preview(previewArgs(s, "30000", c.bonus, c.deductions, "10000", c.previous));
        // The first case gives 30000 + 2000 - 500 - 10000 + 1500 = 23000, and the negative one
        // 30000 - 1000 + 300 - 10000 = 19300. The preview writes amounts without a thousands
        // separator, unlike the generator's "Rs 22,000".
        EXPECT_EQ(labelText(&preview, "salarySlipTotalValue"), QLatin1String(c.total));
        // A line whose amount is zero must not exist at all in the preview, so the check is for
        // the widget and not for its visibility.
        EXPECT_EQ(namedChild(&preview, "salarySlipBonusLine") != nullptr, c.bonusLine);
        EXPECT_EQ(namedChild(&preview, "salarySlipDeductionsLine") != nullptr, c.deductionsLine);
        EXPECT_EQ(namedChild(&preview, "salarySlipPreviousLine") != nullptr, c.previousLine);
        if (c.bonusLine)
            EXPECT_EQ(labelText(&preview, "salarySlipBonusLine"), QStringLiteral("Rs ") + QString::fromLatin1(c.bonus));
        if (c.deductionsLine)
            EXPECT_EQ(labelText(&preview, "salarySlipDeductionsLine"), QStringLiteral("Rs ") + QString::fromLatin1(c.deductions));
        EXPECT_EQ(labelText(&preview, "salarySlipAvatar"), "Z");
        EXPECT_EQ(labelText(&preview, "salarySlipStaffId"), "ID: ab12");
        EXPECT_EQ(labelText(&preview, "salarySlipBusiness"), "Madina Store");
    }
    // Without an active business the heading and the signatory read "Talvoro Business".
    businessProvider().setState(BusinessState{});
    s.name = QString();
    SalarySlipPreviewScreen preview(previewArgs(s, "30000", "0", "0", "10000", "0"));
    EXPECT_EQ(labelText(&preview, "salarySlipBusiness"), "Talvoro Business");
    EXPECT_EQ(labelText(&preview, "salarySlipAvatar"), "ST");
    // A map that is not one opens the staff book.
    EXPECT_EQ(routerProvider().resolve(QStringLiteral("/staff_book/salary_slip_preview"), QStringLiteral("x")).page.page,
              QStringLiteral("StaffBookScreen"));
}

// Takes both buttons through the same path: action sheet, download choice, PDF dialog. The title
// of the sheet is what differs between them; the file name and the page must be the same.
TEST_F(SalarySlipScreensTest, PrintAndShareOfferTheSlipUnderItsName)
{
    StaffModel s;
    s.id = QStringLiteral("5d0c7a1e-93b2-4f51-8a0d-1f2e3c4b5a69");
    s.name = QStringLiteral("Bilal Ahmed");
    SalarySlipPreviewScreen preview(previewArgs(s, "30000", "2000", "500", "10000", "-1500"));
    preview.resize(1366, 768);
    preview.show();
    settle();
    for (const auto& [button, title] : {std::pair{"salarySlipShare", "Share Salary Slip"}, std::pair{"salarySlipPrint", "Print Salary Slip"}}) {
        SCOPED_TRACE(button);
        namedChild<QPushButton>(&preview, button)->click();
        ASSERT_TRUE(waitUntil([] { return shownTopLevel("reportActionSheet") != nullptr; }));
        EXPECT_EQ(labelText(shownTopLevel("reportActionSheet"), "reportSheetTitle"), QLatin1String(title));
        QTest::mouseClick(shownTopLevel("reportActionSheet")->findChild<QPushButton*>("downloadReportChoice"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return shownTopLevel<PdfPreviewDialog>("pdfPreviewDialog") != nullptr; }));
        PdfPreviewDialog* pdf = shownTopLevel<PdfPreviewDialog>("pdfPreviewDialog");
        // The app's one delivery path keeps file names safe: its blanks become "_".
        EXPECT_EQ(pdf->fileName(), QStringLiteral("SalarySlip_Bilal_Ahmed_Mar2025.pdf"));
        // The text is read from page 0 only, so the slip has to fit on one page. Its "Rs 20000" is
        // 30000 + 2000 - 500 - 10000 - 1500.
        ASSERT_EQ(pdf->document()->pageCount(), 1);
        const QString text = pdf->document()->getAllText(0).text();
        for (const char* want : {"Bilal Ahmed", "HALF DAY", "Rs 20000", "Mar 2025"})
            EXPECT_TRUE(text.contains(QLatin1String(want))) << want << " in " << text.toStdString();
        // The dialog is closed and events are settled before the second button, so the next search
        // does not find this round's dialog.
        pdf->reject();
        settle();
    }
}

TEST_F(SalarySlipScreensTest, PicturesOfTheGeneratorAndThePreview)
{
    const StaffModel s = addMember("staff-pics", "Bilal Ahmed", "Monthly", "30000");
    markApril(s, 20, 2, 1);
    pay(s, "advance", "5000");
    pay(s, "bonus", "1000");
    saveSlip(s, "2025-03", "-1500");
    const auto generator = [s]() -> QWidget* {
        auto* screen = new SalarySlipGeneratorScreen(s);
        screen->showMonth(QDate(2025, 4, 1));
        return screen;
    };
    // Waits for the generator's data before the picture is taken. The cast is valid only for a
    // generator, so the preview, which has its content as soon as it is built, is rendered without
    // this step.
    const auto loaded = [](QWidget& w) -> QWidget* {
        auto& screen = static_cast<SalarySlipGeneratorScreen&>(w);
        EXPECT_TRUE(waitUntil([&] { return !screen.isLoading(); }));
        settle();
        return nullptr;
    };
    const auto preview = [s] { return new SalarySlipPreviewScreen(previewArgs(s, "30000", "2000", "500", "10000", "-1500")); };
    // The calculation at the foot of the page, scrolled to as the owner would.
    const auto calculation = [loaded](QWidget& w) -> QWidget* {
        // Loading comes first: the scroll bar's maximum depends on the laid out content, and an
        // earlier value would stop short of the foot.
        loaded(w);
        if (auto* scroll = w.findChild<QScrollArea*>("salarySlipGeneratorScroll"))
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settle();
        return nullptr;
    };
    renderLooks(QStringLiteral("salary_slip_generator"), generator, loaded, kWindowLooks);
    renderLooks(QStringLiteral("salary_slip_generator_calculation"), generator, calculation, kWindowLooks);
    renderLooks(QStringLiteral("salary_slip_preview"), preview, {}, kWindowLooks);
    // Everything after this line is built in Urdu, as the two generator looks, the field check and
    // the last preview need; TearDown returns to English.
    chooseLanguage(QStringLiteral("ur"));
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("salary_slip_generator_urdu"), generator, loaded, kUrdu);
    renderLooks(QStringLiteral("salary_slip_generator_calculation_urdu"), generator, calculation, kUrdu);
    // Amounts read left to right in Urdu too: "-1500", never "1500-".
    std::unique_ptr<QWidget> urdu(generator());
    urdu->show();
    ASSERT_TRUE(waitUntil([&] { return !static_cast<SalarySlipGeneratorScreen*>(urdu.get())->isLoading(); }));
    settle();
    auto* previous = namedChild<QLineEdit>(urdu.get(), "salarySlipPreviousField");
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->text(), "-1500");
    // text() gives the characters in stored order however they are drawn, so "-1500" alone proves
    // nothing about the screen. The direction of the field is what keeps the minus sign in front.
    EXPECT_EQ(previous->layoutDirection(), Qt::LeftToRight);
    EXPECT_FALSE(previous->isRightToLeft());
    renderLooks(QStringLiteral("salary_slip_preview_urdu"), preview, {}, kUrdu);
}

} // namespace slip_screens_test
} // namespace tv
