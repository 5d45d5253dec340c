/*
 * Turns a stored symbology name and a text into an encoder that can hold the text, then paints the
 * encoded modules into an image of the wanted size. resolveSafeBarcode tests the requested
 * symbology by its format, its check digit where it has one and a trial encoding, then lets a bare
 * EAN body through, and otherwise settles on Code 128. drawSafeBarcode encodes the resolved data
 * again, so it needs nothing but the SafeBarcode and a size.
 */
#include "barcode_label_helper.h"

#include "barcode_digits.h"

#include <QtGui/QPainter>

namespace tv {

namespace {

bool allDigits(const QString& text, int count)
{
    if (text.size() != count)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int lastDigit(const QString& text)
{
    // An empty text has no last character; accepts runs allDigits first in the same && chain,
    // which fixes the length.
    return text.back().unicode() - u'0';
}

// Lower-case letters are outside the alphabet, so "abc" is refused here and ends up as Code 128.
bool code39Holds(const QString& text)
{
    static const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
    for (const QChar c : text)
        if (!alphabet.contains(c))
            return false;
    return !text.isEmpty();
}

// The published rules of each symbology; the encoder must then also draw the text, so an answer
// without fallback always prints.
bool accepts(CodeFormat format, const QString& text)
{
    bool valid = true;
    switch (format) {
    case CodeFormat::ean13:
        valid = allDigits(text, 13) && barcode_digits::ean13CheckDigit(text.left(12)) == lastDigit(text);
        break;
    case CodeFormat::ean8:
        valid = allDigits(text, 8) && barcode_digits::ean8CheckDigit(text.left(7)) == lastDigit(text);
        break;
    case CodeFormat::upcA:
        // A UPC-A code is an EAN-13 code with a leading zero.
        valid = allDigits(text, 12)
            && barcode_digits::ean13CheckDigit(QLatin1Char('0') + text.left(11)) == lastDigit(text);
        break;
    case CodeFormat::code39: valid = code39Holds(text); break;
    case CodeFormat::code128:
    case CodeFormat::qrCode: break;
    }
    return valid && !CodeImages::encode(format, text).isNull();
}

CodeFormat encoderNamed(const QString& name)
{
    if (name == QLatin1String("EAN13"))
        return CodeFormat::ean13;
    if (name == QLatin1String("EAN8"))
        return CodeFormat::ean8;
    if (name == QLatin1String("CODE39"))
        return CodeFormat::code39;
    if (name == QLatin1String("UPCA"))
        return CodeFormat::upcA;
    if (name == QLatin1String("QR"))
        return CodeFormat::qrCode;
    return CodeFormat::code128;
}

} // namespace

SafeBarcode BarcodeLabelHelper::resolveSafeBarcode(const QString& symbology, const QString& text)
{
    QString data = text.trimmed();
    if (data.isEmpty())
        data = QStringLiteral("0000000000");
    // A name stored with a stray blank still means its symbology.
    const QString name = symbology.trimmed().toUpper();
    const CodeFormat requested = encoderNamed(name);
    const bool askedForCode128 = name == QLatin1String("CODE128");
    // Code 128 skips this test because it is the fallback anyway.
    if (requested != CodeFormat::code128 && accepts(requested, data))
        return {requested, data, false};
    // The encoder adds the check digit to a bare body.
    if (requested == CodeFormat::ean13 && allDigits(data, 12))
        return {CodeFormat::ean13, data, false};
    if (requested == CodeFormat::ean8 && allDigits(data, 7))
        return {CodeFormat::ean8, data, false};
    // Only the name CODE128 counts as asked for, so an unknown name also sets fellBack. EAN13 with
    // "123" gives Code 128, "123" and true.
    return {CodeFormat::code128, data, !askedForCode128};
}

QImage BarcodeLabelHelper::drawSafeBarcode(const SafeBarcode& barcode, QSize size)
{
    if (size.isEmpty())
        return {};
    const QImage modules = CodeImages::encode(barcode.encoder, barcode.data);
    if (modules.isNull())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Smoothing would blur the edges between black and white when the modules are scaled.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    QRect target;
    if (barcode.encoder == CodeFormat::qrCode) {
        const int side = qMin(size.width(), size.height());
        // Whole pixels per module keep the squares sharp where the box allows it.
        const int module = qMax(1, side / modules.width());
        // With 25 modules and a side of 110, module is 4, drawn is 100 and 5 pixels stay free on
        // each side; a side below 25 squeezes the code into the whole side.
        const int drawn = side >= modules.width() ? module * modules.width() : side;
        target = QRect((size.width() - drawn) / 2, (size.height() - drawn) / 2, drawn, drawn);
    } else {
        // Only the width needs whole pixels per module: 95 modules in 200 pixels are drawn 190
        // wide with 5 left on each side. The height is stretched to fill, as bars carry nothing
        // vertically.
        const int module = qMax(1, size.width() / modules.width());
        const int drawn = size.width() >= modules.width() ? module * modules.width() : size.width();
        target = QRect((size.width() - drawn) / 2, 0, drawn, size.height());
    }
    painter.drawImage(target, modules);
    return image;
}

} // namespace tv
