// The stock figures read the file again after a write the product store publishes, and not after
// a publish that wrote nothing (a reload of the same products).
#include "ui/features/products/products_screen_fixture.h"

#include <QtWidgets/QWidget>

namespace tv {
namespace {

using StockFiguresFollowTest = test::ProductsScreenTest<QWidget>;

TEST_F(StockFiguresFollowTest, OnlyAPublishThatWroteTheFileReadsTheFiguresAgain)
{
    StockFiguresNotifier& figures = stockFiguresProvider(AppContext::current().scope());
    addListed("Lux Soap", 4);
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded() && figures.state().value->value == Money::fromRupees(1000); }));
    bool readAgain = false;
    const QMetaObject::Connection watching =
        QObject::connect(&figures, &Notifier::changed, &figures, [&] { readAgain = readAgain || figures.state().isLoading(); });

    test::run(productsProvider().loadProducts());
    EXPECT_FALSE(readAgain) << "a reload that wrote nothing";

    addListed("Dates 1kg", 2);
    EXPECT_TRUE(readAgain) << "a product saved here";
    QObject::disconnect(watching);
    EXPECT_TRUE(test::waitUntil([&] { return figures.state().loaded() && figures.state().value->value == Money::fromRupees(1500); }));
}

} // namespace
} // namespace tv
