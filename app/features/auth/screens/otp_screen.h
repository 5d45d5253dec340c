#pragma once
#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <chrono>

class QLabel;

namespace tv {

class CodeEntryPanel;
class ResendCountdown;

// The mobile-number check of the demonstration build: the code is made up on this device and
// shown in a bar as if it had come by SMS. It proves nothing about who is at the keyboard, so a
// match only confirms the number and sends the user on to sign in.
class OtpScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCodeLength = 4;
    static constexpr int kResendSeconds = 30;
    static constexpr std::chrono::milliseconds kShowCodeAfter{600};
    static constexpr std::chrono::milliseconds kCodeBarFor{8000};
    static constexpr std::chrono::milliseconds kLeaveAfter{800};

    explicit OtpScreen(QString mobileNumber, QWidget* parent = nullptr);

    QString mobileNumber() const { return m_mobile; }
    QString currentCode() const { return m_code; }
    int secondsLeft() const;
    bool isBusy() const { return m_busy; }

public slots:
    // Only at 0 seconds: a new code, the field cleared and the wait started again.
    void resend();
    void verifyOtp();

private:
    void generateAndSendOtp();
    void setBusy(bool busy);
    void refreshNote();

    const QString m_mobile;
    QString m_code;
    bool m_busy = false;
    // Each code's bar belongs to it; a bar still due for an older code is not shown.
    quint64 m_codeSerial = 0;

    ResendCountdown* m_countdown;
    CodeEntryPanel* m_panel;
    QLabel* m_note;
};

} // namespace tv
