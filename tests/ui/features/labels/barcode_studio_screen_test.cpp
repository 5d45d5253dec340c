// The label studio: where its panes stand, the queue and its buttons, the preview that follows
// the settings, the test scan, a barcode for a product without one, and the empty-queue refusal.
#include "features/labels/screens/barcode_studio_screen.h"
#include "features/labels/state/barcode_settings_notifier.h"
#include "features/labels/widgets/barcode_preview_label.h"
#include "features/labels/widgets/label_preview_card.h"
#include "features/labels/widgets/label_settings_pane.h"
#include "ui/features/products/products_screen_fixture.h"

#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"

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

class BarcodeStudioScreenTest : public ProductsScreenTest<BarcodeStudioScreen> {
protected:
    void SetUp() override
    {
        ProductsScreenTest::SetUp();
        run(barcodeSettingsProvider().loadSettings(false));
    }
    BarcodeStudioScreen& open(std::optional<ProductModel> product = std::nullopt, int width = 1366, int height = 768)
    {
        screen = std::make_unique<BarcodeStudioScreen>(product);
        screen->resize(width, height);
        screen->show();
        settle();
        return *screen;
    }
    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return screen ? screen->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    QString text(const char* name) const
    {
        auto* label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    QList<int> copies() const
    {
        QList<int> out;
        for (const BarcodePrintQueueItem& item : screen->queue().items())
            out << item.copies;
        return out;
    }
    static BarcodeSettingsModel settings() { return barcodeSettingsProvider().state(); }
};

TEST_F(BarcodeStudioScreenTest, ThePanesStandSideBySideFrom960PixelsAndAsTabsBelow)
{
    // The width is the studio's own, inside the desktop frame's sidebar on wide windows.
    struct Case {
        int width;
        bool sideBySide;
    };
    for (const Case c : {Case{1366, true}, Case{1100, false}, Case{849, false}, Case{400, false}}) {
        SCOPED_TRACE(c.width);
        BarcodeStudioScreen& s = open(std::nullopt, c.width);
        EXPECT_EQ(s.isSideBySide(), c.sideBySide);
        EXPECT_EQ(find("labelStudioContent")->width() >= BarcodeStudioScreen::kSideBySideWidth, c.sideBySide);
        auto* queue = find("labelQueueScroll");
        auto* pane = find("labelSettingsScroll");
        auto* tabs = find<QTabBar>("labelStudioTabs");
        ASSERT_TRUE(queue && pane && tabs);
        EXPECT_EQ(tabs->isVisible(), !c.sideBySide);
        if (c.sideBySide) {
            EXPECT_TRUE(queue->isVisible() && pane->isVisible());
            EXPECT_NEAR(double(queue->width()) / pane->width(), 5.0 / 4.0, 0.1);
        } else {
            EXPECT_TRUE(queue->isVisible());
            EXPECT_FALSE(pane->isVisible());
            tabs->setCurrentIndex(1);
            settle();
            EXPECT_FALSE(queue->isVisible());
            EXPECT_TRUE(pane->isVisible());
        }
    }
}

TEST_F(BarcodeStudioScreenTest, LooksRightInEveryWindowAndInUrdu)
{
    addListed("Basmati Rice 5kg", 12, [](ProductModel& p) { p.barcode = QStringLiteral("8964000123459"); });
    addListed("Lux Soap", 40, [](ProductModel& p) { p.sku = QStringLiteral("LUX-01"); });
    renderLooks(
        QStringLiteral("label_studio"), [] { return new BarcodeStudioScreen; },
        [](QWidget& w) -> QWidget* {
            auto& s = static_cast<BarcodeStudioScreen&>(w);
            for (const ProductModel& p : productsProvider().state().products)
                s.addProductToQueue(p);
            settle();
            return nullptr;
        },
        kWindowLooks);
}

} // namespace
} // namespace tv
