/*
 * Shows the qualifying banners as pages in a viewport and slides from one to the next. Clock
 * ticks, drags and arrow keys all end in goToPage(), which records the page left and the page
 * arriving and runs an animation from 0 to 1; place() turns each value into positions.
 * setBanners() keeps one page for each banner at the same index, so m_current serves both lists.
 * The ticks go on while the slider is hidden and then change nothing.
 */
#include "mobile_home_banner_slider.h"

#include "banner_image.h"
#include "core/utils/clock.h"
#include "core/widgets/kit_theme.h"
#include "features/dashboard/services/home_links.h"
#include "features/dashboard/services/mobile_home_rules.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

constexpr int kDotsHeight = 18;

// The row of dots under the slider; the current one is drawn stretched.
class BannerDots : public QWidget {
public:
    BannerDots(const MobileHomeBannerSlider* slider, QWidget* parent) : QWidget(parent), m_slider(slider)
    {
        setObjectName("homeBannerDots");
        setFixedHeight(kDotsHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int n = m_slider->count();
        const qreal dot = 7, wide = 20, gap = 6;
        // Three dots take 2 * (7 + 6) + 20 = 46 px, so in a width of 300 the row starts at x =
        // 127.
        const qreal total = (n - 1) * (dot + gap) + wide;
        qreal x = (width() - total) / 2;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (int i = 0; i < n; ++i) {
            const int index = rtl ? n - 1 - i : i;
            const bool current = index == m_slider->currentPage();
            const qreal w = current ? wide : dot;
            QColor c = KitTheme::colors().primary;
            if (!current)
                c.setAlphaF(0.3);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(QRectF(x, (height() - dot) / 2, w, dot), dot / 2, dot / 2);
            x += w + gap;
        }
    }

private:
    const MobileHomeBannerSlider* m_slider;
};

} // namespace

MobileHomeBannerSlider::MobileHomeBannerSlider(QWidget* parent) : QWidget(parent)
{
    setObjectName("homeBannerSlider");
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_viewport = new QWidget(this);
    m_viewport->setObjectName("homeBannerViewport");
    m_dots = new BannerDots(this, this);
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { place(v.toReal()); });
    // Lays the pages out at rest, which hides the page that was left.
    connect(m_slide, &QVariantAnimation::finished, this, [this] { place(1); });
    hide();
    scheduleTick();
}

MobileHomeBannerSlider::~MobileHomeBannerSlider()
{
    // The token has no parent, so it has to be deleted here; the pending tick, which captures this
    // slider, goes with it.
    delete m_timerToken;
}

void MobileHomeBannerSlider::scheduleTick()
{
    // Each tick schedules the next under a token of its own: the slider's end takes the token and
    // with it the pending tick.
    delete m_timerToken;
    m_timerToken = new QObject;
    Clock::instance().schedule(kPageEvery, m_timerToken, [this] { tick(); });
}

void MobileHomeBannerSlider::tick()
{
    // Comes before the early return, so that the chain of ticks goes on while there is nothing to
    // page.
    scheduleTick();
    // Not on show (the wide layout, or a page over the home): nothing to page.
    if (!isVisible() || count() < 2)
        return;
    goToPage(mobile_home::nextBannerPage(m_current, count()), true);
}

void MobileHomeBannerSlider::setBanners(const QList<AdminDashboardBanner>& banners)
{
    QList<AdminDashboardBanner> next = mobile_home::qualifyingBanners(banners);
    // An unchanged list leaves the pages and a slide under way as they are.
    if (next == m_banners)
        return;
    m_banners = next;
    // The slide stops before pages are deleted or given other pictures, since its two indexes
    // belong to the old list.
    m_slide->stop();
    BannerPictureCache* cache = &homeRunValues().bannerPictures;
    while (m_pages.size() > m_banners.size())
        delete m_pages.takeLast();
    for (int i = 0; i < m_banners.size(); ++i) {
        // Read without a check: this relies on qualifyingBanners() letting through only banners
        // that have this address.
        const QString address = m_banners[i].desktopImageUrl->trimmed();
        // Pages are reused by position: going from two banners to three, the first two take new
        // addresses and one page is added.
        if (i < m_pages.size()) {
            m_pages[i]->setAddress(address);
        } else {
            auto* page = new BannerImage(address, cache, m_viewport);
            page->setObjectName(QStringLiteral("homeBannerPage"));
            // Mouse events pass through the page, so that a press and its release reach the
            // slider's own handlers.
            page->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_pages << page;
        }
    }
    // A page beyond the shortened list falls back to the first: at index 3, a list cut to two
    // banners starts again from 0.
    if (m_current >= count())
        m_current = 0;
    m_from = m_current;
    m_dots->setVisible(count() > 1);
    setVisible(count() > 0);
    // The size hint has room for the dots only with more than one banner, so the layout has to ask
    // again.
    updateGeometry();
    place(1);
    m_dots->update();
}

// Ignores the current page and any index outside the list, so a drag or key at either end does
// nothing. The tick is not restarted here: a page chosen by hand may move on in less than five
// seconds.
void MobileHomeBannerSlider::goToPage(int page, bool animate)
{
    if (page < 0 || page >= count() || page == m_current)
        return;
    m_slide->stop();
    // The old page is kept before m_current changes, because place() takes the direction of the
    // slide from the two.
    m_from = m_current;
    m_current = page;
    m_dots->update();
    if (animate && isVisible()) {
        m_slide->setStartValue(0.0);
        m_slide->setEndValue(1.0);
        m_slide->start();
    } else {
        place(1);
    }
}

void MobileHomeBannerSlider::setWindowWidth(int width)
{
    if (width == m_windowWidth)
        return;
    m_windowWidth = width;
    updateGeometry();
}

int MobileHomeBannerSlider::pictureHeight() const
{
    return mobile_home::bannerSliderHeight(m_windowWidth);
}

// More than one banner adds 24 px: 18 for the dots and 6 for the gap above them, as resizeEvent()
// lays them out.
QSize MobileHomeBannerSlider::sizeHint() const
{
    return QSize(300, pictureHeight() + (count() > 1 ? kDotsHeight + 6 : 0));
}

QSize MobileHomeBannerSlider::minimumSizeHint() const
{
    return QSize(100, sizeHint().height());
}

void MobileHomeBannerSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_viewport->setGeometry(0, 0, width(), pictureHeight());
    m_dots->setGeometry(0, pictureHeight() + 6, width(), kDotsHeight);
    // A slide under way is laid out at its present value, so that a resize does not make it jump
    // to its end.
    place(m_slide->state() == QAbstractAnimation::Running ? m_slide->currentValue().toReal() : 1);
}

// At rest only the current page shows, filling the viewport; while sliding the page left and
// the page arriving share it.
void MobileHomeBannerSlider::place(qreal slide)
{
    const int w = m_viewport->width();
    const int h = m_viewport->height();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // A higher index comes in from the right, a lower one from the left, and right to left mirrors
    // both. In a width of 400, going from page 0 to 1 at 0.25, the new page is at x = 300 and the
    // old one at -100.
    const int direction = (m_current > m_from ? 1 : -1) * (rtl ? -1 : 1);
    const bool sliding = slide < 1 && m_from != m_current;
    for (int i = 0; i < m_pages.size(); ++i) {
        BannerImage* page = m_pages[i];
        if (i == m_current) {
            const int x = sliding ? int(direction * w * (1 - slide)) : 0;
            page->setGeometry(x, 0, w, h);
            page->show();
        } else if (sliding && i == m_from) {
            page->setGeometry(int(-direction * w * slide), 0, w, h);
            page->show();
        } else {
            page->hide();
        }
    }
}

void MobileHomeBannerSlider::mousePressEvent(QMouseEvent* event)
{
    m_pressAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void MobileHomeBannerSlider::mouseReleaseEvent(QMouseEvent* event)
{
    const int dx = event->position().toPoint().x() - m_pressAt.x();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // More than 40 px sideways is a drag. Anything less is a tap, and it follows the link only
    // when released over the picture, not over the dots.
    if (std::abs(dx) > 40) {
        // Dragged to the reading side's start: the next banner.
        const bool forward = rtl ? dx > 0 : dx < 0;
        goToPage(forward ? m_current + 1 : m_current - 1, true);
    } else if (m_viewport->geometry().contains(event->position().toPoint()) && m_current < count()) {
        followHomeLink(m_banners[m_current].buttonLink);
    }
    QWidget::mouseReleaseEvent(event);
}

void MobileHomeBannerSlider::keyPressEvent(QKeyEvent* event)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The arrows go by what is seen, so right to left they swap. Handled keys return without the
    // base call, so they do not pass to the parent even when there is no page to go to.
    switch (event->key()) {
    case Qt::Key_Right:
        goToPage(rtl ? m_current - 1 : m_current + 1, true);
        return;
    case Qt::Key_Left:
        goToPage(rtl ? m_current + 1 : m_current - 1, true);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_current < count())
            followHomeLink(m_banners[m_current].buttonLink);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace tv

#include "moc_mobile_home_banner_slider.cpp"
