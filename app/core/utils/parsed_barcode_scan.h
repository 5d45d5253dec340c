#pragma once
// A scanned code and the quantity typed before it: "3*CODE", "2.5 x CODE" or the code alone.
#include <QtCore/QString>

namespace tv {

struct ParsedBarcodeScan {
    QString initialBarcode{};
    double quantity = 1;

    // A leading quantity above zero (digits, optional decimals) followed by "*", "x" or "X" and a
    // non-empty code; any other text is the code itself, trimmed, with quantity 1.
    static ParsedBarcodeScan parse(const QString& raw);
};

} // namespace tv
