/*
 * Checks what the receipt renderer lays out and what ends up in its PDF. The tests start from a
 * fixed bill and a printer profile, change one thing, and look either at the laid-out
 * ReportDocument (text runs, rectangles, images) or at the produced file, read back through
 * QPdfDocument, pdftotext, pdffonts and the ZXing decoder. Calling profile() also sets the
 * process-wide report font directory, so it has to run before anything is laid out. Logo tests
 * share a cache of prepared pictures that outlives a single receipt, so they identify pictures by
 * cache key and pick colours with care.
 */
#include "support/test_paths.h"
#include "core/config/build_settings.h"
#include "features/printer/services/universal_receipt_renderer.h"

#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "features/printer/models/printer_hardware_preset.h"
#include "features/printer/models/printer_studio_settings_model.h"
#include "features/printer/services/receipt_qr_helper.h"
#include "support/pdf_tools.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtGui/QPainter>
#include <QtPdf/QPdfDocument>

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace tv {
namespace {

Money rs(qint64 rupees)
{
    return Money::fromRupees(rupees);
}

// Initialised with the other namespace constants, ahead of any test body, so test::binDir() has to
// work without set-up done inside a test.
const QString kFonts = test::binDir() + QStringLiteral("/data/fonts");
// One of the two item names in bill(), so the usual receipt mixes Latin and Arabic script and
// needs a second face beside the main one.
const QString kUrduName = QString::fromUtf8("چینی");

// Sets the font directory before building the settings, so a layout made with the result finds the
// bundled faces. The preset goes on top of the defaults; a test then changes single switches on
// its own copy.
PrinterStudioSettingsModel profile(const QString& presetId = QStringLiteral("thermal_80_safe"))
{
    setReportFontDirectory(kFonts);
    return PrinterStudioSettingsModel::defaults(QStringLiteral("biz-1"))
        .applyPreset(PrinterHardwarePreset::byId(presetId));
}

// The figures agree with each other: 3 x 150 + 2.5 x 100 = 700, and 1000 received leaves 300
// change. The broken quantity brings the two-decimal number form onto the receipt. Discount,
// returned items, part payment and logos are left unset, so a test that needs one adds it itself.
ReceiptDocumentData bill()
{
    ReceiptDocumentData d;
    d.shopId = QStringLiteral("biz-1");
    d.billNo = QStringLiteral("INV-7");
    d.date = QDateTime(QDate(2026, 3, 5), QTime(14, 30));
    d.storeName = QStringLiteral("Ali Traders");
    d.storeAddress = QStringLiteral("Main Market Road");
    d.storePhone = QStringLiteral("0300-1234567");
    d.partyName = QStringLiteral("Khalid");
    d.cashierName = QStringLiteral("Sana");
    d.cashierSlot = QStringLiteral("Morning");
    d.items = {{QStringLiteral("Sugar"), 3, rs(150)}, {kUrduName, 2.5, rs(100)}};
    d.subtotal = rs(700);
    d.netTotal = rs(700);
    d.receivedAmount = rs(1000);
    d.changeAmount = rs(300);
    d.paymentMethod = QStringLiteral("Cash");
    d.invoiceMode = QStringLiteral("normal");
    return d;
}

// The same bill as accepted by the tax authority. It has no stored QR text and no POS id, which
// lets the QR tests see the fallbacks.
ReceiptDocumentData taxBill()
{
    ReceiptDocumentData d = bill();
    d.invoiceMode = QStringLiteral("fbr");
    d.fbrStatus = QStringLiteral("accepted");
    d.fbrInvoiceNumber = QStringLiteral("IRN-55");
    return d;
}

// A square picture of one colour with a white ring, as PNG bytes.
QByteArray pngOf(int side, const QColor& colour)
{
    // The ring is inset by a fifth on each side, so the middle pixel keeps the plain colour; the
    // logo colour test samples exactly there. Integer division gives a pen of 0 for side 8, which
    // max lifts to 1, while side 256 gets 16.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(QPen(Qt::white, std::max(1, side / 16)));
    p.drawEllipse(QRectF(side * 0.2, side * 0.2, side * 0.6, side * 0.6));
    // Painting has to be finished before the image is encoded; the painter would otherwise still
    // be active on it during save.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Looks at the first page only. A missing text gives -1, which is above any real position and so
// fails the order test's comparison.
qreal topOf(const ReportDocument& doc, const QString& needle)
{
    const ReportTextRun* run = doc.findText(0, needle);
    return run ? run->box.top() : -1;
}

// The white boxes the blocks are wrapped in: their width is the content width.
qreal blockWidth(const ReportDocument& doc)
{
    // Takes the first white-filled rectangle and returns 0 when there is none. This holds as long
    // as the first such box spans the full content width, so a narrower white box drawn earlier
    // would break the width tests.
    for (const ReportItem& item : doc.pages.first().items)
        if (const auto* rect = std::get_if<ReportRect>(&item); rect && rect->fill == QColor(Qt::white))
            return rect->box.width();
    return 0;
}

// Searches all pages, unlike topOf, so an absence checked with it holds for the whole document.
bool hasText(const ReportDocument& doc, const QString& needle)
{
    for (int p = 0; p < doc.pageCount(); ++p)
        if (doc.findText(p, needle))
            return true;
    return false;
}

// A plain slot is printed in brackets, as in "Cashier: Sana (Morning)". A slot that already ends
// in bracketed hours is set off with a bullet instead, which avoids nested brackets.
TEST(UniversalReceiptRenderer, ASlotWithItsOwnHoursIsNotBracketedAgain)
{
    ReceiptDocumentData d = bill();
    d.cashierSlot = QStringLiteral("Morning (09:00 AM - 05:00 PM)");
    const ReportDocument doc = UniversalReceiptRenderer::layout(d, profile());
    EXPECT_TRUE(hasText(doc, QStringLiteral("Cashier: Sana • Morning (09:00 AM - 05:00 PM)")));
    EXPECT_FALSE(hasText(doc, QStringLiteral("(Morning (")));
}

// Compares the top edges of the blocks, each strictly below the one before, so two texts of this
// list on one line would fail too.
TEST(UniversalReceiptRenderer, BlocksComeInReceiptOrder)
{
    const ReportDocument doc = UniversalReceiptRenderer::layout(bill(), profile());
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList order{"Ali Traders", "Main Market Road", "Bill# INV-7", "Customer: Khalid", "Cashier: Sana (Morning)",
                            "Item", "Sugar", kUrduName, "Sub Total:", "Net Amount:", "Received:", "Change:",
                            "Payment:", "Verified Shop", "Thank you", "Powered by: Talvoro"};
    // Starting at -1 makes even the first text fail when it is missing, because topOf then returns
    // -1 and -1 is not greater than -1.
    qreal last = -1;
    for (const QString& text : order) {
        if (text == QStringLiteral("Verified Shop"))
            continue; // 80 mm puts the slip QR beside the barcode, checked below
        const qreal top = topOf(doc, text);
        EXPECT_GT(top, last) << text.toStdString();
        last = top;
    }
}

// Checks the width of the content, the width of the page and that the text runs keep within the
// centred content column.
TEST(UniversalReceiptRenderer, ContentWidthFollowsThePaper)
{
    struct Case {
        const char* preset;
        qreal widthPt;
    };
    // The 80 mm case is pinned to a written-out figure: 72 mm of printable width x 72 / 25.4 is
    // about 204.09 points. A zero means that the expected width is worked out from the profile
    // instead.
    const Case cases[] = {
        {"thermal_80_safe", 72 * 72 / 25.4},
        {"thermal_58_safe", 0},
        {"a4_multipage", 0},
    };
    for (const Case& c : cases) {
        const PrinterStudioSettingsModel s = profile(QString::fromLatin1(c.preset));
        const PdfPageFormat f = s.toPdfPageFormat();
        // The narrower limit wins: the paper less its side margins, or the width the print head
        // can reach, converted from millimetres to points.
        const qreal expected = c.widthPt > 0 ? c.widthPt
                                             : std::min(f.widthPt - f.marginLeftPt - f.marginRightPt,
                                                        s.effectivePrintableWidthMm() * 72 / 25.4);
        const ReportDocument doc = UniversalReceiptRenderer::layout(bill(), s);
        EXPECT_NEAR(blockWidth(doc), expected, 0.01) << c.preset;
        EXPECT_NEAR(doc.pageSize.width(), f.widthPt, 0.01) << c.preset;
        // Blocks sit in the middle of the paper.
        for (const ReportTextRun& run : doc.textRuns(0)) {
            // Half of the unused paper lies on each side, so the content runs from (paper -
            // content) / 2 to (paper + content) / 2. The 0.01 absorbs floating-point rounding.
            EXPECT_GE(run.box.left(), (f.widthPt - expected) / 2 - 0.01) << c.preset << run.text.toStdString();
            EXPECT_LE(run.box.right(), (f.widthPt + expected) / 2 + 0.01) << c.preset << run.text.toStdString();
        }
    }
}

// With wrapping on, the name takes as many lines as it needs, at least three here. With wrapping
// off it is held to exactly two. In both cases it must not run into the quantity column.
TEST(UniversalReceiptRenderer, LongNamesWrapWithinTheItemColumn)
{
    struct Case {
        bool wrap;
        int expectedLines;
    };
    const QString name = QStringLiteral("Basmati Rice Super Kernel Extra Long Grain Family Pack Value Edition Twelve");
    for (const Case c : {Case{true, 3}, Case{false, 2}}) {
        PrinterStudioSettingsModel s = profile(QStringLiteral("thermal_58_safe"));
        s.wrapItemName = c.wrap;
        ReceiptDocumentData d = bill();
        // A single item, so the pieces of the name that are counted below all belong to one row.
        d.items = {{name, 1, rs(10)}};
        const ReportDocument doc = UniversalReceiptRenderer::layout(d, s);
        const ReportTextRun* qty = nullptr;
        // Kept in a named list because qty points into it; a pointer into the list of a loop's
        // temporary would dangle once the loop ends.
        const QList<ReportTextRun> all = doc.textRuns(0);
        for (const ReportTextRun& run : all)
            if (run.text == QStringLiteral("Qty"))
                qty = &run;
        ASSERT_TRUE(qty);
        int lines = 0;
        // A run counts as a line of the name when the name contains it. The length condition drops
        // very short runs, including an empty one, which every string contains.
        for (const ReportTextRun& run : doc.textRuns(0))
            if (name.contains(run.text) && run.text.size() > 2) {
                ++lines;
                // Compared with the left edge of the "Qty" heading, so the name has to end before
                // the next column begins, not merely inside the paper.
                EXPECT_LT(run.box.right(), qty->box.left()) << run.text.toStdString();
            }
        if (c.wrap)
            EXPECT_GE(lines, c.expectedLines);
        else
            EXPECT_EQ(lines, c.expectedLines);
    }
}

// Three layouts of the codes are told apart by their captions: barcode and slip QR side by side,
// the two stacked, or the tax block in their place.
TEST(UniversalReceiptRenderer, CodesBlockSitsSideBySideOnlyWhenWideAndNotReported)
{
    struct Case {
        const char* name;
        const char* preset;
        bool tax;
        bool sideBySide;
        bool stacked;
        bool taxBlock;
    };
    // The third row uses the same paper as the first, so the different result comes from the bill
    // being reported and not from the width. It expects neither slip caption.
    const Case cases[] = {
        {"80 mm", "thermal_80_safe", false, true, false, false},
        {"58 mm", "thermal_58_safe", false, false, true, false},
        {"reported 80 mm", "thermal_80_safe", true, false, false, true},
    };
    for (const Case& c : cases) {
        const ReportDocument doc =
            UniversalReceiptRenderer::layout(c.tax ? taxBill() : bill(), profile(QString::fromLatin1(c.preset)));
        // The stacked caption also contains the words "Slip QR", so finding them is not enough;
        // the side-by-side form is recognised by "Verified Shop" being absent as well.
        EXPECT_EQ(hasText(doc, QStringLiteral("Slip QR")) && !hasText(doc, QStringLiteral("Verified Shop")), c.sideBySide)
            << c.name;
        EXPECT_EQ(hasText(doc, QStringLiteral("Verified Shop & Return Slip QR")), c.stacked) << c.name;
        EXPECT_EQ(hasText(doc, QStringLiteral("FEDERAL BOARD OF REVENUE (FBR)")), c.taxBlock) << c.name;
        EXPECT_EQ(hasText(doc, QStringLiteral("FBR DIGITAL POS INVOICE")), c.taxBlock) << c.name;
        EXPECT_TRUE(hasText(doc, QStringLiteral("INV-7"))) << c.name; // barcode digits
    }
}

// Each case changes a fresh bill and names one text that must appear, one that must not, or both.
TEST(UniversalReceiptRenderer, RowsAndLinesFollowTheBill)
{
    struct Case {
        const char* name;
        // Takes the bill by reference, so a case may change single fields or replace the whole
        // bill, as the one with the unavailable number does.
        std::function<void(ReceiptDocumentData&)> change;
        QString present;
        QString absent;
    };
    // Several rows pin a choice between two sources. A footer note on the bill replaces the
    // profile's, but one of blanks counts as none. An empty bill number prints as "INV001". The
    // cashier name "  Owner " is recognised despite its blanks and prints no cashier line. An
    // accepted status with the number "Not Available" still prints as not accepted.
    const Case cases[] = {
        {"returned line", [](ReceiptDocumentData& d) { d.returnedItems = {{QStringLiteral("Tea"), 2, rs(150)}}; },
         QStringLiteral("Tea [RETURNED]"), {}},
        {"owner is no cashier", [](ReceiptDocumentData& d) { d.cashierName = QStringLiteral("  Owner "); }, {},
         QStringLiteral("Cashier:")},
        {"IRN not available", [](ReceiptDocumentData& d) {
             d = taxBill();
             d.fbrInvoiceNumber = QStringLiteral("Not Available");
         },
         QStringLiteral("FBR: not accepted"), QStringLiteral("FBR Invoice No")},
        {"empty bill number", [](ReceiptDocumentData& d) { d.billNo.clear(); }, QStringLiteral("INV001"), {}},
        {"discount shown", [](ReceiptDocumentData& d) { d.discount = rs(14); d.discountLabel = QStringLiteral("Discount (2%):"); },
         QStringLiteral("-14.00"), {}},
        {"no discount row at zero", [](ReceiptDocumentData&) {}, {}, QStringLiteral("Discount")},
        {"part paid", [](ReceiptDocumentData& d) { d.paidAmount = rs(200); d.balanceDue = rs(500); },
         QStringLiteral("Balance Due:"), {}},
        {"own footer note wins", [](ReceiptDocumentData& d) { d.footerNote = QStringLiteral(" Come again "); },
         QStringLiteral("Come again"), QStringLiteral("Thank you")},
        {"blank footer note keeps the profile's", [](ReceiptDocumentData& d) { d.footerNote = QStringLiteral("  "); },
         QStringLiteral("Thank you"), {}},
        {"bank after method", [](ReceiptDocumentData& d) { d.paymentMethod = QStringLiteral("Bank"); d.bankName = QStringLiteral("HBL"); },
         QStringLiteral("Bank (HBL)"), {}},
        {"reference always shown", [](ReceiptDocumentData& d) { d.referenceNo = QStringLiteral("TID-9"); },
         QStringLiteral("TID-9"), {}},
    };
    for (const Case& c : cases) {
        ReceiptDocumentData d = bill();
        c.change(d);
        const ReportDocument doc = UniversalReceiptRenderer::layout(d, profile());
        // An empty string means the case has no expectation of that kind, so it is skipped and not
        // searched for.
        if (!c.present.isEmpty()) {
            EXPECT_TRUE(hasText(doc, c.present)) << c.name;
        }
        if (!c.absent.isEmpty()) {
            EXPECT_FALSE(hasText(doc, c.absent)) << c.name;
        }
    }
}

// A returned line shows a negative quantity and a negative total, while its unit price stays
// positive: 2 x 150 gives "-2", "150", "-300".
TEST(UniversalReceiptRenderer, ReturnedLineIsNegativeAndRed)
{
    ReceiptDocumentData d = bill();
    d.returnedItems = {{QStringLiteral("Tea"), 2, rs(150)}};
    const ReportDocument doc = UniversalReceiptRenderer::layout(d, profile());
    const QStringList texts = doc.texts(0);
    // The position in texts() is used again for textRuns() further down, so the test relies on
    // both listing the page in the same order.
    const int at = int(texts.indexOf(QStringLiteral("Tea [RETURNED]")));
    ASSERT_GE(at, 0);
    // Guards the reads that follow: three cells after the name need at least at + 4 entries.
    ASSERT_GE(texts.size(), at + 4);
    EXPECT_EQ(texts.mid(at + 1, 3), (QStringList{"-2", "150", "-300"}));
    const QList<ReportTextRun> runs = doc.textRuns(0);
    EXPECT_EQ(runs[at].color, QColor(211, 47, 47));
    EXPECT_EQ(runs[at].role, ReportFontRole::italic);
    // Two places after the name is the unit price, which stays black although the name itself is
    // red and italic.
    EXPECT_EQ(runs[at + 2].color, QColor(Qt::black));
}

TEST(UniversalReceiptRenderer, NumberForms)
{
    struct Case {
        double value;
        const char* shortForm;
        const char* money;
    };
    const Case cases[] = {{3, "3", "3.00"}, {2.5, "2.50", "2.50"}, {0, "0", "0.00"}, {1234.567, "1234.57", "1234.57"}};
    for (const Case& c : cases) {
        EXPECT_EQ(UniversalReceiptRenderer::shortNumber(c.value), QString::fromLatin1(c.shortForm)) << c.value;
        EXPECT_EQ(UniversalReceiptRenderer::money(Money::fromDouble(c.value).value()), QString::fromLatin1(c.money)) << c.value;
    }
}

// A QR text stored with the bill is used unchanged, including its extra parameters. When there is
// none, the link is built from the portal address, the invoice number, the POS id and the bill
// number, with 101001 standing in for a missing POS id.
TEST(UniversalReceiptRenderer, TaxQrTextIsKeptAsStored)
{
    struct Case {
        const char* name;
        std::optional<QString> stored;
        std::optional<QString> posId;
        QString expected;
    };
    // The extra "&x=1" would be lost if the text were rebuilt from the bill's fields, so it shows
    // that the stored text itself is used.
    const QString stored = QStringLiteral("https://gw.fbr.gov.pk/verify?irn=IRN-55&x=1");
    const Case cases[] = {
        {"stored text", stored, {}, stored},
        {"none stored, no POS id", {}, {}, taxVerificationPortal() + "?irn=IRN-55&posid=101001&bill=INV-7"},
        {"none stored, POS id", {}, QStringLiteral("812"), taxVerificationPortal() + "?irn=IRN-55&posid=812&bill=INV-7"},
    };
    for (const Case& c : cases) {
        ReceiptDocumentData d = taxBill();
        d.fbrQrCode = c.stored;
        d.fbrPosId = c.posId;
        EXPECT_EQ(UniversalReceiptRenderer::taxQrText(d), c.expected) << c.name;
    }
}

// On sheet paper the first page has the full heading, later pages carry a short continuation
// header, and the page number and bill line stand at the foot of all three.
TEST(UniversalReceiptRenderer, SheetPagesCarryHeaderFromPageTwoAndFootersOnAll)
{
    ReceiptDocumentData d = bill();
    d.items.clear();
    // Fifty lines are enough for three A4 pages. The totals stay at bill()'s 700 although these
    // lines add up to 500; this test looks only at paging.
    for (int i = 0; i < 50; ++i)
        d.items.append({QStringLiteral("Line %1").arg(i + 1), 1, rs(10)});
    const ReportDocument doc = UniversalReceiptRenderer::layout(d, profile(QStringLiteral("a4_multipage")));
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_FALSE(doc.findText(0, QStringLiteral("(Cont.)")));
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(doc.findText(p, QStringLiteral("Page %1 of 3").arg(p + 1))) << p;
        EXPECT_TRUE(doc.findText(p, QStringLiteral("Bill# INV-7 | Cashier: Sana"))) << p;
        // The first page is left out because it opens with the shop heading; the check above the
        // loop makes sure it has no "(Cont.)".
        if (p > 0) {
            EXPECT_TRUE(doc.findText(p, QStringLiteral("Page %1 (Cont.)").arg(p + 1))) << p;
            EXPECT_TRUE(doc.findText(p, QStringLiteral("Ali Traders | Bill# INV-7"))) << p;
        }
    }
}

TEST(UniversalReceiptRenderer, CodeImagesFillTheirBoxes)
{
    // Images are fitted into their boxes, so an image of another shape would print squashed.
    const ReportDocument doc = UniversalReceiptRenderer::layout(bill(), profile());
    // Counted so that the loop cannot pass by finding no images at all; the number also labels a
    // failing image.
    int images = 0;
    for (const ReportItem& item : doc.pages.first().items)
        if (const auto* image = std::get_if<ReportImage>(&item)) {
            ++images;
            const qreal boxShape = image->box.width() / image->box.height();
            // The cast keeps the fraction: as integers, an image of 250 x 100 would come out as 2
            // and not 2.5, and the shape comparison would be wrong.
            const qreal imageShape = qreal(image->image.width()) / image->image.height();
            EXPECT_NEAR(imageShape / boxShape, 1.0, 0.05) << images;
        }
    EXPECT_EQ(images, 2); // the bill barcode and the slip QR
}

// Counts the images on the page. The barcode and the slip QR always make two here, and each logo
// that is switched on and has bytes adds one.
TEST(UniversalReceiptRenderer, LogosFollowTheirSwitches)
{
    const QByteArray png = pngOf(8, QColor(0, 90, 200));
    struct Case {
        const char* name;
        bool showLogo;
        bool showPoweredByLogo;
        // The last case passes a value that is present but empty. It has to count as no logo, just
        // like a missing one, and leave the two codes alone.
        std::optional<QByteArray> bytes;
        int images;
    };
    const Case cases[] = {
        {"both logos", true, true, png, 4},
        {"shop logo off", false, true, png, 3},
        {"powered-by logo off", true, false, png, 3},
        {"empty bytes", true, true, QByteArray(), 2},
    };
    for (const Case& c : cases) {
        PrinterStudioSettingsModel s = profile();
        s.showLogo = c.showLogo;
        s.showPoweredByLogo = c.showPoweredByLogo;
        ReceiptDocumentData d = bill();
        d.logoBytes = c.bytes;
        d.appLogoBytes = c.bytes;
        const ReportDocument doc = UniversalReceiptRenderer::layout(d, s);
        int images = 0;
        for (const ReportItem& item : doc.pages.first().items)
            images += std::holds_alternative<ReportImage>(item) ? 1 : 0;
        EXPECT_EQ(images, c.images) << c.name;
    }
}

// The shop logo's tile is the one image with rounded corners.
const ReportImage* logoImageOf(const ReportDocument& doc)
{
    // The result points into the document, so the caller must keep the document in a variable for
    // as long as it uses the image. Null means that no logo was laid out.
    for (const ReportItem& item : doc.pages.first().items)
        if (const auto* image = std::get_if<ReportImage>(&item); image && image->radius > 0)
            return image;
    return nullptr;
}

// Preparing a logo means decoding it and, if asked, boosting it. The test shows which changes
// between two receipts cause that work again: other bytes or another boost setting do, another
// bill number or tile size does not.
TEST(UniversalReceiptRenderer, NextReceiptReusesThePreparedLogo)
{
    // Bytes the process has not printed before, so no other test's logo is in the cache.
    const QByteArray usual = pngOf(48, QColor(10, 120, 80));
    PrinterStudioSettingsModel s = profile();
    s.showLogo = true;
    ReceiptDocumentData d = bill();
    d.logoBytes = usual;
    const ReportDocument firstDoc = UniversalReceiptRenderer::layout(d, s);
    const ReportImage* first = logoImageOf(firstDoc);
    ASSERT_TRUE(first);
    // QImage copies that share their pixels have the same cache key and a newly made image gets
    // another, so equal keys prove reuse where equal pixels would not.
    const qint64 prepared = first->image.cacheKey();

    struct Case {
        const char* name;
        QByteArray bytes;
        bool boost;
        double sizePt;
        bool reused;
    };
    // The size case doubles the tile yet still expects the same picture, because the size affects
    // the box alone. The last two cases change what the prepared pixels depend on.
    const Case cases[] = {
        {"the next bill, same logo", usual, s.logoThermalBoost, s.logoSizePt, true},
        {"a bigger tile: the picture is never resampled", usual, s.logoThermalBoost, s.logoSizePt * 2, true},
        {"a changed logo", pngOf(48, QColor(200, 120, 80)), s.logoThermalBoost, s.logoSizePt, false},
        {"the same logo unboosted", usual, !s.logoThermalBoost, s.logoSizePt, false},
    };
    for (const Case& c : cases) {
        PrinterStudioSettingsModel other = s;
        other.logoThermalBoost = c.boost;
        other.logoSizePt = c.sizePt;
        ReceiptDocumentData next = d;
        next.billNo = QStringLiteral("INV-8");
        next.logoBytes = c.bytes;
        const ReportDocument doc = UniversalReceiptRenderer::layout(next, other);
        const ReportImage* logo = logoImageOf(doc);
        ASSERT_TRUE(logo) << c.name;
        // Compared with the flag in both directions, so a needless second preparation fails as
        // well as a stale logo.
        EXPECT_EQ(logo->image.cacheKey() == prepared, c.reused) << c.name;
        EXPECT_NEAR(logo->box.width(), c.sizePt, 1e-9) << c.name;
    }
    // Asked again after a changed logo and an unboosted one were prepared: the first picture must
    // still be held, not pushed out by the later ones.
    EXPECT_EQ(UniversalReceiptRenderer::preparedLogo(d.shopId, usual, s.logoThermalBoost)->cacheKey(), prepared);
}

// The printed receipt at 72 dpi, one pixel per point.
QImage printed(const ReceiptDocumentData& d, const PrinterStudioSettingsModel& s)
{
    // Declared before the PDF document and so destroyed after it, because the document reads its
    // data from this buffer.
    QBuffer buffer;
    buffer.setData(generateUniversalReceiptPdf(d, s));
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    // A file that will not load gives a null image, which the caller has to check before reading
    // pixels.
    if (pdf.status() != QPdfDocument::Status::Ready)
        return {};
    // With one pixel per point, a position from the layout can be used directly as a pixel
    // position on the page.
    return pdf.render(0, pdf.pagePointSize(0).toSize());
}

// Compares channel by channel, so a large difference in one colour is not evened out by the other
// two.
bool closeTo(const QColor& a, const QColor& b, int by)
{
    return std::abs(a.red() - b.red()) <= by && std::abs(a.green() - b.green()) <= by && std::abs(a.blue() - b.blue()) <= by;
}

TEST(UniversalReceiptRenderer, AChangedLogoIsPrintedNotTheOneBefore)
{
    // Larger than the tile's pixels, so the page smooths and keeps a fitted copy of each.
    const QColor before(20, 30, 120);
    const QColor after(230, 210, 40);
    // Run plain and boosted, because the two settings prepare the logo differently and either
    // could keep an old picture.
    for (const bool boost : {false, true}) {
        PrinterStudioSettingsModel s = profile();
        s.showLogo = true;
        s.logoThermalBoost = boost;
        ReceiptDocumentData d = bill();
        // The order matters: the second colour is printed right after the first for the same shop,
        // bill number and settings, so a cache that ignored the bytes would show the first colour
        // again.
        for (const QColor& colour : {before, after}) {
            SCOPED_TRACE(std::string(boost ? "boosted " : "plain ") + colour.name().toStdString());
            d.logoBytes = pngOf(256, colour);
            const ReportDocument doc = UniversalReceiptRenderer::layout(d, s);
            const ReportImage* logo = logoImageOf(doc);
            ASSERT_TRUE(logo);
            // What the logo's middle must print as: its colour, or that colour's boosted grey.
            const QImage decoded = QImage::fromData(*d.logoBytes);
            // Pixel (128, 128) is the middle of the 256-pixel logo, well inside the white ring, so
            // it holds the plain colour. The boost is applied to the whole picture before the
            // pixel is read, as the printed logo is boosted as a whole too.
            const QColor expected = (boost ? thermalBoostedLogo(decoded) : decoded).pixelColor(128, 128);
            const QImage page = printed(d, s);
            ASSERT_FALSE(page.isNull());
            const QPoint middle = logo->box.center().toPoint();
            // Smoothing and PDF encoding may shift a colour slightly. The unboosted colours differ
            // by at least 80 in each channel, so a tolerance of 16 cannot take one for the other.
            EXPECT_TRUE(closeTo(page.pixelColor(middle), expected, 16))
                << page.pixelColor(middle).name().toStdString() << " instead of " << expected.name().toStdString();
        }
    }
}

// The logo is fitted to its tile at three pixels per point, so 30 points give 90 pixels and 60
// points give 180. A fitted copy belongs to one size and is kept for the next receipt.
TEST(UniversalReceiptRenderer, EachLogoSizePrintsItsOwnPixels)
{
    PrinterStudioSettingsModel s = profile();
    s.showLogo = true;
    ReceiptDocumentData d = bill();
    d.logoBytes = pngOf(256, QColor(120, 20, 90));
    // Lays out a whole receipt at the given logo size and returns the fitted pixels. Without a
    // logo it returns a null image, which then fails the size checks.
    auto keptAt = [&](double sizePt) {
        PrinterStudioSettingsModel sized = s;
        sized.logoSizePt = sizePt;
        const ReportDocument doc = UniversalReceiptRenderer::layout(d, sized);
        const ReportImage* logo = logoImageOf(doc);
        return logo ? ReportPainter::pagePixels(*logo) : QImage();
    };
    const QImage small = keptAt(30);
    const QImage big = keptAt(60);
    EXPECT_EQ(small.size(), QSize(90, 90));
    EXPECT_EQ(big.size(), QSize(180, 180));
    EXPECT_NE(small.cacheKey(), big.cacheKey()) << "two sizes never share one fitted logo";
    // Asked for after the 60-point logo, so it also shows that fitting a second size does not
    // displace the first.
    EXPECT_EQ(keptAt(30).cacheKey(), small.cacheKey()) << "the next receipt at the first size reuses its logo";
}

// The boost has two entry points, one taking a decoded image and one taking PNG bytes. Both have
// to end in the same pixels, or the printed logo would depend on the route taken.
TEST(UniversalReceiptRenderer, ThermalBoostOfADecodedLogoIsWhatThePngOfItHolds)
{
    QImage seeThrough(40, 40, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared to full transparency before the circle
    // is drawn.
    seeThrough.fill(Qt::transparent);
    {
        // The inner block ends the painter's life, and with it the painting, before the image is
        // saved below.
        QPainter p(&seeThrough);
        // Alpha 160 is partly see-through, so the test covers blended pixels as well as clear
        // ones; the other logo is fully opaque.
        p.setBrush(QColor(0, 120, 200, 160));
        p.drawEllipse(4, 4, 32, 32);
    }
    QByteArray withAlpha;
    QBuffer buffer(&withAlpha);
    buffer.open(QIODevice::WriteOnly);
    seeThrough.save(&buffer, "PNG");
    for (const QByteArray& png : {pngOf(64, QColor(200, 90, 30)), withAlpha}) {
        const QImage direct = thermalBoostedLogo(QImage::fromData(png));
        const QImage throughPng = QImage::fromData(boostThermalLogoContrast(png));
        // Checked separately so that a difference in pixel format is reported by itself and not
        // just as unequal images.
        EXPECT_EQ(direct.format(), throughPng.format());
        EXPECT_TRUE(direct == throughPng) << "the printed logo is the same without the PNG between";
    }
}

// The barcode is asked to be wider than the paper allows and must be cut down to the room that is
// left. On 80 mm paper that is about 204.09 - 58 = 146.09 points.
TEST(UniversalReceiptRenderer, WideBarcodeIsHeldInsideThePaper)
{
    struct Case {
        const char* preset;
        qreal room; // what the bars may not exceed beside the slip QR (80 mm) or alone (58 mm)
    };
    for (const Case c : {Case{"thermal_80_safe", 58}, Case{"thermal_58_safe", 8}}) {
        PrinterStudioSettingsModel s = profile(QString::fromLatin1(c.preset));
        // 220 points is more than the content width of either paper, so the limit applies in both
        // cases.
        s.barcodeWidthPt = 220;
        const ReportDocument doc = UniversalReceiptRenderer::layout(bill(), s);
        const qreal content = blockWidth(doc);
        // The widest image is taken to be the barcode; the slip QR is expected to be narrower.
        qreal widest = 0;
        for (const ReportItem& item : doc.pages.first().items)
            if (const auto* image = std::get_if<ReportImage>(&item))
                widest = std::max(widest, image->box.width());
        EXPECT_NEAR(widest, content - c.room, 0.01) << c.preset;
    }
}

// With the border on, the white block boxes each get a black frame 0.9 points wide; with it off,
// none does.
TEST(UniversalReceiptRenderer, OuterBorderFramesEveryBlock)
{
    for (const bool border : {false, true}) {
        PrinterStudioSettingsModel s = profile();
        s.showOuterBorder = border;
        const ReportDocument doc = UniversalReceiptRenderer::layout(bill(), s);
        int boxes = 0;
        int framed = 0;
        for (const ReportItem& item : doc.pages.first().items)
            if (const auto* rect = std::get_if<ReportRect>(&item); rect && rect->fill == QColor(Qt::white)) {
                ++boxes;
                framed += rect->border == QColor(Qt::black) && qFuzzyCompare(rect->borderWidth, 0.9) ? 1 : 0;
            }
        // Without a minimum number of boxes, a page with none would satisfy the comparison below
        // as 0 equals 0.
        EXPECT_GT(boxes, 5) << border;
        EXPECT_EQ(framed, border ? boxes : 0) << border;
        // The shop name stays inside the padding of its frame.
        const ReportTextRun* name = doc.findText(0, QStringLiteral("Ali Traders"));
        ASSERT_TRUE(name);
        // With a frame, the first line moves down by at least 6 points of padding below the top
        // margin; without one, the margin alone is required.
        EXPECT_GE(name->box.top(), s.toPdfPageFormat().marginTopPt + (border ? 6 : 0)) << border;
    }
}

// The produced file's pages, in millimetres.
QList<QSizeF> pagesMm(const QByteArray& pdf)
{
    // QBuffer needs a pointer to a byte array it could change, so the constant input is copied
    // first.
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    QList<QSizeF> out;
    for (int i = 0; i < document.pageCount(); ++i)
        out << document.pagePointSize(i) * (25.4 / 72);
    return out;
}

// A roll is cut where the receipt ends: the file's page is the roll's width by the length its
// content needs, on every paper the studio offers; a sheet keeps its own size.
TEST(UniversalReceiptRenderer, TheFilesPageIsTheReceiptsOwnLength)
{
    // 122 lines in all, enough to make the strip longer than an A4 page of 297 mm on the roll
    // papers.
    ReceiptDocumentData longBill = bill();
    for (int i = 0; i < 120; ++i)
        longBill.items.append({QStringLiteral("Line %1").arg(i + 1), 1, rs(10)});
    for (const PrinterHardwarePreset& preset : printerHardwarePresets()) {
        SCOPED_TRACE(preset.id.toStdString());
        const PrinterStudioSettingsModel s = profile(preset.id);
        // Laid out from the same bill and profile as the file below, so the positions of its items
        // can foretell where the file's page should end.
        const ReportDocument laid = UniversalReceiptRenderer::layout(bill(), s);
        const QList<QSizeF> pages = pagesMm(generateUniversalReceiptPdf(bill(), s));
        ASSERT_FALSE(pages.isEmpty());
        // The file holds its page in whole points: within half a point (0.18 mm).
        EXPECT_NEAR(pages.first().width(), preset.paperWidthMm, 0.2);
        // The checks further down concern length that follows the content, which a sheet does not
        // have.
        if (!preset.isContinuousRoll) {
            EXPECT_NEAR(pages.first().height(), preset.paperHeightMm, 0.2) << "a sheet keeps its paper";
            continue;
        }
        ASSERT_EQ(pages.size(), 1);
        // The last line, then the bottom margin with the tear-off feed, then the cut.
        qreal lastLine = 0;
        // Takes the lowest edge of all items, not just of the text, so a rectangle or image at the
        // end counts too.
        for (const ReportItem& item : laid.pages.first().items)
            lastLine = std::max(lastLine, boundsOf(item).bottom());
        const qreal endMm = (lastLine + s.toPdfPageFormat().marginBottomPt) * 25.4 / 72;
        EXPECT_NEAR(pages.first().height(), endMm, 0.5);
        // The estimate above moves with the layout, so this fixed limit catches a layout whose own
        // items reach too far down.
        EXPECT_LT(pages.first().height(), 200) << "a two-line bill is no A4-long strip";

        const QList<QSizeF> longPages = pagesMm(generateUniversalReceiptPdf(longBill, s));
        ASSERT_EQ(longPages.size(), 1) << "a long bill is one strip, not pages of a sheet";
        // Longer than A4, which shows that the strip grows with the bill and is neither cut nor
        // capped at sheet length.
        EXPECT_GT(longPages.first().height(), 297);
    }
    // A fixed roll height takes the place of the length worked out from the content.
    PrinterStudioSettingsModel fixed = profile();
    fixed.fixedRollHeightMm = 150;
    const QList<QSizeF> cut = pagesMm(generateUniversalReceiptPdf(bill(), fixed));
    ASSERT_FALSE(cut.isEmpty());
    EXPECT_NEAR(cut.first().height(), 150, 0.2) << "a length the owner fixed is kept";
    test::keepPdfForLooking(generateUniversalReceiptPdf(bill(), profile()), QStringLiteral("receipt_80mm_own_length"));
}

// A roll is one strip with nothing to number; the "Page 1 of" text belongs to the sheet layout.
TEST(UniversalReceiptRenderer, RollHasNoPageFooter)
{
    const ReportDocument doc = UniversalReceiptRenderer::layout(bill(), profile());
    EXPECT_FALSE(hasText(doc, QStringLiteral("Page 1 of")));
}

TEST(UniversalReceiptRenderer, Rendered80mmReceiptReadsBack)
{
    ReceiptDocumentData d = bill();
    // Large enough to be a real picture in the file, so the text is read back from a receipt that
    // also carries a logo and both codes.
    d.logoBytes = pngOf(96, QColor(0x5F, 0x5A, 0xF6));
    d.items.append({QString::fromUtf8("دودھ پتی"), 1, rs(450)});
    PrinterStudioSettingsModel s = profile();
    s.showLogo = true;
    s.showUniqueReceiptQr = true;
    s.showBarcode = true;
    const QByteArray pdf = generateUniversalReceiptPdf(d, s);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // When the variable names a path, the PDF is also written there for viewing. A path that
    // cannot be opened is passed over, and the test result does not depend on it.
    if (const QByteArray keep = qgetenv("TV_KEEP_RECEIPT_PDF"); !keep.isEmpty()) {
        QFile copy(QString::fromLocal8Bit(keep));
        if (copy.open(QIODevice::WriteOnly))
            copy.write(pdf);
    }
    // The "-" makes pdftotext write to standard output instead of a file.
    const auto text = test::runPdfTool(QStringLiteral("pdftotext"), pdf, {QStringLiteral("-")});
    // Skipping also leaves the test, so none of the checks below runs without the tool.
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(test::unembeddedFonts(pdf), QStringList());
    // Shaped Arabic comes back as presentation forms between embedding marks; in logical order
    // they fold back to the typed letters.
    QString folded = text->normalized(QString::NormalizationForm_KC);
    // Removes the right-to-left, left-to-right and closing embedding marks. They are invisible but
    // count as characters, so one inside a name would make the plain search miss it.
    folded.remove(QChar(0x202B)).remove(QChar(0x202A)).remove(QChar(0x202C));
    for (const QString& needle : {QStringLiteral("Ali Traders"), QStringLiteral("Bill# INV-7"), QStringLiteral("Sub Total:"),
                                  QStringLiteral("700.00"), QStringLiteral("2.50"), kUrduName, QStringLiteral("Powered by")})
        EXPECT_TRUE(folded.contains(needle)) << needle.toStdString();
    EXPECT_TRUE(folded.contains(QString::fromUtf8("دودھ پتی"))) << "a two-word Urdu name keeps its word order";
}

TEST(UniversalReceiptRenderer, MonospaceProfileEmbedsAFixedWidthFace)
{
    // Checked before any rendering, so a machine without the tool reports a skip and not missing
    // fonts.
    if (QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        GTEST_SKIP() << "pdffonts is not installed";
    PrinterStudioSettingsModel mono = profile();
    mono.useMonospaceFont = true;
    ReceiptDocumentData d = bill();
    // A returned line is what brings an italic run onto the receipt; without it the slanted face
    // would not be used and so not embedded.
    d.returnedItems = {{QStringLiteral("Tea"), 1, rs(150)}};
    const ReportDocument doc = UniversalReceiptRenderer::layout(d, mono);
    EXPECT_EQ(doc.theme.regularFamily, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_TRUE(doc.theme.italicSlanted) << "returned names slant in the fixed-width face";

    const QByteArray pdf = generateUniversalReceiptPdf(d, mono);
    // A failed run of the tool becomes an empty string, which then fails the font checks instead
    // of reading a value that is not there.
    const QString fonts = test::runPdfTool(QStringLiteral("pdffonts"), pdf).value_or(QString());
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSansMono"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSansMono-Oblique"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("NotoNaskhArabic"))) << "Urdu names still find their letters";
    EXPECT_EQ(test::unembeddedFonts(pdf), QStringList());
}

// What a counter's scanner reads off the printed slip: the page rasterised at a thermal
// printer's 203 dpi and handed to the decoder.
TEST(UniversalReceiptRenderer, PrintedSlipQrScansBackAsGenuine)
{
    // Both codes are switched on explicitly, so the test does not depend on the profile's
    // defaults.
    PrinterStudioSettingsModel s = profile();
    s.showUniqueReceiptQr = true;
    s.showBarcode = true;
    const QByteArray pdf = generateUniversalReceiptPdf(bill(), s);
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument rendered;
    rendered.load(&buffer);
    ASSERT_EQ(rendered.status(), QPdfDocument::Status::Ready);
    const QSizeF pt = rendered.pagePointSize(0);
    // 203 / 72 is about 2.82 pixels per point, so an 80 mm page becomes roughly 639 pixels wide.
    // Grey with one byte per pixel is the layout the decoder is told to expect.
    const QImage page = rendered.render(0, (pt * 203.0 / 72.0).toSize()).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(page.isNull());

    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::Code128);
    // The view does not copy the pixels, so the page must stay alive while reading. The row length
    // is passed because QImage pads rows to four bytes: 639 pixels take 640 bytes, and without it
    // the rows would drift sideways.
    const ZXing::ImageView view(page.constBits(), page.width(), page.height(), ZXing::ImageFormat::Lum,
                                int(page.bytesPerLine()));
    QStringList read;
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints))
        read.append(QString::fromStdString(r.text()));
    // The order in which the decoder returns codes is not relied on; the slip is found by its
    // prefix. The assertion below has to come before the iterator is read.
    const auto slip = std::find_if(read.cbegin(), read.cend(), [](const QString& t) { return t.startsWith("TVR1|"); });
    ASSERT_NE(slip, read.cend()) << read.join(", ").toStdString();
    // No salt is given, so the printed slip has to verify with the helper's default one.
    const auto parsed = ReceiptQrHelper().parseScannedToken(*slip);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->isGenuineSlipOf(QStringLiteral("biz-1")));
    EXPECT_EQ(parsed->invoiceNumber, QStringLiteral("INV-7"));
    // The amount is optional, and an empty one compares unequal to 700.0, so a missing amount
    // fails here too.
    EXPECT_EQ(parsed->amount, 700.0);
    EXPECT_TRUE(read.contains(QStringLiteral("INV-7"))) << "the bill barcode reads too: " << read.join(", ").toStdString();
}

// Every code a scanner reads off the page, rasterised at a thermal printer's 203 dpi.
QStringList codesOnPage(const QByteArray& pdf)
{
    // Reads QR codes alone, from the first page. A file that does not load gives an empty list,
    // the same as a page without codes, so an absence found here says nothing about whether the
    // file is readable.
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument rendered;
    rendered.load(&buffer);
    if (rendered.status() != QPdfDocument::Status::Ready)
        return {};
    const QSizeF pt = rendered.pagePointSize(0);
    const QImage page = rendered.render(0, (pt * 203.0 / 72.0).toSize()).convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::ImageView view(page.constBits(), page.width(), page.height(), ZXing::ImageFormat::Lum, int(page.bytesPerLine()));
    QStringList read;
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints))
        read.append(QString::fromStdString(r.text()));
    return read;
}

// Only a bill the authority accepted prints as its invoice: its block, its number and its QR.
// A bill still waiting or refused says so plainly and carries nothing of the authority's.
TEST(UniversalReceiptRenderer, OnlyAnAcceptedBillPrintsAsFiscal)
{
    // The same link is stored on the bill in all cases, so a refused or waiting bill has to leave
    // it out although it is there to print.
    const QString link = QStringLiteral("https://verify.example/?irn=100482FBR000001&posid=100482&ntn=7249182-4&amount=700.00&date=20260305");
    struct Case {
        const char* name;
        std::optional<QString> status;
        std::optional<QString> number;
        bool fiscal;
        QString plainWord;
    };
    // Being fiscal takes both an accepted status and a real number. A number on a pending bill, or
    // one without a status, does not make it fiscal, and such bills print as pending; an accepted
    // status with "Not Available" prints as not accepted.
    const Case cases[] = {
        {"accepted", QStringLiteral("accepted"), QStringLiteral("100482FBR000001"), true, {}},
        {"pending upload", QStringLiteral("pending_upload"), std::nullopt, false, QStringLiteral("FBR: pending upload")},
        {"pending with a stray number", QStringLiteral("pending_upload"), QStringLiteral("100482FBR000001"), false,
         QStringLiteral("FBR: pending upload")},
        {"rejected", QStringLiteral("rejected"), std::nullopt, false, QStringLiteral("FBR: not accepted")},
        {"accepted without a real number", QStringLiteral("accepted"), QStringLiteral("Not Available"), false,
         QStringLiteral("FBR: not accepted")},
        {"older bill without a status", std::nullopt, QStringLiteral("100482FBR000001"), false, QStringLiteral("FBR: pending upload")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiptDocumentData d = bill();
        d.invoiceMode = QStringLiteral("fbr");
        d.fbrStatus = c.status;
        d.fbrInvoiceNumber = c.number;
        d.fbrQrCode = link;
        d.fbrPosId = QStringLiteral("100482");
        EXPECT_EQ(d.isFiscal(), c.fiscal);
        // The rule can be asked of the document or of the three bare fields, and both must give
        // the same answer.
        EXPECT_EQ(isFiscalBill(QStringLiteral("fbr"), c.status, c.number), c.fiscal);
        const QByteArray pdf = generateUniversalReceiptPdf(d, profile());
        const auto text = test::runPdfTool(QStringLiteral("pdftotext"), pdf, {QStringLiteral("-")});
        if (!text)
            GTEST_SKIP() << "pdftotext is not installed";
        // pdftotext breaks lines where the layout does; turning breaks into spaces lets a phrase
        // that wraps on the narrow paper be found whole.
        const QString flat = QString(*text).replace(u'\n', u' ');
        EXPECT_EQ(flat.contains(QStringLiteral("FEDERAL BOARD OF REVENUE")), c.fiscal) << flat.toStdString();
        EXPECT_EQ(flat.contains(QStringLiteral("FBR DIGITAL POS INVOICE")), c.fiscal);
        EXPECT_EQ(flat.contains(QStringLiteral("100482FBR000001")), c.fiscal) << "the authority's number";
        // Compares presence with the flag, so the QR has to be there for an accepted bill and gone
        // for the others.
        EXPECT_EQ(codesOnPage(pdf).contains(link), c.fiscal) << codesOnPage(pdf).join(", ").toStdString();
        if (!c.fiscal) {
            EXPECT_TRUE(flat.contains(c.plainWord)) << flat.toStdString();
        }
    }
    // The mode comes first: a normal bill stays non-fiscal even with an accepted status and a
    // number.
    EXPECT_FALSE(isFiscalBill(QStringLiteral("normal"), QStringLiteral("accepted"), QStringLiteral("100482FBR000001")));
}

// An answer of the authority's test service prints as a test: nothing of the authority's
// invoice, even with a QR text stored on the bill, and the shop's slip QR as a normal bill has.
TEST(UniversalReceiptRenderer, ASandboxAnswerPrintsAsATestBill)
{
    const QString link = QStringLiteral("https://verify.example/?irn=SBX-100482-000077&posid=100482");
    ReceiptDocumentData d = bill();
    d.invoiceMode = QStringLiteral("fbr");
    // A status of its own: the number and link are filled in as on an accepted bill, so leaving
    // them out depends on this value alone.
    d.fbrStatus = QStringLiteral("sandbox_accepted");
    d.fbrInvoiceNumber = QStringLiteral("SBX-100482-000077");
    d.fbrQrCode = link;
    d.fbrPosId = QStringLiteral("100482");
    PrinterStudioSettingsModel s = profile();
    // Switched on explicitly, so the slip QR expected at the end does not hang on the profile's
    // default.
    s.showUniqueReceiptQr = true;
    const QByteArray pdf = generateUniversalReceiptPdf(d, s);
    const auto text = test::runPdfTool(QStringLiteral("pdftotext"), pdf, {QStringLiteral("-")});
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    const QString flat = QString(*text).replace(u'\n', u' ');
    EXPECT_TRUE(flat.contains(QStringLiteral("SANDBOX — not a tax invoice"))) << flat.toStdString();
    // The last text is in the list because a sandbox answer must not fall back to the pending
    // wording either.
    for (const QString& fiscal : {QStringLiteral("FEDERAL BOARD OF REVENUE"), QStringLiteral("FBR DIGITAL POS INVOICE"),
                                  QStringLiteral("SBX-100482-000077"), QStringLiteral("POS ID"), QStringLiteral("Verify via FBR"),
                                  QStringLiteral("FBR: pending upload")})
        EXPECT_FALSE(flat.contains(fiscal)) << fiscal.toStdString();
    const QStringList codes = codesOnPage(pdf);
    EXPECT_FALSE(codes.contains(link)) << codes.join(", ").toStdString();
    // Looks for the slip's prefix and not the whole text, which also carries the bill's time and a
    // signature.
    const bool slip = std::any_of(codes.cbegin(), codes.cend(), [](const QString& t) { return t.startsWith("TVR1|"); });
    EXPECT_TRUE(slip) << "the slip QR of a normal bill: " << codes.join(", ").toStdString();
}

// Empty or unreadable bytes come back as they were, so a caller gets its input again and not an
// error. A readable picture comes back as an image without colour.
TEST(UniversalReceiptRenderer, LogoBoostKeepsWhatItCannotRead)
{
    EXPECT_EQ(boostThermalLogoContrast({}), QByteArray());
    EXPECT_EQ(boostThermalLogoContrast("not an image"), QByteArray("not an image"));
    const QByteArray png = pngOf(4, QColor(200, 0, 0));
    const QImage out = QImage::fromData(boostThermalLogoContrast(png));
    ASSERT_FALSE(out.isNull());
    // A strong red goes in, so a grey result shows that the boost really ran and did not just hand
    // the bytes back.
    EXPECT_TRUE(out.isGrayscale());
}

} // namespace
} // namespace tv
