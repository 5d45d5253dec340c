// A sale made with the keyboard alone at a full-width counter: a scanned code with a quantity
// bills its units at once, and the keys reach checkout.
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "features/pos/screens/pos_billing_screen.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/widgets/sale_tab.h"
#include "ui/features/products/products_screen_fixture.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

namespace tv {
namespace {

using namespace test;

class KeyboardSaleTest : public test::ProductsScreenTest<POSBillingScreen> {
protected:
    void SetUp() override
    {
        ProductsScreenTest::SetUp();
        cartProvider().clearCart();
    }
    void TearDown() override
    {
        cartProvider().clearCart();
        ProductsScreenTest::TearDown();
    }
};

TEST_F(KeyboardSaleTest, AScanWithAQuantityThenTheKeysReachCheckout)
{
    const ProductModel chai = addListed("Chai", 50, [](ProductModel& p) {
        p.barcode = QStringLiteral("89600123");
        p.sellingPrice = Money::fromRupees(150);
    });
    screen = std::make_unique<POSBillingScreen>();
    screen->resize(1366, 768);
    screen->show();
    screen->activateWindow();
    settle();
    QLineEdit* search = screen->saleTab()->searchField();
    ASSERT_TRUE(search);
    search->setFocus();
    settle();

    // A keyboard-wedge scanner types into the focused field and ends with Enter.
    QTest::keyClicks(search, QStringLiteral("5*89600123"));
    QTest::keyClick(search, Qt::Key_Return);
    settle();
    ASSERT_EQ(cartProvider().state().lines.size(), 1);
    EXPECT_EQ(cartProvider().state().quantityForProduct(chai.id), 5) << "5*code bills five";
    EXPECT_TRUE(search->text().isEmpty()) << "the field is ready for the next scan";

    QTest::keyClicks(search, QStringLiteral("2*89600123"));
    QTest::keyClick(search, Qt::Key_Return);
    settle();
    EXPECT_EQ(cartProvider().state().quantityForProduct(chai.id), 7);

    // Tab walks to a checkout button; Space presses it.
    bool reached = false;
    for (int step = 0; step < 60 && !reached; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QWidget* focused = QApplication::focusWidget();
        reached = focused && (focused->objectName() == "saleCheckout" || focused->objectName() == "liveCartCheckout");
    }
    ASSERT_TRUE(reached) << "a checkout button takes the keyboard's focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    EXPECT_EQ(routerProvider().location(), "/cart_checkout");
}

} // namespace
} // namespace tv
