/*
 * Runs the page where a mailed code is typed, checked and, if need be, sent again. The flags fix
 * the mode at construction; the mode decides the title and, after an accepted code, the route.
 * verifyOtp() counts refused codes, and the third, like a block found by the check at opening,
 * swaps the entry form for the blocked view inside one stacked widget. m_busy, m_failedAttempts
 * and m_blocked are shared by all these paths, and refresh() carries the first two to the panel.
 * Each coroutine holds a QPointer because the page can close while it waits.
 */
#include "email_otp_screen.h"

#include "account_blocked_screen.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/services/attempt_count.h"
#include "features/auth/services/resend_countdown.h"
#include "features/auth/state/auth_notifier.h"
#include "features/auth/widgets/code_entry_panel.h"
#include "features/auth/widgets/pin_code_field.h"
#include "features/auth/widgets/sign_out_flow.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>

namespace tv {

using namespace std::chrono_literals;

namespace {

// Asked by the store before another account's unsent changes on this PC would be dropped; a
// page gone by then cannot ask, so nothing is dropped.
QCoro::Task<bool> confirmSwitchingAccount(QPointer<QWidget> page, int unsyncedChanges)
{
    if (!page)
        co_return false;
    // Both texts fit the question to this use of the shared dialog; its answer goes back to the
    // store as it is.
    co_return co_await confirmLosingUnsyncedChanges(page, unsyncedChanges, QStringLiteral("Signing in to another account"),
                                                    QStringLiteral("Sign In Anyway"));
}

QString attemptsLeft(int failed)
{
    // One refused code leaves 2, two leave 1; the floor keeps a higher count from giving a
    // negative number.
    return attemptCount(std::max(0, EmailOtpScreen::kMaxAttempts - failed));
}

} // namespace

// The first flag set decides: sign-up and forgot PIN together give Mode::signup, and no flag at
// all gives Mode::emailAuth.
EmailOtpScreen::Mode EmailOtpScreen::modeFor(bool isSignup, bool isForgotPin, bool isPinChallenge)
{
    if (isSignup)
        return Mode::signup;
    if (isForgotPin)
        return Mode::forgotPin;
    if (isPinChallenge)
        return Mode::pinChallenge;
    return Mode::emailAuth;
}

// Returns the untranslated English text; the constructor translates it for the app bar and hands
// it to the panel as it is.
QString EmailOtpScreen::titleFor(Mode mode)
{
    switch (mode) {
    case Mode::signup:
        return QStringLiteral("Verify Registration");
    case Mode::forgotPin:
        return QStringLiteral("Reset PIN Verification");
    case Mode::pinChallenge:
        return QStringLiteral("Security Verification");
    case Mode::emailAuth:
        break;
    }
    return QStringLiteral("Email Authentication");
}

EmailOtpScreen::StoreCalls EmailOtpScreen::storeCalls()
{
    // Each entry looks up the store when it is called, not when the struct is made.
    return {
        .verifyEmailOtp = [](QString email, QString code, bool isForgotPin, bool isPinChallenge, bool isSignup, DiscardConfirm confirm) {
            return authProvider().verifyEmailOtp(std::move(email), std::move(code), isForgotPin, isPinChallenge, isSignup, std::move(confirm));
        },
        .isAccountBlocked = [](QString email) { return authProvider().isAccountBlocked(std::move(email)); },
        .blockUserAccount = [](QString email) { return authProvider().blockUserAccount(std::move(email)); },
    };
}

EmailOtpScreen::EmailOtpScreen(QString email, bool isSignup, bool isForgotPin, bool isPinChallenge, QWidget* parent)
    : EmailOtpScreen(std::move(email), isSignup, isForgotPin, isPinChallenge, storeCalls(), parent)
{
}

// Builds the form, wires it, and only then starts the countdown and the first block check, since
// both act on widgets made here.
EmailOtpScreen::EmailOtpScreen(QString email, bool isSignup, bool isForgotPin, bool isPinChallenge, StoreCalls calls, QWidget* parent)
    : QWidget(parent),
      m_email(std::move(email)),
      m_isSignup(isSignup),
      m_isForgotPin(isForgotPin),
      m_isPinChallenge(isPinChallenge),
      m_mode(modeFor(isSignup, isForgotPin, isPinChallenge)),
      m_calls(std::move(calls)),
      m_countdown(new ResendCountdown(this))
{
    setObjectName("EmailOtpScreen");
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);

    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    m_bar = new AppBar(translate(title()), content);
    contentColumn->addWidget(m_bar);
    // Where the code is, as the server said when it was sent: a mail, or the shop server's window.
    m_codeOnServerConsole = authProvider().state().codeOnServerConsole;
    m_panel = new CodeEntryPanel({.icon = IconKind::email,
                                  .heading = title(),
                                  .prompt = prompt(),
                                  .codeLength = kCodeLength,
                                  .confirmText = CodeEntryPanel::kConfirmEmailCode,
                                  .resendPrompt = m_codeOnServerConsole ? CodeEntryPanel::kConsoleResendPrompt
                                                                        : CodeEntryPanel::kEmailResendPrompt});
    contentColumn->addWidget(scrollColumn(m_panel, {.margins = {20, 28, 20, 28}}), 1);

    // The form stays in the stack for the page's whole life, even under the blocked view, so
    // m_panel can still be refreshed after a block.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pages);

    connect(m_bar, &AppBar::backRequested, this, [] { routerProvider().go(QStringLiteral("/login")); });
    // Connected before startTimer() so that the panel misses no tick.
    connect(m_countdown, &ResendCountdown::ticked, m_panel, &CodeEntryPanel::setSecondsLeft);
    connect(m_panel, &CodeEntryPanel::confirmRequested, this, [this] { startDetached(verifyOtp()); });
    connect(m_panel, &CodeEntryPanel::resendRequested, this, [this] { startDetached(resend()); });
    // The sixth digit checks at once; it does not wait for the busy flag of a check under way.
    connect(m_panel->codeField(), &PinCodeField::completed, this, [this] { startDetached(verifyOtp()); });
    // The last digit has already started a check, so a submit right after it finds m_busy set and
    // does not send the same code twice.
    connect(m_panel->codeField(), &PinCodeField::submitted, this, [this] {
        if (!m_busy)
            startDetached(verifyOtp());
    });
    // Focus given to the page goes to the panel until showBlocked() points the proxy at the
    // blocked view.
    setFocusProxy(m_panel);
    m_panel->setFocus();

    startTimer();
    refresh();
    // Comes last: it may call showBlocked(), which stops the countdown, and a startTimer() after
    // that would set it going again.
    startDetached(checkInitialBlockedStatus());
}

QString EmailOtpScreen::prompt() const
{
    return m_codeOnServerConsole ? CodeEntryPanel::consolePrompt(m_email) : CodeEntryPanel::emailPrompt(m_email);
}

int EmailOtpScreen::secondsLeft() const
{
    return m_countdown->secondsLeft();
}

void EmailOtpScreen::startTimer()
{
    m_countdown->start(kResendSeconds);
}

void EmailOtpScreen::refresh()
{
    // Warns after one or two refused codes. At 0 there is nothing to warn of, and at 3 the blocked
    // view has taken over, so both clear the notice.
    const bool warn = m_failedAttempts > 0 && m_failedAttempts < kMaxAttempts;
    m_panel->setNotice(warn ? translate(QStringLiteral("⚠️ Warning: %1 remaining before account lockout!")).arg(attemptsLeft(m_failedAttempts))
                            : QString());
    m_panel->setBusy(m_busy);
}

void EmailOtpScreen::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

// Turns the page into the blocked view. The opening check, a blocked verifyOtp() and the third
// refused code can all call it, so later calls do nothing.
void EmailOtpScreen::showBlocked()
{
    if (m_blockedView)
        return;
    m_blockedView = new AccountBlockedScreen(m_email, std::nullopt, m_pages);
    m_pages->addWidget(m_blockedView);
    m_pages->setCurrentWidget(m_blockedView);
    // Keys must now reach the blocked view, which swallows the back keys itself.
    setFocusProxy(m_blockedView);
    m_blockedView->setFocus();
    // resend() refuses once the page is blocked, so counting down to it has no more use.
    m_countdown->stop();
}

QCoro::Task<> EmailOtpScreen::checkInitialBlockedStatus()
{
    QPointer self(this);
    try {
        const bool blocked = co_await m_calls.isAccountBlocked(m_email);
        if (!self || !blocked)
            co_return;
        m_blocked = true;
        // The full count makes verifyOtp() refuse on either test and lets the refresh() below
        // clear a warning left from an earlier wrong code.
        m_failedAttempts = kMaxAttempts;
        showBlocked();
        refresh();
    } catch (...) {
        // Not knowing leaves the page open; the third wrong code still blocks.
    }
}

// Checks the typed code with the store. A refusal or a throw costs one attempt; acceptance clears
// the count and moves on by mode.
QCoro::Task<> EmailOtpScreen::verifyOtp()
{
    const QString code = m_panel->codeField()->pin().trimmed();
    // An incomplete code is ignored without costing an attempt.
    if (code.size() != kCodeLength)
        co_return;
    // Either sign of a block is enough, and both are then set, so the two cannot disagree
    // afterwards.
    if (m_blocked || m_failedAttempts >= kMaxAttempts) {
        m_blocked = true;
        m_failedAttempts = kMaxAttempts;
        showBlocked();
        co_return;
    }
    QPointer self(this);
    setBusy(true);
    // Holds a QPointer instead of this because the store may ask after the page has closed. The
    // coroutine it calls takes its own copy, so its task does not depend on this lambda staying
    // alive.
    DiscardConfirm confirm = [page = QPointer<QWidget>(this)](int unsyncedChanges) {
        return confirmSwitchingAccount(page, unsyncedChanges);
    };
    bool accepted = false;
    try {
        accepted = co_await m_calls.verifyEmailOtp(m_email, code, m_isForgotPin, m_isPinChallenge, m_isSignup, std::move(confirm));
    } catch (...) {
        // The store answers rather than throws; a throw counts as a refused code.
    }
    // From here on members are used, which is only possible while the page exists.
    if (!self)
        co_return;

    if (accepted) {
        m_failedAttempts = 0;
        setBusy(false);
        SnackBar::show(this, translate(QStringLiteral("OTP Verified Successfully!")), SnackKind::success, 4s, IconKind::check);
        goToModeRoute();
        co_return;
    }

    ++m_failedAttempts;
    // Empties the field so that the next try starts from the first digit.
    m_panel->codeField()->clear();
    if (m_failedAttempts < kMaxAttempts) {
        setBusy(false);
        // After the first refusal the count is 1, so the message speaks of 2 remaining.
        SnackBar::show(this,
                       translate(QStringLiteral("Invalid OTP code (%1 remaining before account lockout).")).arg(attemptsLeft(m_failedAttempts)),
                       SnackKind::error, 3s, IconKind::warning);
        co_return;
    }
    m_failedAttempts = kMaxAttempts;
    m_blocked = true;
    setBusy(false);
    // The view changes before the store is told, so no further code can be typed while that call
    // is under way.
    showBlocked();
    try {
        co_await m_calls.blockUserAccount(m_email);
    } catch (...) {
        // The page stays blocked whatever the store managed to record.
    }
    // The page may have closed during this second wait too.
    if (self)
        refresh();
}

// Called only after an accepted code. m_mode is fixed at construction, so the route cannot change
// while a check runs.
void EmailOtpScreen::goToModeRoute()
{
    auto& auth = authProvider();
    auto& router = routerProvider();
    switch (m_mode) {
    case Mode::signup:
        // The new PIN follows straight on; the code just proved the address.
        auth.notePinChangeVerified(m_email);
        router.go(QStringLiteral("/pin-setup"));
        return;
    case Mode::forgotPin:
        auth.notePinChangeVerified(m_email);
        // The PIN page gets the reset flag and the address as arguments; sign-up passes neither.
        router.go(QStringLiteral("/pin-setup"), QVariantMap{{QStringLiteral("isReset"), true}, {QStringLiteral("email"), m_email}});
        return;
    case Mode::pinChallenge:
        auth.resetPinAttempts();
        router.go(QStringLiteral("/dashboard"));
        return;
    case Mode::emailAuth:
        // A proven address alone does not open the dashboard: without a verified PIN the PIN is
        // asked for first.
        router.go(auth.state().isPinVerified ? QStringLiteral("/dashboard") : QStringLiteral("/pin-unlock"));
        return;
    }
}

// Sends a new code. It does not give back used attempts: after two refused codes, the next refusal
// still blocks.
QCoro::Task<> EmailOtpScreen::resend()
{
    // Does nothing while the 60 seconds run, while another call is under way, or once blocked.
    if (m_countdown->secondsLeft() != 0 || m_busy || m_blocked)
        co_return;
    QPointer self(this);
    setBusy(true);
    // The backend has one way to send a code: a failure of this send is the failure of the resend.
    const QString email = m_email;
    // An empty result means the code was sent; otherwise it holds the reason, which is translated
    // for the message.
    const std::optional<QString> failure = co_await authProvider().resendEmailCode(email);
    if (!self)
        co_return;
    setBusy(false);
    // A failed send returns before startTimer(), so the countdown stays at 0 and another try is
    // possible at once.
    if (failure) {
        SnackBar::show(this, translate(QStringLiteral("Failed to resend OTP: %1")).arg(translate(*failure)), SnackKind::error, 4s, IconKind::warning);
        co_return;
    }
    // Digits of the earlier code would only get in the way of the new one.
    m_panel->codeField()->clear();
    startTimer();
    // Read again because this send may have gone another way than the first; the prompt is rebuilt
    // to match.
    m_codeOnServerConsole = authProvider().state().codeOnServerConsole;
    m_panel->setPrompt(prompt());
    SnackBar::show(this,
                   m_codeOnServerConsole ? translate(QStringLiteral("A new 6-digit OTP was printed in the window that runs the shop server."))
                                         : translate(QStringLiteral("A new 6-digit OTP has been sent to your email.")),
                   SnackKind::success, 4s, IconKind::email);
}

void EmailOtpScreen::keyPressEvent(QKeyEvent* event)
{
    // Once blocked there is no way back from here but the blocked view's own.
    if (m_blocked && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back)) {
        event->accept();
        return;
    }
    // Before a block the back keys take the usual path through the base class, like other keys.
    QWidget::keyPressEvent(event);
}

} // namespace tv

#include "moc_email_otp_screen.cpp"
