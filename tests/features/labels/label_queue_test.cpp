// The label studio's queue: adding and the row buttons, queueing the stock list, the opening
// entry, the search and the strip-size summary.
#include "features/labels/services/label_queue.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

ProductModel item(const char* id, double stock, const char* name = nullptr)
{
    ProductModel p;
    p.id = QString::fromUtf8(id);
    p.name = QString::fromUtf8(name ? name : id);
    p.stockQuantity = stock;
    return p;
}

ProductVariation variation(const char* id)
{
    ProductVariation v;
    v.id = QString::fromUtf8(id);
    v.name = QString::fromUtf8(id);
    return v;
}

QList<int> copiesOf(const LabelQueue& q)
{
    QList<int> out;
    for (const BarcodePrintQueueItem& i : q.items())
        out << i.copies;
    return out;
}

TEST(LabelQueueTest, AddingAndTheRowButtonsKeepOneEntryPerLabel)
{
    LabelQueue q;
    const ProductModel shirt = item("shirt", 3);
    // Rows are told apart by product and variation together: red, plain, plain, red, blue gives
    // red 2, plain 2, blue 1, in the order first added. The row buttons take a row's index.
    q.add(shirt, variation("red"));
    q.add(shirt);
    q.add(shirt);
    q.add(shirt, variation("red"));
    q.add(shirt, variation("blue"));
    EXPECT_EQ(copiesOf(q), (QList<int>{2, 2, 1})) << "a product once plain and once per variation";
    q.minus(2);
    EXPECT_EQ(copiesOf(q), (QList<int>{2, 2})) << "one copy less of one copy removes the row";
    // From 2 copies, 600 more stop at the limit of 500.
    for (int i = 0; i < 600; ++i)
        q.plus(0);
    EXPECT_EQ(q.items()[0].copies, 500);
    q.minus(0);
    EXPECT_EQ(q.items()[0].copies, 499);
    EXPECT_EQ(q.totalCopies(), 501);
}

TEST(LabelQueueTest, QueueAllMatchesTheStockAndSkipsWhatIsQueued)
{
    LabelQueue q;
    // The shirt is queued under a variation, yet queueAll passes over the whole product, so its 1
    // copy stays and its stock of 3 is not used. The others get their stock cut to a whole number
    // and held between 1 and 50.
    q.add(item("shirt", 3), variation("red"));
    q.queueAll({item("shirt", 3), item("rice", 80), item("salt", 0.5), item("oil", -4), item("tea", 12.7)});
    EXPECT_EQ(copiesOf(q), (QList<int>{1, 50, 1, 1, 12}));
    q.queueAll({item("rice", 80)});
    EXPECT_EQ(q.items().size(), 5) << "queued already";

    struct Opening {
        double stock;
        int copies;
    };
    // Unlike queueAll, the opening entry does not cap a large stock: above 50 it falls back to a
    // single copy, so 50 gives 50 but 80 gives 1.
    for (const Opening o : {Opening{12.7, 12}, Opening{0, 1}, Opening{0.5, 1}, Opening{80, 1}, Opening{50, 50}}) {
        SCOPED_TRACE(o.stock);
        EXPECT_EQ(LabelQueue::openingEntry(item("x", o.stock)).copies, o.copies);
    }
}

TEST(LabelQueueTest, TheSummaryGivesTheStripOrTheSheet)
{
    struct Case {
        const char* what;
        const char* mode;
        double width, height;
        int columns;
        double gapX, gapY, margin;
        int copies;
        QString shown;
    };
    // A strip is as wide as its labels, the gaps between them and both margins: 2 x 33 + 2 + 2 x
    // 1.5 = 71. Each further row adds a label and a vertical gap, 46 + 6 x 43 = 304 for seven, and
    // five labels in two columns take three rows. The label sizes in front are cut, not rounded.
    const Case cases[] = {
        {"one column roll", "dynamic_roll", 68, 40, 1, 2, 3, 2, 7, "68x40 mm · Dynamic Roll (72×304mm strip)"},
        {"two-up roll", "dynamic_roll", 33, 24, 2, 2, 3, 1.5, 5, "33x24 mm · Dynamic Roll (71×83mm strip)"},
        {"an empty queue counts one label", "dynamic_roll", 68, 40, 1, 2, 3, 2, 0, "68x40 mm · Dynamic Roll (72×46mm strip)"},
        {"thermal roll", "thermal_roll", 50.6, 30.9, 1, 2, 2, 2, 3, "50x30 mm • Thermal Roll"},
        {"anything else is a sheet", "sheet?", 63.5, 33.9, 3, 2.5, 1.5, 6, 3, "63x33 mm • A4 Sheet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BarcodeSettingsModel s;
        s.pageMode = QString::fromUtf8(c.mode);
        s.labelWidthMm = c.width;
        s.labelHeightMm = c.height;
        s.columnsCount = c.columns;
        s.horizontalGapMm = c.gapX;
        s.verticalGapMm = c.gapY;
        s.pageMarginMm = c.margin;
        LabelQueue q;
        // The strip follows the copies, not the queue's rows: one row holds them all, the first
        // from add and the rest from plus.
        if (c.copies > 0) {
            q.add(item("a", 1));
            for (int i = 1; i < c.copies; ++i)
                q.plus(0);
        }
        EXPECT_EQ(q.sizeSummary(s).filled(), c.shown);
    }
}

TEST(LabelQueueTest, PreviewEntry)
{
    ProductModel soap = item("soap", 5, "Lux Soap");
    ProductModel rice = item("rice", 5, "Basmati");
    const QList<ProductModel> all{soap, rice};

    LabelQueue q;
    const BarcodeSettingsModel s = BarcodeSettingsModel::defaults("b1");
    // The queue comes first, then the product list, then a made-up sample; rice is shown once
    // queued although soap heads the list.
    EXPECT_EQ(q.previewEntry({}, s).product.name, "Sample Item Label");
    EXPECT_EQ(q.previewEntry(all, s).product.id, "soap");
    q.add(rice);
    EXPECT_EQ(q.previewEntry(all, s).product.id, "rice");
}

} // namespace
} // namespace tv
