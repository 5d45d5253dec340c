// Adding a customer on the spot from the POS screens: the checkout's form and the new bill's,
// what a blank field does, a refusal of the store shown with its reason, and the customer
// answered as the store holds it, in its local table and queued for the backend.
#include "features/pos/widgets/quick_add_customer_dialog.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/customers/state/customer_notifier.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"
#include "ui/features/pos/counter_cart_fixture.h"

#include <QtCore/QUuid>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <memory>

namespace tv::test {
namespace {

using Form = QuickAddCustomerDialog::Form;

// Each test opens the dialog through its real entry point, ask(), and works it with mouse and
// keys. The answer arrives in a shared Asked record, while scalar(), storedCustomers() and
// listed() look behind the dialog at the local tables and at the store's list.
class QuickAddCustomerDialogTest : public CounterCartTest {
protected:
    // An empty customer alone could mean either a cancelled dialog or one still open, so finished
    // is kept apart from it.
    struct Asked {
        bool finished = false;
        std::optional<CustomerModel> customer;
    };

    void SetUp() override
    {
        CounterCartTest::SetUp();
        // The first load of the customers must be over before a test starts, so that it cannot mix
        // with the list and the change signals the tests watch. A failure here makes GoogleTest
        // skip the test body.
        ASSERT_TRUE(waitUntil([] { return !customersProvider().state().isLoading(); }));
        window(400, 800);
    }

    // The coroutine runs detached and outlives the call that started it, so it takes its arguments
    // by value. Its own share of asked keeps the record alive until the dialog has answered.
    static QCoro::Task<> askInto(QWidget* parent, Form form, std::shared_ptr<Asked> asked)
    {
        auto asking = QuickAddCustomerDialog::ask(parent, form);
        asked->customer = co_await asking;
        asked->finished = true;
    }
    // The dialog answers only when it closes, so waiting for ask() here would never return to the
    // test. The call is started detached, and open() returns once the dialog is on the screen.
    std::shared_ptr<Asked> open(Form form)
    {
        auto asked = std::make_shared<Asked>();
        startDetached(askInto(host.get(), form, asked));
        waitForDialog("quickAddCustomerDialog");
        settle();
        return asked;
    }
    QuickAddCustomerDialog* dialog() const { return find<QuickAddCustomerDialog>("quickAddCustomerDialog"); }
    // Goes through real key events. Selecting all and pressing Backspace clears the old text
    // first, so filling with an empty string leaves the field empty: after "Sara", an empty fill
    // really gives a blank name.
    static void fill(LabeledField* field, const QString& text)
    {
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), text);
    }
    static void finish(const std::shared_ptr<Asked>& asked) { waitUntil([&] { return asked->finished; }); }
    // Reads the database directly, past the store, so a customer that was only published in memory
    // does not count as saved.
    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    static int storedCustomers() { return scalar(QStringLiteral("SELECT count(*) FROM customers")).toInt(); }
    static std::optional<CustomerModel> listed(const QString& id)
    {
        // An id is optional, and an empty one never equals a string, so entries without an id are
        // passed over.
        for (const CustomerModel& c : customersProvider().state().listOrEmpty())
            if (c.id == id)
                return c;
        return std::nullopt;
    }
};

TEST_F(QuickAddCustomerDialogTest, TheCheckoutsFormStoresARealCustomerWithAPlaceholderForABlankMobile)
{
    auto asked = open(Form::checkout);
    QuickAddCustomerDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->titleLabel()->text(), "Quick Add Customer");
    EXPECT_EQ(d->addressField(), nullptr) << "the checkout asks no address";
    EXPECT_EQ(d->cancelButton()->text(), "Cancel");
    EXPECT_EQ(d->confirmButton()->text(), "Save");
    EXPECT_TRUE(d->nameField()->lineEdit()->hasFocus()) << "the name is typed at once";
    EXPECT_TRUE(textsShown(d).contains("Customer Name *"));
    EXPECT_TRUE(textsShown(d).contains("Mobile Number *"));

    // Typed into whatever has the focus, not into the name field by name, so the test also relies
    // on the dialog placing the cursor there. The spaces around the name must be trimmed before it
    // is stored.
    QTest::keyClicks(focused(), QStringLiteral("  Khalid Mehmood "));
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    finish(asked);
    ASSERT_TRUE(asked->customer.has_value());
    const CustomerModel& c = *asked->customer;
    ASSERT_TRUE(c.id.has_value());
    // Text that is no UUID parses to a null one, whose version is not Random, so a made-up
    // temporary id would fail here.
    EXPECT_EQ(QUuid::fromString(*c.id).version(), QUuid::Random) << "a real id, version 4";
    EXPECT_EQ(c.name, "Khalid Mehmood");
    EXPECT_EQ(c.phoneNumber, QuickAddCustomerDialog::kPlaceholderMobile);
    EXPECT_EQ(listed(*c.id).value_or(CustomerModel{}).name, "Khalid Mehmood") << "the store lists it";
    EXPECT_EQ(scalar("SELECT name FROM customers WHERE id = '" + *c.id + "'"), "Khalid Mehmood") << "the local table holds it";
    // Exactly one entry is expected: none would leave the customer on this device, and two would
    // queue it twice.
    EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'customers' AND record_id = '" + *c.id + "'"), "1")
        << "and it is queued for the backend like every customer";
}

TEST_F(QuickAddCustomerDialogTest, TheNewBillsFormNeedsANameAndAPhoneAndKeepsTheAddress)
{
    auto asked = open(Form::newBill);
    QuickAddCustomerDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->addressField(), nullptr);
    EXPECT_EQ(d->confirmButton()->text(), "Add & Select");
    EXPECT_TRUE(textsShown(d).contains("Phone Number *"));
    EXPECT_TRUE(textsShown(d).contains("Address (Optional)"));
    EXPECT_EQ(d->phoneField()->lineEdit()->placeholderText(), "e.g. 0300 1234567");
    EXPECT_TRUE(d->nameField()->lineEdit()->hasFocus());

    // Both blank, each one missing alone, and spaces only, which must count as blank. Unlike the
    // checkout's form, this one does not fill in a missing phone.
    const struct {
        const char* name;
        const char* phone;
    } blanks[] = {{"", ""}, {"Sara", ""}, {"", "0321 4445566"}, {"   ", "  "}};
    for (const auto& b : blanks) {
        SCOPED_TRACE(std::string(b.name) + "|" + b.phone);
        // All rounds expect the same message, so the one from the round before must be gone or it
        // would satisfy the check.
        SnackBar::clearLast();
        fill(d->nameField(), QString::fromUtf8(b.name));
        fill(d->phoneField(), QString::fromUtf8(b.phone));
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(SnackBar::lastText(), "Please enter name and phone number");
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        EXPECT_TRUE(d->isVisible()) << "the dialog stays";
        EXPECT_FALSE(asked->finished);
        EXPECT_EQ(storedCustomers(), 0);
    }

    fill(d->nameField(), QStringLiteral("Sara Traders"));
    fill(d->phoneField(), QStringLiteral("0321 4445566"));
    fill(d->addressField(), QStringLiteral(" Liberty Market "));
    // Return is pressed in the last field and the button is not clicked, so the answer below
    // proves that the key confirms the form.
    QTest::keyClick(d->addressField()->lineEdit(), Qt::Key_Return);
    finish(asked);
    ASSERT_TRUE(asked->customer.has_value()) << "Enter confirms";
    EXPECT_EQ(asked->customer->phoneNumber, "0321 4445566");
    EXPECT_EQ(asked->customer->address.value_or(QString()), "Liberty Market");
    EXPECT_TRUE(listed(asked->customer->id.value_or(QString())).has_value());
}

TEST_F(QuickAddCustomerDialogTest, ABlankNameOnTheCheckoutsFormIsSaidAtTheField)
{
    auto asked = open(Form::checkout);
    QuickAddCustomerDialog* d = dialog();
    fill(d->phoneField(), QStringLiteral("0300 1112223"));
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    settle();
    // The checkout's form marks the field itself, where the new bill's form shows a message for
    // both of its required fields.
    EXPECT_EQ(d->nameField()->error(), "Please enter the customer's name");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->phoneField()->text(), "0300 1112223") << "nothing typed is lost";
    EXPECT_EQ(storedCustomers(), 0);
    // Escape closes the dialog when nothing is being saved, and the caller gets its answer without
    // a customer.
    QTest::keyClick(d->nameField()->lineEdit(), Qt::Key_Escape);
    finish(asked);
    EXPECT_FALSE(asked->customer.has_value());
}

TEST_F(QuickAddCustomerDialogTest, WhileSavingBothButtonsWait)
{
    auto asked = open(Form::checkout);
    QuickAddCustomerDialog* d = dialog();
    fill(d->nameField(), QStringLiteral("Sara"));
    // Seen at the moment the store publishes the new customer, before the dialog has its answer.
    struct Seen {
        // Each value starts as the opposite of what is expected below, so one that was never
        // filled in cannot pass by chance.
        bool saving = false, busy = false, cancelEnabled = true, confirmEnabled = true, dismissible = true;
    };
    std::optional<Seen> seen;
    // Connected after the field is filled and before the click, so the first change seen is the
    // one from the save. The dialog is the context object, so Qt drops the connection if the
    // dialog is destroyed first.
    QMetaObject::Connection watch = QObject::connect(&customersProvider(), &Notifier::changed, d, [&] {
        // The store may signal more than once, and only the first moment is kept, when the dialog
        // is still waiting.
        if (!seen)
            seen = Seen{d->isSaving(), d->confirmButton()->isBusy(), d->cancelButton()->isEnabled(), d->confirmButton()->isEnabled(),
                        d->isDismissible()};
    });
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    finish(asked);
    // The lambda holds references to locals of this test, so it must not be called after the test
    // has returned.
    QObject::disconnect(watch);
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->saving);
    EXPECT_TRUE(seen->busy) << "a progress ring in place of the label";
    EXPECT_FALSE(seen->cancelEnabled);
    EXPECT_FALSE(seen->confirmEnabled);
    EXPECT_FALSE(seen->dismissible) << "Escape does not leave a customer on its way to the store behind";
    EXPECT_TRUE(asked->customer.has_value());
}

TEST_F(QuickAddCustomerDialogTest, ARefusalKeepsTheDialogAndShowsTheStoresReason)
{
    // The viewer's session is set before the dialog opens, and the store then refuses to add a
    // customer. Both fields are valid, so the refusal cannot come from the form's own checks.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
    auto asked = open(Form::newBill);
    QuickAddCustomerDialog* d = dialog();
    fill(d->nameField(), QStringLiteral("Sara"));
    fill(d->phoneField(), QStringLiteral("0321 4445566"));
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    waitUntil([d] { return !d->isSaving(); });
    settle();
    EXPECT_FALSE(asked->finished) << "the dialog stays";
    auto* reason = d->findChild<QLabel*>("quickAddCustomerRefusal");
    ASSERT_NE(reason, nullptr);
    EXPECT_TRUE(reason->isVisible());
    EXPECT_EQ(reason->text(), CustomerNotifier::kAddRefused);
    EXPECT_TRUE(d->confirmButton()->isEnabled()) << "editable again";
    EXPECT_TRUE(d->cancelButton()->isEnabled());
    EXPECT_EQ(d->nameField()->text(), "Sara");
    EXPECT_EQ(d->phoneField()->text(), "0321 4445566");
    EXPECT_EQ(storedCustomers(), 0);

    chooseLanguage(QStringLiteral("ur"));
    // The save is tried again after the language change, so the same label is filled by a second
    // refusal, this time in Urdu.
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    waitUntil([d] { return !d->isSaving(); });
    EXPECT_EQ(reason->text(), translate(CustomerNotifier::kAddRefused)) << "in the shop's language";
    // Guards the line above, which would also hold if the translation simply gave back the English
    // text.
    EXPECT_NE(reason->text(), CustomerNotifier::kAddRefused);
    chooseLanguage(QStringLiteral("en"));

    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    finish(asked);
    EXPECT_FALSE(asked->customer.has_value());
}

TEST_F(QuickAddCustomerDialogTest, PicturesShowBothFormsWholeAndMirroredInUrdu)
{
    // The window made in SetUp() is not used here, as each picture is drawn in a widget of its
    // own.
    host.reset();
    for (Form form : {Form::checkout, Form::newBill}) {
        const QString name = form == Form::checkout ? QStringLiteral("quick_add_customer_checkout") : QStringLiteral("quick_add_customer_new_bill");
        const auto build = [] { return new QWidget; };
        // The dialog needs a parent to open over, so build gives a plain widget and this step
        // opens the dialog on it. The parent owns the dialog. The form is captured by value.
        const auto prepare = [form](QWidget& w) -> QWidget* {
            auto* d = new QuickAddCustomerDialog(form, &w);
            d->open();
            settle();
            return d;
        };
        renderLooks(name, build, prepare, kWindowLooks);
        chooseLanguage(QStringLiteral("ur"));
        const Look urdu[] = {{"ur_phone_urdu", false, true, 400, 800}};
        renderLooks(name, build, prepare, urdu);
        QWidget w;
        w.resize(400, 800);
        w.show();
        settle();
        // The cast holds because prepare returns the very dialog it created, only typed as a
        // QWidget. It lives as long as w, to the end of this round.
        auto* d = static_cast<QuickAddCustomerDialog*>(prepare(w));
        EXPECT_EQ(d->titleLabel()->text(), "فوری نیا گاہک");
        EXPECT_EQ(d->confirmButton()->text(), translate(form == Form::checkout ? QStringLiteral("Save") : QStringLiteral("Add & Select")));
        EXPECT_NE(d->confirmButton()->text(), form == Form::checkout ? "Save" : "Add & Select");
        // Reset within the loop, since the next form's first pictures are drawn before Urdu is
        // chosen and would otherwise come out in Urdu.
        chooseLanguage(QStringLiteral("en"));
    }
}

} // namespace
} // namespace tv::test
