#pragma once
// The bank tab's one colour: money going into an account.
#include <QtGui/QColor>

namespace tv::payment_bank {

inline const QColor kDepositGreen{0x16, 0xA3, 0x4A};

} // namespace tv::payment_bank
