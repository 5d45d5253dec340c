#pragma once
#include <QtCore/QString>
#include <QtGui/QImage>

namespace tv {

// Black-on-white code images for receipts, one pixel per module so the PDF scales them sharply.
// A text the encoder refuses gives a null image; the receipt then leaves the code out.
class ReceiptCodeImages {
public:
    static QImage qrCode(const QString& text);
    static QImage code128(const QString& text);
};

} // namespace tv
