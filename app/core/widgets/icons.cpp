/*
 * Draws icons as font glyphs, either straight onto a painter or through a QIcon that draws on
 * request. Both ways end in paintIcon, which fits a square into the box, settles the direction,
 * mirrors if needed and hands the glyph to icon_font. The engine behind makeIcon stores only the
 * kind, colour, size and direction, so each request is drawn anew for its own size and mode.
 */
#include "icons.h"

#include "icon_font.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QIconEngine>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

namespace tv {

namespace {

Qt::LayoutDirection directionOf(const QPainter& p)
{
    const QPaintDevice* device = p.device();
    // The device type proves that the device is a QWidget, which makes the static cast valid.
    if (device && device->devType() == QInternal::Widget)
        return static_cast<const QWidget*>(device)->layoutDirection();
    return QGuiApplication::layoutDirection();
}

// Renders the glyph on demand, so a button at any size or screen density gets a sharp picture and
// the arrows follow the language chosen since the icon was made.
class FontIconEngine final : public QIconEngine {
public:
    FontIconEngine(IconKind kind, const QColor& color, int size, Qt::LayoutDirection direction)
        : m_kind(kind), m_color(color), m_size(size), m_direction(direction)
    {
    }

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Passes a settled direction, so paintIcon does not look at the widget's own: an Auto icon
        // follows the application even on a widget laid out otherwise.
        paintIcon(*p, m_kind, rect, tone(mode), resolved());
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // Qt asks in device pixels here: size is already the logical size times scale.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        QPixmap pm(size);
        // An empty size gives a null pixmap, on which a painter could not begin.
        if (pm.isNull())
            return pm;
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paintIcon(p, m_kind, QRectF(QPointF(0, 0), QSizeF(pm.size())), tone(mode), resolved());
        p.end();
        // Set only after painting. With a ratio of 2 set earlier, a 48-pixel pixmap would measure
        // 24 units to the painter and the 48-unit box would overflow it.
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // The stored size is only announced here; drawing uses whatever size is asked.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(m_size, m_size)}; }
    QIconEngine* clone() const override { return new FontIconEngine(m_kind, m_color, m_size, m_direction); }
    QString key() const override { return QStringLiteral("tv-font-icon"); }

private:
    QColor tone(QIcon::Mode mode) const
    {
        QColor c = m_color;
        // Scales the colour's own opacity, so a half-transparent icon drops from 0.5 to 0.19 when
        // disabled.
        if (mode == QIcon::Disabled)
            c.setAlphaF(c.alphaF() * 0.38f);
        return c;
    }
    Qt::LayoutDirection resolved() const
    {
        return m_direction == Qt::LayoutDirectionAuto ? QGuiApplication::layoutDirection() : m_direction;
    }

    IconKind m_kind;
    QColor m_color;
    int m_size;
    Qt::LayoutDirection m_direction;
};

} // namespace

void paintIcon(QPainter& p, IconKind kind, const QRectF& box, const QColor& color, Qt::LayoutDirection direction)
{
    const double side = std::min(box.width(), box.height());
    // Written as a negation so that a side that is not a number is refused along with zero and
    // negative ones.
    if (!(side > 0))
        return;
    const IconGlyph& glyph = icon(kind);
    if (direction == Qt::LayoutDirectionAuto)
        direction = directionOf(p);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(box.center());
    // The origin is already the box's centre, so the flip turns the glyph in place.
    if (glyph.directional && direction == Qt::RightToLeft)
        p.scale(-1, 1);
    icon_font::paintGlyph(p, glyph.codePoint, side, color, icon_font::family());
    p.restore();
}

QIcon makeIcon(IconKind kind, const QColor& color, int size, Qt::LayoutDirection direction)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new FontIconEngine(kind, color, size, direction));
}

} // namespace tv
