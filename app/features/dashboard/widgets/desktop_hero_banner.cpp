/*
 * Draws a block that shows either a card with today's sales or a slider of banner pages, never
 * both. setBanners filters the list into m_visible, and rebuildPages then makes one page and, from
 * two pages up, one dot for each entry, so an index means the same banner in m_visible, m_pages
 * and m_dots. Arrows, dots and the timer all end in moveTo, which changes m_current at once and
 * lets an animation catch up; finishMove ends that animation and placePages puts the pages at
 * rest. The pages lie in no layout, so a resize of the viewport has to come back through
 * eventFilter to place them again.
 */
#include "desktop_hero_banner.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "desktop_amount_text.h"
#include "l10n/translate.h"
#include "features/dashboard/services/home_links.h"
#include "home_actions.h"

#include <QtCore/QEvent>
#include <QtCore/QParallelAnimationGroup>
#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tv {
namespace {

constexpr int kHeroDefaultCardHigh = 135;
constexpr int kHeroDotsHigh = 22;
constexpr int kHeroArrowSize = 36;
const QColor kHeroIndigo(0x4F, 0x46, 0xE5);
const QColor kHeroViolet(0x7C, 0x3A, 0xED);
const QColor kHeroBlue(0x25, 0x63, 0xEB);

// A missing address and one of spaces alone count the same, so callers may trim and use the text
// whenever this returns false.
bool blankAddress(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

// A page of the slider or the default card: painted as a rounded gradient, clicked as a whole
// when it has something to open.
class HeroPanel : public QWidget {
public:
    HeroPanel(QColor from, QWidget* parent) : QWidget(parent), m_from(from) {}
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient runs from corner to corner; only its first colour differs between panels,
        // while the violet at 55% and the blue at the end are shared.
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, m_from);
        g.setColorAt(0.55, kHeroViolet);
        g.setColorAt(1, kHeroBlue);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()), 18, 18);
    }
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // the rect test lets a user cancel by dragging away. A panel without onClick ignores clicks.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (onClick && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onClick();
    }

private:
    QColor m_from;
};

// A route of the application is pushed on top of the home; anything else goes where the
// operator's links may go (a web page), or nowhere.
void openBannerLink(const QString& link)
{
    if (link.isEmpty())
        return;
    if (link.startsWith(u'/'))
        pushHomeRoute(link);
    else
        followHomeLink(link);
}

// Returns a QLabel pointer to what is in fact an ElidedLabel; setTodaySales and
// setTodaySalesLoading rely on this when they cast back, so the class made here must not change
// alone.
QLabel* heroLabel(const QString& text, int px, bool bold, QWidget* parent, int maxLines = 1)
{
    auto* label = new ElidedLabel(text, "bodyMedium", maxLines, parent);
    label->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: %1px; font-weight: %2; background: transparent; }")
                             .arg(px)
                             .arg(bold ? 700 : 400));
    return label;
}

} // namespace

DesktopHeroBanner::DesktopHeroBanner(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("heroBanner"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Must come before the next line, as it is what sets m_default. The card and the slider box
    // share the column, and rebuildPages shows just one of them.
    buildDefaultCard();
    column->addWidget(m_default);

    m_sliderBox = new QWidget(this);
    auto* sliderColumn = new QVBoxLayout(m_sliderBox);
    sliderColumn->setContentsMargins(0, 0, 0, 0);
    sliderColumn->setSpacing(0);
    m_viewport = new QWidget(m_sliderBox);
    m_viewport->setObjectName(QStringLiteral("bannerSlider"));
    // The pages are placed by hand inside the viewport, so its size and direction changes are
    // watched in eventFilter.
    m_viewport->installEventFilter(this);
    sliderColumn->addWidget(m_viewport);
    m_dotRow = new QWidget(m_sliderBox);
    m_dotRow->setObjectName(QStringLiteral("bannerDots"));
    m_dotRow->setFixedHeight(kHeroDotsHigh);
    m_dotLayout = new QHBoxLayout(m_dotRow);
    m_dotLayout->setContentsMargins(0, 8, 0, 6);
    m_dotLayout->setSpacing(6);
    sliderColumn->addWidget(m_dotRow);
    column->addWidget(m_sliderBox);

    const QString arrowLook = QStringLiteral("QToolButton { background: rgba(15,23,42,0.38); border: none; border-radius: 18px; }"
                                             " QToolButton:hover { background: rgba(15,23,42,0.6); }");
    m_previous = new QToolButton(m_viewport);
    m_previous->setObjectName(QStringLiteral("bannerPrevious"));
    m_previous->setIcon(makeIcon(IconKind::chevronLeft, Qt::white, 22));
    m_next = new QToolButton(m_viewport);
    m_next->setObjectName(QStringLiteral("bannerNext"));
    m_next->setIcon(makeIcon(IconKind::chevronRight, Qt::white, 22));
    for (QToolButton* arrow : {m_previous, m_next}) {
        arrow->setFixedSize(kHeroArrowSize, kHeroArrowSize);
        arrow->setIconSize(QSize(22, 22));
        arrow->setCursor(Qt::PointingHandCursor);
        arrow->setStyleSheet(arrowLook);
    }
    m_previous->setToolTip(translate(QStringLiteral("Previous")));
    m_next->setToolTip(translate(QStringLiteral("Next")));
    connect(m_previous, &QToolButton::clicked, this, &DesktopHeroBanner::showPrevious);
    connect(m_next, &QToolButton::clicked, this, &DesktopHeroBanner::showNext);

    m_timer->setInterval(5000);
    connect(m_timer, &QTimer::timeout, this, &DesktopHeroBanner::pagingTick);
    // Runs whatever the number of banners; pagingTick itself decides whether there is anything to
    // turn.
    m_timer->start();
    // Comes last because it uses the default card, the slider box, the arrows and the dot row made
    // above. With no banners yet it shows the default card.
    rebuildPages();
}

DesktopHeroBanner::~DesktopHeroBanner()
{
    m_timer->stop();
}

// A banner is left out when it is inactive, or when it has an image, no desktop address and a
// mobile one. desktopImageAddress tests the same fields in the same way, so a change to one rule
// needs the other changed too, or a phone-only banner would turn up here as a text card.
QList<AdminDashboardBanner> DesktopHeroBanner::visibleBanners(const QList<AdminDashboardBanner>& banners)
{
    QList<AdminDashboardBanner> out;
    for (const AdminDashboardBanner& b : banners) {
        if (!b.active)
            continue;
        if (!b.hasImage() || !blankAddress(b.desktopImageUrl) || blankAddress(b.mobileImageUrl))
            out << b;
    }
    return out;
}

// The desktop address wins over the general one, and an empty result makes buildPage draw a text
// card.
QString DesktopHeroBanner::desktopImageAddress(const AdminDashboardBanner& banner)
{
    if (!banner.hasImage())
        return {};
    if (!blankAddress(banner.desktopImageUrl))
        return banner.desktopImageUrl->trimmed();
    if (!blankAddress(banner.mobileImageUrl))
        return {};
    return banner.imageUrl ? banner.imageUrl->trimmed() : QString();
}

int DesktopHeroBanner::sliderHeight(int width)
{
    // A width of 1000 gives 316.7, rounded to 317. A width of 500 gives 158 and is raised to 180;
    // 1500 gives 475 and is cut to 440.
    return std::clamp(int(std::lround(width / 3.158)), 180, 440);
}

BannerPictureCache& DesktopHeroBanner::pictureCache()
{
    // Made on the first call and kept until the program ends, so decoded pictures outlive the
    // banner widgets and their rebuilt pages.
    static BannerPictureCache cache;
    return cache;
}

QString DesktopHeroBanner::comparisonText(Money today, Money yesterday)
{
    // Zero or less leaves no base for a percentage, and this return also keeps the division below
    // from dividing by zero.
    if (yesterday.paisas() <= 0)
        return translate(QStringLiteral("No sales yesterday"));
    const qint64 change = today.paisas() - yesterday.paisas();
    if (change == 0)
        return translate(QStringLiteral("Same as yesterday"));
    // Counts in tenths of a percent so that one decimal is left after rounding: 1125 against 1000
    // paisas is a change of 125, giving 125 tenths and "12.5". The product is taken in double, so
    // a large amount can't overflow an integer. A tiny change still gets its arrow beside 0.0%.
    const double tenths = std::round(std::abs(double(change)) * 1000.0 / double(yesterday.paisas()));
    return translate(QStringLiteral("%1 %2% vs yesterday"))
        .arg(change > 0 ? QStringLiteral("\u2191") : QStringLiteral("\u2193"), QString::number(tenths / 10.0, 'f', 1));
}

void DesktopHeroBanner::buildDefaultCard()
{
    auto* card = new HeroPanel(kHeroIndigo, this);
    card->setObjectName(QStringLiteral("defaultHeroCard"));
    card->setFixedHeight(kHeroDefaultCardHigh);
    m_default = card;
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(24, 16, 16, 16);
    row->setSpacing(16);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    // The rocket is drawn as an icon: a desktop without a colour emoji font would show a box.
    auto* badge = new QWidget(card);
    badge->setObjectName(QStringLiteral("heroBadge"));
    badge->setAttribute(Qt::WA_StyledBackground);
    // The selector names the badge alone, so the translucent background isn't painted a second
    // time on the labels inside it.
    badge->setStyleSheet(QStringLiteral("#heroBadge { background: rgba(255,255,255,0.18); border-radius: 9px; }"));
    auto* badgeInside = new QHBoxLayout(badge);
    badgeInside->setContentsMargins(8, 2, 10, 2);
    badgeInside->setSpacing(4);
    auto* rocket = new QLabel(badge);
    rocket->setPixmap(makeIcon(IconKind::rocket, Qt::white, 14).pixmap(14, 14));
    rocket->setFixedSize(14, 14);
    badgeInside->addWidget(rocket);
    auto* edition = new QLabel(translate(QStringLiteral("Talvoro Desktop Edition")), badge);
    edition->setObjectName(QStringLiteral("heroEdition"));
    edition->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; font-size: 11px; font-weight: 600; }"));
    badgeInside->addWidget(edition);
    auto* badgeRow = new QHBoxLayout;
    badgeRow->addWidget(badge);
    badgeRow->addStretch(1);
    texts->addLayout(badgeRow);
    auto* headline = heroLabel(translate(QStringLiteral("Grow Your Business with Talvoro")), 22, true, card);
    headline->setObjectName(QStringLiteral("heroHeadline"));
    texts->addWidget(headline);
    auto* line = heroLabel(translate(QStringLiteral("Real-time Multi-ledger \u2022 Fast POS Billing \u2022 Offline First Cloud Sync")), 12, false, card);
    line->setObjectName(QStringLiteral("heroLine"));
    texts->addWidget(line);
    texts->addStretch(1);
    row->addLayout(texts, 1);

    auto* box = new QWidget(card);
    box->setObjectName(QStringLiteral("heroTodayBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#heroTodayBox { background: rgba(255,255,255,0.16); border-radius: 14px; }"));
    box->setFixedWidth(230);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(14, 10, 14, 10);
    boxRow->setSpacing(10);
    auto* trend = new QLabel(box);
    trend->setPixmap(makeIcon(IconKind::trendingUp, Qt::white, 28).pixmap(28, 28));
    trend->setFixedSize(28, 28);
    boxRow->addWidget(trend, 0, Qt::AlignTop);
    auto* boxTexts = new QVBoxLayout;
    boxTexts->setSpacing(2);
    auto* caption = heroLabel(translate(QStringLiteral("Total Sales Today")), 11, false, box);
    caption->setObjectName(QStringLiteral("heroTodayCaption"));
    boxTexts->addWidget(caption);
    m_todayAmount = heroLabel(QString(), 20, true, box);
    m_todayAmount->setObjectName(QStringLiteral("heroTodaySales"));
    boxTexts->addWidget(m_todayAmount);
    m_todayCompare = heroLabel(QString(), 11, false, box);
    m_todayCompare->setObjectName(QStringLiteral("heroTodayCompare"));
    boxTexts->addWidget(m_todayCompare);
    boxTexts->addStretch(1);
    boxRow->addLayout(boxTexts, 1);
    row->addWidget(box);
    // Needs both labels to exist, so it closes the method; the box then says it is loading rather
    // than standing empty until the first figures arrive.
    setTodaySalesLoading();
}

// Replaces the loading text or the dash in both labels; the casts hold because heroLabel made
// them.
void DesktopHeroBanner::setTodaySales(const QString& symbol, Money today, Money yesterday)
{
    static_cast<ElidedLabel*>(m_todayAmount)->setFullText(desktopAmountText(symbol, today));
    static_cast<ElidedLabel*>(m_todayCompare)->setFullText(comparisonText(today, yesterday));
}

void DesktopHeroBanner::setTodaySalesLoading(bool failed)
{
    const QString loading = failed ? QStringLiteral("\u2014") : translate(QStringLiteral("Loading\u2026"));
    static_cast<ElidedLabel*>(m_todayAmount)->setFullText(loading);
    static_cast<ElidedLabel*>(m_todayCompare)->setFullText(loading);
}

// Only the idle dots depend on the theme; the panels and arrows keep their colours.
void DesktopHeroBanner::setDark(bool dark)
{
    m_dark = dark;
    updateDots();
}

// Compares the filtered lists, so a change that touches only banners not shown here rebuilds
// nothing and leaves the current page and a running slide alone.
void DesktopHeroBanner::setBanners(const QList<AdminDashboardBanner>& banners)
{
    QList<AdminDashboardBanner> visible = visibleBanners(banners);
    // Equal lists are not enough: the pages must also agree with the list on whether there is
    // anything to show.
    if (visible == m_visible && !m_pages.isEmpty() == !visible.isEmpty())
        return;
    m_visible = std::move(visible);
    rebuildPages();
}

bool DesktopHeroBanner::showsDefaultCard() const
{
    return m_visible.isEmpty();
}

// Makes a page as a child of the viewport, without a place or size; rebuildPages collects it and
// placePages sets its geometry and shows or hides it. A picture page opens its link from anywhere
// on it, a text page only from its button.
QWidget* DesktopHeroBanner::buildPage(const AdminDashboardBanner& banner)
{
    const QString address = desktopImageAddress(banner);
    const QString link = banner.buttonLink;
    if (!address.isEmpty()) {
        auto* page = new HeroPanel(QColor(0x1E, 0x29, 0x3B), m_viewport);
        page->setObjectName(QStringLiteral("banner_") + banner.id);
        auto* fill = new QVBoxLayout(page);
        fill->setContentsMargins(0, 0, 0, 0);
        auto* image = new BannerImage(address, &pictureCache(), page);
        // The picture covers the whole page, so without this it would take the clicks meant for
        // the panel's onClick.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        fill->addWidget(image);
        if (!link.isEmpty()) {
            page->setCursor(Qt::PointingHandCursor);
            page->onClick = [link] { openBannerLink(link); };
        }
        return page;
    }
    const quint32 code = banner.colorCode;
    // Zero stands for no colour chosen and falls back to indigo. Otherwise the top byte is the
    // alpha, so 0xFF2563EB is an opaque blue.
    auto* page = new HeroPanel(code == 0 ? kHeroIndigo : QColor::fromRgba(code), m_viewport);
    page->setObjectName(QStringLiteral("banner_") + banner.id);
    auto* row = new QHBoxLayout(page);
    // Room on both sides for the arrows.
    row->setContentsMargins(kHeroArrowSize + 28, 20, kHeroArrowSize + 28, 20);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->addStretch(1);
    auto* title = heroLabel(banner.title.isEmpty() ? translate(QStringLiteral("Talvoro Desktop Edition")) : banner.title, 28, true, page, 2);
    title->setObjectName(QStringLiteral("bannerTitle"));
    title->setProperty("tvData", true);
    texts->addWidget(title);
    if (!banner.subtitle.isEmpty()) {
        auto* subtitle = heroLabel(banner.subtitle, 14, false, page, 3);
        subtitle->setObjectName(QStringLiteral("bannerSubtitle"));
        subtitle->setProperty("tvData", true);
        texts->addWidget(subtitle);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    if (!banner.buttonText.isEmpty()) {
        auto* button = new QPushButton(banner.buttonText, page);
        button->setObjectName(QStringLiteral("bannerButton"));
        button->setProperty("tvData", true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #4F46E5; border: none; border-radius: 10px;"
                                             " padding: 9px 20px; font-size: 13px; font-weight: 700; }"
                                             " QPushButton:hover { background: #EEF2FF; }"));
        // The 48 holds the style sheet's padding of 20 on each side and 8 to spare, so the
        // button's text isn't squeezed by the texts beside it.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(banner.buttonText) + 48);
        // The link leads where the configuration's links may lead: a route of the application, or
        // a web page; anything else is left alone.
        connect(button, &QPushButton::clicked, this, [link] { openBannerLink(link); });
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    return page;
}

void DesktopHeroBanner::rebuildPages()
{
    // The slide animates pages that are deleted just below, so it has to go first. finishMove is
    // not used here, as it would place the old pages once more.
    if (m_move) {
        m_move->stop();
        delete m_move;
        m_move = nullptr;
    }
    m_leaving = -1;
    qDeleteAll(m_pages);
    m_pages.clear();
    qDeleteAll(m_dots);
    m_dots.clear();
    // The stretches around the dots are not widgets and survive the deletion above; left in, they
    // would add up with each rebuild and push the dots off centre.
    while (QLayoutItem* item = m_dotLayout->takeAt(0))
        delete item;
    for (const AdminDashboardBanner& b : m_visible)
        m_pages << buildPage(b);
    // The position is kept when it still exists: on page 1, a new list of two stays at 1, while on
    // page 3 it starts again at 0. An empty list gives 0 too.
    if (m_current >= m_pages.size())
        m_current = 0;
    const bool many = m_pages.size() > 1;
    m_default->setVisible(m_pages.isEmpty());
    m_sliderBox->setVisible(!m_pages.isEmpty());
    m_previous->setVisible(many);
    m_next->setVisible(many);
    m_dotRow->setVisible(many);
    if (many) {
        m_dotLayout->addStretch(1);
        for (int i = 0; i < m_pages.size(); ++i) {
            auto* dot = new QToolButton(m_dotRow);
            dot->setObjectName(QStringLiteral("bannerDot"));
            dot->setCursor(Qt::PointingHandCursor);
            dot->setToolTip(translate(QStringLiteral("Banner %1")).arg(i + 1));
            // The captured index stays right because dots and pages are always rebuilt together.
            connect(dot, &QToolButton::clicked, this, [this, i] { showPage(i); });
            m_dotLayout->insertWidget(m_dotLayout->count(), dot);
            m_dots << dot;
        }
        m_dotLayout->addStretch(1);
    }
    // The new pages are younger children of the viewport and would lie over the arrows, so the
    // arrows are lifted again.
    m_previous->raise();
    m_next->raise();
    updateDots();
    placePages();
}

// Reads m_current, so it has to run after each change of it. The current dot is a bar 24 wide, the
// others are 8 by 8.
void DesktopHeroBanner::updateDots()
{
    const QString idle = m_dark ? QStringLiteral("#475569") : QStringLiteral("#CBD5E1");
    for (int i = 0; i < m_dots.size(); ++i) {
        const bool current = i == m_current;
        m_dots[i]->setFixedSize(current ? 24 : 8, 8);
        m_dots[i]->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 4px; background: %1; }")
                                     .arg(current ? QStringLiteral("#4F46E5") : idle));
    }
}

bool DesktopHeroBanner::isMoving() const
{
    return m_move && m_move->state() == QAbstractAnimation::Running;
}

void DesktopHeroBanner::showPrevious()
{
    const int n = pageCount();
    if (n < 2)
        return;
    // From page 0 of three this goes to page 2 and still slides backward, so the arrow's direction
    // holds through the wrap.
    moveTo(m_current == 0 ? n - 1 : m_current - 1, false, 350);
}

void DesktopHeroBanner::showNext()
{
    const int n = pageCount();
    if (n < 2)
        return;
    moveTo(m_current + 1 < n ? m_current + 1 : 0, true, 350);
}

void DesktopHeroBanner::showPage(int page)
{
    if (page < 0 || page >= pageCount() || page == m_current)
        return;
    // The direction follows the order of the dots: a higher page comes in as a forward move, a
    // lower one as a backward move.
    moveTo(page, page > m_current, 350);
}

void DesktopHeroBanner::pagingTick()
{
    const int n = pageCount();
    // A hidden banner keeps its page, and before the viewport has a width there is no distance to
    // slide.
    if (n < 2 || !isVisible() || m_viewport->width() <= 0)
        return;
    const int next = m_current + 1 < n ? m_current + 1 : 0;
    // Unlike the next arrow, the timer's wrap runs backward: on page 2 of three, next is 0, which
    // is not above 2.
    moveTo(next, next > m_current, 600);
}

// Expects a page within range, which its callers see to. m_current already names the new page
// while the slide runs, so the dots change at the start and a second click counts from the page
// that is coming in.
void DesktopHeroBanner::moveTo(int page, bool forward, int ms)
{
    // Ends a running slide at its resting place first, so that at most one animation exists and
    // the page now leaving starts from 0.
    finishMove();
    if (page == m_current)
        return;
    const int w = m_viewport->width();
    const int h = m_viewport->height();
    // In a right-to-left window the next banner comes in from the left.
    const int sign = (forward ? 1 : -1) * (layoutDirection() == Qt::RightToLeft ? -1 : 1);
    QWidget* leaving = m_pages[m_current];
    QWidget* coming = m_pages[page];
    m_leaving = m_current;
    m_current = page;
    updateDots();
    // Put outside the viewport before it is shown, or it would flash over the leaving page.
    coming->setGeometry(sign * w, 0, w, h);
    coming->show();
    m_previous->raise();
    m_next->raise();
    m_move = new QParallelAnimationGroup(this);
    // Both pages travel one full width side by side. At a width of 900, a forward move left to
    // right takes the old page from 0 to -900 and the new one from 900 to 0; right to left, the
    // signs turn round.
    for (auto [widget, from, to] : {std::tuple{leaving, QPoint(0, 0), QPoint(-sign * w, 0)}, std::tuple{coming, QPoint(sign * w, 0), QPoint(0, 0)}}) {
        auto* slide = new QPropertyAnimation(widget, "pos", m_move);
        slide->setDuration(ms);
        slide->setEasingCurve(QEasingCurve::InOutCubic);
        slide->setStartValue(from);
        slide->setEndValue(to);
        m_move->addAnimation(slide);
    }
    connect(m_move, &QAbstractAnimation::finished, this, [this] { finishMove(); });
    m_move->start();
}

// Serves both the natural end of a slide and cutting one short; without a slide it does nothing.
// The page then jumps to its resting place through placePages.
void DesktopHeroBanner::finishMove()
{
    if (!m_move)
        return;
    // m_move is cleared and the signal cut before the stop, so stopping can't lead back into this
    // method.
    QParallelAnimationGroup* move = std::exchange(m_move, nullptr);
    move->disconnect(this);
    move->stop();
    // This may be running inside the group's own finished signal, so the group can't be deleted on
    // the spot. Its two slides are its children and go with it.
    move->deleteLater();
    m_leaving = -1;
    placePages();
}

// Gives each page at rest the whole viewport and shows only the current one, then sets the arrows,
// 14 from the edges and centred in height. In a viewport 1000 wide, the far arrow sits at 950;
// right to left, the two change sides.
void DesktopHeroBanner::placePages()
{
    const QRect whole = m_viewport->rect();
    for (int i = 0; i < m_pages.size(); ++i) {
        if (i == m_leaving && m_move)
            continue;
        m_pages[i]->setGeometry(whole);
        m_pages[i]->setVisible(i == m_current);
    }
    const int y = (whole.height() - kHeroArrowSize) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int start = 14;
    const int end = whole.width() - kHeroArrowSize - 14;
    m_previous->move(rtl ? end : start, y);
    m_next->move(rtl ? start : end, y);
}

void DesktopHeroBanner::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int high = sliderHeight(width());
    // The height follows from the width, so it is set only when it differs, which spares a new
    // layout pass on each resize. The viewport's own resize then reaches eventFilter.
    if (m_viewport->height() != high)
        m_viewport->setFixedHeight(high);
}

bool DesktopHeroBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange)) {
        // The slide's end points were worked out from the old width and direction, so it is ended
        // rather than adjusted, and the pages are placed anew even when none was running.
        finishMove();
        placePages();
    }
    // The event is only watched, not consumed, so the viewport still gets it.
    return QWidget::eventFilter(watched, event);
}

} // namespace tv

#include "moc_desktop_hero_banner.cpp"
