/*
 * Draws a party's icon and name in a tinted, rounded chip, either as a widget or straight into
 * another view's painter. The widget's size hint and painting go through the static measure and
 * paintChip, so both uses look the same. The two share the paddings and the icon size of font size
 * plus 2, and must be changed together, or names get cut off.
 */
#include "linked_party_badge.h"

#include "core/widgets/icons.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tv {

namespace {

constexpr double kPadX = 8;
constexpr double kPadY = 4;
constexpr double kGap = 4;

// The type is lowered before comparing, so its letter case does not matter; a type that matches
// none of the three gets the person icon.
IconKind iconOf(const QString& type)
{
    const QString t = type.toLower();
    if (t == LinkedPartyInfo::kSupplier)
        return IconKind::storefront;
    if (t == LinkedPartyInfo::kBank)
        return IconKind::account;
    if (t == LinkedPartyInfo::kCashbook)
        return IconKind::basket;
    return IconKind::person;
}

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(alpha);
    return c;
}

} // namespace

LinkedPartyBadge::LinkedPartyBadge(LinkedPartyInfo party, bool dark, double fontSize, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_party(std::move(party)), m_dark(dark), m_fontSize(fontSize), m_onTap(std::move(onTap))
{
    setToolTip(m_party.typeLabel() + QStringLiteral(": ") + m_party.name);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont LinkedPartyBadge::nameFontFor(const QFont& base, double fontSize)
{
    QFont f = base;
    // Rounds to the nearest whole pixel: 11 stays 11, 11.5 becomes 12.
    f.setPixelSize(int(fontSize + 0.5));
    f.setWeight(QFont::DemiBold);
    return f;
}

QSizeF LinkedPartyBadge::measure(const LinkedPartyInfo& party, const QFont& base, double fontSize)
{
    const QFontMetricsF m(nameFontFor(base, fontSize));
    const double icon = fontSize + 2;
    const double height = std::max(icon, m.height()) + 2 * kPadY;
    // At font size 11 a name 60 wide needs 16 + 13 + 4 + 60 + 2 = 95. Names count for at most 220,
    // and longer ones are elided when painted. The final 2 makes up for the 0.8 lost to
    // paintChip's inset and the fraction sizeHint cuts off.
    return QSizeF(kPadX * 2 + icon + kGap + std::min(m.horizontalAdvance(party.name), 220.0) + 2, height);
}

QSize LinkedPartyBadge::sizeHint() const
{
    // Applies a pending style first, so the font measured is the one painted with.
    ensurePolished();
    const QSizeF size = measure(m_party, font(), m_fontSize);
    return QSize(int(size.width()), int(size.height() + 0.5));
}

void LinkedPartyBadge::paintChip(QPainter& p, const QRectF& area, const LinkedPartyInfo& party, bool dark, const QFont& base,
                                 double fontSize, bool rtl)
{
    // The painter may belong to a list drawing many rows, so its state is put back at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromRgba(party.color());
    // Inset by half the 0.8 pen width, which keeps the outline inside the area.
    const QRectF box = area.adjusted(0.4, 0.4, -0.4, -0.4);
    QPainterPath path;
    path.addRoundedRect(box, 6, 6);
    p.fillPath(path, withAlpha(colour, dark ? 0.18 : 0.10));
    p.setPen(QPen(withAlpha(colour, dark ? 0.45 : 0.35), 0.8));
    p.drawPath(path);

    const double s = fontSize + 2;
    // Right-to-left mirrors the chip: the icon sits at the right edge and the name fills the space
    // left of it. At font size 11, left-to-right, the icon spans 8 to 21 from the box's left edge
    // and the name starts at 25.
    const QRectF icon(rtl ? box.right() - kPadX - s : box.left() + kPadX, box.center().y() - s / 2, s, s);
    paintIcon(p, iconOf(party.type), icon, colour);
    const QRectF text = rtl ? QRectF(box.left() + kPadX, box.top(), icon.left() - kGap - box.left() - kPadX, box.height())
                            : QRectF(icon.right() + kGap, box.top(), box.right() - kPadX - icon.right() - kGap, box.height());
    const QFont font = nameFontFor(base, fontSize);
    p.setFont(font);
    p.setPen(dark ? withAlpha(Qt::white, 0.9) : withAlpha(Qt::black, 0.87));
    p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
               QFontMetricsF(font).elidedText(party.name, Qt::ElideRight, text.width()));
    p.restore();
}

void LinkedPartyBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintChip(p, QRectF(rect()), m_party, m_dark, font(), m_fontSize, layoutDirection() == Qt::RightToLeft);
}

void LinkedPartyBadge::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the chip does nothing, so a press can be cancelled by dragging away.
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
    QWidget::mouseReleaseEvent(event);
}

} // namespace tv

#include "moc_linked_party_badge.cpp"
