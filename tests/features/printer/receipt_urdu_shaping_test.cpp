// An Urdu item name is printed with its letters joined. The printed PDF page is rasterised and
// the name's box compared with two renderings of the same text in the same face: shaped by
// Qt's text layout, and letter by letter as isolated forms. Text extraction cannot tell these
// apart (folded back, both read as the same letters); the pictures can.
#include "support/test_paths.h"
#include "core/documents/report_theme.h"
#include "features/printer/models/printer_hardware_preset.h"
#include "features/printer/models/printer_studio_settings_model.h"
#include "features/printer/services/universal_receipt_renderer.h"

#include <QtCore/QBuffer>
#include <QtGui/QGlyphRun>
#include <QtGui/QPainter>
#include <QtGui/QRawFont>
#include <QtGui/QTextLayout>
#include <QtPdf/QPdfDocument>

#include <gtest/gtest.h>

namespace tv {
namespace {

constexpr qreal kScale = 8; // pixels per point of the rasterised page
constexpr int kDotsPerMeterAt72Dpi = 2835;
const QString kShapedName = QString::fromUtf8("چینی");

ReceiptDocumentData urduBill()
{
    ReceiptDocumentData d;
    d.shopId = QStringLiteral("biz-1");
    d.billNo = QStringLiteral("INV-8");
    d.date = QDateTime(QDate(2026, 3, 5), QTime(14, 30));
    d.storeName = QStringLiteral("Madina Store");
    d.items = {{kShapedName, 2, Money::fromRupees(100)}};
    d.subtotal = Money::fromRupees(200);
    d.netTotal = Money::fromRupees(200);
    d.receivedAmount = Money::fromRupees(200);
    d.paymentMethod = QStringLiteral("Cash");
    d.invoiceMode = QStringLiteral("normal");
    return d;
}

PrinterStudioSettingsModel urduProfile()
{
    setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
    return PrinterStudioSettingsModel::defaults(QStringLiteral("biz-1")).applyPreset(PrinterHardwarePreset::byId(QStringLiteral("thermal_80_safe")));
}

// A white canvas in points at 72 dpi, painted kScale times larger.
QImage canvas(QSizeF points)
{
    QImage image((points * kScale).toSize(), QImage::Format_Grayscale8);
    image.fill(Qt::white);
    image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
    return image;
}

QTextLayout* laidOut(const QString& text, const QFont& font, QPaintDevice* device)
{
    auto* layout = new QTextLayout(text, font, device);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(1e6);
    layout->endLayout();
    return layout;
}

// The text as the shaper joins it.
QImage shaped(const QString& text, const QFont& font, QSizeF size)
{
    QImage image = canvas(size);
    std::unique_ptr<QTextLayout> layout(laidOut(text, font, &image));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    p.setPen(Qt::black);
    layout->draw(&p, QPointF(0, 0));
    return image;
}

// Each letter on its own, right to left: the isolated forms an unshaped print would show.
QImage unshaped(const QString& text, const QFont& font, QSizeF size)
{
    QImage image = canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    p.setPen(Qt::black);
    qreal right = size.width();
    for (const QChar letter : text) {
        std::unique_ptr<QTextLayout> layout(laidOut(QString(letter), font, &image));
        const qreal width = layout->lineAt(0).naturalTextWidth();
        right -= width;
        layout->draw(&p, QPointF(right, 0));
    }
    return image;
}

// The ink alone, scaled to one size, so pictures drawn at other places and by other
// rasterisers can be compared shape for shape.
QImage normalisedInk(const QImage& source)
{
    const QImage grey = source.convertToFormat(QImage::Format_Grayscale8);
    int left = grey.width(), top = grey.height(), right = -1, bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (row[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        return {};
    return grey.copy(QRect(QPoint(left, top), QPoint(right, bottom))).scaled(96, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

double difference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* ra = a.constScanLine(y);
        const uchar* rb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(int(ra[x]) - int(rb[x]));
    }
    return sum / (a.width() * a.height());
}

double aspect(const QImage& source)
{
    const QImage grey = source.convertToFormat(QImage::Format_Grayscale8);
    int left = grey.width(), right = -1, top = grey.height(), bottom = -1;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (grey.constScanLine(y)[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? 0 : double(right - left + 1) / double(bottom - top + 1);
}

TEST(ReceiptUrduShaping, TheFaceJoinsTheLettersOfTheName)
{
    const ReportDocument doc = UniversalReceiptRenderer::layout(urduBill(), urduProfile());
    const ReportTextRun* run = doc.findText(0, kShapedName);
    ASSERT_TRUE(run);
    const QFont font = doc.theme.font(run->role, run->size, run->text);
    QImage device = canvas(QSizeF(10, 10));
    std::unique_ptr<QTextLayout> layout(laidOut(run->text, font, &device));
    QList<quint32> shapedGlyphs;
    for (const QGlyphRun& glyphs : layout->glyphRuns())
        shapedGlyphs += glyphs.glyphIndexes();
    const QRawFont raw = layout->glyphRuns().value(0).rawFont();
    ASSERT_TRUE(raw.isValid());
    EXPECT_TRUE(raw.familyName().contains("Arabic")) << raw.familyName().toStdString();
    const QList<quint32> isolatedGlyphs = raw.glyphIndexesForString(run->text);
    ASSERT_EQ(shapedGlyphs.size(), isolatedGlyphs.size());
    EXPECT_NE(QSet<quint32>(shapedGlyphs.begin(), shapedGlyphs.end()), QSet<quint32>(isolatedGlyphs.begin(), isolatedGlyphs.end()))
        << "the joined forms are other glyphs than the letters' own";
}

TEST(ReceiptUrduShaping, ThePrintedNameLooksShapedNotLetterByLetter)
{
    const ReceiptDocumentData bill = urduBill();
    const PrinterStudioSettingsModel settings = urduProfile();
    const ReportDocument doc = UniversalReceiptRenderer::layout(bill, settings);
    const ReportTextRun* run = doc.findText(0, kShapedName);
    ASSERT_TRUE(run);

    QByteArray pdf = generateUniversalReceiptPdf(bill, settings);
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument rendered;
    rendered.load(&buffer);
    ASSERT_EQ(rendered.status(), QPdfDocument::Status::Ready);
    const QImage page = rendered.render(0, (rendered.pagePointSize(0) * kScale).toSize()).convertToFormat(QImage::Format_Grayscale8);
    const QRectF box = run->box; // exactly: the table's rules run close beside it
    const QImage printed = page.copy(QRectF(box.topLeft() * kScale, box.size() * kScale).toRect());

    const QFont font = doc.theme.font(run->role, run->size, run->text);
    const QImage joined = shaped(run->text, font, box.size() * 2);
    const QImage isolated = unshaped(run->text, font, box.size() * 2);
    const QImage ink = normalisedInk(printed);
    ASSERT_FALSE(ink.isNull()) << "the name is printed in its box";
    const double toShaped = difference(ink, normalisedInk(joined));
    const double toUnshaped = difference(ink, normalisedInk(isolated));
    // Measured: about 4 against the shaped rendering, about 78 against the isolated letters.
    EXPECT_LT(toShaped, 20) << "shaped " << toShaped << ", letter by letter " << toUnshaped;
    EXPECT_LT(toShaped, toUnshaped * 0.5) << "shaped " << toShaped << ", letter by letter " << toUnshaped;
    EXPECT_LT(std::abs(aspect(printed) - aspect(joined)), std::abs(aspect(printed) - aspect(isolated)))
        << "printed " << aspect(printed) << ", shaped " << aspect(joined) << ", letter by letter " << aspect(isolated);
}

} // namespace
} // namespace tv
