#pragma once
// What the bank tab's parts share: the colour of money going into an account, and how a method
// label is shown.
#include "l10n/translate.h"

#include <QtGui/QColor>
#include <QtCore/QString>

namespace tv::payment_bank {

inline const QColor kDepositGreen{0x16, 0xA3, 0x4A};

// The label goes on the bill in English; the cashier reads it in their language, except a
// wallet's own name, which is the same in every language.
inline QString methodShown(const QString& label)
{
    return label == QLatin1String("JazzCash") || label == QLatin1String("EasyPaisa") ? label : translate(label);
}

} // namespace tv::payment_bank
