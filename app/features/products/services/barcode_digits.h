#pragma once
// Check digits of the EAN family, and the product codes made from the clock.
#include "features/products/models/product_kinds.h"

#include <QtCore/QString>

namespace tv::barcode_digits {

// digits: the 12 digits of an EAN-13 body (weights 1, 3, 1, 3 … from the left).
int ean13CheckDigit(const QString& digits);
// digits: the 7 digits of an EAN-8 body (weights 3, 1, 3, 1 … from the left).
int ean8CheckDigit(const QString& digits);
// The code of the symbology for a moment: EAN-13 "896" + the last 9 digits of the time and its
// check digit; EAN-8 "89" + the last 5 digits and its check digit; any other "TV" + the last 8.
QString codeAt(BarcodeSymbology symbology, qint64 epochMs);
// How many different codes codeAt gives for the symbology.
qint64 codeSpace(BarcodeSymbology symbology);

} // namespace tv::barcode_digits
