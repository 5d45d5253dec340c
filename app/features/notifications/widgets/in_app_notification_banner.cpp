/*
 * Shows one notification card at a time over the window that holds the router view. show() removes
 * any earlier card, builds a new one, slides it in and schedules its end. Tap, upward swipe, close
 * button and timer all finish in removeBanner(), which also updates the shared BannerState. The
 * generation number in that state tells a late timer whether its card is still the current one.
 */
#include "in_app_notification_banner.h"

#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "core/utils/error_hooks.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/router_view.h"
#include "l10n/translate.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace tv {

namespace {
constexpr int kBannerMargin = 12;
constexpr int kBannerMaxWidth = 720;
constexpr int kBannerSwipe = 24; // pixels upward that dismiss the card

// The window the router's pages show in: the banner sits above every page of it.
QWidget* bannerWindow()
{
    // An active window with a router view wins at once; otherwise the first visible one found is
    // used, and null means there is none.
    QWidget* fallback = nullptr;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        // Tooltips and popups are top-level widgets too, but they vanish by themselves and would
        // take the card with them.
        if (!w->isVisible() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
            continue;
        // The router view may be the top-level window itself or sit somewhere inside it.
        if (qobject_cast<RouterView*>(w) || w->findChild<RouterView*>()) {
            if (w == QApplication::activeWindow())
                return w;
            if (!fallback)
                fallback = w;
        }
    }
    return fallback;
}

// A child of the window that belongs to no layout, so it computes its own size and position and
// follows the window's resizes. It does not delete itself: it reports through m_onTap and
// m_onClose, and the owner of those callbacks removes it.
class BannerCard : public QWidget {
public:
    BannerCard(QWidget* window, const QString& title, const QString& body, std::function<void()> onTap, std::function<void()> onClose)
        : QWidget(window), m_onTap(std::move(onTap)), m_onClose(std::move(onClose))
    {
        setObjectName(QStringLiteral("inAppNotificationBanner"));
        // paintEvent() draws the rounded face, so no style sheet background is wanted here.
        setAttribute(Qt::WA_StyledBackground, false);
        setCursor(Qt::PointingHandCursor);
        const ThemeColors& c = KitTheme::colors();

        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 8, 12);
        row->setSpacing(12);

        auto* badge = new QLabel(this);
        badge->setObjectName(QStringLiteral("bannerBadge"));
        badge->setFixedSize(40, 40);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(makeIcon(IconKind::bellRinging, Qt::white, 22).pixmap(22, 22));
        badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(c.primary.name()));
        row->addWidget(badge, 0, Qt::AlignTop);

        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        auto* heading = new QHBoxLayout;
        heading->setSpacing(8);
        // The operator's title and body are shown as written, in whatever language they came.
        auto* titleLabel = new ElidedLabel(title, "titleSmall", 1, this);
        titleLabel->setObjectName(QStringLiteral("bannerTitle"));
        m_title = titleLabel;
        titleLabel->setProperty("tvData", true);
        titleLabel->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(c.onSurface.name()));
        heading->addWidget(titleLabel, 1);
        auto* chip = new QLabel(translate(QStringLiteral("Just now")), this);
        chip->setObjectName(QStringLiteral("bannerJustNow"));
        chip->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 2px 8px; font-size: 11px; font-weight: 600;")
                                .arg(KitTheme::rgba(c.primary, 0.14), c.primary.name()));
        heading->addWidget(chip, 0);
        column->addLayout(heading);
        auto* bodyLabel = new ElidedLabel(body, "bodyMedium", 2, this);
        bodyLabel->setObjectName(QStringLiteral("bannerBody"));
        m_body = bodyLabel;
        bodyLabel->setProperty("tvData", true);
        bodyLabel->setStyleSheet(QStringLiteral("color: %1;").arg(KitTheme::rgba(c.onSurface, 0.75)));
        column->addWidget(bodyLabel);
        row->addLayout(column, 1);

        auto* close = new QToolButton(this);
        close->setObjectName(QStringLiteral("bannerClose"));
        close->setIcon(makeIcon(IconKind::close, c.onSurface, 18));
        close->setIconSize(QSize(18, 18));
        close->setAutoRaise(true);
        close->setCursor(Qt::PointingHandCursor);
        close->setAccessibleName(translate(QStringLiteral("Close")));
        row->addWidget(close, 0, Qt::AlignTop);
        QObject::connect(close, &QToolButton::clicked, this, [this] { slideOut(); });

        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(24);
        shadow->setOffset(0, 6);
        shadow->setColor(QColor(0, 0, 0, 60));
        setGraphicsEffect(shadow);

        // The window's resize reaches the card only through this filter; a child outside a layout
        // is not moved by its parent.
        window->installEventFilter(this);
        // Runs while m_slide is still null, which place() allows for. The size must be fixed
        // before slideIn(), which derives its start point from the height.
        place();
        m_slide = new QPropertyAnimation(this, "pos", this);
        m_slide->setDuration(int(InAppNotificationBanner::kSlide.count()));
        // OutBack runs slightly past the end point and settles back, which gives the card a small
        // bounce.
        m_slide->setEasingCurve(QEasingCurve::OutBack);
    }

    void slideIn()
    {
        // The start lies 1.2 heights above home, which hides the card fully. At the minimum height
        // of 64 the distance is int(76.8) = 76, so y starts at 12 - 76 = -64 and the lower edge
        // just touches the window's top.
        const QPoint home = homePos();
        m_slide->stop();
        m_slide->setStartValue(QPoint(home.x(), home.y() - int(height() * 1.2)));
        m_slide->setEndValue(home);
        m_slide->setDirection(QAbstractAnimation::Forward);
        QWidget::show();
        raise();
        m_slide->start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            place();
        // Returning false lets the window handle the event as usual; the card only observes it.
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ThemeColors& c = KitTheme::colors();
        p.setPen(QPen(KitTheme::isDark() ? c.primary.darker(140) : c.primary.lighter(170), 1));
        p.setBrush(c.card.isValid() ? c.card : c.surface);
        // The half-pixel inset keeps the 1-pixel outline inside the widget, where it would
        // otherwise be cut at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        m_pressAt = e->position().toPoint();
        m_pressed = true;
        // Accepting the press keeps it from passing to the page behind and brings the matching
        // release here.
        e->accept();
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!m_pressed)
            return;
        m_pressed = false;
        // y grows downward, so an upward swipe gives a positive difference. A press at 50 released
        // at 26 gives 24 and dismisses; released at 27 it gives 23 and is judged as a tap. The
        // swipe is tested first because its release may still lie on the card.
        if (m_pressAt.y() - e->position().toPoint().y() >= kBannerSwipe) {
            if (m_onClose)
                m_onClose();
            return;
        }
        // A release outside the card that was no swipe does nothing, so a press can be abandoned
        // by moving off.
        if (rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    QPoint homePos() const
    {
        const QWidget* window = parentWidget();
        return {(window->width() - width()) / 2, kBannerMargin};
    }

    void place()
    {
        QWidget* window = parentWidget();
        // A window 1000 wide gives min(720, 976) = 720, and one 400 wide gives 376. The floor of
        // 200 wins in very narrow windows, even if the card then overhangs the sides.
        const int w = std::max(200, std::min(kBannerMaxWidth, window->width() - 2 * kBannerMargin));
        setFixedWidth(w);
        // Room for the title line and two body lines, whatever the labels hint before they are laid out.
        const QMargins m = layout()->contentsMargins();
        const int text = m_title->sizeHint().height() + 4 + 2 * m_body->fontMetrics().lineSpacing() + 4;
        // The largest of a fixed minimum, the layout's own hint and the computed text room wins,
        // so an early, too small hint cannot clip the second body line.
        setFixedHeight(std::max({64, layout()->sizeHint().height(), m.top() + m.bottom() + text}));
        // During a slide the position belongs to the animation, which would overwrite a move made
        // here.
        if (!m_slide || m_slide->state() != QAbstractAnimation::Running)
            move(homePos());
    }

    // The close button plays the slide backwards, then closes once.
    void slideOut()
    {
        // A second click during the slide would connect finished again and restart the movement.
        if (m_closing)
            return;
        m_closing = true;
        m_slide->stop();
        // Start is the hidden point and end the present position; played backward, the card leaves
        // from wherever it is, even if slide-in was interrupted.
        m_slide->setStartValue(QPoint(homePos().x(), homePos().y() - int(height() * 1.2)));
        m_slide->setEndValue(pos());
        m_slide->setDirection(QAbstractAnimation::Backward);
        // Connected only on the way out, so the end of the slide-in does not close the card.
        QObject::connect(m_slide, &QPropertyAnimation::finished, this, [this] {
            if (m_onClose)
                m_onClose();
        });
        m_slide->start();
    }

    std::function<void()> m_onTap;
    std::function<void()> m_onClose;
    QPropertyAnimation* m_slide = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_body = nullptr;
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_closing = false;
};

struct BannerState {
    // A QPointer, because the card is a child of the window and is destroyed with it; the entry
    // then becomes null by itself.
    QPointer<QWidget> shown;
    quint64 generation = 0; // moves on with every show; the 5 s timer closes only its own banner
};
BannerState& bannerState()
{
    static BannerState state;
    return state;
}

void removeBanner(QWidget* banner)
{
    BannerState& s = bannerState();
    // State is cleared only for the current card; removing an older one leaves its successor's
    // entry alone.
    if (s.shown == banner) {
        s.shown = nullptr;
        ++s.generation;
    }
    if (banner) {
        banner->hide();
        // Deletion waits for the event loop because this may be called from the card's own mouse
        // handler, which still has to return.
        banner->deleteLater();
    }
}
} // namespace

void InAppNotificationBanner::show(const QString& title, const QString& body, std::function<void()> onTap)
{
    try {
        QWidget* window = bannerWindow();
        if (!window)
            return;
        BannerState& s = bannerState();
        if (s.shown)
            removeBanner(s.shown);
        const quint64 generation = ++s.generation;
        // The callbacks need the card's pointer but are handed over before the card exists. They
        // share this holder, which is filled right after construction and turns null if the card
        // is destroyed.
        auto holder = std::make_shared<QPointer<QWidget>>();
        auto* card = new BannerCard(
            window, title, body,
            [holder, onTap = std::move(onTap)] {
                // Off the screen first, then what the caller wants done.
                removeBanner(*holder);
                // The lambda that owns onTap lives in the card and still exists here, since
                // removeBanner() only defers the deletion.
                if (onTap)
                    onTap();
            },
            [holder] { removeBanner(*holder); });
        *holder = card;
        s.shown = card;
        card->slideIn();
        // If card A is shown at generation 1 and B replaces it after 3 s, removal makes it 2 and
        // the new show 3. A's timer then finds 3 instead of 1 and leaves B alone.
        Clock::instance().schedule(kShownFor, card, [generation, holder] {
            if (bannerState().generation == generation && bannerState().shown == *holder)
                removeBanner(*holder);
        });
    } catch (...) {
        // A failure to show the banner is logged and goes no further, so the caller's handling of
        // the notification continues.
        notice(QStringLiteral("Error showing in-app notification banner: "), error_hooks::currentExceptionText());
    }
}

QWidget* InAppNotificationBanner::current()
{
    return bannerState().shown;
}

} // namespace tv
