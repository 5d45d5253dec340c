#include "core/documents/code_images.h"

#include <algorithm>

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

namespace tv {
namespace {

QImage draw(ZXing::BarcodeFormat format, const QString& text, int margin, int eccLevel = -1)
{
    if (text.isEmpty())
        return {};
    try {
        ZXing::MultiFormatWriter writer(format);
        writer.setMargin(margin);
        if (eccLevel >= 0)
            writer.setEccLevel(eccLevel);
        // Beyond Latin-1 (Urdu names) the text goes as UTF-8; plainer texts keep the shorter default.
        const bool latin1 = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
        if (!latin1)
            writer.setEncoding(ZXing::CharacterSet::UTF8);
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
    return draw(ZXing::BarcodeFormat::QRCode, text, 1);
}

QImage CodeImages::qrCode(const QString& text, QrCorrection level)
{
    // The writer's scale runs 0 to 8, two steps to each of the four QR levels.
    const int eccLevel = 2 * int(level) + 1;
    return draw(ZXing::BarcodeFormat::QRCode, text, 1, eccLevel);
}

QImage CodeImages::code128(const QString& text)
{
    // A 1D code is one row high; the box it is drawn into gives its height.
    return draw(ZXing::BarcodeFormat::Code128, text, 0);
}

QImage CodeImages::encode(CodeFormat format, const QString& text)
{
    switch (format) {
    case CodeFormat::qrCode: return qrCode(text);
    case CodeFormat::code39: return draw(ZXing::BarcodeFormat::Code39, text, 0);
    case CodeFormat::ean13: return draw(ZXing::BarcodeFormat::EAN13, text, 0);
    case CodeFormat::ean8: return draw(ZXing::BarcodeFormat::EAN8, text, 0);
    case CodeFormat::upcA: return draw(ZXing::BarcodeFormat::UPCA, text, 0);
    case CodeFormat::code128: break;
    }
    return code128(text);
}

} // namespace tv
