/*
 * Builds the signed-out entry page and runs a sign-in of one or two steps: a mobile number, then a
 * six-digit code if the auth store asks for one. submitNumber() fixes the number in m_number and
 * signIn() passes it to the store, whose answer opens the workspace, turns the card to the code
 * page or shows a failure. verifyCode() ends in the same openWorkspace(), and a resend is signIn()
 * again with the kept number. m_busy lets one request run at a time, and m_step decides which part
 * of the card shows it. A separate timeline fades the parts in.
 */
#include "login_screen.h"
#include "features/auth/widgets/pair_device_sheet.h"

#include "core/providers/business_list.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/talvoro_logo.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/auth/services/auth_form_validator.h"
#include "features/auth/services/mobile_formatter.h"
#include "features/auth/services/screen_message.h"
#include "features/auth/services/resend_countdown.h"
#include "features/auth/widgets/busy_overlay.h"
#include "features/auth/widgets/code_entry_panel.h"
#include "features/auth/widgets/forgot_pin_sheet.h"
#include "features/auth/widgets/link_button.h"
#include "features/auth/widgets/pin_code_field.h"
#include "features/auth/widgets/sign_out_flow.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>

#include <cmath>

namespace tv {

using namespace std::chrono_literals;

namespace {

constexpr int kLoginColumnWidth = 420;
constexpr int kLogoSide = 84;
// The card rises by this much; at rest the same room separates it from the line below.
constexpr double kCardRise = 28;
// Longer than the last fade, which ends at 450 + 400 = 850 ms, so every part is at rest when the
// timeline stops. A part timed past this value would freeze half faded.
constexpr double kEntranceMs = 1100;

QString numberLine()
{
    return translate(QStringLiteral("Enter registered mobile to access your ledger"));
}

// The account's address is not shown before the code has proved the number's owner.
QString codeLine()
{
    return CodeEntryPanel::emailPrompt(translate(QStringLiteral("the e-mail address of this account")));
}

// 0 before start, 1 after start + length, eased out in between.
double eased(double t, double start, double length)
{
    // The clamp keeps the curve flat outside its window. With start 200 and length 400, t = 300
    // gives x = 0.25 and a result of 1 - 0.75^3, about 0.58. The length must not be 0.
    const double x = std::clamp((t - start) / length, 0.0, 1.0);
    return 1 - std::pow(1 - x, 3);
}

// The logo's entrance overshoots a little before it settles.
double backOut(double x)
{
    // At x = 0 the terms cancel to 0, and at x = 1 both powers vanish and leave 1. In between the
    // curve passes 1: x = 0.5 gives 1 - 0.338 + 0.425, about 1.09. c3 has to stay c1 + 1, or the
    // curve no longer begins at 0.
    const double c1 = 1.70158, c3 = c1 + 1;
    return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2);
}

// The application logo in its rounded square, scaled and faded by the entrance.
class LogoMark : public QWidget {
public:
    explicit LogoMark(QWidget* parent) : QWidget(parent) { setFixedSize(kLogoSide, kLogoSide); }
    // paintEvent() applies both values itself, so the logo carries no opacity effect and must not
    // be given to fade().
    void setEntrance(double scale, double opacity)
    {
        m_scale = scale;
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(m_opacity);
        // The origin moves to the middle before scaling, so the logo grows from its centre, and
        // box runs from -42 to 42 on both axes. With the two calls swapped, the offset would be
        // scaled too and the logo would slide in from the corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(m_scale, m_scale);
        const QRectF box(-kLogoSide / 2.0, -kLogoSide / 2.0, kLogoSide, kLogoSide);
        QPainterPath clip;
        clip.addRoundedRect(box, 20, 20);
        p.setClipPath(clip);
        p.drawImage(box, talvoroLogo());
    }

private:
    double m_scale = 0;
    double m_opacity = 0;
};

// Takes only widgets that went through fading(): the cast is unchecked, and a widget without an
// effect would give a null pointer here.
void fade(QWidget* widget, double opacity)
{
    auto* effect = static_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    effect->setOpacity(opacity);
    // A finished fade paints directly, crisp and without the off-screen copy.
    effect->setEnabled(opacity < 1);
}

// Starts at opacity 0, so the widget stays unseen until its turn in the entrance. The widget owns
// the effect.
QWidget* fading(QWidget* widget)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    return widget;
}

} // namespace

// The order at the end matters. applyEntrance(0) needs all the fading parts to exist, and
// restyle() finds the card by name, which works only once the column has been placed under this
// screen.
LoginScreen::LoginScreen(QWidget* parent)
    : QWidget(parent), m_countdown(new ResendCountdown(this)), m_entrance(new QVariantAnimation(this))
{
    setObjectName("LoginScreen");
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);

    auto* column = new QWidget;
    column->setMaximumWidth(kLoginColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* logo = new LogoMark(column);
    logo->setObjectName("loginLogo");
    m_logo = logo;
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    // The brand's name, the same in every language; the capitals are the font's.
    auto* title = textLabel(QStringLiteral("Talvoro"), "displayMedium", column, Qt::AlignHCenter);
    title->setObjectName("brandTitle");
    // Starts from the label's own font, so only the capitals and the spacing differ from its text
    // style.
    QFont spaced = title->font();
    spaced.setCapitalization(QFont::AllUppercase);
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    title->setFont(spaced);
    m_title = fading(title);
    layout->addWidget(title);
    layout->addSpacing(4);
    auto* tagline = textLabel(translate(QStringLiteral("AI-Powered Smart Digital Ledger")), "bodyMedium", column, Qt::AlignHCenter);
    tagline->setObjectName("brandTagline");
    m_tagline = fading(tagline);
    layout->addWidget(tagline);
    layout->addSpacing(24);

    // The card rises into place inside a holder of constant height, so nothing below it moves.
    auto* holder = new QWidget(column);
    holder->setObjectName("cardHolder");
    auto* holderLayout = new QVBoxLayout(holder);
    auto* card = new QFrame(holder);
    card->setObjectName("loginCard");
    card->setProperty("tvRole", "card");
    // Qt keeps one graphics effect per widget and deletes the old one when another is set. The
    // shadow therefore sits on the card and the fade on its holder.
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 6);
    card->setGraphicsEffect(shadow);
    holderLayout->addWidget(card);
    m_card = fading(holder);
    layout->addWidget(holder);
    holderLayout->setContentsMargins(0, 0, 0, int(kCardRise));

    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(22, 24, 22, 22);
    cardColumn->setSpacing(0);
    auto* heading = textLabel(translate(QStringLiteral("Secure Login")), "title", card);
    heading->setObjectName("cardTitle");
    cardColumn->addWidget(heading);
    cardColumn->addSpacing(6);
    m_stepLine = textLabel(numberLine(), "bodyMedium", card);
    m_stepLine->setObjectName("stepLine");
    cardColumn->addWidget(m_stepLine);
    cardColumn->addSpacing(16);
    auto* divider = new QFrame(card);
    divider->setObjectName("cardDivider");
    divider->setFixedHeight(1);
    cardColumn->addWidget(divider);
    cardColumn->addSpacing(18);
    // The order of the pages counts: showNumberStep() selects index 0 and showCodeStep() index 1.
    // Both are built without a parent, and the stack takes ownership of them.
    m_steps = new QStackedWidget(card);
    m_steps->addWidget(buildNumberPage());
    m_steps->addWidget(buildCodePage());
    cardColumn->addWidget(m_steps);

    const auto [registerRow, registerNow] =
        sentenceWithLink(translate(QStringLiteral("Don't have a ledger profile? ")), translate(QStringLiteral("Register Now")), column);
    registerNow->setObjectName("registerNowLink");
    m_register = fading(registerRow);
    layout->addWidget(registerRow);
    layout->addSpacing(12);
    auto* pair = new KitButton(translate(QStringLiteral("Pair via PIN / QR")), ButtonKind::outlined, IconKind::devices, column);
    pair->setObjectName("pairDeviceButton");
    m_pair = fading(pair);
    layout->addWidget(pair);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollColumn(column, {.maxWidth = kLoginColumnWidth, .margins = {16, 28, 16, 28}, .centreVertically = true}));

    m_overlay = new BusyOverlay(QStringLiteral("Signing In..."), QStringLiteral("Verifying account & loading your ledger..."), this);

    connect(registerNow, &QPushButton::clicked, this, [] { routerProvider().go(QStringLiteral("/signup")); });
    connect(pair, &QPushButton::clicked, this, [this] { PairDeviceSheet::open(this); });

    // The value runs evenly from 0 to 1100 over 1100 ms, so applyEntrance() receives the elapsed
    // time in milliseconds.
    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(kEntranceMs);
    m_entrance->setDuration(int(kEntranceMs));
    connect(m_entrance, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { applyEntrance(v.toDouble()); });
    applyEntrance(0);

    setFocusProxy(m_mobile);
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
}

// Enter in the field and the button both end in submitNumber(), whose m_busy check drops the
// second of two quick requests.
QWidget* LoginScreen::buildNumberPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_mobile = new LabeledField({.label = translate(QStringLiteral("Mobile Number")),
                                 .hint = QStringLiteral("300-1234567"),
                                 .icon = IconKind::phone,
                                 .submitOnEnter = true,
                                 .prefix = MobileFormatter::kCountryPrefix},
                                page);
    m_mobile->setObjectName("mobileField");
    m_mobile->setFormatter(&MobileFormatter::formatEditUpdate);
    m_mobile->setRule(&AuthFormValidator::loginMobile);
    m_mobile->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(m_mobile);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_remember = new QCheckBox(translate(QStringLiteral("Remember")), page);
    m_remember->setObjectName("rememberBox");
    // Ticked from the start. signIn() reads the box once, before it waits, so a later click does
    // not alter a request under way.
    m_remember->setChecked(true);
    m_remember->setCursor(Qt::PointingHandCursor);
    m_forgot = linkButton(translate(QStringLiteral("Forgot PIN?")), page);
    m_forgot->setObjectName("forgotPinLink");
    row->addWidget(m_remember);
    row->addStretch(1);
    row->addWidget(m_forgot);
    column->addLayout(row);
    column->addSpacing(4);

    m_access = new KitButton(translate(QStringLiteral("SECURE ACCESS")), ButtonKind::filled, page);
    m_access->setObjectName("secureAccessButton");
    column->addWidget(m_access);

    connect(m_mobile, &LabeledField::submitted, this, &LoginScreen::submitNumber);
    connect(m_access, &QPushButton::clicked, this, &LoginScreen::submitNumber);
    connect(m_forgot, &QPushButton::clicked, this, [this] { ForgotPinSheet::open(this, ForgotPinSheet::Variant::signIn); });
    return page;
}

QWidget* LoginScreen::buildCodePage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The same code entry, wording and wait as the full code page, inside this card.
    m_codePanel = new CodeEntryPanel({.codeLength = kCodeLength,
                                      .confirmText = CodeEntryPanel::kConfirmEmailCode,
                                      .resendPrompt = CodeEntryPanel::kEmailResendPrompt,
                                      .embedded = true},
                                     page);
    // The field and the confirm button belong to the panel; the pointers kept here last only as
    // long as it does.
    m_code = m_codePanel->codeField();
    m_code->setObjectName("loginCodeField");
    m_verify = m_codePanel->confirmButton();
    m_verify->setObjectName("verifyCodeButton");
    m_verify->setEnabled(false);
    column->addWidget(m_codePanel);

    m_otherNumber = linkButton(translate(QStringLiteral("Use another number")), page);
    m_otherNumber->setObjectName("otherNumberLink");
    column->addWidget(m_otherNumber, 0, Qt::AlignHCenter);

    // The last tick is kept, because refreshResend() also runs when nothing has ticked, such as
    // when a request begins or ends.
    connect(m_countdown, &ResendCountdown::ticked, this, [this](int left) {
        m_resendLeft = left;
        refreshResend();
    });
    // The sixth digit sends the code by itself: with five the button is disabled, with six it is
    // enabled and verifyCode() starts. During a request the button is left alone, and
    // setBusy(false) brings it up to date afterwards.
    connect(m_code, &PinCodeField::pinChanged, this, [this] {
        if (!m_busy)
            m_verify->setEnabled(m_code->isComplete());
        if (m_code->isComplete())
            startDetached(verifyCode());
    });
    // Enter or the button may follow closely on the automatic start. A QCoro task runs at once up
    // to its first wait, and verifyCode() sets m_busy before that, so the later call returns
    // without a second request.
    connect(m_code, &PinCodeField::submitted, this, [this] { startDetached(verifyCode()); });
    connect(m_codePanel, &CodeEntryPanel::confirmRequested, this, [this] { startDetached(verifyCode()); });
    connect(m_codePanel, &CodeEntryPanel::resendRequested, this, [this] {
        // With 12 seconds left the request is ignored, and without a kept number there is nothing
        // to ask for. If the store sends another code, signIn() passes through showCodeStep()
        // again and the wait restarts at 60.
        if (!m_busy && m_resendLeft == 0 && !m_number.isEmpty())
            startDetached(signIn());
    });
    connect(m_otherNumber, &QPushButton::clicked, this, &LoginScreen::showNumberStep);
    return page;
}

void LoginScreen::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    // A style sheet cannot colour a drop shadow, so the effect gets its colour directly. The cast
    // relies on the constructor having put this kind of effect on loginCard.
    static_cast<QGraphicsDropShadowEffect*>(findChild<QFrame*>("loginCard")->graphicsEffect())->setColor(c.cardShadow);
    setStyleSheet(QStringLiteral("QFrame#cardDivider { background: %1; border: none; }"
                                 "QCheckBox#rememberBox { font-size: 14px; color: %2; spacing: 8px; }")
                      .arg(c.fieldBorder.name(), c.bodyLarge.name()));
}

void LoginScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A finished run stays at 1100 ms, so showing the page again does not replay the entrance, and
    // a running one is not restarted.
    if (m_entrance->state() == QAbstractAnimation::Stopped && m_entrance->currentTime() == 0)
        m_entrance->start();
}

void LoginScreen::finishAnimations()
{
    // The timeline is left at its end and not at 0, because showEvent() takes a stopped timeline
    // at 0 for one that has yet to run.
    m_entrance->stop();
    m_entrance->setCurrentTime(m_entrance->duration());
    applyEntrance(kEntranceMs);
}

// Works out the whole look from t alone, with nothing carried over from the call before, so a jump
// to the end gives the same picture as a full run. Each part has its own window: the title fades
// from 200 to 600 ms, the pairing button from 450 to 850.
void LoginScreen::applyEntrance(double t)
{
    static_cast<LogoMark*>(m_logo)->setEntrance(backOut(std::clamp(t / 500, 0.0, 1.0)), eased(t, 0, 400));
    fade(m_title, eased(t, 200, 400));
    fade(m_tagline, eased(t, 300, 400));
    fade(m_card, eased(t, 0, 500));
    // The top and bottom margins add up to 28 throughout, which keeps the holder's height
    // constant. At t = 200 the eased value is 1 - (2/3)^3, about 0.704, so rise is 28 * 0.296,
    // rounded to 8, and the bottom margin is 20.
    const int rise = int(std::lround(kCardRise * (1 - eased(t, 0, 600))));
    m_card->layout()->setContentsMargins(0, rise, 0, int(kCardRise) - rise);
    fade(m_register, eased(t, 400, 400));
    fade(m_pair, eased(t, 450, 400));
}

void LoginScreen::submitNumber()
{
    if (m_busy)
        return;
    if (!m_mobile->validate())
        return;
    // Only a widget inside this screen loses the focus; one elsewhere keeps it.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // Stored only after validation. Resends use this copy and not the field.
    m_number = MobileFormatter::internationalNumber(m_mobile->text());
    startDetached(signIn());
}

// Serves the first request and the resend, so it can start on either step, and a refusal leaves
// the card where it was. It does not test m_busy itself; its callers do that first.
QCoro::Task<> LoginScreen::signIn()
{
    // The screen can be deleted while the coroutine waits. self is then null, so it is tested
    // after the wait before any member is touched.
    QPointer self(this);
    setBusy(true);
    auto& auth = authProvider();
    const QString number = m_number;
    const bool remember = m_remember->isChecked();
    const auto answer = co_await auth.loginWithMobile(number, remember);
    if (!self)
        co_return;
    switch (answer) {
    case AuthNotifier::LoginStep::signedIn:
        // Busy stays on here, and openWorkspace() ends it once the businesses are loaded. The
        // other two answers end it at once.
        co_await openWorkspace();
        co_return;
    case AuthNotifier::LoginStep::codeSent:
        setBusy(false);
        showCodeStep();
        co_return;
    case AuthNotifier::LoginStep::refused:
        setBusy(false);
        showFailure();
        co_return;
    }
}

QCoro::Task<> LoginScreen::verifyCode()
{
    // An incomplete code can arrive here through Enter, so it ends quietly, without a message.
    if (m_busy || !m_code->isComplete())
        co_return;
    QPointer self(this);
    setBusy(true);
    auto& auth = authProvider();
    // The code and the question are held in the coroutine's own frame, so they last until the
    // store has answered, whatever happens to the field.
    const QString code = m_code->pin();
    AuthNotifier::DiscardConfirm confirm = discardConfirm();
    const bool verified = co_await auth.verifyMobileCode(code, confirm);
    if (!self)
        co_return;
    if (verified) {
        co_await openWorkspace();
        co_return;
    }
    setBusy(false);
    // Cleared, so the next six digits are a fresh try.
    m_code->clear();
    m_code->setFocus();
    showFailure();
}

QCoro::Task<> LoginScreen::openWorkspace()
{
    QPointer self(this);
    auto& businesses = businessListProvider();
    co_await businesses.loadBusinesses();
    if (!self)
        co_return;
    // Busy ends before the route changes, so no member of this screen is used after go().
    setBusy(false);
    routerProvider().go(QStringLiteral("/pin-unlock"));
}

AuthNotifier::DiscardConfirm LoginScreen::discardConfirm()
{
    // Asked by the store before it drops this PC's unsent changes of another account.
    return discardAsker(this, QStringLiteral("Signing in to another account"), QStringLiteral("Sign In Anyway"));
}

void LoginScreen::showFailure()
{
    // The reason is read from the store's current state, so this has to run before another request
    // changes it. A missing reason, or one of spaces only, gives the general text.
    const QString why = authProvider().state().errorMessage.value_or(QString()).trimmed();
    SnackBar::show(this, why.isEmpty() ? translate(QStringLiteral("Login failed.")) : inScreenLanguage(why), SnackKind::error, 4s, IconKind::warning);
}

// On the number step the wait shows on the access button, on the code step on the panel through
// refreshResend(). The overlay is switched on for both.
void LoginScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_access->setBusy(busy && m_step == Step::number);
    if (!busy)
        m_verify->setEnabled(m_code->isComplete());
    m_overlay->setActive(busy);
    refreshResend();
}

void LoginScreen::showCodeStep()
{
    m_step = Step::code;
    m_steps->setCurrentIndex(1);
    m_stepLine->setText(codeLine());
    // After a resend the card is already on this page, so digits typed for the earlier code are
    // dropped here.
    m_code->clear();
    m_verify->setEnabled(false);
    m_countdown->start(kResendWaitSeconds);
    m_code->setFocus();
}

void LoginScreen::showNumberStep()
{
    m_step = Step::number;
    m_steps->setCurrentIndex(0);
    m_stepLine->setText(numberLine());
    m_number.clear();
    m_code->clear();
    m_countdown->stop();
    // Set by hand, so the display does not depend on a last tick from the stopped countdown.
    m_resendLeft = 0;
    refreshResend();
    m_mobile->setFocus();
}

// Reads m_resendLeft, m_busy and m_step as they stand, so callers write them first. The link to
// another number is off during a request, as leaving the step would empty m_number while an answer
// is still due.
void LoginScreen::refreshResend()
{
    m_codePanel->setSecondsLeft(m_resendLeft);
    m_codePanel->setBusy(m_busy && m_step == Step::code);
    m_otherNumber->setEnabled(!m_busy);
}

} // namespace tv

#include "moc_login_screen.cpp"
