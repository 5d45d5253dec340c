// The encoder a label barcode is drawn in, and whether the drawing reads back.
#include "features/products/services/barcode_label_helper.h"

#include <QtGui/QPainter>
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Checks the two steps from a stored symbology and text to a printed barcode. resolveSafeBarcode()
// picks the encoder and the data, falling back to Code 128 when the wanted one refuses the text,
// and drawSafeBarcode() turns that result into an image. The drawings are then decoded with ZXing,
// so they are judged by what a reader gets from them and not by their pixels. nameOf() gives
// failures a readable encoder name.
const char* nameOf(CodeFormat format)
{
    switch (format) {
    case CodeFormat::code128: return "Code 128";
    case CodeFormat::code39: return "Code 39";
    case CodeFormat::ean13: return "EAN-13";
    case CodeFormat::ean8: return "EAN-8";
    case CodeFormat::upcA: return "UPC-A";
    case CodeFormat::qrCode: return "QR";
    }
    return "?";
}

TEST(BarcodeLabelHelperTest, ResolvesTheSymbologyOrFallsBackToCode128)
{
    // fellBack tells a Code 128 that was asked for from one that stands in for another symbology;
    // the encoder alone cannot show the difference.
    struct Case {
        const char* what;
        const char* symbology;
        QString text;
        CodeFormat encoder;
        QString data;
        bool fellBack;
    };
    const QString zeros = QStringLiteral("0000000000");
    const QString rice = QString::fromUtf8("چاول");
    // For 4006381333931 the first twelve digits weigh 20 + 3 x 23 = 89, so the check digit is 1
    // and the ending 2 is refused. Bodies of 12 digits for EAN-13 and 7 for EAN-8 pass without a
    // check digit, but UPC-A needs all 12 digits. Blank text is replaced by ten zeros before the
    // symbology is tried, which QR accepts and EAN-13 does not.
    const Case cases[] = {
        {"valid EAN-13, name in any case", "ean13", "4006381333931", CodeFormat::ean13, "4006381333931", false},
        {"EAN-13 body, the encoder adds the check", "EAN13", "400638133393", CodeFormat::ean13, "400638133393", false},
        {"EAN-13 with a wrong check digit", "EAN13", "4006381333932", CodeFormat::code128, "4006381333932", true},
        {"letters refused by EAN-13", "EAN13", "ABC123", CodeFormat::code128, "ABC123", true},
        {"text trimmed before encoding", "EAN13", "  4006381333931 ", CodeFormat::ean13, "4006381333931", false},
        {"empty text is ten zeros, refused by EAN-13", "EAN13", "", CodeFormat::code128, zeros, true},
        {"blank text under QR", "QR", "   ", CodeFormat::qrCode, zeros, false},
        {"valid EAN-8", "EAN8", "96385074", CodeFormat::ean8, "96385074", false},
        {"EAN-8 body", "ean8", "9638507", CodeFormat::ean8, "9638507", false},
        {"EAN-8 given 12 digits", "EAN8", "400638133393", CodeFormat::code128, "400638133393", true},
        {"valid UPC-A", "UPCA", "036000291452", CodeFormat::upcA, "036000291452", false},
        {"UPC-A without its check digit", "UPCA", "03600029145", CodeFormat::code128, "03600029145", true},
        {"Code 39 alphabet", "CODE39", "TV-100 $/+%.", CodeFormat::code39, "TV-100 $/+%.", false},
        {"small letters are outside Code 39", "code39", "tv100", CodeFormat::code128, "tv100", true},
        {"Code 128 asked for", "CODE128", "ABC123", CodeFormat::code128, "ABC123", false},
        {"unknown name", "DATAMATRIX", "ABC123", CodeFormat::code128, "ABC123", true},
        {"empty name", "", "ABC123", CodeFormat::code128, "ABC123", true},
        {"QR holds any text", "QR", rice, CodeFormat::qrCode, rice, false},
        {"stray blanks around the name", " ean13 ", "4006381333931", CodeFormat::ean13, "4006381333931", false},
        {"text no encoder holds passes unchanged", "CODE128", rice, CodeFormat::code128, rice, false},
        {"same text under another name", "EAN13", rice, CodeFormat::code128, rice, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SafeBarcode got = BarcodeLabelHelper::resolveSafeBarcode(QString::fromUtf8(c.symbology), c.text);
        // Comparing names and not enum values makes a failure print "EAN-13" and "Code 128".
        EXPECT_STREQ(nameOf(got.encoder), nameOf(c.encoder));
        EXPECT_EQ(got.data, c.data);
        EXPECT_EQ(got.fellBack, c.fellBack);
    }
}

// The reader's text is narrow or wide by its version; one of the two goes unused.
[[maybe_unused]] QString decoded(const std::string& text) { return QString::fromStdString(text); }
[[maybe_unused]] QString decoded(const std::wstring& text) { return QString::fromStdWString(text); }

// What a scanner reads from the drawing, with a white quiet zone around it as on a label.
QString readBack(const QImage& drawn)
{
    // 40 pixels are added on each side, so a 300 x 80 drawing sits on a 380 x 160 page. One byte
    // per pixel matches the Lum format given to the reader.
    QImage page(drawn.width() + 80, drawn.height() + 80, QImage::Format_Grayscale8);
    // A new QImage holds undefined pixels, so the margin is white only after this fill.
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the page's bytes are read.
        QPainter painter(&page);
        painter.drawImage(40, 40, drawn);
    }
    // The row length is passed along because QImage pads rows to a multiple of 4 bytes, so it can
    // exceed the width. The view only points into the page, which has to outlive the reading.
    const ZXing::ImageView view(page.constBits(), page.width(), page.height(), ZXing::ImageFormat::Lum,
                                int(page.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view);
    // An unreadable drawing gives an empty string, which fails against every expected text below.
    return result.isValid() ? decoded(result.text()) : QString();
}

TEST(BarcodeLabelHelperTest, DrawsWhatAScannerReadsBack)
{
    struct Case {
        const char* what;
        const char* symbology;
        QString text;
        QString read;
        QSize size;
    };
    // The text read can differ from the text given: the twelve-digit body comes back with its
    // check digit 1 added.
    const Case cases[] = {
        {"EAN-13", "EAN13", "4006381333931", "4006381333931", {300, 80}},
        {"EAN-13 body gets its check digit", "EAN13", "400638133393", "4006381333931", {300, 80}},
        {"EAN-8", "EAN8", "96385074", "96385074", {200, 60}},
        {"UPC-A", "UPCA", "036000291452", "036000291452", {300, 80}},
        {"Code 39", "CODE39", "TV-100", "TV-100", {400, 60}},
        {"fallback to Code 128", "EAN13", "SKU-42", "SKU-42", {300, 60}},
        {"QR in a wide box", "QR", QString::fromUtf8("چاول 5kg"), QString::fromUtf8("چاول 5kg"), {300, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SafeBarcode code = BarcodeLabelHelper::resolveSafeBarcode(QString::fromUtf8(c.symbology), c.text);
        const QImage drawn = drawSafeBarcode(code, c.size);
        ASSERT_FALSE(drawn.isNull());
        // The image fills the size asked for even when the code cannot, as with the square QR in a
        // 300 x 120 box.
        EXPECT_EQ(drawn.size(), c.size);
        EXPECT_EQ(readBack(drawn), c.read);
    }
}

TEST(BarcodeLabelHelperTest, DrawsNothingForATextNoEncoderHolds)
{
    // Resolving lets this text through unchanged, so it is the drawing step that has to refuse it,
    // with a null image.
    const SafeBarcode code = BarcodeLabelHelper::resolveSafeBarcode(QStringLiteral("CODE128"), QString::fromUtf8("چاول"));
    EXPECT_TRUE(drawSafeBarcode(code, {300, 80}).isNull());
    const SafeBarcode fine = BarcodeLabelHelper::resolveSafeBarcode(QStringLiteral("CODE128"), QStringLiteral("A1"));
    // A good text with a width of 0 gives a null image too, so callers have one result to test
    // for.
    EXPECT_TRUE(drawSafeBarcode(fine, {0, 80}).isNull());
}

} // namespace
} // namespace tv
