#pragma once
// The colours that carry meaning on the installments ledger: paid and completed, late and
// cancelled, active, the advance, the guarantor and the accent.
#include <QtGui/QColor>

namespace tv::installment_colours {

inline const QColor green{0x10, 0xB9, 0x81};
inline const QColor red{0xEF, 0x44, 0x44};
inline const QColor blue{0x0E, 0xA5, 0xE9};
inline const QColor amber{0xF5, 0x9E, 0x0B};
inline const QColor indigo{0x63, 0x66, 0xF1};

} // namespace tv::installment_colours
