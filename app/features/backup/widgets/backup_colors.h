#pragma once
// The backup screen's own colours, the same in the light and the dark look: green for what is
// safe and done, red for what removes or is missing, blue for what brings back, orange for the notice.
#include <QtGui/QColor>

namespace tv::backup_colors {

inline QColor green() { return {0x16, 0xA3, 0x4A}; }
inline QColor red() { return {0xDC, 0x26, 0x26}; }
inline QColor blue() { return {0x25, 0x63, 0xEB}; }
inline QColor orange() { return {0xEA, 0x58, 0x0C}; }

} // namespace tv::backup_colors
