/*
 * Paints a checkable tile by hand: background and border first, then the icon, the label and, when
 * focused, a ring on top. Colours are read from the theme on each paint, so a theme change only
 * needs a repaint. The label is wrapped afresh on each paint to the width the tile has then, while
 * the height hint stays fixed.
 */
#include "business_type_tile.h"

#include "core/widgets/kit_theme.h"

#include <QtGui/QPainter>
#include <QtGui/QTextLayout>

namespace tv {

namespace {
constexpr int kHeight = 92;
constexpr int kIcon = 28;
constexpr int kPad = 8;

// The label broken into at most two lines, the second cut with an ellipsis when it runs over.
QStringList twoLines(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The next line starts where this one ends, so the width must be set before another line
        // is asked for.
        line.setLineWidth(width);
        // The second line takes all the text that is left, not just the part that fits, so that
        // elidedText sees the overflow and adds the ellipsis.
        if (lines.size() == 1) {
            lines << QFontMetrics(font).elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}
} // namespace

BusinessTypeTile::BusinessTypeTile(const QString& label, IconKind icon, QWidget* parent) : QPushButton(label, parent), m_icon(icon)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(label);
    KitTheme::follow(this, [this] { update(); });
}

QSize BusinessTypeTile::sizeHint() const
{
    return {110, kHeight};
}

QSize BusinessTypeTile::minimumSizeHint() const
{
    return {72, kHeight};
}

void BusinessTypeTile::paintEvent(QPaintEvent*)
{
    const ThemeColors& c = KitTheme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    QColor fill = selected ? c.primary : c.card;
    if (selected)
        fill.setAlphaF(0.12f);
    QColor border = selected ? c.primary : (underMouse() ? c.primary : c.fieldBorder);
    const double pen = selected ? 2 : 1;
    p.setPen(QPen(border, pen));
    p.setBrush(fill);
    // A stroke is centred on its path, so the rectangle shrinks by half the pen on each side: 1
    // pixel for the 2-pixel pen of a selected tile. Otherwise the widget's edge would clip the
    // border.
    p.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), 12, 12);

    const QColor ink = selected ? c.primary : c.bodyLarge;
    paintIcon(p, m_icon, QRectF((width() - kIcon) / 2.0, 14, kIcon, kIcon), selected ? c.primary : c.bodyMedium);

    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(selected ? QFont::DemiBold : QFont::Medium);
    p.setFont(f);
    p.setPen(ink);
    const int textWidth = width() - 2 * kPad;
    const QStringList lines = twoLines(text(), f, textWidth);
    const int lineHeight = QFontMetrics(f).height();
    // The text starts below the icon at 14 + 28 + 8 = 50, which leaves 42 of the 92 pixels for two
    // lines.
    int y = 14 + kIcon + 8;
    for (const QString& line : lines) {
        p.drawText(QRect(kPad, y, textWidth, lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += lineHeight;
    }
    if (hasFocus()) {
        QColor ring = c.primary;
        ring.setAlphaF(0.4f);
        p.setPen(QPen(ring, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 10, 10);
    }
}

} // namespace tv

#include "moc_business_type_tile.cpp"
