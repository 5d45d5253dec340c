// The operator sign-in page and the console's credentials view: the first sign-in with the
// deployment's initial password asks for a new one before the console opens, refusals show their
// reason (the shop-facing ones in the chosen language), the credentials form checks what it sends
// and keeps what was typed when the change is refused; pictures at desktop and phone width.
#include "app_main.h"
#include "core/routing/router_provider.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/router_view.h"
#include "core/widgets/snack_bar.h"
#include "features/admin/screens/admin_login_screen.h"
#include "features/admin/screens/console_view.h"
#include "features/admin/screens/operator_new_password_dialog.h"
#include "features/admin/services/admin_auth_service.h"
#include "features/admin/services/operator_session.h"
#include "features/admin/state/admin_notifier.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtCore/QJsonDocument>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>

namespace tv {
namespace {

// Runs the operator sign-in and the credentials form against a test backend that answers at once.
// The first fixture puts the account into environment variables, installs that backend and
// registers the pages; its tests then open the page through the router and read the outcome from
// the router's location, the operator session and the last snack bar. The second fixture builds on
// it: it stores an operator, loads the credentials into the store and places the view in a small
// test frame that records what the view reports. The base SetUp has to run first, because storing
// the operator needs the account and the backend in place.
const QString kSignInMail = QStringLiteral("ops@shop.example");
// Only the hash of this value goes into the environment; the plain text is what the tests type as
// the first password.
const QString kSignInInitial = QStringLiteral("k3x9q2m7");
const QString kSignInPassword = QStringLiteral("Bazaar#77");

// The backend's answer for this account: an operator with no failures unless a test says so.
struct ScreenSignInBackend : AdminAuthService::SignInCounter {
    // A test changes these two fields through the fixture's backend pointer, and the next answer
    // carries the new values.
    bool isOperator = true;
    int failures = 0;
    QCoro::Task<OperatorSignInAnswer> check(AppContext&) override { co_return answer(); }
    QCoro::Task<OperatorSignInAnswer> record(AppContext&, bool success) override
    {
        // A success sets the count back to 0 and a failure adds one, before the answer is built.
        // Starting from 0, one wrong password therefore answers 1, which the page shows as
        // "(1/5)".
        failures = success ? 0 : failures + 1;
        co_return answer();
    }
    OperatorSignInAnswer answer() const
    {
        OperatorSignInAnswer a;
        // The backend counts as reached in each answer, so a refusal in these tests comes from the
        // password or the rights and not from a lost connection.
        a.reached = true;
        a.isOperator = isOperator;
        a.failures = failures;
        return a;
    }
};

class OperatorScreensTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        qputenv("TALVORO_OPERATOR_EMAIL", kSignInMail.toUtf8());
        qputenv("TALVORO_OPERATOR_INITIAL_HASH", QuarnMtdShield::hashPinMemoryHard(kSignInInitial).toUtf8());
        auto counter = std::make_unique<ScreenSignInBackend>();
        // The raw pointer is taken before the move, because the unique_ptr is null afterwards.
        // From then on the fixture does not own the backend and must not delete it.
        backend = counter.get();
        AdminAuthService::setSignInCounter(context(), std::move(counter));
        registerPages();
    }
    void TearDown() override
    {
        // The language and the environment variables outlive a single test, so they are put back
        // here; otherwise a test that ended in Urdu would hand its language to the next. The view
        // goes before the base class tears down what it was built on.
        test::chooseLanguage(QStringLiteral("en"));
        view.reset();
        qunsetenv("TALVORO_OPERATOR_EMAIL");
        qunsetenv("TALVORO_OPERATOR_INITIAL_HASH");
        ScreenTest::TearDown();
    }

    // Each call builds a new view and drops the one before, so page pointers from an earlier call
    // are dangling afterwards. The result is null when the router did not show the sign-in page,
    // which is why callers assert it first.
    AdminLoginScreen* openSignIn(int width = 1366, int height = 768)
    {
        view = std::make_unique<RouterView>(routerProvider());
        view->resize(width, height);
        view->show();
        routerProvider().go(QStringLiteral("/admin"));
        test::settle();
        return view->findChild<AdminLoginScreen*>();
    }
    void signIn(AdminLoginScreen* page, const QString& who, const QString& password)
    {
        page->emailField()->setText(who);
        page->passwordField()->setText(password);
        // The last text is cleared before the click, so that a wait for a snack bar cannot be
        // satisfied by the message of an earlier attempt.
        SnackBar::clearLast();
        QTest::mouseClick(page->loginButton(), Qt::LeftButton);
    }
    // Searches the top-level windows, since the dialog is a window of its own. The visibility
    // check skips a dialog that was closed but not yet deleted.
    static OperatorNewPasswordDialog* newPasswordDialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<OperatorNewPasswordDialog*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
    void storeOperator()
    {
        // Replaces the initial password with the operator's own, so a later sign-in does not ask
        // for a new one. ASSERT_TRUE leaves only this helper on failure; the calling test is
        // marked as failed but runs on.
        ASSERT_TRUE(test::run(AdminAuthService::updateCredentials(kSignInInitial, kSignInMail, "Super Admin", kSignInPassword)));
    }

    ScreenSignInBackend* backend = nullptr;
    std::unique_ptr<RouterView> view;
};

TEST_F(OperatorScreensTest, TheInitialPasswordAsksForANewOneBeforeTheConsoleOpens)
{
    AdminLoginScreen* page = openSignIn();
    ASSERT_TRUE(page);
    signIn(page, kSignInMail, kSignInInitial);
    ASSERT_TRUE(test::waitUntil([] { return newPasswordDialog() != nullptr; }));
    // The right initial password is not enough: while the dialog is open there is no session and
    // the router has not moved.
    EXPECT_FALSE(operator_session::signedIn());
    EXPECT_EQ(routerProvider().location(), "/admin");

    OperatorNewPasswordDialog* dialog = newPasswordDialog();
    struct Case {
        QString next;
        QString confirm;
        QString problem;
    };
    // Each case passes the checks of the ones above it. "abc12" has five characters, one too few;
    // "Bazaar#77" and "Bazaar#78" are long enough but differ; the initial password is long enough
    // and matches its confirmation, so only its reuse is left to refuse.
    const Case refused[] = {
        {"abc12", "abc12", "New Password must be at least 6 characters"},
        {"Bazaar#77", "Bazaar#78", "New Passwords do not match"},
        {kSignInInitial, kSignInInitial, "Choose a password other than the initial one"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.problem.toStdString());
        dialog->newField()->setText(c.next);
        dialog->confirmField()->setText(c.confirm);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // A refusal keeps the dialog open, which lets the next case type into the same fields.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->errorLabel()->text(), c.problem);
    }
    // Giving up on the dialog must leave the operator signed out on the sign-in page, just as
    // before the attempt.
    dialog->reject();
    ASSERT_TRUE(test::waitUntil([] { return SnackBar::lastText() == "The console opens once a new password is set."; }));
    EXPECT_FALSE(operator_session::signedIn());
    EXPECT_EQ(routerProvider().location(), "/admin");

    // The initial password still works after the cancelled attempt, because nothing was stored.
    // The dialog is looked up again, as the earlier one was rejected.
    signIn(page, kSignInMail, kSignInInitial);
    ASSERT_TRUE(test::waitUntil([] { return newPasswordDialog() != nullptr; }));
    dialog = newPasswordDialog();
    // The blanks around the new password are deliberate: it must still match the confirmation
    // typed without them, and the hash checked at the end belongs to "Bazaar#77".
    dialog->newField()->setText(" Bazaar#77 ");
    dialog->confirmField()->setText("Bazaar#77");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/admin/dashboard"; }));
    EXPECT_TRUE(operator_session::signedIn());
    EXPECT_EQ(routerProvider().stack().size(), 1) << "the sign-in page was replaced";
    EXPECT_TRUE(QuarnMtdShield::verifyHardenedOnly(kSignInPassword, test::run(AdminAuthService::getCredentials()).passwordHash));
}

TEST_F(OperatorScreensTest, ARefusalSaysWhyAndOpensNothing)
{
    storeOperator();
    struct Case {
        const char* language;
        bool isOperator;
        QString password;
        QString shown;
    };
    // The last two cases send the right password and are refused all the same, so the rights come
    // from the backend's answer and not from the password. They differ only in language, which
    // shows that the refusal is translated.
    const Case cases[] = {
        {"en", true, "wrong-one", "Invalid admin credentials (1/5)."},
        {"en", false, kSignInPassword, "This account has no operator rights."},
        {"ur", false, kSignInPassword, QString::fromUtf16(u"اس اکاؤنٹ کو آپریٹر کے اختیارات حاصل نہیں ہیں۔")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        test::chooseLanguage(QString::fromLatin1(c.language));
        backend->isOperator = c.isOperator;
        // Without the reset the count would carry over between cases, and "(1/5)" would depend on
        // their order.
        backend->failures = 0;
        AdminLoginScreen* page = openSignIn();
        ASSERT_TRUE(page);
        signIn(page, kSignInMail, c.password);
        ASSERT_TRUE(test::waitUntil([&] { return !SnackBar::lastText().isEmpty(); }));
        EXPECT_EQ(SnackBar::lastText(), c.shown);
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        // A refusal must also end the waiting state, or the operator could not try again on the
        // same page.
        EXPECT_FALSE(page->isLoggingIn());
        EXPECT_TRUE(page->loginButton()->isEnabled());
        EXPECT_FALSE(operator_session::signedIn());
        EXPECT_EQ(routerProvider().location(), "/admin");
    }
}

TEST_F(OperatorScreensTest, ThePageHidesThePasswordIgnoresEnterAndGoesBack)
{
    // With a stored operator, the credentials typed below would be accepted if they were sent.
    // Staying on the page therefore shows that Enter was ignored and not that the sign-in was
    // refused.
    storeOperator();
    AdminLoginScreen* page = openSignIn();
    ASSERT_TRUE(page);
    QLineEdit* password = page->passwordField()->lineEdit();
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    auto* eye = password->findChild<QAction*>(QStringLiteral("passwordEye"));
    ASSERT_TRUE(eye);
    // Triggering the action directly flips the echo mode without depending on where the icon is
    // drawn; the second trigger shows that it flips back.
    eye->trigger();
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    eye->trigger();
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);

    page->emailField()->setText(kSignInMail);
    page->passwordField()->setText(kSignInPassword);
    QTest::keyClick(password, Qt::Key_Return);
    test::settle();
    EXPECT_FALSE(page->isLoggingIn());
    EXPECT_EQ(routerProvider().location(), "/admin") << "Enter does not sign in";

    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/");
    EXPECT_FALSE(operator_session::signedIn());
}

TEST_F(OperatorScreensTest, TheSignInPageFitsDesktopAndPhone)
{
    for (const QSize size : {QSize(1366, 768), QSize(400, 800)}) {
        SCOPED_TRACE(size.width());
        AdminLoginScreen* page = openSignIn(size.width(), size.height());
        ASSERT_TRUE(page);
        test::renderPng(*view, QStringLiteral("operator_sign_in_%1").arg(size.width()), size.width(), size.height());
        test::expectSoundLayout(QStringLiteral("operator sign-in at %1").arg(size.width()), *view);
        // The upper limit matters on the wide window, where the button must not stretch with the
        // page. At 400 pixels the window itself is narrower than 420.
        EXPECT_LE(page->loginButton()->width(), 420);
        EXPECT_TRUE(page->loginButton()->isVisible());
    }
}

// The console's frame as far as the credentials view uses it.
class CredentialsTestFrame : public admin::ConsoleFrame {
public:
    explicit CredentialsTestFrame(AdminNotifier& store) : m_store(store) {}
    AdminNotifier& store() override { return m_store; }
    admin::ConsoleFields& fields() override { return m_fields; }
    const admin::ConsolePalette& palette() const override { return m_palette; }
    // The width is read from the host on each call, so resizing it switches the layout: 1366
    // counts as wide, 400 does not.
    bool isWide() const override { return host.width() >= 900; }
    void selectView(admin::ConsoleViewIndex) override {}
    // Snack bars are recorded in order instead of shown, together with their kind; the last
    // argument is dropped.
    void showSnack(const QString& text, admin::ConsoleSnack kind, int) override { snacks.append({text, kind}); }
    void fieldsChanged() override { ++changes; }
    QWidget* consoleWidget() override { return &host; }

    // The host is the parent of the view under test, so destroying the frame deletes the view as
    // well. It is a plain member and must not be given a parent that would delete it.
    QWidget host;
    QList<QPair<QString, admin::ConsoleSnack>> snacks;
    int changes = 0;

private:
    AdminNotifier& m_store;
    admin::ConsoleFields m_fields;
    admin::ConsolePalette m_palette = admin::ConsolePalette::light();
};

class CredentialsViewTest : public OperatorScreensTest {
protected:
    // The order matters: the operator is stored before the store loads the credentials, and the
    // name and e-mail are put into the frame's fields before the view is made and first rendered.
    void SetUp() override
    {
        OperatorScreensTest::SetUp();
        storeOperator();
        store = &adminProvider(context().scope());
        test::run(store->loadAdminCredentials());
        frame = std::make_unique<CredentialsTestFrame>(*store);
        frame->fields().operatorName = QStringLiteral("Super Admin");
        frame->fields().operatorEmail = kSignInMail;
        frame->host.resize(1366, 768);
        auto* layout = new QVBoxLayout(&frame->host);
        layout->setContentsMargins(0, 0, 0, 0);
        credentials = admin::makeCredentialsView(*frame, &frame->host);
        layout->addWidget(credentials);
        credentials->render(store->state());
        // Later changes in the store render the view again. The view is the connection's context
        // object, so the connection ends when the view is deleted and the lambda cannot run on a
        // dead view.
        QObject::connect(store, &Notifier::changed, credentials, [this] { credentials->render(store->state()); });
        frame->host.show();
        test::settle();
    }
    void TearDown() override
    {
        // The frame goes first because it holds a reference to the store and its host owns the
        // view; the base class then tears down the rest.
        frame.reset();
        OperatorScreensTest::TearDown();
    }
    LabeledField* field(const char* name) const { return test::namedChild<LabeledField>(credentials, name); }
    // Sets the five fields in one go, so values from an earlier case cannot remain. It only types;
    // nothing is sent until save().
    void fill(const QString& name, const QString& email, const QString& current, const QString& next, const QString& confirm)
    {
        field("credentialsName")->setText(name);
        field("credentialsEmail")->setText(email);
        field("credentialsCurrentPassword")->setText(current);
        field("credentialsNewPassword")->setText(next);
        field("credentialsConfirmPassword")->setText(confirm);
    }
    // Taps save and waits for its snack bar.
    QPair<QString, admin::ConsoleSnack> save()
    {
        // The wait compares counts and not texts, because two cases in a row may give the same
        // message. If nothing arrives, the returned "<no snack>" fails the caller's comparison.
        const qsizetype before = frame->snacks.size();
        QTest::mouseClick(test::namedChild<KitButton>(credentials, "credentialsSave"), Qt::LeftButton);
        if (!test::waitUntil([&] { return frame->snacks.size() > before; }))
            return {QStringLiteral("<no snack>"), admin::ConsoleSnack::notice};
        return frame->snacks.last();
    }
    // Asks the service afresh on each call, so a comparison sees what is stored and not what the
    // view or the store remembers.
    QString storedHash() { return test::run(AdminAuthService::getCredentials()).passwordHash; }

    AdminNotifier* store = nullptr;
    std::unique_ptr<CredentialsTestFrame> frame;
    admin::ConsoleView* credentials = nullptr;
};

TEST_F(CredentialsViewTest, WhatIsRefusedChangesNothingAndKeepsTheForm)
{
    EXPECT_EQ(test::labelText(credentials, "credentialsCurrent"), "Current: Super Admin (ops@shop.example)");
    // Taken once before the cases; the hash after each refusal must equal it exactly.
    const QString hash = storedHash();
    using admin::ConsoleSnack;
    struct Case {
        QString name, email, current, next, confirm;
        QString snack;
        ConsoleSnack kind;
    };
    // Each case breaks one rule and is otherwise acceptable, so its message can have only one
    // cause. Names, e-mails and current passwords made of blanks count as empty. "abcd5" has five
    // characters, and "Bazaar#78" differs from the stored password in its last character only.
    const Case cases[] = {
        {"   ", kSignInMail, kSignInPassword, "", "", "Name and Email cannot be empty", ConsoleSnack::error},
        {"Asad", " ", kSignInPassword, "", "", "Name and Email cannot be empty", ConsoleSnack::error},
        {"Asad", kSignInMail, "  ", "", "", "Please enter Current Password to save changes", ConsoleSnack::missing},
        {"Asad", kSignInMail, kSignInPassword, "abcd5", "abcd5", "New Password must be at least 6 characters", ConsoleSnack::error},
        {"Asad", kSignInMail, kSignInPassword, "abcde6", "abcde7", "New Passwords do not match", ConsoleSnack::error},
        {"Asad", kSignInMail, "Bazaar#78", "Fresh#2026", "Fresh#2026", "Current password incorrect!", ConsoleSnack::error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snack.toStdString());
        fill(c.name, c.email, c.current, c.next, c.confirm);
        const auto shown = save();
        EXPECT_EQ(shown.first, c.snack);
        EXPECT_EQ(shown.second, c.kind);
        EXPECT_EQ(storedHash(), hash);
        // The name is checked besides the hash, as "Asad" was typed and must not reach the loaded
        // credentials either.
        EXPECT_EQ(store->state().adminCredentials->name, "Super Admin");
        // The wrong or blank password stays in its field too, blanks included, since the
        // comparison is with the exact text typed.
        EXPECT_EQ(field("credentialsCurrentPassword")->text(), c.current) << "every field keeps what was typed";
        EXPECT_EQ(field("credentialsConfirmPassword")->text(), c.confirm);
    }
}

TEST_F(CredentialsViewTest, ASavedChangeStoresTheIdentityAndEmptiesThePasswords)
{
    // Name and e-mail only: the password stays the same.
    const int changesBefore = frame->changes;
    // With an empty new password the confirmation is not compared, so the odd text in it does not
    // block the save. It must still be emptied afterwards.
    fill("Asad Khan", "asad@shop.example", kSignInPassword, "", "ignored-confirmation");
    // The count has already risen here, before save() is called: typing alone tells the frame.
    EXPECT_GT(frame->changes, changesBefore) << "the frame hears of the new name";
    EXPECT_EQ(save().first, "✅ Admin credentials updated successfully!");
    EXPECT_EQ(frame->snacks.last().second, admin::ConsoleSnack::success);
    EXPECT_TRUE(QuarnMtdShield::verifyHardenedOnly(kSignInPassword, storedHash()));
    EXPECT_EQ(test::labelText(credentials, "credentialsCurrent"), "Current: Asad Khan (asad@shop.example)");
    EXPECT_TRUE(field("credentialsCurrentPassword")->text().isEmpty());
    // The password is kept twice, in the visible field and in the frame's fields, and both copies
    // must be emptied; the name stays.
    EXPECT_TRUE(frame->fields().currentPassword.isEmpty());
    EXPECT_TRUE(field("credentialsConfirmPassword")->text().isEmpty());
    EXPECT_EQ(field("credentialsName")->text(), "Asad Khan");

    // A new password typed with a blank at its end is stored without it.
    fill("Asad Khan", "asad@shop.example", kSignInPassword, "Fresh#2026 ", "Fresh#2026");
    // The current password typed here is still the one from the setup, which is accepted because
    // the first save changed only the name and e-mail.
    EXPECT_EQ(save().first, "✅ Admin credentials updated successfully!");
    EXPECT_TRUE(QuarnMtdShield::verifyHardenedOnly("Fresh#2026", storedHash()));
    // Signs in with the name instead of the e-mail, and in lower case although "Asad Khan" was
    // stored, so the name is matched without regard to case.
    EXPECT_TRUE(test::run(AdminAuthService::login("asad khan", "Fresh#2026")));
}

TEST_F(CredentialsViewTest, EachEyeFlipsItsOwnFieldAndTheViewFits)
{
    QLineEdit* current = field("credentialsCurrentPassword")->lineEdit();
    QLineEdit* next = field("credentialsNewPassword")->lineEdit();
    current->findChild<QAction*>(QStringLiteral("passwordEye"))->trigger();
    EXPECT_EQ(current->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(next->echoMode(), QLineEdit::Password);
    // The frame's fields follow the eye as well: the current password's flag turns off while the
    // new password's flag stays on.
    EXPECT_FALSE(frame->fields().currentObscured);
    EXPECT_TRUE(frame->fields().newObscured);

    // The two widths lie on either side of the frame's limit of 900, so both the wide and the
    // narrow layout are drawn and checked.
    for (const QSize size : {QSize(1366, 768), QSize(400, 800)}) {
        SCOPED_TRACE(size.width());
        test::renderPng(frame->host, QStringLiteral("operator_credentials_%1").arg(size.width()), size.width(), size.height());
        test::expectSoundLayout(QStringLiteral("credentials view at %1").arg(size.width()), frame->host);
        EXPECT_LE(test::namedChild<QWidget>(credentials, "credentialsCard")->width(), 600);
    }
}

} // namespace
} // namespace tv
