#pragma once
#include <QtCore/QString>
#include <QtGui/QImage>

namespace tv {

// Black-on-white code images (receipts, labels, pairing codes), one pixel per module so a PDF or a
// screen scales them sharply.
// A text the encoder refuses gives a null image; the caller then leaves the code out.
class CodeImages {
public:
    static QImage qrCode(const QString& text);
    static QImage code128(const QString& text);
};

} // namespace tv
