#pragma once
// The background artwork of each business card design. A painter keeps nothing: what it draws
// depends on the card's size alone, in logical pixels from the card's top-left corner, and the
// same size always gives the same picture. Motifs given in pixels keep their size on a wider
// card; those given as shares of the card move with it.
#include <QtCore/QSizeF>

#include <string_view>

class QPainter;

namespace tv {

class BusinessCardPainter {
public:
    virtual ~BusinessCardPainter() = default;
    // Covers the whole card with the background, then draws the motifs over it.
    virtual void paint(QPainter& p, const QSizeF& size) const = 0;
};

// Ivory marble with liquid gold waves, veins and dust.
class LiquidGoldMarblePainter final : public BusinessCardPainter {
public:
    void paint(QPainter& p, const QSizeF& size) const override;
};

// Gold chevrons pointing inwards from both sides of a carbon card, over two soft glows.
class CyberGoldChevronsPainter final : public BusinessCardPainter {
public:
    void paint(QPainter& p, const QSizeF& size) const override;
};

// Thin gold lines across a white card.
class ModernGoldWireframePainter final : public BusinessCardPainter {
public:
    void paint(QPainter& p, const QSizeF& size) const override;
};

// A gold mandala on navy whose centre sits on the left edge, so only its right half shows.
class RoyalNavyMandalaPainter final : public BusinessCardPainter {
public:
    void paint(QPainter& p, const QSizeF& size) const override;
};

// Coloured quarter rings in the top-left corner of a cream card.
class FestiveRangoliPainter final : public BusinessCardPainter {
public:
    void paint(QPainter& p, const QSizeF& size) const override;
};

// Neon corner brackets on black.
class NeonCyberMatrixPainter final : public BusinessCardPainter {
public:
    void paint(QPainter& p, const QSizeF& size) const override;
};

// A slanted gold ribbon across emerald.
class EmeraldGoldRibbonPainter final : public BusinessCardPainter {
public:
    void paint(QPainter& p, const QSizeF& size) const override;
};

// Ruby velvet: the glowing background alone.
class RubyVelvetCrownPainter final : public BusinessCardPainter {
public:
    void paint(QPainter& p, const QSizeF& size) const override;
};

// A sunset gradient alone.
class SunsetAuroraGlassPainter final : public BusinessCardPainter {
public:
    void paint(QPainter& p, const QSizeF& size) const override;
};

// A rose-gold frame on onyx.
class MidnightRoseGoldPainter final : public BusinessCardPainter {
public:
    void paint(QPainter& p, const QSizeF& size) const override;
};

// The painter of a design id; an id no design has gets the onyx and rose-gold one.
const BusinessCardPainter& businessCardPainterFor(std::string_view id);

} // namespace tv
