#pragma once
// What a scanner reads off printed labels: the PDF rasterised by poppler's pdftoppm, as a label
// printer's driver would, and each label's patch of the page handed to the decoder.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <optional>

namespace tv::test {

// Every page in grey at the resolution; none when pdftoppm is not installed or fails.
inline std::optional<QList<QImage>> rasterisedPages(const QByteArray& pdf, int dotsPerInch)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    QTemporaryDir dir;
    if (program.isEmpty() || !dir.isValid())
        return std::nullopt;
    QFile file(dir.filePath(QStringLiteral("labels.pdf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return std::nullopt;
    file.close();
    QProcess proc;
    proc.start(program, {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-gray"), QStringLiteral("-png"),
                         file.fileName(), dir.filePath(QStringLiteral("page"))});
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0)
        return std::nullopt;
    // page-1.png … or page-01.png …: the numbers are padded alike, so the names sort in order.
    QList<QImage> pages;
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name))
        pages.append(QImage(dir.filePath(name)).convertToFormat(QImage::Format_Grayscale8));
    return pages;
}

struct ReadCode {
    ZXing::BarcodeFormat format;
    QString text;
};

// Every code the decoder finds in the picture.
inline QList<ReadCode> codesIn(const QImage& grey)
{
    const QImage image = grey.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::UPCA |
                     ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::Code39 | ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                int(image.bytesPerLine()));
    QList<ReadCode> read;
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints))
        read.append({r.format(), QString::fromStdString(r.text())});
    return read;
}

// The patch of a page a label in points covers, rasterised at the resolution.
inline QImage labelPatch(const QImage& page, const QRectF& labelPt, int dotsPerInch)
{
    const double scale = dotsPerInch / 72.0;
    const QRectF px(labelPt.left() * scale, labelPt.top() * scale, labelPt.width() * scale, labelPt.height() * scale);
    return page.copy(px.toAlignedRect());
}

} // namespace tv::test
