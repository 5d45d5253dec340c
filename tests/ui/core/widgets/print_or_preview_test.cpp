/*
 * Checks how a finished PDF reaches the user: a visible screen gets a preview dialog, a hidden one
 * has its document handed to the print dialog, here a fake printing plugin that records its jobs.
 * The preview cases start the call, poll until a visible dialog turns up, act on it and reject it,
 * and only then run the task to its end; run earlier, the task would have nobody to close its
 * dialog. The jobs sit in a plugin fetched from the registry, so the counts depend on what was
 * printed before.
 */
#include "core/platform/plugin_registry.h"
#include "core/services/document_printer.h"
#include "core/widgets/buttons.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "core/widgets/print_or_preview.h"
#include "kit_test.h"
#include "support/fake_plugins.h"
#include "support/render_png.h"
#include "ui/features/layout_faults.h"

#include <QtCore/QBuffer>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtWidgets/QApplication>

#include <limits>

namespace tv {
namespace {

// A one-page PDF of 80 mm by 120 mm, like a short receipt.
QByteArray receiptPdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QSizeF(80, 120), QPageSize::Millimeter));
    QPainter p(&writer);
    p.drawText(QPointF(20, 40), QStringLiteral("Total Rs 1500"));
    // Ending the painter completes the PDF, so it has to come before the bytes are returned.
    p.end();
    return bytes;
}

// Scans the application's widgets, because the preview is opened inside the code under test and no
// pointer to it is handed back. Hidden dialogs are skipped, so a rejected one that still exists
// does not count.
PdfPreviewDialog* shownPreview()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* d = qobject_cast<PdfPreviewDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

using PrintOrPreviewTest = test::KitTest;

TEST_F(PrintOrPreviewTest, APreviewFromAScreenAndTheDialogWhenTheScreenIsGone)
{
    // Outer spaces go, and the suffix is added only where it is missing. In the third name the two
    // dots, the slash and the space each become an underscore, hence three in front.
    EXPECT_EQ(printJobName(" Bill_1042 "), "Bill_1042.pdf");
    EXPECT_EQ(printJobName("Bill_1042.pdf"), "Bill_1042.pdf");
    EXPECT_EQ(printJobName("../Ali Traders"), "___Ali_Traders.pdf") << "a typed name never leaves its folder";
    const QByteArray pdf = receiptPdf();
    ASSERT_TRUE(firstPageHeightPt(pdf));
    // 120 mm is about 340.2 pt; one point of slack allows for rounding of the page size.
    EXPECT_NEAR(*firstPageHeightPt(pdf), 120 * 72 / 25.4, 1.0);
    EXPECT_FALSE(firstPageHeightPt("not a pdf"));

    QWidget screen;
    screen.resize(900, 700);
    screen.show();
    auto task = printOrPreviewDoc(&screen, pdf, "Bill_1042", std::nullopt, "Bill #1042");
    ASSERT_TRUE(test::waitUntil([] { return shownPreview() != nullptr; }));
    EXPECT_EQ(shownPreview()->fileName(), "Bill_1042.pdf");
    shownPreview()->reject();
    test::run(std::move(task));

    auto& printing = *PluginRegistry::instance().get<test::FakePrinting>(plugin_names::printing);
    screen.hide();
    test::run(printOrPreviewDoc(&screen, pdf, "Bill_1042", std::nullopt, "Bill #1042"));
    ASSERT_EQ(printing.jobs.size(), 1) << "a screen no longer shown hands the document to the print dialog";
    EXPECT_TRUE(printing.jobs.first().printer.isEmpty());
    EXPECT_EQ(printing.jobs.first().pdf, pdf);
    EXPECT_EQ(printing.jobs.first().jobName, "Bill_1042.pdf");
    EXPECT_EQ(printing.jobs.first().page, printPageSetupOf(PdfPageFormat::a4WithMargins(PdfPageFormat::kDefaultSheetMarginPt)))
        << "no page format: the dialog starts on A4 with 2 cm margins";

    // A roll of unknown length prints as long as the receipt is.
    const double mm = 72 / 25.4;
    // 80 mm is about 226.8 pt. The infinite height gives way to the first page's own height, and
    // the expected margins are 3 mm on all four sides though two of the roll's are 0.
    const PdfPageFormat roll{80 * mm, std::numeric_limits<double>::infinity(), 3 * mm, 0, 3 * mm, 0};
    test::run(printOrPreviewDoc(&screen, pdf, "Bill_7", roll, "Bill #7"));
    ASSERT_EQ(printing.jobs.size(), 2);
    const PrintPageSetup expected{QSizeF(80 * mm, *firstPageHeightPt(pdf)), QMarginsF(3 * mm, 3 * mm, 3 * mm, 3 * mm)};
    EXPECT_EQ(printing.jobs.last().page, expected);
}

TEST_F(PrintOrPreviewTest, ThePreviewOffersA4OrLetterOnlyWithoutAPageFormat)
{
    auto& printing = *PluginRegistry::instance().get<test::FakePrinting>(plugin_names::printing);
    // Drops earlier jobs so that the size check below counts only this test's print.
    printing.jobs.clear();
    QWidget screen;
    screen.resize(900, 700);
    screen.show();

    auto task = showPdfDocumentPreview(&screen, receiptPdf(), "Cash_Book", "Cash Book");
    ASSERT_TRUE(test::waitUntil([] { return shownPreview() != nullptr; }));
    const QList<KitButton*> chips = shownPreview()->pageFormatChips();
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[0]->text(), "A4");
    EXPECT_EQ(chips[1]->text(), "Letter");
    EXPECT_EQ(chips[0]->kind(), ButtonKind::filled) << "A4 until the user picks Letter";
    test::expectSoundLayout("pdf_preview_page_choice", *shownPreview());
    test::renderPng(*shownPreview(), "pdf_preview_page_choice", 1000, 820);
    chips[1]->click();
    EXPECT_EQ(chips[1]->kind(), ButtonKind::filled);
    EXPECT_EQ(chips[0]->kind(), ButtonKind::outlined);
    test::run(shownPreview()->print());
    ASSERT_EQ(printing.jobs.size(), 1);
    ASSERT_TRUE(printing.jobs.first().page);
    // Letter is 8.5 by 11 inches, which at 72 pt to the inch makes 612 by 792.
    EXPECT_EQ(printing.jobs.first().page->sizePt, QSizeF(612, 792));
    shownPreview()->reject();
    test::run(std::move(task));

    auto receipt = printOrPreviewDoc(&screen, receiptPdf(), "Bill_1", std::nullopt, "Bill #1");
    ASSERT_TRUE(test::waitUntil([] { return shownPreview() != nullptr; }));
    EXPECT_TRUE(shownPreview()->pageFormatChips().isEmpty()) << "a call through the print entry always carries its format";
    shownPreview()->reject();
    test::run(std::move(receipt));
}

} // namespace
} // namespace tv
