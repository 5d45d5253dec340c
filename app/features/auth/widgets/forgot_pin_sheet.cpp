/*
 * Asks for an e-mail address, has a recovery code sent to it and moves on to the code screen.
 * open() shows the sheet; the button and Enter both lead to send(), which checks the address and
 * starts sendRecoveryOtp() detached. That coroutine waits for the auth notifier, so the sheet can
 * be closed or destroyed before it goes on, and it checks for both. The sheet closes on failure as
 * well as on success, and the answer is shown over m_host.
 */
#include "forgot_pin_sheet.h"
#include "features/auth/services/screen_message.h"

#include "core/routing/router_provider.h"
#include "core/theme/app_theme.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icon_badge.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/services/recovery_email.h"
#include "features/auth/state/auth_notifier.h"
#include "l10n/translate.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace tv {

using namespace std::chrono_literals;

namespace {

// Only the unlock variant gets an address, and only when a user is signed in; for signIn the field
// starts empty. An address that isServiceAccountEmail() recognizes is left out too, so the user
// types one.
QString prefilledEmail(ForgotPinSheet::Variant variant)
{
    if (variant != ForgotPinSheet::Variant::unlock)
        return {};
    const auto& user = authProvider().state().currentUser;
    const QString email = user ? user->email.trimmed() : QString();
    return isServiceAccountEmail(email) ? QString() : email;
}

} // namespace

ForgotPinSheet::ForgotPinSheet(Variant variant, QWidget* parent) : BottomSheet(parent), m_variant(variant), m_host(parent)
{
    setObjectName("forgotPinSheet");
    auto* content = contentLayout();
    content->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new IconBadge(IconKind::lockReset, 44, 10, panel()));
    auto* title = new QLabel(translate(QStringLiteral("Forgot PIN Recovery")), panel());
    title->setObjectName("sheetTitle");
    title->setProperty("tvText", "title");
    header->addWidget(title, 1);
    content->addLayout(header);

    auto* line = new QLabel(translate(QStringLiteral("Enter your registered email address to receive a recovery OTP")), panel());
    line->setProperty("tvText", "bodyMedium");
    line->setWordWrap(true);
    content->addWidget(line);

    m_email = new LabeledField({.label = translate(QStringLiteral("Registered Email Address")),
                                .hint = QStringLiteral("ali.raza@example.com"),
                                .icon = IconKind::email,
                                .submitOnEnter = true},
                               panel());
    m_email->setObjectName("recoveryEmailField");
    m_email->setText(prefilledEmail(variant));
    content->addWidget(m_email);
    content->addSpacing(4);

    m_send = new KitButton(translate(QStringLiteral("SEND RECOVERY OTP")), ButtonKind::filled, panel());
    m_send->setObjectName("sendRecoveryButton");
    m_send->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    content->addWidget(m_send);

    connect(m_send, &QPushButton::clicked, this, &ForgotPinSheet::send);
    connect(m_email, &LabeledField::submitted, this, &ForgotPinSheet::send);
}

ForgotPinSheet* ForgotPinSheet::open(QWidget* parent, Variant variant)
{
    auto* sheet = new ForgotPinSheet(variant, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->QDialog::open();
    if (sheet->m_email->lineEdit())
        sheet->m_email->lineEdit()->setFocus();
    return sheet;
}

void ForgotPinSheet::send()
{
    // Enter in the field leads here as well, and the field is not disabled while a code is being
    // sent: without this check a second press would start a second request.
    if (m_sending)
        return;
    const QString address = m_email->text().trimmed();
    if (!isValidRecoveryEmail(address)) {
        SnackBar::show(this, translate(QStringLiteral("Please enter a valid email address")), SnackKind::error, 4s);
        return;
    }
    startDetached(sendRecoveryOtp(address));
}

// The address is taken by value: the coroutine outlives send() and its local string, and needs the
// text again after the wait.
QCoro::Task<> ForgotPinSheet::sendRecoveryOtp(QString address)
{
    QPointer self(this);
    m_sending = true;
    m_send->setBusy(true);
    auto& auth = authProvider();
    const bool sent = co_await auth.sendForgotPinOtp(address);
    // Destroyed while waiting: no member may be touched from here on, not even m_sending.
    if (!self)
        co_return;
    m_sending = false;
    m_send->setBusy(false);
    // Closed while sending: the user has moved on.
    if (!isVisible())
        co_return;
    // Read before done(), which ends a sheet that has WA_DeleteOnClose; the messages below need a
    // widget that stays.
    QWidget* host = m_host.data();
    done(sent ? Accepted : Rejected);
    if (sent) {
        SnackBar::show(host, translate(QStringLiteral("Recovery OTP sent to %1!")).arg(address), SnackKind::success);
        routerProvider().go(QStringLiteral("/verify-email-otp"), QVariantMap{{"email", address}, {"isForgotPin", true}});
    } else {
        // The notifier's own reason is preferred and put into the screen's language; an absent or
        // empty one gives the general text.
        const QString why = auth.state().errorMessage.value_or(QString());
        SnackBar::show(host, why.isEmpty() ? translate(QStringLiteral("Failed to send OTP")) : inScreenLanguage(why), SnackKind::error);
    }
}

} // namespace tv

#include "moc_forgot_pin_sheet.cpp"
