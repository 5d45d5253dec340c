#pragma once
#include <QtCore/QString>
#include <QtGui/QImage>

namespace tv {

// The code kinds the application draws.
enum class CodeFormat {
    code128,
    code39,
    ean13,
    ean8,
    upcA,
    qrCode,
};

// How much of a QR code may be lost (smudged, covered by a logo) and still read: about 7, 15, 25
// and 30 % of it.
enum class QrCorrection { low, medium, quartile, high };

// Black-on-white code images (receipts, labels, pairing codes), one pixel per module so a PDF or a
// screen scales them sharply.
// A text the encoder refuses gives a null image; the caller then leaves the code out.
class CodeImages {
public:
    static QImage qrCode(const QString& text);
    static QImage qrCode(const QString& text, QrCorrection level);
    static QImage code128(const QString& text);
    // Any of the kinds; a 1D code is one row high (the box it is drawn into gives its height).
    static QImage encode(CodeFormat format, const QString& text);
};

} // namespace tv
