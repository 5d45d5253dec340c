#pragma once
// The analytics page's own dark look, whatever the theme: a near-black page, dark cards, white and
// grey texts, and the colours that tell what a figure is (green gained, red spent, ...).
#include <QtGui/QColor>

namespace tv::analytics_palette {

inline const QColor kPage{0x0B, 0x0F, 0x17};
inline const QColor kCard{0x16, 0x1C, 0x28};
inline const QColor kCardBorder{0x26, 0x2E, 0x3D};
inline const QColor kText{0xF9, 0xFA, 0xFB};
inline const QColor kMuted{0x9C, 0xA3, 0xAF};
inline const QColor kTrack{0x2A, 0x32, 0x42};

inline const QColor kGreen{0x22, 0xC5, 0x5E};
inline const QColor kRed{0xEF, 0x44, 0x44};
inline const QColor kAmber{0xF5, 0x9E, 0x0B};
inline const QColor kBlue{0x3B, 0x82, 0xF6};
inline const QColor kGrey{0x94, 0xA3, 0xB8};
// The accent: the selected period, the products' revenue, the invoice count.
inline const QColor kViolet{0x8B, 0x5C, 0xF6};

// "rgba(r, g, b, a)" for style sheets.
QString cssColour(const QColor& colour, double alpha = 1.0);

} // namespace tv::analytics_palette
