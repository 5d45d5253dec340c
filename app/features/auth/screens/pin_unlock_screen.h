#pragma once
#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

class QKeyEvent;
class QLabel;
class QVariantAnimation;

namespace tv {

class BusyOverlay;
class EntityAvatar;
class KitButton;
class PinDots;
class PinKeypad;

// The lock screen of a signed-in user: the PIN (from the pad or the keyboard) or the
// fingerprint opens the workspace; three wrong PINs in a row, counted across restarts, lead to
// the e-mail challenge.
class PinUnlockScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPinLength = 4;
    static constexpr int kAttemptsBeforeChallenge = 3;

    explicit PinUnlockScreen(QWidget* parent = nullptr);
    ~PinUnlockScreen() override;

    // A hardware key: answers whether the screen took it.
    bool handleKeyEvent(QKeyEvent* event);
    void keypadPress(int digit);
    void keypadDelete();

    const QString& enteredDigits() const { return m_digits; }
    bool isBusy() const { return m_busy; }
    const QString& statusText() const { return m_status; }
    bool isShaking() const { return m_shake; }
    int wrongAttempts() const { return m_wrongAttempts; }
    bool isBiometricAvailable() const { return m_biometricAvailable; }
    bool isBiometricRunning() const { return m_biometricRunning; }
    bool isPulsing() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void refreshUser();
    void setBusy(bool busy, const QString& status = {});
    void stopListening();
    bool modalLayerOpen() const;
    void openForgotPin();

    QCoro::Task<> loadWrongAttempts();
    QCoro::Task<> afterFirstFrame();
    QCoro::Task<> verifyPin();
    void triggerOtpChallenge();
    QCoro::Task<> proceedToOtp(QString email);
    QCoro::Task<> navigateToDashboard(bool skipPermissionRefresh);
    QCoro::Task<> triggerBiometrics();
    QCoro::Task<> logout();

    QString m_digits;
    bool m_busy = false;
    QString m_status;
    bool m_shake = false;
    quint64 m_shakeSerial = 0;
    bool m_biometricRunning = false;
    bool m_biometricAvailable = false;
    int m_wrongAttempts = 0;
    bool m_pinAnswered = false; // a PIN answer came before the stored count did
    qint64 m_lastKeyMs = 0;
    int m_lastKey = 0; // which key the last accepted one was
    bool m_listening = false;
    bool m_started = false;

    QWidget* m_card;
    EntityAvatar* m_avatar;
    QLabel* m_name;
    PinDots* m_dots;
    PinKeypad* m_keypad;
    KitButton* m_forgot;
    KitButton* m_logout;
    BusyOverlay* m_overlay;
    QVariantAnimation* m_pulse;
};

} // namespace tv
