/*
 * Draws a radio-like row by hand and leaves click handling to QAbstractButton. Selection is a flag
 * of its own, separate from the button's checked state, and a click does not change it: the owner
 * must call setSelected on the rows, including the one to be cleared.
 */
#include "features/devices/widgets/level_option_row.h"

#include "core/widgets/kit_theme.h"

#include <QtGui/QPainter>

namespace tv {

LevelOptionRow::LevelOptionRow(int level, const QString& title, QWidget* parent) : QAbstractButton(parent), m_level(level)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LevelOptionRow::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

QSize LevelOptionRow::sizeHint() const
{
    // The 48 covers the 44 pixels that painting keeps for the mark and margins, plus 4 spare: a
    // title 100 wide asks for 148 and gets a text box of 104.
    return {fontMetrics().horizontalAdvance(text()) + 48, 40};
}

void LevelOptionRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& colors = KitTheme::colors();
    const QColor mark = isEnabled() ? colors.primary : colors.bodyMedium;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The mark sits 8 pixels from the leading edge. In a row 200 wide it spans 8 to 28, or 172 to
    // 192 when reading right to left.
    const QRectF circle(rtl ? width() - 28 : 8, height() / 2.0 - 10, 20, 20);
    if (m_selected) {
        QColor tint = colors.primary;
        tint.setAlphaF(0.08);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
    p.setPen(QPen(mark, 2));
    p.setBrush(Qt::NoBrush);
    // Drawing one pixel inside keeps the 2-pixel outline within the 20-pixel circle; the filled
    // dot below is 10 across.
    p.drawEllipse(circle.adjusted(1, 1, -1, -1));
    if (m_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        p.drawEllipse(circle.adjusted(5, 5, -5, -5));
    }
    QFont f = font();
    f.setWeight(m_selected ? QFont::Bold : QFont::Normal);
    p.setFont(f);
    p.setPen(isEnabled() ? colors.bodyLarge : colors.bodyMedium);
    // Starts 8 pixels past the mark and ends 8 before the far edge: at width 200 that is 36 to
    // 192, mirrored to 8 to 164.
    const QRectF textBox = rtl ? QRectF(8, 0, width() - 44, height()) : QRectF(36, 0, width() - 44, height());
    p.drawText(textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
}

} // namespace tv

#include "moc_level_option_row.cpp"
