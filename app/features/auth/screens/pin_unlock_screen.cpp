#include "pin_unlock_screen.h"

#include "core/routing/router_provider.h"
#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/auth/services/attempt_count.h"
#include "features/auth/services/screen_message.h"
#include "features/auth/state/auth_notifier.h"
#include "features/auth/widgets/busy_overlay.h"
#include "features/auth/widgets/forgot_pin_sheet.h"
#include "features/auth/widgets/sign_out_flow.h"
#include "features/auth/widgets/pin_dots.h"
#include "features/auth/widgets/pin_keypad.h"
#include "l10n/translate.h"

#include <QCoro/QCoroTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QLabel>

#include <cmath>
#include <numbers>

namespace tv {

using namespace std::chrono_literals;

namespace {

constexpr auto kFourthDotDelay = 60ms;
constexpr auto kShakeFor = 500ms;
constexpr auto kBiometricDelay = 600ms;
constexpr qint64 kKeyDebounceMs = 100;
constexpr int kCardWidth = 400;
constexpr int kPageMargin = 12;

const QString kVerifying = QStringLiteral("Verifying PIN...");

std::optional<QString> nonBlank(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

} // namespace

PinUnlockScreen::PinUnlockScreen(QWidget* parent) : QWidget(parent), m_status(kVerifying), m_pulse(new QVariantAnimation(this))
{
    setObjectName("PinUnlockScreen");
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    outer->addStretch(1);

    auto* card = new QFrame(this);
    m_card = card;
    card->setObjectName("unlockCard");
    card->setProperty("tvRole", "card");
    // As wide as a phone allows, never wider than a comfortable column on a desktop; it asks
    // only for what its keys need, so the window can narrow to a phone's width.
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    card->setMaximumWidth(kCardWidth);
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 6);
    shadow->setColor(KitTheme::colors().cardShadow);
    card->setGraphicsEffect(shadow);
    KitTheme::follow(shadow, [shadow] { shadow->setColor(KitTheme::colors().cardShadow); });

    auto* column = new QVBoxLayout(card);
    // Side margins that leave "Forgot PIN?" and "Logout" one line at a phone's 400 px in every language.
    column->setContentsMargins(16, 28, 16, 14);
    column->setSpacing(0);

    m_avatar = new EntityAvatar({.fallbackIcon = IconKind::person, .radius = 40, .borderWidth = 2}, card);
    m_avatar->setObjectName("userAvatar");
    m_avatar->setFixedSize(80, 80);
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    column->addSpacing(14);
    m_name = textLabel(QString(), "title", card, Qt::AlignHCenter);
    m_name->setObjectName("userName");
    column->addWidget(m_name);
    column->addSpacing(6);
    auto* prompt = textLabel(translate(QStringLiteral("Enter your 4-digit PIN or owner device code")), "bodyMedium", card, Qt::AlignHCenter);
    prompt->setObjectName("unlockPrompt");
    column->addWidget(prompt);
    column->addSpacing(26);

    m_dots = new PinDots(card);
    m_dots->setFocusPolicy(Qt::StrongFocus);
    m_dots->setAccessibleName(QStringLiteral("PIN"));
    setFocusProxy(m_dots);
    column->addWidget(m_dots, 0, Qt::AlignHCenter);
    column->addSpacing(22);

    m_keypad = new PinKeypad(card);
    column->addWidget(m_keypad, 0, Qt::AlignHCenter);
    connect(m_keypad, &PinKeypad::digitPressed, this, &PinUnlockScreen::keypadPress);
    connect(m_keypad, &PinKeypad::deletePressed, this, &PinUnlockScreen::keypadDelete);
    connect(m_keypad, &PinKeypad::biometricPressed, this, [this] { startDetached(triggerBiometrics()); });
    column->addSpacing(14);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_forgot = new KitButton(translate(QStringLiteral("Forgot PIN?")), ButtonKind::text, card);
    m_forgot->setObjectName("forgotPinButton");
    m_logout = new KitButton(translate(QStringLiteral("Logout")), ButtonKind::text, IconKind::logout, card);
    m_logout->setObjectName("logoutButton");
    actions->addWidget(m_forgot);
    actions->addStretch(1);
    actions->addWidget(m_logout);
    column->addLayout(actions);
    connect(m_forgot, &QPushButton::clicked, this, &PinUnlockScreen::openForgotPin);
    connect(m_logout, &QPushButton::clicked, this, [this] { startDetached(logout()); });

    // In the middle of the page; the stretches beside it take only what the card leaves.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(card, 100);
    centred->addStretch(1);
    outer->addLayout(centred);
    outer->addStretch(1);

    // Covers the screen while a PIN or fingerprint is being turned into a session.
    m_overlay = new BusyOverlay(QStringLiteral("Signing In..."), kVerifying, this);

    // One swing of the fingerprint's pulse is 1500 ms each way; the cosine eases both ends.
    m_pulse->setStartValue(0.0);
    m_pulse->setEndValue(1.0);
    m_pulse->setDuration(3000);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_keypad->setPulse((1 - std::cos(2 * std::numbers::pi * v.toDouble())) / 2);
    });

    connect(&authProvider(), &Notifier::changed, this, &PinUnlockScreen::refresh);
    refresh();
    startDetached(loadWrongAttempts());
}

PinUnlockScreen::~PinUnlockScreen()
{
    stopListening();
}

bool PinUnlockScreen::isPulsing() const
{
    return m_pulse->state() == QAbstractAnimation::Running;
}

void PinUnlockScreen::refresh()
{
    refreshUser();
    m_dots->setFilled(int(m_digits.size()));
    m_keypad->setBiometricVisible(m_biometricAvailable);
    m_keypad->setBiometricRunning(m_biometricRunning);
    m_overlay->setStatus(m_status);
    if (m_busy != m_overlay->isVisible())
        m_overlay->setActive(m_busy);
    // Under the overlay the card's shadow is hardly seen, and with it every turn of the overlay's
    // spinner would draw the whole card again and blur it.
    m_card->graphicsEffect()->setEnabled(!m_busy);
}

void PinUnlockScreen::refreshUser()
{
    const auto& user = authProvider().state().currentUser;
    std::optional<QString> photo, key;
    QString name;
    if (user) {
        photo = nonBlank(user->profilePicPath);
        // The avatar is cached under the id, or the mobile number of a profile without one.
        QString owner = user->id.value_or(QString()).trimmed();
        if (owner.isEmpty())
            owner = user->mobileNumber.trimmed();
        if (!owner.isEmpty())
            key = EntityMediaService::entityKey(MediaKind::avatar, owner);
        name = user->fullName.trimmed();
    }
    // Each setter of the picture looks it up again: only on a real change.
    if (m_avatar->params().photoUrl != photo)
        m_avatar->setPhotoUrl(photo);
    if (m_avatar->params().entityKeyName != key)
        m_avatar->setEntityKeyName(key);
    if (m_avatar->params().name != name)
        m_avatar->setName(name);
    m_name->setText(name.isEmpty() ? translate(QStringLiteral("Ledger Manager")) : name);
}

void PinUnlockScreen::setBusy(bool busy, const QString& status)
{
    m_busy = busy;
    if (!status.isEmpty())
        m_status = status;
    refresh();
}

void PinUnlockScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_listening) {
        qApp->installEventFilter(this);
        m_listening = true;
    }
    if (!isPulsing())
        m_pulse->start();
    // The PIN takes the keyboard at once, not whichever button happens to be first.
    m_dots->setFocus(Qt::OtherFocusReason);
    if (!m_started) {
        m_started = true;
        // After the first frame, so the page is on screen before any prompt.
        QTimer::singleShot(0, this, [this] { startDetached(afterFirstFrame()); });
    }
}

void PinUnlockScreen::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stopListening();
}

void PinUnlockScreen::stopListening()
{
    if (m_listening) {
        qApp->removeEventFilter(this);
        m_listening = false;
    }
    m_pulse->stop();
}

bool PinUnlockScreen::modalLayerOpen() const
{
    const auto layers = window()->findChildren<ModalOverlay*>();
    return std::any_of(layers.begin(), layers.end(), [](const ModalOverlay* layer) { return layer->isVisible(); });
}

bool PinUnlockScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // Keys typed into a sheet or dialog over this screen (the recovery address) are theirs.
        bool here = false;
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            here = w->window() == window();
            // A sheet or dialog is a layer of this window; what is typed into it stays there.
            for (QWidget* up = w; up && here; up = up->parentWidget())
                if (qobject_cast<ModalOverlay*>(up))
                    here = false;
        } else if (auto* win = qobject_cast<QWindow*>(watched)) {
            here = win == window()->windowHandle() && !modalLayerOpen();
        }
        if (here)
            return handleKeyEvent(static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

bool PinUnlockScreen::handleKeyEvent(QKeyEvent* event)
{
    if (m_busy || !event || event->type() != QEvent::KeyPress || event->isAutoRepeat())
        return false;
    const qint64 now = Clock::instance().now().toMSecsSinceEpoch();
    const int key = event->key();
    // A key without a code of its own is told apart by what it types.
    const int identity = key == Qt::Key_unknown && !event->text().isEmpty() ? -int(event->text().at(0).unicode()) : key;
    // A key that bounces, or one press seen twice on its way to the window, enters one digit.
    // Only the same key again counts: someone typing a PIN fast presses the next key sooner than
    // a bounce would end, and a clock set back is no bounce.
    const qint64 since = now - m_lastKeyMs;
    if (identity == m_lastKey && since >= 0 && since < kKeyDebounceMs)
        return true;
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        m_lastKeyMs = now;
        m_lastKey = identity;
        keypadDelete();
        return true;
    }
    int digit = -1;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        digit = key - Qt::Key_0;
    } else {
        const QString text = event->text();
        if (text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9')
            digit = text.at(0).unicode() - u'0';
    }
    if (digit < 0)
        return false;
    m_lastKeyMs = now;
    m_lastKey = identity;
    keypadPress(digit);
    return true;
}

void PinUnlockScreen::keypadPress(int digit)
{
    if (m_busy || m_digits.size() >= kPinLength || digit < 0 || digit > 9)
        return;
    m_digits.append(QChar(u'0' + digit));
    refresh();
    if (m_digits.size() == kPinLength)
        startDetached(verifyPin());
}

void PinUnlockScreen::keypadDelete()
{
    if (m_busy || m_digits.isEmpty())
        return;
    m_digits.chop(1);
    refresh();
}

QCoro::Task<> PinUnlockScreen::loadWrongAttempts()
{
    QPointer self(this);
    const int wrong = co_await authProvider().wrongPinAttempts();
    if (self && !m_pinAnswered)
        m_wrongAttempts = wrong;
}

QCoro::Task<> PinUnlockScreen::afterFirstFrame()
{
    QPointer self(this);
    const bool available = co_await authProvider().checkBiometricAvailable();
    if (!self)
        co_return;
    m_biometricAvailable = available;
    refresh();
    const bool prompt = co_await authProvider().promptsBiometricsByItself();
    if (!self || !available || !prompt || !isVisible())
        co_return;
    co_await Clock::instance().sleep(kBiometricDelay);
    if (self && isVisible())
        co_await triggerBiometrics();
}

QCoro::Task<> PinUnlockScreen::verifyPin()
{
    QPointer self(this);
    setBusy(true, kVerifying);
    const QString pin = m_digits;
    // Lets the fourth dot be drawn before the check holds the screen.
    co_await Clock::instance().sleep(kFourthDotDelay);
    if (!self)
        co_return;
    setBusy(true, QStringLiteral("Loading businesses & ledger data..."));
    const bool ok = co_await authProvider().verifyPin(pin);
    if (!self)
        co_return;
    m_pinAnswered = true;
    if (ok) {
        m_wrongAttempts = 0;
        setBusy(true, QStringLiteral("Opening your workspace..."));
        // The unlock has written what it keeps; the home is built on a later turn of the loop,
        // so the window is not held for both at once (and says meanwhile what comes).
        const std::chrono::milliseconds none{0};
        co_await QCoro::sleepFor(none);
        if (!self)
            co_return;
        co_await navigateToDashboard(true);
        co_return;
    }

    ++m_wrongAttempts;
    m_shake = true;
    m_digits.clear();
    setBusy(false);
    m_dots->shake();
    // Only the latest wrong PIN's timer ends the shake.
    const quint64 serial = ++m_shakeSerial;
    Clock::instance().schedule(kShakeFor, this, [this, serial] {
        if (serial == m_shakeSerial)
            m_shake = false;
    });
    if (m_wrongAttempts < kAttemptsBeforeChallenge) {
        SnackBar::show(this,
                       translate(QStringLiteral("Incorrect PIN (%1 left before OTP challenge)")).arg(attemptCount(kAttemptsBeforeChallenge - m_wrongAttempts)),
                       SnackKind::error, 4s, IconKind::lock);
    } else {
        triggerOtpChallenge();
    }
}

void PinUnlockScreen::triggerOtpChallenge()
{
    // The countdown of the attempt before is over.
    SnackBar::dismiss();
    const auto& user = authProvider().state().currentUser;
    const QString email = user ? user->email.trimmed() : QString();

    auto* dialog = new AppDialog(translate(QStringLiteral("Security Challenge")), this);
    dialog->setObjectName("securityChallengeDialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDismissible(false);
    dialog->setTitleIcon(IconKind::shield);
    dialog->setFixedCardWidth(380);
    auto* why = new QLabel(translate(QStringLiteral("Too many wrong attempts, please verify with Email OTP.")), dialog->panel());
    why->setProperty("tvText", "bodyLarge");
    why->setWordWrap(true);
    dialog->contentLayout()->addWidget(why);
    const QString target = email.isEmpty() ? translate(QStringLiteral("your registered email")) : email;
    auto* where = new QLabel(translate(QStringLiteral("A 6-digit OTP will be sent to:")) + QStringLiteral("<br><b>%1</b>").arg(target.toHtmlEscaped()), dialog->panel());
    where->setObjectName("challengeTarget");
    where->setProperty("tvText", "bodyMedium");
    where->setTextFormat(Qt::RichText);
    where->setWordWrap(true);
    dialog->contentLayout()->addWidget(where);
    KitButton* proceed = dialog->addAction(translate(QStringLiteral("PROCEED TO OTP")), ButtonKind::filled);
    proceed->setObjectName("proceedToOtpButton");
    connect(proceed, &QPushButton::clicked, this, [this, dialog, email] {
        dialog->accept();
        startDetached(proceedToOtp(email));
    });
    dialog->open();
}

QCoro::Task<> PinUnlockScreen::proceedToOtp(QString email)
{
    if (email.isEmpty()) {
        routerProvider().go(QStringLiteral("/login"));
        co_return;
    }
    QPointer self(this);
    // The code screen can send again: it opens whatever this send answered.
    co_await authProvider().sendPinChallengeOtp(email);
    if (self)
        routerProvider().go(QStringLiteral("/verify-email-otp"), QVariantMap{{"email", email}, {"isPinChallenge", true}});
}

QCoro::Task<> PinUnlockScreen::navigateToDashboard(bool skipPermissionRefresh)
{
    QPointer self(this);
    const AuthNotifier::Home home = co_await authProvider().homeAfterUnlock(!skipPermissionRefresh);
    if (!self)
        co_return;
    if (home == AuthNotifier::Home::pos) {
        routerProvider().go(QStringLiteral("/pos"));
        co_return;
    }
    SnackBar::show(this, translate(QStringLiteral("Access granted!")), SnackKind::success, 2s, IconKind::check);
    routerProvider().go(QStringLiteral("/dashboard"));
}

QCoro::Task<> PinUnlockScreen::triggerBiometrics()
{
    if (m_biometricRunning)
        co_return;
    QPointer self(this);
    m_biometricRunning = true;
    refresh();
    auto& auth = authProvider();
    // The store keeps its last error; only one set during this check belongs to it.
    int changes = 0;
    auto counter = connect(&auth, &Notifier::changed, this, [&changes] { ++changes; });
    const bool ok = co_await auth.authenticateWithBiometrics();
    if (!self)
        co_return;
    disconnect(counter);
    m_biometricRunning = false;
    refresh();
    if (ok) {
        setBusy(true, QStringLiteral("Biometric verified. Loading your workspace..."));
        co_await navigateToDashboard(false);
        co_return;
    }
    const QString error = changes > 0 ? auth.state().errorMessage.value_or(QString()) : QString();
    if (!error.isEmpty())
        SnackBar::show(this, inScreenLanguage(error), SnackKind::errorDark, 3s, IconKind::warning);
}

QCoro::Task<> PinUnlockScreen::logout()
{
    QPointer self(this);
    m_logout->setEnabled(false);
    const bool signedOut = co_await confirmAndSignOut(this);
    if (!self)
        co_return;
    m_logout->setEnabled(true);
    if (signedOut)
        routerProvider().go(QStringLiteral("/login"));
}

void PinUnlockScreen::openForgotPin()
{
    ForgotPinSheet::open(this, ForgotPinSheet::Variant::unlock);
}

} // namespace tv

#include "moc_pin_unlock_screen.cpp"
