#include "snack_bar.h"

#include "core/theme/app_theme.h"
#include "kit_theme.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace tv {

namespace {
constexpr int kSnackMargin = 16;
constexpr int kSnackMaxWidth = 560;

struct Last {
    QString text;
    SnackKind kind = SnackKind::info;
};
Last& last()
{
    static Last value;
    return value;
}

QColor background(SnackKind kind)
{
    switch (kind) {
    case SnackKind::info:
        return KitTheme::isDark() ? QColor(0x33, 0x41, 0x55) : QColor(0x1E, 0x29, 0x3B);
    case SnackKind::success:
        return QColor(0x16, 0xA3, 0x4A);
    case SnackKind::error:
        return KitTheme::colors().error;
    case SnackKind::errorDark:
        // The one error red, deepened: never a red of its own.
        return KitTheme::colors().error.darker(165);
    case SnackKind::warning:
        return QColor(0xD9, 0x77, 0x06);
    case SnackKind::refused:
        return QColor(0xEA, 0x58, 0x0C);
    case SnackKind::accent:
        return QColor(0x25, 0x63, 0xEB);
    }
    return QColor(0x1E, 0x29, 0x3B);
}

QWidget* windowFor(QWidget* context)
{
    if (context)
        return context->window();
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w->isVisible() && !(w->windowFlags() & Qt::Popup) && w->windowType() != Qt::ToolTip)
            return w;
    for (QWidget* w : windows)
        if (w->isWindow() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
            return w;
    return nullptr;
}

// The bar itself: a child of the window kept on top of its content and at its bottom edge.
class SnackBarView : public QWidget {
public:
    SnackBarView(QWidget* window, const QString& text, SnackKind kind, std::optional<IconKind> icon)
        : QWidget(window), m_kind(kind), m_icon(icon)
    {
        setObjectName("snackBar");
        setAttribute(Qt::WA_TranslucentBackground);
        // A message is read, not clicked: what lies under it keeps its clicks, and nothing here
        // takes the keyboard from the field being typed in.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(icon ? 48 : 16, 14, 16, 14);
        m_label = new QLabel(text, this);
        m_label->setObjectName("snackBarText");
        m_label->setWordWrap(true);
        m_label->setStyleSheet(QStringLiteral("color: white; font-size: 14px; font-weight: 500; background: transparent;"));
        row->addWidget(m_label, 1);
        m_row = row;
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(18);
        shadow->setOffset(0, 4);
        shadow->setColor(QColor(0, 0, 0, 70));
        setGraphicsEffect(shadow);
        window->installEventFilter(this);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            hide();
            deleteLater();
        });
    }

    void addAction(const QString& label, std::function<void()> action)
    {
        auto* button = new QPushButton(label, this);
        button->setObjectName("snackBarAction");
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        // A bar with an action takes clicks on itself, and is placed clear of the page's controls.
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: 700; background: transparent; border: none; padding: 4px 8px; }"));
        m_row->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
            hide();
            deleteLater();
            if (action)
                action();
        });
    }

    // A zero duration keeps the bar until something takes it away.
    void start(std::chrono::milliseconds duration)
    {
        place();
        QWidget::show();
        raise();
        if (duration.count() > 0)
            m_timer.start(duration);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            place();
        // Children added later must not cover the bar.
        if (watched == parent() && event->type() == QEvent::ChildAdded)
            QTimer::singleShot(0, this, [this] { raise(); });
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(background(m_kind));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        if (m_icon)
            paintIcon(p, *m_icon, QRectF(16, (height() - 22) / 2.0, 22, 22), Qt::white);
    }

private:
    void place()
    {
        auto* window = parentWidget();
        const int w = std::min(kSnackMaxWidth, window->width() - 2 * kSnackMargin);
        setFixedWidth(std::max(120, w));
        const int h = layout()->heightForWidth(width()) > 0 ? layout()->heightForWidth(width()) : sizeHint().height();
        setFixedHeight(std::max(48, h));
        const int x = (window->width() - width()) / 2;
        move(x, clearTop(window, x, bottomEdge(window) - height() - kSnackMargin));
    }

    // The window's bottom, or the top of the bar of main buttons a page keeps at its foot, so the
    // message never covers the button the user reaches for next.
    static int bottomEdge(QWidget* window)
    {
        int edge = window->height();
        const auto bars = window->findChildren<QWidget*>();
        for (QWidget* bar : bars) {
            if (!bar->property("tvBottomBar").toBool() || !bar->isVisible())
                continue;
            const int top = bar->mapTo(window, QPoint(0, 0)).y();
            if (top > window->height() / 2)
                edge = std::min(edge, top);
        }
        return edge;
    }

    // Where the bar covers none of the window's controls (an add button, a field at the foot of a
    // list): the highest place at or above `top` down in the window's lower half, else the first
    // one from the window's top down to its middle, else the window's top. A list whose rows
    // carry their own actions (a card's ADD TO CART) leaves no clear place over it, and the
    // page's title is what the bar may cover there; clicks still reach what lies under it.
    int clearTop(QWidget* window, int x, int top) const
    {
        QList<QRect> controls;
        const auto widgets = window->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            if (w == this || isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
                continue;
            const QRect shown = w->visibleRegion().boundingRect();
            if (!shown.isEmpty())
                controls << QRect(w->mapTo(window, shown.topLeft()), shown.size());
        }
        const int middle = window->height() / 2;
        if (const std::optional<int> y = clearFrom(controls, x, top, -1, middle))
            return *y;
        if (const std::optional<int> y = clearFrom(controls, x, kSnackMargin, +1, middle))
            return *y;
        return std::min(kSnackMargin, top);
    }

    // The first top from `from`, stepping up (-1) or down (+1) past each control in the way, where
    // the bar covers none; nullopt once the step would cross the middle.
    std::optional<int> clearFrom(const QList<QRect>& controls, int x, int from, int step, int middle) const
    {
        int y = from;
        for (int tries = 0; tries < controls.size() + 1; ++tries) {
            const QRect here = QRect(x, y, width(), height()).adjusted(0, -kSnackMargin / 2, 0, kSnackMargin / 2);
            int next = y;
            for (const QRect& c : controls)
                if (c.intersects(here))
                    next = step < 0 ? std::min(next, c.top() - kSnackMargin / 2 - height()) : std::max(next, c.bottom() + 1 + kSnackMargin / 2);
            if (next == y)
                return y;
            if (step < 0 ? next < middle : next + height() > middle)
                return std::nullopt;
            y = next;
        }
        return std::nullopt;
    }

    SnackKind m_kind;
    std::optional<IconKind> m_icon;
    QLabel* m_label;
    QHBoxLayout* m_row = nullptr;
    QTimer m_timer;
};

QPointer<SnackBarView>& showing()
{
    static QPointer<SnackBarView> view;
    return view;
}
} // namespace

void SnackBar::show(QWidget* context, const QString& text, SnackKind kind, std::chrono::milliseconds duration,
                    std::optional<IconKind> icon)
{
    last() = {text, kind};
    dismiss();
    QWidget* window = windowFor(context);
    if (!window)
        return;
    auto* view = new SnackBarView(window, text, kind, icon);
    showing() = view;
    view->start(duration);
}

void SnackBar::showWithAction(QWidget* context, const QString& text, SnackKind kind, const QString& actionLabel,
                              std::function<void()> action, std::chrono::milliseconds duration)
{
    last() = {text, kind};
    dismiss();
    QWidget* window = windowFor(context);
    if (!window)
        return;
    auto* view = new SnackBarView(window, text, kind, {});
    view->addAction(actionLabel, std::move(action));
    showing() = view;
    view->start(duration);
}

void SnackBar::dismiss()
{
    if (auto& view = showing()) {
        view->hide();
        view->deleteLater();
        view = nullptr;
    }
}

QWidget* SnackBar::current()
{
    return showing().data();
}

QString SnackBar::lastText()
{
    return last().text;
}

SnackKind SnackBar::lastKind()
{
    return last().kind;
}

void SnackBar::clearLast()
{
    last() = {};
}

} // namespace tv
