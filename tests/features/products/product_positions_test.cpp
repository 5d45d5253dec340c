// Finding a product's place in the list by its id: the first of a repeated id, none for an id
// the list lacks, and the same places once only stock moved.
#include "features/products/services/product_positions.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(ProductPositionsTest, FindsTheFirstPlaceOfEachId)
{
    QList<ProductModel> list;
    for (const char* id : {"milk", "tea", "rice", "tea", "sugar"}) {
        ProductModel p;
        p.id = QString::fromLatin1(id);
        list.append(p);
    }
    for (int i = 0; i < 3000; ++i) {
        ProductModel p;
        p.id = QStringLiteral("item-%1").arg(i);
        list.append(p);
    }
    const ProductPositions positions = ProductPositions::of(list);
    EXPECT_EQ(positions.find(list, QStringLiteral("milk")), 0);
    EXPECT_EQ(positions.find(list, QStringLiteral("tea")), 1) << "the first of two";
    EXPECT_EQ(positions.find(list, QStringLiteral("sugar")), 4);
    EXPECT_EQ(positions.find(list, QStringLiteral("item-2999")), 3004);
    EXPECT_EQ(positions.find(list, QStringLiteral("Milk")), -1);
    EXPECT_EQ(positions.find(list, QString()), -1);
    list[2].stockQuantity = 7;
    EXPECT_EQ(positions.find(list, QStringLiteral("rice")), 2);
    EXPECT_EQ(positions.find(list.mid(0, 2), QStringLiteral("rice")), -1) << "a shorter list than the table's";
}

} // namespace
} // namespace tv
