// What a scan or an Enter in the search field comes to at the counter: quantity prefixes,
// variations, fractional units, the stock limit (an empty or overdrawn stock included), slip
// tokens and bill numbers, and codes that name nothing.
#include "features/pos/services/counter_scan_decision.h"

#include "features/pos/models/pos_settings_model.h"
#include "features/pos/state/cart_state.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Runs counter input through decideCounterScan and counterSearchSubmitsAsScan, mostly as tables of
// payloads with the expected outcome. Each row builds a new basket and a CounterScanContext from a
// code lookup, that basket, the settings and the local bills, so rows do not affect each other
// through the basket. The lookup hands a test's product list to a ScanResolution that the rows
// share. The stock rows turn on one sum: units already in the basket plus units scanned, against
// the stock. The last test covers the printing of quantities.
const QString kShop = QStringLiteral("b0000000-0000-4000-8000-00000000000b");

// Variations are given as JSON text, as the model stores them, and stay unset for products without
// any.
ProductModel product(const QString& id, const QString& name, const QString& barcode, double stock, ItemType type = ItemType::standard,
                     std::optional<QString> variations = std::nullopt)
{
    ProductModel p;
    p.id = id;
    p.name = name;
    p.barcode = barcode;
    p.stockQuantity = stock;
    p.itemType = type;
    p.variationsJson = std::move(variations);
    return p;
}

const QList<ProductModel>& catalogue()
{
    // Built once on the first call and returned by reference, so the rows look codes up in the
    // same list. The stocks cover the edges: a plain 10, an empty 0, an overdrawn -2.5, a
    // fractional 50.75, and a service whose 0 must not block a sale.
    static const QList<ProductModel> list{
        product("p-sugar", "Sugar", "1001", 10),
        product("p-jar", "Empty Jar", "2002", 0),
        product("p-oil", "Overdrawn Oil", "2003", -2.5),
        product("p-tailor", "Tailoring", "3003", 0, ItemType::service),
        product("p-rice", "Rice", "4004", 50.75),
        product("p-shirt", "T-Shirt", "5005", 20, ItemType::variation, R"([{"id":"v-red","name":"Red","barcode":"TS-RED","stock_quantity":20}])"),
    };
    return list;
}

// The bill belongs to kShop, the shop id that is also written into the first slip's payload.
InvoiceModel bill(const QString& number)
{
    InvoiceModel b;
    b.id = "i-" + number;
    b.businessId = kShop;
    b.invoiceNumber = number;
    b.totalAmount = Money::fromRupees(1250);
    return b;
}

TEST(CounterScanDecision, EveryRoadIntoTheHandler)
{
    using Kind = CounterScanDecision::Kind;
    // This payload names INV-0042, which is among the local bills below, so the decision should
    // carry both the token and the bill.
    const QString slipOfThisShop = ReceiptQrHelper().buildUniqueQrPayload("INV-0042", kShop, QDateTime(QDate(2026, 3, 1), QTime(10, 30)),
                                                                           Money::fromRupees(1250));
    // INV-7777 is not in the local list. The scan is still recognised as a slip with a token, but
    // it has no bill to offer.
    const QString slipOfNoLocalBill = ReceiptQrHelper().buildUniqueQrPayload("INV-7777", "other-shop", QDateTime(QDate(2026, 3, 1), QTime(11, 0)),
                                                                              Money::fromRupees(90));
    enum class Road { scan, enter };
    // Rows are filled by position and share one shape for both roads. An Enter row is judged by
    // submits alone, so its remaining expectations are fillers; a scan row ignores submits.
    const struct Case {
        const char* name;
        Road road;
        QString payload;
        // Quantity of p-sugar already in the basket before the scan; 0 leaves the basket empty.
        double sugarInBasket;
        bool allowNegativeStock;
        // scan: the decision; enter: whether the text goes to the scan handling
        Kind kind;
        bool submits;
        // The text left once a valid quantity prefix is taken off: "3*1001" gives "1001" with
        // quantity 3. A prefix that is no positive number stays part of the code, so "0*1001" is
        // looked up whole with quantity 1. The scanned case is kept: "ts-red" finds TS-RED but is
        // reported as typed.
        QString code;
        double quantity;
        QString productId;
        QString variationId;
        // The product's stock in whole units, not what remains after the basket: with 10 in stock
        // and 8 in the basket the answer is 10. A stock of 50.75 is reported as 50, and an
        // overdrawn -2.5 as 0.
        double stockLeft;
        QString billNumber;
        bool hasToken;
    } cases[] = {
        {"plain code", Road::scan, "1001", 0, false, Kind::addProduct, true, "1001", 1, "p-sugar", "", 0, "", false},
        {"3*code", Road::scan, "3*1001", 0, false, Kind::addProduct, true, "1001", 3, "p-sugar", "", 0, "", false},
        {"2.5 x code", Road::scan, "2.5 x 4004", 0, false, Kind::addProduct, true, "4004", 2.5, "p-rice", "", 0, "", false},
        {"0.5*code of a kg product", Road::scan, "0.5*4004", 0, false, Kind::addProduct, true, "4004", 0.5, "p-rice", "", 0, "", false},
        {"0*code is a code of its own", Road::scan, "0*1001", 0, false, Kind::notFound, true, "0*1001", 1, "", "", 0, "", false},
        {"x*code is a code of its own", Road::scan, "x*1001", 0, false, Kind::notFound, true, "x*1001", 1, "", "", 0, "", false},
        {"a variation's code", Road::scan, "2*ts-red", 0, false, Kind::addProduct, true, "ts-red", 2, "p-shirt", "v-red", 0, "", false},
        {"blank payload", Road::scan, "   ", 0, false, Kind::ignored, false, "", 1, "", "", 0, "", false},
        {"unknown code", Road::scan, "12345", 0, false, Kind::notFound, true, "12345", 1, "", "", 0, "", false},
        {"stock 10, 8 in basket, 3 more", Road::scan, "3*1001", 8, false, Kind::stockLimit, true, "1001", 3, "p-sugar", "", 10, "", false},
        {"stock 10, 8 in basket, 2 more", Road::scan, "2*1001", 8, false, Kind::addProduct, true, "1001", 2, "p-sugar", "", 0, "", false},
        {"stock 10, negative stock allowed", Road::scan, "3*1001", 8, true, Kind::addProduct, true, "1001", 3, "p-sugar", "", 0, "", false},
        {"stock 0 is refused", Road::scan, "2002", 0, false, Kind::stockLimit, true, "2002", 1, "p-jar", "", 0, "", false},
        {"overdrawn stock is refused", Road::scan, "2003", 0, false, Kind::stockLimit, true, "2003", 1, "p-oil", "", 0, "", false},
        {"stock 0, negative stock allowed", Road::scan, "2002", 0, true, Kind::addProduct, true, "2002", 1, "p-jar", "", 0, "", false},
        {"a service has no stock limit", Road::scan, "5*3003", 0, false, Kind::addProduct, true, "3003", 5, "p-tailor", "", 0, "", false},
        {"fraction of the stock cut off", Road::scan, "51*4004", 0, false, Kind::stockLimit, true, "4004", 51, "p-rice", "", 50, "", false},
        {"slip of this shop's bill", Road::scan, slipOfThisShop, 0, false, Kind::slip, true, slipOfThisShop, 1, "", "", 0, "INV-0042", true},
        {"slip whose bill is not here", Road::scan, slipOfNoLocalBill, 0, false, Kind::slip, true, slipOfNoLocalBill, 1, "", "", 0, "", true},
        {"bill number", Road::scan, "inv-0042", 0, false, Kind::slip, true, "inv-0042", 1, "", "", 0, "INV-0042", true},
        {"bill number with #", Road::scan, "#INV-0042", 0, false, Kind::slip, true, "#INV-0042", 1, "", "", 0, "INV-0042", true},
        {"Enter on 1234 filters", Road::enter, "1234", 0, false, Kind::ignored, false, "", 1, "", "", 0, "", false},
        {"Enter on 12345 is a scan", Road::enter, " 12345 ", 0, false, Kind::ignored, true, "", 1, "", "", 0, "", false},
        {"Enter on a name filters", Road::enter, "sug", 0, false, Kind::ignored, false, "", 1, "", "", 0, "", false},
        {"Enter on a product code", Road::enter, "1001", 0, false, Kind::ignored, true, "", 1, "", "", 0, "", false},
        {"Enter on 3*code", Road::enter, "3*1001", 0, false, Kind::ignored, true, "", 1, "", "", 0, "", false},
        {"Enter on a bill number", Road::enter, "INV-0042", 0, false, Kind::ignored, true, "", 1, "", "", 0, "", false},
        {"Enter on blanks", Road::enter, "  ", 0, false, Kind::ignored, false, "", 1, "", "", 0, "", false},
    };

    ScanResolution resolution;
    // Two bills, so that a lookup by number has to pick the right one and cannot pass by taking
    // whichever is there.
    const QList<InvoiceModel> bills{bill("INV-0042"), bill("INV-0100")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CartState basket;
        if (c.sugarInBasket > 0) {
            CartLineItem line;
            line.productId = "p-sugar";
            line.lineKey = CartLineItem::keyOf("p-sugar", std::nullopt);
            line.quantity = c.sugarInBasket;
            basket.lines.put(line);
        }
        PosSettingsModel settings;
        settings.allowNegativeStock = c.allowNegativeStock;
        // The lookup captures the resolver by reference, so resolution has to outlive each context
        // made in the loop.
        const CounterScanContext context{[&](const QString& code) { return resolution.resolve(catalogue(), code); }, basket, settings, bills};

        // Four digits alone only filter, as "1234" does, but "1001" is submitted because the
        // catalogue knows it as a code. "12345" is submitted although no product has it.
        if (c.road == Road::enter) {
            EXPECT_EQ(counterSearchSubmitsAsScan(c.payload, context), c.submits);
            continue;
        }
        // With 8 in the basket and a stock of 10, "3*1001" would make 11 and is refused, while
        // "2*1001" makes exactly 10 and goes through. Allowing negative stock lifts the limit, so
        // the same 3 are then added.
        const CounterScanDecision d = decideCounterScan(c.payload, context);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.code, c.code);
        EXPECT_DOUBLE_EQ(d.quantity, c.quantity);
        // A decision without a match is read as an empty id, which lets rows for slips and unknown
        // codes use the same comparison.
        EXPECT_EQ(d.match ? d.match->product.id : QString(), c.productId);
        EXPECT_EQ(d.match && d.match->variation ? d.match->variation->id : QString(), c.variationId);
        // The figure is compared only for refusals; in other rows the 0 in the table is a filler.
        if (c.kind == Kind::stockLimit) {
            EXPECT_DOUBLE_EQ(d.stockLeft, c.stockLeft);
        }
        EXPECT_EQ(d.bill ? d.bill->invoiceNumber : QString(), c.billNumber);
        EXPECT_EQ(d.token.has_value(), c.hasToken);
    }
}

// The basket's lines count in the product's stock unit (a dozen is 12), and a basket that fills the
// stock to the last gram is within it.
TEST(CounterScanDecision, TheStockLimitCountsUnitsAndNotRoundingNoise)
{
    using Kind = CounterScanDecision::Kind;
    // The milk's stock of 0.3 is chosen for its rounding: in doubles 0.1 + 0.2 comes out slightly
    // above 0.3, so a bare comparison would refuse a sale that fits exactly. The next row's 0.31
    // is truly over and must still be refused.
    const QList<ProductModel> list{product("p-sugar", "Sugar", "1001", 10), product("p-milk", "Loose Milk", "6006", 0.3)};
    const struct Case {
        const char* name;
        QString product;
        // The two are multiplied to get stock units: one line of a dozen is 1 x 12 = 12, already
        // past the stock of 10, while 8 x 1 leaves room for another piece.
        double lineQuantity, lineMultiplier;
        QString payload;
        Kind kind;
    } cases[] = {
        {"a dozen in the basket, stock 10: one more piece is refused", "p-sugar", 1, 12, "1001", Kind::stockLimit},
        {"8 pieces in the basket, stock 10: one more goes", "p-sugar", 8, 1, "1001", Kind::addProduct},
        {"0.1 of 0.3 in the basket: 0.2 more fills it exactly", "p-milk", 0.1, 1, "0.2*6006", Kind::addProduct},
        {"0.1 of 0.3 in the basket: 0.21 more is over", "p-milk", 0.1, 1, "0.21*6006", Kind::stockLimit},
    };
    ScanResolution resolution;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CartState basket;
        CartLineItem line;
        line.productId = c.product;
        // The suffix makes this key differ from the product's plain key. The line must therefore
        // be counted by its product id; a count that looked up the plain key would miss it and let
        // the refused rows through.
        line.lineKey = CartLineItem::keyOf(c.product, std::nullopt) + QStringLiteral("-unit");
        line.quantity = c.lineQuantity;
        line.unitMultiplier = c.lineMultiplier;
        basket.lines.put(line);
        const PosSettingsModel settings;
        const CounterScanContext context{[&](const QString& code) { return resolution.resolve(list, code); }, basket, settings, {}};
        EXPECT_EQ(decideCounterScan(c.payload, context).kind, c.kind);
    }
}

// A product with variations holds its stock in them: a scanned variation is limited by its own
// stock and its own lines, the product's code by what all of them hold.
TEST(CounterScanDecision, AVariationIsLimitedByItsOwnStock)
{
    using Kind = CounterScanDecision::Kind;
    // The product's own stock is 0 while its variations hold 2 and 5. A limit taken from the
    // product's figure would refuse every scan here; by the variations, the product's code may
    // reach 2 + 5 = 7.
    const QList<ProductModel> list{product("p-shirt", "T-Shirt", "5005", 0, ItemType::variation,
                                           R"([{"id":"v-red","name":"Red","barcode":"TS-RED","stock_quantity":2},)"
                                           R"({"id":"v-blue","name":"Blue","barcode":"TS-BLUE","stock_quantity":5}])")};
    const struct Case {
        const char* name;
        double red, blue;
        QString payload;
        Kind kind;
        double left;
    } cases[] = {
        {"an empty basket: a red goes, though the product's own figure is 0", 0, 0, "TS-RED", Kind::addProduct, 0},
        {"both reds in the basket: a third is refused with 2 left", 2, 0, "TS-RED", Kind::stockLimit, 2},
        {"one red and five blues: a second red goes", 1, 5, "TS-RED", Kind::addProduct, 0},
        {"five blues: a sixth is refused", 0, 5, "TS-BLUE", Kind::stockLimit, 5},
        {"six of seven by the product's code: one more goes", 1, 5, "5005", Kind::addProduct, 0},
        {"all seven: the product's code takes no more", 2, 5, "5005", Kind::stockLimit, 7},
    };
    ScanResolution resolution;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CartState basket;
        const std::pair<QString, double> held[] = {{QStringLiteral("v-red"), c.red}, {QStringLiteral("v-blue"), c.blue}};
        for (const auto& [variation, quantity] : held) {
            // A count of 0 adds no line, so the first row really starts from an empty basket.
            if (quantity == 0)
                continue;
            CartLineItem line;
            line.productId = QStringLiteral("p-shirt");
            // The variation id tells the red line from the blue one when the basket is counted, as
            // both carry the same product id.
            line.variationId = variation;
            line.lineKey = CartLineItem::keyOf(line.productId, line.variationId);
            line.quantity = quantity;
            basket.lines.put(line);
        }
        const PosSettingsModel settings;
        const CounterScanContext context{[&](const QString& code) { return resolution.resolve(list, code); }, basket, settings, {}};
        // A second red goes with five blues present, because only reds count against the red
        // stock: 1 + 1 = 2. A sixth blue is refused at 5 + 1. By the product's code both colours
        // count: 6 + 1 = 7 fits, 7 + 1 = 8 does not.
        const CounterScanDecision d = decideCounterScan(c.payload, context);
        EXPECT_EQ(d.kind, c.kind);
        if (c.kind == Kind::stockLimit)
            EXPECT_EQ(d.stockLeft, c.left);
    }
}

TEST(CounterScanDecision, QuantitiesPrintWholeOrAsTheirShortestDecimal)
{
    // No trailing zeros and no padding: 2 prints without a decimal point, 1.5 with one digit after
    // it and 2.25 with two.
    EXPECT_EQ(scanQuantityText(2), "2");
    EXPECT_EQ(scanQuantityText(0.5), "0.5");
    EXPECT_EQ(scanQuantityText(1.5), "1.5");
    EXPECT_EQ(scanQuantityText(2.25), "2.25");
}

} // namespace
} // namespace tv
