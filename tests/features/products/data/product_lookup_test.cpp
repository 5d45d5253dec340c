// Products found in the file without reading the catalogue: scanned codes in each tolerant form,
// the lookups following every write of the row (a pull's replace too), a file made before the
// lookups, and the counter's and stock book's text searches.
#include "features/products/data/product_lookup.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

struct Stocked {
    const char* id;
    const char* name;
    const char* barcode = nullptr;
    const char* sku = nullptr;
    const char* variations = nullptr;
    const char* serials = nullptr;
};

QVariant textOr(const char* text)
{
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

class ProductLookupTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        file = OfflineDatabase::openFile(home() + "/lookup.db");
    }
    void put(const Stocked& p, const QString& businessId = QStringLiteral("shop"), const char* verb = "INSERT")
    {
        file->run(QByteArray(verb) + " INTO products (id, business_id, name, barcode, sku, variations_json, imei_serials_json) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {p.id, businessId, p.name, textOr(p.barcode), textOr(p.sku), textOr(p.variations), textOr(p.serials)});
    }
    // "id" or "id/variation position", empty for none.
    QString scanned(const QString& text, const QString& businessId = QStringLiteral("shop"))
    {
        const auto hit = product_lookup::byScan(*file, businessId, text);
        if (!hit)
            return {};
        return hit->productId + (hit->variationAt ? "/" + QString::number(*hit->variationAt) : QString());
    }
    QStringList found(const product_lookup::Search& search) { return product_lookup::search(*file, QStringLiteral("shop"), search); }

    std::unique_ptr<SqliteConnection> file;
};

// The shelf every scan reads, named so that name order is the order "earliest" means.
const Stocked kShelf[] = {
    {"short", "A short code", "1234567"},
    {"full", "B full code", "12345678"},
    {"lower", "C lower", "  abc-def  "},
    {"ab", "D hyphenated", "AB-12"},
    {"twelve", "E twelve", "123456789012"},
    {"eleven", "F eleven", "01234567890"},
    {"zeros", "G leading zeros", "00042"},
    {"allzero", "H all zeros", "0000"},
    {"9f8e7d6c-5b4a-4321-8000-000000000001", "I no code"},
    {"shirt", "J T-Shirt", nullptr, nullptr,
     R"([7, {"id":"red","name":"Red","sku":"TSHIRT-RED","barcode":"555000111"},{"id":"blue","name":"Blue","sku":"TSHIRT-BLUE"}])"},
    {"phone", "K phone", nullptr, nullptr, nullptr, R"(["356938035643809", "  ", 4711])"},
    {"milkname", "  Milk  "},
    {"milkcode", "L dairy", nullptr, "MILK"},
    {"dup", "M same code later", "1234567"},
    {"ab-exact", "N plain", "AB12"},
    {"doodh", "  Doodh Pack "},
    {"broken", "O broken lists", "B-1", nullptr, "not json", "{\"a\": 1}"},
};

TEST_F(ProductLookupTest, EachScanFindsItsProduct)
{
    for (const Stocked& p : kShelf)
        put(p);
    put({"elsewhere", "Another shop's", "999888"}, QStringLiteral("other-shop"));
    struct Row {
        const char* scan;
        const char* found; // "" for none
    };
    const Row rows[] = {
        {"ABC-DEF\r\n", "lower"},         // controls, case and blanks around
        {"abc def", "lower"},             // blanks for hyphens
        {"ab 12", "ab"},                  // no separators: the earlier hyphenated code
        {"a-b-1-2", "ab"},
        {"AB12", "ab-exact"},             // exact beats the earlier tolerant match
        {"12345678", "full"},             // another's exact barcode, not the 7-digit code + check digit
        {"12345670", "short"},            // 7 digits + a check digit
        {"1234567", "short"},             // equal codes: the earliest by name wins
        {"1234567890128", "twelve"},      // 12 digits + check digit
        {"012345678905", "eleven"},       // 11 digits + check digit
        {"0042", "zeros"},                // equal without leading zeros (4 digits or more)
        {"42", ""},                       // too short for the zero rule
        {"00000", ""},                    // nothing left of zeros
        {"0000", "allzero"},              // but the exact code still matches
        {"9F8E7D6C5B", "9f8e7d6c-5b4a-4321-8000-000000000001"}, // the display code of a product without codes
        {"tshirt-blue", "shirt/2"},       // a variation's SKU, at its place in the stored list
        {"555000111", "shirt/1"},         // a variation's barcode
        {"356938035643809", "phone"},     // a serial: the product, no variation
        {"4711", "phone"},                // a serial stored as a number
        {"milk", "milkcode"},             // any code beats a name
        {"DOODH PACK", "doodh"},          // a name, only when no code matches
        {"doodh pa", ""},                 // names compare whole
        {"\r\n\t  ", ""},
        {"1234567-8", "full"},            // separators before the check-digit rule
        {"b1", "broken"},                 // unreadable lists cost only themselves
        {"999888", ""},                   // another business's product
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scan);
        EXPECT_EQ(scanned(QString::fromLatin1(row.scan)), QString::fromLatin1(row.found));
    }
    EXPECT_TRUE(product_lookup::isCodeTaken(*file, "shop", "12345670"));
    EXPECT_FALSE(product_lookup::isCodeTaken(*file, "shop", "doodh pack")) << "a name is no code";
    EXPECT_FALSE(product_lookup::isCodeTaken(*file, "shop", "999888"));
}

TEST_F(ProductLookupTest, TheLookupsFollowEveryWriteOfTheRow)
{
    put({"rice", "Rice", "1111"});
    put({"dal", "Dal", "2222"});
    struct Step {
        const char* what;
        const char* sql;
        const char* rice; // what "1111" finds
        const char* basmati; // what "basmati" finds, comma-separated
    };
    const Step steps[] = {
        {"as stored", "", "rice", ""},
        {"renamed", "UPDATE products SET name = 'Basmati Rice' WHERE id = 'rice'", "rice", "rice"},
        {"a stock change moves no code", "UPDATE products SET stock_quantity = 9 WHERE id = 'rice'", "rice", "rice"},
        {"its code moved to another product", "UPDATE products SET barcode = NULL WHERE id = 'rice'", "", "rice"},
        {"given to dal", "UPDATE products SET barcode = '1111', alternative_name = 'basmati dal' WHERE id = 'dal'", "dal", "rice,dal"},
        {"replaced whole by a pull", "INSERT OR REPLACE INTO products (id, business_id, name, barcode) VALUES ('dal', 'shop', 'Dal', '3333')",
         "", "rice"},
        {"waiting for deletion", "UPDATE products SET _sync_status = 'pending_delete' WHERE id = 'rice'", "", ""},
        {"deleted", "DELETE FROM products WHERE id = 'rice'", "", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (*s.sql)
            file->exec(s.sql);
        EXPECT_EQ(scanned("1111"), QString::fromLatin1(s.rice));
        EXPECT_EQ(found({.text = "basmati", .scope = product_lookup::Scope::stockBook}).join(','), QString::fromLatin1(s.basmati));
    }
    EXPECT_EQ(file->scalar("SELECT COUNT(*) FROM _product_codes WHERE product_id = 'rice'").toInt(), 0);
    EXPECT_EQ(file->scalar("SELECT COUNT(*) FROM _product_search").toInt(), 1) << "one row a product, none left behind";
}

// Rows the lookups' triggers wrote for the statement beside the product row itself.
int lookupRowsWrittenBy(SqliteConnection& file, const QByteArray& sql)
{
    const qint64 before = file.scalar("SELECT total_changes()").toLongLong();
    file.exec(sql);
    return int(file.scalar("SELECT total_changes()").toLongLong() - before - file.scalar("SELECT changes()").toLongLong());
}

TEST_F(ProductLookupTest, OnlyAChangedLookedUpFieldRewritesTheLookups)
{
    put({"rice", "Rice", "1111", "R-1", R"([{"id": "v", "barcode": "7777"}])", R"(["SN1"])"});
    struct Case {
        const char* what;
        const char* sql;
        bool rewrites;
    };
    const Case cases[] = {
        {"marked synced", "UPDATE products SET _sync_status = 'synced' WHERE id = 'rice'", false},
        {"every looked-up field set as it is (a merge)",
         "UPDATE products SET id = id, business_id = business_id, name = name, alternative_name = alternative_name, barcode = barcode, "
         "sku = sku, brand_name = brand_name, rack_location = rack_location, category_name = category_name, "
         "sub_category_name = sub_category_name, variations_json = variations_json, imei_serials_json = imei_serials_json, "
         "_sync_status = 'pending' WHERE id = 'rice'",
         false},
        {"the stock moved", "UPDATE products SET stock_quantity = 4, name = 'Rice' WHERE id = 'rice'", false},
        {"renamed", "UPDATE products SET name = 'Basmati' WHERE id = 'rice'", true},
        {"a brand given", "UPDATE products SET brand_name = 'Guard' WHERE id = 'rice'", true},
        {"a variation's code", "UPDATE products SET variations_json = '[{\"id\": \"v\", \"barcode\": \"8888\"}]' WHERE id = 'rice'", true},
        {"a serial taken off", "UPDATE products SET imei_serials_json = NULL WHERE id = 'rice'", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lookupRowsWrittenBy(*file, c.sql) > 0, c.rewrites);
    }
    EXPECT_EQ(scanned("8888"), "rice/0");
    EXPECT_EQ(found({.text = "guard", .scope = product_lookup::Scope::stockBook}), QStringList{"rice"});

    // A file whose trigger rewrote the lookups on every update gets the one that does not.
    file->exec("DROP TRIGGER trg_products_lookup_update");
    file->exec("CREATE TRIGGER trg_products_lookup_update AFTER UPDATE OF name ON products BEGIN "
               "DELETE FROM _product_codes WHERE product_id = OLD.id; END");
    file.reset();
    file = OfflineDatabase::openFile(home() + "/lookup.db");
    EXPECT_EQ(lookupRowsWrittenBy(*file, "UPDATE products SET name = name WHERE id = 'rice'"), 0);
    EXPECT_EQ(lookupRowsWrittenBy(*file, "UPDATE products SET name = 'Sella' WHERE id = 'rice'") > 0, true);
    EXPECT_EQ(found({.text = "sella"}), QStringList{"rice"});
}

TEST_F(ProductLookupTest, AFileMadeBeforeTheLookupsGetsThemFromItsProducts)
{
    put({"rice", "Basmati Rice", "1111"});
    file->exec("DROP TABLE _product_codes");
    file->exec("DROP TABLE _product_search");
    file->exec("DROP TABLE _product_search_keys");
    file->exec("DROP TRIGGER trg_products_lookup_insert");
    file->exec("DROP TRIGGER trg_products_lookup_update");
    file->exec("DROP TRIGGER trg_products_lookup_delete");
    put({"dal", "Dal", "2222"});
    file.reset();
    file = OfflineDatabase::openFile(home() + "/lookup.db");
    EXPECT_EQ(scanned("1111"), "rice");
    EXPECT_EQ(scanned("2222"), "dal");
    EXPECT_EQ(found({.text = "basmati"}), QStringList{"rice"});
    put({"sugar", "Sugar", "3333"});
    EXPECT_EQ(scanned("3333"), "sugar") << "and they follow the writes from then on";
}

TEST_F(ProductLookupTest, SearchesLookInTheirFieldsInNameOrder)
{
    file->exec("INSERT INTO products (id, business_id, name, alternative_name, barcode, sku, brand_name, rack_location, "
               "category_name, sub_category_name, category_id, is_active) VALUES "
               "('pak', 'shop', 'Milk Pak 1L', NULL, '8964000', NULL, 'Nestle', 'R1', 'Dairy', 'Liquid', 'cat-dairy', 1), "
               "('olpers', 'shop', 'Olpers', 'doodh', NULL, 'OLP-1', NULL, 'R2', 'Dairy', 'Liquid', NULL, 1), "
               "('old', 'shop', 'Old Milk', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0), "
               "('ghee', 'shop', 'Dalda Ghee', NULL, NULL, NULL, NULL, 'R1', 'Oil', 'Cooking', NULL, 1), "
               "('ten', 'shop', '100% Pure', NULL, NULL, NULL, NULL, NULL, 'Milk', NULL, NULL, 1), "
               "('chai', 'shop', 'Çaykur Rize', NULL, NULL, NULL, NULL, NULL, 'Çay', NULL, NULL, 1)");
    using product_lookup::CategoryRule;
    using product_lookup::Scope;
    struct Row {
        const char* what;
        product_lookup::Search search;
        const char* ids;
    };
    const Row rows[] = {
        {"a name", {.text = "MILK"}, "pak"},
        {"an inactive product stays off the counter", {.text = "milk", .scope = Scope::stockBook}, "ten,pak,old"},
        {"alternative name", {.text = "dood"}, "olpers"},
        {"barcode", {.text = "6400"}, "pak"},
        {"SKU", {.text = "olp-"}, "olpers"},
        {"brand", {.text = "nestl"}, "pak"},
        {"rack, two letters", {.text = "r1"}, "ghee,pak"},
        {"the counter does not look in the category", {.text = "dairy"}, ""},
        {"the stock book does", {.text = "dairy", .scope = Scope::stockBook}, "pak,olpers"},
        {"the desk looks in the sub-category too", {.text = "cooking", .scope = Scope::stockDesk}, "ghee"},
        {"the stock book does not", {.text = "cooking", .scope = Scope::stockBook}, ""},
        {"one letter", {.text = "e"}, "ten,ghee,pak,olpers,chai"},
        {"a LIKE wildcard is a plain letter", {.text = "%"}, "ten"},
        {"a quote is a plain letter", {.text = "\"pak"}, ""},
        {"limited", {.text = "l", .limit = 2}, "ghee,pak"},
        {"a category by name, any case", {.category = "DAIRY", .rule = CategoryRule::filed}, "pak,olpers"},
        {"a category by id", {.category = "cat-dairy", .rule = CategoryRule::filed}, "pak"},
        {"or by the product's name", {.category = "milk"}, "ten,pak"},
        {"a text and a category", {.text = "r1", .category = "Dairy"}, "pak"},
        {"a category spelled as filed, beyond ASCII", {.category = "Çay", .rule = CategoryRule::filed}, "chai"},
        {"a name holding it, beyond ASCII", {.category = "Çaykur"}, "chai"},
        {"the picker looks in the name alone", {.text = "dairy", .scope = Scope::picker}, ""},
        {"the picker lists inactive products", {.text = "old m", .scope = Scope::picker}, "old"},
        {"the picker takes the text as typed", {.text = "milk ", .scope = Scope::picker}, "pak"},
        {"labels: the brand", {.text = "NESTLE", .scope = Scope::labels}, "pak"},
        {"labels: the SKU", {.text = "olp-1", .scope = Scope::labels}, "olpers"},
        {"labels: the barcode", {.text = "8964", .scope = Scope::labels}, "pak"},
        {"labels: an inactive product", {.text = "old", .scope = Scope::labels}, "old"},
        {"labels: not the rack", {.text = "r2", .scope = Scope::labels}, ""},
        {"labels: not the alternative name", {.text = "doodh", .scope = Scope::labels}, ""},
        {"labels: no text lists every product", {.scope = Scope::labels}, "ten,ghee,pak,old,olpers,chai"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(found(row.search).join(','), QString::fromLatin1(row.ids));
    }
}

// The names a category chip offers: each filed name once, trimmed, in plain character order, of the
// business's products not waiting for deletion.
TEST_F(ProductLookupTest, CategoriesFiledAreEachNameOnceInOrder)
{
    file->exec("INSERT INTO products (id, business_id, name, category_name, is_active, _sync_status) VALUES "
               "('a', 'shop', 'A', ' Oil ', 1, NULL), ('b', 'shop', 'B', 'Oil', 0, 'pending'), ('c', 'shop', 'C', 'Dairy', 1, NULL), "
               "('d', 'shop', 'D', '   ', 1, NULL), ('e', 'shop', 'E', NULL, 1, NULL), ('f', 'shop', 'F', 'Soap', 1, 'pending_delete'), "
               "('g', 'other', 'G', 'Tea', 1, NULL)");
    EXPECT_EQ(product_lookup::categoriesFiled(*file, QStringLiteral("shop")), (QStringList{"Dairy", "Oil"}));
    EXPECT_TRUE(product_lookup::categoriesFiled(*file, QStringLiteral("nobody")).isEmpty());
}

} // namespace
} // namespace tv
