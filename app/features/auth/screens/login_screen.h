#pragma once
#include "features/auth/state/auth_notifier.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

class QCheckBox;
class QLabel;
class QStackedWidget;
class QVariantAnimation;

namespace tv {

class BusyOverlay;
class CodeEntryPanel;
class ResendCountdown;
class KitButton;
class LabeledField;
class PinCodeField;

// Where a signed-out owner signs in with the registered mobile number; a device that does not
// hold the account's credential confirms with a code mailed to the account's address. From here
// a new owner registers and an owner who forgot the PIN asks for a recovery code.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    enum class Step { number, code };
    static constexpr int kCodeLength = 6;
    static constexpr int kResendWaitSeconds = 60;

    explicit LoginScreen(QWidget* parent = nullptr);

    Step step() const { return m_step; }
    bool isBusy() const { return m_busy; }
    int resendSecondsLeft() const { return m_resendLeft; }
    // The number the pending code belongs to ("+92 3xx..."), or empty on the number step.
    const QString& number() const { return m_number; }

    // Jumps the entrance animation to its end (for pictures of the finished page).
    void finishAnimations();

public slots:
    // "SECURE ACCESS": checks the field, then asks the store to sign in.
    void submitNumber();
    // The card asks for the mailed code of number(); the resend wait starts again.
    void showCodeStep();
    // "Use another number".
    void showNumberStep();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildNumberPage();
    QWidget* buildCodePage();
    QCoro::Task<> signIn();
    QCoro::Task<> verifyCode();
    QCoro::Task<> openWorkspace();
    AuthNotifier::DiscardConfirm discardConfirm();
    void showFailure();
    void setBusy(bool busy);
    void refreshResend();
    void applyEntrance(double ms);
    void restyle();

    Step m_step = Step::number;
    bool m_busy = false;
    QString m_number;
    int m_resendLeft = 0;
    ResendCountdown* m_countdown;

    QWidget* m_logo;
    QWidget* m_title;
    QWidget* m_tagline;
    QWidget* m_card;
    QWidget* m_register;
    QWidget* m_pair;
    QLabel* m_stepLine;
    QStackedWidget* m_steps;
    LabeledField* m_mobile;
    QCheckBox* m_remember;
    KitButton* m_forgot;
    KitButton* m_access;
    CodeEntryPanel* m_codePanel;
    PinCodeField* m_code;
    KitButton* m_verify;
    KitButton* m_otherNumber;
    BusyOverlay* m_overlay;
    QVariantAnimation* m_entrance;
};

} // namespace tv
