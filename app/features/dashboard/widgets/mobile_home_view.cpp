/*
 * Builds the phone home page: a scrolling column of header, two notices, banner slider, money
 * cards and two tile grids, over a bottom bar that stays in place. The constructor makes the
 * widgets once; from then on notifier signals run the fill functions, which write new text into
 * those same widgets. Colours are kept apart from content in restyle(), which can run again at any
 * time. Tile heights and cells depend on the width, so resizeEvent() leads to placeTiles().
 * refresh() asks for new data and holds the refresh button disabled meanwhile; the new figures
 * reach the cards through the notifier's signal, not through refresh() itself.
 */
#include "mobile_home_view.h"

#include "features/dashboard/state/home_figures_notifier.h"

#include "home_actions.h"
#include "home_figures_failed_notice.h"
#include "home_modules.h"
#include "mobile_home_banner_slider.h"
#include "mobile_home_tile.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/utils/two_line_caption.h"
#include "core/widgets/fitted_text.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/admin/state/admin_notifier.h"
#include "features/business/state/business_notifier.h"
#include "features/notifications/widgets/unread_bell_badge.h"
#include "features/dashboard/services/mobile_home_rules.h"
#include "features/shell/widgets/app_drawer.h"
#include "features/shell/widgets/business_selection_sheet.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtGui/QShortcut>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The column's left and right margins and the width sum in placeTiles() both use this value, so
// the tile heights stay in step when it changes.
constexpr int kSideMargin = 18;
// Serves as the spacing of the tile grids and again in placeTiles(), which subtracts the gaps
// between columns before it divides the width.
constexpr int kGap = 10;
const QColor kIndigo(0x4F, 0x46, 0xE5);
const QColor kGreen(0x10, 0xB9, 0x81);
const QColor kRed(0xEF, 0x44, 0x44);
const QColor kAmber(0xF5, 0x9E, 0x0B);
const QColor kBlue(0x3B, 0x82, 0xF6);

// An amount never loses digits: where the room is short its type gets smaller, and it asks the
// layout for no width of its own, so a long figure cannot push the card wider than its share.
class FittedAmount : public QLabel {
public:
    // The minimum height is taken from the largest type size. When fit() picks a smaller one the
    // label keeps its height, so the rows below do not move as figures get longer or shorter.
    FittedAmount(int largest, int least, QWidget* parent) : QLabel(parent), m_largest(largest), m_least(least)
    {
        QFont f = font();
        f.setWeight(QFont::Bold);
        f.setPixelSize(largest);
        setFont(f);
        setMinimumHeight(QFontMetrics(f).height());
    }
    // The text has to be set before fit(), which measures whatever the label holds at that moment.
    // Calling setText() directly would leave the type at the size chosen for the previous figure.
    void setAmount(const QString& text)
    {
        setText(text);
        fit();
    }
    QSize minimumSizeHint() const override { return QSize(20, QLabel::minimumSizeHint().height()); }
    QSize sizeHint() const override { return QSize(20, QLabel::sizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    // Runs after each new text and each resize. It hands over m_largest rather than the current
    // size as the upper bound, so a figure that was made smaller can grow back once the label
    // widens or the text shortens. The width is never taken as less than 10, which covers a label
    // that has not been laid out yet.
    void fit()
    {
        QFont f = font();
        const int px = fittingPixelSize(f, text(), std::max(10, width() - 2), m_largest, m_least);
        // Setting a font makes the layout look at the label again, so it is skipped when the size
        // is unchanged; fit() itself runs from inside a resize.
        if (f.pixelSize() != px) {
            f.setPixelSize(px);
            setFont(f);
        }
    }
    int m_largest;
    int m_least;
};

// A one-line label that ends in an ellipsis where it has no room; its whole text is its tip.
class OneLineLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The whole text is kept in m_full because the label's own text may be the shortened form.
    // Read back through text(), a long name could come out cut, so new text has to come in through
    // here and not through setText().
    void setFullText(const QString& text)
    {
        m_full = text;
        setToolTip(text);
        relayout();
    }
    QSize minimumSizeHint() const override { return QSize(20, QLabel::minimumSizeHint().height()); }
    // The wish is measured on the whole text, not on the shortened text in view. Otherwise a label
    // once cut would ask for only its cut width and would not widen again when room returns. The
    // small minimumSizeHint() is what lets a layout squeeze it below this wish.
    QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(m_full) + 2, QLabel::sizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        relayout();
    }

private:
    // Always cuts from m_full, so repeated resizes do not shorten an already shortened text. The
    // cut uses the font of the moment: set the font before the text, as the build functions do.
    void relayout() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width()))); }
    QString m_full;
};

// The application's style sheet colours labels by their look; a colour of the home's own has to
// be a style sheet of the label's own to win over it.
QLabel* coloured(QLabel* label, const QColor& colour)
{
    // This replaces the label's whole style sheet, so a label coloured here cannot carry other
    // rules of its own. name() gives the colour as #RRGGBB, without its alpha. The colour is fixed
    // text from then on, which is why restyle() calls this again for colours that come from the
    // theme.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    return label;
}

// A rounded card with a faint corner arrow, painted under its labels.
class MoneyCard : public QWidget {
public:
    // Without an arrow the card paints just its fill and border, as the three small cards do. The
    // labels are children laid out on top by buildMoneyCards(); the card knows nothing of them.
    MoneyCard(QColor accent, std::optional<IconKind> arrow, QWidget* parent) : QWidget(parent), m_accent(accent), m_arrow(arrow) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The theme is read at each paint and not stored, so a repaint is enough to bring the card
        // into a changed theme.
        const ThemeColors& c = KitTheme::colors();
        QColor fill = m_accent;
        if (c.dark) {
            // A factor of 400 divides the colour's brightness by four: the green accent's
            // strongest channel, 185, comes out at about 46, dark enough to sit on a dark page
            // while keeping the hue.
            fill = m_accent.darker(400);
        } else {
            // In the light theme only the hue of the accent is kept. Full brightness with 7%
            // saturation gives a near white tint, whose lowest channel is about 237 of 255.
            fill = QColor::fromHsvF(m_accent.hsvHueF(), 0.07, 1.0);
        }
        QColor border = m_accent;
        border.setAlphaF(0.35);
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        // The half-pixel inset puts the middle of the 1-pixel pen on pixel centres. Drawn on the
        // bare rectangle, half of the border would fall outside the widget and be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        if (m_arrow) {
            QColor faint = m_accent;
            faint.setAlphaF(0.13);
            // The arrow is at most 64 pixels and shrinks with a low card. At a height of 112 it is
            // min(64, 96) = 64, so its box starts 70 pixels above the bottom edge and leaves 6
            // below it. In a right-to-left layout the box moves to the left corner.
            const qreal side = std::min(64, height() - 16);
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            const QRectF box(rtl ? 6 : width() - side - 6, height() - side - 6, side, side);
            paintIcon(p, *m_arrow, box, faint);
        }
    }

private:
    QColor m_accent;
    std::optional<IconKind> m_arrow;
};

// A row of either tile list. The label stays in English: it is the key tile() searches by, and
// MobileHomeTile translates it for display. For a tool the constructor tests the sheet first, so a
// route set beside a sheet would not be used.
struct TileDef {
    const char* label;
    IconKind icon;
    // Written as 0xAARRGGBB. The constructor reads it with QColor::fromRgba(), which honours the
    // alpha byte, so the leading FF is needed for an opaque colour.
    QRgb accent;
    QString route;                   // pushed when not empty
    std::optional<HomeSheet> sheet; // else this tool opens over the home
};

// Each row needs a route: module tiles are connected straight to pushHomeRoute(), and a sheet
// given here would not be opened. The order of the rows is the order of the tiles in the grid.
const QList<TileDef>& moduleDefs()
{
    static const QList<TileDef> defs{
        {"Party", IconKind::groups, 0xFF6366F1, QStringLiteral("/party"), {}},
        {"Cash", IconKind::wallet, 0xFF10B981, QStringLiteral("/cash_book"), {}},
        {"Stock", IconKind::inventory, 0xFFF59E0B, QStringLiteral("/inventory"), {}},
        {"Bills", IconKind::receiptLong, 0xFF3B82F6, QStringLiteral("/pos"), {}},
        {"Staff", IconKind::badge, 0xFFEC4899, QStringLiteral("/staff_book"), {}},
        {"Expense", IconKind::savings, 0xFFEF4444, QStringLiteral("/expense_book"), {}},
    };
    return defs;
}

// Rows here may open a page or a sheet. Labels should also differ from those in moduleDefs(),
// since tile() searches both lists and returns the first match.
const QList<TileDef>& toolDefs()
{
    static const QList<TileDef> defs{
        {"Business Card", IconKind::badge, 0xFF8B5CF6, {}, HomeSheet::businessCard},
        {"Calculator", IconKind::calculator, 0xFF14B8A6, {}, HomeSheet::calculator},
        {"Distributor", IconKind::localShipping, 0xFFF97316, QStringLiteral("/suppliers"), {}},
        {"Installments", IconKind::calendar, 0xFF06B6D4, QStringLiteral("/installments"), {}},
        {"Vouchers", IconKind::receiptLong, 0xFF4F46E5, QStringLiteral("/vouchers"), {}},
        {"Cash Counter", IconKind::pointOfSale, 0xFF22C55E, {}, HomeSheet::cashCounter},
        {"QR Generator", IconKind::qrCode, 0xFF64748B, {}, HomeSheet::qrGenerator},
    };
    return defs;
}

// An empty route marks an item that stays on the home and is selected in place instead of opening
// a page.
struct BarDef {
    const char* label;
    IconKind icon;
    QString route;
};

// The position in this list is the item's identity: it is the number in the object name "homeBar0"
// and so on, the index into m_barItems, and the value compared with m_selected. restyle() takes
// the icon from the same position, and selectBarItem() counts on Home being at 0.
const QList<BarDef>& barDefs()
{
    static const QList<BarDef> defs{
        {"Home", IconKind::home, {}},
        {"Reports", IconKind::analytics, QStringLiteral("/reports")},
        {"POS", IconKind::pointOfSale, QStringLiteral("/pos")},
        {"Wallet", IconKind::wallet, QStringLiteral("/money")},
        {"More", IconKind::menu, QStringLiteral("/more")},
    };
    return defs;
}

// The caller passes the English text and the translation happens here. Both headings get the same
// object name, so a search by that name alone does not tell them apart.
QLabel* sectionHeading(const QString& english, QWidget* parent)
{
    auto* heading = new QLabel(translate(english), parent);
    heading->setObjectName(QStringLiteral("homeHeading"));
    QFont f = heading->font();
    f.setPixelSize(12);
    f.setWeight(QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    heading->setFont(f);
    heading->setProperty("tvText", "bodyMedium");
    return heading;
}

} // namespace

// The order matters. The build functions create the widgets that restyle() and the fill functions
// use without a null check, so those run last. The fills are called once by hand because the
// signals report changes only, and the first state would otherwise stay unseen.
MobileHomeView::MobileHomeView(QWidget* parent) : QWidget(parent)
{
    setObjectName("mobileHomeView");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* content = new QWidget;
    content->setObjectName("homeBody");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kSideMargin, 14, kSideMargin, 20);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addSpacing(16);
    column->addWidget(buildMaintenanceNotice());
    column->addWidget(buildFailedNotice());
    m_slider = new MobileHomeBannerSlider(content);
    column->addWidget(m_slider);
    column->addSpacing(16);
    column->addWidget(buildMoneyCards());
    column->addSpacing(22);
    column->addWidget(sectionHeading(QStringLiteral("BUSINESS MODULES"), content));
    column->addSpacing(10);
    column->addWidget(buildGrid("homeModulesGrid", &m_moduleGrid));
    column->addSpacing(22);
    column->addWidget(sectionHeading(QStringLiteral("BUSINESS TOOLS"), content));
    column->addSpacing(10);
    column->addWidget(buildGrid("homeToolsGrid", &m_toolGrid));
    column->addStretch(1);

    for (const TileDef& d : moduleDefs()) {
        // The mark depends on what the tile opens: the sheet where there is one, else the route.
        // It is settled once, when the tile is made.
        const bool soon = d.sheet ? !homeSheetReady(*d.sheet) : !homeRouteReady(d.route);
        // Tiles are made without a parent. They get one when placeTiles() adds them to a grid,
        // whose box then owns them.
        auto* t = new MobileHomeTile(QString::fromLatin1(d.label), d.icon, QColor::fromRgba(d.accent), false, soon);
        t->setProperty("route", d.route);
        connect(t, &QAbstractButton::clicked, this, [route = d.route] { pushHomeRoute(route); });
        m_modules << t;
    }
    for (const TileDef& d : toolDefs()) {
        const bool soon = d.sheet ? !homeSheetReady(*d.sheet) : !homeRouteReady(d.route);
        auto* t = new MobileHomeTile(QString::fromLatin1(d.label), d.icon, QColor::fromRgba(d.accent), true, soon);
        t->setProperty("route", d.route);
        // A sheet opens over this view and so needs it as an argument, while a route goes to
        // pushHomeRoute() alone. The lambdas hold their own copy of the sheet or route.
        if (d.sheet)
            connect(t, &QAbstractButton::clicked, this, [this, sheet = *d.sheet] { openHomeSheet(sheet, this); });
        else
            connect(t, &QAbstractButton::clicked, this, [route = d.route] { pushHomeRoute(route); });
        m_tools << t;
    }

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("homeScroll");
    // The content takes the width of the viewport, so the column narrows with the window. With the
    // horizontal bar switched off, anything wider would be out of reach, which is why the labels
    // ask for so little minimum width.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll, 1);
    outer->addWidget(buildBottomBar());

    // A desktop window has no pull gesture: the header's button and F5 do what pulling down does.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, [this] {
        if (isVisible())
            startDetached(refresh());
    });

    connect(&businessProvider(), &Notifier::changed, this, &MobileHomeView::fillHeader);
    connect(&adminProvider(), &Notifier::changed, this, &MobileHomeView::fillOperator);
    // The currency symbol is part of the amount texts, so a change of currency has to rebuild them
    // even though the figures are the same.
    connect(&currencyProvider(), &Notifier::changed, this, &MobileHomeView::fillFigures);
    connect(&homeFiguresProvider(AppContext::current().scope()), &Notifier::changed, this, &MobileHomeView::fillFigures);
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
    fillHeader();
    fillOperator();
    fillFigures();
}

// Returns a widget without a parent, as the other build functions do; adding it to a layout of the
// page gives it one. It sets m_businessName, m_businessType and m_refresh, which restyle(),
// fillHeader() and refresh() rely on. The icons of the refresh button and the bell are left to
// restyle(), as they follow the theme.
QWidget* MobileHomeView::buildHeader()
{
    auto* header = new QWidget;
    header->setObjectName("homeHeader");
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    auto* menu = new QToolButton(header);
    menu->setObjectName("homeMenuButton");
    menu->setFixedSize(42, 42);
    menu->setIconSize(QSize(22, 22));
    menu->setIcon(makeIcon(IconKind::menu, Qt::white, 22));
    menu->setToolTip(translate(QStringLiteral("Menu")));
    menu->setCursor(Qt::PointingHandCursor);
    menu->setStyleSheet(QStringLiteral("QToolButton#homeMenuButton { background: #4F46E5; border: none; border-radius: 21px; }"
                                       "QToolButton#homeMenuButton:hover { background: #4338CA; }"));
    connect(menu, &QToolButton::clicked, this, [this] { AppDrawer::open(this); });
    row->addWidget(menu);

    auto* block = new QPushButton(header);
    block->setObjectName("homeBusinessBlock");
    block->setFlat(true);
    block->setCursor(Qt::PointingHandCursor);
    block->setStyleSheet(QStringLiteral("QPushButton#homeBusinessBlock { border: none; background: transparent; text-align: left; }"));
    // A QPushButton works out its size from its own text and icon, not from a layout placed inside
    // it. This one has neither, so the height for the two lines of text has to be given.
    block->setMinimumHeight(44);
    block->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(2, 0, 2, 0);
    lines->setSpacing(0);
    auto* first = new QHBoxLayout;
    first->setSpacing(4);
    auto* name = new OneLineLabel(block);
    m_businessName = name;
    name->setObjectName("homeBusinessName");
    name->setProperty("tvData", true);
    QFont nf = name->font();
    nf.setPixelSize(17);
    nf.setWeight(QFont::Black);
    name->setFont(nf);
    // The labels lie on top of the button and would otherwise take the mouse. Letting events
    // through makes the whole block, text and arrow included, one click target.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* arrow = new QLabel(block);
    arrow->setObjectName("homeBusinessArrow");
    arrow->setPixmap(makeIcon(IconKind::arrowDown, KitTheme::colors().primary, 16).pixmap(16, 16));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The name asks for the width of its text and the stretch takes the rest, so the arrow sits
    // right behind a short name. With a long name the stretch is used up and the name is cut,
    // while the arrow stays in view.
    first->addWidget(name, 0);
    first->addWidget(arrow, 0);
    first->addStretch(1);
    auto* type = new OneLineLabel(block);
    m_businessType = type;
    type->setObjectName("homeBusinessType");
    type->setProperty("tvData", true);
    type->setProperty("tvText", "bodyMedium");
    type->setAttribute(Qt::WA_TransparentForMouseEvents);
    lines->addLayout(first);
    lines->addWidget(type);
    connect(block, &QPushButton::clicked, this, [this] { BusinessSelectionSheet::show(this); });
    row->addWidget(block, 1);

    m_refresh = new QToolButton(header);
    m_refresh->setObjectName("homeRefreshButton");
    m_refresh->setFixedSize(40, 40);
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setToolTip(translate(QStringLiteral("Refresh")));
    m_refresh->setCursor(Qt::PointingHandCursor);
    m_refresh->setAutoRaise(true);
    connect(m_refresh, &QToolButton::clicked, this, [this] { startDetached(refresh()); });
    row->addWidget(m_refresh);

    // The unread count rides on the bell and follows the inbox.
    auto* bell = new QToolButton(header);
    bell->setObjectName("homeBellButton");
    bell->setFixedSize(40, 40);
    bell->setIconSize(QSize(24, 24));
    bell->setToolTip(translate(QStringLiteral("Notifications")));
    bell->setCursor(Qt::PointingHandCursor);
    bell->setAutoRaise(true);
    connect(bell, &QToolButton::clicked, this, [] { pushHomeRoute(QStringLiteral("/notifications")); });
    row->addWidget(bell);
    new UnreadBellBadge(bell);
    return header;
}

// Sets m_failed. fillFigures() shows or hides the holder around it, so that the gap goes together
// with the notice.
QWidget* MobileHomeView::buildFailedNotice()
{
    // The gap under the notice belongs to it, as the maintenance notice's does.
    auto* holder = new QWidget;
    holder->setObjectName("homeFiguresFailedHolder");
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 16);
    m_failed = new HomeFiguresFailedNotice(holder);
    v->addWidget(m_failed);
    return holder;
}

// Sets m_maintenance and returns the holder around it. It starts hidden, and fillOperator() shows
// it through m_maintenance->parentWidget(), so the notice has to stay a direct child of the
// holder.
QWidget* MobileHomeView::buildMaintenanceNotice()
{
    m_maintenance = new QWidget;
    m_maintenance->setObjectName("homeMaintenanceNotice");
    m_maintenance->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget. A bare rule would pass to the labels inside and draw the
    // border round each of them too.
    m_maintenance->setStyleSheet(QStringLiteral("QWidget#homeMaintenanceNotice { background: #3B2A06; border: 1px solid #92400E;"
                                                " border-radius: 14px; }"));
    auto* row = new QHBoxLayout(m_maintenance);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* icon = new QLabel(m_maintenance);
    icon->setPixmap(makeIcon(IconKind::repair, kAmber, 24).pixmap(24, 24));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Maintenance Mode Active"), m_maintenance);
    title->setStyleSheet(QStringLiteral("color: #F59E0B; background: transparent;"));
    title->setObjectName("homeMaintenanceTitle");
    title->setProperty("tvData", true);
    QFont tf = title->font();
    tf.setWeight(QFont::Bold);
    title->setFont(tf);
    title->setWordWrap(true);
    auto* note = new QLabel(QStringLiteral("Some features may be temporarily unavailable."), m_maintenance);
    note->setStyleSheet(QStringLiteral("color: #FCD34D; background: transparent;"));
    note->setObjectName("homeMaintenanceNote");
    note->setProperty("tvData", true);
    note->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(note);
    row->addLayout(texts, 1);
    // The gap under the notice belongs to it: it goes when the notice does.
    auto* holder = new QWidget;
    holder->setObjectName("homeMaintenanceHolder");
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 16);
    v->addWidget(m_maintenance);
    m_maintenance->setParent(holder);
    holder->setVisible(false);
    return holder;
}

// The object names are the link to fillFigures(), which finds the labels by them and keeps no
// pointers. A name changed here has to be changed there as well.
QWidget* MobileHomeView::buildMoneyCards()
{
    auto* box = new QWidget;
    box->setObjectName("homeMoneyCards");
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kGap);

    auto* big = new QHBoxLayout;
    big->setSpacing(kGap);
    // Builds one of the two large cards. The prefix makes the names: "homeGet" gives homeGetCard,
    // homeGetLabel, homeGetAmount, homeGetCaption and homeGetNote.
    const auto bigCard = [&](const char* prefix, QColor accent, IconKind arrow) {
        auto* card = new MoneyCard(accent, arrow, box);
        card->setObjectName(QStringLiteral("%1Card").arg(QLatin1String(prefix)));
        card->setMinimumHeight(112);
        auto* v = new QVBoxLayout(card);
        v->setContentsMargins(14, 12, 14, 12);
        v->setSpacing(4);
        auto* label = new OneLineLabel(card);
        label->setObjectName(QStringLiteral("%1Label").arg(QLatin1String(prefix)));
        QFont lf = label->font();
        lf.setWeight(QFont::DemiBold);
        lf.setPixelSize(13);
        label->setFont(lf);
        coloured(label, accent);
        auto* amount = new FittedAmount(22, 11, card);
        amount->setObjectName(QStringLiteral("%1Amount").arg(QLatin1String(prefix)));
        coloured(amount, accent);
        auto* captionRow = new QHBoxLayout;
        captionRow->setSpacing(6);
        auto* caption = new OneLineLabel(card);
        caption->setObjectName(QStringLiteral("%1Caption").arg(QLatin1String(prefix)));
        caption->setProperty("homeMuted", true);
        QFont cf = caption->font();
        cf.setPixelSize(11);
        caption->setFont(cf);
        captionRow->addWidget(caption, 0);
        auto* note = new FittedAmount(11, 8, card);
        note->setObjectName(QStringLiteral("%1Note").arg(QLatin1String(prefix)));
        coloured(note, accent);
        note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        note->hide();
        // The caption keeps the width of its text and the note fills what is left, its type going
        // from 11 down to 8 pixels as needed. It stays hidden until fillFigures() has something to
        // show in it.
        captionRow->addWidget(note, 1);
        v->addWidget(label);
        v->addWidget(amount);
        v->addStretch(1);
        v->addLayout(captionRow);
        // Equal stretch together with the labels' small minimum widths gives both cards the same
        // share, whatever the length of their figures.
        big->addWidget(card, 1);
    };
    bigCard("homeGet", kGreen, IconKind::arrowDown);
    bigCard("homeGive", kRed, IconKind::arrowUp);
    rows->addLayout(big);

    auto* small = new QHBoxLayout;
    small->setSpacing(kGap);
    const QColor accents[] = {kGreen, kAmber, kBlue};
    for (int i = 0; i < 3; ++i) {
        auto* card = new MoneyCard(accents[i], std::nullopt, box);
        card->setObjectName(QStringLiteral("homeSmallCard%1").arg(i + 1));
        card->setMinimumHeight(62);
        auto* v = new QVBoxLayout(card);
        v->setContentsMargins(10, 8, 10, 8);
        v->setSpacing(2);
        auto* label = new OneLineLabel(card);
        label->setObjectName(QStringLiteral("homeSmallLabel%1").arg(i + 1));
        label->setProperty("homeMuted", true);
        QFont lf = label->font();
        lf.setPixelSize(11);
        label->setFont(lf);
        auto* amount = new FittedAmount(15, 8, card);
        amount->setObjectName(QStringLiteral("homeSmallAmount%1").arg(i + 1));
        coloured(amount, accents[i]);
        v->addWidget(label);
        v->addWidget(amount);
        small->addWidget(card, 1);
    }
    rows->addLayout(small);
    return box;
}

// Returns the box and hands its layout back through grid. The grid is empty at this point: the
// tiles go in with placeTiles(), once the number of columns is known.
QWidget* MobileHomeView::buildGrid(const char* name, QGridLayout** grid)
{
    auto* box = new QWidget;
    box->setObjectName(QLatin1String(name));
    *grid = new QGridLayout(box);
    (*grid)->setContentsMargins(0, 0, 0, 0);
    (*grid)->setHorizontalSpacing(kGap);
    (*grid)->setVerticalSpacing(kGap);
    return box;
}

QWidget* MobileHomeView::buildBottomBar()
{
    auto* bar = new QWidget;
    bar->setObjectName("homeBottomBar");
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(2);
    // Five items share a phone's width: a caption of two words stands on two lines, and the bar
    // grows for them.
    bool twoLines = false;
    // One caption on two lines is enough to raise the whole bar, so this has to be known before
    // the first item is made. All five items then get the same height, 66 instead of 54.
    for (const BarDef& d : barDefs())
        twoLines = twoLines || twoLineCaption(translate(QString::fromLatin1(d.label))).contains(u'\n');
    for (int i = 0; i < barDefs().size(); ++i) {
        const BarDef& d = barDefs()[i];
        auto* item = new QToolButton(bar);
        item->setObjectName(QStringLiteral("homeBar%1").arg(i));
        const QString caption = translate(QString::fromLatin1(d.label));
        item->setText(twoLineCaption(caption));
        // The tip and the accessible name take the caption without the line break, so a two-word
        // caption is read as one.
        item->setToolTip(caption);
        item->setAccessibleName(caption);
        item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        item->setIconSize(QSize(22, 22));
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        item->setMinimumWidth(40);
        item->setFixedHeight(twoLines ? 66 : 54);
        item->setCursor(Qt::PointingHandCursor);
        item->setAutoRaise(true);
        connect(item, &QToolButton::clicked, this, [this, i, route = d.route] {
            if (route.isEmpty())
                selectBarItem(i);
            else
                pushHomeRoute(route);
        });
        m_barItems << item;
        row->addWidget(item, 1);
    }
    return bar;
}

// Searches modules first, then tools, by the exact English label, whatever language is shown.
// Returns null when nothing matches.
MobileHomeTile* MobileHomeView::tile(const QString& englishLabel) const
{
    for (MobileHomeTile* t : m_modules + m_tools)
        if (t->englishLabel() == englishLabel)
            return t;
    return nullptr;
}

// Any index outside the bar, negative ones included, gives null.
QToolButton* MobileHomeView::barItem(int index) const
{
    return index >= 0 && index < m_barItems.size() ? m_barItems[index] : nullptr;
}

// An index other than 0 leaves the selection as it was and only repaints the bar.
void MobileHomeView::selectBarItem(int index)
{
    // Only "Home" is ever selected: the other items open their pages on top of the home.
    m_selected = index == 0 ? 0 : m_selected;
    restyle();
}

// With no active business both lines show fixed texts. The casts hold because buildHeader()
// creates both labels as OneLineLabel; setFullText() is needed so that a long name is cut to fit
// and still has its tip.
void MobileHomeView::fillHeader()
{
    const std::optional<Business> active = businessProvider().state().activeBusiness();
    static_cast<OneLineLabel*>(m_businessName)->setFullText(active ? active->name.toUpper() : QStringLiteral("TALVORO"));
    static_cast<OneLineLabel*>(m_businessType)->setFullText(active ? active->businessType : QStringLiteral("Your Business, Simplified"));
}

// The holder is switched, not the notice itself, so the 16-pixel gap disappears along with it.
void MobileHomeView::fillOperator()
{
    const AdminState& s = adminProvider().state();
    m_maintenance->parentWidget()->setVisible(s.maintenanceMode);
    m_slider->setBanners(s.banners);
}

// Writes every money card from the current state and can be called at any time, as it keeps
// nothing between calls. An absent value means nothing has been read yet or the read failed;
// figures that are present stay on show even if the state is an error.
void MobileHomeView::fillFigures()
{
    const std::optional<HomeFigures>& figures = homeFiguresProvider(AppContext::current().scope()).state().value;
    const QString symbol = currencyProvider().state().symbol();
    // Until the figures are read each card says so, never a zero as if it were the business's;
    // after a read that failed the cards show none, and the notice says why.
    const auto& state = homeFiguresProvider(AppContext::current().scope()).state();
    const bool failed = !figures && state.status == QueryState<HomeFigures>::Status::error;
    m_failed->refresh();
    // isHidden() reports the notice's own flag, which does not depend on its parent. isVisible()
    // would be false whenever the holder is hidden, and the holder could then never come back.
    m_failed->parentWidget()->setVisible(!m_failed->isHidden());
    const QString loading = failed ? QStringLiteral("\u2014") : translate(QStringLiteral("Loading\u2026"));
    // Without figures the argument is ignored and the placeholder is returned. That is why the
    // empty DashboardStats below can be passed on without a zero reaching a card.
    const auto money = [&](Money m) { return figures ? mobile_home::moneyText(symbol, m) : loading; };
    const auto label = [this](const char* name) { return findChild<OneLineLabel*>(QLatin1String(name)); };
    const auto amount = [this](const char* name) { return findChild<FittedAmount*>(QLatin1String(name)); };
    const DashboardStats stats = figures ? figures->ledger : DashboardStats{};

    // The first card changes its meaning when nothing is owed to the business. With 1200 to get
    // and 500 received it shows 1200 as receivable and a note with the 500; with 0 to get it shows
    // the 500 as received and the note is hidden, since it would repeat the amount. Before the
    // figures arrive it keeps the receivable wording.
    const bool toGet = !figures || stats.totalToGet.isPositive();
    label("homeGetLabel")->setFullText(translate(toGet ? QStringLiteral("Total Receivable") : QStringLiteral("Total Received")));
    amount("homeGetAmount")->setAmount(money(toGet ? stats.totalToGet : stats.totalCashIn));
    label("homeGetCaption")->setFullText(translate(toGet ? QStringLiteral("You will get") : QStringLiteral("Total Received")));
    FittedAmount* note = amount("homeGetNote");
    note->setVisible(figures && toGet && stats.totalCashIn.isPositive());
    note->setAmount(translate(QStringLiteral("Recvd:")) + QLatin1Char(' ') + mobile_home::tightMoneyText(symbol, stats.totalCashIn));

    label("homeGiveLabel")->setFullText(translate(QStringLiteral("Total Payable")));
    amount("homeGiveAmount")->setAmount(money(stats.totalToGive));
    label("homeGiveCaption")->setFullText(translate(QStringLiteral("You will give")));
    amount("homeGiveNote")->hide();

    // The same kind of fallback: a day without receipts shows the total received, and the label
    // changes with the amount so that the two always agree.
    const bool collected = !figures || stats.todayReceived.isPositive();
    label("homeSmallLabel1")->setFullText(translate(collected ? QStringLiteral("Today Collection") : QStringLiteral("Total Received")));
    amount("homeSmallAmount1")->setAmount(money(collected ? stats.todayReceived : stats.totalCashIn));
    label("homeSmallLabel2")->setFullText(translate(QStringLiteral("Today Sales")));
    amount("homeSmallAmount2")->setAmount(money(figures ? figures->todaySales : Money()));
    label("homeSmallLabel3")->setFullText(translate(QStringLiteral("Today Debits")));
    amount("homeSmallAmount3")->setAmount(money(stats.todayDebit));
}

// Applies the colours that are written into icons and style sheets and so do not follow the theme
// by themselves. It needs the header and the bottom bar to exist already.
void MobileHomeView::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    m_refresh->setIcon(makeIcon(IconKind::refresh, c.bodyLarge, 22));
    if (auto* bell = findChild<QToolButton*>("homeBellButton"))
        bell->setIcon(makeIcon(IconKind::bell, c.bodyLarge, 24));
    coloured(m_businessName, c.displayLarge);
    // Labels marked with the homeMuted property are found by that mark, so a new muted label needs
    // only the property and no pointer here.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->property("homeMuted").toBool())
            coloured(l, c.bodyMedium);
    const QColor muted = c.bodyMedium;
    for (int i = 0; i < m_barItems.size(); ++i) {
        QToolButton* item = m_barItems[i];
        const bool selected = i == m_selected;
        // A factor of 100 leaves the colour as it is; 150 makes it half as bright again, so the
        // selected item stands out on a dark bar.
        const QColor colour = selected ? kIndigo.lighter(c.dark ? 150 : 100) : muted;
        item->setIcon(makeIcon(barDefs()[i].icon, colour, 22));
        item->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 12px; padding: 2px; color: %1; font-size: 11px;"
                                           " font-weight: %2; background: %3; }")
                                .arg(colour.name(), selected ? QStringLiteral("700") : QStringLiteral("500"),
                                     selected ? KitTheme::rgba(kIndigo, 0.12) : QStringLiteral("transparent")));
    }
    if (auto* bar = findChild<QWidget*>("homeBottomBar"))
        bar->setStyleSheet(QStringLiteral("QWidget#homeBottomBar { background: %1; border-top-left-radius: 18px; border-top-right-radius: 18px;"
                                          " border-top: 1px solid %2; }")
                               .arg(c.card.name(), KitTheme::rgba(c.fieldBorder, 0.8)));
}

void MobileHomeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The slider is given the width of the whole window, while placeTiles() works with the width
    // of this view.
    m_slider->setWindowWidth(window() ? window()->width() : width());
    placeTiles();
}

// Heights are set at each call, since they follow the width; the tiles are moved between cells
// only when the number of columns changes. Returning early there spares a full rearrangement at
// each step of a window resize.
void MobileHomeView::placeTiles()
{
    const int windowWidth = width();
    const int columns = windowWidth >= kFourColumnsFrom ? 4 : 3;
    // Example with three columns at a width of 360: room is 360 - 36 - 12 = 312, a tile is (312 -
    // 20) / 3 = 97 wide, a module tile int(97 / 0.95) = 102 high and a tool tile int(97 / 1.35) =
    // 71. The floor of 120 keeps the heights above zero in a very narrow view.
    const int room = std::max(120, windowWidth - 2 * kSideMargin - 12);
    const int tileWidth = (room - (columns - 1) * kGap) / columns;
    const double moduleRatio = windowWidth >= kFourColumnsFrom ? 1.15 : 0.95;
    for (MobileHomeTile* t : m_modules)
        t->setFixedHeight(int(tileWidth / moduleRatio));
    for (MobileHomeTile* t : m_tools)
        t->setFixedHeight(int(tileWidth / 1.35));
    if (columns == m_columns)
        return;
    m_columns = columns;
    // Takes all tiles out before putting any back, so no cell holds an old and a new tile at once.
    // Tile i goes to row i / columns and column i % columns: in three columns, tile 4 lands in row
    // 1, column 1.
    const auto lay = [columns](QGridLayout* grid, const QList<MobileHomeTile*>& tiles) {
        for (MobileHomeTile* t : tiles)
            grid->removeWidget(t);
        for (int i = 0; i < tiles.size(); ++i)
            grid->addWidget(tiles[i], i / columns, i % columns);
        // A grid layout does not forget a column it has once had. Going from four columns to
        // three, the last one must have its stretch set back to 0, or it would keep a quarter of
        // the width empty.
        for (int c = 0; c < 4; ++c)
            grid->setColumnStretch(c, c < columns ? 1 : 0);
    };
    lay(m_moduleGrid, m_modules);
    lay(m_toolGrid, m_tools);
}

// A second call while one is running returns at once, without waiting for the first and without a
// refreshFinished() of its own. The view may be destroyed during any wait, so self is checked
// after each one before a member is touched.
QCoro::Task<> MobileHomeView::refresh()
{
    if (m_refreshing)
        co_return;
    QPointer<MobileHomeView> self(this);
    m_refreshing = true;
    m_refresh->setEnabled(false);
    // The figures are read again from the books while the operator's configuration loads; the
    // cards keep what they show until the new figures are in.
    HomeFiguresNotifier& figures = homeFiguresProvider(AppContext::current().scope());
    // After the first wait only this guarded pointer is used, not the reference, because the
    // notifier may be gone by then.
    QPointer<HomeFiguresNotifier> watched(&figures);
    figures.invalidate();
    co_await adminProvider().refreshAll();
    if (!self)
        co_return;
    // A read overtaken by a newer one publishes nothing: the newest one's answer is waited for.
    while (watched && watched->state().isLoading())
        co_await qCoro(watched.data(), &Notifier::changed, std::chrono::seconds(30));
    if (!self)
        co_return;
    // The guard is released before the signal goes out, so a slot connected to refreshFinished()
    // can start another refresh.
    m_refreshing = false;
    m_refresh->setEnabled(true);
    emit refreshFinished();
}

} // namespace tv

#include "moc_mobile_home_view.cpp"
