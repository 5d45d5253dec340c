/*
 * Asks for a new password twice and closes as accepted only when the entry passes the checks. The
 * save button leads to accept, which either shows the first problem found and keeps the dialog
 * open or lets QDialog finish. Nothing is stored here: the caller reads newPassword after
 * acceptance.
 */
#include "operator_new_password_dialog.h"

#include "features/admin/screens/password_eye.h"
#include "features/admin/services/admin_auth_service.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/scaled_font.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {

// The initial password is trimmed just as newPassword trims the entry, so adding spaces around the
// old password does not make it count as a different one.
OperatorNewPasswordDialog::OperatorNewPasswordDialog(const QString& initialPassword, QWidget* parent)
    : QDialog(parent), m_initial(initialPassword.trimmed())
{
    setObjectName(QStringLiteral("operatorNewPasswordDialog"));
    setWindowTitle(QStringLiteral("Set a new password"));
    setModal(true);
    setMinimumWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);

    auto* heading = new QLabel(QStringLiteral("Set a new password"), this);
    QFont headingFont = heading->font();
    headingFont = scaledFont(headingFont, 1.3);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    column->addWidget(heading);
    auto* line = new QLabel(QStringLiteral("This is the first sign-in with the initial password. Choose your own password "
                                           "before the console opens."),
                            this);
    line->setWordWrap(true);
    column->addWidget(line);

    m_new = new LabeledField({.label = QStringLiteral("New Password (Min 6 chars)"), .icon = IconKind::lock}, this);
    m_new->setObjectName(QStringLiteral("newPasswordField"));
    m_confirm = new LabeledField({.label = QStringLiteral("Confirm New Password"), .icon = IconKind::lockReset}, this);
    m_confirm->setObjectName(QStringLiteral("confirmPasswordField"));
    // Both fields start hidden, and each eye flips its own field only.
    for (LabeledField* f : {m_new, m_confirm}) {
        admin::attachPasswordEye(f->lineEdit(), true, QColor(0x64748B));
        column->addWidget(f);
    }

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("newPasswordError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #DC2626;"));
    // A hidden widget takes no room in the layout, so the line's space appears with the first
    // problem.
    m_error->hide();
    column->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new KitButton(QStringLiteral("Cancel"), ButtonKind::text, this);
    cancel->setObjectName(QStringLiteral("newPasswordCancel"));
    m_save = new KitButton(QStringLiteral("SAVE AND OPEN CONSOLE"), ButtonKind::filled, this);
    m_save->setObjectName(QStringLiteral("newPasswordSave"));
    buttons->addWidget(cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // accept is virtual, so this connection runs the override below with its checks, although it
    // names the base class.
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
}

QString OperatorNewPasswordDialog::newPassword() const
{
    return m_new->text().trimmed();
}

void OperatorNewPasswordDialog::accept()
{
    const QString next = newPassword();
    QString problem;
    // The length is taken after trimming, so spaces at the ends do not help to reach the minimum.
    // The message and the field's label spell out 6, so a change to kMinimumPasswordLength must
    // reach both texts.
    if (next.size() < AdminAuthService::kMinimumPasswordLength)
        problem = QStringLiteral("New Password must be at least 6 characters");
    else if (next != m_confirm->text().trimmed())
        problem = QStringLiteral("New Passwords do not match");
    else if (next == m_initial)
        problem = QStringLiteral("Choose a password other than the initial one");
    // Only the first failing check is shown: a short entry that also differs from its confirmation
    // is reported as too short. The text stays until the next attempt replaces it or the dialog
    // closes.
    if (!problem.isEmpty()) {
        m_error->setText(problem);
        m_error->show();
        return;
    }
    QDialog::accept();
}

} // namespace tv

#include "moc_operator_new_password_dialog.cpp"
