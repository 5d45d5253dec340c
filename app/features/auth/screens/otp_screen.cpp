/*
 * Shows a four-digit code entry for a mobile number and plays both sides of the exchange: it makes
 * the code, displays it and compares the typed one with it. generateAndSendOtp() runs at the end
 * of construction and again for each allowed resend, replacing m_code, restarting the countdown
 * and scheduling the bar. verifyOtp() compares the field with m_code and, on a match, stays busy
 * for a moment before it goes to the login page.
 */
#include "otp_screen.h"

#include "core/routing/router_provider.h"
#include "core/utils/clock.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/auth/services/resend_countdown.h"
#include "features/auth/widgets/code_entry_panel.h"
#include "features/auth/widgets/pin_code_field.h"
#include "l10n/translate.h"

#include <QtCore/QRandomGenerator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

namespace tv {

using namespace std::chrono_literals;

OtpScreen::OtpScreen(QString mobileNumber, QWidget* parent)
    : QWidget(parent), m_mobile(std::move(mobileNumber)), m_countdown(new ResendCountdown(this))
{
    setObjectName("OtpScreen");
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);

    auto* bar = new AppBar(translate(QStringLiteral("SMS Verification")), this);
    // The prompt uses m_mobile, because the constructor's argument has already been moved from.
    // Whatever the panel does with its resend link, resend() checks the wait itself.
    m_panel = new CodeEntryPanel({.icon = IconKind::message,
                                  .heading = QStringLiteral("Verify Your Mobile"),
                                  .prompt = translate(QStringLiteral("Enter the 4-digit code sent to +92 %1")).arg(m_mobile),
                                  .codeLength = kCodeLength,
                                  .confirmText = QStringLiteral("VERIFY MOBILE CODE"),
                                  .resendPrompt = QStringLiteral("Didn't receive the SMS? "),
                                  .lockResendWhileWaiting = false});

    auto* info = new QFrame(m_panel);
    info->setObjectName("otpNote");
    auto* infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(14, 12, 14, 12);
    infoColumn->setSpacing(4);
    auto* heading = textLabel(translate(QStringLiteral("Zuderuv Ezizuv Ovov Udarad")), "bodyLarge", info);
    heading->setObjectName("otpNoteHeading");
    m_note = textLabel(QString(), "bodyMedium", info);
    m_note->setObjectName("otpNoteText");
    infoColumn->addWidget(heading);
    infoColumn->addWidget(m_note);
    m_panel->addFooter(info);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(bar);
    outer->addWidget(scrollColumn(m_panel, {.margins = {20, 28, 20, 28}}), 1);

    // Keeps a plain pointer to info, which is a child of the panel and ends up inside this screen
    // with it.
    const auto restyle = [this, info] {
        const ThemeColors& c = KitTheme::colors();
        QColor tint = c.primary;
        tint.setAlphaF(0.10f);
        info->setStyleSheet(QStringLiteral("QFrame#otpNote { background: rgba(%1, %2, %3, %4); border-radius: 12px; }"
                                           "QLabel#otpNoteHeading { font-weight: 700; color: %5; }")
                                .arg(tint.red())
                                .arg(tint.green())
                                .arg(tint.blue())
                                .arg(tint.alphaF())
                                .arg(c.primary.name()));
    };
    restyle();
    KitTheme::follow(this, restyle);

    connect(bar, &AppBar::backRequested, this, [] { routerProvider().go(QStringLiteral("/login")); });
    // Connected before generateAndSendOtp() starts the countdown below, so no early tick can be
    // missed.
    connect(m_countdown, &ResendCountdown::ticked, m_panel, &CodeEntryPanel::setSecondsLeft);
    connect(m_panel, &CodeEntryPanel::confirmRequested, this, &OtpScreen::verifyOtp);
    connect(m_panel, &CodeEntryPanel::resendRequested, this, &OtpScreen::resend);
    // Filling the last cell checks the code at once. Enter and the button lead to the same slot,
    // where m_busy drops a repeat after a match.
    connect(m_panel->codeField(), &PinCodeField::completed, this, &OtpScreen::verifyOtp);
    connect(m_panel->codeField(), &PinCodeField::submitted, this, &OtpScreen::verifyOtp);
    setFocusProxy(m_panel);
    m_panel->setFocus();

    generateAndSendOtp();
}

int OtpScreen::secondsLeft() const
{
    return m_countdown->secondsLeft();
}

// The draw lies between 0 and 8999, so the code runs from 1000 to 9999: always four digits, as
// kCodeLength expects, with no leading zero to lose.
void OtpScreen::generateAndSendOtp()
{
    // A shown demonstration code, not a secret: the general-purpose generator will do.
    m_code = QString::number(1000 + QRandomGenerator::global()->bounded(9000));
    // The scheduled call holds a copy of this number. If it still equals m_codeSerial when the
    // call runs, m_code is the code it was scheduled for.
    const quint64 serial = ++m_codeSerial;
    refreshNote();
    m_countdown->start(kResendSeconds);
    Clock::instance().schedule(kShowCodeAfter, this, [this, serial] {
        if (serial != m_codeSerial)
            return;
        SnackBar::show(this, translate(QStringLiteral("Talvoro SMS Code: %1")).arg(m_code), SnackKind::success, kCodeBarFor, IconKind::message);
    });
}

void OtpScreen::refreshNote()
{
    m_note->setText(translate(QStringLiteral("Simulating secure carrier delivery. Code displayed in floating green banner: %1")).arg(m_code));
}

void OtpScreen::resend()
{
    if (m_countdown->secondsLeft() != 0)
        return;
    // Whatever was typed belonged to the old code, which the next call replaces.
    m_panel->codeField()->clear();
    generateAndSendOtp();
}

void OtpScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_panel->setBusy(busy);
}

void OtpScreen::verifyOtp()
{
    if (m_busy)
        return;
    // A half-filled field cannot equal the four-digit code, so it gets the same message. After a
    // mismatch the digits stay and m_busy is still off, so one wrong digit can be corrected. The
    // countdown plays no part here: a code holds until resend() replaces it.
    if (m_panel->codeField()->pin() != m_code) {
        SnackBar::show(this, translate(QStringLiteral("Invalid SMS OTP. Please check the code and try again.")), SnackKind::error, 4s,
                       IconKind::warning);
        return;
    }
    // Busy for the 800 ms until the page is left, so another Enter cannot schedule a second
    // departure.
    setBusy(true);
    // The clock drops this once the page is gone, so leaving in the meantime goes nowhere.
    Clock::instance().schedule(kLeaveAfter, this, [this] {
        setBusy(false);
        SnackBar::show(this, translate(QStringLiteral("Mobile number confirmed. Sign in to continue.")), SnackKind::success, 4s, IconKind::check);
        routerProvider().go(QStringLiteral("/login"));
    });
}

} // namespace tv

#include "moc_otp_screen.cpp"
