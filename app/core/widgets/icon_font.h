#pragma once
// The Material Design icon font as Debian installs it (fonts-material-design-icons-iconfont), loaded
// once; without it every icon is a visible placeholder and one notice line says why.
#include <QtCore/QString>

class QColor;
class QPainter;
class QRectF;

namespace tv::icon_font {

inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
inline constexpr const char* kNoticePrefix = "Icon font notice: ";

// The font's family, loaded from kFontFile on first use; empty when it could not be loaded.
QString family();
// Registers the file as an application font: its family, or empty with one notice line.
QString load(const QString& file);

// Draws the glyph in the square of side `side` around the painter's origin; with no family, the
// placeholder: a crossed box in the same colour, so a missing font shows instead of blank buttons.
void paintGlyph(QPainter& p, char32_t codePoint, double side, const QColor& color, const QString& family);

} // namespace tv::icon_font
