#pragma once
// The operator console's sign-in page ("/admin", "/admin/login"): the operator's e-mail or name
// and password, checked by the operator credentials; a first sign-in with the deployment's
// initial password sets a new one before the console opens.
#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

namespace tv {

class KitButton;
class LabeledField;

class AdminLoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit AdminLoginScreen(QWidget* parent = nullptr);

    LabeledField* emailField() const { return m_email; }
    LabeledField* passwordField() const { return m_password; }
    KitButton* loginButton() const { return m_login; }
    KitButton* backButton() const { return m_back; }
    bool isLoggingIn() const { return m_loggingIn; }

private:
    QCoro::Task<> login();
    void setLoggingIn(bool on);

    LabeledField* m_email;
    LabeledField* m_password;
    KitButton* m_login;
    KitButton* m_back;
    bool m_loggingIn = false;
};

} // namespace tv
