// The product editor's save rules apart from its widgets: what a new product is saved with,
// which forms are refused, how a product fills the form, and what an edit gives, clears and
// leaves alone (the stock above all).
#include "features/products/services/product_form.h"

#include "support/money_printer.h"
#include "support/qt_text_printer.h"

#include <gtest/gtest.h>

#include <functional>

namespace tv {
namespace {

// Builds on product_form::blank(), so whatever a test does not set holds the blank form's
// defaults. Prices go in as typed text, not as Money, because reading the text is part of what the
// tests check. The cost is empty unless given, and the draft test's first case depends on that: it
// expects the 75 that an empty cost leads to.
ProductFormValues priced(const char* selling, const char* cost = "")
{
    ProductFormValues f = product_form::blank();
    f.name = QStringLiteral("Lux Soap");
    f.sellingPrice = QString::fromLatin1(selling);
    f.purchasePrice = QString::fromLatin1(cost);
    return f;
}

// Each case changes a form priced at 100 and looks at the ProductModel that draftOf makes of it.
// Missing and zero are different inputs here: a cost of "" or "abc" gives 100 * 3/4 = 75, while a
// typed "0" gives no cost at all.
TEST(ProductFormTest, ANewProductIsSavedWithTheFormsDefaults)
{
    // One row is a user's typing and the check on its result. Both are functions because the rows
    // touch different fields, so a single expected value would not do.
    struct Case {
        const char* what;
        std::function<void(ProductFormValues&)> typed;
        std::function<void(const ProductModel&)> expect;
    };
    const Case cases[] = {
        {"an empty cost is three quarters of the selling price", [](ProductFormValues&) {},
         [](const ProductModel& p) { EXPECT_EQ(p.purchasePrice, Money::fromRupees(75)); }},
        {"a cost of 0 stays 0", [](ProductFormValues& f) { f.purchasePrice = "0"; },
         [](const ProductModel& p) { EXPECT_EQ(p.purchasePrice, Money{}); }},
        {"a cost that is no number counts as missing", [](ProductFormValues& f) { f.purchasePrice = "abc"; },
         [](const ProductModel& p) { EXPECT_EQ(p.purchasePrice, Money::fromRupees(75)); }},
        {"a ratio of 0 is 1", [](ProductFormValues& f) { f.ratio = "0"; }, [](const ProductModel& p) { EXPECT_EQ(p.unitConversionRatio, 1); }},
        {"a negative ratio is 1", [](ProductFormValues& f) { f.ratio = "-2"; }, [](const ProductModel& p) { EXPECT_EQ(p.unitConversionRatio, 1); }},
        {"a ratio that is no number is 1", [](ProductFormValues& f) { f.ratio = "dozen"; },
         [](const ProductModel& p) { EXPECT_EQ(p.unitConversionRatio, 1); }},
        {"a typed ratio is kept", [](ProductFormValues& f) { f.ratio = " 24 "; }, [](const ProductModel& p) { EXPECT_EQ(p.unitConversionRatio, 24); }},
        {"an empty low-stock level is 5", [](ProductFormValues& f) { f.lowStock = ""; }, [](const ProductModel& p) { EXPECT_EQ(p.lowStockThreshold, 5); }},
        {"an empty stock is 0", [](ProductFormValues& f) { f.stock = ""; }, [](const ProductModel& p) { EXPECT_EQ(p.stockQuantity, 0); }},
        {"a service holds no stock whatever was typed",
         [](ProductFormValues& f) {
             // The type is changed together with a typed stock of 12, so the expected 0 can only
             // come from the service rule and not from an empty stock text.
             f.itemType = ItemType::service;
             f.stock = "12";
         },
         [](const ProductModel& p) { EXPECT_EQ(p.stockQuantity, 0); }},
        {"blank optional texts are none",
         [](ProductFormValues& f) {
             // Empty text and text of spaces alone must both end as an optional without a value.
             // An optional holding an empty string would count as true in the checks below and
             // fail them.
             f.sku = "  ";
             f.barcode = " ";
             f.batch = "";
             f.warranty = "   ";
         },
         [](const ProductModel& p) {
             EXPECT_FALSE(p.sku);
             EXPECT_FALSE(p.barcode);
             EXPECT_FALSE(p.batchNumber);
             EXPECT_FALSE(p.warrantyText);
         }},
        {"texts are trimmed",
         [](ProductFormValues& f) {
             f.name = "  Lux Soap ";
             f.sku = " LX-1 ";
         },
         [](const ProductModel& p) {
             EXPECT_EQ(p.name, "Lux Soap");
             EXPECT_EQ(p.sku, "LX-1");
         }},
        {"the lists are saved whatever the type",
         [](ProductFormValues& f) {
             f.itemType = ItemType::standard;
             // The item type is standard, yet variations and serials must reach the draft. The
             // same serial stands in the list twice, and both entries are expected back, so the
             // draft must neither sort out duplicates nor reorder.
             f.variations = {ProductVariation{.id = "v1", .name = "Red"}};
             f.serials = {"356938035643809", "356938035643809"};
         },
         [](const ProductModel& p) {
             // The size is asserted before first(), which must not be called on an empty list.
             // ASSERT leaves only this lambda, which it can do because the lambda returns void;
             // the loop then goes on with the next case.
             ASSERT_EQ(p.variations().size(), 1);
             EXPECT_EQ(p.variations().first().name, "Red");
             EXPECT_EQ(p.imeiSerials(), QStringList({"356938035643809", "356938035643809"}));
             EXPECT_FALSE(p.comboItemsJson) << "an empty list is no value";
         }},
    };
    for (const Case& c : cases) {
        // The checks sit in lambdas far from the loop, so without the trace a failure would not
        // say which row it belongs to.
        SCOPED_TRACE(c.what);
        // A fresh form for each row keeps one row's typing out of the next.
        ProductFormValues f = priced("100");
        c.typed(f);
        c.expect(product_form::draftOf(f));
    }
}

// refusal gives the message to show, or nothing when the form may be saved. The upload state is
// passed in beside the form, as it is no part of the typed values.
TEST(ProductFormTest, AFormWithoutNameOrPriceOrWithAPhotoUploadingIsRefused)
{
    struct Case {
        const char* name;
        const char* selling;
        bool uploading;
        std::optional<QString> refusal;
    };
    // The price has to be above zero: "", "0" and "-5" are refused with the same message, and a
    // name of spaces counts as no name. The row with both texts empty and an upload running fixes
    // the order of the checks: the missing name or price is reported before the photo.
    const Case cases[] = {
        {"Lux Soap", "100", false, std::nullopt},
        {"   ", "100", false, product_form::kMissingNameOrPrice},
        {"Lux Soap", "", false, product_form::kMissingNameOrPrice},
        {"Lux Soap", "0", false, product_form::kMissingNameOrPrice},
        {"Lux Soap", "-5", false, product_form::kMissingNameOrPrice},
        {"", "", true, product_form::kMissingNameOrPrice},
        {"Lux Soap", "100", true, product_form::kPhotoUploading},
    };
    for (const Case& c : cases) {
        // The first operand is made a std::string because two C strings cannot be joined with +.
        SCOPED_TRACE(std::string(c.name) + "/" + c.selling);
        ProductFormValues f = priced(c.selling);
        f.name = QString::fromLatin1(c.name);
        EXPECT_EQ(product_form::refusal(f, c.uploading), c.refusal);
    }
}

// The stored product for the tests of filling, editing and clearing. Their expected texts follow
// from these values, so a change here changes them too: the stock of 10 is the figure that "10.00"
// must equal, the threshold of 2.5 shows as "3" and the 1.4 points as "1". The wholesale price and
// the picture address stay unset on purpose of those checks: one expects an empty field, the other
// falls back to the picture store's address.
ProductModel medicine()
{
    ProductModel p;
    p.id = "p1";
    p.name = "Panadol";
    p.sku = "PN-10";
    p.alternativeName = QString::fromUtf8("پیناڈول");
    p.itemType = ItemType::medicine;
    p.categoryName = "Pharmacy / Health";
    p.brandName = "GSK";
    p.supplierId = "s1";
    p.supplierName = "Khalid Traders";
    p.purchasePrice = Money::fromRupees(100);
    // A rupee has 100 paisas, so this is 125.50 rupees, a price with a fraction, next to the whole
    // purchase price of 100.
    p.sellingPrice = Money::fromPaisas(12550);
    p.stockQuantity = 10;
    p.lowStockThreshold = 2.5;
    p.loyaltyPoints = 1.4;
    p.batchNumber = "B-77";
    p.warrantyText = "None";
    // Midnight in local time. The clearing test compares this value after a trip through the form
    // and back, so the form must not shift it.
    p.expiryDate = QDateTime(QDate(2027, 3, 5), QTime(0, 0));
    // The model holds its variations as JSON text and variations() reads them from it. The one
    // entry here is the single variation the filled form must show.
    p.variationsJson = R"([{"id":"v1","name":"Strip","selling_price":30}])";
    return p;
}

// of() turns the product's figures into the texts the editor shows, so the expectations are
// strings and the number of decimals matters. The second half covers the two values that can come
// from outside the product: a barcode for a blank form and a picture address.
TEST(ProductFormTest, AProductFillsTheFormAsItShows)
{
    const ProductFormValues f = product_form::of(medicine());
    EXPECT_EQ(f.purchasePrice, "100") << "a whole number without decimals";
    EXPECT_EQ(f.sellingPrice, "125.50") << "a fraction with two decimals";
    EXPECT_EQ(f.wholesalePrice, "") << "no wholesale price shows empty";
    EXPECT_EQ(f.lowStock, "3") << "the low-stock level is whole";
    EXPECT_EQ(f.loyaltyPoints, "1");
    EXPECT_EQ(f.stock, "10");
    EXPECT_EQ(f.sku, "PN-10");
    EXPECT_EQ(f.variations.size(), 1);

    // A barcode handed to a blank form is trimmed, and one of spaces alone leaves the field empty.
    EXPECT_EQ(product_form::blank(QStringLiteral("  8961234 ")).barcode, "8961234");
    EXPECT_EQ(product_form::blank(QStringLiteral("   ")).barcode, "");
    ProductModel noPicture = medicine();
    EXPECT_EQ(product_form::of(noPicture, QStringLiteral("https://img/p1.jpg")).photoUrl, "https://img/p1.jpg")
        << "without an address of its own the product shows the picture store's";
    // Once the product has its own address, that one wins over the address passed in, which stays
    // the same in both calls.
    noPicture.imageUrl = "https://img/own.jpg";
    EXPECT_EQ(product_form::of(noPicture, QStringLiteral("https://img/p1.jpg")).photoUrl, "https://img/own.jpg");
}

// editOf compares the form with the values it was opened with and gives a stock only where the two
// differ. Without a stock in the edit, a sale booked while the editor was open is not overwritten
// by the old figure.
TEST(ProductFormTest, AnEditGivesTheStockOnlyWhenTheUserChangedIt)
{
    const ProductFormValues opened = product_form::of(medicine());
    struct Case {
        const char* what;
        std::function<void(ProductFormValues&)> typed;
        // No value means the edit leaves the stock alone; 0 means it is set to 0. The two must not
        // be mixed up.
        std::optional<double> stock;
    };
    // "10.00" against the opened "10" is no change, so the comparison goes by number and not by
    // text. In the last row the stock text is still "10", but the new type alone makes the edit
    // write 0.
    const Case cases[] = {
        {"untouched: the stock booked meanwhile stays", [](ProductFormValues&) {}, std::nullopt},
        {"the same figure written otherwise", [](ProductFormValues& f) { f.stock = "10.00"; }, std::nullopt},
        {"a new count", [](ProductFormValues& f) { f.stock = "7"; }, 7},
        {"emptied: counted as 0", [](ProductFormValues& f) { f.stock = ""; }, 0},
        {"turned into a service", [](ProductFormValues& f) { f.itemType = ItemType::service; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row works on a copy, since opened is the baseline editOf compares with and must stay
        // as it was.
        ProductFormValues f = opened;
        c.typed(f);
        EXPECT_EQ(product_form::editOf(f, opened).stockQuantity, c.stock);
    }
}

// Every row goes through editOf and then withEdit, so it checks the product as it ends up: a field
// that was noticed as emptied but not applied, or the other way round, would fail. The end of the
// test looks at the list of cleared fields itself.
TEST(ProductFormTest, AnOptionalFieldEmptiedInTheEditorIsCleared)
{
    using F = ProductEdit::Field;
    // The last row's lambda captures this product by reference and compares with it.
    const ProductModel product = medicine();
    const ProductFormValues opened = product_form::of(product);
    struct Case {
        const char* what;
        std::function<void(ProductFormValues&)> typed;
        std::function<void(const ProductModel&)> expect;
    };
    const Case cases[] = {
        {"SKU", [](ProductFormValues& f) { f.sku = "  "; }, [](const ProductModel& p) { EXPECT_FALSE(p.sku); }},
        {"alternative name", [](ProductFormValues& f) { f.alternativeName = ""; }, [](const ProductModel& p) { EXPECT_FALSE(p.alternativeName); }},
        {"batch", [](ProductFormValues& f) { f.batch = ""; }, [](const ProductModel& p) { EXPECT_FALSE(p.batchNumber); }},
        {"warranty", [](ProductFormValues& f) { f.warranty = ""; }, [](const ProductModel& p) { EXPECT_FALSE(p.warrantyText); }},
        {"brand set back to none", [](ProductFormValues& f) { f.brandName.reset(); }, [](const ProductModel& p) { EXPECT_FALSE(p.brandName); }},
        {"supplier set back to none",
         [](ProductFormValues& f) {
             // The supplier is kept as an id and a name, and both have to go.
             f.supplierId.reset();
             f.supplierName.reset();
         },
         [](const ProductModel& p) {
             EXPECT_FALSE(p.supplierId);
             EXPECT_FALSE(p.supplierName);
         }},
        {"expiry removed", [](ProductFormValues& f) { f.expiryDate.reset(); }, [](const ProductModel& p) { EXPECT_FALSE(p.expiryDate); }},
        {"variations emptied", [](ProductFormValues& f) { f.variations.clear(); }, [](const ProductModel& p) { EXPECT_TRUE(p.variations().isEmpty()); }},
        {"nothing emptied keeps everything", [](ProductFormValues&) {},
         [&product](const ProductModel& p) {
             // The counterpart of the rows above: an edit that cleared too much would pass those,
             // but not this one.
             EXPECT_EQ(p.sku, product.sku);
             EXPECT_EQ(p.brandName, product.brandName);
             EXPECT_EQ(p.expiryDate, product.expiryDate);
             EXPECT_EQ(p.variations(), product.variations());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProductFormValues f = opened;
        c.typed(f);
        // The edit is applied to the unchanged product each time, so no row builds on another's
        // result.
        c.expect(product.withEdit(product_form::editOf(f, opened)));
    }
    EXPECT_TRUE(product_form::editOf(opened, opened).cleared.isEmpty()) << "nothing is cleared that the user left alone";
    ProductFormValues none = opened;
    none.sku.clear();
    // The list must hold the SKU and nothing else. The wholesale price was already empty when the
    // form was opened, so it does not count as cleared.
    EXPECT_EQ(product_form::editOf(none, opened).cleared, QList<F>{F::sku});
}

// margin works on the typed texts and gives nothing when either price is missing. A loss is still
// a margin: 90 over a cost of 100 is -10 on 90, about -11.1%.
TEST(ProductFormTest, TheMarginLineFollowsThePrices)
{
    struct Case {
        const char* selling;
        const char* cost;
        UnitType units;
        const char* ratio;
        // Without a value here the row expects no margin at all, and the loop then skips the two
        // fields below.
        std::optional<double> percent;
        double perUnit;
        std::optional<double> packRetail;
    };
    // The margin is the profit's share of the price: 25 on a price of 125 is 20%, never the 25%
    // mark-up on the cost.
    const double onPrice120 = 20.0 / 120 * 100;
    // A pack price needs both the dual unit type and a ratio: 120 * 24 = 2880. With an empty
    // ratio, or with single units and a ratio of 24, there is none, while the margin stays the
    // same.
    const Case cases[] = {
        {"125", "100", UnitType::single, "1", 20.0, 25, std::nullopt},
        {"90", "100", UnitType::single, "1", -10.0 / 90 * 100, -10, std::nullopt},
        {"120", "100", UnitType::dual, "24", onPrice120, 20, 2880},
        {"120", "100", UnitType::dual, "", onPrice120, 20, std::nullopt},
        {"120", "100", UnitType::single, "24", onPrice120, 20, std::nullopt},
        {"120", "", UnitType::single, "1", std::nullopt, 0, std::nullopt},
        {"", "100", UnitType::single, "1", std::nullopt, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selling) + " over " + c.cost);
        ProductFormValues f = priced(c.selling, c.cost);
        f.unitType = c.units;
        f.ratio = QString::fromLatin1(c.ratio);
        const std::optional<ProductMargin> m = product_form::margin(f);
        // Presence is compared first, so that the expected percentage is read only in rows that
        // have one.
        ASSERT_EQ(m.has_value(), c.percent.has_value());
        if (!m)
            continue;
        EXPECT_DOUBLE_EQ(m->percent, *c.percent);
        EXPECT_DOUBLE_EQ(m->perUnit, c.perUnit);
        EXPECT_EQ(m->packRetail, c.packRetail);
    }
}

// bundleCandidates leaves out combo products and the product being edited, whose id is the second
// argument, and keeps the order of the list. An empty id stands for a product that is not yet in
// the list.
TEST(ProductFormTest, ABundleHoldsOtherProductsThatAreNoBundles)
{
    // Soap and rice leave the item type at its default, which must not be combo for them to be
    // offered.
    ProductModel soap{.id = "a", .name = "Soap"};
    ProductModel gift{.id = "b", .name = "Eid Gift Box", .itemType = ItemType::combo};
    ProductModel rice{.id = "c", .name = "Rice"};
    const QList<ProductModel> all{soap, gift, rice};
    QStringList names;
    for (const ProductModel& p : product_form::bundleCandidates(all, QString()))
        names << p.name;
    EXPECT_EQ(names, QStringList({"Soap", "Rice"}));
    names.clear();
    // With rice as the edited product only soap is left, since the gift box is out as a combo.
    for (const ProductModel& p : product_form::bundleCandidates(all, "c"))
        names << p.name;
    EXPECT_EQ(names, QStringList({"Soap"})) << "the edited product is no part of itself";
    EXPECT_TRUE(product_form::bundleCandidates({gift}, QString()).isEmpty());

    // A quantity that is zero, negative, empty or no number falls back to 1. A fraction, as in the
    // next check, is kept.
    for (const char* text : {"0", "-1", "", "two"})
        EXPECT_EQ(product_form::bundleQuantity(QString::fromLatin1(text)), 1) << text;
    EXPECT_EQ(product_form::bundleQuantity(" 2.5 "), 2.5);
    // At least one decimal is shown, so a whole number gets ".0", while 2.25 keeps both of its
    // own.
    EXPECT_EQ(product_form::decimalText(120), "120.0");
    EXPECT_EQ(product_form::decimalText(2.25), "2.25");
}

} // namespace
} // namespace tv
