// The basket line editor's arithmetic: the texts it opens with, the rate of a unit switch and
// the line it answers when applied or removed.
#include "features/pos/services/cart_line_edit.h"

#include "features/products/models/product_model.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Checks the line editor's round trip: fieldsFor turns a basket line into field texts, applied
// turns edited fields back into a line, unitRate prices a change of unit, and removed answers the
// line to take out. The tests build on one sample line of 2 pcs at retail 50 and wholesale 45. It
// is returned by value, so a test can alter its copy without touching the next one. Nothing here
// needs the application context; the tests compare returned values only.
CartLineItem lineEditLine()
{
    CartLineItem l;
    l.lineKey = QStringLiteral("p-chai");
    l.productId = QStringLiteral("p-chai");
    l.name = QStringLiteral("Chai Patti");
    l.quantity = 2;
    l.unitName = QStringLiteral("pcs");
    l.retailUnitPrice = Money::fromRupees(50);
    l.wholesaleUnitPrice = Money::fromRupees(45);
    l.taxRate = 5;
    l.batchNumber = QStringLiteral("B-7");
    return l;
}

// The prices equal the sample line's own 50 and 45, so an expected rate differs from the base
// price only through the unit multiplier. The ratio of 12 pcs to a box is the same 12 that the
// unit switch test passes in.
ProductModel lineEditDualProduct()
{
    ProductModel p;
    p.id = QStringLiteral("p-chai");
    p.name = QStringLiteral("Chai Patti");
    p.unitType = UnitType::dual;
    p.saleUnit = QStringLiteral("pcs");
    p.purchaseUnit = QStringLiteral("box");
    p.unitConversionRatio = 12;
    p.sellingPrice = Money::fromRupees(50);
    p.wholesalePrice = Money::fromRupees(45);
    return p;
}

TEST(CartLineEdit, OpensWithTheLineAsTheFieldsWriteIt)
{
    CartLineItem weighed = lineEditLine();
    weighed.quantity = 2.5;
    weighed.discount = 5;
    weighed.isDiscountPercent = true;
    // 1250 paisas are 12.50 rupees. The line still has its retail price of 50, so reading "12.50"
    // back shows that a custom price takes precedence over the tier's price.
    weighed.customUnitPrice = Money::fromPaisas(1250);
    const cart_line_edit::Fields f = cart_line_edit::fieldsFor(weighed, QStringLiteral("retail"), nullptr);
    EXPECT_EQ(f.quantity, "2.5");
    EXPECT_EQ(f.rate, "12.50");
    // The number formats differ by field: a whole discount keeps one decimal ("5.0"), a whole
    // quantity drops it ("2"), and a rate shows two decimals only when it has paisas ("12.50"
    // against "50").
    EXPECT_EQ(f.discount, "5.0");
    EXPECT_TRUE(f.discountIsPercent);
    const cart_line_edit::Fields whole = cart_line_edit::fieldsFor(lineEditLine(), QStringLiteral("retail"), nullptr);
    EXPECT_EQ(whole.quantity, "2");
    EXPECT_EQ(whole.rate, "50");
    EXPECT_EQ(whole.discount, "") << "no discount leaves the field empty";
}

TEST(CartLineEdit, AUnitSwitchWritesTheTierPriceTimesTheUnit)
{
    const ProductModel p = lineEditDualProduct();
    // The multiplier is applied to the tier's price for one piece: 50 x 12 = 600 for retail and 45
    // x 12 = 540 for wholesale.
    EXPECT_EQ(cart_line_edit::unitRate(lineEditLine(), QStringLiteral("retail"), &p, 12), Money::fromRupees(600));
    EXPECT_EQ(cart_line_edit::unitRate(lineEditLine(), QStringLiteral("wholesale"), &p, 12), Money::fromRupees(540));
    EXPECT_EQ(cart_line_edit::unitRate(lineEditLine(), QStringLiteral("retail"), nullptr, 1), Money::fromRupees(50))
        << "without a product the line's own retail price";
}

TEST(CartLineEdit, ApplyReadsEachFieldOrKeepsWhatTheLineHad)
{
    // The fields member is filled by position: quantity, rate, discount, percent flag, serial,
    // note, unit name, unit multiplier. Reordering cart_line_edit::Fields would shift the texts in
    // these rows, and neighbouring strings would still compile.
    struct Case {
        const char* what;
        cart_line_edit::Fields fields;
        double quantity;
        std::optional<Money> customPrice;
        double discount;
        std::optional<QString> serial;
        std::optional<QString> note;
    };
    // An empty custom price stands for "no typed rate", which leaves the line to its tier price.
    // That is different from a price of zero.
    const std::optional<Money> none;
    const Case cases[] = {
        {"typed values", {"3.5", "48.75", "10", false, " IMEI-1 ", " gift ", "pcs", 1}, 3.5, Money::fromPaisas(4875), 10,
         QStringLiteral("IMEI-1"), QStringLiteral("gift")},
        {"words keep the quantity and the price, the discount becomes none", {"abc", "xyz", "ten", false, "", "", "pcs", 1}, 2, none, 0,
         std::nullopt, std::nullopt},
        {"an empty quantity keeps the old one, an empty rate leaves tier pricing", {"", "", "", true, "  ", "", "pcs", 1}, 2, none, 0,
         std::nullopt, std::nullopt},
        {"a negative rate is no price", {"1", "-5", "-3", false, "", "", "pcs", 1}, 1, none, 0, std::nullopt, std::nullopt},
        {"an amount discount is held to the paisa", {"1", "50", "2.345", false, "", "", "pcs", 1}, 1, Money::fromRupees(50), 2.35,
         std::nullopt, std::nullopt},
        {"infinity is no number", {"inf", "50", "nan", true, "", "", "pcs", 1}, 2, Money::fromRupees(50), 0, std::nullopt, std::nullopt},
        {"quantity 0 answers 0, which the basket removes", {"0", "50", "", false, "", "", "pcs", 1}, 0, Money::fromRupees(50), 0,
         std::nullopt, std::nullopt},
    };
    // Unreadable input falls back differently by field. A quantity that cannot be read returns to
    // this line's 2, a rate that cannot be read leaves the custom price as it was, here unset, and
    // a discount that cannot be read becomes 0.
    CartLineItem before = lineEditLine();
    // The old serial and note are set so that blank fields prove something: rows with blank texts
    // expect no value, so a blank clears these two where a blank quantity keeps the old one.
    before.imeiSerial = QStringLiteral("OLD");
    before.note = QStringLiteral("old note");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CartLineItem after = cart_line_edit::applied(before, c.fields);
        // Exact comparison works because the expected quantities 3.5, 2, 1 and 0 have exact binary
        // forms. The discount below needs the tolerant comparison, since 2.35, rounded from 2.345,
        // has none.
        EXPECT_EQ(after.quantity, c.quantity);
        EXPECT_EQ(after.customUnitPrice, c.customPrice);
        EXPECT_DOUBLE_EQ(after.discount, c.discount);
        // The percent flag is taken over even when the discount itself is dropped, as in the row
        // where "nan" with the flag set gives a discount of 0.
        EXPECT_EQ(after.isDiscountPercent, c.fields.discountIsPercent);
        EXPECT_EQ(after.imeiSerial, c.serial);
        EXPECT_EQ(after.note, c.note);
        // What the editor does not show stays.
        EXPECT_EQ(after.lineKey, before.lineKey);
        EXPECT_EQ(after.retailUnitPrice, before.retailUnitPrice);
        EXPECT_EQ(after.wholesaleUnitPrice, before.wholesaleUnitPrice);
        EXPECT_EQ(after.taxRate, before.taxRate);
        EXPECT_EQ(after.batchNumber, before.batchNumber);
    }
}

TEST(CartLineEdit, ApplyTakesTheChosenUnitAndRemoveAnswersQuantityZero)
{
    // The typed 600 is already the price of a box, so the total is 2 x 600 = 1200. Applying the
    // multiplier of 12 once more would give 14400.
    const CartLineItem boxed = cart_line_edit::applied(lineEditLine(), {"2", "600", "", false, "", "", "box", 12});
    EXPECT_EQ(boxed.unitName, "box");
    EXPECT_EQ(boxed.unitMultiplier, 12);
    EXPECT_EQ(boxed.quantity, 2) << "the quantity is not converted";
    EXPECT_EQ(boxed.lineTotal(QStringLiteral("retail"), nullptr), Money::fromRupees(1200)) << "the typed rate is not multiplied again";
    // Removal uses the same signal as a typed quantity of 0, and the rest of the line survives, so
    // the caller can still tell which line it was.
    const CartLineItem gone = cart_line_edit::removed(lineEditLine());
    EXPECT_EQ(gone.quantity, 0);
    EXPECT_EQ(gone.name, "Chai Patti");
}

} // namespace
} // namespace tv
