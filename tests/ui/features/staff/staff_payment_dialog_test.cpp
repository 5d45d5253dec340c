// The staff payment dialog as the staff screens open it: what "Pay Salary" starts with, the
// default note, a deduction kept out of the books, a posting made with the payment or not at all,
// and a failed save that gives the dialog back with its reason; and its pictures.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "features/staff/state/staff_payments_notifier.h"
#include "features/staff/widgets/staff_payment_action_dialog.h"
#include "ui/features/chosen_language.h"
#include "support/fake_clock.h"
#include "support/qt_text_printer.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace tv {
namespace {

// Runs the staff payment dialog as a coroutine over a plain host window, then checks its fields
// and the rows left in staff_payments, transactions and cash_entries. A test calls open(), which
// starts the dialog detached and hands it back for filling and clicking, then waits for done
// before it reads saved. The dialog's task writes the answer through a raw pointer when it ends,
// so the answer has to outlive the dialog: close it and wait before the variable goes out of
// scope. Refusing triggers and changed sessions are undone within the test that set them, because
// later steps use the same database and session.
struct PaymentAnswer {
    // Separates "answered no" from "not answered yet": saved is false in both cases and means
    // something once this is true.
    bool done = false;
    bool saved = false;
};

class StaffPaymentDialogTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The host has to be on screen, since a dialog inside a hidden parent would never count as
        // visible and the waits would run out.
        host.resize(800, 800);
        host.show();
    }

    // The salary of 25,000 differs from the amounts the tests suggest or type, so a dialog that
    // fell back on it would be noticed.
    static StaffModel bilal()
    {
        StaffModel m;
        m.id = QStringLiteral("5d0c3a8e-2f4b-4c1d-9e7a-1b2c3d4e5f60");
        m.name = QStringLiteral("Bilal Ahmed");
        m.phoneNumber = QStringLiteral("0300 1234567");
        m.salary = Money::fromRupees(25000);
        return m;
    }
    // Opens the dialog for March 2025 and Bilal without waiting for its answer. The coroutine
    // takes parameters instead of captures, because they are copied into its frame and stay valid
    // after this method returns. Callers check the result for null before using it.
    AppDialog* open(const QString& type, std::optional<Money> suggested, PaymentAnswer& answer)
    {
        startDetached([](QWidget* on, QString kind, std::optional<Money> amount, PaymentAnswer* out) -> QCoro::Task<> {
            QCoro::Task<bool> asking = showStaffPaymentActionDialog(on, QStringLiteral("2025-03"), bilal(), kind, amount);
            out->saved = co_await std::move(asking);
            // Set last, so a test that sees done also finds the final value of saved.
            out->done = true;
        }(&host, type, suggested, &answer));
        AppDialog* dialog = nullptr;
        test::waitUntil([&] {
            dialog = host.findChild<AppDialog*>(QStringLiteral("staffPaymentDialog"));
            return dialog && dialog->isVisible();
        });
        return dialog;
    }
    static LabeledField* field(AppDialog* d, const char* name) { return d->findChild<LabeledField*>(QLatin1String(name)); }
    static KitButton* button(AppDialog* d, const char* name) { return d->findChild<KitButton*>(QLatin1String(name)); }
    // Sends a real mouse press and release to the button, which a disabled button does not act on,
    // unlike a direct call of its handler.
    static void click(AppDialog* d, const char* name) { QTest::mouseClick(button(d, name), Qt::LeftButton); }
    // The first value of the query comes back as text, so counts are compared with "0" or "1" in
    // quotes.
    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    static void exec(const QString& sql) { OfflineDatabase::instance().connection().exec(sql.toUtf8()); }
    static QString stored() { return scalar("SELECT count(*) FROM staff_payments"); }
    static QString expenses() { return scalar("SELECT count(*) FROM transactions WHERE type = 'expense'"); }
    // Saves with the given amount and notes and answers once the dialog closed.
    bool saveAndClose(AppDialog* dialog, PaymentAnswer& answer, const QString& amount)
    {
        field(dialog, "staffPaymentAmount")->setText(amount);
        click(dialog, "staffPaymentSave");
        return test::waitUntil([&] { return answer.done; });
    }

    QWidget host;
};

TEST_F(StaffPaymentDialogTest, PaySalaryStartsWithOnlyWhatIsStillDue)
{
    // The member earns 25000 a month: none of these may start at the salary.
    struct Row {
        const char* what;
        const char* type;
        Money balance;
        const char* amount;
    };
    // The suggestion follows the balance and not the salary: 150050 paisas start the field at
    // "1500.50", while zero and -4,000 leave it empty.
    const Row rows[] = {
        {"balance due", "salary", Money::fromRupees(1500), "1500"},
        {"balance due with paisas", "salary", Money::fromPaisas(150050), "1500.50"},
        {"nothing due", "salary", Money(), ""},
        {"overpaid by advances", "salary", Money::fromRupees(-4000), ""},
        {"an advance is never suggested", "advance", Money::fromRupees(1500), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PaymentAnswer answer;
        const QString type = QString::fromUtf8(row.type);
        // Only a salary goes through staffSalarySuggestion(). The advance row passes no suggestion
        // although its balance is the same 1,500 as in the first row.
        const std::optional<Money> suggested = type == QLatin1String("salary") ? staffSalarySuggestion(row.balance) : std::nullopt;
        AppDialog* dialog = open(type, suggested, answer);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(field(dialog, "staffPaymentAmount")->text(), row.amount);
        click(dialog, "staffPaymentCancel");
        // Waiting here also keeps the row's answer alive until the coroutine has written to it.
        ASSERT_TRUE(test::waitUntil([&] { return answer.done; }));
        EXPECT_FALSE(answer.saved);
    }
    EXPECT_EQ(stored(), "0");
}

TEST_F(StaffPaymentDialogTest, AnAmountThatIsNoPaymentKeepsTheDialogOpen)
{
    PaymentAnswer answer;
    AppDialog* dialog = open("salary", std::nullopt, answer);
    ASSERT_TRUE(dialog);
    // Besides empty, zero, negative and non-numeric input, a grouped number such as "1,500" is
    // refused and not read as 1 or as 1500.
    for (const char* amount : {"", "0", "-50", "abc", "1,500"}) {
        SCOPED_TRACE(amount);
        field(dialog, "staffPaymentAmount")->setText(amount);
        click(dialog, "staffPaymentSave");
        // Gives a save that was wrongly started the time to show itself before the dialog is
        // checked.
        test::settle();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(button(dialog, "staffPaymentSave")->isBusy());
        EXPECT_FALSE(answer.done);
    }
    EXPECT_EQ(stored(), "0");
    click(dialog, "staffPaymentCancel");
    ASSERT_TRUE(test::waitUntil([&] { return answer.done; }));
}

TEST_F(StaffPaymentDialogTest, EachTypeStoresItsNoteAndOnlyPaymentsOutGoIntoTheBooks)
{
    struct Row {
        const char* what;
        const char* type;
        const char* title;
        const char* method;    // the method picked
        bool switchShown;
        bool switchOn;         // as left when saving
        const char* notes;     // typed; empty: the default note stays cleared
        const char* storedNote;
        const char* expenseNote; // nullptr: no ledger entry
        const char* expenseMethod;
    };
    // An empty note and one of blanks both take the type's default with the month key. The
    // ledger's note puts the type in capitals and the member's name before it: "Eid overtime"
    // becomes "BONUS - Bilal Ahmed: Eid overtime".
    const Row rows[] = {
        {"cleared notes take the default", "salary", "Pay Salary - Bilal Ahmed", "Cash", true, true, "", "Salary Payment (2025-03)",
         "SALARY - Bilal Ahmed: Salary Payment (2025-03)", "cash"},
        {"bonus by bank", "bonus", "Add Bonus / Overtime - Bilal Ahmed", "Bank", true, true, "Eid overtime", "Eid overtime",
         "BONUS - Bilal Ahmed: Eid overtime", "bank"},
        {"advance with the switch off", "advance", "Give Advance - Bilal Ahmed", "Online", true, false, "  ", "Salary Advance (2025-03)",
         nullptr, nullptr},
        {"deduction", "deduction", "Record Deduction - Bilal Ahmed", "Cash", false, false, "", "Deduction / Fine (2025-03)", nullptr, nullptr},
    };
    // Rows pile up over the loop: count follows the payments and posted the ledger entries, so a
    // row that should post nothing must leave the expense count where it was.
    int count = 0;
    int posted = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PaymentAnswer answer;
        AppDialog* dialog = open(QString::fromUtf8(row.type), std::nullopt, answer);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->titleLabel()->text(), row.title);
        auto* postRow = dialog->findChild<QWidget*>(QStringLiteral("staffPaymentPostRow"));
        auto* post = dialog->findChild<QAbstractButton*>(QStringLiteral("staffPaymentPost"));
        EXPECT_EQ(postRow->isVisibleTo(dialog), row.switchShown);
        // The switch is clicked only when it differs from what the row wants, as a click on one
        // already right would turn it the other way.
        if (post->isChecked() != row.switchOn)
            QTest::mouseClick(post, Qt::LeftButton);
        auto* method = dialog->findChild<QComboBox*>(QStringLiteral("staffPaymentMethod"));
        // The method is picked by the item's data and not by its label, so the test does not
        // depend on the wording shown.
        method->setCurrentIndex(method->findData(QString::fromUtf8(row.method)));
        field(dialog, "staffPaymentNotes")->setText(row.notes);
        ASSERT_TRUE(saveAndClose(dialog, answer, "1200"));
        EXPECT_TRUE(answer.saved);
        ++count;
        EXPECT_EQ(stored(), QString::number(count));
        // The highest rowid is the payment just saved. Joining the columns into one text checks
        // note, type, method and month in a single comparison.
        EXPECT_EQ(scalar("SELECT notes || '|' || type || '|' || payment_method || '|' || month_key FROM staff_payments "
                         "ORDER BY rowid DESC LIMIT 1"),
                  QStringLiteral("%1|%2|%3|2025-03").arg(QString::fromUtf8(row.storedNote), QString::fromUtf8(row.type), QString::fromUtf8(row.method)));
        if (row.expenseNote) {
            ++posted;
            // The ledger keeps the method in small letters where the payment keeps "Cash" or
            // "Bank". SQLite writes a real number with its decimals, hence "1200.0".
            EXPECT_EQ(scalar("SELECT notes || '|' || payment_method || '|' || amount FROM transactions WHERE type = 'expense' "
                             "ORDER BY rowid DESC LIMIT 1"),
                      QStringLiteral("%1|%2|1200.0").arg(QString::fromUtf8(row.expenseNote), QString::fromUtf8(row.expenseMethod)))
                << scalar("SELECT notes || '|' || payment_method || '|' || amount FROM transactions ORDER BY rowid DESC LIMIT 1").toStdString();
        }
        EXPECT_EQ(expenses(), QString::number(posted));
    }
    // Only the salary paid in cash left the drawer.
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_entries"), "1");
}

TEST_F(StaffPaymentDialogTest, APickedDayIsStoredAtItsMidnight)
{
    // The clock stands at 15:45, so a time of day carried over from now into the picked date would
    // show in the stored payment.
    test::FakeClock clock(QDateTime(QDate(2025, 3, 20), QTime(15, 45)));
    PaymentAnswer answer;
    AppDialog* dialog = open("advance", std::nullopt, answer);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(button(dialog, "staffPaymentDate")->text(), "20 Mar 2025");
    click(dialog, "staffPaymentDate");
    QCalendarWidget* calendar = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        calendar = host.findChild<QCalendarWidget*>(QStringLiteral("staffPaymentCalendar"));
        return calendar && calendar->isVisible();
    }));
    EXPECT_EQ(calendar->minimumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
    EXPECT_EQ(calendar->selectedDate(), QDate(2025, 3, 20));
    calendar->setSelectedDate(QDate(2025, 3, 10));
    // Selecting a date in code does not send activated, which Qt sends when the user presses Enter
    // or double-clicks a day, so the test sends it itself.
    emit calendar->activated(QDate(2025, 3, 10));
    ASSERT_TRUE(test::waitUntil([&] { return button(dialog, "staffPaymentDate")->text() == "10 Mar 2025"; }));
    ASSERT_TRUE(saveAndClose(dialog, answer, "700"));
    EXPECT_TRUE(answer.saved);
    const QList<StaffPaymentModel> payments = staffPaymentsProvider().state().payments;
    ASSERT_EQ(payments.size(), 1);
    // Midnight of the picked day is expected, not the clock's 15:45 on that day.
    EXPECT_EQ(payments.first().paymentDate, QDateTime(QDate(2025, 3, 10), QTime(0, 0)));
    EXPECT_EQ(payments.first().monthKey, "2025-03");
    EXPECT_EQ(payments.first().amount, Money::fromRupees(700));
}

TEST_F(StaffPaymentDialogTest, AFailedSaveStoresNothingAndGivesTheDialogBack)
{
    struct Row {
        const char* what;
        const char* trigger; // a refusal of this PC's table; nullptr: the device has no Add right
        const char* reason;  // in the message
    };
    // The second row refuses the ledger entry and not the payment itself, so a payment stored
    // ahead of its posting has to be taken back. In the third the tables accept everything and the
    // session lacks the right.
    const Row rows[] = {
        {"payment not stored", "staff_payments", "The payment could not be saved on this PC."},
        {"posting not stored", "transactions", "The payment could not be saved on this PC."},
        {"posting refused", nullptr, "Permission denied"},
    };
    // Kept so that the session the test began with can be put back after the viewer's.
    const QVariantMap ownSession = DeviceSessionService::instance().session();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.trigger)
            exec(QStringLiteral("CREATE TRIGGER tv_test_refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disk is full'); END")
                     .arg(QLatin1String(row.trigger)));
        else
            DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
        PaymentAnswer answer;
        AppDialog* dialog = open("salary", Money::fromRupees(800), answer);
        ASSERT_TRUE(dialog);
        click(dialog, "staffPaymentSave");
        auto* failure = dialog->findChild<QLabel*>(QStringLiteral("staffPaymentFailure"));
        ASSERT_TRUE(test::waitUntil([&] { return failure->isVisibleTo(dialog); }));
        EXPECT_TRUE(failure->text().startsWith("Payment not saved: ")) << failure->text().toStdString();
        EXPECT_TRUE(failure->text().contains(QString::fromUtf8(row.reason))) << failure->text().toStdString();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(answer.done);
        // The dialog has to be usable again after the failure: no longer busy, with both buttons
        // enabled, and its task still waiting for an answer.
        EXPECT_FALSE(button(dialog, "staffPaymentSave")->isBusy());
        EXPECT_TRUE(button(dialog, "staffPaymentSave")->isEnabled());
        EXPECT_TRUE(button(dialog, "staffPaymentCancel")->isEnabled());
        // All three tables are checked whichever one refused, because payment, expense and cash
        // entry are stored together or not at all.
        EXPECT_EQ(stored(), "0");
        EXPECT_EQ(expenses(), "0");
        EXPECT_EQ(scalar("SELECT count(*) FROM cash_entries"), "0");
        // Once the cause is gone, the same dialog saves what it holds.
        if (row.trigger)
            exec("DROP TRIGGER tv_test_refuse");
        else
            DeviceSessionService::instance().setSession(ownSession);
        // Nothing is typed again, so this also shows that the amount of 800 survived the failed
        // attempt.
        click(dialog, "staffPaymentSave");
        ASSERT_TRUE(test::waitUntil([&] { return answer.done; }));
        EXPECT_TRUE(answer.saved);
        EXPECT_EQ(stored(), "1");
        EXPECT_EQ(expenses(), "1");
        // Clears what the retry stored, so the next row can again expect zero after its failure
        // and one after its retry.
        exec("DELETE FROM staff_payments");
        exec("DELETE FROM transactions");
        exec("DELETE FROM cash_entries");
    }
}

TEST_F(StaffPaymentDialogTest, InUrduNoEnglishIsLeft)
{
    test::chooseLanguage(QStringLiteral("ur"));
    StaffModel member = bilal();
    // The name is Urdu as well, since an English one appears in the dialog and would be found
    // among the English texts.
    member.name = QStringLiteral("بلال احمد");
    for (const char* type : {"salary", "advance", "bonus", "deduction"}) {
        SCOPED_TRACE(type);
        PaymentAnswer answer;
        // Starts the dialog itself instead of through open(), which always uses the member with
        // the English name.
        startDetached([](QWidget* on, StaffModel staff, QString kind, PaymentAnswer* out) -> QCoro::Task<> {
            QCoro::Task<bool> asking = showStaffPaymentActionDialog(on, QStringLiteral("2025-03"), staff, kind, Money::fromRupees(500));
            out->saved = co_await std::move(asking);
            out->done = true;
        }(&host, member, QString::fromUtf8(type), &answer));
        AppDialog* dialog = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            dialog = host.findChild<AppDialog*>(QStringLiteral("staffPaymentDialog"));
            return dialog && dialog->isVisible();
        }));
        EXPECT_EQ(test::englishTextsShown(dialog), QStringList());
        click(dialog, "staffPaymentCancel");
        ASSERT_TRUE(test::waitUntil([&] { return answer.done; }));
        test::settle();
    }
    // This fixture has no TearDown of its own to set the language back, so the test does it.
    test::chooseLanguage(QStringLiteral("en"));
}

TEST_F(StaffPaymentDialogTest, Pictures)
{
    // Both are static so that the lambdas can use them without capturing: type is set between the
    // renderLooks() calls and read whenever prepare runs.
    static PaymentAnswer answer;
    static QString type;
    const auto build = [] { return new QWidget; };
    const auto prepare = [](QWidget& on) -> QWidget* {
        // Reset for each look, as the same answer serves one dialog after another.
        answer = {};
        startDetached([](QWidget* host, PaymentAnswer* out) -> QCoro::Task<> {
            QCoro::Task<bool> asking = showStaffPaymentActionDialog(host, QStringLiteral("2025-03"), bilal(), type, Money::fromRupees(18500));
            out->saved = co_await std::move(asking);
            out->done = true;
        }(&on, &answer));
        AppDialog* dialog = nullptr;
        test::waitUntil([&] {
            dialog = on.findChild<AppDialog*>(QStringLiteral("staffPaymentDialog"));
            return dialog && dialog->isVisible();
        });
        // The dialog is returned so that the picture is made with it and not with the empty host
        // alone.
        return dialog;
    };
    type = QStringLiteral("salary");
    renderLooks("staff_payment_dialog", build, prepare, kWindowLooks);
    type = QStringLiteral("deduction");
    // The first look is enough here, since the deduction dialog is the same one with another type.
    renderLooks("staff_payment_dialog_deduction", build, prepare, std::span(kWindowLooks).subspan(0, 1));
    // A save this PC could not store: the reason in the dialog, which is back in the user's hands.
    exec("CREATE TRIGGER tv_test_refuse BEFORE INSERT ON staff_payments BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    type = QStringLiteral("salary");
    renderLooks("staff_payment_dialog_failed", build, [prepare](QWidget& on) -> QWidget* {
        AppDialog* dialog = static_cast<AppDialog*>(prepare(on));
        click(dialog, "staffPaymentSave");
        auto* failure = dialog->findChild<QLabel*>(QStringLiteral("staffPaymentFailure"));
        // EXPECT is used because ASSERT returns without a value and does not compile in a lambda
        // that returns a widget.
        EXPECT_TRUE(test::waitUntil([&] { return failure->isVisibleTo(dialog); }));
        return dialog;
    }, std::span(kWindowLooks).subspan(0, 1));
    exec("DROP TRIGGER tv_test_refuse");
    type = QStringLiteral("bonus");
    // The language changes before the dialogs are built, and the looks at index 1 and 3 are
    // rendered under one name.
    test::chooseLanguage(QStringLiteral("ur"));
    renderLooks("staff_payment_dialog_urdu", build, prepare, std::span(kWindowLooks).subspan(1, 1));
    renderLooks("staff_payment_dialog_urdu", build, prepare, std::span(kWindowLooks).subspan(3, 1));
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
