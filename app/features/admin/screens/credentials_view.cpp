// The console's view of the operator identity: the name and e-mail the sign-in checks, and the
// change of the password, which asks for the current one.
#include "console_view.h"

#include "core/config/build_settings.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/scaled_font.h"
#include "core/widgets/scroll_column.h"
#include "features/admin/screens/password_eye.h"
#include "features/admin/services/admin_auth_service.h"
#include "features/admin/state/admin_notifier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv::admin {

namespace {

// The form keeps its text in two places: the widgets and the frame's ConsoleFields. Typing copies
// a widget's text into the fields, render copies the fields back into the widgets, and saving
// reads the fields alone. The fields outlive the view, so a half-filled form, passwords included,
// is there again when the view is rebuilt. A new input therefore needs a field, a handler that
// writes it and a line in render.
class CredentialsView : public ConsoleView {
public:
    CredentialsView(ConsoleFrame& frame, QWidget* parent) : ConsoleView(frame, parent)
    {
        setObjectName(QStringLiteral("credentialsView"));
        auto* column = new QWidget;
        column->setObjectName(QStringLiteral("credentialsColumn"));
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);

        m_card = new QFrame(column);
        m_card->setObjectName(QStringLiteral("credentialsCard"));
        auto* card = new QVBoxLayout(m_card);
        card->setContentsMargins(24, 24, 24, 24);
        card->setSpacing(12);

        auto* top = new QHBoxLayout;
        m_avatar = new QLabel(m_card);
        m_avatar->setFixedSize(48, 48);
        m_avatar->setAlignment(Qt::AlignCenter);
        top->addWidget(m_avatar, 0, Qt::AlignTop);
        auto* titles = new QVBoxLayout;
        m_heading = new QLabel(QStringLiteral("Admin Identity & Credentials"), m_card);
        QFont headingFont = m_heading->font();
        headingFont = scaledFont(headingFont, 1.25);
        headingFont.setBold(true);
        m_heading->setFont(headingFont);
        m_heading->setWordWrap(true);
        m_current = new QLabel(m_card);
        m_current->setObjectName(QStringLiteral("credentialsCurrent"));
        m_current->setWordWrap(true);
        titles->addWidget(m_heading);
        titles->addWidget(m_current);
        top->addLayout(titles, 1);
        card->addLayout(top);

        m_divider = new QFrame(m_card);
        m_divider->setFixedHeight(1);
        card->addWidget(m_divider);

        // The constructor's parameter hides the frame() method, hence this->frame() here and in
        // the lambdas.
        ConsoleFields& f = this->frame().fields();
        m_name = addField(card, QStringLiteral("Admin Full Name"), IconKind::person, QStringLiteral("credentialsName"));
        m_email = addField(card, QStringLiteral("Admin Email"), IconKind::email, QStringLiteral("credentialsEmail"));
        // The stored text goes in before the handlers are connected, so filling the form does not
        // report a change to the frame.
        m_name->setText(f.operatorName);
        m_email->setText(f.operatorEmail);
        // Text that render writes from the fields arrives here equal to what is stored and stops
        // at the test. Without it, the form would report the frame's own value back to it as a new
        // edit.
        connect(m_name, &LabeledField::textChanged, this, [this](const QString& text) {
            if (this->frame().fields().operatorName == text)
                return;
            this->frame().fields().operatorName = text;
            this->frame().fieldsChanged();
        });
        connect(m_email, &LabeledField::textChanged, this, [this](const QString& text) {
            if (this->frame().fields().operatorEmail == text)
                return;
            this->frame().fields().operatorEmail = text;
            this->frame().fieldsChanged();
        });

        m_passwordHeading = new QLabel(QStringLiteral("Change Master Password"), m_card);
        QFont sub = m_passwordHeading->font();
        sub.setBold(true);
        m_passwordHeading->setFont(sub);
        card->addSpacing(8);
        card->addWidget(m_passwordHeading);

        m_currentPassword = addPasswordField(card, QStringLiteral("Current Password *"), IconKind::history,
                                             QStringLiteral("credentialsCurrentPassword"), &ConsoleFields::currentPassword,
                                             &ConsoleFields::currentObscured);
        m_newPassword = addPasswordField(card, QStringLiteral("New Password (Min 6 chars)"), IconKind::lock,
                                         QStringLiteral("credentialsNewPassword"), &ConsoleFields::newPassword,
                                         &ConsoleFields::newObscured);
        m_confirmPassword = addPasswordField(card, QStringLiteral("Confirm New Password"), IconKind::lockReset,
                                             QStringLiteral("credentialsConfirmPassword"), &ConsoleFields::confirmPassword,
                                             &ConsoleFields::confirmObscured);

        m_save = new KitButton(QStringLiteral("SAVE ADMIN CREDENTIALS"), ButtonKind::filled, m_card);
        m_save->setObjectName(QStringLiteral("credentialsSave"));
        m_save->setMinimumHeight(48);
        card->addSpacing(4);
        card->addWidget(m_save);
        // Each click starts the save as a detached task, so the coroutine has to check for itself
        // whether the view still exists when it resumes.
        connect(m_save, &QPushButton::clicked, this, [this] { startDetached(handleSaveCredentials()); });

        columnLayout->addWidget(m_card);
        columnLayout->addStretch(1);
        m_scroll = scrollColumn(column, {.maxWidth = 600, .margins = {16, 24, 16, 24}});
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(m_scroll);
    }

    // Runs on every change of state or palette, so it must stand being repeated in the middle of
    // typing. It dresses the widgets anew and then brings the inputs in line with the fields.
    void render(const AdminState& state) override
    {
        const ConsolePalette& p = frame().palette();
        // Until the state holds credentials, the line shows a fixed name and the configured
        // operator e-mail.
        const QString name = state.adminCredentials ? state.adminCredentials->name : QStringLiteral("Super Admin");
        const QString email = state.adminCredentials ? state.adminCredentials->email : operatorEmail();
        m_current->setText(QStringLiteral("Current: ") + name + QStringLiteral(" (") + email + QStringLiteral(")"));

        // A subclass of QWidget needs this attribute to paint a background that comes from a style
        // sheet.
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(QStringLiteral("#credentialsView, #credentialsColumn { background: %1; }").arg(p.background.name()));
        m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: %1; border: none; }").arg(p.background.name()));
        m_card->setStyleSheet(QStringLiteral("#credentialsCard { background: %1; border-radius: 16px; border: 1px solid %2; }")
                                  .arg(p.surface.name(), p.divider.name()));
        m_divider->setStyleSheet(QStringLiteral("background: %1;").arg(p.divider.name()));
        m_heading->setStyleSheet(QStringLiteral("color: %1;").arg(p.text.name()));
        m_passwordHeading->setStyleSheet(QStringLiteral("color: %1;").arg(p.text.name()));
        m_current->setStyleSheet(QStringLiteral("color: %1;").arg(p.mutedText.name()));
        m_avatar->setPixmap(makeIcon(IconKind::shieldLock, Qt::white, 28).pixmap(28, 28));
        // Half of the label's fixed 48 pixels as radius makes the tile a circle.
        m_avatar->setStyleSheet(QStringLiteral("background: %1; border-radius: 24px;").arg(p.accent.name()));

        // What the frame holds wins, so a view built again shows what was typed.
        const ConsoleFields& f = frame().fields();
        syncText(m_name, f.operatorName);
        syncText(m_email, f.operatorEmail);
        syncText(m_currentPassword, f.currentPassword);
        syncText(m_newPassword, f.newPassword);
        syncText(m_confirmPassword, f.confirmPassword);
        showPasswordObscured(m_currentPassword->lineEdit(), f.currentObscured);
        showPasswordObscured(m_newPassword->lineEdit(), f.newObscured);
        showPasswordObscured(m_confirmPassword->lineEdit(), f.confirmObscured);
    }

private:
    LabeledField* addField(QVBoxLayout* card, const QString& label, IconKind icon, const QString& name)
    {
        auto* field = new LabeledField({.label = label, .icon = icon}, m_card);
        field->setObjectName(name);
        card->addWidget(field);
        return field;
    }

    // The two member pointers name the text and the obscured flag inside ConsoleFields, so one
    // method serves all three password inputs. The lambdas look the fields up through the frame
    // each time they run. Unlike the name and e-mail, a password is stored without calling
    // fieldsChanged, as the frame does not show it.
    LabeledField* addPasswordField(QVBoxLayout* card, const QString& label, IconKind icon, const QString& name,
                                   QString ConsoleFields::*text, bool ConsoleFields::*obscured)
    {
        LabeledField* field = addField(card, label, icon, name);
        field->setText(frame().fields().*text);
        attachPasswordEye(field->lineEdit(), frame().fields().*obscured, QColor(0x64748B),
                          [this, obscured](bool now) { frame().fields().*obscured = now; });
        connect(field, &LabeledField::textChanged, this, [this, text](const QString& value) { frame().fields().*text = value; });
        return field;
    }

    // Setting a line edit's text moves its cursor to the end, so equal text is left alone;
    // otherwise a render during typing in the middle of a word would make the cursor jump.
    static void syncText(LabeledField* field, const QString& text)
    {
        if (field->text() != text)
            field->setText(text);
    }

    // Checks the form, asks the store to save and reports the outcome in a snack bar. The checks
    // run in order and the first failure ends the call, so the operator sees one message at a time
    // and nothing is sent. The current password is required even when just the name or e-mail
    // changes.
    QCoro::Task<> handleSaveCredentials()
    {
        // The view may be destroyed while the save is awaited; the guarded pointer then turns
        // null, which a plain this would not show.
        QPointer<CredentialsView> self(this);
        ConsoleFrame& console = frame();
        const ConsoleFields& f = console.fields();
        // These are trimmed copies, so typing during the save does not alter what was sent.
        // Passwords are trimmed too: one made of spaces counts as empty, and spaces around a new
        // one count neither towards its length nor in the comparison.
        const QString name = f.operatorName.trimmed();
        const QString email = f.operatorEmail.trimmed();
        const QString current = f.currentPassword.trimmed();
        const QString next = f.newPassword.trimmed();
        const QString confirm = f.confirmPassword.trimmed();
        if (name.isEmpty() || email.isEmpty()) {
            console.showSnack(QStringLiteral("Name and Email cannot be empty"), ConsoleSnack::error);
            co_return;
        }
        if (current.isEmpty()) {
            console.showSnack(QStringLiteral("Please enter Current Password to save changes"), ConsoleSnack::missing);
            co_return;
        }
        // An empty new password means that the password stays. The confirmation is then not looked
        // at, even if something was typed there.
        if (!next.isEmpty()) {
            // The limit comes from the service, but the message here and the input's label spell
            // out the 6, so all three have to change together.
            if (next.size() < AdminAuthService::kMinimumPasswordLength) {
                console.showSnack(QStringLiteral("New Password must be at least 6 characters"), ConsoleSnack::error);
                co_return;
            }
            if (next != confirm) {
                console.showSnack(QStringLiteral("New Passwords do not match"), ConsoleSnack::error);
                co_return;
            }
        }
        // The e-mail goes before the name, and as all four arguments are strings, the compiler
        // would not notice a swap. With no new password the current one is passed in its place,
        // which leaves it as it was.
        QCoro::Task<bool> saving = console.store().updateAdminCredentials(current, email, name, next.isEmpty() ? current : next);
        const bool saved = co_await std::move(saving);
        // The view is tested first: if it is gone, the function returns without touching the
        // console reference or a member. A closed console gives a null widget and gets no message
        // either.
        if (!self || !console.consoleWidget())
            co_return;
        if (!saved) {
            // A recorded error is shown with its text; a refusal without one is reported as a
            // wrong current password. Either way the inputs keep what was typed, so the operator
            // can correct it and try again.
            const std::optional<QString> why = AdminAuthService::lastUpdateError();
            console.showSnack(why ? QStringLiteral("Admin credentials not saved: ") + *why : QStringLiteral("Current password incorrect!"),
                              ConsoleSnack::error);
            co_return;
        }
        // Both copies are emptied. A password left in the fields would return to its input with
        // the next render, and one left in an input would stay on the form.
        ConsoleFields& fields = console.fields();
        fields.currentPassword.clear();
        fields.newPassword.clear();
        fields.confirmPassword.clear();
        m_currentPassword->setText(QString());
        m_newPassword->setText(QString());
        m_confirmPassword->setText(QString());
        console.showSnack(QStringLiteral("✅ Admin credentials updated successfully!"), ConsoleSnack::success);
    }

    // The widgets belong to their Qt parents. The constructor sets every pointer, so render can
    // use them without a null test.
    QScrollArea* m_scroll;
    QFrame* m_card;
    QLabel* m_avatar;
    QLabel* m_heading;
    QLabel* m_current;
    QFrame* m_divider;
    QLabel* m_passwordHeading;
    LabeledField* m_name;
    LabeledField* m_email;
    LabeledField* m_currentPassword;
    LabeledField* m_newPassword;
    LabeledField* m_confirmPassword;
    KitButton* m_save;
};

} // namespace

ConsoleView* makeCredentialsView(ConsoleFrame& frame, QWidget* parent)
{
    return new CredentialsView(frame, parent);
}

} // namespace tv::admin
