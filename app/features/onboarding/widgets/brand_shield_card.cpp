/*
 * Paints a logo tile within arcs on the left and a heading over three badges on the right. The
 * card follows both clocks: the ambient value sets the angle of the arcs, and the eased pulse
 * value sets the size of the tile. Positions are worked out from the given size at each paint.
 */
#include "brand_shield_card.h"

#include "core/widgets/icons.h"
#include "features/onboarding/models/showcase_figures.h"
#include "features/onboarding/state/onboarding_clocks.h"
#include "l10n/translate.h"
#include "showcase_paint.h"

#include <QtGui/QPainter>

#include <cmath>

namespace tv {

using namespace showcase;

namespace {
void securityBadge(QPainter& p, const QRectF& box, IconKind icon, const QString& text)
{
    fillRounded(p, box, 10, withAlpha(Qt::white, 0.06), withAlpha(Qt::white, 0.05));
    paintIcon(p, icon, QRectF(box.left() + 9, box.center().y() - 8, 16, 16), colour::green);
    drawLine(p, box.adjusted(32, 0, -8, 0), text, cardFont(11.5, QFont::Bold), Qt::white);
}
} // namespace

BrandShieldCard::BrandShieldCard(const OnboardingSlideSpec& slide, OnboardingClocks& clocks, QWidget* parent)
    : StageCardShell(slide, clocks, parent)
{
    setObjectName("brandShieldCard");
    followAmbient();
    followPulse();
}

double BrandShieldCard::contentHeight() const
{
    return 150;
}

void BrandShieldCard::paintContent(QPainter& p, QSizeF size)
{
    const double t = easeInOut(clocks().pulse());
    const double a = clocks().ambient();
    const double gap = 12;
    // The gap comes off first and the rest is split 5 to 6: a width of 342 gives 150 on the left
    // and 180 on the right.
    const double left = (size.width() - gap) * 5 / 11;

    const QRectF square(std::max(0.0, (left - 112) / 2), (size.height() - 112) / 2, 112, 112);
    p.save();
    p.translate(square.topLeft());
    paintShieldArcs(p, square.size(), a * 2 * M_PI);
    p.restore();
    p.save();
    const double scale = 0.96 + 0.04 * t;
    // Scaling works about the origin, so the origin moves to the centre first and the tile is laid
    // out evenly around it.
    p.translate(square.center());
    p.scale(scale, scale);
    const QRectF tile(-35, -35, 70, 70);
    // Five faint layers, the widest reaching 12.5 beyond the tile, overlap into a glow that is
    // densest at its edge.
    for (int i = 5; i >= 1; --i)
        fillRounded(p, tile.adjusted(-i * 2.5, -i * 2.5, i * 2.5, i * 2.5), 22 + i * 2.5, withAlpha(colour::violet, 0.45 / 8));
    fillRounded(p, tile, 22, Qt::white);
    drawLogo(p, tile.adjusted(8, 8, -8, -8), 14);
    p.restore();

    const double x = left + gap;
    const double width = size.width() - x;
    // Heading 20, space 10, three badges of 30 and two gaps of 8 make 136, so a height of 150 puts
    // the top at 7. The step of 38 below is a badge and its gap.
    const double top = (size.height() - 20 - 3 * 30 - 2 * 8 - 10) / 2;
    drawLine(p, QRectF(x, top, width, 20), translate(QStringLiteral("TALVORO SHIELD")), cardFont(13, QFont::ExtraBold, 1.4), outlineColour());
    struct Badge {
        IconKind icon;
        const char* text;
    };
    static const Badge badges[] = {{IconKind::shieldLock, "QUARN-MTD Vault"}, {IconKind::pdf, "Shop Logo on All PDFs"},
                                   {IconKind::check, "Powered by Talvoro"}};
    for (int i = 0; i < 3; ++i)
        securityBadge(p, QRectF(x, top + 30 + i * 38, width, 30), badges[i].icon, translate(QString::fromUtf8(badges[i].text)));
}

} // namespace tv

#include "moc_brand_shield_card.cpp"
