// The label studio: where its panes stand, the queue and its buttons, the preview that follows
// the settings, the test scan, a barcode for a product without one, and the empty-queue refusal.
#include "features/labels/screens/barcode_studio_screen.h"
#include "features/labels/state/barcode_settings_notifier.h"
#include "features/labels/widgets/barcode_preview_label.h"
#include "features/labels/widgets/label_preview_card.h"
#include "features/labels/widgets/label_queue_card.h"
#include "features/labels/widgets/label_settings_pane.h"
#include "ui/features/products/products_screen_fixture.h"

#include "core/platform/plugin_registry.h"
#include "core/utils/bidi_text.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "support/fake_plugins.h"
#include "core/widgets/labeled_field.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using namespace test;

// Each open() puts a new studio into the fixture's screen, and find(), text() and copies() read
// whatever stands there at the time of the call. The tests therefore look widgets up by object
// name after opening, and a renamed object name breaks them although the studio still works.
class BarcodeStudioScreenTest : public ProductsScreenTest<BarcodeStudioScreen> {
protected:
    void SetUp() override
    {
        ProductsScreenTest::SetUp();
        // The settings are loaded before a test builds its studio, so settings() and the panes
        // start from a loaded state.
        run(barcodeSettingsProvider().loadSettings(false));
    }
    // The assignment drops the studio of an earlier call, so a reference or a child pointer taken
    // before a second open() must not be used after it. The size is set before show(), and
    // settle() lets the layout and the first loads run before the caller looks.
    BarcodeStudioScreen& open(std::optional<ProductModel> product = std::nullopt, int width = 1366, int height = 768)
    {
        screen = std::make_unique<BarcodeStudioScreen>(product);
        screen->resize(width, height);
        screen->show();
        settle();
        return *screen;
    }
    // The result is null when the screen holds no such child. Tests rely on this, both to stop
    // early with ASSERT_TRUE and to prove that a label was not built at all.
    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return namedChild<T>(screen.get(), name);
    }
    QString text(const char* name) const { return labelText(screen.get(), name); }
    // Copies per entry in queue order: two entries of one copy give {1, 1}, not a sum of 2.
    QList<int> copies() const
    {
        QList<int> out;
        for (const BarcodePrintQueueItem& item : screen->queue().items())
            out << item.copies;
        return out;
    }
    // A copy of the state at the moment of the call. A test that changes a setting has to call
    // this again to see the change, and may edit the copy freely before passing it to
    // saveSettings().
    static BarcodeSettingsModel settings() { return barcodeSettingsProvider().state(); }
};

TEST_F(BarcodeStudioScreenTest, ThePanesStandSideBySideFrom960PixelsAndAsTabsBelow)
{
    // The width is the studio's own, inside the desktop frame's sidebar on wide windows.
    struct Case {
        int width;
        bool sideBySide;
    };
    // 1100 is the telling case: the window is wider than the 960 pixels, yet tabs are expected,
    // since the content left beside the sidebar is narrower. The check on labelStudioContent below
    // ties the choice to that inner width.
    for (const Case c : {Case{1366, true}, Case{1100, false}, Case{849, false}, Case{400, false}}) {
        SCOPED_TRACE(c.width);
        BarcodeStudioScreen& s = open(std::nullopt, c.width);
        EXPECT_EQ(s.isSideBySide(), c.sideBySide);
        EXPECT_EQ(find("labelStudioContent")->width() >= BarcodeStudioScreen::kSideBySideWidth, c.sideBySide);
        auto* queue = find("labelQueueScroll");
        auto* pane = find("labelSettingsScroll");
        auto* tabs = find<QTabBar>("labelStudioTabs");
        // The three widgets exist in both arrangements and are only shown or hidden, so a null
        // here means a changed object name and not another arrangement.
        ASSERT_TRUE(queue && pane && tabs);
        EXPECT_EQ(tabs->isVisible(), !c.sideBySide);
        if (c.sideBySide) {
            EXPECT_TRUE(queue->isVisible() && pane->isVisible());
            // The queue takes five parts of the width and the settings four. The tolerance lets a
            // ratio from 1.15 to 1.35 pass, which leaves room for rounding and spacing.
            EXPECT_NEAR(double(queue->width()) / pane->width(), 5.0 / 4.0, 0.1);
        } else {
            // The first tab is the queue's and is the one open at the start; index 1 turns to the
            // settings, and the two panes are never expected on show together.
            EXPECT_TRUE(queue->isVisible());
            EXPECT_FALSE(pane->isVisible());
            tabs->setCurrentIndex(1);
            settle();
            EXPECT_FALSE(queue->isVisible());
            EXPECT_TRUE(pane->isVisible());
        }
    }
}

// The cards, the preview's first product and "+ Queue All (Match Stock)" read the file, whatever
// the store has loaded: every product not waiting for deletion, found by name, barcode, SKU or
// brand, at most 40 cards in name order.
TEST_F(BarcodeStudioScreenTest, TheProductCardsAndQueueAllReadTheFile)
{
    // These rows go into the file and not into the store, so a card list or a queue built from the
    // store's products would miss them. There are 49 in all: four named ones and 45 numbered ones,
    // one of the 49 waiting for deletion.
    fileOnly("lab-rice", "Basmati Rice", {{"barcode", "8964000123459"}, {"sku", "BAS-5"}, {"stock_quantity", 12.7}});
    fileOnly("lab-soap", "Lux Soap", {{"brand_name", "Unilever"}, {"stock_quantity", 3}});
    fileOnly("lab-tea", "Old Tea", {{"is_active", 0}});
    fileOnly("lab-gone", "Gone Soap", {{"_sync_status", "pending_delete"}});
    // The numbers are padded to two digits so that order by name is also order by number;
    // unpadded, Item 10 would come before Item 2.
    for (int i = 0; i < 45; ++i)
        fileOnly("lab-item-" + QByteArray::number(i), "Item " + QByteArray::number(i).rightJustified(2, '0'));
    open();
    // The names are read afresh from the widgets on each call, so waitUntil() sees the cards
    // change. fullText() is needed because the visible text of a narrow card may be shortened.
    const auto cards = [this] {
        QStringList names;
        for (ElidedLabel* name : screen->findChildren<ElidedLabel*>("labelProductName"))
            names << name->fullText();
        return names;
    };
    // The cards arrive after a read of the file, so the test waits for them. Of the 48 products
    // that may be shown, the limit of 40 keeps Basmati Rice and Item 00 to Item 38, which is 1 +
    // 39; Lux Soap and Old Tea fall behind the limit.
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 40; })) << cards().size();
    EXPECT_EQ(cards().first(), "Basmati Rice");
    EXPECT_EQ(cards().last(), "Item 38");

    // Searches are written in lower case while the stored values have capitals, so they also prove
    // that case is ignored. Lux Soap and Old Tea were not among the first 40 cards, which shows
    // that the search goes over the file and not over the cards on show.
    const struct {
        const char* search;
        QStringList shown;
    } cases[] = {
        {"unilever", {"Lux Soap"}},   // the brand
        {"bas-5", {"Basmati Rice"}},  // the SKU
        {"8964", {"Basmati Rice"}},   // the barcode
        {"old tea", {"Old Tea"}},     // an inactive product has labels too
        {"gone", {}},                 // one waiting for deletion has none
        {"ghee", {}},
    };
    for (const auto& c : cases) {
        find<LabeledField>("labelSearch")->setText(QString::fromUtf8(c.search));
        EXPECT_TRUE(waitUntil([&] { return cards() == c.shown; })) << c.search << ": " << cards().join(", ").toStdString();
    }
    EXPECT_EQ(screen->previewCard()->label()->content().itemName, "Basmati Rice") << "the preview shows the first product, whatever is searched";

    // The search field still holds "ghee", which matches nothing, and yet 48 products are queued:
    // neither the search nor the limit of 40 cards narrows this button. 48 is the 49 rows less the
    // one waiting for deletion.
    QTest::mouseClick(find<QPushButton>("labelQueueAll"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->queue().items().size() == 48; })) << screen->queue().items().size();
    EXPECT_EQ(screen->queue().items().first().product.name, "Basmati Rice");
    // A stock of 12.7 gives 12 labels: the fraction is dropped, where rounding would give 13.
    EXPECT_EQ(copies().first(), 12) << "copies match the stock";
}

TEST_F(BarcodeStudioScreenTest, OpeningForAProductQueuesItsStockAndThePrintButtonCountsCopies)
{
    const ProductModel rice = addListed("Basmati Rice 5kg", 12.7, [](ProductModel& p) { p.barcode = QStringLiteral("8964000123459"); });
    open(rice);
    EXPECT_EQ(copies(), (QList<int>{12}));
    // The button counts copies and the heading counts entries, so one product with a stock of 12.7
    // reads 12 on the one and 1 on the other. Taking a copy away must change the button at once,
    // without a settle().
    EXPECT_EQ(find<QToolButton>("labelStudioPrint")->text(), "Print (12)");
    EXPECT_EQ(text("labelQueueHeading"), "Print Queue (1 items)");
    QTest::mouseClick(find<QPushButton>("labelQueueMinus"), Qt::LeftButton);
    EXPECT_EQ(find<QToolButton>("labelStudioPrint")->text(), "Print (11)");
    QTest::mouseClick(find<QPushButton>("labelQueueClear"), Qt::LeftButton);
    EXPECT_TRUE(screen->queue().isEmpty());
    EXPECT_EQ(find<QToolButton>("labelStudioPrint")->text(), "Print (0)");
    EXPECT_TRUE(find<QLabel>("labelQueueEmpty")->isVisible());

    // An empty queue prints nothing and says what to do.
    for (const char* action : {"labelStudioPrint", "labelStudioShare"}) {
        // Both actions give the same message, so the last one is forgotten first; otherwise the
        // second round would pass on the message left by the first.
        SnackBar::clearLast();
        QTest::mouseClick(find<QToolButton>(action), Qt::LeftButton);
        settle();
        EXPECT_EQ(SnackBar::lastText(), "Add at least one item to the label queue first.") << action;
        EXPECT_FALSE(screen->isPrinting());
    }
    // The preview then shows the first product, with a code that matches its label.
    EXPECT_EQ(screen->previewCard()->label()->content().itemName, "Basmati Rice 5kg");
}

TEST_F(BarcodeStudioScreenTest, ATestScanVerifiesACodeWithoutTouchingTheQueue)
{
    addListed("Lux Soap", 40, [](ProductModel& p) { p.barcode = QStringLiteral("8961112223334"); });
    open();
    EXPECT_EQ(text("labelTestScanText"), "Test without wasting paper: scan the preview above or a printed tag with a USB barcode scanner.")
        << "any scanner the shop has, no maker's model";
    // The part before the star is a count typed ahead of the code. The test scan looks up only
    // what follows it, names the code without "3*", and queues none of the three copies.
    screen->handleStudioTestScan(QStringLiteral("3*8961112223334"));
    EXPECT_EQ(text("labelTestScanText"), "VERIFIED: \"8961112223334\" -> Lux Soap (1-sec POS ready!)");
    EXPECT_TRUE(screen->queue().isEmpty());
    // A code no product has is answered with a hint, in the same label that showed the verified
    // one.
    screen->handleStudioTestScan(QStringLiteral("0000999"));
    EXPECT_EQ(text("labelTestScanText"), "Scanned \"0000999\" — save barcode or add product in Stock Book.");

    // A wedge scanner typing into the page, not into a field, is a test scan too.
    QWidget* page = find("labelQueuePane");
    page->setFocus();
    // The keys go to the pane itself, as from a scanner that acts as a keyboard, and Return ends
    // the code. The label still shows the unknown code from before, so VERIFIED can only come from
    // these keys.
    QTest::keyClicks(page, QStringLiteral("8961112223334"));
    QTest::keyClick(page, Qt::Key_Return);
    settle();
    EXPECT_TRUE(text("labelTestScanText").startsWith("VERIFIED:")) << text("labelTestScanText").toStdString();
    EXPECT_TRUE(screen->queue().isEmpty());
}

TEST_F(BarcodeStudioScreenTest, SaveBarcodeGivesEveryEntryOfTheProductItsNewCode)
{
    // The symbology is set to EAN13 before the studio opens, because the length and the start of
    // the new code checked below depend on it.
    BarcodeSettingsModel ean = settings();
    ean.defaultSymbology = QStringLiteral("EAN13");
    ASSERT_TRUE(run(barcodeSettingsProvider().saveSettings(ean)));
    const ProductModel shirt = addListed("Cotton Shirt", 3);
    // The save button belongs to entries without a barcode, so the test means nothing if the
    // product was added with one.
    ASSERT_FALSE(shirt.barcode.has_value());
    ProductVariation red;
    red.id = QStringLiteral("v-red");
    red.name = QStringLiteral("Red");
    open();
    // The same product is queued twice, once as its red variation and once plain. That gives two
    // entries with a save button each, and one press has to serve both.
    screen->addProductToQueue(shirt, red);
    screen->addProductToQueue(shirt);
    ASSERT_EQ(screen->findChildren<QPushButton*>("labelQueueSaveBarcode").size(), 2);
    QTest::mouseClick(screen->findChildren<QPushButton*>("labelQueueSaveBarcode").first(), Qt::LeftButton);
    // Waiting until no save button is left covers the write to the store and the renewal of both
    // entries, not just the one that was pressed.
    ASSERT_TRUE(waitUntil([&] { return screen->findChildren<QPushButton*>("labelQueueSaveBarcode").isEmpty(); }));
    // The code is read back from the listed product and not from the queue, which proves that it
    // was saved. The entries are then compared with it.
    const QString code = listed("Cotton Shirt")->barcode.value_or(QString());
    EXPECT_EQ(code.size(), 13);
    EXPECT_TRUE(code.startsWith("896")) << code.toStdString();
    for (const BarcodePrintQueueItem& item : screen->queue().items())
        EXPECT_EQ(item.product.barcode, code);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    // Each entry keeps the single copy it was added with: addProductToQueue() does not take the
    // stock of 3, unlike opening the studio for a product.
    EXPECT_EQ(copies(), (QList<int>{1, 1}));
}

TEST_F(BarcodeStudioScreenTest, TheSettingsPaneSavesEachChangeAndThePreviewFollowsAtOnce)
{
    open();
    LabelSettingsPane* pane = screen->settingsPane();
    const auto click = [&](const char* name) {
        QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton);
        settle();
    };
    // A mode brings its own values along: the dynamic roll a gap of 3 mm, the sheet three columns,
    // the thermal roll one. A row whose value the mode does not leave open is hidden. The studio
    // is wide enough here to show the settings pane, so isVisible() speaks of the row itself.
    click("labelModeDynamic");
    EXPECT_EQ(settings().pageMode, "dynamic_roll");
    EXPECT_EQ(settings().verticalGapMm, 3);
    click("labelModeSheet");
    EXPECT_EQ(settings().columnsCount, 3);
    EXPECT_FALSE(find("labelColumnsRow")->isVisible());
    click("labelModeThermal");
    EXPECT_EQ(settings().columnsCount, 1);
    EXPECT_FALSE(find("labelGapRow")->isVisible());

    // The preview takes a new width before the event loop turns again.
    const int before = screen->previewCard()->label()->sizeHint().width();
    // setValue() emits its signal before it returns and no settle() follows, so the setting and
    // the preview must both change inside this one call. One slider step is 5 mm: 70 + 4 * 5 = 90.
    pane->widthSlider()->setValue(pane->widthSlider()->value() + 4);
    EXPECT_EQ(settings().labelWidthMm, 90) << "four steps of 5 mm from the 70 mm the slider showed";
    EXPECT_GT(screen->previewCard()->label()->sizeHint().width(), before);

    // Stored values the controls cannot show stay stored.
    BarcodeSettingsModel odd = settings();
    odd.columnsCount = 5;
    odd.defaultSymbology = QStringLiteral("DATAMATRIX");
    odd.labelWidthMm = 120;
    odd.presetName = QStringLiteral("gone");
    odd.showBrand = true;
    ASSERT_TRUE(run(barcodeSettingsProvider().saveSettings(odd)));
    settle();
    // The title of the columns row reads 3 although 5 is stored, while the font title reads the
    // stored 5. The size title likewise shows the stored 120 mm while the slider stands at its
    // end.
    EXPECT_EQ(text("labelColumnsTitle"), "Labels per Row (Columns): 3");
    EXPECT_EQ(text("labelFontTitle"), "Font Size: " + bidi_text::leftToRight("8.0 pt") + " • Columns: 5");
    EXPECT_EQ(find<QComboBox>("labelSymbology")->currentText(), "Code 128 (Universal)");
    // An index of -1 is a combo box with nothing chosen: a preset name that is not in the list
    // must not be passed off as one that is.
    EXPECT_EQ(find<QComboBox>("labelPreset")->currentIndex(), -1);
    EXPECT_EQ(text("labelSizeTitle"), "Label Size: " + bidi_text::leftToRight("120 mm × 40 mm"));
    // The slider stops at its maximum for 120 mm. Showing a value must not save it back, or
    // opening the pane would shrink the stored label; the symbology checked next is kept in the
    // same way.
    EXPECT_EQ(pane->widthSlider()->value(), pane->widthSlider()->maximum());
    EXPECT_EQ(settings().defaultSymbology, "DATAMATRIX");
    // With 5 columns stored, none of the buttons for 1 to 3 may look chosen, so all three are
    // outlined. The temporary byte array behind constData() lives to the end of the full
    // expression, long enough for the lookup.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(find<KitButton>(QStringLiteral("labelColumns%1").arg(n).toLatin1().constData())->kind(), ButtonKind::outlined);

    // One switch for the four detail elements.
    QTest::mouseClick(find("labelShowDetails"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(settings().showsDetails());
    QTest::mouseClick(find("labelShowDetails"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(settings().showCategory && settings().showBrand && settings().showUnit && settings().showRack);

    // The prefix is stored as typed, an empty one too.
    auto* prefix = find<LabeledField>("labelPricePrefix");
    // The space at the end of "MRP " must survive, as it parts the prefix from the price. The
    // empty text must be kept as a choice and not be replaced by a default.
    prefix->setText(QStringLiteral("MRP "));
    EXPECT_EQ(settings().pricePrefix, "MRP ");
    prefix->setText(QString());
    EXPECT_EQ(settings().pricePrefix, "");
}

TEST_F(BarcodeStudioScreenTest, PrintAndShareSendTheWholeQueueAndSayWhenNothingWentOut)
{
    const ProductModel rice = addListed("Basmati Rice 5kg", 3, [](ProductModel& p) { p.barcode = QStringLiteral("8964000123459"); });
    open(rice);
    auto& printing = *PluginRegistry::instance().get<FakePrinting>(plugin_names::printing);
    auto& share = *PluginRegistry::instance().get<FakeShare>(plugin_names::share);
    // The fakes record what they receive, so both lists are emptied to make first() and isEmpty()
    // speak of this test alone.
    printing.jobs.clear();
    share.sharedFiles.clear();

    QTest::mouseClick(find<QToolButton>("labelStudioPrint"), Qt::LeftButton);
    // isPrinting() is false before a job starts as well as after it ends, so the wait also asks
    // for the recorded job. The waits below pair it with a file or a message for the same reason.
    ASSERT_TRUE(waitUntil([&] { return !screen->isPrinting() && !printing.jobs.isEmpty(); }));
    EXPECT_TRUE(printing.jobs.first().printer.isEmpty()) << "through the print dialog";
    EXPECT_EQ(printing.jobs.first().jobName, "Barcode Labels - Talvoro");
    EXPECT_EQ(copies(), (QList<int>{3})) << "the queue stays";

    // This PC has a save dialog: the labels go where the user picks.
    auto& dialog = *PluginRegistry::instance().get<FakeFileSelector>(plugin_names::fileSelector);
    const QString picked = home() + QStringLiteral("/labels-saved.pdf");
    // The fake dialog answers the next question with this path. The PDF must then exist there, and
    // the share sheet must have received nothing.
    dialog.nextAnswers = {picked};
    QTest::mouseClick(find<QToolButton>("labelStudioShare"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->isPrinting() && QFileInfo::exists(picked); }));
    EXPECT_TRUE(dialog.suggestedNames.value(0).startsWith("labels_")) << dialog.suggestedNames.value(0).toStdString();
    EXPECT_TRUE(share.sharedFiles.isEmpty());

    // Without a save dialog the share sheet takes it.
    PluginRegistry::instance().registerPlugin(QLatin1String(plugin_names::fileSelector), nullptr);
    QTest::mouseClick(find<QToolButton>("labelStudioShare"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->isPrinting() && !share.sharedFiles.isEmpty(); }));
    // sharedFiles holds one list of files per share. value(0) gives an empty string if that list
    // is empty, so the checks below fail with a message instead of stopping the program.
    const QString shared = share.sharedFiles.first().value(0);
    EXPECT_TRUE(QFileInfo(shared).fileName().startsWith("labels_")) << shared.toStdString();
    EXPECT_TRUE(shared.endsWith(".pdf"));

    // A share sheet that fails is said in red, never as done.
    share.failWith = QStringLiteral("no share target");
    // The message is cleared before the click because the wait ends at the first text that is not
    // empty, and an older one would end it too early.
    SnackBar::clearLast();
    QTest::mouseClick(find<QToolButton>("labelStudioShare"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->isPrinting() && !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_TRUE(SnackBar::lastText().startsWith("The labels could not be shared: ")) << SnackBar::lastText().toStdString();
    // The fake stays in the registry, so its failure is taken back before anything else shares
    // through it.
    share.failWith.clear();
}

TEST_F(BarcodeStudioScreenTest, ACodeItsSymbologyCannotHoldIsSaidOnThePreviewAndInTheQueue)
{
    // EAN-13 holds digits only, so the letters and the dash of TEA-950 cannot be encoded in it.
    // Code 128 takes them, and the product's own symbology is what forces the fallback.
    const ProductModel tea = addListed("Tapal Tea", 5, [](ProductModel& p) {
        p.barcode = QStringLiteral("TEA-950");
        p.barcodeSymbology = BarcodeSymbology::ean13;
    });
    open(tea);
    EXPECT_TRUE(find<QLabel>("labelPreviewProblem")->isVisible());
    EXPECT_EQ(text("labelPreviewProblem"), "EAN-13 cannot hold this code: printed as Code 128");
    EXPECT_EQ(screen->previewCard()->label()->content().barcode.encoder, CodeFormat::code128);
    EXPECT_EQ(text("labelQueueProblem"), "EAN-13 cannot hold this code: printed as Code 128");
    // The problem is a remark and not a refusal: a barcode is still drawn, so its rectangle must
    // not be empty.
    EXPECT_FALSE(screen->previewCard()->label()->barcodeRect().isEmpty());

    const ProductModel rice = addListed("Basmati Rice 5kg", 3, [](ProductModel& p) { p.barcode = QStringLiteral("8964000123459"); });
    open(rice);
    // The preview keeps its problem label and hides it, while the queue builds one only for an
    // entry that has a problem. That is why the first check asks for visibility and the second for
    // a null pointer.
    EXPECT_FALSE(find<QLabel>("labelPreviewProblem")->isVisible());
    EXPECT_FALSE(find<QLabel>("labelQueueProblem"));
}

TEST_F(BarcodeStudioScreenTest, AScanFromTheSheetQueuesTheProductOrOffersToAddIt)
{
    ProductModel shirt = draftOf("Cotton Shirt", 4);
    ProductVariation red;
    red.id = QStringLiteral("v-red");
    red.name = QStringLiteral("Red");
    // Only the variation has a barcode, so the scan can find the shirt only by looking into the
    // variations stored as JSON.
    red.barcode = QStringLiteral("8967770001112");
    shirt.variationsJson = QString::fromUtf8(QJsonDocument(QJsonArray{red.toJson()}).toJson(QJsonDocument::Compact));
    ASSERT_TRUE(run(productsProvider().addProduct(shirt)));
    open();
    // The lambda returns nothing because ASSERT_TRUE leaves the enclosing function with a plain
    // return.
    const auto scanInSheet = [&](const QString& code) {
        bool done = false;
        // scanToQueue() ends only when the sheet closes, so it is started without waiting and the
        // test goes on to type. The coroutine takes the screen and the flag as parameters, which
        // are copied into its frame; captures would die with the temporary lambda.
        startDetached([](BarcodeStudioScreen* s, bool* flag) -> QCoro::Task<> {
            co_await s->scanToQueue();
            *flag = true;
        }(screen.get(), &done));
        settle();
        QDialog* sheet = nullptr;
        // The sheet is searched for among all widgets of the application and not just below the
        // screen. Only a visible one counts, so a sheet closed by an earlier scan is passed over.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == QLatin1String("barcodeScannerSheet"))
                sheet = d;
        ASSERT_TRUE(sheet);
        auto* field = sheet->findChild<QLineEdit*>("scannerManualField");
        ASSERT_TRUE(field);
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
        // The flag is set after scanToQueue() has returned, so the queue and the message are final
        // when the caller reads them.
        ASSERT_TRUE(waitUntil([&] { return done; }));
    };
    scanInSheet(QStringLiteral("8967770001112"));
    ASSERT_EQ(screen->queue().items().size(), 1);
    // The entry names the variation, while the message names only the product.
    EXPECT_EQ(screen->queue().items().first().displayName(), "Cotton Shirt (Red)");
    EXPECT_EQ(SnackBar::lastText(), "Queued label for Cotton Shirt");

    scanInSheet(QStringLiteral("1234509876"));
    // An unknown code adds nothing: the one entry from the first scan is still alone in the queue.
    EXPECT_EQ(screen->queue().items().size(), 1);
    EXPECT_EQ(SnackBar::lastText(), "No item matched \"1234509876\". Add product first?");
}

TEST_F(BarcodeStudioScreenTest, BackGoesWhereTheStudioWasOpenedFrom)
{
    for (bool withProduct : {false, true}) {
        SCOPED_TRACE(withProduct ? "opened for a product" : "opened alone");
        // The first round leaves the router at /settings, so the second has to put it back on the
        // studio's path before it presses back.
        routerProvider().go(QStringLiteral("/barcode-studio"));
        settle();
        // Nothing to go back to: the router holds the studio alone.
        if (withProduct)
            open(addListed("Lux Soap", 2));
        else
            open();
        QTest::mouseClick(find<QToolButton>("labelStudioBack"), Qt::LeftButton);
        settle();
        EXPECT_EQ(routerProvider().location(), withProduct ? "/inventory" : "/settings");
    }
}

TEST_F(BarcodeStudioScreenTest, ALongQueueBuildsItsFirstRowsAndSaysHowManyMorePrint)
{
    // The card is tested by itself, without a studio around it, since only setQueue() matters
    // here.
    LabelQueueCard card;
    QList<BarcodePrintQueueItem> items;
    // Fifty entries more than the card builds rows for, so the count in the closing line is
    // exactly 50, whatever kShownRows is.
    for (int i = 0; i < LabelQueueCard::kShownRows + 50; ++i) {
        ProductModel p;
        p.id = QStringLiteral("p%1").arg(i);
        p.name = QStringLiteral("Item %1").arg(i);
        p.barcode = QStringLiteral("SKU%1").arg(i);
        items << BarcodePrintQueueItem{p, 1, std::nullopt};
    }
    card.setQueue(items, QStringLiteral("Rs."), settings());
    card.show();
    settle();
    EXPECT_EQ(card.findChildren<QLabel*>("labelQueueTitle").size(), LabelQueueCard::kShownRows);
    auto* more = card.findChild<QLabel*>("labelQueueMore");
    ASSERT_TRUE(more && more->isVisible());
    EXPECT_EQ(more->text(), "… and 50 more entries in the queue, all printed");
    items.resize(3);
    // No settle() stands between this call and the checks, so the old rows must be out of the
    // card's children when setQueue() returns; rows only waiting to be deleted would still be
    // counted. The closing label is the same object as before, merely hidden.
    card.setQueue(items, QStringLiteral("Rs."), settings());
    EXPECT_FALSE(more->isVisible());
    EXPECT_EQ(card.findChildren<QLabel*>("labelQueueTitle").size(), 3);
}

TEST_F(BarcodeStudioScreenTest, LooksRightInEveryWindowAndInUrdu)
{
    addListed("Basmati Rice 5kg", 12, [](ProductModel& p) { p.barcode = QStringLiteral("8964000123459"); });
    // One product has a barcode and the other only an SKU, so the pictures show labels of both
    // kinds.
    addListed("Lux Soap", 40, [](ProductModel& p) { p.sku = QStringLiteral("LUX-01"); });
    renderLooks(
        QStringLiteral("label_studio"), [] { return new BarcodeStudioScreen; },
        [](QWidget& w) -> QWidget* {
            // The cast is sound because the factory passed along with this function builds nothing
            // but a BarcodeStudioScreen.
            auto& s = static_cast<BarcodeStudioScreen&>(w);
            for (const ProductModel& p : productsProvider().state().products)
                s.addProductToQueue(p);
            settle();
            return nullptr;
        },
        kWindowLooks);
    // The language changes only after the other pictures are done, and before the factories below
    // build their studios.
    run(localeProvider().setLocale(QStringLiteral("ur")));
    const Look urdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("label_studio"), [] { return new BarcodeStudioScreen; }, {}, urdu);
    renderLooks(
        QStringLiteral("label_studio_settings"), [] { return new BarcodeStudioScreen; },
        [](QWidget& w) -> QWidget* {
            w.findChild<QTabBar*>("labelStudioTabs")->setCurrentIndex(1);
            settle();
            return nullptr;
        },
        std::span(urdu, 1));
}

} // namespace
} // namespace tv
