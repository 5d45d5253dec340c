#include "voucher_card_parts.h"

#include <QtGui/QPainter>

namespace tv {

namespace {
constexpr int kSquare = 40;
constexpr int kPillPadX = 6;
constexpr int kPillPadY = 2;
} // namespace

VoucherTypeSquare::VoucherTypeSquare(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kSquare, kSquare);
}

void VoucherTypeSquare::setLook(IconKind icon, const QColor& colour)
{
    if (m_icon == icon && m_colour == colour)
        return;
    m_icon = icon;
    m_colour = colour;
    update();
}

void VoucherTypeSquare::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = m_colour;
    tint.setAlphaF(0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(rect(), 10, 10);
    paintIcon(p, m_icon, QRectF(rect()).adjusted(9, 9, -9, -9), m_colour);
}

VoucherPill::VoucherPill(int pixelSize, double tint, QWidget* parent) : QWidget(parent), m_tint(tint)
{
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void VoucherPill::setLook(const QString& text, const QColor& colour)
{
    if (m_text == text && m_colour == colour)
        return;
    const bool resized = m_text != text;
    m_text = text;
    m_colour = colour;
    if (resized)
        updateGeometry();
    update();
}

QSize VoucherPill::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(m_text) + 2 * kPillPadX, metrics.height() + 2 * kPillPadY};
}

void VoucherPill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = m_colour;
    tint.setAlphaF(m_tint);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(rect(), 6, 6);
    p.setPen(m_colour);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace tv

#include "moc_voucher_card_parts.cpp"
