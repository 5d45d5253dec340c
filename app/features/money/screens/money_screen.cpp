/*
 * Shows the wallet tab's "coming soon" page: a header with the active business and a phone number,
 * a scrolling body with an animated emblem and four feature cards, and the tab bar below. The
 * constructor builds everything once, with the theme and language of that moment. After that two
 * things change the page: the pulse animation, which rescales the emblem, and the business
 * notifier, which runs refresh() to rewrite the header's name and phone. refresh() uses the header
 * widgets, so it may run only once they exist.
 */
#include "money_screen.h"

#include "core/config/build_settings.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/theme/theme_notifier.h"
#include "core/utils/async.h"
#include "core/utils/start_only.h"
#include "core/utils/two_line_caption.h"
#include "core/widgets/icons.h"
#include "core/widgets/page_registry.h"
#include "features/shell/widgets/mobile_tab_bar.h"
#include "core/widgets/snack_bar.h"
#include "features/business/state/business_notifier.h"
#include "features/shell/widgets/app_drawer.h"
#include "features/shell/widgets/business_selection_sheet.h"
#include "l10n/translate.h"

#include <QtCore/QSequentialAnimationGroup>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The same brand colour is written out again as #5F5AF6 and rgba(95,90,246) in the header's and
// the pill's style sheets; a change here has to be made there too.
const QColor kBrand(0x5F, 0x5A, 0xF6);
const QColor kViolet(0x7C, 0x3A, 0xED);
const QColor kCyan(0x06, 0xB6, 0xD4);
const QColor kGreen(0x10, 0xB9, 0x81);

// The wallet badge: a round gradient with a soft glow and a green sparkle, breathing in and out.
class WalletEmblem : public QWidget {
public:
    explicit WalletEmblem(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("walletEmblem"));
        // The size stays fixed while the drawing breathes, so the layout around it never moves. At
        // the peak scale of 1.05 the glow's radius is 48 * 1.05 * 1.5 = 75.6 px, about half of
        // 150; a larger peak needs a larger widget.
        setFixedSize(150, 150);
    }
    void setScale(double scale)
    {
        m_scale = scale;
        update();
    }
    double scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Converting to QRectF first gives the true middle, (75, 75); the integer QRect::center()
        // would give (74, 74).
        const QPointF c = QRectF(rect()).center();
        const double r = 48 * m_scale;
        QRadialGradient glow(c, r * 1.5);
        // Inside the first stop a gradient keeps that stop's colour. The stop lies at 0.6 * 1.5r =
        // 0.9r, so the fade begins just under the disc's edge and what shows is a ring running out
        // to clear at 1.5r.
        glow.setColorAt(0.6, QColor(kBrand.red(), kBrand.green(), kBrand.blue(), 70));
        glow.setColorAt(1.0, QColor(kBrand.red(), kBrand.green(), kBrand.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, r * 1.5, r * 1.5);
        QLinearGradient fill(c - QPointF(r, r), c + QPointF(r, r));
        fill.setColorAt(0, kBrand);
        fill.setColorAt(0.5, kViolet);
        fill.setColorAt(1, kCyan);
        p.setBrush(fill);
        p.drawEllipse(c, r, r);
        // The icon's square has side r and is centred on c, so it grows and shrinks with the disc.
        paintIcon(p, IconKind::wallet, QRectF(c - QPointF(r * 0.5, r * 0.5), QSizeF(r, r)), Qt::white);
        p.setBrush(kGreen);
        // The offset puts the dot on the disc's upper right rim: 0.72r both ways is about 1.02r
        // from the centre, or 48.9 px against a radius of 48 at scale 1.
        p.drawEllipse(c + QPointF(r * 0.72, -r * 0.72), 7 * m_scale, 7 * m_scale);
    }

private:
    double m_scale = 1.0;
};

// One card's content. The texts are English source strings, translated when featureCard() builds
// the labels.
struct FeatureCard {
    const char* title;
    const char* subtitle;
    IconKind icon;
    QColor colour;
};

// Builds one card and copies what it needs out of f, so the caller's array may go once this
// returns.
QWidget* featureCard(const FeatureCard& f, bool dark, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("walletFeatureCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector by object name keeps the border and background on the card itself; a bare rule
    // would be inherited by the labels inside.
    card->setStyleSheet(QStringLiteral("#walletFeatureCard { background: %1; border: 1px solid %2; border-radius: 16px; }")
                            .arg(dark ? QStringLiteral("#1F2937") : QStringLiteral("#FFFFFF"), dark ? QStringLiteral("#374151") : QStringLiteral("#E5E7EB")));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto* badge = new QLabel(card);
    QColor tint = f.colour;
    tint.setAlphaF(0.14);
    badge->setFixedSize(38, 38);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(makeIcon(f.icon, f.colour).pixmap(22, 22));
    // HexArgb keeps the tint's alpha. The plain name() would drop it and leave a solid square of
    // the icon's own colour, on which the icon would vanish.
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(tint.name(QColor::HexArgb)));
    column->addWidget(badge);
    auto* title = new QLabel(translate(QString::fromUtf8(f.title)), card);
    title->setObjectName(QStringLiteral("walletFeatureTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13px; color: %1; background: transparent;")
                             .arg(dark ? QStringLiteral("#F9FAFB") : QStringLiteral("#111827")));
    column->addWidget(title);
    auto* subtitle = new QLabel(translate(QString::fromUtf8(f.subtitle)), card);
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("font-size: 11px; color: %1; background: transparent;").arg(dark ? QStringLiteral("#9CA3AF") : QStringLiteral("#6B7280")));
    column->addWidget(subtitle);
    // Cards in one row share a height; the stretch collects the spare room at the bottom so that
    // badge and texts stay at the top.
    column->addStretch(1);
    return card;
}

// Fades the widget in while it rises, after the delay.
void riseIn(QWidget* w, int delayMs, int durationMs, QObject* owner)
{
    // The effect is put on at opacity 0 before the pause starts, so the widget does not show
    // early. Only the opacity is animated; the position stays with the layout.
    auto* effect = new QGraphicsOpacityEffect(w);
    effect->setOpacity(0);
    w->setGraphicsEffect(effect);
    auto* group = new QSequentialAnimationGroup(owner);
    // The group runs its parts in the order they are added, so the pause must come before the
    // fade. A delay of 300 with a duration of 600 ends 900 ms after the start.
    group->addPause(delayMs);
    auto* fade = new QPropertyAnimation(effect, "opacity", group);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(durationMs);
    group->addAnimation(fade);
    // Once shown the effect goes: an opacity effect repaints its widget off-screen every frame.
    QObject::connect(group, &QAbstractAnimation::finished, w, [w] { w->setGraphicsEffect(nullptr); });
    // The group deletes itself when done; owner deletes it if the page goes first.
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

MoneyScreen::MoneyScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("moneyScreen"));
    // Read once for all the colours below. refresh() changes no colours, so a page already built
    // keeps the theme it was built with.
    const bool dark = isDarkProvider();
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#moneyScreen { background: %1; }").arg(dark ? QStringLiteral("#0B1120") : QStringLiteral("#F8FAFC")));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("walletHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    // Qt reads eight hex digits alpha first: the last stop's D9 is 217 of 255, about 85 percent,
    // so the page's background shows through a little towards the bottom right.
    header->setStyleSheet(QStringLiteral("#walletHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #FF5F5AF6, stop:1 #D95F5AF6); }"));
    auto* headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(12, 12, 12, 12);
    auto* chip = new QFrame(header);
    chip->setObjectName(QStringLiteral("walletBusinessChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(QStringLiteral("#walletBusinessChip { background: rgba(255,255,255,0.18); border-radius: 18px; }"));
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(6, 2, 10, 2);
    auto* menu = new QToolButton(chip);
    menu->setObjectName(QStringLiteral("walletMenu"));
    menu->setIcon(makeIcon(IconKind::menu, Qt::white));
    menu->setAutoRaise(true);
    menu->setToolTip(translate(QStringLiteral("Menu")));
    connect(menu, &QToolButton::clicked, this, [this] { AppDrawer::open(this); });
    chipRow->addWidget(menu);
    auto* divider = new QFrame(chip);
    divider->setFixedSize(1, 18);
    divider->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.4);"));
    chipRow->addWidget(divider);
    auto* switcher = m_switch = new QPushButton(chip);
    switcher->setObjectName(QStringLiteral("walletBusinessSwitch"));
    switcher->setFlat(true);
    switcher->setCursor(Qt::PointingHandCursor);
    switcher->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto* switchRow = new QHBoxLayout(switcher);
    switchRow->setContentsMargins(4, 0, 0, 0);
    m_businessName = new QLabel(switcher);
    m_businessName->setObjectName(QStringLiteral("walletBusinessName"));
    m_businessName->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: transparent;"));
    // Mouse events pass through the name and the arrow to the button beneath, so the whole chip
    // part reacts as one button.
    m_businessName->setAttribute(Qt::WA_TransparentForMouseEvents);
    switchRow->addWidget(m_businessName);
    auto* arrow = new QLabel(switcher);
    arrow->setPixmap(makeIcon(IconKind::arrowDown, Qt::white).pixmap(16, 16));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    switchRow->addWidget(arrow);
    // This holds only until the refresh() at the end of the constructor sets the minimum from the
    // layout's size hint.
    switcher->setMinimumSize(80, 30);
    connect(switcher, &QPushButton::clicked, this, [this] { BusinessSelectionSheet::show(this); });
    chipRow->addWidget(switcher);
    headRow->addWidget(chip);
    headRow->addStretch(1);
    m_phone = new QLabel(header);
    m_phone->setObjectName(QStringLiteral("walletPhone"));
    m_phone->setStyleSheet(QStringLiteral("color: white; font-size: 12px; font-weight: bold; background: rgba(255,255,255,0.18); border-radius: 12px; padding: 4px 10px;"));
    headRow->addWidget(m_phone);
    auto* help = new QToolButton(header);
    help->setObjectName(QStringLiteral("walletHelp"));
    help->setIcon(makeIcon(IconKind::help, Qt::white));
    help->setAutoRaise(true);
    help->setToolTip(translate(QStringLiteral("Help")));
    connect(help, &QToolButton::clicked, this, [this] {
        SnackBar::show(this, translate(QStringLiteral("Talvoro Wallet Support: Coming Soon!")), SnackKind::info, std::chrono::seconds(4));
    });
    headRow->addWidget(help);
    outer->addWidget(header);

    // Made without a parent because the scroll area takes ownership in setWidget() below.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("walletBody"));
    body->setStyleSheet(QStringLiteral("#walletBody { background: transparent; }"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 24, 20, 24);
    column->setSpacing(14);
    auto* emblem = new WalletEmblem(body);
    column->addWidget(emblem, 0, Qt::AlignHCenter);
    // One breath lasts 4400 ms: 1.0 up to 1.05 at 2200 ms and back. Start and end are equal, so
    // the endless loop has no jump. The easing bends the whole run, not each half: after 1100 ms
    // its progress is about 0.146, which gives a scale of about 1.015.
    m_pulse = new QVariantAnimation(this);
    m_pulse->setStartValue(1.0);
    m_pulse->setKeyValueAt(0.5, 1.05);
    m_pulse->setEndValue(1.0);
    m_pulse->setDuration(4400);
    m_pulse->setEasingCurve(QEasingCurve::InOutSine);
    m_pulse->setLoopCount(-1);
    // With the emblem as context object the connection ends when the emblem is deleted, so the
    // captured pointer is not used after that.
    connect(m_pulse, &QVariantAnimation::valueChanged, emblem, [emblem](const QVariant& v) { emblem->setScale(v.toDouble()); });

    auto* pill = new QLabel(translate(QStringLiteral("DIGITAL WALLET & PAYMENTS")), body);
    pill->setObjectName(QStringLiteral("walletPill"));
    pill->setStyleSheet(QStringLiteral("color: #5F5AF6; background: rgba(95,90,246,0.12); border-radius: 12px; padding: 4px 12px; font-size: 11px; font-weight: bold;"));
    column->addWidget(pill, 0, Qt::AlignHCenter);
    auto* heading = new QLabel(translate(QStringLiteral("Coming Soon")), body);
    heading->setObjectName(QStringLiteral("walletHeading"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font-size: 32px; font-weight: 900; color: %1; background: transparent;").arg(dark ? QStringLiteral("#F9FAFB") : QStringLiteral("#111827")));
    column->addWidget(heading);
    auto* paragraph = new QLabel(translate(QStringLiteral("We are crafting a high-speed digital wallet for Talvoro. Soon you will be able to collect payments via JazzCash & "
                                                          "EasyPaisa, pay supplier bills, and manage cash flow with instant auto-reconciliation.")),
                                 body);
    paragraph->setObjectName(QStringLiteral("walletParagraph"));
    paragraph->setWordWrap(true);
    paragraph->setAlignment(Qt::AlignCenter);
    paragraph->setStyleSheet(QStringLiteral("font-size: 13px; color: %1; background: transparent;").arg(dark ? QStringLiteral("#9CA3AF") : QStringLiteral("#4B5563")));
    column->addWidget(paragraph);

    auto* grid = new QWidget(body);
    grid->setObjectName(QStringLiteral("walletFeatures"));
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(12);
    const FeatureCard features[] = {
        {"Instant QR Pay", "JazzCash, EasyPaisa & Raast collections", IconKind::qrCode, kGreen},
        {"Bill Payments", "Pay utilities & mobile loads in 1-tap", IconKind::receipt, QColor(0xF5, 0x9E, 0x0B)},
        {"NFC & Tap-to-Pay", "Fast contactless digital checkout", IconKind::smartphone, kCyan},
        {"Bank-Grade Safe", "State-bank compliant & encrypted", IconKind::shield, QColor(0x8B, 0x5C, 0xF6)},
    };
    // Fills two columns row by row: i = 2 goes to row 1, column 0 and i = 3 to row 1, column 1.
    // The bound of 4 must match the length of features.
    for (int i = 0; i < 4; ++i) {
        QWidget* card = featureCard(features[i], dark, grid);
        card->setMinimumHeight(110);
        cells->addWidget(card, i / 2, i % 2);
    }
    column->addWidget(grid);
    auto* footer = new QWidget(body);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->addStretch(1);
    auto* lock = new QLabel(footer);
    lock->setPixmap(makeIcon(IconKind::lock, QColor(0x94, 0xA3, 0xB8)).pixmap(14, 14));
    footerRow->addWidget(lock);
    auto* footerText = new QLabel(translate(QStringLiteral("Talvoro FinTech • In Active Development")), footer);
    footerText->setObjectName(QStringLiteral("walletFooter"));
    footerText->setStyleSheet(QStringLiteral("font-size: 11px; color: #94A3B8; background: transparent;"));
    footerRow->addWidget(footerText);
    footerRow->addStretch(1);
    column->addWidget(footer);
    column->addStretch(1);
    // The fades overlap from top to bottom: the pill runs from 0 to 400 ms, the heading from 100
    // to 550, the paragraph from 200 to 700 and the grid from 300 to 900. The grid's effect covers
    // its cards, so they appear together.
    riseIn(pill, 0, 400, this);
    riseIn(heading, 100, 450, this);
    riseIn(paragraph, 200, 500, this);
    riseIn(grid, 300, 600, this);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("walletScroll"));
    scroll->setWidget(body);
    // The body follows the viewport's width, which lets the wrapped texts break to fit; this
    // matters because the horizontal scroll bar is switched off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    outer->addWidget(scroll, 1);

    // The bar sits in the outer layout, not in the scrolling body, so it stays at the bottom while
    // the content moves.
    m_bar = new MobileTabBar(MobileTabBar::wallet, QStringLiteral("walletBottomBar"), QStringLiteral("walletBar_"), this);
    outer->addWidget(m_bar);

    // Wired and called last because refresh() uses m_businessName, m_switch and m_phone. The
    // direct call fills the header now; later changes come through the notifier.
    connect(&businessProvider(), &Notifier::changed, this, &MoneyScreen::refresh);
    refresh();
    m_pulse->start();
}

// The active business's name without outer spaces. No active business and a name of spaces alone
// both fall back to the translated "Business", so the header is not left blank.
QString MoneyScreen::shownBusinessName()
{
    const std::optional<Business> active = businessProvider().state().activeBusiness();
    const QString name = active ? active->name.trimmed() : QString();
    return name.isEmpty() ? translate(QStringLiteral("Business")) : name;
}

// The active business's own number when it has one that is not blank, otherwise the support
// helpline. The result can still be empty if the helpline is, and refresh() allows for that.
QString MoneyScreen::shownPhone()
{
    const std::optional<Business> active = businessProvider().state().activeBusiness();
    const QString phone = active ? active->phone.value_or(QString()).trimmed() : QString();
    return phone.isEmpty() ? helplineForReading(supportHelplineNumber()) : phone;
}

// Passes the index on without checking it; m_bar must exist, which holds once the constructor has
// finished.
QToolButton* MoneyScreen::barItem(int index) const
{
    return m_bar->item(index);
}

void MoneyScreen::refresh()
{
    const QString name = shownBusinessName();
    // The name is cut to 120 px with an ellipsis so that a long one cannot push the phone and help
    // button out of the header; the tooltip keeps it whole. The text must be set before the button
    // is measured below.
    m_businessName->setText(QFontMetrics(m_businessName->font()).elidedText(name, Qt::ElideRight, 120));
    m_businessName->setToolTip(name);
    // A button does not size itself to the layout inside it.
    m_switch->setMinimumSize(m_switch->layout()->sizeHint());
    const QString phone = shownPhone();
    m_phone->setText(phone);
    // Hidden when there is no number, since the label's padding and background would otherwise
    // show as an empty pill.
    m_phone->setVisible(!phone.isEmpty());
}

// Registers the page under the name "MoneyScreen". The factory ignores its arguments and builds a
// new page without a parent on each call, so the receiver has to give it an owner.
TV_START_ONLY void registerMoneyPages()
{
    PageRegistry::instance().add(QStringLiteral("MoneyScreen"), [](const QVariantMap&) { return new MoneyScreen; });
}

} // namespace tv
