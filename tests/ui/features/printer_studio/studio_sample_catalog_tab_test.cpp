// The studio's "Test Items (39–400)" tab: the count card, the slider and chips that set the
// preview's count, the catalogue's search numbered from 1, the add and edit dialog storing
// through the store, a full catalogue of 400, and its pictures.
#include "studio_screen_fixture.h"

#include "features/printer_studio/widgets/studio_sample_catalog_tab.h"
#include "features/printer_studio/widgets/studio_sample_list.h"
#include "features/printer_studio/widgets/studio_sample_product_dialog.h"

#include "core/utils/async.h"
#include "core/services/preferences.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "l10n/currency_notifier.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

namespace tv::test {
namespace {

class StudioCatalogTabTest : public StudioScreenTest {
protected:
    StudioSampleCatalogTab& openTab(int width = 1366, int height = 768)
    {
        open(width, height);
        screen->selectTab(PrinterStudioScreen::Tab::catalog);
        settleLayout();
        return *find<StudioSampleCatalogTab>("StudioSampleCatalogTab");
    }
    StudioSampleList& list() { return *find<StudioSampleList>("studioCatalogList"); }
    static QStringList names(const StudioSampleList& l)
    {
        QStringList out;
        for (const PrinterSampleProduct& p : l.rows())
            out << p.name;
        return out;
    }
    StudioSampleProductDialog* dialog()
    {
        StudioSampleProductDialog* found = nullptr;
        waitUntil([&] {
            found = find<StudioSampleProductDialog>("studioSampleProductDialog");
            return found && found->isVisible();
        });
        return found;
    }
    static void type(StudioSampleProductDialog* d, const char* field, const QString& text)
    {
        d->findChild<LabeledField*>(QLatin1String(field))->setText(text);
    }
    static QString fieldText(StudioSampleProductDialog* d, const char* field) { return d->findChild<LabeledField*>(QLatin1String(field))->text(); }
    void clickEdit(int row)
    {
        StudioSampleList& l = list();
        auto* tab = find<StudioSampleCatalogTab>("StudioSampleCatalogTab");
        tab->ensureWidgetVisible(&l);
        const QPoint at = l.editButtonRect(row).center();
        tab->ensureVisible(l.mapTo(tab->widget(), at).x(), l.mapTo(tab->widget(), at).y());
        QTest::mouseClick(&l, Qt::LeftButton, {}, at);
    }
};

TEST_F(StudioCatalogTabTest, TheCountCardAndItsControls)
{
    StudioSampleCatalogTab& tab = openTab();
    EXPECT_EQ(text("studioCatalogCount"), "Test Bill Products: 39 / 400");
    EXPECT_EQ(text("studioCatalogEstimate"),
              QStringLiteral("Est. Length: %1 mm").arg(store().state().estimateOutputDimensions(39).lengthMm, 0, 'f', 0));
    EXPECT_EQ(tab.countSlider()->minimum(), 1);
    EXPECT_EQ(tab.countSlider()->maximum(), 400);
    EXPECT_EQ(tab.countSlider()->value(), 39);
    QStringList chipTexts;
    for (KitButton* chip : tab.countChips())
        chipTexts << chip->text();
    EXPECT_EQ(chipTexts, QStringList({"5 items", "15 items", "39 items", "100 items", "200 items", "400 items"}));
    EXPECT_EQ(tab.countChips()[2]->kind(), ButtonKind::filled) << "39 is chosen";

    // Every slider step shows at once; the count is written once the steps settle.
    const auto storedCount = [this] {
        const auto text = context().preferences().getString(PrinterStudioNotifier::prefsKey(store().state().businessId));
        return text ? QJsonDocument::fromJson(text->toUtf8()).object().value("preview_product_count").toInt() : 0;
    };
    const int before = storedCount();
    for (int value : {40, 41, 42, 57})
        tab.countSlider()->setValue(value);
    ASSERT_TRUE(profileBecomes([](const auto& p) { return p.previewProductCount == 57; }));
    settle();
    EXPECT_EQ(storedCount(), before) << "nothing is written while the slider moves";
    EXPECT_TRUE(store().hasPendingWrite());
    clock.advance(PrinterStudioNotifier::kLiveWriteDelay);
    settle();
    EXPECT_FALSE(store().hasPendingWrite());
    EXPECT_EQ(storedCount(), 57);
    EXPECT_EQ(store().state().previewProductCount, 57);
    EXPECT_EQ(text("studioCatalogCount"), "Test Bill Products: 57 / 400");
    EXPECT_EQ(list().rows().size(), 57);
    EXPECT_EQ(text("studioCountBadge").left(16), "Total Items: 57 ");

    find<QAbstractButton>("studioCatalogChip100")->click();
    ASSERT_TRUE(profileBecomes([](const auto& p) { return p.previewProductCount == 100; }));
    EXPECT_EQ(tab.countSlider()->value(), 100);
    EXPECT_EQ(tab.countChips()[3]->kind(), ButtonKind::filled);
    EXPECT_EQ(tab.countChips()[2]->kind(), ButtonKind::outlined);

    find<QAbstractButton>("studioCatalogStore400")->click();
    ASSERT_TRUE(profileBecomes([](const auto& p) { return p.sampleCatalog.size() == 400 && p.previewProductCount == 400; }));
    EXPECT_EQ(list().rows().size(), 400);
    EXPECT_TRUE(list().findChildren<QWidget*>().isEmpty()) << "rows are painted, not widgets";
    find<QAbstractButton>("studioCatalogReset39")->click();
    ASSERT_TRUE(profileBecomes([](const auto& p) { return p.sampleCatalog.size() == 39 && p.previewProductCount == 39; }));

    PrinterStudioSettingsModel sheets = store().state();
    sheets.isContinuousRoll = false;
    store().updateLive(sheets);
    EXPECT_EQ(text("studioCatalogEstimate"), QStringLiteral("Est. Sheets: %1 Page(s)").arg(sheets.estimateOutputDimensions(39).pages));
}

TEST_F(StudioCatalogTabTest, SearchIgnoresLetterCaseAndNumbersFromOne)
{
    StudioSampleCatalogTab& tab = openTab();
    const QStringList tea{"Black Tea 475g", "Green Tea 30 Bags", "Instant Coffee 100g", "Tea Whitener 400g", "Cream Biscuits Family"};
    for (const char* typed : {"tea", "TEA", "  Tea "}) {
        SCOPED_TRACE(typed);
        tab.searchField()->setText(QString::fromLatin1(typed));
        EXPECT_EQ(names(list()), tea) << "by name, category (Tea & Coffee) or brand (Tea Time)";
        EXPECT_EQ(list().rowTexts(0)[0], "1");
        EXPECT_EQ(list().rowTexts(4)[0], "5");
    }
    const QString symbol = currencyProvider().state().symbol();
    EXPECT_EQ(list().rowTexts(1), QStringList({"2", "Green Tea 30 Bags", "Highland • Tea & Coffee • Rack A3 • Qty 1 × " + symbol + " 390.00",
                                              symbol + " 390.00"}));
    tab.searchField()->setText(QStringLiteral("zzz"));
    EXPECT_TRUE(list().rows().isEmpty());
    tab.searchField()->clear();
    EXPECT_EQ(list().rows().size(), 39);
}

TEST_F(StudioCatalogTabTest, AddAndEditThroughTheDialog)
{
    openTab();
    find<QAbstractButton>("studioCatalogAdd")->click();
    StudioSampleProductDialog* add = dialog();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->titleLabel()->text(), "Add Sample Product");
    EXPECT_TRUE(add->nameField()->lineEdit()->hasFocus());
    EXPECT_EQ(fieldText(add, "studioProductBrand"), "Custom Brand");
    EXPECT_EQ(fieldText(add, "studioProductRate"), "150");
    // No name: Save does nothing and the dialog stays.
    add->saveButton()->click();
    settle();
    EXPECT_TRUE(add->isVisible());
    EXPECT_EQ(store().state().sampleCatalog.size(), 39);

    type(add, "studioProductName", QStringLiteral("  Khalid's Special Chai  "));
    type(add, "studioProductBrand", QString());
    type(add, "studioProductQty", QStringLiteral("0"));
    type(add, "studioProductRate", QStringLiteral("abc"));
    add->saveButton()->click();
    ASSERT_TRUE(profileBecomes([](const auto& p) { return p.sampleCatalog.size() == 40; }));
    const PrinterSampleProduct added = store().state().sampleCatalog.first();
    EXPECT_TRUE(added.id.startsWith("custom_"));
    EXPECT_EQ(added.name, "Khalid's Special Chai");
    EXPECT_EQ(added.brand, "Generic");
    EXPECT_EQ(added.qty, 0.1);
    EXPECT_EQ(added.rate, Money());
    settle();
    EXPECT_EQ(list().rows().first().name, "Khalid's Special Chai") << "a new product goes first";

    // Editing the second row replaces it in place.
    clickEdit(1);
    StudioSampleProductDialog* edit = dialog();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->titleLabel()->text(), "Edit Sample Product");
    EXPECT_EQ(fieldText(edit, "studioProductName"), "Mineral Water 1.5L");
    EXPECT_EQ(fieldText(edit, "studioProductQty"), "2");
    type(edit, "studioProductRate", QStringLiteral("125"));
    edit->saveButton()->click();
    ASSERT_TRUE(profileBecomes([](const auto& p) { return p.sampleCatalog[1].rate == Money::fromRupees(125); }));
    EXPECT_EQ(store().state().sampleCatalog[1].name, "Mineral Water 1.5L");
    EXPECT_EQ(store().state().sampleCatalog.size(), 40);

    // Cancel changes nothing.
    clickEdit(2);
    StudioSampleProductDialog* cancelled = dialog();
    ASSERT_NE(cancelled, nullptr);
    type(cancelled, "studioProductName", QStringLiteral("Changed"));
    cancelled->cancelButton()->click();
    settle();
    EXPECT_EQ(store().state().sampleCatalog[2].name, "Cola Drink 1.5L");
}

TEST_F(StudioCatalogTabTest, AFullCatalogueTakesEditsButNoNewProduct)
{
    StudioSampleCatalogTab& tab = openTab();
    find<QAbstractButton>("studioCatalogStore400")->click();
    ASSERT_TRUE(profileBecomes([](const auto& p) { return p.sampleCatalog.size() == 400; }));
    settle();

    // What "Add Custom Product" runs, awaited to its end.
    QCoro::Task<> adding = tab.editProduct(std::nullopt);
    StudioSampleProductDialog* add = dialog();
    ASSERT_NE(add, nullptr);
    type(add, "studioProductName", QStringLiteral("One Too Many"));
    add->saveButton()->click();
    run(std::move(adding));
    EXPECT_EQ(store().state().sampleCatalog.size(), 400);
    EXPECT_FALSE(names(list()).contains("One Too Many"));

    clickEdit(5);
    StudioSampleProductDialog* edit = dialog();
    ASSERT_NE(edit, nullptr);
    type(edit, "studioProductName", QStringLiteral("Edited Sixth"));
    edit->saveButton()->click();
    ASSERT_TRUE(profileBecomes([](const auto& p) { return p.sampleCatalog[5].name == "Edited Sixth"; }));
    EXPECT_EQ(store().state().sampleCatalog.size(), 400);
}

TEST_F(StudioCatalogTabTest, TheListIsDrivenByTheKeyboard)
{
    openTab();
    StudioSampleList& l = list();
    l.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&l, Qt::Key_Down);
    QTest::keyClick(&l, Qt::Key_Down);
    EXPECT_EQ(l.currentRow(), 2);
    QTest::keyClick(&l, Qt::Key_Return);
    StudioSampleProductDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(fieldText(d, "studioProductName"), "Mango Juice 1L");
    d->cancelButton()->click();
    settle();
}

TEST_F(StudioCatalogTabTest, Pictures)
{
    signIn(owner());
    const auto catalog = [](QWidget& shown) -> QWidget* {
        static_cast<PrinterStudioScreen&>(shown).selectTab(PrinterStudioScreen::Tab::catalog);
        return nullptr;
    };
    renderLooks(QStringLiteral("printer_studio_catalog"), [] { return new PrinterStudioScreen; }, catalog, kWindowLooks, kStudioAllowances);

    const auto dialogShown = [catalog](QWidget& shown) -> QWidget* {
        catalog(shown);
        auto* tab = shown.findChild<StudioSampleCatalogTab*>();
        startDetached(tab->editProduct(tab->list()->rows().first()));
        StudioSampleProductDialog* d = nullptr;
        waitUntil([&] {
            d = shown.findChild<StudioSampleProductDialog*>();
            return d && d->isVisible();
        });
        return d;
    };
    renderLooks(QStringLiteral("printer_studio_catalog_dialog"), [] { return new PrinterStudioScreen; }, dialogShown, kWindowLooks, kStudioAllowances);
}

} // namespace
} // namespace tv::test
