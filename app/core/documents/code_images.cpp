#include "core/documents/code_images.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace tv {
namespace {

QImage encode(ZXing::BarcodeFormat format, const QString& text, int margin)
{
    if (text.isEmpty())
        return {};
    try {
        ZXing::MultiFormatWriter writer(format);
        writer.setMargin(margin);
        const ZXing::BitMatrix matrix = writer.encode(text.toStdWString(), 0, 0);
        QImage image(matrix.width(), matrix.height(), QImage::Format_RGB32);
        for (int y = 0; y < matrix.height(); ++y)
            for (int x = 0; x < matrix.width(); ++x)
                image.setPixel(x, y, matrix.get(x, y) ? 0xFF000000u : 0xFFFFFFFFu);
        return image;
    } catch (...) {
        // The encoder throws on texts it cannot hold; nothing may escape a print or a screen.
        return {};
    }
}

} // namespace

QImage CodeImages::qrCode(const QString& text)
{
    return encode(ZXing::BarcodeFormat::QRCode, text, 1);
}

QImage CodeImages::code128(const QString& text)
{
    // A 1D code is one row high; the box it is drawn into gives its height.
    return encode(ZXing::BarcodeFormat::Code128, text, 0);
}

} // namespace tv
