/*
 * Lays out the desktop home in a scroll area and fills it from the figures, admin and currency
 * providers. build() makes a page with empty grids, then a zero-interval timer calls
 * buildNextBlock() once per block; after each block arrange() puts the cards in their grids and
 * refresh() writes their texts. Provider changes are gathered into one queued refresh(), which
 * finds labels by object name below m_content and passes over those not made yet. A change of
 * theme runs build() again, and the old page is deleted with its widgets, except the hero, which
 * moves to the new one.
 */
#include "desktop_dashboard_view.h"

#include "core/app_context.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/theme/theme_notifier.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "desktop_all_modules_dialog.h"
#include "desktop_amount_text.h"
#include "desktop_hero_banner.h"
#include "desktop_module_tile.h"
#include "desktop_sales_chart.h"
#include "home_figures_failed_notice.h"
#include "features/admin/state/admin_notifier.h"
#include "features/dashboard/services/recent_entry_label.h"
#include "features/dashboard/state/home_figures_notifier.h"
#include "features/shell/widgets/frame_style.h"
#include "core/utils/async.h"
#include "home_actions.h"
#include "l10n/currency_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <limits>

namespace tv {
namespace {

const QColor kViewGreen(0x10, 0xB9, 0x81);
const QColor kViewRed(0xEF, 0x44, 0x44);
const QColor kViewBlue(0x3B, 0x82, 0xF6);
const QColor kViewPurple(0x8B, 0x5C, 0xF6);
const QColor kViewAmber(0xF5, 0x9E, 0x0B);
const QColor kViewIndigo(0x4F, 0x46, 0xE5);
// Compared with this view's own width, not the window's: at 999 pixels the page is narrow, at 1000
// it is wide.
constexpr int kWideFrom = 1000;
constexpr int kModulesWidth = 320;

// The colours are copied into cards and style sheets as these are made, so a look is not followed
// live; another look needs new widgets.
struct DashLook {
    QColor page, card, border, title, sub;
};

DashLook dashLookOf(bool dark)
{
    if (dark)
        return {QColor(0x0F, 0x17, 0x2A), QColor(0x1E, 0x29, 0x3B), QColor(0x33, 0x41, 0x55), QColor(0xF1, 0xF5, 0xF9), QColor(0x94, 0xA3, 0xB8)};
    return {QColor(0xF1, 0xF5, 0xF9), QColor(Qt::white), QColor(0xE2, 0xE8, 0xF0), QColor(0x0F, 0x17, 0x2A), QColor(0x64, 0x74, 0x8B)};
}

// Looks the scope up at each call instead of keeping it. It needs a current AppContext, and so
// does whatever calls it, the view's constructor included.
ProviderScope& dashScope()
{
    return AppContext::current().scope();
}

// A rounded card of the page; clickable cards are buttons, so the keyboard reaches them too.
template <typename Base>
class DashCard : public Base {
public:
    DashCard(const DashLook& look, QWidget* parent) : Base(parent), m_look(look) {}

protected:
    // Draws the whole card itself, so the same painting serves plain widgets and buttons.
    // QAbstractButton leaves paintEvent() to its subclasses, and this is what fills that gap for
    // the clickable cards.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor border = m_look.border;
        // Decided at compile time: a card that is no button keeps its plain border under the
        // mouse, so it does not look as if it could be clicked.
        if constexpr (std::is_base_of_v<QAbstractButton, Base>)
            if (this->underMouse() || this->hasFocus())
                border = m_look.sub;
        p.setPen(QPen(border, 1));
        p.setBrush(m_look.card);
        // The half-pixel inset centres the one-pixel pen inside the widget; drawn on the bare
        // edge, half the line would fall outside and be cut.
        p.drawRoundedRect(QRectF(this->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
    // The border depends on underMouse(), so entering and leaving must each ask for a repaint, or
    // the highlight would lag behind the pointer.
    void enterEvent(QEnterEvent* e) override { Base::enterEvent(e); this->update(); }
    void leaveEvent(QEvent* e) override { Base::leaveEvent(e); this->update(); }

    DashLook m_look;
};

// A card of the page, named, with its contents in a layout of the given kind.
template <typename Layout>
struct DashBox {
    QWidget* card;
    Layout* layout;
};

template <typename Layout>
DashBox<Layout> dashBox(const DashLook& look, QWidget* parent, const QString& name, const QMargins& margins, int spacing)
{
    // The card belongs to its parent from the start but sits in no grid yet; arrange() places it
    // once the caller has stored the pointer.
    auto* card = new DashCard<QWidget>(look, parent);
    card->setObjectName(name);
    auto* layout = new Layout(card);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return {card, layout};
}

class DashClickCard : public DashCard<QAbstractButton> {
public:
    using DashCard::DashCard;
    // The size comes from the layout inside the card. Without a layout the answer is an invalid
    // QSize, which tells the outer layout that there is no preference.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }
};

// The cloud box's green band.
class DashCloudBand : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, QColor(0x05, 0x96, 0x69));
        g.setColorAt(1, QColor(0x10, 0xB9, 0x81));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

// An icon on a circle of its colour.
class DashIconDisc : public QWidget {
public:
    // The tint is the opacity of the disc behind the icon, from 0 to 1; the icon itself is drawn
    // in the full colour.
    DashIconDisc(IconKind kind, QColor colour, int size, double tint, QWidget* parent)
        : QWidget(parent), m_kind(kind), m_colour(colour), m_tint(tint)
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_colour;
        fill.setAlphaF(m_tint);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()));
        // The margin grows with the disc: at 30 pixels it is 7.2 a side, which leaves the icon a
        // square of 15.6.
        const double inset = width() * 0.24;
        paintIcon(p, m_kind, QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_colour);
    }

private:
    IconKind m_kind;
    QColor m_colour;
    double m_tint;
};

// One line of text that is shortened when the room runs out. A label whose text changes later
// needs a name, because setDashText() has no other way to reach it.
ElidedLabel* dashText(const QString& t, const QColor& colour, int px, int weight, QWidget* parent, const QString& name = {})
{
    auto* label = new ElidedLabel(t, "bodyMedium", 1, parent);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; font-weight: %3; background: transparent; }")
                             .arg(colour.name())
                             .arg(px)
                             .arg(weight));
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// A short figure or date that is always shown whole; the row's description gives way instead.
QLabel* dashPlain(const QString& t, const QColor& colour, int px, int weight, QWidget* parent, const QString& name = {})
{
    auto* label = new QLabel(t, parent);
    // Left to itself a QLabel guesses whether its text is markup; fixed to plain text, it shows
    // the characters as they are written.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; font-weight: %3; background: transparent; }")
                             .arg(colour.name())
                             .arg(px)
                             .arg(weight));
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// Searches the whole tree below root and does nothing when no such label exists, which is what
// lets refresh() run while blocks are still to come. Only an ElidedLabel is found, so a label from
// dashPlain() cannot be set this way, and names must be unique within the page.
void setDashText(QWidget* root, const QString& name, const QString& value)
{
    if (auto* label = root->findChild<ElidedLabel*>(name))
        label->setFullText(value);
}

QPushButton* dashLink(const QString& t, QWidget* parent, const QString& name)
{
    auto* b = new QPushButton(t, parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #4F46E5; background: transparent; border: none; padding: 2px 4px;"
                                    " font-size: 12px; font-weight: 700; } QPushButton:hover { text-decoration: underline; }"));
    // The words' width plus 12 pixels, of which the sheet's padding takes 8. As a minimum it keeps
    // the layout from squeezing a long translation.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(t) + 12);
    return b;
}

// Keeps the tiles' rows at their width-to-height ratio as the grid's width changes.
class DashTileGrid : public QWidget {
public:
    using QWidget::QWidget;
    bool hasHeightForWidth() const override { return true; }
    // Hands the question to the layout, so the scroll area can give the grid the height its tiles
    // need at that width; 0 while there is no layout.
    int heightForWidth(int w) const override { return layout() ? layout()->heightForWidth(w) : 0; }
};

// The key is the tail of the object names: "payable" gives moneyCard_payable and
// moneyAmount_payable. refresh() spells these names out, so a key changed here alone leaves its
// amount blank. Title and subtitle are the English texts handed to translate().
struct DashMoneyCardRow {
    const char* key;
    const char* title;
    const char* subtitle;
    IconKind icon;
    QColor colour;
    const char* route;
};

// The order here is the order on the page, since arrange() places the cards by index. The rows
// copy the colours above, which must stay defined before them: globals of one file are initialised
// in the order they are written.
const DashMoneyCardRow kMoneyCards[] = {
    {"receivable", "Total Receivable", "You will get", IconKind::arrowDown, kViewGreen, "/customers"},
    {"payable", "Total Payable", "You will give", IconKind::arrowUp, kViewRed, "/suppliers"},
    {"received", "Total Received", "Cash Inflow", IconKind::wallet, kViewBlue, "/cash_book"},
    {"todaySales", "Today Sales", "Billed revenue", IconKind::receiptLong, kViewPurple, "/pos"},
    {"todayDebits", "Today Debits", "Expense out", IconKind::payments, kViewAmber, "/cash_book"},
};

// As with the money cards, the key ends the names that refresh() looks for: "profit" gives
// quickValue_profit and quickCaption_profit.
struct DashQuickRow {
    const char* key;
    const char* label;
    IconKind icon;
    QColor colour;
};

const DashQuickRow kQuick[] = {
    {"sales", "Total Sales", IconKind::trendingUp, kViewIndigo},
    {"purchase", "Total Purchase", IconKind::cartCheckout, kViewAmber},
    {"profit", "Net Profit", IconKind::savings, kViewGreen},
    {"parties", "Total Parties", IconKind::groups, kViewBlue},
};

} // namespace

// The order matters: build() puts its page into m_scroll and starts m_blockTimer, so both must
// exist first. The refresh() after it finds hardly any labels, as the blocks have yet to run, but
// it brings the failure notice up to date at once.
DesktopDashboardView::DesktopDashboardView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopDashboard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("dashboardPage"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll);
    // A timer, not a queued call: its turn takes in what waits (the paint, input) before it runs.
    m_blockTimer = new QTimer(this);
    // Single shot, so that buildNextBlock() decides after each block whether another turn is
    // needed.
    m_blockTimer->setSingleShot(true);
    m_blockTimer->setInterval(0);
    connect(m_blockTimer, &QTimer::timeout, this, &DesktopDashboardView::buildNextBlock);
    build();
    refresh();

    // Providers may change several times in one turn; going through scheduleRefresh() makes that
    // one refresh. With this view as the receiver, the connections end when it is destroyed.
    const auto later = [this] { scheduleRefresh(); };
    ProviderScope& s = dashScope();
    connect(&homeFiguresProvider(s), &Notifier::changed, this, later);
    connect(&adminProvider(s), &Notifier::changed, this, later);
    connect(&currencyProvider(s), &Notifier::changed, this, later);
    // Style sheets, palettes and icon discs take their colours when they are made, so a new theme
    // means a new page and not just a repaint.
    KitTheme::follow(this, [this] {
        build();
        refresh();
    });
}

// Three changes in one turn cost one refresh: the first sets the flag and queues the call, the
// other two return early. refresh() clears the flag as its first step, so a change that comes
// while it runs queues another.
void DesktopDashboardView::scheduleRefresh()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] { refresh(); });
}

// Swaps in a new page that holds the notice and three grids, and leaves the cards to the timer.
// Safe to call again halfway through the blocks, since it resets the pointers and the block
// counter for its own page.
void DesktopDashboardView::build()
{
    // With no app context to ask, the kit's own theme decides.
    m_dark = AppContext::hasCurrent() ? isDarkProvider() : KitTheme::isDark();
    m_recentShown.reset(); // the rows are made anew with the page
    const DashLook look = dashLookOf(m_dark);
    // Remembered before the page is swapped; the first build has no page yet and starts at the
    // top.
    const int scrolled = m_content ? m_scroll->verticalScrollBar()->value() : 0;

    // Made where it stays: a move would style every widget of the page again.
    auto* content = new QWidget(m_scroll->viewport());
    content->setObjectName(QStringLiteral("dashboardContent"));
    // The page's colour comes from the palette's Window role, which a plain child widget paints
    // only when it is told to fill its background.
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, look.page);
    content->setPalette(palette);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(20);

    // The hero keeps its page and its timer across a change of theme; it is made with the money
    // cards, on the page's first turn.
    if (m_hero) {
        // Must happen before the old page is deleted further down: as a child of that page the
        // hero would be destroyed with it, and m_hero would dangle.
        m_hero->setParent(content);
        m_hero->setDark(m_dark);
        column->addWidget(m_hero);
    }
    m_failed = new HomeFiguresFailedNotice(content);
    column->addWidget(m_failed);

    // The money cards' grid; the cards come on the first turn after the page's first frame.
    m_moneyGrid = new QGridLayout;
    m_moneyGrid->setSpacing(16);
    // The cards belong to the old page and die with it, so the list is emptied before arrange()
    // below can put them into the new grid.
    m_moneyCards.clear();
    column->addLayout(m_moneyGrid);

    // Modules, sales and the newest entries; then the quick figures and the cloud box. Their
    // cards come on the turns after the money cards.
    m_middleGrid = new QGridLayout;
    m_middleGrid->setSpacing(16);
    column->addLayout(m_middleGrid);
    m_bottomGrid = new QGridLayout;
    m_bottomGrid->setSpacing(16);
    column->addLayout(m_bottomGrid);
    column->addStretch(1);
    // Null means "not made yet" to arrange() and refresh(). Left as they were, these pointers
    // would lead to widgets of the page that is about to be deleted.
    m_modulesCard = m_salesCard = m_recentCard = m_quickCard = m_cloudBox = nullptr;
    m_chart = nullptr;
    m_period = nullptr;
    m_salesTotal = nullptr;
    m_recentRows = nullptr;

    // The grids are new and have no column stretches, though the width may not have changed;
    // without the reset arrange() would see the same layout and return.
    m_wide = std::nullopt;
    arrange();

    // takeWidget() hands the old page over without deleting it, and gives null on the first build,
    // where the delete does nothing. m_content already points to the new page when the old one
    // goes.
    QWidget* old = m_scroll->takeWidget();
    m_scroll->setWidget(content);
    m_content = content;
    delete old;
    // The page is still short here, and the scroll bar clamps the value to its range. The wanted
    // position is therefore kept in m_scrolledBefore and set again after the last block.
    m_scroll->verticalScrollBar()->setValue(scrolled);
    // One block a turn, each on a timer, so the paint of what stands goes out before the next
    // block is made: the window is never held for the whole page at once. A later build (a
    // change of theme) starts the blocks again for its own page.
    m_scrolledBefore = scrolled;
    m_nextBlock = 0;
    // Starting a timer that is already running restarts it, so a build in the middle of the blocks
    // still leaves one timeout pending.
    m_blockTimer->start();
}

// Runs one step for each timeout, then places and fills what the step made. The steps make their
// cards with empty texts and in no grid, so a step without the arrange() and refresh() that follow
// would show nothing useful.
void DesktopDashboardView::buildNextBlock()
{
    using Step = void (DesktopDashboardView::*)();
    static constexpr Step kSteps[] = {&DesktopDashboardView::buildFigures, &DesktopDashboardView::buildModules,
                                      &DesktopDashboardView::buildSalesRecentAndCloud};
    // Ties the count in the header to this list: a step added here without raising kBlocks fails
    // to compile rather than being left out.
    static_assert(std::size(kSteps) == kBlocks);
    if (m_nextBlock >= kBlocks)
        return;
    (this->*kSteps[m_nextBlock++])();
    // Forgets the current layout so that arrange() runs in full; the width is the same as before,
    // but the new cards have no place yet.
    m_wide = std::nullopt;
    arrange();
    refresh();
    if (m_nextBlock < kBlocks) {
        m_blockTimer->start();
        return;
    }
    // Now the page has its full set of cards, so the range of the bar can reach the earlier
    // position again.
    m_scroll->verticalScrollBar()->setValue(m_scrolledBefore);
    // Sent at the end of each completed run of the blocks, so also after a change of theme, not
    // just once in the view's life.
    emit builtWhole();
}

void DesktopDashboardView::buildFigures()
{
    const DashLook look = dashLookOf(m_dark);
    QWidget* content = m_content;
    // True on the first run alone; later builds have already moved the existing hero to their
    // page.
    if (!m_hero) {
        m_hero = new DesktopHeroBanner(content);
        m_hero->setDark(m_dark);
        // Index 0 puts the hero above the notice and the grids that build() added before it. The
        // cast holds because build() gives the page a QVBoxLayout.
        static_cast<QVBoxLayout*>(content->layout())->insertWidget(0, m_hero);
    }
    for (const DashMoneyCardRow& row : kMoneyCards) {
        auto* card = new DashClickCard(look, content);
        card->setObjectName(QStringLiteral("moneyCard_") + QLatin1String(row.key));
        card->setCursor(Qt::PointingHandCursor);
        // The button has no text of its own, as the title is a label inside it, so assistive tools
        // need the name given here.
        card->setAccessibleName(translate(QString::fromUtf8(row.title)));
        auto* inside = new QVBoxLayout(card);
        inside->setContentsMargins(16, 14, 16, 14);
        inside->setSpacing(6);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(new DashIconDisc(row.icon, row.colour, 30, m_dark ? 0.25 : 0.12, card));
        // Two lines at most: on a narrow page "Total Receivable" and "Total Received" must stay apart.
        auto* title = new ElidedLabel(translate(QString::fromUtf8(row.title)), "bodyMedium", 2, card);
        title->setObjectName(QStringLiteral("moneyTitle_") + QLatin1String(row.key));
        title->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 12px; font-weight: 600; background: transparent; }").arg(look.sub.name()));
        head->addWidget(title, 1);
        auto* corner = new DashIconDisc(IconKind::forward, row.colour, 20, m_dark ? 0.25 : 0.12, card);
        head->addWidget(corner);
        inside->addLayout(head);
        // Made empty and found again by its name; refresh() writes the amount at the end of this
        // same turn.
        auto* amount = dashText(QString(), row.colour, 22, 800, card, QStringLiteral("moneyAmount_") + QLatin1String(row.key));
        // Keeps symbol, minus and digits in their written order in a right-to-left window too.
        amount->setLayoutDirection(Qt::LeftToRight);
        inside->addWidget(amount);
        inside->addWidget(dashText(translate(QString::fromUtf8(row.subtitle)), look.sub, 11, 400, card, QStringLiteral("moneySub_") + QLatin1String(row.key)));
        // The click handler keeps its own copy of the route, so it does not depend on the loop's
        // variables.
        const QString route = QString::fromUtf8(row.route);
        connect(card, &QAbstractButton::clicked, this, [route] { routerProvider().go(route); });
        m_moneyCards << card;
    }
    // The quick figures, below the fold of most windows: made with the other figures, drawn once
    // in sight.
    const auto [quick, quickRow] = dashBox<QHBoxLayout>(look, content, QStringLiteral("quickFigures"), {16, 12, 16, 12}, 12);
    // A divider goes before each figure except the first, so the four figures get three lines and
    // none at the edges.
    bool first = true;
    for (const DashQuickRow& row : kQuick) {
        if (!first) {
            auto* divider = new QFrame(quick);
            divider->setFixedWidth(1);
            divider->setStyleSheet(QStringLiteral("background: %1;").arg(look.border.name()));
            quickRow->addWidget(divider);
        }
        first = false;
        auto* item = new QHBoxLayout;
        item->setSpacing(8);
        item->addWidget(new DashIconDisc(row.icon, row.colour, 32, m_dark ? 0.25 : 0.12, quick), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(dashText(translate(QString::fromUtf8(row.label)), look.sub, 11, 500, quick));
        // Value and caption both start empty, because the caption can change with the figures: the
        // sales one reads "Today" or "This month".
        auto* value = dashText(QString(), look.title, 15, 800, quick, QStringLiteral("quickValue_") + QLatin1String(row.key));
        value->setLayoutDirection(Qt::LeftToRight);
        texts->addWidget(value);
        texts->addWidget(dashText(QString(), look.sub, 10, 400, quick, QStringLiteral("quickCaption_") + QLatin1String(row.key)));
        item->addLayout(texts, 1);
        quickRow->addLayout(item, 1);
    }
    // Though made in this block, the card goes to the bottom grid; arrange() knows it by this
    // pointer.
    m_quickCard = quick;

}

void DesktopDashboardView::buildModules()
{
    const DashLook look = dashLookOf(m_dark);
    QWidget* content = m_content;
    const auto [modules, modulesColumn] = dashBox<QVBoxLayout>(look, content, QStringLiteral("modulesCard"), {16, 16, 12, 16}, 4);
    // The starting width; arrange() sets it again for the wide page and lifts it when the card has
    // a row to itself.
    modules->setFixedWidth(kModulesWidth);
    auto* modulesHead = new QHBoxLayout;
    modulesHead->addWidget(dashText(translate(QStringLiteral("Business Modules")), look.title, 15, 700, modules, QStringLiteral("modulesTitle")), 1);
    auto* viewAll = dashLink(translate(QStringLiteral("View All")), modules, QStringLiteral("modulesViewAll"));
    // show() is a coroutine that completes when the dialog has closed. Nothing here waits for
    // that, so it is started and left to run.
    connect(viewAll, &QPushButton::clicked, this, [this] { startDetached(DesktopAllModulesDialog::show(this)); });
    modulesHead->addWidget(viewAll);
    modulesColumn->addLayout(modulesHead);
    modulesColumn->addWidget(dashText(translate(QStringLiteral("Quick Access to All Business Tools")), look.sub, 11, 400, modules));
    modulesColumn->addSpacing(8);
    auto* tilesArea = new QScrollArea(modules);
    tilesArea->setObjectName(QStringLiteral("modulesTiles"));
    // A fixed height with its own scrolling: more modules make the list inside longer, not the
    // card or the page.
    tilesArea->setFixedHeight(380);
    tilesArea->setWidgetResizable(true);
    tilesArea->setFrameShape(QFrame::NoFrame);
    tilesArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector reaches the viewport's child, the tile grid, so the card's own colour
    // shows behind the tiles.
    tilesArea->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Made as a child of the viewport, where setWidget() would put it anyway, which spares the
    // tiles a change of parent.
    auto* grid = new DashTileGrid(tilesArea->viewport());
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(2, 2, 8, 2);
    cells->setSpacing(10);
    const QList<DesktopModule> list = desktopDashboardModules();
    for (int i = 0; i < list.size(); ++i) {
        auto* tile = new DesktopModuleTile(list[i], {.dark = m_dark, .centred = false, .aspect = 1.32, .iconTintPercent = m_dark ? 25 : 14}, grid);
        // Copied for the click handler, since the list is local and gone by the time a tile is
        // clicked.
        const DesktopModule module = list[i];
        connect(tile, &QAbstractButton::clicked, this, [this, module] { module.open(this); });
        // Two tiles a row, filled from the left: tile 5 goes to row 2, column 1.
        cells->addWidget(tile, i / 2, i % 2);
    }
    // Equal stretches share the width evenly, so tiles of both columns are equally wide even when
    // an odd count leaves the last row half empty.
    cells->setColumnStretch(0, 1);
    cells->setColumnStretch(1, 1);
    tilesArea->setWidget(grid);
    modulesColumn->addWidget(tilesArea);
    modulesColumn->addStretch(1);
    m_modulesCard = modules;

}

// The last block, which makes the sales card, the recent entries and the cloud box. m_chart,
// m_salesTotal and m_period are set together here, and refresh() relies on that when it tests the
// chart alone.
void DesktopDashboardView::buildSalesRecentAndCloud()
{
    const DashLook look = dashLookOf(m_dark);
    QWidget* content = m_content;
    const auto [sales, salesColumn] = dashBox<QVBoxLayout>(look, content, QStringLiteral("salesCard"), {16, 16, 16, 16}, 10);
    auto* salesHead = new QHBoxLayout;
    salesHead->setSpacing(10);
    salesHead->addWidget(new DashIconDisc(IconKind::showChart, kViewIndigo, 34, m_dark ? 0.25 : 0.12, sales));
    auto* salesTitles = new QVBoxLayout;
    salesTitles->setSpacing(0);
    salesTitles->addWidget(dashText(translate(QStringLiteral("Sales Overview")), look.title, 15, 700, sales, QStringLiteral("salesTitle")));
    m_salesTotal = dashText(QString(), look.sub, 12, 600, sales, QStringLiteral("salesTotal"));
    salesTitles->addWidget(m_salesTotal);
    salesHead->addLayout(salesTitles, 1);
    m_period = new QComboBox(sales);
    m_period->setObjectName(QStringLiteral("salesPeriod"));
    // Each period is shown in the chosen language and keeps its English name as its data: the
    // home's figures know the periods by those.
    for (const char* period : {"This Month", "Last 7 Days", "This Year"})
        m_period->addItem(translate(QString::fromUtf8(period)), QString::fromUtf8(period));
    m_period->setMinimumContentsLength(11);
    // The width follows the eleven characters asked for above and not the longest entry, so a long
    // translation cannot push the titles aside.
    m_period->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // A small selector in the card's header, not the forms' tall field.
    m_period->setFixedHeight(32);
    m_period->setStyleSheet(QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                                           " padding: 2px 10px; font-size: 12px; font-weight: 600; }"
                                           " QComboBox:focus { border: 1px solid #4F46E5; padding: 2px 10px; }")
                                .arg(look.card.name(), look.title.name(), look.border.name()));
    // activated comes from a choice by the user and not from setCurrentIndex(). That lets
    // refresh() move the selector to the provider's period without sending the period back and
    // starting a loop.
    connect(m_period, &QComboBox::activated, this, [this](int index) {
        homeFiguresProvider(dashScope()).setPeriod(m_period->itemData(index).toString());
    });
    salesHead->addWidget(m_period, 0, Qt::AlignTop);
    salesColumn->addLayout(salesHead);
    m_chart = new DesktopSalesChart(sales);
    m_chart->setDark(m_dark);
    salesColumn->addWidget(m_chart);
    salesColumn->addStretch(1);
    m_salesCard = sales;

    const auto [recent, recentColumn] = dashBox<QVBoxLayout>(look, content, QStringLiteral("recentCard"), {16, 16, 16, 16}, 8);
    auto* recentHead = new QHBoxLayout;
    recentHead->addWidget(dashText(translate(QStringLiteral("Recent Activities")), look.title, 15, 700, recent, QStringLiteral("recentTitle")), 1);
    auto* recentAll = dashLink(translate(QStringLiteral("View All \u2192")), recent, QStringLiteral("recentViewAll"));
    // The arrow stays after the words, as their own language reads them: an English link keeps
    // its arrow on the right in a right-to-left window too.
    if (!recentAll->text().isRightToLeft())
        recentAll->setLayoutDirection(Qt::LeftToRight);
    connect(recentAll, &QPushButton::clicked, this, [] { routerProvider().go(QStringLiteral("/all-transactions")); });
    recentHead->addWidget(recentAll);
    recentColumn->addLayout(recentHead);
    // An empty holder whose contents fillRecent() makes and replaces. build() has cleared
    // m_recentShown, so the first fill of a new holder is not skipped as unchanged.
    m_recentRows = new QWidget(recent);
    m_recentRows->setObjectName(QStringLiteral("recentRows"));
    recentColumn->addWidget(m_recentRows);
    recentColumn->addStretch(1);
    m_recentCard = recent;


    auto* cloud = new DashCloudBand(content);
    cloud->setObjectName(QStringLiteral("cloudBox"));
    cloud->setFixedHeight(105);
    auto* cloudRow = new QHBoxLayout(cloud);
    cloudRow->setContentsMargins(20, 12, 16, 12);
    cloudRow->setSpacing(12);
    auto* cloudTexts = new QVBoxLayout;
    cloudTexts->setSpacing(6);
    auto* headline = new QLabel(translate(QStringLiteral("Manage Your Business Anywhere, Anytime")), cloud);
    headline->setObjectName(QStringLiteral("cloudHeadline"));
    // Wrapped instead of shortened, so a longer translation takes a second line within the band's
    // fixed height.
    headline->setWordWrap(true);
    headline->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 14px; font-weight: 700; background: transparent; }"));
    cloudTexts->addWidget(headline);
    auto* ticks = new QHBoxLayout;
    ticks->setSpacing(6);
    for (const char* point : {"Fast Performance", "Cloud Sync & Secure"}) {
        auto* tick = new QLabel(cloud);
        tick->setPixmap(makeIcon(IconKind::checkCircle, Qt::white, 14).pixmap(14, 14));
        tick->setFixedSize(14, 14);
        ticks->addWidget(tick);
        ticks->addWidget(dashText(translate(QString::fromUtf8(point)), QColor(Qt::white), 11, 500, cloud), 1);
    }
    cloudTexts->addLayout(ticks);
    cloudRow->addLayout(cloudTexts, 1);
    auto* status = new QPushButton(translate(QStringLiteral("Cloud Status")), cloud);
    status->setObjectName(QStringLiteral("cloudStatus"));
    status->setCursor(Qt::PointingHandCursor);
    status->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #047857; border: none; border-radius: 10px;"
                                         " padding: 8px 14px; font-size: 12px; font-weight: 700; } QPushButton:hover { background: #ECFDF5; }"));
    // The words' width plus 36 pixels; the sheet's side padding uses 28 of them.
    status->setMinimumWidth(status->fontMetrics().horizontalAdvance(status->text()) + 36);
    connect(status, &QPushButton::clicked, this, [] { pushHomeRoute(QStringLiteral("/backup")); });
    cloudRow->addWidget(status, 0, Qt::AlignVCenter);
    m_cloudBox = cloud;
}

void DesktopDashboardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Cheap enough for each step of a resize, because arrange() returns at once unless the width
    // has crossed the breakpoint.
    arrange();
}

// Puts the cards that exist into the wide or the narrow layout. It moves layout items only and
// never makes or deletes a card, so it may run at any time after build() has made the grids.
void DesktopDashboardView::arrange()
{
    // A window just past the wide layout's breakpoint leaves the page some 600 pixels beside the
    // sidebar: the cards then take more rows rather than being squeezed until their figures are cut.
    const bool wide = width() >= kWideFrom;
    // m_wide is an optional, and an empty one equals neither true nor false; setting it to nullopt
    // is therefore how callers force a full pass.
    if (m_wide == wide)
        return;
    m_wide = wide;
    // takeAt() hands over the layout item, which must be deleted here; the card it stood for is
    // untouched and still belongs to the page.
    for (QGridLayout* grid : {m_moneyGrid, m_middleGrid, m_bottomGrid}) {
        while (grid->count() > 0)
            delete grid->takeAt(0);
        // Stretches outlive the items. Going from five money cards a row to three, columns 3 and 4
        // would keep their stretch and hold two fifths of the width empty. Five covers the widest
        // grid.
        for (int i = 0; i < 5; ++i) {
            grid->setColumnStretch(i, 0);
            grid->setRowStretch(i, 0);
        }
    }
    // On a wide page the five cards fill one row; on a narrow one card 3 starts the second row, as
    // 3 / 3 is 1 and 3 % 3 is 0.
    const int perRow = wide ? 5 : 3;
    for (int i = 0; i < m_moneyCards.size(); ++i)
        m_moneyGrid->addWidget(m_moneyCards[i], i / perRow, i % perRow);
    for (int c = 0; c < perRow; ++c)
        m_moneyGrid->setColumnStretch(c, 1);

    // The modules card keeps its 320 beside the other two; alone in its row it takes the width.
    // Blocks not made yet (the page is made a block a turn) leave their places empty.
    const auto place = [](QGridLayout* grid, QWidget* card, int row, int column) {
        if (card)
            grid->addWidget(card, row, column);
    };
    if (m_modulesCard && wide) {
        m_modulesCard->setFixedWidth(kModulesWidth);
    } else if (m_modulesCard) {
        // setFixedWidth() had set both the minimum and the maximum, so both must be undone before
        // the card can take the row's width.
        m_modulesCard->setMinimumWidth(0);
        m_modulesCard->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    if (wide) {
        place(m_middleGrid, m_modulesCard, 0, 0);
        place(m_middleGrid, m_salesCard, 0, 1);
        place(m_middleGrid, m_recentCard, 0, 2);
        // Column 0 keeps a stretch of 0 because the modules card has a fixed width; sales and
        // recent entries share the rest equally.
        m_middleGrid->setColumnStretch(1, 1);
        m_middleGrid->setColumnStretch(2, 1);
        place(m_bottomGrid, m_quickCard, 0, 0);
        place(m_bottomGrid, m_cloudBox, 0, 1);
        // The quick figures get five parts of the width to the cloud box's four: of 900 pixels,
        // 500 and 400, spacing aside.
        m_bottomGrid->setColumnStretch(0, 5);
        m_bottomGrid->setColumnStretch(1, 4);
    } else {
        place(m_middleGrid, m_modulesCard, 0, 0);
        place(m_middleGrid, m_salesCard, 1, 0);
        place(m_middleGrid, m_recentCard, 2, 0);
        m_middleGrid->setColumnStretch(0, 1);
        place(m_bottomGrid, m_quickCard, 0, 0);
        place(m_bottomGrid, m_cloudBox, 1, 0);
    }
}

// Writes the providers' current state into whatever part of the page exists. It can be called at
// any point after build(), and repeated calls with the same state change nothing that shows.
void DesktopDashboardView::refresh()
{
    // Cleared first and not at the end, so a change reported while the texts are being set queues
    // a new refresh instead of being lost.
    m_refreshQueued = false;
    ProviderScope& s = dashScope();
    const QString symbol = currencyProvider(s).state().symbol();
    const QueryState<HomeFigures>& state = homeFiguresProvider(s).state();
    const std::optional<HomeFigures>& figures = state.value;
    const auto amount = [&symbol](Money m) { return desktopAmountText(symbol, m); };
    // Until the home's figures are read their places say so instead of showing zeros as if they
    // were the business's; after a read that failed they show none, and the notice says why.
    const bool failed = !figures && state.status == QueryState<HomeFigures>::Status::error;
    m_failed->refresh();
    // The text for a figure that cannot be shown: a dash after a failed read, else the loading
    // words. Figures already in hand count before an error, so they stay on the page.
    const QString loading = failed ? QStringLiteral("\u2014") : translate(QStringLiteral("Loading\u2026"));
    // Takes a pointer to the member and not a value, so nothing is read from the figures while
    // they are missing; the next helper does the same for the ledger's totals.
    const auto shown = [&](Money HomeFigures::*figure) { return figures ? amount((*figures).*figure) : loading; };
    const auto ledger = [&](Money DashboardStats::*figure) { return figures ? amount(figures->ledger.*figure) : loading; };

    setDashText(m_content, QStringLiteral("moneyAmount_receivable"), ledger(&DashboardStats::totalToGet));
    setDashText(m_content, QStringLiteral("moneyAmount_payable"), ledger(&DashboardStats::totalToGive));
    // Nothing came in today: the card shows what ever came in, and says so.
    const bool receivedToday = figures && figures->ledger.todayReceived.isPositive();
    // Without figures receivedToday is false and the pointer picked does not matter, because
    // ledger() then returns the loading text.
    setDashText(m_content, QStringLiteral("moneyAmount_received"), ledger(receivedToday ? &DashboardStats::todayReceived : &DashboardStats::totalCashIn));
    // Unread, it claims neither today nor all time.
    setDashText(m_content, QStringLiteral("moneySub_received"),
                translate(!figures       ? QStringLiteral("Cash Inflow")
                          : receivedToday ? QStringLiteral("Cash Inflow \u00B7 Today")
                                          : QStringLiteral("Cash Inflow \u00B7 All time")));
    setDashText(m_content, QStringLiteral("moneyAmount_todayDebits"), ledger(&DashboardStats::todayDebit));

    setDashText(m_content, QStringLiteral("moneyAmount_todaySales"), shown(&HomeFigures::todaySales));
    if (m_hero) {
        m_hero->setBanners(adminProvider(s).state().banners);
        if (figures)
            m_hero->setTodaySales(symbol, figures->todaySales, figures->yesterdaySales);
        else
            m_hero->setTodaySalesLoading(failed);
    }
    // The chart stands for its whole block: where it exists, the total and the period selector do
    // too.
    if (m_chart) {
        m_chart->setCurrencySymbol(symbol);
        m_chart->setLoading(!figures && !failed);
        // An equal series is not set again, so a refresh caused by something else, such as new
        // banners, leaves the chart alone.
        if (figures && !(figures->series == m_chart->series()))
            m_chart->setSeries(figures->series);
        // The cast holds because dashText() made this label, and that returns an ElidedLabel.
        static_cast<ElidedLabel*>(m_salesTotal)->setFullText(figures ? translate(QStringLiteral("Total: %1")).arg(amount(figures->series.total)) : loading);
        // Looks the period up by the English name kept as the item's data, whatever the language
        // shown. A name that is not in the list gives -1 and leaves the selector as it is.
        if (figures)
            if (const int at = m_period->findData(figures->period); at >= 0 && at != m_period->currentIndex())
                m_period->setCurrentIndex(at);
    }

    // Today's sales are shown once they are above zero, before that the month's. Value and caption
    // change together, so the caption names the span of the number above it.
    if (figures && figures->todaySales.isPositive()) {
        setDashText(m_content, QStringLiteral("quickValue_sales"), amount(figures->todaySales));
        setDashText(m_content, QStringLiteral("quickCaption_sales"), translate(QStringLiteral("Today")));
    } else {
        setDashText(m_content, QStringLiteral("quickValue_sales"), shown(&HomeFigures::monthSales));
        setDashText(m_content, QStringLiteral("quickCaption_sales"), translate(QStringLiteral("This month")));
    }
    setDashText(m_content, QStringLiteral("quickValue_purchase"), shown(&HomeFigures::monthPurchases));
    setDashText(m_content, QStringLiteral("quickCaption_purchase"), translate(QStringLiteral("This month")));
    // Sales of 5,000 less purchases of 3,000 and expenses of 2,500 give -500, which is drawn in
    // red. Unread figures give a zero, so the loading text keeps the title's colour.
    const Money profit = figures ? figures->monthSales - figures->monthPurchases - figures->monthExpenses : Money();
    setDashText(m_content, QStringLiteral("quickValue_profit"), figures ? amount(profit) : loading);
    setDashText(m_content, QStringLiteral("quickCaption_profit"), translate(QStringLiteral("This month, after purchases and expenses")));
    // Set only when its colour changes: each new sheet styles the label again.
    if (auto* value = m_content->findChild<ElidedLabel*>(QStringLiteral("quickValue_profit")))
        setStyleSheetIfNew(value, QStringLiteral("QLabel { color: %1; font-size: 15px; font-weight: 800; background: transparent; }")
                                      .arg(profit.isNegative() ? kViewRed.name() : dashLookOf(m_dark).title.name()));
    // A count and not an amount, so it has no symbol, but it is grouped in the same English way.
    setDashText(m_content, QStringLiteral("quickValue_parties"), figures ? QLocale(QLocale::English).toString(figures->customers) : loading);
    setDashText(m_content, QStringLiteral("quickCaption_parties"), translate(QStringLiteral("Customers")));

    // The rows come with the last block. An empty optional means "not read" and an empty list
    // means "no entries", and fillRecent() words the two differently.
    if (m_recentRows)
        fillRecent(figures ? std::optional<QList<TransactionModel>>(figures->recent) : std::nullopt, failed);
}

void DesktopDashboardView::fillRecent(const std::optional<QList<TransactionModel>>& entries, bool failed)
{
    const QString symbol = currencyProvider(dashScope()).state().symbol();
    const AppLocale language = shownLocale();
    // Every refresh of the page comes here: rows that would read the same are kept, not remade.
    RecentShown now{entries, failed, symbol, language};
    // After build() m_recentShown is empty and equals nothing, so a new page gets its rows. The
    // theme is not part of the comparison and needs no place in it, because a change of theme goes
    // through that reset.
    if (m_recentShown == now)
        return;
    m_recentShown = std::move(now);
    const DashLook look = dashLookOf(m_dark);
    // A widget holds one layout at a time, so the old one must go before the new grid is set.
    // Deleting a layout does not delete the widgets it arranged; the next line does that.
    delete m_recentRows->layout();
    // Direct children only: each takes its own children along, and a list with the nested ones too
    // would delete those twice.
    qDeleteAll(m_recentRows->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    auto* grid = new QGridLayout(m_recentRows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // The description takes the spare width, while date, amount and type keep the width of their
    // texts.
    grid->setColumnStretch(1, 1);
    const char* heads[] = {"Date", "Description", "Amount", "Type"};
    // The description's head sits on the side its rows read from.
    for (int c = 0; c < 4; ++c)
        grid->addWidget(c == 1 ? static_cast<QLabel*>(dashText(translate(QString::fromUtf8(heads[c])), look.sub, 11, 700, m_recentRows))
                               : dashPlain(translate(QString::fromUtf8(heads[c])), look.sub, 11, 700, m_recentRows),
                        0, c);

    // Not read yet is not "none": the rows say they are being read.
    if (!entries || entries->isEmpty()) {
        // Three cases: a list that was read and is empty, a read that failed, and a read still
        // under way. Each label has its own object name, so they can be told apart without their
        // translated words.
        auto* none = entries  ? dashText(translate(QStringLiteral("No recent activities yet")), look.sub, 12, 400, m_recentRows, QStringLiteral("recentEmpty"))
                     : failed ? dashText(QStringLiteral("\u2014"), look.sub, 12, 400, m_recentRows, QStringLiteral("recentUnread"))
                              : dashText(translate(QStringLiteral("Loading\u2026")), look.sub, 12, 400, m_recentRows, QStringLiteral("recentLoading"));
        none->setAlignment(Qt::AlignCenter);
        // Row 1, across all four columns, with the heads still above it in row 0.
        grid->addWidget(none, 1, 0, 1, 4);
        return;
    }
    for (int i = 0; i < entries->size(); ++i) {
        const TransactionModel& e = (*entries)[i];
        // label.gave decides both colour and badge: true gives red and "Debit", false green and
        // "Credit".
        const RecentEntryLabel label = recent_entry_label::of(e);
        const QColor colour = label.gave ? kViewRed : kViewGreen;
        // Notes made up of blanks trim to nothing and count as no notes, so the label's
        // description is shown instead of an empty cell.
        const QString notes = e.notes ? e.notes->trimmed() : QString();
        const QString row = QString::number(i);
        auto* date = dashPlain(shownDate(language, e.transactionDate.date(), QStringLiteral("dd MMM")), look.sub, 12, 500, m_recentRows,
                           QStringLiteral("recentDate_") + row);
        // Row 0 holds the heads, so entry i sits in row i + 1, while its object names count from
        // 0.
        grid->addWidget(date, i + 1, 0);
        auto* description = dashText(notes.isEmpty() ? translate(label.description) : notes,
                                 look.title, 12, 600, m_recentRows, QStringLiteral("recentDescription_") + row);
        if (!notes.isEmpty())
            description->setProperty("tvData", true);
        grid->addWidget(description, i + 1, 1);
        // Uses the symbol that was put into m_recentShown, so a change of currency makes the
        // comparison fail and the amounts are written anew.
        auto* money = dashPlain(desktopAmountText(symbol, e.amount), colour, 12, 700, m_recentRows, QStringLiteral("recentAmount_") + row);
        grid->addWidget(money, i + 1, 2);
        auto* badge = new QLabel(translate(label.gave ? QStringLiteral("Debit") : QStringLiteral("Credit")), m_recentRows);
        badge->setObjectName(QStringLiteral("recentType_") + row);
        badge->setAlignment(Qt::AlignCenter);
        // The badge's ground is its text colour at low opacity, a little stronger in the dark
        // theme, as with the icon discs.
        badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 2px 8px; font-size: 10px;"
                                            " font-weight: 700; }")
                                 .arg(colour.name(), KitTheme::rgba(colour, m_dark ? 0.22 : 0.12)));
        grid->addWidget(badge, i + 1, 3);
    }
}

} // namespace tv

#include "moc_desktop_dashboard_view.cpp"
