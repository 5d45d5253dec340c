/*
 * Paints the artwork of each business card design and finds the painter that belongs to a design
 * id. Each paint call covers the card with an opaque background first and then lays its motifs, if
 * it has them, on top in painting order. Small helpers build the colours, gradients and pens, and
 * gradients take their geometry from the card's size, so separate motifs share one sweep of
 * colour. Pens and brushes set on the painter are not restored, and clipping and render hints stay
 * as the caller set them.
 */
#include "business_card_painters.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <numbers>

namespace tv {

namespace {

// The alpha argument multiplies the alpha already in the top byte, so 0xFFF59E0B with 0.45 ends up
// 45% opaque.
QColor colour(QRgb argb, double alpha = 1.0)
{
    QColor c = QColor::fromRgba(argb);
    c.setAlphaF(float(c.alphaF() * alpha));
    return c;
}

// Spreads the colours from 0 to 1 in equal steps: three land at 0, 0.5 and 1. A single colour goes
// to 0, which also avoids dividing by zero.
QGradientStops evenly(std::initializer_list<QColor> colours)
{
    QGradientStops stops;
    const qsizetype last = qsizetype(colours.size()) - 1;
    qsizetype i = 0;
    for (const QColor& c : colours)
        stops.append({last > 0 ? double(i++) / double(last) : 0.0, c});
    return stops;
}

// Every gradient spans the whole card, whatever it fills or strokes.
QBrush linear(QPointF from, QPointF to, std::initializer_list<QColor> colours)
{
    QLinearGradient g(from, to);
    g.setStops(evenly(colours));
    return g;
}
QBrush leftToRight(const QSizeF& s, std::initializer_list<QColor> colours)
{
    return linear({0, 0}, {s.width(), 0}, colours);
}
QBrush topToBottom(const QSizeF& s, std::initializer_list<QColor> colours)
{
    return linear({0, 0}, {0, s.height()}, colours);
}
QBrush diagonal(const QSizeF& s, std::initializer_list<QColor> colours)
{
    return linear({0, 0}, {s.width(), s.height()}, colours);
}

// Centre at an alignment (-1 the left or top edge, 1 the right or bottom one), radius a multiple
// of the card's shorter side.
QBrush radial(const QSizeF& s, double alignX, double alignY, double radius, std::initializer_list<QColor> colours)
{
    // An alignment of 0.8, -0.6 puts the centre at 0.9 of the width and 0.2 of the height; radius
    // 1.2 on a card 195 high and wider than that is 234 pixels. Past the radius the last colour
    // carries on.
    QRadialGradient g(QPointF((alignX + 1) / 2 * s.width(), (alignY + 1) / 2 * s.height()),
                      radius * std::min(s.width(), s.height()));
    g.setStops(evenly(colours));
    return g;
}

void fillCard(QPainter& p, const QSizeF& s, const QBrush& brush)
{
    p.fillRect(QRectF(QPointF(0, 0), s), brush);
}

QPen stroke(const QBrush& brush, double width, Qt::PenCapStyle cap = Qt::FlatCap)
{
    return QPen(brush, width, Qt::SolidLine, cap, Qt::MiterJoin);
}

// A filled disc softened by a Gaussian blur, painted as the radial profile the blur gives: the
// same at every pixel ratio, which a blurred bitmap would not be.
QBrush blurredDisc(QPointF centre, double radius, double sigma, const QColor& colour)
{
    constexpr int kStops = 24;
    // Three sigmas past the rim hardly any blur is left. For radius 45 and sigma 16 the gradient
    // ends at 93 pixels, with a stop every 3.875.
    const double reach = radius + 3 * sigma;
    // The share of the disc's colour at distance r from its centre: the disc convolved with the
    // Gaussian, integrated over the disc's radius (the angle done by the Bessel function).
    const auto coverage = [&](double r) {
        constexpr int kSteps = 160;
        const double step = radius / kSteps;
        double sum = 0;
        for (int i = 0; i < kSteps; ++i) {
            const double rho = (i + 0.5) * step;
            const double x = r * rho / (sigma * sigma);
            // exp(-x) * I0(x) stays finite where I0 alone would grow without bound.
            const double scaledBessel = std::exp(-x) * std::cyl_bessel_i(0.0, x);
            // One ring of the disc, taken at the middle of its step. The squared difference in the
            // exponent pairs with the exp(-x) inside scaledBessel; changing one without the other
            // breaks the sum. At the centre of a 45 pixel disc with sigma 16 the total is about
            // 0.98.
            sum += rho / (sigma * sigma) * std::exp(-(r - rho) * (r - rho) / (2 * sigma * sigma)) * scaledBessel * step;
        }
        return std::clamp(sum, 0.0, 1.0);
    };
    // The profile depends only on the disc and the blur: worked out once for each pair.
    static std::map<std::pair<double, double>, std::array<double, kStops + 1>> profiles;
    auto found = profiles.find({radius, sigma});
    if (found == profiles.end()) {
        // The loop fills every share but the last, which stays 0. That makes the outermost stop
        // fully transparent, and since a gradient extends its last colour, filling the whole card
        // with this brush tints nothing beyond the reach.
        std::array<double, kStops + 1> shares{};
        for (int i = 0; i < kStops; ++i)
            shares[size_t(i)] = coverage(double(i) / kStops * reach);
        found = profiles.emplace(std::pair{radius, sigma}, shares).first;
    }
    QRadialGradient g(centre, reach);
    for (int i = 0; i <= kStops; ++i) {
        QColor c = colour;
        c.setAlphaF(float(colour.alphaF() * found->second[size_t(i)]));
        g.setColorAt(double(i) / kStops, c);
    }
    return g;
}

} // namespace

void LiquidGoldMarblePainter::paint(QPainter& p, const QSizeF& s) const
{
    const double w = s.width();
    const double h = s.height();
    fillCard(p, s, diagonal(s, {colour(0xFFFFFDF9), colour(0xFFFBF4E6), colour(0xFFF5EAD4)}));
    // For the gold dust at the end, whose dots must have no outline. The fillPath and strokePath
    // calls in between bring their own brush and pen and leave this setting alone.
    p.setPen(Qt::NoPen);

    QPainterPath upper;
    upper.moveTo(0.45 * w, 0);
    upper.cubicTo(0.6 * w, 0.4 * h, 0.8 * w, 0.15 * h, w, 0.55 * h);
    upper.lineTo(w, 0);
    upper.closeSubpath();
    // Ending in transparent lets the wave melt into the marble where the path runs on past the
    // gradient's radius.
    p.fillPath(upper, radial(s, 0.8, -0.6, 1.2, {colour(0xFFF59E0B, 0.45), colour(0xFFD97706, 0.30), colour(0xFFFDE68A, 0.15), Qt::transparent}));

    QPainterPath lower;
    lower.moveTo(0, 0.35 * h);
    lower.cubicTo(0.35 * w, 0.5 * h, 0.25 * w, 0.85 * h, 0.4 * w, h);
    lower.lineTo(0, h);
    lower.closeSubpath();
    p.fillPath(lower, radial(s, -0.8, 0.7, 1.1, {colour(0xFFD97706, 0.50), colour(0xFFF59E0B, 0.35), colour(0xFFFEF3C7, 0.15), Qt::transparent}));

    // Two separate open curves in one path, so a single stroke draws both veins.
    QPainterPath veins;
    veins.moveTo(0.5 * w, 0);
    veins.quadTo(0.7 * w, 0.35 * h, w, 0.45 * h);
    veins.moveTo(0, 0.55 * h);
    veins.quadTo(0.2 * w, 0.7 * h, 0.35 * w, h);
    p.strokePath(veins, stroke(leftToRight(s, {colour(0xFFF59E0B), colour(0xFFFDE68A), colour(0xFFB45309)}), 1.6));

    // Dust positions are shares of the card, but the radii are pixels, so the dots stay round and
    // equally small on a wider card.
    p.setBrush(colour(0xFFD97706, 0.40));
    for (const auto& [x, y, r] : {std::array{0.75, 0.25, 2.2}, std::array{0.85, 0.32, 1.6}, std::array{0.18, 0.68, 2.0}, std::array{0.24, 0.82, 1.5}})
        p.drawEllipse(QPointF(x * w, y * h), r, r);
}

void CyberGoldChevronsPainter::paint(QPainter& p, const QSizeF& s) const
{
    const double w = s.width();
    const double h = s.height();
    fillCard(p, s, topToBottom(s, {colour(0xFF0F172A), colour(0xFF020617)}));

    const QColor glow = colour(0xFFF59E0B, 0.25);
    // Painted before the chevrons so that the gold lies over the glow. Each disc reaches 93 pixels
    // from a centre 35 pixels inside the edge, so its outer side is cut off by the card.
    for (const double x : {35.0, w - 35}) {
        const QPointF centre(x, 0.5 * h);
        fillCard(p, s, blurredDisc(centre, 45, 16, glow));
    }

    const QBrush gold = topToBottom(s, {colour(0xFFFFFBEB), colour(0xFFFDE047), colour(0xFFF59E0B), colour(0xFFB45309)});
    struct Chevron {
        double edge;  // the x of the edge the chevron opens from
        double depth; // how far its point reaches in, signed
        double top;   // the share of the height its arms start at
        double width;
    };
    // The negative depths turn the right-hand pair inwards. With top at 0.15 on a card 195 high,
    // the arms start at 29.25 and 165.75 and meet at half height, 55 pixels from the edge.
    const Chevron chevrons[] = {{0, 55, 0.15, 3.5}, {0, 35, 0.28, 2.0}, {w, -55, 0.15, 3.5}, {w, -35, 0.28, 2.0}};
    p.setBrush(Qt::NoBrush);
    for (const Chevron& c : chevrons) {
        QPainterPath path;
        path.moveTo(c.edge, c.top * h);
        path.lineTo(c.edge + c.depth, 0.5 * h);
        path.lineTo(c.edge, (1 - c.top) * h);
        p.strokePath(path, stroke(gold, c.width, Qt::RoundCap));
    }
}

void ModernGoldWireframePainter::paint(QPainter& p, const QSizeF& s) const
{
    const double w = s.width();
    const double h = s.height();
    fillCard(p, s, diagonal(s, {colour(0xFFFFFFFF), colour(0xFFF8FAFC), colour(0xFFF1F5F9)}));
    const QPen a = stroke(leftToRight(s, {colour(0xFFD97706), colour(0xFFFBBF24), colour(0xFFFDE68A)}), 1.2);
    const QPen b = stroke(colour(0xFFF59E0B, 0.40), 0.7);
    // Holds references to the two pens, so they must outlive the array; lines later in the list
    // are drawn over earlier ones.
    const struct {
        const QPen& pen;
        QLineF line;
    } lines[] = {
        {a, {0, 0.2 * h, 0.65 * w, h}},   {b, {0.15 * w, 0, 0.45 * w, h}}, {a, {0.35 * w, 0, 0, 0.75 * h}},
        {b, {0.5 * w, 0, 0.8 * w, h}},    {b, {0, 0.45 * h, 0.55 * w, 0.95 * h}},
    };
    for (const auto& l : lines) {
        p.setPen(l.pen);
        p.drawLine(l.line);
    }
}

void RoyalNavyMandalaPainter::paint(QPainter& p, const QSizeF& s) const
{
    const double h = s.height();
    fillCard(p, s, radial(s, -0.8, 0, 1.5, {colour(0xFF1E293B), colour(0xFF0F172A), colour(0xFF0A1128)}));
    const QPointF centre(0, 0.5 * h);
    const QBrush gold = leftToRight(s, {colour(0xFFFFFBEB), colour(0xFFFDE047), colour(0xFFF59E0B), colour(0xFFB45309)});
    p.setBrush(Qt::NoBrush);
    // Radii are in pixels: on a card 195 high the largest ring comes within about 2 pixels of the
    // top and bottom edges, and a lower card would cut it.
    for (const auto& [radius, width] : {std::pair{35.0, 1.5}, std::pair{55.0, 1.0}, std::pair{75.0, 2.0}, std::pair{95.0, 1.2}}) {
        p.setPen(stroke(gold, width));
        p.drawEllipse(centre, radius, radius);
    }
    // Nine spokes, 22.5 degrees apart, from straight up (k = -4) through the right (k = 0) to
    // straight down. Each runs from 40 to 70, between the rings of 35 and 75, with its dot at 92
    // just inside the outer ring. The pen is set again on each turn because the dots switch it
    // off.
    for (int k = -4; k <= 4; ++k) {
        const double angle = k * std::numbers::pi / 8;
        const QPointF along(std::cos(angle), std::sin(angle));
        p.setPen(stroke(gold, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QLineF(centre + along * 40, centre + along * 70));
        p.setPen(Qt::NoPen);
        p.setBrush(colour(0xFFFDE047));
        p.drawEllipse(centre + along * 92, 2, 2);
    }
}

void FestiveRangoliPainter::paint(QPainter& p, const QSizeF& s) const
{
    fillCard(p, s, colour(0xFFFFFDF5));
    constexpr QRgb kColours[] = {0xFFF59E0B, 0xFFE11D48, 0xFF059669, 0xFF4338CA};
    p.setBrush(Qt::NoBrush);
    // The remainder wraps the colour index: radii 20, 40 and 60 take entries 1, 2 and 3, and 80
    // comes back to entry 0.
    for (int radius = 20; radius <= 80; radius += 20) {
        p.setPen(stroke(colour(kColours[(radius / 20) % 4]), 2.5));
        p.drawEllipse(QPointF(0, 0), radius, radius);
    }
}

void NeonCyberMatrixPainter::paint(QPainter& p, const QSizeF& s) const
{
    const double w = s.width();
    const double h = s.height();
    fillCard(p, s, colour(0xFF030712));
    p.setPen(stroke(colour(0xFF00F5FF, 0.50), 1.5));
    // Brackets in two opposite corners only, each arm 30 pixels long and 10 in from the edges.
    p.drawLine(QLineF(10, 10, 40, 10));
    p.drawLine(QLineF(10, 10, 10, 40));
    p.drawLine(QLineF(w - 10, h - 10, w - 40, h - 10));
    p.drawLine(QLineF(w - 10, h - 10, w - 10, h - 40));
}

void EmeraldGoldRibbonPainter::paint(QPainter& p, const QSizeF& s) const
{
    const double w = s.width();
    const double h = s.height();
    fillCard(p, s, diagonal(s, {colour(0xFF064E3B), colour(0xFF022C22)}));
    QPainterPath ribbon;
    // Both ends are 0.3 of the width wide, the lower one shifted left by half the width, which
    // keeps the slanted sides parallel.
    ribbon.moveTo(0.7 * w, 0);
    ribbon.lineTo(w, 0);
    ribbon.lineTo(0.5 * w, h);
    ribbon.lineTo(0.2 * w, h);
    ribbon.closeSubpath();
    p.fillPath(ribbon, leftToRight(s, {colour(0xFFFDE047, 0.25), colour(0xFFD97706, 0.25), colour(0xFFB45309, 0.25)}));
}

void RubyVelvetCrownPainter::paint(QPainter& p, const QSizeF& s) const
{
    // The glow is centred across the card and 0.35 of the way down.
    fillCard(p, s, radial(s, 0, -0.3, 1.3, {colour(0xFF9F1239), colour(0xFF881337), colour(0xFF4C0519)}));
}

void SunsetAuroraGlassPainter::paint(QPainter& p, const QSizeF& s) const
{
    fillCard(p, s, diagonal(s, {colour(0xFFFF6B6B), colour(0xFFFF8E53), colour(0xFF9B51E0)}));
}

void MidnightRoseGoldPainter::paint(QPainter& p, const QSizeF& s) const
{
    fillCard(p, s, colour(0xFF09090B));
    p.setPen(stroke(leftToRight(s, {colour(0xFFF43F5E), colour(0xFFFB7185), colour(0xFFFDA4AF)}), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 8, s.width() - 16, s.height() - 16), 12, 12);
}

const BusinessCardPainter& businessCardPainterFor(std::string_view id)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and cards can share a painter, which has no state. The ids must match those in
    // kBusinessCardTemplates exactly; a design added there without an entry here is silently drawn
    // as midnight.
    static const LiquidGoldMarblePainter marble;
    static const CyberGoldChevronsPainter chevrons;
    static const ModernGoldWireframePainter wireframe;
    static const RoyalNavyMandalaPainter mandala;
    static const FestiveRangoliPainter rangoli;
    static const NeonCyberMatrixPainter neon;
    static const EmeraldGoldRibbonPainter ribbon;
    static const RubyVelvetCrownPainter ruby;
    static const SunsetAuroraGlassPainter sunset;
    static const MidnightRoseGoldPainter midnight;
    static const std::pair<std::string_view, const BusinessCardPainter*> byId[] = {
        {"gold_marble", &marble}, {"cyber_gold", &chevrons}, {"gold_geometric", &wireframe}, {"royal_mandala", &mandala},
        {"festive_rangoli", &rangoli}, {"neon_cyber", &neon}, {"emerald_luxury", &ribbon}, {"ruby_velvet", &ruby},
        {"sunset_glass", &sunset}, {"midnight_rose", &midnight},
    };
    for (const auto& [known, painter] : byId)
        if (known == id)
            return *painter;
    return midnight;
}

} // namespace tv
