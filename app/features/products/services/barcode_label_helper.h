#pragma once
// The symbology a label barcode is actually drawn in, and its drawing.
#include "core/documents/code_images.h"

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

namespace tv {

// What a label draws: the encoder, the text it encodes, and whether Code 128 stood in for the
// symbology that was asked for because that one refused the text.
struct SafeBarcode {
    CodeFormat encoder = CodeFormat::code128;
    QString data;
    bool fellBack = false;
};

// Label barcodes: picks an encoder that can hold a product's code, so a label never prints a code
// a scanner cannot read back.
class BarcodeLabelHelper {
public:
    // symbology: a stored name ("EAN13", "EAN8", "CODE39", "UPCA", "QR", "CODE128", any letter case);
    // any other name draws as Code 128. A blank text encodes "0000000000". Never fails: a text no
    // encoder holds comes back unchanged under Code 128, and drawSafeBarcode then gives nothing.
    static SafeBarcode resolveSafeBarcode(const QString& symbology, const QString& text);
    // The code drawn black on white, filling size (a QR code as the largest centred square); a null
    // image when the encoder cannot draw the text, so the caller shows the text instead.
    static QImage drawSafeBarcode(const SafeBarcode& barcode, QSize size);
};

inline QImage drawSafeBarcode(const SafeBarcode& barcode, QSize size)
{
    return BarcodeLabelHelper::drawSafeBarcode(barcode, size);
}

} // namespace tv
