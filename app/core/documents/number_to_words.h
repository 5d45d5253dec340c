#pragma once
// Rupee amounts written out in words, for receipts, bills, vouchers and reports.
#include "core/utils/money.h"

#include <QtCore/QString>

#include <cstdint>

namespace tv {

// Spells an amount in English (rupees and paisas) and in Urdu (rupees only), grouped the South
// Asian way: thousand, lakh (1,00,000) and crore (1,00,00,000). No state; static operations only.
class NumberToWords {
public:
    // "Rupees One Thousand Two Hundred Fifty and Seventy Five Paisas Only". The amount is rounded
    // to whole paisas before it is split, so 1.995 reads as two rupees. A negative amount reads
    // "Rupees Minus ..."; one that is not a finite number gives the empty text.
    static QString toEnglish(double amount);
    // "ایک ہزار دو سو پچاس روپے فقط": the rupees of the amount rounded to whole paisas; the
    // paisas themselves are not read. Negative amounts lead with "منفی"; not finite: empty.
    static QString toUrdu(double amount);
    // The same words for an exact amount (its real reads back as the same paisas).
    static QString toEnglish(Money amount) { return toEnglish(amount.toDouble()); }
    static QString toUrdu(Money amount) { return toUrdu(amount.toDouble()); }

private:
    static QString convertPart(std::int64_t n);
    static QString convertUrduPart(std::int64_t n);
    static QString urduTens(std::int64_t n);
};

} // namespace tv
