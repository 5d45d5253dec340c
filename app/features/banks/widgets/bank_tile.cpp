/*
 * Paints a whole button by hand: a tinted box with an icon or short badge, a title and a chevron.
 * The look given at construction supplies the content, and the size hints and painting share the
 * same box and padding, so a changed gap must be changed in both. Positions are mirrored by hand
 * for right-to-left layouts.
 */
#include "bank_tile.h"

#include "core/widgets/kit_theme.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tv {

namespace {
constexpr int kBox = 44;
constexpr int kPad = 16;
} // namespace

BankTile::BankTile(Look look, QWidget* parent) : QAbstractButton(parent), m_look(std::move(look))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_look.title);
    setText(m_look.title);
    // A bank's own name, written the same in every language.
    setProperty("tvData", m_look.icon ? false : true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Everything but the title takes 32 + 44 + 12 + 24 = 112 pixels, so a title 100 wide asks for 212.
// The height is 64.
QSize BankTile::sizeHint() const
{
    return {kPad * 2 + kBox + 12 + fontMetrics().horizontalAdvance(m_look.title) + 24, kBox + 20};
}

// Leaves 40 pixels for the title, which is shortened when painted.
QSize BankTile::minimumSizeHint() const
{
    return {kPad * 2 + kBox + 12 + 24 + 40, kBox + 20};
}

void BankTile::paintEvent(QPaintEvent*)
{
    const ThemeColors& c = KitTheme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (underMouse() || hasFocus())
        p.fillRect(rect(), KitTheme::isDark() ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 10));
    // In a right-to-left tile 300 wide the box starts at 300 - 16 - 44 = 240.
    const int boxX = rtl ? width() - kPad - kBox : kPad;
    const QRectF box(boxX, (height() - kBox) / 2.0, kBox, kBox);
    QColor tint = m_look.brand;
    tint.setAlphaF(0.12);
    QPainterPath path;
    path.addRoundedRect(box, 10, 10);
    p.fillPath(path, tint);
    if (m_look.icon) {
        // An inset of 11 on each side leaves a 22 pixel icon in the 44 pixel box.
        paintIcon(p, *m_look.icon, box.adjusted(11, 11, -11, -11), m_look.brand);
    } else {
        QFont badge = font();
        badge.setBold(true);
        // A long code gets a smaller font to fit the box.
        badge.setPixelSize(m_look.longCode ? 9 : 11);
        p.setFont(badge);
        p.setPen(m_look.brand);
        p.drawText(box, Qt::AlignCenter, m_look.badge);
    }
    const int chevron = 20;
    const QRectF mark(rtl ? kPad : width() - kPad - chevron, (height() - chevron) / 2.0, chevron, chevron);
    paintIcon(p, IconKind::chevron, mark, c.bodyMedium);
    QFont title = font();
    title.setWeight(QFont::DemiBold);
    p.setFont(title);
    p.setPen(c.bodyLarge);
    const int textStart = kPad + kBox + 12;
    // At a width of 300 the title gets 300 - 72 - 16 - 20 - 8 = 184 pixels. It runs from 72 to 256
    // left to right, or from 44 to 228 right to left, clear of box and chevron either way.
    const QRect textBox(rtl ? kPad + chevron + 8 : textStart, 0, width() - textStart - kPad - chevron - 8, height());
    p.drawText(textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
               p.fontMetrics().elidedText(m_look.title, Qt::ElideRight, textBox.width()));
}

} // namespace tv

#include "moc_bank_tile.cpp"
