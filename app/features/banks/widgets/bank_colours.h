#pragma once
// The bank screens' two colours: money in (and a balance not below zero), money out.
#include <QtGui/QColor>

namespace tv {

inline const QColor kBankIn{0x16, 0xA3, 0x4A};
inline const QColor kBankOut{0xDC, 0x26, 0x26};

} // namespace tv
