// The label PDF as a shop prints it: every symbology scans back to its code off a roll and off
// an A4 sheet, a code the symbology refuses prints as Code 128 bars of the same code (or as its
// text when no barcode holds it, never as bars of something else), and the texts and pages of
// the document are what the settings ask for.
#include "features/labels/services/barcode_label_builder.h"

#include "core/documents/report_theme.h"
#include "features/labels/models/barcode_label_preset.h"
#include "features/labels/services/barcode_label_content.h"
#include "features/labels/services/barcode_label_pages.h"
#include "label_scan.h"
#include "support/pdf_tools.h"
#include "support/test_paths.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace tv {
namespace {

constexpr int kThermalDpi = 203;

class BarcodeLabelPdf : public ::testing::Test {
protected:
    void SetUp() override { setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts")); }

    static BarcodeSettingsModel preset(const char* id)
    {
        return BarcodeSettingsModel::defaults(QStringLiteral("biz-1")).applyPreset(*BarcodeLabelPreset::find(QString::fromLatin1(id)));
    }

    static BarcodePrintQueueItem entry(BarcodeSymbology symbology, const QString& code, int copies = 1)
    {
        BarcodePrintQueueItem item;
        item.product.id = QStringLiteral("p-") + code;
        item.product.name = QStringLiteral("Basmati Rice 5 kg");
        item.product.barcode = code;
        item.product.sku = QStringLiteral("RICE-5");
        item.product.sellingPrice = Money::fromRupees(150);
        item.product.barcodeSymbology = symbology;
        item.copies = copies;
        return item;
    }

    static QByteArray pdfOf(const QList<BarcodePrintQueueItem>& queue, const BarcodeSettingsModel& settings)
    {
        return BarcodeLabelBuilder::buildPdfDocument(QStringLiteral("Ali Traders"), QStringLiteral("Rs "), queue, settings);
    }

    // What a scanner reads off each label of the document, label by label in print order.
    static std::optional<QList<QList<test::ReadCode>>> scanLabels(const QByteArray& pdf, const BarcodeLabelPagePlan& plan)
    {
        const auto pages = test::rasterisedPages(pdf, kThermalDpi);
        if (!pages)
            return std::nullopt;
        EXPECT_EQ(pages->size(), plan.pages.size());
        QList<QList<test::ReadCode>> labels;
        for (qsizetype i = 0; i < plan.pages.size() && i < pages->size(); ++i)
            for (const QRectF& rect : plan.pages[i].labels)
                labels.append(test::codesIn(test::labelPatch((*pages)[i], rect, kThermalDpi)));
        return labels;
    }

    static QStringList textsOf(const QList<test::ReadCode>& codes, std::optional<ZXing::BarcodeFormat> format = std::nullopt)
    {
        QStringList texts;
        for (const test::ReadCode& c : codes)
            if (!format || c.format == *format)
                texts.append(c.text);
        return texts;
    }
};

struct Symbology {
    const char* name;
    BarcodeSymbology symbology;
    QString code;
    ZXing::BarcodeFormat format;
};

const Symbology kSymbologies[] = {
    {"EAN-13", BarcodeSymbology::ean13, "4006381333931", ZXing::BarcodeFormat::EAN13},
    {"EAN-8", BarcodeSymbology::ean8, "96385074", ZXing::BarcodeFormat::EAN8},
    {"UPC-A", BarcodeSymbology::upca, "036000291452", ZXing::BarcodeFormat::UPCA},
    {"Code 128", BarcodeSymbology::code128, "TV-ITEM-42", ZXing::BarcodeFormat::Code128},
    {"Code 39", BarcodeSymbology::code39, "TV-100", ZXing::BarcodeFormat::Code39},
    {"QR", BarcodeSymbology::qr, "QR-ITEM-7", ZXing::BarcodeFormat::QRCode},
};

// Each layout with each symbology: the label's own code scans back in its own symbology; on
// labels of 56 mm and wider the QR code beside a linear barcode scans back to the same code.
TEST_F(BarcodeLabelPdf, EverySymbologyScansBackOnRollsAndSheets)
{
    const char* layouts[] = {"50x30_thermal", "38x25_thermal", "80mm_receipt_tag", "58mm_dynamic_roll", "a4_24", "a4_65", "a4_84"};
    QList<BarcodePrintQueueItem> queue;
    for (const Symbology& s : kSymbologies)
        queue.append(entry(s.symbology, s.code));
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        BarcodeSettingsModel settings = preset(layout);
        // The product's Code 128 stands for the settings' default.
        settings.defaultSymbology = QStringLiteral("CODE128");
        const QByteArray pdf = pdfOf(queue, settings);
        test::keepPdfForLooking(pdf, QStringLiteral("labels_%1.pdf").arg(QLatin1String(layout)));
        const BarcodeLabelPagePlan plan = BarcodeLabelPages::plan(int(queue.size()), settings);
        const auto scanned = scanLabels(pdf, plan);
        if (!scanned)
            GTEST_SKIP() << "pdftoppm is not installed";
        ASSERT_EQ(scanned->size(), queue.size());
        const bool wide = settings.labelWidthMm >= BarcodeLabelContent::kCompanionQrFromMm;
        for (qsizetype i = 0; i < queue.size(); ++i) {
            const Symbology& s = kSymbologies[i];
            SCOPED_TRACE(s.name);
            const QList<test::ReadCode>& read = (*scanned)[i];
            EXPECT_EQ(textsOf(read, s.format), QStringList{s.code}) << "read: " << textsOf(read).join(", ").toStdString();
            const QStringList qr = textsOf(read, ZXing::BarcodeFormat::QRCode);
            if (s.format == ZXing::BarcodeFormat::QRCode)
                continue;
            if (wide)
                EXPECT_EQ(qr, QStringList{s.code}) << "the QR code beside the bars";
            else
                EXPECT_TRUE(qr.isEmpty()) << "no QR code beside the bars on a narrow label";
            EXPECT_EQ(read.size(), wide ? 2 : 1) << "nothing else reads as a code";
        }
    }
}

// A code the asked-for symbology refuses: the content says so, and the label carries Code 128
// bars that scan back to the very code; a code no barcode holds is printed as its text.
TEST_F(BarcodeLabelPdf, RefusedCodesPrintAsCode128OrAsText)
{
    struct Case {
        const char* what;
        BarcodeSymbology symbology;
        QString code;
    };
    const QString rice = QString::fromUtf8("چاول");
    const Case cases[] = {
        {"EAN-13, too short", BarcodeSymbology::ean13, "12345"},
        {"EAN-13, wrong check digit", BarcodeSymbology::ean13, "4006381333932"},
        {"EAN-13, letters", BarcodeSymbology::ean13, "ABC123"},
        {"EAN-8, too long", BarcodeSymbology::ean8, "963850741"},
        {"EAN-8, wrong check digit", BarcodeSymbology::ean8, "96385075"},
        {"UPC-A, 11 digits", BarcodeSymbology::upca, "03600029145"},
        {"UPC-A, wrong check digit", BarcodeSymbology::upca, "036000291453"},
        {"Code 39, small letters", BarcodeSymbology::code39, "tv100"},
        {"Code 39, characters outside its set", BarcodeSymbology::code39, "TV#100"},
    };
    const BarcodeSettingsModel settings = preset("50x30_thermal");
    QList<BarcodePrintQueueItem> queue;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue.append(entry(c.symbology, c.code));
        const BarcodeLabelContent content = BarcodeLabelContent::of("Ali Traders", "Rs ", queue.last(), settings);
        EXPECT_TRUE(content.barcode.fellBack);
        EXPECT_TRUE(content.drawable);
        EXPECT_FALSE(content.problem().isEmpty());
    }
    const QByteArray pdf = pdfOf(queue, settings);
    const auto scanned = scanLabels(pdf, BarcodeLabelPages::plan(int(queue.size()), settings));
    if (!scanned)
        GTEST_SKIP() << "pdftoppm is not installed";
    ASSERT_EQ(scanned->size(), queue.size());
    for (qsizetype i = 0; i < queue.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const QList<test::ReadCode>& read = (*scanned)[i];
        ASSERT_EQ(read.size(), 1) << textsOf(read).join(", ").toStdString();
        EXPECT_EQ(read[0].format, ZXing::BarcodeFormat::Code128);
        EXPECT_EQ(read[0].text, cases[i].code);
    }

    // Urdu letters fit no barcode, Code 128 included: the label shows the code as text and
    // carries no bars at all, asked as EAN-13 or as Code 128.
    for (const BarcodeSymbology symbology : {BarcodeSymbology::ean13, BarcodeSymbology::code128}) {
        SCOPED_TRACE(symbology == BarcodeSymbology::ean13 ? "Urdu under EAN-13" : "Urdu under Code 128");
        const BarcodePrintQueueItem urdu = entry(symbology, rice);
        const BarcodeLabelContent content = BarcodeLabelContent::of("Ali Traders", "Rs ", urdu, settings);
        EXPECT_FALSE(content.drawable);
        EXPECT_FALSE(content.problem().isEmpty());
        const QByteArray textOnly = pdfOf({urdu}, settings);
        const auto read = scanLabels(textOnly, BarcodeLabelPages::plan(1, settings));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->value(0).isEmpty()) << textsOf(read->value(0)).join(", ").toStdString();
        const auto text = test::foldedPdfText(textOnly);
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->contains(rice)) << text->toStdString();
    }
}

// On a wide label the Urdu code still goes into the QR code beside its text, which holds it.
TEST_F(BarcodeLabelPdf, WideLabelOfAnUndrawableCodeKeepsItsQrCode)
{
    const QString rice = QString::fromUtf8("چاول 5kg");
    const QByteArray pdf = pdfOf({entry(BarcodeSymbology::code128, rice)}, preset("80mm_receipt_tag"));
    const auto read = scanLabels(pdf, BarcodeLabelPages::plan(1, preset("80mm_receipt_tag")));
    if (!read)
        GTEST_SKIP() << "pdftoppm is not installed";
    ASSERT_EQ(read->value(0).size(), 1);
    EXPECT_EQ(read->value(0)[0].format, ZXing::BarcodeFormat::QRCode);
    EXPECT_EQ(read->value(0)[0].text, rice);
}

// A QR product's label is its QR code alone: no digits under it, no second QR code beside it.
TEST_F(BarcodeLabelPdf, QrLabelHasNoDigitsAndNoSecondCode)
{
    const BarcodeSettingsModel settings = preset("80mm_receipt_tag");
    const QByteArray pdf = pdfOf({entry(BarcodeSymbology::qr, "QR-ITEM-7")}, settings);
    const auto read = scanLabels(pdf, BarcodeLabelPages::plan(1, settings));
    const auto text = test::foldedPdfText(pdf);
    if (!read || !text)
        GTEST_SKIP() << "poppler's tools are not installed";
    ASSERT_EQ(read->value(0).size(), 1);
    EXPECT_EQ(read->value(0)[0].format, ZXing::BarcodeFormat::QRCode);
    EXPECT_EQ(read->value(0)[0].text, QStringLiteral("QR-ITEM-7"));
    EXPECT_FALSE(text->contains(QStringLiteral("QR-ITEM-7"))) << text->toStdString();
}

// The texts the settings switch on reach the page, Urdu names shaped; the document is titled
// after the business.
TEST_F(BarcodeLabelPdf, CarriesTheTextsAndTitle)
{
    BarcodeSettingsModel settings = preset("80mm_receipt_tag");
    settings.showWholesalePrice = true;
    settings.showCategory = true;
    settings.showRack = true;
    settings.customLine1 = QStringLiteral("  Thank you ");
    settings.customLine2 = QStringLiteral("Main Market");
    BarcodePrintQueueItem sugar = entry(BarcodeSymbology::ean13, "4006381333931");
    sugar.product.name = QStringLiteral("Sugar 1 kg");
    sugar.product.sellingPrice = Money::fromPaisas(14950);
    sugar.product.wholesalePrice = Money::fromRupees(140);
    sugar.product.categoryName = QStringLiteral("Grocery");
    sugar.product.rackLocation = QStringLiteral("B2");
    BarcodePrintQueueItem urdu = entry(BarcodeSymbology::code128, "TV-2");
    urdu.product.name = QString::fromUtf8("چینی");
    // A bare EAN-13 body: the digits under the bars carry the check digit the bars do.
    const BarcodePrintQueueItem body = entry(BarcodeSymbology::ean13, "590123412345");
    const QByteArray pdf = pdfOf({sugar, urdu, body}, settings);
    test::keepPdfForLooking(pdf, QStringLiteral("labels_texts.pdf"));
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    const auto text = test::foldedPdfText(pdf);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    for (const char* expected : {"Ali Traders", "Sugar 1 kg", "Rs. 149.50", "WS:140", "RICE-5", "4006381333931", "Grocery • R:B2",
                                 "Thank you | Main Market", "چینی", "5901234123457"})
        EXPECT_TRUE(text->contains(QString::fromUtf8(expected))) << expected << " in " << text->toStdString();
    const auto info = test::runPdfTool(QStringLiteral("pdfinfo"), pdf);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->contains(QStringLiteral("Barcode Labels - Ali Traders"))) << info->toStdString();
    EXPECT_EQ(test::unembeddedFonts(pdf), QStringList());
}

// The document's pages are the planned pages: sizes (to the writer's whole points) and count.
TEST_F(BarcodeLabelPdf, PagesAreThePlannedPages)
{
    struct Case {
        const char* layout;
        int copies;
    };
    for (const Case& c : {Case{"80mm_receipt_tag", 20}, Case{"50x30_thermal", 3}, Case{"a4_40", 41}}) {
        SCOPED_TRACE(c.layout);
        const BarcodeSettingsModel settings = preset(c.layout);
        const QByteArray pdf = pdfOf({entry(BarcodeSymbology::code128, "TV-1", c.copies)}, settings);
        const BarcodeLabelPagePlan plan = BarcodeLabelPages::plan(c.copies, settings);
        const auto info = test::runPdfTool(QStringLiteral("pdfinfo"), pdf, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("99")});
        if (!info)
            GTEST_SKIP() << "pdfinfo is not installed";
        const QRegularExpression size(QStringLiteral(R"(Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+) pts)"));
        int pages = 0;
        for (auto it = size.globalMatch(*info); it.hasNext();) {
            const auto m = it.next();
            const int page = m.captured(1).toInt() - 1;
            ASSERT_LT(page, plan.pages.size());
            EXPECT_NEAR(m.captured(2).toDouble(), plan.pages[page].sizePt.width(), 1.0);
            EXPECT_NEAR(m.captured(3).toDouble(), plan.pages[page].sizePt.height(), 1.0);
            ++pages;
        }
        EXPECT_EQ(pages, plan.pages.size());
    }
}

TEST_F(BarcodeLabelPdf, NoLabelsNoDocument)
{
    EXPECT_TRUE(pdfOf({}, preset("a4_24")).isEmpty());
}

// One label painted on its own, as the studio may: inside its rectangle, black bars on white,
// and a frame only when asked for.
TEST_F(BarcodeLabelPdf, SingleLabelStaysInsideItsRectangle)
{
    const BarcodeSettingsModel settings = preset("50x30_thermal");
    const BarcodeLabelContent content = BarcodeLabelContent::of("Ali Traders", "Rs ", entry(BarcodeSymbology::ean13, "4006381333931"), settings);
    for (const bool border : {false, true}) {
        SCOPED_TRACE(border ? "with a frame" : "without a frame");
        QImage image(400, 300, QImage::Format_RGB32);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        image.fill(QColor(255, 0, 255));
        const QRectF rect(50, 50, 50 * 72 / 25.4, 30 * 72 / 25.4);
        {
            QPainter painter(&image);
            BarcodeLabelBuilder::buildPdfSingleLabel(painter, rect, content, settings, border);
        }
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor px = image.pixelColor(x, y);
                const bool inside = rect.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5));
                if (!inside)
                    ASSERT_EQ(px, QColor(255, 0, 255)) << "painted outside the label at " << x << "," << y;
                else if (qGray(px.rgb()) < 64)
                    ++dark;
            }
        EXPECT_GT(dark, 500) << "bars and texts";
        const QColor corner = image.pixelColor(int(rect.left()), int(rect.center().y()));
        EXPECT_EQ(corner == QColor(255, 0, 255), !border) << "the frame runs along the edge only when asked for";
    }
}

} // namespace
} // namespace tv
