// The counter's category rail: its order, which tiles have actions, and where the selection goes
// when a category is added, renamed or deleted.
#include "features/pos/widgets/counter_category_rail.h"
#include "features/pos/widgets/counter_product_filter.h"
#include "features/products/models/item_attribute_model.h"
#include "features/products/state/item_attributes_notifier.h"
#include "ui/features/products/products_screen_fixture.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <QtWidgets/QAbstractButton>

#include <algorithm>

namespace tv {
namespace {

using namespace test;

// Drives the counter's category rail through its own methods and its add dialog, then reads the
// result back from the tiles and from the selected category. The tests that check the list and the
// selection run each asynchronous change to its end before reading the rail again. What a tile is
// comes from two dynamic properties, its name and whether it is one of the counter's own. Two
// further tests check how a tile's text is fitted to its width and that the rail can be painted
// under a style sheet that sizes fonts in pixels.
class CounterCategoryRailTest : public test::ProductsScreenTest<CounterCategoryRail> {
protected:
    // Called by the test rather than from SetUp, so a test can store catalogue attributes first
    // and have the rail built with them already there.
    void open()
    {
        screen = std::make_unique<CounterCategoryRail>();
        screen->resize(84, 700);
        screen->show();
        settle();
    }
    // Reads the tiles in the order the rail returns them. A tile without the name property stands
    // as "+", which is how the add tile is told from the categories.
    QStringList railNames() const
    {
        QStringList names;
        for (QAbstractButton* tile : screen->tiles())
            names << (tile->property("railName").isValid() ? tile->property("railName").toString() : QStringLiteral("+"));
        return names;
    }
    // Keeps the rail's order, not the order in which the names were added. A tile without the
    // property reads as false and is left out.
    QStringList customNames() const
    {
        QStringList names;
        for (QAbstractButton* tile : screen->tiles())
            if (tile->property("railCustom").toBool())
                names << tile->property("railName").toString();
        return names;
    }
};

TEST_F(CounterCategoryRailTest, TheRailListsAllThenTheSortedUnionThenTheAddTile)
{
    ASSERT_TRUE(run(itemAttributesProvider().addAttribute(AttributeType::category, QStringLiteral("Zebra"), std::nullopt)));
    ASSERT_TRUE(run(itemAttributesProvider().addAttribute(AttributeType::category, QStringLiteral("apple"), std::nullopt)));
    ASSERT_TRUE(run(itemAttributesProvider().addAttribute(AttributeType::category, QStringLiteral("Milk"), std::nullopt)));
    ASSERT_TRUE(run(itemAttributesProvider().addAttribute(AttributeType::brand, QStringLiteral("Brandy"), std::nullopt)));
    open();
    // Milk is already a catalogue category, so this puts the name on both lists. Biscuits exists
    // on the counter's list alone.
    run(screen->addPosCategory(QStringLiteral("Milk")));
    run(screen->addPosCategory(QStringLiteral("Biscuits")));
    const QStringList names = railNames();
    // The six are All, Biscuits, Milk, Zebra, apple and the add tile. The check is a lower bound,
    // so further categories would not fail it, and it stops the test before the slicing below
    // works on too short a list.
    ASSERT_GE(names.size(), 6);
    EXPECT_EQ(names.first(), QStringLiteral("All"));
    EXPECT_EQ(names.last(), QStringLiteral("+"));
    // Drops the first and the last tile, whose places are fixed, so the order is checked on the
    // categories alone.
    QStringList middle = names.mid(1, names.size() - 2);
    QStringList sorted = middle;
    // QString's own comparison goes by code unit and ignores the locale, so "Zebra" (Z is 0x5A)
    // comes before "apple" (a is 0x61).
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(middle, sorted) << "plain character order";
    EXPECT_EQ(middle.count(QStringLiteral("Milk")), 1) << "a name on both lists shows once";
    EXPECT_LT(middle.indexOf(QStringLiteral("Zebra")), middle.indexOf(QStringLiteral("apple"))) << "capitals before small letters";
    EXPECT_TRUE(middle.contains(QStringLiteral("Biscuits")));
    EXPECT_FALSE(middle.contains(QStringLiteral("Brandy"))) << "a brand is no category";
    EXPECT_EQ(customNames(), (QStringList{"Biscuits", "Milk"})) << "only the counter's own have actions, Milk too";

    // Deleting takes the name off the counter's list. The tile remains because the catalogue still
    // has Milk, but it loses its custom mark and with it its actions.
    run(screen->deletePosCategory(QStringLiteral("Milk")));
    EXPECT_TRUE(railNames().contains(QStringLiteral("Milk"))) << "the catalogue's Milk stays";
    EXPECT_EQ(customNames(), (QStringList{"Biscuits"}));
}

TEST_F(CounterCategoryRailTest, AddRenameAndDeleteMoveTheSelectionByTheRules)
{
    open();
    EXPECT_EQ(screen->selectedCategory(), kAllCategories);
    // The spaces around the name are trimmed before it is stored, selected and shown in the
    // message.
    run(screen->addPosCategory(QStringLiteral("  Tea  ")));
    EXPECT_EQ(screen->selectedCategory(), QStringLiteral("Tea")) << "an added category is selected at once";
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("Category \"Tea\" added"));
    run(screen->addPosCategory(QStringLiteral("Rice")));
    // Adding Rice has just selected it, so Tea is selected again. Otherwise the rename of Rice
    // below would be a rename of the selected category.
    screen->select(QStringLiteral("Tea"));

    run(screen->renamePosCategory(QStringLiteral("Rice"), QStringLiteral("Basmati")));
    EXPECT_EQ(screen->selectedCategory(), QStringLiteral("Tea")) << "renaming another one leaves the selection";
    run(screen->renamePosCategory(QStringLiteral("Tea"), QStringLiteral("Green Tea")));
    EXPECT_EQ(screen->selectedCategory(), QStringLiteral("Green Tea")) << "the selection follows its rename";

    // Basmati is not selected here, so the selection must stay. The next deletion takes the
    // selected category itself.
    run(screen->deletePosCategory(QStringLiteral("Basmati")));
    EXPECT_EQ(screen->selectedCategory(), QStringLiteral("Green Tea"));
    run(screen->deletePosCategory(QStringLiteral("Green Tea")));
    EXPECT_EQ(screen->selectedCategory(), kAllCategories) << "deleting the selected one falls back to All";
    EXPECT_FALSE(screen->counterCategories().contains(QStringLiteral("Green Tea")));
}

TEST_F(CounterCategoryRailTest, ABlankNameKeepsTheAddDialogOpen)
{
    open();
    screen->showAddCategoryDialog();
    settle();
    auto* dialog = screen->window()->findChild<QDialog*>("addCategoryDialog");
    ASSERT_TRUE(dialog);
    // The name field has not been filled yet, so this confirms a blank name.
    QTest::mouseClick(dialog->findChild<QPushButton*>("categoryConfirm"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(dialog->isVisible()) << "nothing happens for a blank name";
    // The same dialog is used again, which shows that the refused confirm left it working.
    dialog->findChild<QLineEdit*>("categoryNameField")->setText(QStringLiteral("Snacks"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("categoryConfirm"), Qt::LeftButton);
    // The click returns before the new category is sure to be stored and selected, hence the wait.
    ASSERT_TRUE(waitUntil([this] { return screen->selectedCategory() == QLatin1String("Snacks"); }));
}

// Every line a tile writes fits its box whole: a long word takes a smaller font or an ellipsis,
// never a centred overflow that cuts its first letter.
TEST_F(CounterCategoryRailTest, ATileWritesEveryLineWithinItsBox)
{
    QFont tile;
    tile.setPixelSize(13);
    const int width = CounterCategoryRail::kWidth - 14;
    for (const char* name : {"Beverages", "Snacks", "Personal Care Items", "Stationery & Office Supplies", "Confectionery",
                             "مشروبات", "Khushbu aur Deodorant Spray", "Supercalifragilistic"}) {
        SCOPED_TRACE(name);
        const RailTileText shown = railTileText(QString::fromUtf8(name), tile, width);
        const QStringList lines = shown.text.split(u'\n');
        // The fitted text carries its own line break, so splitting at it gives the lines as they
        // are drawn, two at the most.
        EXPECT_LE(lines.size(), 2);
        EXPECT_FALSE(shown.text.isEmpty());
        // Measures with the font that was returned, not the one passed in, since a long word may
        // have been given a smaller one.
        const QFontMetrics fm(shown.font);
        for (const QString& line : lines)
            EXPECT_LE(fm.horizontalAdvance(line), width) << line.toStdString();
        EXPECT_GE(shown.font.pixelSize(), 9) << "still readable";
    }
    // A short name keeps the tile's font and stays whole.
    const RailTileText snacks = railTileText(QStringLiteral("Snacks"), tile, width);
    EXPECT_EQ(snacks.text, "Snacks");
    EXPECT_EQ(snacks.font.pixelSize(), 13);
    EXPECT_TRUE(railTileText(QStringLiteral("Beverages"), tile, width).text.startsWith(u'B')) << "the first letter stays";
}

TEST_F(CounterCategoryRailTest, TilesInAPixelSizedFontDrawWithoutANegativeSize)
{
    // The app's style sheet sizes fonts in pixels, which leaves a font no point size to scale;
    // the test main fails any test that makes Qt warn of a size at or below zero.
    open();
    screen->setStyleSheet(QStringLiteral("* { font-size: 13px; }"));
    settle();
    ASSERT_FALSE(screen->tiles().isEmpty());
    // Qt reports a point size of -1 for a font set in pixels. This proves the style sheet reached
    // the tile, without which the painting below would not test the case.
    EXPECT_EQ(screen->tiles().first()->font().pointSizeF(), -1) << "the fixture's font is sized in pixels";
    // Grabbing renders the widget at once, so the tiles' paint code runs inside this test.
    const QImage drawn = screen->grab().toImage();
    EXPECT_FALSE(drawn.isNull());
}

} // namespace
} // namespace tv
