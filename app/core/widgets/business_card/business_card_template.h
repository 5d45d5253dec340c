#pragma once
// The ten designs of the digital business card: what each is called, whom it suits, and the
// colours its texts take when it uses the shared layout.
#include <QtGui/QRgb>

#include <array>
#include <string_view>

namespace tv {

// How a design places the texts on the card; chosen by the design's id.
enum class BusinessCardLayout { centred, marble, mandala, shared };

struct BusinessCardTemplate {
    std::string_view id;
    std::string_view name;     // the design's display name
    std::string_view audience; // the trades it suits
    QRgb accentColor;
    QRgb textColor;
    QRgb subTextColor;

    BusinessCardLayout layout() const;
};

// In the order the slider shows them.
inline constexpr std::array<BusinessCardTemplate, 10> kBusinessCardTemplates{{
    {"gold_marble", "Liquid Gold Marble", "Luxury & Jewelry", 0xFFD97706, 0xFF1E293B, 0xFF78350F},
    {"cyber_gold", "Cyber Gold & Carbon", "Electronics & Tech", 0xFFFBBF24, 0xFFFFFFFF, 0xFFFDE68A},
    {"gold_geometric", "Modern Gold Geometry", "Corporate & Wholesale", 0xFFB45309, 0xFF0F172A, 0xFF64748B},
    {"royal_mandala", "Royal Navy Mandala", "Garments & Boutiques", 0xFFFBBF24, 0xFFFFFFFF, 0xFFFDE68A},
    {"festive_rangoli", "Festive Rangoli", "Traditional & Fabrics", 0xFFBE123C, 0xFF451A03, 0xFF78350F},
    {"neon_cyber", "Neon Matrix Tech", "Computers & Mobile", 0xFF00F5FF, 0xFFFFFFFF, 0xFF38BDF8},
    {"emerald_luxury", "Emerald & Gold Ribbon", "Trading & Services", 0xFFFDE047, 0xFFFFFFFF, 0xFFA7F3D0},
    {"ruby_velvet", "Ruby Velvet Crown", "Prestige & Fashion", 0xFFFEF08A, 0xFFFFFFFF, 0xFFFECDD3},
    {"sunset_glass", "Sunset Aurora Glass", "Creative & Media", 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFE4E6},
    {"midnight_rose", "Onyx & Rose Gold", "Premium Executive", 0xFFFB7185, 0xFFFFFFFF, 0xFFFDA4AF},
}};

} // namespace tv
