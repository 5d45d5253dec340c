#pragma once
// Asked after the first sign-in with the deployment's initial password: the new operator
// password, typed twice. The console stays shut until it is stored.
#include <QtWidgets/QDialog>

class QLabel;

namespace tv {

class KitButton;
class LabeledField;

class OperatorNewPasswordDialog : public QDialog {
    Q_OBJECT
public:
    // initialPassword: what the sign-in was made with, which the new one must differ from.
    OperatorNewPasswordDialog(const QString& initialPassword, QWidget* parent = nullptr);

    // Trimmed, as it is stored.
    QString newPassword() const;
    LabeledField* newField() const { return m_new; }
    LabeledField* confirmField() const { return m_confirm; }
    KitButton* saveButton() const { return m_save; }
    QLabel* errorLabel() const { return m_error; }

    // Takes the password only when it is long enough, confirmed and not the initial one.
    void accept() override;

private:
    QString m_initial;
    LabeledField* m_new;
    LabeledField* m_confirm;
    QLabel* m_error;
    KitButton* m_save;
};

} // namespace tv
