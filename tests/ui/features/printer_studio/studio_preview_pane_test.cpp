// The printer studio's live preview inside its screen: the header badges, zoom and guides, the
// vector drawing that follows each edit, the exact pages that replace it once rendered (never
// where the print service cannot rasterise), the page cards' guides and cutter-feed band, and
// the pictures of the screen at a shop PC's size, at a phone's width and in Urdu.
#include "studio_screen_fixture.h"

#include "features/printer/models/printer_hardware_preset.h"
#include "features/printer_studio/services/studio_exact_preview.h"
#include "features/printer_studio/services/studio_sample_receipt.h"
#include "features/printer_studio/widgets/studio_page_card.h"
#include "features/printer_studio/widgets/studio_preview_pane.h"
#include "features/printer_studio/widgets/studio_vector_receipt.h"
#include "ui/features/chosen_language.h"
#include "l10n/translate.h"

#include "core/widgets/buttons.h"
#include "l10n/currency_notifier.h"

#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <chrono>

namespace tv::test {
namespace {

using namespace std::chrono_literals;

class StudioPreviewPaneTest : public StudioScreenTest {
protected:
    StudioPreviewPane& pane() { return *screen->previewPane(); }
    StudioVectorReceipt& vector() { return *pane().vectorReceipt(); }
    // An edit as the settings tabs make it: shown at once.
    void edit(const std::function<void(PrinterStudioSettingsModel&)>& change)
    {
        PrinterStudioSettingsModel p = store().state();
        change(p);
        ASSERT_TRUE(store().updateLive(p));
    }
    void preset(const char* id)
    {
        edit([id](PrinterStudioSettingsModel& p) { p = p.applyPreset(PrinterHardwarePreset::byId(QString::fromLatin1(id))); });
    }
    // Lets the exact preview's delay pass and waits for its render to end.
    bool renderExact()
    {
        clock.advance(StudioExactPreview::kDebounce);
        return waitUntil([&] { return !pane().exactPreview()->isRendering() && !pane().exactPreview()->pages().isEmpty(); });
    }
    void click(const char* name)
    {
        auto* b = find<QAbstractButton>(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
};

TEST_F(StudioPreviewPaneTest, TheBadgesDescribeTheReceipt)
{
    open();
    const PrinterStudioSettingsModel& p = store().state();
    const OutputEstimate estimate = p.estimateOutputDimensions(39);
    EXPECT_EQ(text("studioPaperBadge"), "80mm Roll (Print 72.0mm)");
    EXPECT_EQ(text("studioLengthBadge"),
              QStringLiteral("Bill Length: ~%1 mm (%2 cm)").arg(estimate.lengthMm, 0, 'f', 0).arg(estimate.lengthMm / 10, 0, 'f', 1));
    const ReceiptDocumentData sample = screen->sampleReceipt(p);
    EXPECT_EQ(text("studioCountBadge"), QStringLiteral("Total Items: 39 | Qty: %1").arg(sample.totalUnitsQty()));
    EXPECT_EQ(text("studioModeBadge"), "Live Vector Preview");
    EXPECT_EQ(find<QLabel>("studioModeBadge")->property("badgeColour").toString(), QColor(0xB4, 0x53, 0x09).name()) << "amber";

    preset("a4_multipage");
    const OutputEstimate sheets = store().state().estimateOutputDimensions(39);
    EXPECT_EQ(text("studioPaperBadge"), "A4 (210×297mm)");
    EXPECT_EQ(text("studioLengthBadge"), QStringLiteral("Pages: %1 Page(s) • 39 Items").arg(sheets.pages));
}

TEST_F(StudioPreviewPaneTest, ZoomStopsAtItsEndsAndTheGuidesToggle)
{
    open();
    const QString key = pane().exactPreview()->lastKey();
    EXPECT_EQ(text("studioZoomPercent"), "100%");
    for (int i = 0; i < 9; ++i)
        click("studioZoomIn");
    EXPECT_EQ(pane().zoom(), 1.5);
    EXPECT_EQ(text("studioZoomPercent"), "150%");
    EXPECT_NEAR(vector().sheetRect().width(), 80 * 3.6 * 1.5, 1e-6);
    for (int i = 0; i < 12; ++i)
        click("studioZoomOut");
    EXPECT_EQ(pane().zoom(), 0.6);
    EXPECT_EQ(text("studioZoomPercent"), "60%");
    EXPECT_EQ(vector().sheetRect().width(), 180);
    EXPECT_EQ(find<QAbstractButton>("studioZoomOut")->toolTip(), "Zoom Out");
    EXPECT_EQ(find<QAbstractButton>("studioZoomIn")->toolTip(), "Zoom In");

    EXPECT_TRUE(vector().texts().first().startsWith("Printable Safe Area: 72.0mm (L:3.5 R:4.5)"));
    EXPECT_TRUE(vector().feedBandLabelled());
    click("studioGuidesChip");
    EXPECT_FALSE(pane().showsMarginGuides());
    EXPECT_FALSE(vector().texts().first().startsWith("Printable Safe Area"));
    EXPECT_FALSE(vector().feedBandLabelled()) << "the feed is only space without the guides";
    EXPECT_FALSE(vector().feedBandRect().isEmpty());
    // Zoom and guides are the screen's own: the exact preview's key stays.
    EXPECT_EQ(pane().exactPreview()->lastKey(), key);
}

TEST_F(StudioPreviewPaneTest, PaperWidthsOnScreen)
{
    open();
    struct Case {
        const char* name;
        const char* preset;
        double widthMm; // 0: the preset's
        int zoomSteps;
        double shown;
    };
    const Case cases[] = {
        {"58 mm at 100 %", "thermal_58_safe", 0, 0, 208.8},
        {"40 mm is held at 180", "thermal_58_safe", 40, 0, 180},
        {"A4 at 150 % is held at 980", "a4_multipage", 0, 5, 980},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 10; ++i)
            pane().zoomOut();
        for (int i = 0; i < 4 + c.zoomSteps; ++i)
            pane().zoomIn();
        preset(c.preset);
        if (c.widthMm > 0)
            edit([&](PrinterStudioSettingsModel& p) { p.paperWidthMm = c.widthMm; });
        settleLayout();
        EXPECT_NEAR(vector().sheetRect().width(), c.shown, 1e-6);
        EXPECT_LE(vector().columnRect().right(), vector().sheetRect().right() + 1e-6) << "the column stays on the paper";
        // The paper sits 20 pixels inside the scrolling area.
        const QPoint sheet = vector().mapTo(pane().paperScroll()->widget(), vector().sheetRect().topLeft().toPoint());
        EXPECT_EQ(sheet.y(), StudioPreviewPane::kPaperSpace);
    }
}

TEST_F(StudioPreviewPaneTest, ALongNameWrapsToFourLinesOrIsCutToOne)
{
    open(1366, 768);
    const QString longName = QStringLiteral("Super Premium Extra Long Basmati Rice Sella Golden Grain Family Pack With Free Steel Tumbler And "
                                            "Recipe Booklet Limited Edition For Eid Festival Season 2026 Special Offer");
    edit([&](PrinterStudioSettingsModel& p) {
        p.sampleCatalog[0].name = longName;
        p.wrapItemName = true;
    });
    ASSERT_FALSE(vector().itemNameLines().empty());
    const QStringList wrapped = vector().itemNameLines().front();
    EXPECT_EQ(wrapped.size(), StudioVectorReceipt::kWrappedNameLines);
    EXPECT_TRUE(wrapped.last().endsWith(u'…'));
    EXPECT_TRUE(longName.startsWith(wrapped.first()));
    EXPECT_EQ(vector().itemNameLines()[1], QStringList{"Cola Drink 1.5L"}) << "a short name takes one line";

    edit([](PrinterStudioSettingsModel& p) { p.wrapItemName = false; });
    const QStringList cut = vector().itemNameLines().front();
    ASSERT_EQ(cut.size(), 1);
    EXPECT_TRUE(cut.first().endsWith(u'…'));
}

TEST_F(StudioPreviewPaneTest, TheVectorReceiptShowsTheSample)
{
    open();
    const QStringList texts = vector().texts();
    const auto has = [&](const QString& t) { return texts.contains(t); };
    const QString symbol = currencyProvider().state().symbol();
    const ReceiptDocumentData sample = screen->sampleReceipt(store().state());
    EXPECT_TRUE(has("Talvoro Store"));
    EXPECT_TRUE(has("Bill# INV-TEST-39"));
    EXPECT_TRUE(has("Customer: Walk-in / Calibration Test"));
    EXPECT_TRUE(has("Item") && has("Qty") && has("Rate") && has("Amount"));
    EXPECT_TRUE(has("Total Items: 39"));
    EXPECT_TRUE(has("Sub Total:"));
    EXPECT_TRUE(has(symbol + u' ' + CurrencyNotifier::amountText(sample.subtotal)));
    EXPECT_TRUE(has("Discount (2%):"));
    EXPECT_TRUE(has(u'-' + symbol + u' ' + CurrencyNotifier::amountText(sample.discount)));
    EXPECT_TRUE(has("Net Amount:"));
    EXPECT_TRUE(has("Payment:") && has("Cash"));
    EXPECT_TRUE(has("Verified Shop & Return Slip QR"));
    EXPECT_TRUE(has("INV-TEST-39")) << "the barcode's digits";
    EXPECT_TRUE(has("Thank you for shopping with us!"));
    EXPECT_TRUE(has("Powered by: Talvoro"));
    EXPECT_EQ(vector().itemNameLines().size(), 39u);

    edit([](PrinterStudioSettingsModel& p) {
        p.showDiscount = p.showTax = p.showReceivedChange = p.showBarcode = p.showUniqueReceiptQr = p.showPoweredBy = false;
    });
    const QStringList fewer = vector().texts();
    for (const char* gone : {"Discount (2%):", "Tax:", "Received:", "Change:", "Verified Shop & Return Slip QR", "Powered by: Talvoro"})
        EXPECT_FALSE(fewer.contains(QLatin1String(gone))) << gone;
    EXPECT_TRUE(fewer.contains("Net Amount:"));
}

TEST_F(StudioPreviewPaneTest, ExactPagesReplaceTheVectorReceiptOnceRendered)
{
    open();
    settle();
    EXPECT_EQ(printing().rasterisedDocuments, 0) << "nothing before the delay";
    clock.advance(StudioExactPreview::kDebounce);
    EXPECT_EQ(text("studioModeBadge"), "Syncing 1:1 PDF...");
    ASSERT_TRUE(waitUntil([&] { return !pane().exactPreview()->isRendering(); }));
    EXPECT_EQ(text("studioModeBadge"), "1:1 Exact PDF Preview");
    EXPECT_EQ(printing().rasterisedDocuments, 1);
    const QList<StudioPageCard*> cards = pane().pageCards();
    ASSERT_EQ(cards.size(), pane().exactPreview()->pages().size());
    EXPECT_FALSE(vector().isVisible());
    for (StudioPageCard* card : cards) {
        EXPECT_TRUE(card->isVisible());
        EXPECT_NEAR(card->cardRect().width(), 288, 1);
    }
    EXPECT_EQ(cards.first()->guideLabel(), QStringLiteral("Exact PDF Output · Page 1/%1 · Safe 72.0mm (L:3.5 R:4.5)").arg(cards.size()));

    // An edit keeps the pages until the new ones are in.
    edit([](PrinterStudioSettingsModel& p) { p.leftMarginMm = 4; });
    EXPECT_EQ(text("studioModeBadge"), "1:1 Exact PDF Preview");
    EXPECT_EQ(pane().pageCards().size(), cards.size());
    ASSERT_TRUE(renderExact());
    EXPECT_EQ(printing().rasterisedDocuments, 2);
    EXPECT_TRUE(pane().pageCards().first()->guideLabel().endsWith("(L:4.0 R:4.5)"));
}

TEST_F(StudioPreviewPaneTest, NoRasterisingServiceKeepsTheVectorPreview)
{
    printing().rasterises = false;
    open();
    bool syncing = false;
    QObject::connect(pane().exactPreview(), &StudioExactPreview::changed, [&] { syncing |= pane().exactPreview()->isRendering(); });
    for (int i = 0; i < 3; ++i) {
        edit([i](PrinterStudioSettingsModel& p) { p.leftMarginMm = 3 + i; });
        clock.advance(1s);
    }
    settle();
    EXPECT_FALSE(syncing);
    EXPECT_EQ(text("studioModeBadge"), "Live Vector Preview");
    EXPECT_TRUE(vector().isVisible());
    EXPECT_TRUE(pane().pageCards().isEmpty());
    EXPECT_EQ(printing().rasterisedDocuments, 0);
}

TEST_F(StudioPreviewPaneTest, TheFeedBandOnlyOnTheLastPageOfARollWithGuides)
{
    open();
    const QImage page(454, 1684, QImage::Format_RGB32);
    struct Case {
        const char* name;
        bool roll;
        double feedMm;
        bool guides;
        bool band;
    };
    const Case cases[] = {
        {"roll with a feed and guides", true, 8, true, true},
        {"guides off", true, 8, false, false},
        {"no feed", true, 0, true, false},
        {"sheets", false, 8, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterStudioSettingsModel p = PrinterStudioSettingsModel::defaults(QString());
        p.isContinuousRoll = c.roll;
        p.bottomFeedMm = c.feedMm;
        const StudioPreviewMetrics m = StudioPreviewMetrics::of(p, 1.0);
        for (int i = 1; i <= 3; ++i) {
            StudioPageCard card;
            card.setGuides(m, p.leftMarginMm, p.rightMarginMm, p.bottomFeedMm, c.guides);
            card.setPage(page, i, 3);
            EXPECT_EQ(card.guideFrameRect().isEmpty(), !c.guides);
            EXPECT_EQ(!card.feedBandRect().isEmpty(), c.band && i == 3) << "page " << i;
            if (!card.feedBandRect().isEmpty()) {
                EXPECT_EQ(card.feedLabel(), "Bottom Cutter Feed (+8.0mm)");
                EXPECT_NEAR(card.feedBandRect().height(), 8 * 3.6, 1e-6);
                EXPECT_NEAR(card.cardRect().bottom() - card.feedBandRect().bottom(), p.bottomMarginMm * 3.6, 1e-6);
            }
            // Clicks go through the guides to the card.
            EXPECT_TRUE(card.guidesLayer()->testAttribute(Qt::WA_TransparentForMouseEvents));
            card.resize(card.size());
            EXPECT_EQ(card.childAt(card.rect().center()), nullptr);
        }
    }
}

TEST_F(StudioPreviewPaneTest, PicturesInsideTheScreen)
{
    signIn(owner());
    PluginRegistry::instance().registerPlugin(plugin_names::printing, new PaintingPrinting);
    const auto exactPages = [this](QWidget& shown) -> QWidget* {
        auto* studio = shown.findChild<StudioPreviewPane*>();
        clock.advance(StudioExactPreview::kDebounce);
        EXPECT_TRUE(waitUntil([&] { return !studio->exactPreview()->pages().isEmpty() && !studio->exactPreview()->isRendering(); }));
        settleLayout();
        // The paper is inside the pane and not cut at its sides when the pane is wide enough.
        QScrollArea* area = studio->paperScroll();
        EXPECT_EQ(area->horizontalScrollBar()->maximum() > 0, area->viewport()->width() < 288 + 2 * StudioPreviewPane::kPaperSpace);
        return nullptr;
    };
    // Light and dark, phone and desktop, both directions.
    renderLooks(QStringLiteral("printer_studio_vector"), [] { return new PrinterStudioScreen; }, {}, kLooks, kStudioAllowances);
    renderLooks(QStringLiteral("printer_studio_exact"), [] { return new PrinterStudioScreen; }, exactPages, kWindowLooks, kStudioAllowances);

    // In Urdu the screen mirrors and speaks Urdu; the receipt itself reads as printed.
    chooseLanguage(QStringLiteral("ur"));
    for (const auto& [name, width, height] : {std::tuple{"printer_studio_urdu_desktop", 1366, 768}, std::tuple{"printer_studio_urdu_phone", 400, 800}}) {
        SCOPED_TRACE(name);
        open(width, height);
        EXPECT_EQ(screen->layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(text("studioModeBadge"), translate(QStringLiteral("Live Vector Preview")));
        EXPECT_EQ(vector().layoutDirection(), Qt::LeftToRight) << "a receipt reads as printed";
        expectSoundLayout(QString::fromLatin1(name), *host, kStudioAllowances);
        renderPng(*host, QString::fromLatin1(name), width, height);
        host.reset();
        screen = nullptr;
        settle();
    }
    chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv::test
