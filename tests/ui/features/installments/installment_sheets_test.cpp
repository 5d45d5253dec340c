// The installment sheets as the installments screen opens them: the new plan's preview, dates,
// checks and hand-over; the schedule's rows; the payment's exact presets, its refusals and its
// receipt; and their pictures.
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/toggle_switch.h"
#include "features/installments/services/installment_schedule.h"
#include "core/platform/plugin_registry.h"
#include "features/installments/state/installment_notifier.h"
#include "features/installments/widgets/installment_payment_sheet.h"
#include "features/installments/widgets/installment_schedule_sheet.h"
#include "features/installments/widgets/installment_sheets.h"
#include "features/installments/widgets/new_installment_sheet.h"
#include "support/fake_clock.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QCoro/QCoroTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

namespace tv {
namespace {

using installment_sheet::Store;

// A store that answers as told and keeps what it was handed.
struct FakeStore {
    // Drafts are kept as soon as a call comes in, refused ones included, so the size counts
    // attempts to save and not plans that were accepted.
    QList<InstallmentDraft> plans;
    QList<InstallmentPaymentDraft> payments;
    // Read after any hold has ended, so a test may still change it while a call is waiting.
    bool answer = true;
    // Handed out by lastError only while answer is false. Left empty, it stands for a store that
    // refuses without saying why, and the sheet has to find its own words.
    std::optional<QString> reason;
    // While set, the store takes its time to answer, as on a busy disk.
    bool holding = false;

    // Polls every 5 ms by suspending instead of blocking. The event loop keeps running meanwhile,
    // so a test can click, close the sheet or clear the flag while a save is under way. With
    // holding false the loop is skipped and the call goes straight on.
    QCoro::Task<> held()
    {
        while (holding)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    }
    // The callbacks capture this and read the fields when they are called, so a test can change
    // answer, reason or holding after a sheet has opened. In return the FakeStore must outlive the
    // sheets using it, and a Store must stay alive while one of its calls is suspended, since a
    // coroutine lambda reaches its captures through the lambda object.
    Store store()
    {
        return {
            .createInstallment = [this](InstallmentDraft draft) -> QCoro::Task<bool> {
                // Kept before the wait, not after it: a second save started during a hold shows up
                // in the count even though neither call has answered yet.
                plans << draft;
                co_await held();
                co_return answer;
            },
            .recordPayment = [this](InstallmentPaymentDraft payment) -> QCoro::Task<bool> {
                // Same order as for plans: kept first, answered later, so a doubled payment would
                // be counted.
                payments << payment;
                co_await held();
                co_return answer;
            },
            .lastError = [this] { return answer ? std::nullopt : reason; },
        };
    }
};

// What the payment sheet passed on for a receipt, copied into plain values so that it can be
// checked after the sheet and its plan are gone. paidBefore is the plan's paid amount at the
// moment of sharing, which tells whether the sheet passed the plan from before the payment.
struct SharedReceipt {
    QString planId;
    Money paidBefore;
    QString method;
    Money amount;
};

// The 31st makes monthly dates meet shorter months, and 10:30 makes a kept time of day
// distinguishable from the midnight that a picked date gets.
const QDateTime kJan31(QDate(2025, 1, 31), QTime(10, 30));

// A plan of `count` installments over `financed`, started a month before the first due date.
InstallmentModel plan(Money total, Money downPayment, int count, const QDateTime& start = kJan31)
{
    InstallmentModel p;
    p.id = QStringLiteral("4f9c2b1e-8a3d-4e6f-9b2c-7d1e0a5f3c21");
    p.businessId = QStringLiteral("b0");
    p.customerName = QStringLiteral("Khalid Mehmood");
    p.customerPhone = QStringLiteral("03001234567");
    p.itemName = QStringLiteral("Fridge");
    p.totalAmount = total;
    p.downPayment = downPayment;
    // The advance is taken off first and the rest is split: 100,000 with 20,000 down finances
    // 80,000. No clamp here, so the advance passed in should not exceed the total.
    p.financedAmount = total - downPayment;
    p.installmentCount = count;
    // One even share for the plan as a whole. The schedule below carries its own amounts, which
    // may differ by a paisa so that they add up: 7,000 over 3 becomes 2,333.34, 2,333.33 and
    // 2,333.33. The count must not be zero, as it divides here.
    p.amountPerInstallment = p.financedAmount.dividedBy(count);
    p.startDate = start;
    p.schedule = installment_schedule::build(start, InstallmentModel::kMonthly, p.financedAmount, count);
    // first() may not be called on an empty list, so a plan without rows gets no next due date.
    p.nextDueDate = p.schedule.isEmpty() ? std::nullopt : std::optional<QDateTime>(p.schedule.first().dueDate);
    return p;
}

// The plan with its first items paid in full (methods as given) and the next one in part.
InstallmentModel paid(InstallmentModel p, const QList<std::optional<QString>>& methods, Money partOfNext = {})
{
    // There must be at least as many schedule rows as methods. An empty entry in methods means
    // paid with no method noted, which the schedule shows as CASH.
    for (int i = 0; i < methods.size(); ++i) {
        InstallmentScheduleItem& item = p.schedule[i];
        item.isPaid = true;
        item.paidAmount = item.amount;
        // Two days early, so the paid date on a row can't be mistaken for its due date: due 28
        // February gives 26 February.
        item.paidDate = item.dueDate.addDays(-2);
        item.paymentMethod = methods[i];
        p.paidAmount += item.amount;
    }
    // Counts rows paid in full; the partly paid row added below does not raise it.
    p.paidCount = int(methods.size());
    // A part needs one more row after the paid ones, so it can't be combined with methods for the
    // whole schedule. The default amount of zero leaves the next row alone.
    if (partOfNext.isPositive()) {
        // The row gets an amount but stays unpaid. With 1,000 on a row of 2,333.33 it still owes
        // 1,333.33, which is what the payment sheet should then offer.
        p.schedule[methods.size()].paidAmount = partOfNext;
        p.paidAmount += partOfNext;
    }
    return p;
}

// Opens the sheets over one shown host window, with a fake store behind them and lists that record
// what they pass on. The helpers wait until a sheet is visible before handing it to the test, and
// look widgets up by object name, so the tests don't depend on layout or on the language of a
// label.
class InstallmentSheetsTest : public test::ScreenTest {
protected:
    // The base class sets up first. The host then has a fixed size and is on screen before a sheet
    // opens over it.
    void SetUp() override
    {
        ScreenTest::SetUp();
        host.resize(800, 800);
        host.show();
    }

    // By default there are no customers to link, and the sheet opens at 31 January 2025, 10:30,
    // which becomes the plan's start.
    NewInstallmentSheet* openNewPlan(QList<NewInstallmentSheet::CustomerChoice> customers = {}, const QDateTime& openedAt = kJan31)
    {
        NewInstallmentSheet* sheet =
            NewInstallmentSheet::open({.customers = std::move(customers), .symbol = QStringLiteral("Rs."), .openedAt = openedAt, .store = fake.store()},
                                      &host);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return the sheet.
        EXPECT_TRUE(test::waitUntil([&] { return sheet->isVisible(); }));
        return sheet;
    }
    InstallmentPaymentSheet* openPayment(const InstallmentModel& p)
    {
        // The opening time doubles as the payment's date, so it is fixed here. The receipt
        // callback notes the plan's id and paid amount by value at the time of the call.
        InstallmentPaymentSheet* sheet = InstallmentPaymentSheet::open(
            {.plan = p,
             .symbol = QStringLiteral("Rs."),
             .openedAt = kJan31,
             .store = fake.store(),
             .shareReceipt = [this](QWidget*, const InstallmentModel& at, const QString& method,
                                    Money amount) { receipts << SharedReceipt{at.id, at.paidAmount, method, amount}; }},
            &host);
        EXPECT_TRUE(test::waitUntil([&] { return sheet->isVisible(); }));
        return sheet;
    }
    InstallmentScheduleSheet* openSchedule(const InstallmentModel& p)
    {
        // This sheet gets no store: it passes the plan to the pay or share callback and leaves the
        // work to them. The ids noted here show which of the two was used.
        InstallmentScheduleSheet* sheet =
            InstallmentScheduleSheet::open({.plan = p,
                                            .symbol = QStringLiteral("Rs."),
                                            .pay = [this](QWidget*, const InstallmentModel& at) { paysOpened << at.id; },
                                            .share = [this](QWidget*, const InstallmentModel& at) { shared << at.id; }},
                                           &host);
        EXPECT_TRUE(test::waitUntil([&] { return sheet->isVisible(); }));
        return sheet;
    }
    // namedChild gives null for a name that the sheet lacks, and the result is used unchecked by
    // the callers, so the name must be one the sheet really has.
    static LabeledField* field(QWidget* sheet, const char* name) { return test::namedChild<LabeledField>(sheet, name); }
    static QAbstractButton* button(QWidget* sheet, const char* name) { return test::namedChild<QAbstractButton>(sheet, name); }
    // Sends a mouse press and release instead of calling the button's slot, so a disabled button
    // ignores it just as it would a user's click.
    static void click(QWidget* sheet, const char* name) { QTest::mouseClick(button(sheet, name), Qt::LeftButton); }
    static QString dueText(QWidget* sheet) { return test::labelText(sheet, "newPlanDueDateText"); }
    // Finds the entry by its stored key, not its label. An unknown key gives -1, which clears the
    // choice. Choosing the entry already chosen sends no change signal, so a test of the change
    // has to move to a different rhythm.
    static void chooseFrequency(QWidget* sheet, const QString& key)
    {
        auto* choice = test::namedChild<QComboBox>(sheet, "newPlanFrequency");
        choice->setCurrentIndex(choice->findData(key));
    }

    // Parent of the opened sheets. The calendars, and the sheets opened through the free
    // functions, are searched for among its children.
    QWidget host;
    FakeStore fake;
    QList<SharedReceipt> receipts;
    QStringList paysOpened;
    QStringList shared;
};

// The preview is lenient where saving is strict: a cleared or zero count is shown as one payment
// and an unreadable advance as none, while the save button refuses both.
TEST_F(InstallmentSheetsTest, ThePreviewShowsTheFinancedRestAndEachPayment)
{
    struct Row {
        const char* what;
        const char* total;
        const char* advance;
        const char* count;
        const char* financed;
        const char* perPayment;
    };
    // Worked through: 100,000 less 20,000 is 80,000, over 6 payments 13,333.33. 999.99 less 0.99
    // is 999.00, over 3 payments 333.00. An advance above the price, or a negative price, shows
    // zero and not a negative amount.
    const Row rows[] = {
        {"the usual plan", "100000", "20000", "6", "Rs. 80,000.00", "Rs. 13,333.33"},
        {"an advance above the price", "100000", "120000", "6", "Rs. 0.00", "Rs. 0.00"},
        {"a cleared count: one payment", "100000", "20000", "", "Rs. 80,000.00", "Rs. 80,000.00"},
        {"a count of zero: one payment", "100000", "20000", "0", "Rs. 80,000.00", "Rs. 80,000.00"},
        {"paisas kept", "999.99", "0.99", "3", "Rs. 999.00", "Rs. 333.00"},
        {"a grouping comma is no number", "1,500", "0", "3", "Rs. 0.00", "Rs. 0.00"},
        {"an unreadable advance counts as none", "9000", "abc", "3", "Rs. 9,000.00", "Rs. 3,000.00"},
        {"a negative price", "-500", "0", "2", "Rs. 0.00", "Rs. 0.00"},
    };
    NewInstallmentSheet* sheet = openNewPlan();
    // Checked before the rows overwrite them. Other tests leave these fields alone and rely on an
    // advance of 0 and a count of 6.
    EXPECT_EQ(field(sheet, "newPlanAdvance")->text(), "0");
    EXPECT_EQ(field(sheet, "newPlanCount")->text(), "6");
    // One sheet serves all the rows, so each row sets all three fields; otherwise a value from the
    // row before would leak into the result.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        field(sheet, "newPlanTotal")->setText(row.total);
        field(sheet, "newPlanAdvance")->setText(row.advance);
        field(sheet, "newPlanCount")->setText(row.count);
        EXPECT_EQ(sheet->financedText(), row.financed);
        EXPECT_EQ(sheet->perPaymentText(), row.perPayment);
    }
}

// The first due date is worked out from the start date and the rhythm, and is worked out anew
// whenever either changes, even after the user has picked a date.
TEST_F(InstallmentSheetsTest, TheFirstDueDateFollowsTheStartAndTheRhythm)
{
    NewInstallmentSheet* sheet = openNewPlan();
    // The start keeps the opening time of 10:30, while the monthly due date below falls on
    // midnight.
    EXPECT_EQ(sheet->startDate(), kJan31);
    // A month on, on its last day where it is shorter.
    EXPECT_EQ(sheet->firstDueDate(), QDateTime(QDate(2025, 2, 28), QTime(0, 0)));
    EXPECT_EQ(dueText(sheet), "28 Feb 2025");
    EXPECT_EQ(test::labelText(sheet, "newPlanStartDateText"), "31 Jan 2025");
    struct Step {
        const char* what;
        // Held by reference, so a row must name a constant that outlives the table.
        const QString& frequency;
        QDate due;
    };
    // Each date counts from 31 January, not from the step before: 7 days give 7 February, 14 give
    // 14 February, one gives 1 February. The sheet starts out monthly, so monthly comes last, when
    // it is a real change again.
    const Step steps[] = {
        {"weekly", InstallmentModel::kWeekly, QDate(2025, 2, 7)},
        {"bi-weekly", InstallmentModel::kBiWeekly, QDate(2025, 2, 14)},
        {"daily", InstallmentModel::kDaily, QDate(2025, 2, 1)},
        {"monthly again", InstallmentModel::kMonthly, QDate(2025, 2, 28)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        chooseFrequency(sheet, step.frequency);
        EXPECT_EQ(sheet->firstDueDate().date(), step.due);
    }
    // A date picked by hand gives way to a new start and to a new rhythm.
    sheet->pickFirstDueDate(QDate(2025, 3, 10));
    EXPECT_EQ(dueText(sheet), "10 Mar 2025");
    sheet->pickStartDate(QDate(2025, 12, 15));
    // A picked start carries no time of day, so the 10:30 of the opening is gone.
    EXPECT_EQ(sheet->startDate(), QDateTime(QDate(2025, 12, 15), QTime(0, 0)));
    EXPECT_EQ(sheet->firstDueDate(), QDateTime(QDate(2026, 1, 15), QTime(0, 0)));
    // Again a date that neither rhythm would give from this start, so the next check can't pass by
    // leaving it in place: weekly from 15 December has to give 22 December.
    sheet->pickFirstDueDate(QDate(2026, 2, 1));
    chooseFrequency(sheet, InstallmentModel::kWeekly);
    EXPECT_EQ(sheet->firstDueDate().date(), QDate(2025, 12, 22));
    sheet->reject();
}

TEST_F(InstallmentSheetsTest, TheDatePickersKeepTheirBoundsAndOpenPastThem)
{
    NewInstallmentSheet* sheet = openNewPlan();
    // The picker may come up a moment after the click, so it is looked for repeatedly among the
    // host's children until it is visible. If none turns up the result is null, which the callers
    // check before using it.
    const auto calendar = [&](const char* name) {
        QCalendarWidget* found = nullptr;
        test::waitUntil([&] {
            found = host.findChild<QCalendarWidget*>(QLatin1String(name));
            return found && found->isVisible();
        });
        return found;
    };
    click(sheet, "newPlanStartDate");
    QCalendarWidget* start = calendar("newPlanStartCalendar");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->minimumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(start->maximumDate(), QDate(2035, 1, 1));
    EXPECT_EQ(start->selectedDate(), QDate(2025, 1, 31));
    // Selecting a date in code does not send activated, the signal Qt sends when a user confirms a
    // day, so the test sends it too.
    start->setSelectedDate(QDate(2034, 12, 20));
    emit start->activated(QDate(2034, 12, 20));
    // A month after 20 December 2034 is 20 January 2035, beyond the 1 January 2035 at which the
    // start picker ends. The picker's answer arrives later, hence the wait, and the steps below
    // make sense only with this date in place.
    ASSERT_TRUE(test::waitUntil([&] { return dueText(sheet) == "20 Jan 2035"; })) << dueText(sheet).toStdString();
    test::settle();
    // The due date lies past the usual last day: its picker still opens on it.
    click(sheet, "newPlanDueDate");
    QCalendarWidget* due = calendar("newPlanDueCalendar");
    ASSERT_TRUE(due);
    // A due date can't come before the start, so this picker begins at the start date just chosen
    // and not in 2020.
    EXPECT_EQ(due->minimumDate(), QDate(2034, 12, 20));
    EXPECT_EQ(due->selectedDate(), QDate(2035, 1, 20));
    // Turned down: nothing changes.
    QTest::keyClick(due, Qt::Key_Escape);
    test::settle();
    EXPECT_EQ(dueText(sheet), "20 Jan 2035");
    sheet->reject();
}

// Saving checks the price, then the count, then the advance, and names the first that fails. A
// form that fails goes no further, so the store is never called.
TEST_F(InstallmentSheetsTest, ThePriceIsCheckedBeforeTheCountAndNothingIsHandedOver)
{
    struct Row {
        const char* what;
        const char* total;
        const char* count;
        const char* advance;
        const char* message;
    };
    // The first row breaks both the price and the count and must name the price. A number with a
    // grouping comma is refused in the price and in the advance, and a count in words is treated
    // like a count of zero.
    const Row rows[] = {
        {"both empty: the price first", "", "", "0", "Please enter valid Total Price"},
        {"a price of zero", "0", "6", "0", "Please enter valid Total Price"},
        {"a negative price", "-100", "6", "0", "Please enter valid Total Price"},
        {"a grouped price", "1,000", "6", "0", "Please enter valid Total Price"},
        {"a cleared count", "5000", "", "0", "Number of installments must be at least 1"},
        {"a count of zero", "5000", "0", "0", "Number of installments must be at least 1"},
        {"a count in words", "5000", "six", "0", "Number of installments must be at least 1"},
        {"an advance that is no amount", "5000", "6", "1,000", "Please enter a valid Advance / Down Payment"},
        {"a negative advance", "5000", "6", "-10", "Please enter a valid Advance / Down Payment"},
    };
    NewInstallmentSheet* sheet = openNewPlan();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Neighbouring rows expect the same message. Without clearing it, the text of the row
        // before would end the wait at once and the check would prove nothing.
        SnackBar::clearLast();
        field(sheet, "newPlanTotal")->setText(row.total);
        field(sheet, "newPlanCount")->setText(row.count);
        field(sheet, "newPlanAdvance")->setText(row.advance);
        click(sheet, "newPlanSave");
        ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
        EXPECT_EQ(SnackBar::lastText(), row.message);
        EXPECT_TRUE(sheet->isVisible());
        // A button left busy would swallow the next row's click, and in the app it would keep the
        // user from correcting the form.
        EXPECT_FALSE(test::namedChild<KitButton>(sheet, "newPlanSave")->isBusy());
    }
    // One check after all the rows is enough, since the fake keeps each draft it is ever handed.
    EXPECT_TRUE(fake.plans.isEmpty());
    sheet->reject();
}

TEST_F(InstallmentSheetsTest, ALinkedCustomerAndTheFormGoToTheStoreAsTyped)
{
    NewInstallmentSheet* sheet = openNewPlan({{QStringLiteral("c-ali"), QStringLiteral("Ali Raza"), QStringLiteral("03011112222")},
                                              {QStringLiteral("c-sara"), QStringLiteral("Sara Khan"), QStringLiteral("03213334444")}});
    auto* link = test::namedChild<QComboBox>(sheet, "newPlanCustomerLink");
    ASSERT_TRUE(link);
    // Nobody is linked until the user chooses, so a plan for a new customer doesn't pick up the
    // first one in the list.
    EXPECT_EQ(link->currentIndex(), -1);
    EXPECT_EQ(link->itemText(1), "Sara Khan (03213334444)");
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so it
    // is sent by hand on the next line.
    link->setCurrentIndex(1);
    emit link->activated(1);
    EXPECT_EQ(field(sheet, "newPlanName")->text(), "Sara Khan");
    EXPECT_EQ(field(sheet, "newPlanPhone")->text(), "03213334444");
    // The linked name is edited after linking: the draft has to keep the link to c-sara and still
    // carry the new name, trimmed.
    field(sheet, "newPlanName")->setText("  Sara Khan Niazi ");
    field(sheet, "newPlanTotal")->setText(" 100000 ");
    field(sheet, "newPlanAdvance")->setText("20000.50");
    field(sheet, "newPlanCount")->setText("6");
    field(sheet, "newPlanGuarantorName")->setText(" Bilal ");
    // An optional field holding just spaces must reach the store as no value, not as an empty
    // text.
    field(sheet, "newPlanNotes")->setText("   ");
    chooseFrequency(sheet, InstallmentModel::kWeekly);
    // Reminders are on when the sheet opens, so this single click turns them off.
    QTest::mouseClick(test::namedChild<ToggleSwitch>(sheet, "newPlanReminders"), Qt::LeftButton);
    // The sheet may delete itself on closing. The QPointer then turns null, where the plain
    // pointer would dangle, so the wait below accepts either a hidden or a deleted sheet.
    QPointer<NewInstallmentSheet> open(sheet);
    click(sheet, "newPlanSave");
    ASSERT_TRUE(test::waitUntil([&] { return !open || !open->isVisible(); }));
    ASSERT_EQ(fake.plans.size(), 1);
    const InstallmentDraft& d = fake.plans.first();
    EXPECT_EQ(d.customerId, "c-sara");
    EXPECT_EQ(d.customerName, "Sara Khan Niazi");
    EXPECT_EQ(d.customerPhone, "03213334444");
    EXPECT_EQ(d.itemName, "Installment Item");
    EXPECT_EQ(d.totalAmount, Money::fromRupees(100000));
    // 20,000.50 rupees are 2,000,050 paisas; the half rupee must survive the reading of the text.
    EXPECT_EQ(d.downPayment, Money::fromPaisas(2000050));
    EXPECT_EQ(d.installmentCount, 6);
    EXPECT_EQ(d.frequency, "weekly");
    EXPECT_EQ(d.startDate, kJan31);
    // Weekly adds 7 days to the start and keeps its time, giving 7 February at 10:30, whereas the
    // monthly date falls on midnight.
    EXPECT_EQ(d.firstDueDate, kJan31.addDays(7));
    EXPECT_EQ(d.guarantorName, "Bilal");
    EXPECT_EQ(d.guarantorPhone, std::nullopt);
    EXPECT_EQ(d.notes, std::nullopt);
    EXPECT_FALSE(d.reminderEnabled);
    EXPECT_EQ(SnackBar::lastText(), "✓ Installment plan created & saved permanently!");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
}

// The link box is not merely hidden: without customers it doesn't exist, and the name is simply
// typed.
TEST_F(InstallmentSheetsTest, WithoutCustomersThereIsNothingToLink)
{
    NewInstallmentSheet* sheet = openNewPlan();
    EXPECT_EQ(test::namedChild<QComboBox>(sheet, "newPlanCustomerLink"), nullptr);
    EXPECT_TRUE(field(sheet, "newPlanName")->isVisible());
    sheet->reject();
}

// Saves three times from one sheet: refused with a reason, refused without one, and accepted. The
// sheet must stay usable between attempts and hold on to what was typed.
TEST_F(InstallmentSheetsTest, APlanTheStoreRefusedKeepsTheSheetWithItsReason)
{
    fake.answer = false;
    fake.reason = QStringLiteral("Permission denied: This device does not have Add permission.");
    NewInstallmentSheet* sheet = openNewPlan();
    field(sheet, "newPlanName")->setText("Khalid");
    field(sheet, "newPlanItem")->setText("Rovanta 125");
    field(sheet, "newPlanTotal")->setText("150000");
    field(sheet, "newPlanAdvance")->setText("30000");
    click(sheet, "newPlanSave");
    auto* failure = test::namedChild<QLabel>(sheet, "newPlanFailure");
    // Asks whether the label is shown within the sheet, which is hidden from the user until there
    // is a reason to show.
    ASSERT_TRUE(test::waitUntil([&] { return failure->isVisibleTo(sheet); }));
    EXPECT_EQ(failure->text(), *fake.reason);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_NE(SnackBar::lastKind(), SnackKind::success);
    auto* save = test::namedChild<KitButton>(sheet, "newPlanSave");
    EXPECT_FALSE(save->isBusy());
    EXPECT_TRUE(save->isEnabled());
    for (const auto& [name, text] : {std::pair{"newPlanName", "Khalid"}, {"newPlanItem", "Rovanta 125"}, {"newPlanTotal", "150000"},
                                     {"newPlanAdvance", "30000"}, {"newPlanCount", "6"}})
        EXPECT_EQ(field(sheet, name)->text(), text) << name;
    // A store that gives no reason still gets one said.
    fake.reason.reset();
    click(sheet, "newPlanSave");
    // The label may still be showing from the first refusal, so its visibility says nothing about
    // the second. The arrival of a second draft does.
    ASSERT_TRUE(test::waitUntil([&] { return fake.plans.size() == 2; }));
    EXPECT_EQ(failure->text(), "The plan could not be saved. Please try again.");
    // Once the store takes it, the same sheet saves what it holds and goes.
    fake.answer = true;
    QPointer<NewInstallmentSheet> open(sheet);
    click(sheet, "newPlanSave");
    ASSERT_TRUE(test::waitUntil([&] { return !open || !open->isVisible(); }));
    // Two refused attempts and the accepted one; the last draft must still carry the item typed
    // before the first.
    ASSERT_EQ(fake.plans.size(), 3);
    EXPECT_EQ(fake.plans.last().itemName, "Rovanta 125");
    EXPECT_EQ(SnackBar::lastText(), "✓ Installment plan created & saved permanently!");
}

// A second click while the store works saves nothing twice; a sheet closed before the store
// answered still has the stored plan or payment said on the screen (and the receipt shared).
TEST_F(InstallmentSheetsTest, ASheetClosedWhileItSavesStillSaysWhatWasStoredAndSavesOnce)
{
    // Keeps the store from answering, so that the second click and the closing below both fall
    // within the save.
    fake.holding = true;
    NewInstallmentSheet* newPlan = openNewPlan();
    // The price alone is enough: the preset count and advance pass the checks, and an empty
    // customer name is accepted.
    field(newPlan, "newPlanTotal")->setText("90000");
    click(newPlan, "newPlanSave");
    click(newPlan, "newPlanSave");
    // Proves that the save is still running; had it already ended, the closing below would test
    // nothing.
    ASSERT_TRUE(test::namedChild<KitButton>(newPlan, "newPlanSave")->isBusy());
    newPlan->reject();
    // Cleared while the store is still held, so the message awaited below can only have come after
    // the sheet was closed.
    SnackBar::clearLast();
    fake.holding = false;
    ASSERT_TRUE(test::waitUntil([&] { return SnackBar::lastText() == "✓ Installment plan created & saved permanently!"; }));
    EXPECT_EQ(fake.plans.size(), 1);

    fake.holding = true;
    // 30,000 less 6,000 leaves 24,000, over 6 payments 4,000. That is the amount preset in the
    // sheet, so it can be confirmed without typing.
    InstallmentPaymentSheet* payment = openPayment(plan(Money::fromRupees(30000), Money::fromRupees(6000), 6));
    click(payment, "paymentConfirm");
    click(payment, "paymentConfirm");
    payment->reject();
    SnackBar::clearLast();
    fake.holding = false;
    ASSERT_TRUE(test::waitUntil([&] { return SnackBar::lastText() == "✓ Payment of Rs. 4,000.00 recorded successfully!"; }));
    EXPECT_EQ(fake.payments.size(), 1);
    // The receipt goes out although the sheet that took the payment is closed, and goes out once
    // despite two clicks.
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_EQ(receipts[0].amount, Money::fromRupees(4000));
}

// The presets add up what the next open rows still owe, not multiples of an average, so a rounding
// paisa or a part payment shows up in the label and in the field alike.
TEST_F(InstallmentSheetsTest, ThePresetsCarryTheExactOpenAmounts)
{
    struct Row {
        const char* what;
        InstallmentModel plan;
        const char* initial;
        const char* one;
        const char* two;
        const char* full;
        const char* remaining;
    };
    const InstallmentModel threeOfSeven = plan(Money::fromRupees(7000), Money(), 3);
    // For 7,000 over 3, two installments are 2,333.34 + 2,333.33 = 4,666.67. With the first paid
    // and 1,000 on the second, one is 1,333.33 and two are 3,666.66, which is also all that is
    // left. A plan paid in full offers zero everywhere.
    const Row rows[] = {
        {"3 x 7,000", threeOfSeven, "2333.34", "1 Installment (Rs. 2,333.34)", "2 Installments (Rs. 4,666.67)", "Full Remaining (Rs. 7,000.00)",
         "Fridge • Remaining: Rs. 7,000.00"},
        {"the first paid, the second in part", paid(threeOfSeven, {std::nullopt}, Money::fromRupees(1000)), "1333.33",
         "1 Installment (Rs. 1,333.33)", "2 Installments (Rs. 3,666.66)", "Full Remaining (Rs. 3,666.66)", "Fridge • Remaining: Rs. 3,666.66"},
        {"with an advance", plan(Money::fromRupees(100000), Money::fromRupees(20000), 4), "20000", "1 Installment (Rs. 20,000.00)",
         "2 Installments (Rs. 40,000.00)", "Full Remaining (Rs. 80,000.00)", "Fridge • Remaining: Rs. 80,000.00"},
        {"all paid", paid(plan(Money::fromRupees(300), Money(), 3), {std::nullopt, std::nullopt, std::nullopt}), "0",
         "1 Installment (Rs. 0.00)", "2 Installments (Rs. 0.00)", "Full Remaining (Rs. 0.00)", "Fridge • Remaining: Rs. 0.00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        InstallmentPaymentSheet* sheet = openPayment(row.plan);
        EXPECT_EQ(test::labelText(sheet, "paymentSheetTitle"), "Collect Payment — Khalid Mehmood");
        EXPECT_EQ(test::labelText(sheet, "paymentSheetRemaining"), row.remaining);
        EXPECT_EQ(field(sheet, "paymentAmount")->text(), row.initial);
        EXPECT_EQ(button(sheet, "paymentPresetOne")->text(), row.one);
        EXPECT_EQ(button(sheet, "paymentPresetTwo")->text(), row.two);
        EXPECT_EQ(button(sheet, "paymentPresetFull")->text(), row.full);
        // The field opens with the amount of one installment, so that preset is clicked last, when
        // the field has to change back from another preset's amount.
        for (const char* preset : {"paymentPresetTwo", "paymentPresetFull", "paymentPresetOne"}) {
            click(sheet, preset);
            const QString label = button(sheet, preset)->text();
            // Cuts the amount out of the label: from "1 Installment (Rs. 2,333.34)" take what
            // follows "Rs. ", drop the closing bracket and the comma, and 2333.34 is left. Both
            // sides are compared as Money, so a field reading 20000 matches a label reading
            // 20,000.00.
            const QString inLabel = label.mid(label.indexOf(QStringLiteral("Rs. ")) + 4).chopped(1).remove(u',');
            EXPECT_EQ(Money::fromText(field(sheet, "paymentAmount")->text()), Money::fromText(inLabel)) << preset;
        }
        sheet->reject();
        test::settle();
    }
}

// The sheet itself stops an amount that isn't above zero or can't be read, and says so at the
// field. The store is never asked.
TEST_F(InstallmentSheetsTest, AnAmountThatIsNoPaymentGoesNowhere)
{
    InstallmentPaymentSheet* sheet = openPayment(paid(plan(Money::fromRupees(300), Money(), 3), {std::nullopt, std::nullopt, std::nullopt}));
    // Full Remaining of a paid-up plan is 0: confirming it does nothing.
    click(sheet, "paymentPresetFull");
    for (const char* amount : {"0", "", "  ", "-50", "abc", "1,500"}) {
        SCOPED_TRACE(amount);
        field(sheet, "paymentAmount")->setText(amount);
        click(sheet, "paymentConfirm");
        // Nothing is expected to happen, so there is no event to wait for; pending work gets its
        // chance to run before the checks.
        test::settle();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_FALSE(test::namedChild<KitButton>(sheet, "paymentConfirm")->isBusy());
        EXPECT_EQ(field(sheet, "paymentAmount")->error(), "Enter an amount above zero.");
    }
    EXPECT_TRUE(fake.payments.isEmpty());
    sheet->reject();
}

TEST_F(InstallmentSheetsTest, ARefusedPaymentSaysWhyAndKeepsTheSheet)
{
    fake.answer = false;
    fake.reason = QStringLiteral("This payment is more than the plan still owes.");
    const InstallmentModel threeOfSeven = plan(Money::fromRupees(7000), Money(), 3);
    InstallmentPaymentSheet* sheet = openPayment(threeOfSeven);
    // More than the 7,000 owed. The sheet lets it through as a valid amount, and it is the store
    // that refuses it.
    field(sheet, "paymentAmount")->setText("9000");
    click(sheet, "paymentMethod_jazzcash");
    field(sheet, "paymentNotes")->setText("  by Khalid's son ");
    click(sheet, "paymentConfirm");
    auto* failure = test::namedChild<QLabel>(sheet, "paymentFailure");
    ASSERT_TRUE(test::waitUntil([&] { return failure->isVisibleTo(sheet); }));
    EXPECT_EQ(failure->text(), *fake.reason);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(field(sheet, "paymentAmount")->text(), "9000");
    // The typed text stays untouched in the field, spaces included. Trimming applies to the draft,
    // as the check on the second payment shows.
    EXPECT_EQ(field(sheet, "paymentNotes")->text(), "  by Khalid's son ");
    EXPECT_TRUE(button(sheet, "paymentMethod_jazzcash")->isChecked());
    EXPECT_FALSE(test::namedChild<KitButton>(sheet, "paymentConfirm")->isBusy());
    EXPECT_NE(SnackBar::lastKind(), SnackKind::success);
    // The receipt switch is on by default, so this shows that a refused payment shares nothing.
    EXPECT_TRUE(receipts.isEmpty());
    // Corrected and confirmed again: recorded, said, and the receipt of the plan as it was.
    fake.answer = true;
    click(sheet, "paymentPresetFull");
    QPointer<InstallmentPaymentSheet> open(sheet);
    click(sheet, "paymentConfirm");
    ASSERT_TRUE(test::waitUntil([&] { return !open || !open->isVisible(); }));
    // The refused attempt is in the list too, which is why the accepted one is read from the end.
    ASSERT_EQ(fake.payments.size(), 2);
    const InstallmentPaymentDraft& p = fake.payments.last();
    EXPECT_EQ(p.planId, threeOfSeven.id);
    EXPECT_EQ(p.amount, Money::fromRupees(7000));
    EXPECT_EQ(p.paymentMethod, "jazzcash");
    EXPECT_EQ(p.notes, "by Khalid's son");
    // The date is the time the sheet was opened with, not the time of the click.
    EXPECT_EQ(p.paymentDate, kJan31);
    EXPECT_EQ(SnackBar::lastText(), "✓ Payment of Rs. 7,000.00 recorded successfully!");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_EQ(receipts.first().planId, threeOfSeven.id);
    // Zero, not 7,000: the receipt is handed the plan as it was before this payment, with the new
    // amount alongside.
    EXPECT_EQ(receipts.first().paidBefore, Money());
    EXPECT_EQ(receipts.first().method, "jazzcash");
    EXPECT_EQ(receipts.first().amount, Money::fromRupees(7000));
}

TEST_F(InstallmentSheetsTest, TheReceiptSwitchAndTheMethodChips)
{
    InstallmentPaymentSheet* sheet = openPayment(plan(Money::fromRupees(30000), Money(), 6));
    EXPECT_TRUE(button(sheet, "paymentMethod_cash")->isChecked());
    // The chosen chip stays chosen when tapped again; one chip at a time.
    click(sheet, "paymentMethod_cash");
    EXPECT_TRUE(button(sheet, "paymentMethod_cash")->isChecked());
    click(sheet, "paymentMethod_bank");
    click(sheet, "paymentMethod_bank");
    // Bank was clicked twice above, so this shows both that a second click doesn't clear a chip
    // and that choosing one releases the rest.
    for (const char* code : {"cash", "jazzcash", "cheque"})
        EXPECT_FALSE(button(sheet, (std::string("paymentMethod_") + code).c_str())->isChecked()) << code;
    EXPECT_TRUE(button(sheet, "paymentMethod_bank")->isChecked());
    auto* receipt = test::namedChild<ToggleSwitch>(sheet, "paymentSendReceipt");
    EXPECT_TRUE(receipt->isChecked());
    // Sharing the receipt is on by default; this click turns it off.
    QTest::mouseClick(receipt, Qt::LeftButton);
    QPointer<InstallmentPaymentSheet> open(sheet);
    click(sheet, "paymentConfirm");
    ASSERT_TRUE(test::waitUntil([&] { return !open || !open->isVisible(); }));
    ASSERT_EQ(fake.payments.size(), 1);
    EXPECT_EQ(fake.payments.first().amount, Money::fromRupees(5000));
    EXPECT_EQ(fake.payments.first().paymentMethod, "bank");
    EXPECT_EQ(fake.payments.first().notes, std::nullopt);
    EXPECT_EQ(SnackBar::lastText(), "✓ Payment of Rs. 5,000.00 recorded successfully!");
    // Where a payment is accepted with the switch on, the receipt is there by the time the sheet
    // has closed. An empty list at the same point is therefore the switch's doing.
    EXPECT_TRUE(receipts.isEmpty());
}

TEST_F(InstallmentSheetsTest, TheScheduleMarksEachRowAndPaysFromTheUnpaidOnes)
{
    // Today is 31 May 2025: the third installment (30 April) is overdue, the fourth falls due today.
    test::FakeClock clock(QDateTime(QDate(2025, 5, 31), QTime(9, 0)));
    InstallmentModel p = paid(plan(Money::fromRupees(30000), Money(), 6), {std::nullopt, QStringLiteral("bank")});
    // Guards the premise of the test. Each month counts from 31 January, so the short February
    // doesn't pull later dates down: 28 February, 31 March, 30 April, 31 May.
    EXPECT_EQ(p.schedule[3].dueDate.date(), QDate(2025, 5, 31));
    InstallmentScheduleSheet* sheet = openSchedule(p);
    EXPECT_EQ(test::labelText(sheet, "scheduleTitle"), "Schedule — Khalid Mehmood");
    EXPECT_EQ(test::labelText(sheet, "scheduleProgress"), "Fridge • 2 of 6 Paid");
    struct Row {
        const char* state;
        const char* when;
        bool pay;
    };
    // Paid dates lie two days before the due dates, so 28 February reads 26 and 31 March reads 29.
    // A payment without a method reads CASH. A row falling due today is still UPCOMING and turns
    // overdue only after its day.
    const Row rows[] = {
        {"PAID", "Paid on 26 Feb 2025 (CASH)", false}, {"PAID", "Paid on 29 Mar 2025 (BANK)", false},
        {"OVERDUE", "Due: 30 Apr 2025", true},         {"UPCOMING", "Due: 31 May 2025", true},
        {"UPCOMING", "Due: 30 Jun 2025", true},        {"UPCOMING", "Due: 31 Jul 2025", true},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        auto* row = sheet->findChild<QWidget*>(QStringLiteral("scheduleRow_%1").arg(i + 1));
        ASSERT_TRUE(row);
        EXPECT_EQ(test::labelText(row, "scheduleBadge"), QStringLiteral("#%1").arg(i + 1));
        EXPECT_EQ(test::labelText(row, "scheduleAmount"), "Rs. 5,000.00");
        EXPECT_EQ(test::labelText(row, "scheduleState"), rows[i].state);
        EXPECT_EQ(test::labelText(row, "scheduleWhen"), rows[i].when);
        // Paid rows have no pay button at all, so a null result is the expected one for them.
        EXPECT_EQ(test::namedChild<QPushButton>(row, "schedulePay") != nullptr, rows[i].pay);
    }
    click(sheet, "scheduleShare");
    EXPECT_EQ(shared, QStringList{p.id});
    EXPECT_TRUE(sheet->isVisible());
    QPointer<InstallmentScheduleSheet> open(sheet);
    // Taken from the fifth row although the third is the oldest unpaid one: any unpaid row may
    // open the payment. The callback is given the plan and not the row, and the schedule closes,
    // while sharing left it open.
    QTest::mouseClick(test::namedChild<QPushButton>(sheet->findChild<QWidget*>(QStringLiteral("scheduleRow_5")), "schedulePay"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !open || !open->isVisible(); }));
    EXPECT_EQ(paysOpened, QStringList{p.id});
}

TEST_F(InstallmentSheetsTest, APlanWithoutInstallmentsShowsAnEmptySchedule)
{
    // Made with one installment and emptied afterwards, because the helper divides by the count.
    InstallmentModel p = plan(Money::fromRupees(1000), Money(), 1);
    p.installmentCount = 0;
    p.schedule.clear();
    InstallmentScheduleSheet* sheet = openSchedule(p);
    EXPECT_EQ(test::labelText(sheet, "scheduleProgress"), "Fridge • 0 of 0 Paid");
    EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("scheduleRow_1")), nullptr);
    sheet->reject();
}

TEST_F(InstallmentSheetsTest, InUrduNoEnglishIsLeft)
{
    // Set before a sheet opens, so that its texts are built in Urdu from the start.
    test::chooseLanguage(QStringLiteral("ur"));
    InstallmentModel p = paid(plan(Money::fromRupees(30000), Money(), 6), {QStringLiteral("cash"), QStringLiteral("jazzcash")});
    // Names are data and are never translated, so English ones would be reported as left-over
    // English.
    p.customerName = QStringLiteral("خالد محمود");
    p.itemName = QStringLiteral("فریج");
    // Compares with an empty list, so that a failure prints the very texts that are still English.
    // The sheet is closed before the next one opens.
    const auto check = [](QWidget* sheet) {
        EXPECT_EQ(test::englishTextsShown(sheet), QStringList()) << sheet->objectName().toStdString();
        qobject_cast<QDialog*>(sheet)->reject();
        test::settle();
    };
    check(openNewPlan({{QStringLiteral("c-ali"), QStringLiteral("Ali Raza"), QStringLiteral("03011112222")}}));
    check(openPayment(p));
    check(openSchedule(p));
    // The chosen language outlasts the sheets, and the other tests compare English texts, so it is
    // put back. Nothing above aborts the test early, so this line is reached even when a check
    // fails.
    test::chooseLanguage(QStringLiteral("en"));
}

// Runs the same sheets against the real notifier in place of the fake: a plan is made, overpaid
// and refused, then paid off, with the receipt caught by the fake share plugin.
TEST_F(InstallmentSheetsTest, ThroughTheStoreAPlanIsMadePaidAndItsReceiptShared)
{
    auto& share = *PluginRegistry::instance().get<test::FakeShare>(plugin_names::share);
    InstallmentNotifier& store = installmentsProvider();
    test::run(store.loadInstallments());
    showNewInstallmentSheet(&host);
    NewInstallmentSheet* sheet = nullptr;
    // The opening function hands back no sheet, so it is looked for by type under the host until
    // it is visible.
    ASSERT_TRUE(test::waitUntil([&] {
        sheet = host.findChild<NewInstallmentSheet*>();
        return sheet && sheet->isVisible();
    }));
    field(sheet, "newPlanName")->setText("Khalid Mehmood");
    field(sheet, "newPlanItem")->setText("Fridge");
    field(sheet, "newPlanTotal")->setText("7000");
    field(sheet, "newPlanCount")->setText("3");
    click(sheet, "newPlanSave");
    ASSERT_TRUE(test::waitUntil([&] { return SnackBar::lastKind() == SnackKind::success; })) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastText(), "✓ Installment plan created & saved permanently!");
    const QList<InstallmentModel> plans = store.state().listOrEmpty();
    ASSERT_EQ(plans.size(), 1);
    const InstallmentModel made = plans.first();
    EXPECT_EQ(made.totalAmount, Money::fromRupees(7000));
    test::settle();

    // More than is open: the store's reason, in the sheet that stays.
    showInstallmentPaymentSheet(&host, made, QStringLiteral("Rs."));
    InstallmentPaymentSheet* payment = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        payment = host.findChild<InstallmentPaymentSheet*>();
        return payment && payment->isVisible();
    }));
    // The stored plan splits 7,000 the same way as the helper in this test does, with the extra
    // paisa on the first row.
    EXPECT_EQ(field(payment, "paymentAmount")->text(), "2333.34");
    // A single paisa too much, to show that the limit is exact.
    field(payment, "paymentAmount")->setText("7000.01");
    click(payment, "paymentConfirm");
    auto* failure = test::namedChild<QLabel>(payment, "paymentFailure");
    ASSERT_TRUE(test::waitUntil([&] { return failure->isVisibleTo(payment); }));
    // Compared with the store's own last error, so the test holds whatever the wording is.
    EXPECT_EQ(failure->text(), *store.lastError());
    EXPECT_TRUE(payment->isVisible());
    EXPECT_TRUE(share.sharedTexts.isEmpty());
    // The whole of it, exactly: the plan is complete and its receipt goes to the share sheet.
    click(payment, "paymentPresetFull");
    click(payment, "paymentConfirm");
    // The success kind alone may be left over from saving the plan, so the wait also asks for a
    // shared text, which doesn't exist until the payment has gone through.
    ASSERT_TRUE(test::waitUntil([&] { return SnackBar::lastKind() == SnackKind::success && !share.sharedTexts.isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "✓ Payment of Rs. 7,000.00 recorded successfully!");
    // Read afresh from the store, since made is a copy from before the payment.
    const std::optional<InstallmentModel> after = store.record(made.id);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->remainingAmount(), Money());
    EXPECT_EQ(after->status, InstallmentModel::kCompleted);
    EXPECT_TRUE(share.sharedTexts.first().contains(QStringLiteral("Remaining Balance:* Rs. 0.00"))) << share.sharedTexts.first().toStdString();
}

TEST_F(InstallmentSheetsTest, Pictures)
{
    // Static, so the openers below can use them without a capture, and so the store outlives the
    // sheets whose callbacks point at it.
    static FakeStore store;
    // The openers read this when they are called, which lets the names change between the English
    // and the Urdu pictures.
    static InstallmentModel shown;
    const auto build = [] { return new QWidget; };
    // Each sheet at a phone's width and at the desktop's, in English and in Urdu.
    const auto inEachLanguage = [this, build](const char* name, const std::function<QWidget*(QWidget&)>& open) {
        // The first and third looks are taken in English, the second and fourth in Urdu, so
        // kWindowLooks needs at least four entries in that arrangement.
        const std::span<const Look> looks(kWindowLooks);
        // Built anew for each sheet, because the round before left the Urdu names in it.
        shown = paid(plan(Money::fromRupees(100000), Money::fromRupees(20000), 6), {std::nullopt, QStringLiteral("jazzcash")});
        renderLooks(name, build, open, looks.subspan(0, 1));
        renderLooks(name, build, open, looks.subspan(2, 1));
        test::chooseLanguage(QStringLiteral("ur"));
        shown.customerName = QStringLiteral("خالد محمود");
        shown.itemName = QStringLiteral("فریج");
        renderLooks(name, build, open, looks.subspan(1, 1));
        renderLooks(name, build, open, looks.subspan(3, 1));
        test::chooseLanguage(QStringLiteral("en"));
    };
    inEachLanguage("installment_payment_sheet", [](QWidget& on) -> QWidget* {
        return InstallmentPaymentSheet::open({.plan = shown, .symbol = QStringLiteral("Rs."), .openedAt = kJan31, .store = store.store()}, &on);
    });
    inEachLanguage("installment_new_plan_sheet", [](QWidget& on) -> QWidget* {
        auto* sheet = NewInstallmentSheet::open({.customers = {{QStringLiteral("c-ali"), QStringLiteral("Ali Raza"), QStringLiteral("03011112222")}},
                                                 .symbol = QStringLiteral("Rs."),
                                                 .openedAt = kJan31,
                                                 .store = store.store()},
                                                &on);
        // Filled in so that the picture shows a worked preview, 80,000 over 6 payments, and not
        // zeros.
        sheet->findChild<LabeledField*>(QStringLiteral("newPlanTotal"))->setText(QStringLiteral("100000"));
        sheet->findChild<LabeledField*>(QStringLiteral("newPlanAdvance"))->setText(QStringLiteral("20000"));
        return sheet;
    });
    // The end of the form, scrolled to.
    inEachLanguage("installment_new_plan_sheet_end", [](QWidget& on) -> QWidget* {
        auto* sheet = NewInstallmentSheet::open({.symbol = QStringLiteral("Rs."), .openedAt = kJan31, .store = store.store()}, &on);
        auto* scroll = sheet->findChild<QScrollArea*>(QStringLiteral("newPlanScroll"));
        // The scroll bar learns its maximum from the layout. Read too early it could still be 0,
        // and the picture would show the top of the form.
        test::settleLayout();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        return sheet;
    });
    // Fixes today for the schedule pictures, with the third row overdue and the fourth due that
    // day. Otherwise the states would change with the date of the run.
    test::FakeClock clock(QDateTime(QDate(2025, 5, 31), QTime(9, 0)));
    inEachLanguage("installment_schedule_sheet", [](QWidget& on) -> QWidget* {
        return InstallmentScheduleSheet::open({.plan = shown, .symbol = QStringLiteral("Rs.")}, &on);
    });
    // A payment the store refused: the reason over the button.
    store.answer = false;
    store.reason = QStringLiteral("This payment is more than the plan still owes.");
    // Rebuilt with the English names, as the last Urdu round changed them and this picture is
    // taken in English.
    shown = paid(plan(Money::fromRupees(100000), Money::fromRupees(20000), 6), {std::nullopt, QStringLiteral("jazzcash")});
    renderLooks(
        "installment_payment_sheet_refused", build,
        [](QWidget& on) -> QWidget* {
            auto* sheet = InstallmentPaymentSheet::open({.plan = shown, .symbol = QStringLiteral("Rs."), .openedAt = kJan31, .store = store.store()}, &on);
            // The preset amount is confirmed as it stands; the fake refuses it whatever the
            // amount.
            QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("paymentConfirm")), Qt::LeftButton);
            // The opener returns once the reason is showing, so the picture can't be taken too
            // early.
            test::waitUntil([&] { return sheet->findChild<QLabel*>(QStringLiteral("paymentFailure"))->isVisibleTo(sheet); });
            return sheet;
        },
        std::span(kWindowLooks).subspan(0, 1));
    // The static store lives on after the test, so it goes back to accepting in case the test runs
    // again in the same process.
    store = {};
}

} // namespace
} // namespace tv
