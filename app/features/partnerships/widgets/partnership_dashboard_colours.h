#pragma once
// The dashboard's accents: money in green, out red, the settlement teal, the summary cards'
// tints. The same in both themes; surfaces and text follow KitTheme.
#include <QtGui/QColor>

namespace tv::partnership_colours {

inline const QColor green{0x16, 0xA3, 0x4A};
inline const QColor red{0xDC, 0x26, 0x26};
inline const QColor teal{0x0D, 0x94, 0x88};
inline const QColor tealDeep{0x11, 0x5E, 0x59};
inline const QColor blue{0x25, 0x63, 0xEB};
inline const QColor purple{0x7C, 0x3A, 0xED};
inline const QColor amber{0xD9, 0x77, 0x06};
inline const QColor orange{0xEA, 0x58, 0x0C};
inline const QColor blueGrey{0x47, 0x55, 0x69};

} // namespace tv::partnership_colours
