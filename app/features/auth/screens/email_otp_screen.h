#pragma once
#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <functional>

class QStackedWidget;

namespace tv {

class AccountBlockedScreen;
class AppBar;
class CodeEntryPanel;
class ResendCountdown;

// Asks for the 6-digit code mailed to an address and has the sign-in store check it, in one of
// four modes: sign-up, forgot PIN, the PIN challenge after wrong PINs, or plain e-mail sign-in.
// Three wrong codes block the account and the page turns into the account-blocked view.
class EmailOtpScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCodeLength = 6;
    static constexpr int kResendSeconds = 60;
    static constexpr int kMaxAttempts = 3;

    enum class Mode { signup, forgotPin, pinChallenge, emailAuth };
    // Sign-up wins over forgot PIN, which wins over the PIN challenge.
    static Mode modeFor(bool isSignup, bool isForgotPin, bool isPinChallenge);
    static QString titleFor(Mode mode);

    // The store calls the page makes; each defaults to the sign-in store's own. Tests put
    // answers in their place.
    using DiscardConfirm = std::function<QCoro::Task<bool>(int unsyncedChanges)>;
    struct StoreCalls {
        std::function<QCoro::Task<bool>(QString email, QString code, bool isForgotPin, bool isPinChallenge, bool isSignup,
                                        DiscardConfirm confirm)>
            verifyEmailOtp;
        std::function<QCoro::Task<bool>(QString email)> isAccountBlocked;
        std::function<QCoro::Task<>(QString email)> blockUserAccount;
    };
    static StoreCalls storeCalls();

    EmailOtpScreen(QString email, bool isSignup, bool isForgotPin, bool isPinChallenge, QWidget* parent = nullptr);
    // Starts with calls in place of the store's (the initial block check goes through them too).
    EmailOtpScreen(QString email, bool isSignup, bool isForgotPin, bool isPinChallenge, StoreCalls calls, QWidget* parent = nullptr);

    QString email() const { return m_email; }
    Mode mode() const { return m_mode; }
    QString title() const { return titleFor(m_mode); }
    int secondsLeft() const;
    int failedAttempts() const { return m_failedAttempts; }
    bool isBusy() const { return m_busy; }
    bool isBlocked() const { return m_blocked; }
    // The account-blocked view once the page has turned into it, else null.
    AccountBlockedScreen* blockedView() const { return m_blockedView; }

    QCoro::Task<> verifyOtp();
    QCoro::Task<> resend();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<> checkInitialBlockedStatus();
    void startTimer();
    void setBusy(bool busy);
    void showBlocked();
    void refresh();
    void goToModeRoute();
    // Where the code went, as the server said when it was sent.
    QString prompt() const;

    const QString m_email;
    const bool m_isSignup;
    const bool m_isForgotPin;
    const bool m_isPinChallenge;
    const Mode m_mode;
    StoreCalls m_calls;
    bool m_busy = false;
    int m_failedAttempts = 0;
    bool m_blocked = false;
    bool m_codeOnServerConsole = false;

    ResendCountdown* m_countdown;
    QStackedWidget* m_pages;
    AppBar* m_bar;
    CodeEntryPanel* m_panel;
    AccountBlockedScreen* m_blockedView = nullptr;
};

} // namespace tv
