// The product record: its forgiving reading of rows, its meta merge and its derived values.
#include "features/products/models/product_model.h"
#include "support/money_printer.h"
#include "support/variation_stock_cases.h"

#include <QtCore/QJsonDocument>

#include <functional>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Checks the product record from its JSON row through to the answers derived from it. Literal rows
// pass through json() and read() into a ProductModel; the tests then write it back, merge meta
// into it, edit it, or ask it for stock, expiry, price and codes. Merging and editing return the
// resulting product, and the checks look at that result. The number of keys each writer gives is
// pinned, so adding a field to a writer means changing its count here too.
QJsonObject json(const char* text)
{
    // Text that does not parse gives a null document, whose object() is empty, so a typo in a
    // literal shows up as a row of defaults and not as a parse error.
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The failed expectation names the row and the field error but does not stop the test; a default
// product is returned so that the remaining cases still run.
ProductModel read(const char* text)
{
    QString error;
    auto p = ProductModel::fromJson(json(text), &error);
    EXPECT_TRUE(p) << text << " failed on " << error.toStdString();
    return p.value_or(ProductModel{});
}

TEST(ProductModelRead, ForgivingNumbersFlagsAndDefaults)
{
    // Each row sets a single key, so the other columns also prove that a bad or odd value leaves
    // its neighbours at their defaults.
    struct Case {
        const char* row;
        double ratio;
        Money selling;
        bool active;
        ItemType type;
    };
    // A ratio that is zero, negative or not a number becomes 1, while "12" in quotes is read as
    // 12. Prices are rupees in the row and paisas in Money: "12.5" gives 1250. Flags are trimmed,
    // and a word that is not understood, such as "maybe", leaves the product active.
    const Case cases[] = {
        {R"({"unit_conversion_ratio": 0})", 1, {}, true, ItemType::standard},
        {R"({"unit_conversion_ratio": -3})", 1, {}, true, ItemType::standard},
        {R"({"unit_conversion_ratio": "dozen"})", 1, {}, true, ItemType::standard},
        {R"({"unit_conversion_ratio": "12"})", 12, {}, true, ItemType::standard},
        {R"({"selling_price": "12.5"})", 1, Money::fromPaisas(1250), true, ItemType::standard},
        {R"({"selling_price": "abc"})", 1, {}, true, ItemType::standard},
        {R"({"is_active": "Yes"})", 1, {}, true, ItemType::standard},
        {R"({"is_active": 1})", 1, {}, true, ItemType::standard},
        {R"({"is_active": "0"})", 1, {}, false, ItemType::standard},
        {R"({"is_active": " no "})", 1, {}, false, ItemType::standard},
        {R"({"is_active": "maybe"})", 1, {}, true, ItemType::standard},
        {R"({"is_active": false})", 1, {}, false, ItemType::standard},
        {R"({"item_type": ""})", 1, {}, true, ItemType::standard},
        {R"({"item_type": "IMEI"})", 1, {}, true, ItemType::imei},
        {R"({"item_type": "service"})", 1, {}, true, ItemType::service},
    };
    for (const Case& c : cases) {
        const ProductModel p = read(c.row);
        EXPECT_EQ(p.unitConversionRatio, c.ratio) << c.row;
        EXPECT_EQ(p.sellingPrice, c.selling) << c.row;
        EXPECT_EQ(p.isActive, c.active) << c.row;
        EXPECT_EQ(p.itemType, c.type) << c.row;
    }
}

TEST(ProductModelRead, OptionalTextOfAnotherKindFailsTheRead)
{
    // Numbers are forgiven, but optional text is not converted: a number, a flag or a bare array
    // in its place refuses the whole row. variations_json has to be a string holding JSON, not the
    // array itself.
    for (const char* row : {R"({"category_id": 5})", R"({"barcode": true})", R"({"variations_json": []})"}) {
        QString error;
        EXPECT_FALSE(ProductModel::fromJson(json(row), &error)) << row;
        EXPECT_FALSE(error.isEmpty()) << row;
    }
    EXPECT_EQ(read(R"({"id": 42, "name": 7})").id, "42") << "id and name take any value's text form";
}

TEST(ProductModelRead, DatesAndRoundTrip)
{
    // Empty text and text that is no date both read as no date, without failing the row.
    const ProductModel noDates = read(R"({"expiry_date": "", "updated_at": "soon"})");
    EXPECT_FALSE(noDates.expiryDate);
    EXPECT_FALSE(noDates.updatedAt);
    // The reader takes the clock a moment before this line does, hence a tolerance of 5 seconds
    // and not equality.
    EXPECT_LE(qAbs(noDates.createdAt.secsTo(QDateTime::currentDateTime())), 5) << "no created_at reads as now";
    EXPECT_FALSE(read(R"({"expiry_date": "31/12/2026"})").expiryDate);

    // Fields of each kind get values other than their defaults: kinds, money, a fraction, a flag
    // and dates. A key that is written but not read back, or the reverse, then breaks the equality
    // below.
    ProductModel p;
    p.id = "0b7c2f50-3c1e-4d2a-9f5e-1a2b3c4d5e6f";
    p.businessId = "biz";
    p.name = "Basmati Rice";
    p.barcode = "8961234567890";
    p.itemType = ItemType::medicine;
    p.unitType = UnitType::dual;
    p.purchaseUnit = "Carton";
    p.unitConversionRatio = 12;
    p.purchasePrice = Money::fromPaisas(123456);
    p.sellingPrice = Money::fromPaisas(999);
    p.taxType = TaxType::inclusive;
    p.stockQuantity = 2.5;
    p.expiryDate = QDateTime(QDate(2027, 3, 1), QTime(9, 30));
    p.barcodeSymbology = BarcodeSymbology::ean13;
    p.isActive = false;
    // With 600 ms set, a date text that stopped at whole seconds would not compare equal after the
    // round trip.
    p.createdAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 600));
    p.updatedAt = p.createdAt.addDays(1);
    const QJsonObject row = p.toJson();
    EXPECT_EQ(row.size(), 39);
    EXPECT_EQ(row.value("item_type").toString(), "medicine");
    EXPECT_EQ(row.value("barcode_symbology").toString(), "EAN13");
    // Money leaves the record as a number of rupees: 123456 paisas are written as 1234.56.
    EXPECT_EQ(row.value("purchase_price").toDouble(), 1234.56);
    EXPECT_EQ(ProductModel::fromJson(row), p);
    // An update carries three keys fewer than the full row's 39, and created_at is one of them, so
    // an update cannot move the creation date.
    EXPECT_EQ(p.toUpdateJson().size(), 36);
    EXPECT_FALSE(p.toUpdateJson().contains("created_at"));
}

TEST(ProductModelMeta, CarriesTheExtendedFieldsOnly)
{
    ProductModel p;
    p.updatedAt = QDateTime(QDate(2026, 5, 1), QTime(8, 0));
    const QJsonObject meta = p.toExtendedMetaJson();
    EXPECT_EQ(meta.size(), 28);
    // These eleven names are the difference between the two writers: 39 keys in the full row less
    // 11 are the 28 counted above.
    for (const char* absent : {"id", "business_id", "name", "barcode", "purchase_price", "selling_price", "stock_quantity",
                               "low_stock_threshold", "expiry_date", "image_url", "created_at"})
        EXPECT_FALSE(meta.contains(absent)) << absent;
    EXPECT_EQ(meta.value("updated_at").toString(), p.updatedAt->toString(Qt::ISODateWithMs));
    // updated_at is filled in even for a product that was never given one, so whoever reads the
    // meta finds a time there.
    EXPECT_FALSE(ProductModel{}.toExtendedMetaJson().value("updated_at").toString().isEmpty());
}

TEST(ProductModelMeta, RecordWinsWhereSetMetaFillsTheRest)
{
    // The check is a function because each case looks at a different field; the generic lambdas
    // receive the merged product as const.
    struct Case {
        const char* record;
        const char* meta;
        std::function<void(const ProductModel&)> check;
    };
    // A record value equal to the default counts as not set: "standard" gives way to "imei" and a
    // wholesale price of 0 to 85.5, but "combo", a ratio of 6 and a tax rate of 17 stay. is_active
    // goes the other way: a flag in the meta wins even over a stored 1, and only null leaves the
    // record's flag alone.
    const Case cases[] = {
        {R"({"item_type": "combo"})", R"({"item_type": "imei"})", [](auto& p) { EXPECT_EQ(p.itemType, ItemType::combo); }},
        {R"({"item_type": "standard"})", R"({"item_type": "imei"})", [](auto& p) { EXPECT_EQ(p.itemType, ItemType::imei); }},
        {R"({"is_active": 1})", R"({"is_active": false})", [](auto& p) { EXPECT_FALSE(p.isActive); }},
        {R"({"is_active": 0})", R"({"is_active": null})", [](auto& p) { EXPECT_FALSE(p.isActive); }},
        {R"({"sku": "A-1"})", R"({"sku": "B-2"})", [](auto& p) { EXPECT_EQ(p.sku, "A-1"); }},
        {R"({})", R"({"sku": "B-2", "brand_name": "Dalda"})", [](auto& p) { EXPECT_EQ(p.sku, "B-2"); EXPECT_EQ(p.brandName, "Dalda"); }},
        {R"({"sale_unit": "Kg"})", R"({"sale_unit": "Box"})", [](auto& p) { EXPECT_EQ(p.saleUnit, "Kg"); }},
        {R"({})", R"({"sale_unit": "Box", "unit_type": "dual", "unit_conversion_ratio": 24})", [](auto& p) {
             // The record names none of the three unit keys, so the box and the dual unit can only
             // have come from the meta.
             EXPECT_EQ(p.saleUnit, "Box");
             EXPECT_TRUE(p.isDualUnit());
         }},
        {R"({"unit_conversion_ratio": 6})", R"({"unit_conversion_ratio": 24})", [](auto& p) { EXPECT_EQ(p.unitConversionRatio, 6); }},
        {R"({"wholesale_price": 0})", R"({"wholesale_price": "85.5"})", [](auto& p) { EXPECT_EQ(p.wholesalePrice, Money::fromPaisas(8550)); }},
        {R"({"tax_rate": 17})", R"({"tax_rate": 5})", [](auto& p) { EXPECT_EQ(p.taxRate, 17); }},
        {R"({"name": "Milk", "stock_quantity": 3})", R"({"name": "Doodh", "stock_quantity": 9, "barcode": "1"})", [](auto& p) {
             // Name, stock and barcode are not taken from the meta even when it holds them. The
             // barcode stays empty although the record has none, so this is not a matter of
             // filling gaps.
             EXPECT_EQ(p.name, "Milk");
             EXPECT_EQ(p.stockQuantity, 3);
             EXPECT_FALSE(p.barcode);
         }},
    };
    for (const Case& c : cases) {
        // The checks run inside lambdas that do not know their case, so the trace carries both
        // texts. The first is made a std::string because two char pointers cannot be added.
        SCOPED_TRACE(std::string(c.record) + " + " + c.meta);
        c.check(read(c.record).mergeExtendedMeta(json(c.meta)));
    }
}

TEST(ProductModelEdit, GivenFieldsReplaceAndIdentityStays)
{
    ProductModel p = read(R"({"id": "p1", "business_id": "b1", "barcode": "111", "name": "Tea", "created_at": "2026-01-01T10:00:00"})");
    ProductEdit edit;
    edit.name = "Green Tea";
    // An edit obeys the same floor as a row: a ratio of 0 is stored as 1.
    edit.unitConversionRatio = 0;
    edit.sellingPrice = Money::fromRupees(250);
    const ProductModel edited = p.withEdit(edit);
    EXPECT_EQ(edited.name, "Green Tea");
    EXPECT_EQ(edited.barcode, "111") << "a field the edit leaves out keeps its value";
    EXPECT_EQ(edited.unitConversionRatio, 1);
    EXPECT_EQ(edited.sellingPrice, Money::fromRupees(250));
    EXPECT_EQ(edited.id, "p1");
    EXPECT_EQ(edited.businessId, "b1");
    // The edit has no say over id, business or creation time here; they come over from the product
    // being edited.
    EXPECT_EQ(edited.createdAt, p.createdAt);
}

TEST(ProductModelEdit, ClearedFieldsLoseTheirValueUnlessTheEditGivesOne)
{
    // The serials are a JSON list inside a JSON string, hence the escaped quotes.
    ProductModel p = read(R"({"id": "p1", "business_id": "b1", "name": "Panadol", "sku": "PN-10", "brand_name": "GSK",
                              "batch_number": "B-77", "expiry_date": "2027-03-05T00:00:00", "imei_serials_json": "[\"111\"]"})");
    ProductEdit edit;
    // Leaving a field out of an edit means "keep", so removing a value takes an explicit clear()
    // for that field.
    edit.clear(ProductEdit::Field::sku);
    edit.clear(ProductEdit::Field::expiryDate);
    edit.clear(ProductEdit::Field::imeiSerialsJson);
    edit.clear(ProductEdit::Field::brandName);
    edit.brandName = "Haleon";
    const ProductModel edited = p.withEdit(edit);
    EXPECT_FALSE(edited.sku);
    EXPECT_FALSE(edited.expiryDate);
    // Clearing the stored text also empties the list decoded from it, which held "111" before the
    // edit.
    EXPECT_TRUE(edited.imeiSerials().isEmpty());
    EXPECT_EQ(edited.brandName, "Haleon") << "a given value wins over the clearing";
    EXPECT_EQ(edited.batchNumber, "B-77") << "what the edit does not name stays";
    // Both forms of an empty field pass: the key may be missing from the update or present with
    // null.
    EXPECT_FALSE(edited.toUpdateJson().contains("sku") && !edited.toUpdateJson().value("sku").isNull()) << "the row is written without it";
}

// A kind written by a newer build reads as the default but is written back as it was stored,
// by every writer of the record, until an edit picks another kind.
TEST(ProductModelEdit, KindsThisBuildDoesNotKnowAreWrittenBackAsStored)
{
    // sameDefault sets the very kind that the unknown text reads as, which must not count as a
    // choice. For "bundle_v2", an edit saying standard still writes "bundle_v2", while one saying
    // service writes "service".
    struct Case {
        const char* key;
        const char* stored;
        std::function<void(ProductEdit&)> sameDefault;
        std::function<void(ProductEdit&)> another;
        const char* anotherText;
    };
    const Case cases[] = {
        {"item_type", "bundle_v2", [](ProductEdit& e) { e.itemType = ItemType::standard; }, [](ProductEdit& e) { e.itemType = ItemType::service; }, "service"},
        {"tax_type", "zero_rated", [](ProductEdit& e) { e.taxType = TaxType::exclusive; }, [](ProductEdit& e) { e.taxType = TaxType::inclusive; }, "inclusive"},
        {"barcode_symbology", "DATAMATRIX", [](ProductEdit& e) { e.barcodeSymbology = BarcodeSymbology::code128; },
         [](ProductEdit& e) { e.barcodeSymbology = BarcodeSymbology::ean13; }, "EAN13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QJsonObject row = json(R"({"id": "p1", "business_id": "b1", "name": "Tea"})");
        row.insert(QLatin1String(c.key), QLatin1String(c.stored));
        const ProductModel p = ProductModel::fromJson(row).value();
        ProductEdit rename;
        rename.name = "Green Tea";
        // A form that sends back every field would do just this: rename the product and repeat the
        // kind it was shown.
        c.sameDefault(rename);
        const ProductModel edited = p.withEdit(rename);
        EXPECT_EQ(edited.toUpdateJson().value(QLatin1String(c.key)).toString(), c.stored) << "an edit of another field";
        EXPECT_EQ(edited.toJson().value(QLatin1String(c.key)).toString(), c.stored);
        EXPECT_EQ(edited.toExtendedMetaJson().value(QLatin1String(c.key)).toString(), c.stored) << "the meta other counters read";
        // Equality after the round trip needs the stored text to survive in the row, not just the
        // default it reads as.
        EXPECT_EQ(ProductModel::fromJson(edited.toJson()), edited) << "a round trip keeps it";

        ProductEdit change;
        c.another(change);
        // This edit starts from p again, so the rename above has no part in the result.
        EXPECT_EQ(p.withEdit(change).toUpdateJson().value(QLatin1String(c.key)).toString(), c.anotherText) << "a chosen kind replaces it";

        // The unknown text can also arrive by a merge into a product that has no kind of its own,
        // and has to be kept there as well.
        QJsonObject meta;
        meta.insert(QLatin1String(c.key), QLatin1String(c.stored));
        const ProductModel plain = read(R"({"id": "p2", "business_id": "b1", "name": "Milk"})");
        EXPECT_EQ(plain.mergeExtendedMeta(meta).toUpdateJson().value(QLatin1String(c.key)).toString(), c.stored) << "from the meta too";
    }
    // Trimming and letter case are settled before a kind is judged unknown, so " IMEI " is not
    // kept as stored text.
    EXPECT_EQ(read(R"({"item_type": " IMEI "})").toUpdateJson().value("item_type"), "imei") << "a known kind is written in its own spelling";
}

TEST(ProductModelDerived, StockExpiryPriceAndCodes)
{
    // The moment is passed in, so the expiry cases do not depend on the day the test runs.
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
    ProductModel p;
    EXPECT_TRUE(p.isLowStock()) << "0 of 0 is low";
    p.itemType = ItemType::service;
    // The same 0 of 0 is not low for a service.
    EXPECT_FALSE(p.isLowStock());

    struct Expiry {
        qint64 secondsFromNow;
        bool expired;
        bool soon;
    };
    // 30 days and 23 hours (743 hours) is still soon and 31 days is not, so leftover hours do not
    // push a product out of the window. An hour past the date is expired and no longer "soon".
    for (const Expiry& e : {Expiry{(30 * 24 + 23) * 3600, false, true}, Expiry{31 * 24 * 3600, false, false},
                            Expiry{-3600, true, false}}) {
        ProductModel q;
        q.expiryDate = now.addSecs(e.secondsFromNow);
        EXPECT_EQ(q.isExpired(now), e.expired) << e.secondsFromNow;
        EXPECT_EQ(q.isExpiringSoon(now), e.soon) << e.secondsFromNow;
    }
    EXPECT_FALSE(ProductModel{}.isExpired(now));

    ProductModel priced;
    priced.sellingPrice = Money::fromRupees(100);
    EXPECT_EQ(priced.priceForTier("wholesale"), Money::fromRupees(100)) << "no wholesale price";
    priced.wholesalePrice = Money::fromRupees(90);
    EXPECT_EQ(priced.priceForTier("wholesale"), Money::fromRupees(90));
    // A wholesale price, once set, leaves the retail tier on the selling price.
    EXPECT_EQ(priced.priceForTier("retail"), Money::fromRupees(100));

    // The codes are added from the last fallback to the first choice. With a blank barcode and no
    // SKU, the id loses its hyphens, is cut to ten characters and is put in capitals; then the SKU
    // wins, then the barcode, both trimmed.
    ProductModel coded;
    coded.id = "0b7c2f50-3c1e-4d2a-9f5e-1a2b3c4d5e6f";
    coded.barcode = "  ";
    EXPECT_EQ(coded.displayBarcode(), "0B7C2F503C");
    coded.sku = " SKU-9 ";
    EXPECT_EQ(coded.displayBarcode(), "SKU-9");
    coded.barcode = " 123 ";
    EXPECT_EQ(coded.displayBarcode(), "123");
}

TEST(ProductModelDerived, VariationsHoldTheStockAndTheStoredFigureStays)
{
    // The cases come from a shared support header, which gives each product together with its
    // expected stock, low flag, value and profit.
    for (const test::VariationStockCase& c : test::variationStockCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.product.stockOnHand(), c.stock);
        EXPECT_EQ(c.product.isLowStock(), c.low);
        EXPECT_EQ(c.product.stockValue(), c.value);
        EXPECT_EQ(c.product.stockProfit(), c.profit);
        EXPECT_EQ(c.product.toJson().value("stock_quantity").toDouble(), c.product.stockQuantity) << "what is stored is not rewritten";
    }
    // Undecodable variations are no variations: the stored figure counts.
    ProductModel broken;
    broken.stockQuantity = 4;
    broken.variationsJson = QStringLiteral("[{\"id\": \"v\", \"stock_quantity\": \"many\"}]");
    EXPECT_EQ(broken.stockOnHand(), 4);
}

TEST(ProductModelLists, DecodeAllOrNothing)
{
    struct Case {
        const char* variations;
        qsizetype count;
    };
    // A price given as the text "10" empties the whole list here, though the product row itself
    // accepts "12.5". A bare 5 is only skipped, and a numeric SKU is taken as text.
    for (const Case& c : {Case{R"([{"id": "v1", "selling_price": "10"}])", 0}, Case{R"([5, {"id": "v1", "sku": 77}])", 1},
                          Case{"", 0}, Case{"not json", 0}, Case{R"({"id": "v1"})", 0}}) {
        ProductModel p;
        p.variationsJson = QString::fromUtf8(c.variations);
        EXPECT_EQ(p.variations().size(), c.count) << c.variations;
    }
    ProductModel v;
    v.variationsJson = R"([{"id": "v1", "sku": 77, "selling_price": 120.5, "stock_quantity": 4}])";
    // A fatal check, because the lines below index the first entry.
    ASSERT_EQ(v.variations().size(), 1);
    EXPECT_EQ(v.variations()[0].sku, "77");
    EXPECT_EQ(v.variations()[0].sellingPrice, Money::fromPaisas(12050));
    EXPECT_EQ(ProductVariation::fromJson(v.variations()[0].toJson()), v.variations()[0]);

    ProductModel combo;
    // The first item leaves out quantity and unit and gets 1 and "Pcs"; the second keeps its own.
    combo.comboItemsJson = R"([{"product_id": "a", "name": "Cup"}, {"product_id": "b", "quantity": 2, "unit": "Box"}])";
    ASSERT_EQ(combo.comboItems().size(), 2);
    EXPECT_EQ(combo.comboItems()[0].quantity, 1);
    EXPECT_EQ(combo.comboItems()[0].unit, "Pcs");
    EXPECT_EQ(combo.comboItems()[1].unit, "Box");

    ProductModel serials;
    // Blank serials are dropped and the number 456 becomes text; an object in place of the list
    // gives no serials at all.
    serials.imeiSerialsJson = R"(["", "  ", "123", 456])";
    EXPECT_EQ(serials.imeiSerials(), QStringList({"123", "456"}));
    serials.imeiSerialsJson = R"({"a": "123"})";
    EXPECT_TRUE(serials.imeiSerials().isEmpty());
}

} // namespace
} // namespace tv
