#pragma once
// The tax report's own colours: every tax figure green, pre-tax sales violet, gross sales amber,
// and a page, card and border of its own for the dark and the light look.
#include <QtGui/QColor>

namespace tv::tax_palette {

inline const QColor kTax{0x10, 0xB9, 0x81};
inline const QColor kAccent{0x7C, 0x3A, 0xED};
inline const QColor kGross{0xF5, 0x9E, 0x0B};

// The widest the page's column and its cards grow.
inline constexpr int kContentWidth = 900;

struct Surfaces {
    QColor page;
    QColor card;
    QColor border;
    QColor text;
    QColor muted;
};

inline Surfaces surfaces(bool dark)
{
    if (dark)
        return {QColor(0x0F, 0x17, 0x2A), QColor(0x1E, 0x29, 0x3B), QColor(0x33, 0x41, 0x55), QColor(0xF1, 0xF5, 0xF9), QColor(0x94, 0xA3, 0xB8)};
    return {QColor(0xF4, 0xF6, 0xFB), QColor(Qt::white), QColor(0xE5, 0xE7, 0xEB), QColor(0x1F, 0x29, 0x37), QColor(0x6B, 0x72, 0x80)};
}

} // namespace tv::tax_palette
