/*
 * Paints two device tiles joined by a strip of moving packets, with a PIN pill above and a footer
 * about cashier limits below. The ambient clock supplies the phase of the packets; the rest of the
 * content drawn here does not depend on time. Widths follow from the size passed in, while
 * vertical positions are fixed and add up to contentHeight.
 */
#include "multi_device_bridge_card.h"

#include "core/widgets/icons.h"
#include "features/onboarding/state/onboarding_clocks.h"
#include "l10n/translate.h"
#include "showcase_paint.h"

#include <QtGui/QPainter>

namespace tv {

using namespace showcase;

namespace {
// A device tile: its icon, title and subtitle centred on a tint of its colour.
void deviceNode(QPainter& p, const QRectF& box, const QColor& colour, IconKind icon, const QString& subtitle, const QString& title)
{
    fillRounded(p, box, 16, withAlpha(colour, 0.10), withAlpha(colour, 0.40), 1);
    paintIcon(p, icon, QRectF(box.center().x() - 13, box.top() + 12, 26, 26), colour);
    drawLine(p, QRectF(box.left() + 6, box.top() + 44, box.width() - 12, 20), title, cardFont(12.5, QFont::ExtraBold), Qt::white,
             Qt::AlignCenter);
    drawLine(p, QRectF(box.left() + 6, box.top() + 64, box.width() - 12, 16), subtitle, cardFont(10.5, QFont::DemiBold), colour,
             Qt::AlignCenter);
}
} // namespace

MultiDeviceBridgeCard::MultiDeviceBridgeCard(const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent)
    : StageCardShell(slide, clocks, parent)
{
    setObjectName("multiDeviceBridgeCard");
    followAmbient();
    followPulse();
}

double MultiDeviceBridgeCard::contentHeight() const
{
    // Equals the bottom of the footer, 146 + 44, so moving or resizing the footer means changing
    // this too.
    return 190;
}

void MultiDeviceBridgeCard::paintContent(QPainter& p, QSizeF size)
{
    const double a = clocks().ambient();
    const double w = size.width();
    // The pill is drawn first because its width depends on its text; the heading then takes what
    // is left, less a gap of 8.
    const QRectF pin = pill(p, QPointF(w, 0), true, QStringLiteral("PIN: 7316"), cardFont(11, QFont::ExtraBold), colour::paleSky,
                            withAlpha(colour::sky, 0.20));
    drawLine(p, QRectF(0, pin.top(), pin.left() - 8, pin.height()), translate(QStringLiteral("REAL-TIME DEVICE MESH")),
             cardFont(10, QFont::DemiBold, 1.2), colour::grey);

    const double bridge = 44;
    // The 16 is a gap of 8 on each side of the bridge. With w = 320 each tile is 130 wide, the
    // bridge runs from 138 to 182 and the counter tile starts at 190.
    const double tileWidth = (w - bridge - 16) / 2;
    const QRectF owner(0, 40, tileWidth, 92);
    const QRectF counter(w - tileWidth, 40, tileWidth, 92);
    deviceNode(p, owner, colour::sky, IconKind::smartphone, translate(QStringLiteral("Full Control")), translate(QStringLiteral("Owner Phone")));
    deviceNode(p, counter, colour::green, IconKind::pointOfSale, translate(QStringLiteral("POS Locked")), translate(QStringLiteral("POS Counter")));
    p.save();
    // paintPacketBridge draws from the origin, so the origin moves to the strip, 30 high and
    // centred on the tiles; the restore below puts it back for the footer.
    p.translate(owner.right() + 8, owner.center().y() - 15);
    paintPacketBridge(p, QSizeF(bridge, 30), a);
    p.restore();

    const QRectF footer(0, 146, w, 44);
    fillRounded(p, footer, 12, withAlpha(Qt::white, 0.06), withAlpha(Qt::white, 0.06));
    paintIcon(p, IconKind::lock, QRectF(footer.left() + 12, footer.center().y() - 9, 18, 18), colour::sky);
    paintIcon(p, IconKind::shield, QRectF(footer.right() - 30, footer.center().y() - 9, 18, 18), colour::green);
    drawLine(p, footer.adjusted(40, 0, -40, 0), translate(QStringLiteral("Cashier cannot view Reports or Profits")), cardFont(11.5, QFont::DemiBold),
             Qt::white);
}

} // namespace tv

#include "moc_multi_device_bridge_card.cpp"
