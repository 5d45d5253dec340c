// The counter's basket: the price arithmetic of a line and of the bill (each percentage rounded
// once, totals exact sums), the operations on lines, resuming a held bill, and the basket kept
// across a restart.
#include "features/pos/models/pos_held_bill_model.h"
#include "features/pos/state/cart_notifier.h"
#include "features/products/models/product_model.h"
#include "features/products/models/product_variation.h"

#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {
namespace {

// Checks the basket from its arithmetic up to its storage. The first tests work on plain lines and
// a plain state, where lines round on their own and the bill's discount, tax and charges are then
// taken from the subtotal. The later ones drive the notifier, which changes that state, turns it
// into a held bill and back, and keeps one basket per business. A restored notifier needs an
// active business first, so the two shop ids here are activated before the basket is fetched.
const QString kCartShop = QStringLiteral("c0000000-0000-4000-8000-0000000000c1");
const QString kCartOtherShop = QStringLiteral("c0000000-0000-4000-8000-0000000000c2");

// Takes rupees with a fraction. Expected figures go through the same conversion, so the
// comparisons are between exact Money values and not between doubles.
Money cartRs(double amount)
{
    return Money::fromDouble(amount).value();
}

// A wholesale price of 0 counts as having none, which is how the cases below reach the fallback to
// the selling price.
ProductModel cartProduct(const QString& id, double selling, double wholesale = 0)
{
    ProductModel p;
    p.id = id;
    p.name = id == "chai" ? "Chai" : "Sugar";
    p.sellingPrice = cartRs(selling);
    p.wholesalePrice = cartRs(wholesale);
    return p;
}

// The line gets no wholesale price of its own, so the wholesale tier has to look further. The key
// equals the product id, as for a product without a variation.
CartLineItem cartLine(double quantity, double retail, double discount = 0, bool percent = false)
{
    CartLineItem l;
    l.lineKey = l.productId = "chai";
    l.quantity = quantity;
    l.retailUnitPrice = cartRs(retail);
    l.discount = discount;
    l.isDiscountPercent = percent;
    return l;
}

TEST(CartArithmetic, LineTotalsRoundOnceAtTheLine)
{
    struct Case {
        const char* what;
        CartLineItem line;
        QString tier;
        std::optional<ProductModel> product;
        Money gross, discount, total;
    };
    // A custom price of 0 makes the line free, so the code must tell it from a custom price that
    // was not set. A negative one is passed over, and 2 x 100 stays 200.
    CartLineItem custom = cartLine(2, 100);
    custom.customUnitPrice = cartRs(0);
    CartLineItem negativeCustom = cartLine(2, 100);
    negativeCustom.customUnitPrice = cartRs(-5);
    // A unit of twelve pieces at 10 each gives 120. The custom price in the copy below is for the
    // whole unit, so it stays 100 and does not become 1200.
    CartLineItem dozen = cartLine(1, 10);
    dozen.unitMultiplier = 12;
    CartLineItem customDozen = dozen;
    customDozen.customUnitPrice = cartRs(100);
    CartLineItem noWholesale = cartLine(1, 50);
    // For wholesale on a line without such a price, the search goes to the product's wholesale
    // price, then its selling price, then the line's retail price: 45, 60 and 50 in the three
    // cases. Retail starts with the line's own price and turns to the product when that is 0. A
    // line discount larger than the gross is still reported whole, 80 on 50, while the total stops
    // at 0.
    const Case cases[] = {
        {"a plain line", cartLine(3, 33.33), "retail", {}, cartRs(99.99), cartRs(0), cartRs(99.99)},
        {"an amount off the whole line", cartLine(3, 100, 25), "retail", {}, cartRs(300), cartRs(25), cartRs(275)},
        {"a percent of the gross", cartLine(3, 100, 10, true), "retail", {}, cartRs(300), cartRs(30), cartRs(270)},
        // 3 x 33.33 = 99.99; 12.5 % of it is 12.49875, rounded half away from zero once: 12.50.
        {"a percent rounds to the paisa", cartLine(3, 33.33, 12.5, true), "retail", {}, cartRs(99.99), cartRs(12.5), cartRs(87.49)},
        // 0.333 kg at 10.01 is 3.33333, which is 3.33 before any discount is taken.
        {"a fractional quantity rounds the gross", cartLine(0.333, 10.01), "retail", {}, cartRs(3.33), cartRs(0), cartRs(3.33)},
        {"a discount beyond the gross floors at 0", cartLine(1, 50, 80), "retail", {}, cartRs(50), cartRs(80), cartRs(0)},
        {"a custom price of 0 is a price", custom, "retail", {}, cartRs(0), cartRs(0), cartRs(0)},
        {"a negative custom price is ignored", negativeCustom, "retail", {}, cartRs(200), cartRs(0), cartRs(200)},
        {"a tier price takes the multiplier", dozen, "retail", {}, cartRs(120), cartRs(0), cartRs(120)},
        {"a custom price does not", customDozen, "retail", {}, cartRs(100), cartRs(0), cartRs(100)},
        {"wholesale falls back to the product's", noWholesale, "wholesale", cartProduct("chai", 60, 45), cartRs(45), cartRs(0), cartRs(45)},
        {"then to its selling price", noWholesale, "wholesale", cartProduct("chai", 60, 0), cartRs(60), cartRs(0), cartRs(60)},
        {"then, without a product, to the line's retail", noWholesale, "wholesale", {}, cartRs(50), cartRs(0), cartRs(50)},
        {"retail 0 without a product is 0", cartLine(2, 0), "retail", {}, cartRs(0), cartRs(0), cartRs(0)},
        {"retail 0 takes the product's price", cartLine(2, 0), "retail", cartProduct("chai", 70), cartRs(140), cartRs(0), cartRs(140)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null pointer stands for a product that is not in the catalogue.
        const ProductModel* p = c.product ? &*c.product : nullptr;
        EXPECT_EQ(c.line.lineGross(c.tier, p), c.gross);
        EXPECT_EQ(c.line.lineDiscountAmount(c.tier, p), c.discount);
        EXPECT_EQ(c.line.lineTotal(c.tier, p), c.total);
    }
}

TEST(CartArithmetic, BillFiguresAreSumsOfRoundedLines)
{
    // Percentages have different bases. Discount and charges are taken from the full subtotal, tax
    // from what is left after the discount. With 10 % off and 17 % tax: 187.48 - 18.75 = 168.73,
    // of which 17 % is 28.6841, so 28.68, and the total is 197.41. Charges of 10 % stay 18.75 even
    // when half the bill is discounted.
    struct Case {
        const char* what;
        double discount;
        bool discountIsAmount;
        double tax;
        bool taxIsAmount;
        double charges;
        bool chargesAreAmount;
        Money billDiscount, tax_, charges_, grand;
    };
    // Subtotal 87.49 + 99.99 = 187.48.
    const Case cases[] = {
        {"nothing added", 0, false, 0, true, 0, true, cartRs(0), cartRs(0), cartRs(0), cartRs(187.48)},
        {"a bill discount in percent", 10, false, 0, true, 0, true, cartRs(18.75), cartRs(0), cartRs(0), cartRs(168.73)},
        {"a bill discount as an amount", 7.48, true, 0, true, 0, true, cartRs(7.48), cartRs(0), cartRs(0), cartRs(180)},
        {"tax in percent after the discount", 10, false, 17, false, 0, true, cartRs(18.75), cartRs(28.68), cartRs(0), cartRs(197.41)},
        {"tax as an amount", 0, false, 5, true, 0, true, cartRs(0), cartRs(5), cartRs(0), cartRs(192.48)},
        {"charges in percent before the discount", 50, false, 0, true, 10, false, cartRs(93.74), cartRs(0), cartRs(18.75), cartRs(112.49)},
        {"a full discount leaves no percent tax", 100, false, 17, false, 20, true, cartRs(187.48), cartRs(0), cartRs(20), cartRs(20)},
        {"a full discount keeps a tax amount", 100, false, 3, true, 0, true, cartRs(187.48), cartRs(3), cartRs(0), cartRs(3)},
        // A discount beyond the lines gives only what takes the bill to 0, so its figures add up.
        {"never below zero", 500, true, 0, true, 0, true, cartRs(187.48), cartRs(0), cartRs(0), cartRs(0)},
    };
    CartState cart;
    CartLineItem second = cartLine(3, 33.33);
    // Given a key of its own so that the basket holds two lines instead of two entries under
    // "chai".
    second.lineKey = second.productId = "sugar";
    cart.lines.put(cartLine(3, 33.33, 12.5, true));
    cart.lines.put(second);
    // With an empty catalogue the lines are priced at their own retail price.
    const Money subtotal = cart.computeSubtotal(QList<ProductModel>{});
    ASSERT_EQ(subtotal, cartRs(187.48)) << "the sum of the rounded line totals";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One cart serves all the cases, so the three figures and their three flags are set again
        // each time and nothing carries over from the case before.
        cart.discount = c.discount;
        cart.isDiscountAmount = c.discountIsAmount;
        cart.tax = c.tax;
        cart.isTaxAmount = c.taxIsAmount;
        cart.otherCharges = c.charges;
        cart.isOtherChargesAmount = c.chargesAreAmount;
        // Unlike a line's discount, the bill's is reported cut to the subtotal: 500 off 187.48
        // shows as 187.48.
        EXPECT_EQ(cart.billDiscountAmount(subtotal), c.billDiscount);
        EXPECT_EQ(cart.computeTaxAmount(subtotal), c.tax_);
        EXPECT_EQ(cart.otherChargesAmount(subtotal), c.charges_);
        EXPECT_EQ(cart.computeGrandTotal(subtotal), c.grand);
        if (c.grand.isPositive()) {
            EXPECT_EQ(c.grand, subtotal - c.billDiscount + c.tax_ + c.charges_) << "the grand total adds up exactly";
        }
    }
}

TEST(CartArithmetic, TheSubtotalPricesLinesFromTheCurrentCatalogue)
{
    CartState cart;
    // A retail price of 0 makes the line take its price from the list passed in. Two pieces at the
    // later price of 15 make 30; the earlier price of 10 would make 20.
    cart.lines.put(cartLine(2, 0));
    // A later product of the same id wins.
    EXPECT_EQ(cart.computeSubtotal(QList<ProductModel>{cartProduct("chai", 10), cartProduct("chai", 15)}), cartRs(30));
    EXPECT_EQ(cart.computeSubtotal(QList<ProductModel>{}), cartRs(0)) << "a product gone from the catalogue prices at 0";
}

TEST(CartLineJson, RoundTripsAndReadsItsDefaults)
{
    CartLineItem l = cartLine(1.5, 120.5, 10, true);
    l.lineKey = "chai::v1";
    l.variationId = "v1";
    l.variationName = "Large";
    l.customUnitPrice = cartRs(99.99);
    l.imeiSerial = "3520";
    EXPECT_EQ(CartLineItem::fromJson(l.toJson()), l);
    // Pins the number of stored keys, so a field added to the saved form fails here until the
    // count is raised. The round trip above then covers reading it back, provided the line sets it
    // to something other than its default.
    EXPECT_EQ(l.toJson().size(), 17);

    // The flag is the number 1 and not a JSON true, to show that it is not converted.
    const auto bare = CartLineItem::fromJson(QJsonObject{{"productId", "p9"}, {"isDiscountPercent", 1}});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->lineKey, "p9") << "the key defaults to the product id";
    EXPECT_EQ(bare->quantity, 1);
    EXPECT_EQ(bare->unitName, "Pcs");
    EXPECT_FALSE(bare->isDiscountPercent) << "only a true flag is a percent";
    QString error;
    // A key that is absent takes its default, but one of the wrong type refuses the line, and the
    // error is the name of that key.
    EXPECT_FALSE(CartLineItem::fromJson(QJsonObject{{"quantity", "two"}}, &error));
    EXPECT_EQ(error, "quantity");
}

class CartNotifierTest : public test::AppTest {
protected:
    // The base set-up has to come first, since activating a business needs the running app. The
    // basket is stored per business, so one must be active before it is restored.
    void SetUp() override
    {
        AppTest::SetUp();
        activate(kCartShop);
    }
    static void activate(const QString& id) { test::run(BusinessService::instance().setActiveBusinessId(id)); }
    // Waits for the saved basket to be read before handing out the notifier, so no test acts on a
    // state that is still loading. Callers fetch it anew after a restart and do not hold the
    // reference across one.
    CartNotifier& cart()
    {
        CartNotifier& c = cartProvider();
        test::run(c.restore());
        return c;
    }
    // Shows order, key and quantity in one list, so a line that moved or was merged wrongly fails
    // the same comparison.
    static QStringList keys(const CartState& s)
    {
        QStringList out;
        for (const CartLineItem& l : s.lines)
            out << l.lineKey + "=" + QString::number(l.quantity);
        return out;
    }
};

TEST_F(CartNotifierTest, LinesAreAddedCountedAndTakenOff)
{
    CartNotifier& c = cart();
    ProductModel chai = cartProduct("chai", 50, 40);
    chai.discountPercent = 5;
    chai.saleUnit = "Cup";
    ProductVariation large;
    large.id = "L";
    large.name = "Large";
    large.sellingPrice = cartRs(80);
    c.addProduct(chai);
    c.addProduct(cartProduct("sugar", 200), 2.5);
    c.addProduct(chai);
    c.addProduct(chai, 1, &large);
    // Adding chai again raised the quantity of its line and left it in first place. The variation
    // has the key chai::L, so it is a separate line although the product is the same.
    EXPECT_EQ(keys(c.state()), (QStringList{"chai=2", "sugar=2.5", "chai::L=1"}));
    const CartLineItem* l = c.state().lines.find("chai::L");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->name, "Chai (Large)");
    EXPECT_EQ(l->retailUnitPrice, cartRs(80));
    EXPECT_EQ(l->wholesaleUnitPrice, cartRs(40)) << "the variation has none: the product's";
    EXPECT_EQ(l->unitName, "Cup");
    EXPECT_TRUE(l->isDiscountPercent);
    // Counts across the lines of one product, 2 plain + 1 large. The total below adds the 2.5 of
    // sugar, giving 5.5.
    EXPECT_EQ(c.state().quantityForProduct("chai"), 3);
    EXPECT_EQ(c.state().totalUnitsCount(), 5.5);

    // Takes off one unit, not the whole line: sugar goes from 2.5 to 1.5, and the large chai
    // leaves because nothing remains. An unknown key changes nothing, and incrementing one does
    // not create a line.
    c.removeItem("sugar");
    c.removeItem("chai::L");
    c.removeItem("missing");
    c.incrementLine("missing");
    EXPECT_EQ(keys(c.state()), (QStringList{"chai=2", "sugar=1.5"}));
    // A copy, because find points into the state that the update replaces.
    CartLineItem edited = *c.state().lines.find("chai");
    // Taking one unit off leaves 1.3333, which is kept as 1.333.
    edited.quantity = 2.3333;
    c.updateLineItem("chai", edited);
    c.removeItem("chai");
    EXPECT_EQ(keys(c.state()), (QStringList{"chai=1.333", "sugar=1.5"})) << "kept in its place, to three decimals";
    // Taking one unit off leaves 0.0005, too little to keep, so the line goes.
    edited.quantity = 1.0005;
    c.updateLineItem("chai", edited);
    c.removeItem("chai");
    EXPECT_EQ(keys(c.state()), QStringList{"sugar=1.5"});
    edited.quantity = 0;
    // The key passed in picks the line to change, even though the edited copy was made from chai.
    // A quantity of 0 removes that line.
    c.updateLineItem("sugar", edited);
    EXPECT_TRUE(c.state().lines.isEmpty());

    // Tier names must match exactly. The capital letter makes this one unknown, and the tier stays
    // as it was.
    c.setPriceTier("Wholesale");
    EXPECT_EQ(c.state().priceTier, "retail");
    c.setPriceTier("wholesale");
    EXPECT_EQ(c.state().priceTier, "wholesale");
    c.setCustomer(QString("cust-1"));
    c.setCustomer(std::nullopt);
    EXPECT_FALSE(c.state().customerId);
}

TEST_F(CartNotifierTest, AHeldBillResumesWithItsAmounts)
{
    CartNotifier& c = cart();
    c.addProduct(cartProduct("chai", 50));
    c.addProduct(cartProduct("sugar", 200));
    c.setDiscount(10, false);
    const Money subtotal = c.state().computeSubtotal(QList<ProductModel>{});
    PosHeldBillModel hold;
    hold.id = "h1";
    hold.priceTier = "wholesale";
    hold.referenceNote = "Table 4";
    hold.customerId = "cust-9";
    // A held bill stores the discount as money, 10 % of 50 + 200 = 25, so the percentage itself is
    // not kept. That is why the flags are expected to say amount after resuming.
    hold.discount = c.state().billDiscountAmount(subtotal);
    QJsonArray lines;
    // The lines have to be exported before the basket is cleared below. Clearing it then proves
    // that what is seen afterwards came from the hold.
    for (const QJsonObject& line : c.exportLinesForHold())
        lines.append(line);
    hold.itemsJson = QString::fromUtf8(QJsonDocument(lines).toJson());
    c.clearCart();
    c.loadFromHold(hold);
    EXPECT_EQ(keys(c.state()), (QStringList{"chai=1", "sugar=1"}));
    EXPECT_EQ(c.state().discount, 25) << "ten percent of 250 comes back as its amount";
    EXPECT_TRUE(c.state().isDiscountAmount && c.state().isTaxAmount && c.state().isOtherChargesAmount);
    EXPECT_EQ(c.state().priceTier, "wholesale");
    EXPECT_EQ(c.state().heldBillId, "h1");
    EXPECT_EQ(c.state().heldBillNote, "Table 4");
    EXPECT_EQ(c.state().customerId, "cust-9");

    // The lines loaded before must not remain when the stored text gives none. The link to the
    // held bill is set all the same, so the basket still knows which hold it came from.
    for (const char* items : {"[]", "not json", "{\"a\": 1}"}) {
        SCOPED_TRACE(items);
        hold.itemsJson = items;
        c.loadFromHold(hold);
        EXPECT_TRUE(c.state().lines.isEmpty());
        EXPECT_EQ(c.state().heldBillId, "h1");
    }
    // A line that does not read ends the reading; the lines before it stay.
    hold.itemsJson = R"([{"productId":"a"}, 7, {"productId":"b","quantity":"x"}, {"productId":"c"}])";
    c.loadFromHold(hold);
    // The first entry names no quantity and gets the default of 1. The last entry is well formed
    // but stands after the break, so it is not read.
    EXPECT_EQ(keys(c.state()), QStringList{"a=1"});
    c.clearCart();
    EXPECT_FALSE(c.state().heldBillId);
}

TEST_F(CartNotifierTest, TheBasketOfEachBusinessSurvivesARestart)
{
    {
        CartNotifier& c = cart();
        c.addProduct(cartProduct("chai", 50), 3);
        c.setDiscount(5, true);
        c.setCustomer(QString("cust-1"));
    }
    restartApp();
    // The business is activated again before the basket is fetched, because restoring reads the
    // basket of the active one.
    activate(kCartShop);
    {
        CartNotifier& c = cart();
        EXPECT_EQ(keys(c.state()), QStringList{"chai=3"});
        EXPECT_EQ(c.state().discount, 5);
        EXPECT_TRUE(c.state().isDiscountAmount);
        EXPECT_EQ(c.state().customerId, "cust-1");
        // The catalogue is empty, so 3 x 50 shows that the price was saved with the line.
        EXPECT_EQ(c.state().computeSubtotal(QList<ProductModel>{}), cartRs(150));
        c.addProduct(cartProduct("sugar", 100));
        // Saving runs on after addProduct returns, so the test waits for the stored text of this
        // shop to change instead of reading it at once.
        ASSERT_TRUE(test::waitUntil([] { return Preferences::instance().getString(CartNotifier::prefsKey(kCartShop)).value_or("").contains("sugar"); }))
            << "kept without waiting for the next restart";
    }
    // Another business has a basket of its own.
    restartApp();
    activate(kCartOtherShop);
    EXPECT_TRUE(cart().state().lines.isEmpty());
    restartApp();
    activate(kCartShop);
    {
        // The start under the other business in between must leave this basket as it was, with the
        // sugar added before it.
        CartNotifier& c = cart();
        EXPECT_EQ(keys(c.state()), (QStringList{"chai=3", "sugar=1"}));
        c.clearCart();
        // Writes out the emptied basket at this point, so the next start has to read that state
        // and not the two lines saved earlier.
        c.flushSaved();
    }
    restartApp();
    activate(kCartShop);
    EXPECT_TRUE(cart().state().lines.isEmpty()) << "an emptied basket stays empty";
}

} // namespace
} // namespace tv
