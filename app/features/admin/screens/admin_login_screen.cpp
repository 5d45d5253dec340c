/*
 * Builds the operator's sign-in form and runs the sign-in as one coroutine started by the login
 * button. The coroutine checks the credentials with AdminAuthService, asks for a new password in a
 * dialog when the service requires one, then begins the operator session and moves to the console.
 * A refused or cancelled step shows a snack bar and leaves the operator on this page. The page may
 * be destroyed during a wait, so a QPointer is tested after each one before a member is touched.
 */
#include "admin_login_screen.h"

#include "admin_pages.h"
#include "features/admin/screens/operator_new_password_dialog.h"
#include "features/admin/screens/password_eye.h"
#include "features/admin/services/admin_auth_service.h"
#include "features/admin/services/operator_session.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/scaled_font.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {
// Six hex digits are enough here: QColor takes an RGB integer as opaque and ignores its alpha
// byte.
const QColor kSignInBackground(0x0F172A);
const QColor kSignInBadge(0x4F46E5);
const QColor kSignInMuted(0x94A3B8);

// Scales the font the label already has rather than setting a fixed size. The text comes out
// centred, so callers inside the card set left alignment afterwards.
QLabel* signInLabel(const QString& text, QWidget* parent, double scale, bool bold, const QColor& color)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f = scaledFont(f, scale);
    f.setBold(bold);
    label->setFont(f);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return label;
}
} // namespace

AdminLoginScreen::AdminLoginScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("adminLoginScreen"));
    // The operator's pages are English as written, whatever the shop's language; only the
    // refusals a shop owner may read are translated.
    setProperty("tvData", true);
    // A QWidget subclass does not paint a style sheet background without this attribute. The id
    // selector below keeps the dark colour on the page itself, so it does not cascade into the
    // child widgets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#adminLoginScreen { background: %1; }").arg(kSignInBackground.name()));

    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("adminLoginColumn"));
    column->setStyleSheet(QStringLiteral("#adminLoginColumn { background: transparent; }"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* badge = new QLabel(column);
    badge->setObjectName(QStringLiteral("adminLoginBadge"));
    badge->setFixedSize(72, 72);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(makeIcon(IconKind::shieldLock, Qt::white, 40).pixmap(40, 40));
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 18px;").arg(kSignInBadge.name()));
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    layout->addWidget(signInLabel(QStringLiteral("Talvoro"), column, 2.0, true, Qt::white));
    layout->addWidget(signInLabel(QStringLiteral("Super Admin Panel"), column, 1.1, false, kSignInMuted));
    layout->addSpacing(8);

    auto* card = new QFrame(column);
    card->setObjectName(QStringLiteral("adminLoginCard"));
    card->setStyleSheet(QStringLiteral("#adminLoginCard { background: #FFFFFF; border-radius: 16px; }"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(24, 24, 24, 24);
    cardLayout->setSpacing(12);
    auto* heading = signInLabel(QStringLiteral("Quick Login"), card, 1.3, true, QColor(0x0F172A));
    heading->setAlignment(Qt::AlignLeft);
    cardLayout->addWidget(heading);
    auto* line = signInLabel(QStringLiteral("Use admin credentials to access the panel"), card, 1.0, false, QColor(0x64748B));
    line->setAlignment(Qt::AlignLeft);
    cardLayout->addWidget(line);

    m_email = new LabeledField({.label = QStringLiteral("Admin Email"), .icon = IconKind::email}, card);
    m_email->setObjectName(QStringLiteral("adminEmailField"));
    m_password = new LabeledField({.label = QStringLiteral("Password"), .icon = IconKind::lock}, card);
    m_password->setObjectName(QStringLiteral("adminPasswordField"));
    admin::attachPasswordEye(m_password->lineEdit(), true, QColor(0x64748B));
    cardLayout->addWidget(m_email);
    cardLayout->addWidget(m_password);

    m_login = new KitButton(QStringLiteral("LOGIN TO ADMIN PANEL"), ButtonKind::filled, card);
    m_login->setObjectName(QStringLiteral("adminLoginButton"));
    m_login->setMinimumHeight(48);
    cardLayout->addSpacing(4);
    cardLayout->addWidget(m_login);
    layout->addWidget(card);

    m_back = new KitButton(QStringLiteral("← Back to App"), ButtonKind::text, column);
    m_back->setObjectName(QStringLiteral("adminBackToApp"));
    m_back->setCaptionAsWritten(true);
    m_back->setStyleSheet(QStringLiteral("color: %1;").arg(kSignInMuted.name()));
    layout->addWidget(m_back, 0, Qt::AlignHCenter);

    QScrollArea* scroll = scrollColumn(column, {.maxWidth = 420, .margins = {20, 32, 20, 32}, .centreVertically = true});
    // The scroll area and the column inside it must both be transparent, or their own background
    // would cover the page's dark one.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // The click handler returns at the first wait, and the rest of login() runs from the event
    // loop while the page stays responsive.
    connect(m_login, &QPushButton::clicked, this, [this] { startDetached(login()); });
    connect(m_back, &QPushButton::clicked, this, [] { routerProvider().go(QStringLiteral("/")); });
}

// Keeps the flag that login() tests and the button's busy look in step, so change neither on its
// own. It touches m_login, so after a wait call it only once the page is known to be alive.
void AdminLoginScreen::setLoggingIn(bool on)
{
    m_loggingIn = on;
    m_login->setBusy(on);
}

QCoro::Task<> AdminLoginScreen::login()
{
    // A click that arrives while credentials are being checked ends here, so two checks from one
    // page never overlap.
    if (m_loggingIn)
        co_return;
    // The coroutine's frame outlives the page if the page is destroyed during a wait; this pointer
    // then turns null, while a plain this would dangle.
    QPointer<AdminLoginScreen> self(this);
    // Both texts are copied before the first wait, so later edits in the fields do not change this
    // attempt. The password copy serves again below as the old password when a new one is set.
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text().trimmed();
    setLoggingIn(true);
    QCoro::Task<bool> checking = AdminAuthService::login(email, password);
    const bool accepted = co_await std::move(checking);
    if (!self)
        co_return;
    // Busy ends before the result is looked at, so a refusal leaves the button ready for another
    // try and the dialog below does not open over a busy button.
    setLoggingIn(false);
    if (!accepted) {
        // The service's own reason is preferred; the general text appears only when it gives none.
        SnackBar::show(this, AdminAuthService::lastLoginError().value_or(QStringLiteral("Invalid admin credentials")),
                       SnackKind::error);
        co_return;
    }

    // The credentials were accepted, but the session has not begun yet. Each early return in this
    // block therefore leaves the operator signed out of the console.
    if (AdminAuthService::newPasswordRequired()) {
        QPointer<OperatorNewPasswordDialog> dialog = new OperatorNewPasswordDialog(password, this);
        dialog->open();
        // Waits for the dialog to close either way; finished carries the result code, so accepting
        // and cancelling both resume here.
        const int outcome = co_await qCoro(dialog.data(), &QDialog::finished);
        if (!self || !dialog)
            co_return;
        // The new password is read before the dialog is let go. deleteLater() leaves the deletion
        // to the event loop, because the dialog may still be emitting finished at this point.
        const QString next = dialog->newPassword();
        dialog->deleteLater();
        if (outcome != QDialog::Accepted) {
            SnackBar::show(this, QStringLiteral("The console opens once a new password is set."), SnackKind::refused);
            co_return;
        }
        // Replacing the password is a second wait on the service, so the page is marked busy again
        // and the same guard in login() holds off further clicks.
        setLoggingIn(true);
        QCoro::Task<bool> replacing = AdminAuthService::replaceInitialPassword(password, next);
        const bool replaced = co_await std::move(replacing);
        if (!self)
            co_return;
        setLoggingIn(false);
        if (!replaced) {
            SnackBar::show(this, AdminAuthService::lastUpdateError().value_or(QStringLiteral("Invalid admin credentials")),
                           SnackKind::error);
            co_return;
        }
    }

    // The session begins before the route changes, since the console hands back to this page when
    // no operator is signed in.
    operator_session::begin();
    routerProvider().go(QStringLiteral("/admin/dashboard"));
}

void registerAdminLoginPage()
{
    // The factory ignores the route's parameters and makes a fresh page on each call, with no
    // parent, so whoever asks for the page has to take ownership of it.
    PageRegistry::instance().add(QStringLiteral("AdminLoginScreen"), [](const QVariantMap&) { return new AdminLoginScreen; });
}

} // namespace tv

#include "moc_admin_login_screen.cpp"
