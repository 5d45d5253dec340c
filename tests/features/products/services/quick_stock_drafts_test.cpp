// The quick stock entry's drafts: what a card starts with, what a save writes from the typed
// texts, and a typed stock that is not written over a figure that moved after it was typed.
#include "features/products/services/quick_stock_drafts.h"

#include "support/money_printer.h"
#include "support/qt_text_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Only id and stock differ between the products. No wholesale price is set, which the first test
// expects to show as "0", and the name made from the id is what the list of unreadable fields
// reports.
ProductModel draftProduct(const char* id, double stock)
{
    ProductModel p;
    p.id = QString::fromLatin1(id);
    p.name = QStringLiteral("Item ") + p.id;
    p.stockQuantity = stock;
    p.purchasePrice = Money::fromRupees(1400);
    p.sellingPrice = Money::fromPaisas(139950);
    p.lowStockThreshold = 2.5;
    p.rackLocation = QStringLiteral("A1");
    p.barcode = QStringLiteral("8960011223344");
    return p;
}

// initialText is what a field shows before anything is typed: whole prices without decimals,
// 1399.50 with two, and the threshold of 2.5 as "3". That rounding is for display only; the save
// test checks that the product keeps its 2.5.
TEST(QuickStockDraftsTest, ACardStartsWithTheProductsFigures)
{
    const ProductModel p = draftProduct("a", 12);
    struct Case {
        DraftField field;
        const char* text;
    };
    for (const Case& c : {Case{DraftField::cost, "1400"}, Case{DraftField::retail, "1399.50"}, Case{DraftField::wholesale, "0"},
                          Case{DraftField::stock, "12"}, Case{DraftField::lowAlert, "3"}, Case{DraftField::rack, "A1"},
                          Case{DraftField::barcode, "8960011223344"}}) {
        SCOPED_TRACE(int(c.field));
        EXPECT_EQ(QuickStockDrafts::initialText(p, c.field), c.text);
    }
    ProductModel bare;
    EXPECT_EQ(QuickStockDrafts::initialText(bare, DraftField::rack), "");
    // Adding a half and rounding down would give -2 here, so the negative value tells the two ways
    // of rounding apart.
    bare.lowStockThreshold = -2.5;
    EXPECT_EQ(QuickStockDrafts::initialText(bare, DraftField::lowAlert), "-3") << "halves away from zero";
}

// The path of a save: edit keeps the typed texts, collect makes records from them and the products
// passed in, and saved drops the drafts that were written.
TEST(QuickStockDraftsTest, ASaveWritesWhatWasTypedAndKeepsTheRest)
{
    const ProductModel a = draftProduct("a", 12);
    const ProductModel b = draftProduct("b", 5);
    const ProductModel untouched = draftProduct("c", 7);
    QuickStockDrafts drafts;
    EXPECT_EQ(drafts.changedCount(), 0);
    // The text is kept with its spaces, as the card must show what was typed; it is trimmed and
    // read as a number only by collect.
    drafts.edit(a, DraftField::stock, " 10 ");
    drafts.edit(a, DraftField::retail, "1650");
    drafts.edit(a, DraftField::rack, "  ");
    drafts.edit(b, DraftField::cost, "abc");
    drafts.edit(b, DraftField::barcode, " 123 ");
    // Products are counted, not fields: five edits on two products make 2.
    EXPECT_EQ(drafts.changedCount(), 2);
    QStringList changed = drafts.changedIds();
    // Sorted because the test does not rely on the order in which the ids come.
    changed.sort();
    EXPECT_EQ(changed, (QStringList{a.id, b.id})) << "what a save reads from the file";
    EXPECT_EQ(drafts.text(a, DraftField::stock), " 10 ");
    EXPECT_EQ(drafts.text(a, DraftField::cost), "1400") << "a field not typed into shows the product";

    // The records follow the order of the products passed in, without the one that was never
    // edited.
    const QuickStockDrafts::Save save = drafts.collect({a, untouched, b});
    ASSERT_EQ(save.records.size(), 2);
    const ProductModel& savedA = save.records[0];
    EXPECT_EQ(savedA.stockQuantity, 10);
    EXPECT_EQ(savedA.sellingPrice, Money::fromRupees(1650));
    EXPECT_EQ(savedA.rackLocation, "A1") << "an empty rack keeps the old one";
    EXPECT_EQ(savedA.lowStockThreshold, 2.5) << "a threshold not typed into is not rounded";
    const ProductModel& savedB = save.records[1];
    EXPECT_EQ(savedB.purchasePrice, Money::fromRupees(1400)) << "letters keep the old price";
    EXPECT_EQ(savedB.barcode, "123");
    EXPECT_EQ(savedB.stockQuantity, 5);
    // Only the letters in the price are reported. The blank rack also kept its old value, but is
    // not listed as unreadable, and b is still saved with its new barcode.
    ASSERT_EQ(save.unreadable.size(), 1);
    EXPECT_EQ(save.unreadable[0].product, b.name);
    EXPECT_EQ(save.unreadable[0].field, DraftField::cost);
    EXPECT_TRUE(save.staleStock.isEmpty());

    drafts.saved(save.submitted);
    EXPECT_EQ(drafts.changedCount(), 0);
    EXPECT_TRUE(drafts.changedIds().isEmpty());
    EXPECT_EQ(drafts.text(a, DraftField::stock), "12") << "a saved card shows the store's figures again";
}

// The draft remembers the stock of 12 that "20" was typed over. collect compares it with the
// product it is given, now at 9, so the stock is held back and the id reported, while the other
// typed fields go through.
TEST(QuickStockDraftsTest, ATypedStockIsNotWrittenOverAFigureThatMovedSince)
{
    const ProductModel opened = draftProduct("a", 12);
    QuickStockDrafts drafts;
    drafts.edit(opened, DraftField::stock, "20");
    drafts.edit(opened, DraftField::retail, "1500");
    ProductModel sold = opened;
    sold.stockQuantity = 9; // a sale of 3 at the counter meanwhile
    const QuickStockDrafts::Save save = drafts.collect({sold});
    ASSERT_EQ(save.records.size(), 1);
    EXPECT_EQ(save.records[0].stockQuantity, 9) << "the sale stays";
    EXPECT_EQ(save.records[0].sellingPrice, Money::fromRupees(1500)) << "the price is still written";
    EXPECT_EQ(save.staleStock, QStringList{"a"});

    // Only the stock draft of these products is dropped. Had the whole draft gone, the typed price
    // would be lost.
    drafts.dropStock(save.staleStock);
    EXPECT_EQ(drafts.text(sold, DraftField::stock), "9") << "the card shows the new figure";
    EXPECT_TRUE(drafts.isChanged("a")) << "the price is still to be saved";

    // A stock typed after the sale counts from the figure it was typed over.
    QuickStockDrafts fresh;
    // The figure typed over is now 9, the same as in the product given to collect, so the 20 is
    // written.
    fresh.edit(sold, DraftField::stock, "20");
    EXPECT_EQ(fresh.collect({sold}).records[0].stockQuantity, 20);
}

// submitted holds the texts as collect read them. saved drops a draft only if it is still that
// text, so the 1550 typed after the 1500 was collected stays to be saved.
TEST(QuickStockDraftsTest, AnEditMadeWhileTheSaveRanStaysChanged)
{
    const ProductModel a = draftProduct("a", 12);
    QuickStockDrafts drafts;
    drafts.edit(a, DraftField::retail, "1500");
    const QuickStockDrafts::Save save = drafts.collect({a});
    // The order matters: this edit falls between collect and saved, as when the user goes on
    // typing during a save.
    drafts.edit(a, DraftField::retail, "1550");
    drafts.saved(save.submitted);
    EXPECT_TRUE(drafts.isChanged("a"));
    EXPECT_EQ(drafts.text(a, DraftField::retail), "1550");
}

} // namespace
} // namespace tv
