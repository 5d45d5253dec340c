/*
 * Builds the page that tells an owner the account is blocked, and runs its two background jobs:
 * the status check and the opening of helpline links. The constructor lays out the widgets once
 * and has the buttons start coroutines through startDetached. checkStatus() sets and clears the
 * checking state around the store's answer, so a second check cannot overlap, and goes to the
 * login only when the answer is free. Both coroutines can outlive the page, so they hold a
 * QPointer and test it after waiting. restyle() colours labels and frames through one style sheet
 * that finds them by object name or property.
 */
#include "account_blocked_screen.h"

#include "core/config/build_settings.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/url_launcher_plugin.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/auth/services/support_request.h"
#include "features/auth/state/auth_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QDesktopServices>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

namespace tv {

using namespace std::chrono_literals;

namespace {

// The block speaks in the theme's one error red.
QColor blockRed()
{
    // Looked up on each call rather than kept, so the next paint and the next restyle() take the
    // red of the theme then in use.
    return KitTheme::colors().error;
}
constexpr int kShield = 112;

// The red shield at the top; its halo breathes so the page reads as a state, not an error box.
class PulsingShield : public QWidget {
public:
    explicit PulsingShield(QWidget* parent) : QWidget(parent), m_pulse(new QVariantAnimation(this))
    {
        setObjectName("blockedShield");
        setFixedSize(kShield, kShield);
        m_pulse->setStartValue(0.0);
        m_pulse->setEndValue(1.0);
        m_pulse->setDuration(1400);
        m_pulse->setEasingCurve(QEasingCurve::InOutSine);
        // -1 repeats until stop() is called, which hideEvent() does.
        m_pulse->setLoopCount(-1);
        connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            // Out and back within one loop.
            const double t = v.toDouble();
            // A triangle from the eased value: 0.25 gives 0.5, 0.5 gives 1 and 0.75 gives 0.5
            // again. Both ends give 0, so the halo does not jump when the loop starts over.
            m_phase = t < 0.5 ? t * 2 : (1 - t) * 2;
            update();
        });
    }

protected:
    // The pulse runs only while the shield is shown; an endless animation would otherwise keep
    // asking for repaints of a hidden widget.
    void showEvent(QShowEvent*) override { m_pulse->start(); }
    void hideEvent(QHideEvent*) override { m_pulse->stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        QColor halo = blockRed();
        // The alpha swings between 0.10 and 0.18 with the phase.
        halo.setAlphaF(0.10 + 0.08 * m_phase);
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        // Half of 112 is 56, so the radius swings between 48.16 and 56. At its widest the halo
        // just reaches the widget's edge; a larger factor would be clipped.
        const double outer = kShield / 2.0 * (0.86 + 0.14 * m_phase);
        p.drawEllipse(centre, outer, outer);
        QColor core = blockRed();
        core.setAlphaF(0.16);
        p.setBrush(core);
        p.drawEllipse(centre, kShield * 0.34, kShield * 0.34);
        // The icon is about 47 wide, so its corners lie about 33 from the centre, inside the
        // core's radius of about 38.
        const double icon = kShield * 0.42;
        paintIcon(p, IconKind::shieldLock, QRectF(centre.x() - icon / 2, centre.y() - icon / 2, icon, icon), blockRed());
    }

private:
    // A child of the widget, which deletes it.
    QVariantAnimation* m_pulse;
    // Between 0 (halo small and faint) and 1 (halo wide and stronger).
    double m_phase = 0;
};

// Urdu lines read right to left whatever the window's direction. With Urdu chosen the line above
// already says the same in Urdu, so the second one stays hidden.
QLabel* urduLabel(const QString& text, const char* look, QWidget* parent, Qt::Alignment alignment)
{
    QLabel* label = textLabel(text, look, parent, alignment);
    label->setLayoutDirection(Qt::RightToLeft);
    // The style sheet in restyle() picks the Urdu font by this property.
    label->setProperty("tvUrdu", true);
    // An explicit hide on a child stays in force when the page itself is shown later.
    label->setVisible(!localeProvider().state().isUrdu());
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    // restyle() fills the line with the info box's border colour through this name.
    line->setObjectName("blockedDivider");
    line->setFixedHeight(1);
    return line;
}

} // namespace

// Both details are optional. The e-mail serves the status check and both go into the WhatsApp
// link. The check starts out as the sign-in store's and can be swapped through setStatusCheck().
AccountBlockedScreen::AccountBlockedScreen(std::optional<QString> email, std::optional<QString> mobile, QWidget* parent)
    : QWidget(parent),
      m_email(std::move(email)),
      m_mobile(std::move(mobile)),
      m_statusCheck([](std::optional<QString> e) { return authProvider().checkAccountBlockState(std::move(e)); })
{
    setObjectName("AccountBlockedScreen");
    setProperty("tvRole", "page");
    // A plain QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The page itself must be able to hold the focus, or keyPressEvent() would not get the back
    // keys when no child has it.
    setFocusPolicy(Qt::StrongFocus);

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    layout->addWidget(new PulsingShield(column), 0, Qt::AlignHCenter);
    auto* title = textLabel(translate(QStringLiteral("Account Blocked for Security")), "displayMedium", column, Qt::AlignHCenter);
    title->setObjectName("blockedTitle");
    layout->addWidget(title);
    layout->addWidget(urduLabel(QStringLiteral("سیکیورٹی وجوہات کی بنا پر اکاؤنٹ بلاک کر دیا گیا ہے"), "bodyLarge", column, Qt::AlignHCenter));
    layout->addSpacing(8);

    auto* info = new QFrame(column);
    info->setObjectName("blockedInfo");
    auto* infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(16, 14, 16, 14);
    infoColumn->setSpacing(10);
    auto* english = textLabel(translate(QStringLiteral("Account Blocked for security. Please contact support/admin to verify identity.")), "bodyLarge", info);
    english->setObjectName("blockedReason");
    infoColumn->addWidget(english);
    infoColumn->addWidget(divider(info));
    infoColumn->addWidget(urduLabel(QStringLiteral("سیکیورٹی وجوہات کی بنا پر اکاؤنٹ بلاک کر دیا گیا ہے۔ شناخت کی تصدیق کے لیے ہیلپ لائن/ایڈمن سے رابطہ کریں۔"),
                                    "bodyLarge", info, Qt::AlignRight));
    layout->addWidget(info);
    layout->addSpacing(4);

    auto* support = new QFrame(column);
    support->setObjectName("supportCard");
    support->setProperty("tvRole", "card");
    auto* supportColumn = new QVBoxLayout(support);
    supportColumn->setContentsMargins(18, 18, 18, 18);
    supportColumn->setSpacing(10);
    auto* caption = textLabel(translate(QStringLiteral("OFFICIAL HELPLINE & SUPPORT")), "bodyMedium", support, Qt::AlignHCenter);
    caption->setObjectName("supportCaption");
    supportColumn->addWidget(caption);
    auto* number = textLabel(helplineForReading(supportHelplineNumber()), "displayMedium", support, Qt::AlignHCenter);
    number->setObjectName("helplineNumber");
    // Phone numbers keep their left-to-right order in an Urdu window.
    number->setLayoutDirection(Qt::LeftToRight);
    number->setTextInteractionFlags(Qt::TextSelectableByMouse);
    supportColumn->addWidget(number);
    auto* call = new KitButton(translate(QStringLiteral("CALL HELPLINE (کال کریں)")), ButtonKind::filled, IconKind::phone, support);
    call->setObjectName("callHelpline");
    call->setMinimumHeight(46);
    auto* whatsApp = new KitButton(translate(QStringLiteral("WHATSAPP SUPPORT (واٹس ایپ)")), ButtonKind::outlined, IconKind::message, support);
    whatsApp->setObjectName("whatsAppSupport");
    whatsApp->setMinimumHeight(46);
    supportColumn->addWidget(call);
    supportColumn->addWidget(whatsApp);
    layout->addWidget(support);
    layout->addSpacing(4);
    // Without a helpline set for this installation there is nobody to call or write to.
    if (supportHelplineNumber().isEmpty())
        support->hide();

    // Made without text; setChecking(false) at the end of the constructor gives it its label and
    // icon.
    m_check = new KitButton(QString(), ButtonKind::outlined, column);
    m_check->setObjectName("checkUnlocked");
    m_check->setMinimumHeight(46);
    // The text changes to "Checking status..." during a check, so it has to stay readable while
    // the button is busy.
    m_check->setBusyShowsText(true);
    layout->addWidget(m_check);
    auto* toLogin = new KitButton(translate(QStringLiteral("Return to Login Screen")), ButtonKind::text, column);
    toLogin->setObjectName("returnToLogin");
    layout->addWidget(toLogin, 0, Qt::AlignHCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollColumn(column, {.maxWidth = 460, .margins = {20, 28, 20, 28}, .centreVertically = true}));

    // A slot cannot wait for a coroutine, so it is started detached. The link is built at the
    // click, not when the page is made.
    connect(call, &QPushButton::clicked, this, [this] { startDetached(launch(dialLink())); });
    connect(whatsApp, &QPushButton::clicked, this, [this] { startDetached(launch(whatsAppLink())); });
    connect(m_check, &QPushButton::clicked, this, [this] { startDetached(checkStatus()); });
    connect(toLogin, &QPushButton::clicked, this, [] { routerProvider().go(QStringLiteral("/login")); });
    // Called once for the first look, then handed to KitTheme::follow. The widgets it styles are
    // found by name, so it can run again at any time without touching the layout.
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
    setChecking(false);
}

void AccountBlockedScreen::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    QColor tint = blockRed();
    // A dark page needs a stronger tint than a light one for the box to stand out.
    tint.setAlphaF(c.dark ? 0.16f : 0.07f);
    QColor edge = blockRed();
    edge.setAlphaF(0.35f);
    // QColor::name() writes #rrggbb and drops the alpha, so the translucent colours are spelled
    // out with the alpha as a fraction, about 0.35 for the edge.
    auto rgba = [](const QColor& col) {
        return QStringLiteral("rgba(%1, %2, %3, %4)").arg(col.red()).arg(col.green()).arg(col.blue()).arg(col.alphaF());
    };
    // %3 stands twice, for the box border and the divider, and arg() fills both. Passing the four
    // strings in one call replaces them in a single pass.
    setStyleSheet(QStringLiteral("QLabel#blockedTitle { color: %1; }"
                                 "QFrame#blockedInfo { background: %2; border: 1px solid %3; border-radius: 14px; }"
                                 "QFrame#blockedDivider { background: %3; }"
                                 "QLabel[tvUrdu=\"true\"] { font-family: \"Noto Naskh Arabic\"; }"
                                 "QLabel#supportCaption { font-size: 12px; font-weight: 700; letter-spacing: 1px; }"
                                 "QLabel#helplineNumber { color: %4; }")
                      .arg(blockRed().name(), rgba(tint), rgba(edge), c.primary.name()));
}

QString AccountBlockedScreen::dialLink() const
{
    // Dialling and display use separate forms of the same number; the label in the constructor
    // shows the one made for reading.
    return helplineForDialling(supportHelplineNumber());
}

QString AccountBlockedScreen::whatsAppLink() const
{
    // Either detail may be missing: EmailOtpScreen, for one, opens this page with an e-mail but no
    // mobile number.
    return SupportRequest::whatsAppLink(whatsAppChatBase(), supportHelplineNumber(), m_email, m_mobile);
}

// The only place that changes m_checking, so the flag, text, icon and busy look of the button stay
// in step.
void AccountBlockedScreen::setChecking(bool checking)
{
    m_checking = checking;
    m_check->setText(checking ? translate(QStringLiteral("Checking status...")) : translate(QStringLiteral("Check If Admin Unlocked (دوبارہ چیک کریں)")));
    m_check->setLeadingIcon(checking ? std::nullopt : std::optional(IconKind::refresh));
    m_check->setBusy(checking);
}

// Asks whether the block is lifted and acts on one of three answers. Only free leaves the page;
// unknown and blocked each show their own message and stay.
QCoro::Task<> AccountBlockedScreen::checkStatus()
{
    // The flag is set before the first wait, so a second call made meanwhile ends here without
    // asking again.
    if (m_checking)
        co_return;
    QPointer self(this);
    setChecking(true);
    // A blank address names no account, like none at all.
    std::optional<QString> email = m_email;
    // "  " is dropped like a missing address, and the signed-in user's e-mail takes its place.
    // With no user either, the check receives nullopt.
    if (!email || email->trimmed().isEmpty()) {
        email.reset();
        if (const auto& user = authProvider().state().currentUser)
            email = user->email;
    }
    // Starting from blocked means a throw below ends in the "still blocked" message and never in
    // the login.
    AccountBlockCheck answer = AccountBlockCheck::blocked;
    try {
        answer = co_await m_statusCheck(email);
    } catch (...) {
        // The store answers rather than throws; should it ever throw, the block stands.
    }
    // The page may have been destroyed during the wait, and setChecking() would then touch a
    // deleted button.
    if (!self)
        co_return;
    setChecking(false);
    if (answer == AccountBlockCheck::unknown) {
        SnackBar::show(this,
                       translate(QStringLiteral("This address is not known as an account. Please contact helpline to verify identity.\n"
                                                "یہ پتہ کسی اکاؤنٹ کا معلوم نہیں۔ برائے مہربانی ہیلپ لائن سے رابطہ کریں۔")),
                       SnackKind::error, 4s);
        co_return;
    }
    if (answer == AccountBlockCheck::free) {
        SnackBar::show(this, translate(QStringLiteral("Account unblocked by Admin! You can now log in.\nاکاؤنٹ ان بلاک کر دیا گیا ہے۔")),
                       SnackKind::success, 4s, IconKind::check);
        // Navigation comes last; nothing after it touches the page.
        routerProvider().go(QStringLiteral("/login"));
        co_return;
    }
    // Reached for blocked, and also after a throw, since the answer then kept its first value.
    SnackBar::show(this,
                   translate(QStringLiteral("Account is still blocked. Please contact helpline to verify identity.\n"
                                            "اکاؤنٹ ابھی بھی بلاک ہے۔ برائے مہربانی ہیلپ لائن سے رابطہ کریں۔")),
                   SnackKind::error, 4s);
}

// The link is taken by value so that it lives in the coroutine while the caller's temporary is
// gone.
QCoro::Task<> AccountBlockedScreen::launch(QString link)
{
    QPointer self(this);
    const QUrl url(link);
    bool opened = false;
    // A registered launcher plugin gets the link first; without one, Qt's desktop service opens
    // it, and an invalid link counts as not opened.
    if (auto* launcher = PluginRegistry::instance().get<UrlLauncherPlugin>(plugin_names::urlLauncher))
        opened = co_await launcher->launch(url);
    else
        opened = url.isValid() && QDesktopServices::openUrl(url);
    // The message needs the page, so a page closed during the launch ends this silently.
    if (!opened && self) {
        // QUrl keeps schemes in lower case, so this plain comparison is enough. A link with any
        // other scheme gets the WhatsApp text.
        const bool call = url.scheme() == QLatin1String("tel");
        SnackBar::show(this,
                       call ? translate(QStringLiteral("This PC cannot make phone calls, so please call the helpline from your phone."))
                            : translate(QStringLiteral("WhatsApp cannot be opened on this PC, so please message the helpline from your phone.")),
                       SnackKind::error);
    }
}

void AccountBlockedScreen::keyPressEvent(QKeyEvent* event)
{
    // The back step has nowhere to go from here.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        // An accepted key event does not travel on to the parent, so no outer page can take it as
        // a step back. Other keys go to the base class as usual.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tv

#include "moc_account_blocked_screen.cpp"
