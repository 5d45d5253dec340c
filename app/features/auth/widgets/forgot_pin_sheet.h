#pragma once
#include "core/widgets/bottom_sheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

namespace tv {

class KitButton;
class LabeledField;

// Sends a recovery code to the account's e-mail address and opens the code screen; shared by
// the lock screen and the sign-in screen.
class ForgotPinSheet : public BottomSheet {
    Q_OBJECT
public:
    // unlock: a user is signed in and their address is offered; signIn: nobody is yet.
    enum class Variant { signIn, unlock };

    ForgotPinSheet(Variant variant, QWidget* parent = nullptr);

    // Opens a sheet over the parent's window; it deletes itself once closed.
    static ForgotPinSheet* open(QWidget* parent, Variant variant);

    Variant variant() const { return m_variant; }
    LabeledField* emailField() const { return m_email; }
    KitButton* sendButton() const { return m_send; }
    bool isSending() const { return m_sending; }

private:
    void send();
    QCoro::Task<> sendRecoveryOtp(QString address);

    Variant m_variant;
    LabeledField* m_email;
    KitButton* m_send;
    bool m_sending = false;
    // Where the answer is announced once the sheet has closed.
    QPointer<QWidget> m_host;
};

} // namespace tv
