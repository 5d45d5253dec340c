#pragma once
#include "core/widgets/icons.h"

#include <QtWidgets/QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tv {

class IconBadge;
class KitButton;
class PinCodeField;

// The one code entry of the sign-in: an icon, a heading and where the code went, an optional
// warning band, a card with the code cells and the confirm button, the resend link under it and
// room for a note at the end. Inside a card of its own (the login's) it is only the cells, the
// button and the link, with the same wording.
class CodeEntryPanel : public QWidget {
    Q_OBJECT
public:
    // heading, confirmText and resendPrompt are English and shown in the chosen language; prompt
    // is shown as given (emailPrompt and consolePrompt give it translated).
    struct Params {
        IconKind icon = IconKind::email;
        QString heading{};
        QString prompt{};
        int codeLength = 6;
        QString confirmText{};
        QString resendPrompt{}; // "Didn't receive the email? "
        // On: the link can be pressed only at 0 seconds; off: it always can, and the page decides.
        bool lockResendWhileWaiting = true;
        // On: no icon, heading, prompt or card: the page around it shows where the code went.
        bool embedded = false;
    };

    // The wording of every e-mailed code: where it went, and the confirm button.
    static QString emailPrompt(const QString& destination);
    static inline const QString kConfirmEmailCode = QStringLiteral("CONFIRM SECURITY CODE");
    static inline const QString kEmailResendPrompt = QStringLiteral("Didn't receive the email? ");
    // A shop server without a mail server prints its codes in its own window instead.
    static inline const QString kCodeOnServerConsole = QStringLiteral("The code was printed in the window that runs the shop server");
    static QString consolePrompt(const QString& destination);
    static inline const QString kConsoleResendPrompt = QStringLiteral("Didn't see the code? ");

    explicit CodeEntryPanel(Params params, QWidget* parent = nullptr);

    PinCodeField* codeField() const { return m_code; }
    KitButton* confirmButton() const { return m_confirm; }
    QPushButton* resendLink() const { return m_resend; }
    QLabel* noticeBand() const { return m_notice; }

    // English, shown translated.
    void setHeading(const QString& heading);
    void setPrompt(const QString& prompt);
    // Empty hides the band.
    void setNotice(const QString& notice);
    void setSecondsLeft(int seconds);
    // Busy: the confirm button turns and the resend link rests.
    void setBusy(bool busy);
    void addFooter(QWidget* footer);

signals:
    void confirmRequested();
    void resendRequested();

private:
    void refreshResend();
    void restyle();

    const Params m_params;
    int m_secondsLeft = 0;
    bool m_busy = false;
    IconBadge* m_badge;
    QLabel* m_heading;
    QLabel* m_prompt;
    QLabel* m_notice;
    PinCodeField* m_code;
    KitButton* m_confirm;
    QPushButton* m_resend;
    QVBoxLayout* m_column;
};

} // namespace tv
