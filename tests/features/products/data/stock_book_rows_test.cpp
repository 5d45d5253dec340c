// The stock screens' list read from the file: every tab, search and category pass the products
// the record's own rules pass, in name order, with their count; a stretch is the one asked for.
#include "features/products/data/stock_book_rows.h"

#include "features/products/data/product_rows.h"
#include "features/products/services/stock_book_filter.h"
#include "features/products/services/stock_desk_filter.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tv {
namespace {

// One product to put on the shelf, with defaults for a plain standard item, so that a test spells
// out only what matters to it. The texts are borrowed pointers and must live until put() has run.
struct Shelved {
    const char* name;
    double stock;
    double threshold;
    const char* itemType = "standard";
    const char* category = nullptr;
    const char* subCategory = nullptr;
    const char* variations = nullptr;
    // Days from now, or a stored text.
    std::optional<double> expiresInDays{};
    // Used only when expiresInDays is not set; it lets a case store a text that is no date.
    const char* expiryText = nullptr;
};

// A null pointer becomes SQL NULL, not an empty text, so a column left out of a case is stored as
// truly unset.
QVariant textOrNull(const char* text)
{
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

// Each test gets a database file of its own and a fixed now, which is handed to the rules, so the
// expiry cases do not drift with the real clock.
class StockBookRowsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        file = OfflineDatabase::openFile(home() + "/stock.db");
        now = QDateTime::fromString("2026-06-15T10:00:00.000Z", Qt::ISODateWithMs);
    }
    // The id joins name and business, so the same name in two shops gives two ids. A status left
    // out is stored as NULL.
    void put(const Shelved& p, const char* business = "shop", const char* status = nullptr)
    {
        QVariant expiry = textOrNull(p.expiryText);
        // Fractions of a day are kept to the millisecond: -0.05 days is 72 minutes before now. A
        // number of days replaces expiryText.
        if (p.expiresInDays)
            expiry = now.addMSecs(qint64(*p.expiresInDays * 24 * 3600 * 1000)).toString(Qt::ISODateWithMs);
        file->run("INSERT INTO products (id, business_id, name, stock_quantity, low_stock_threshold, item_type, category_name, "
                  "sub_category_name, variations_json, expiry_date, _sync_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {QString::fromUtf8(p.name) + QString::fromUtf8(business), business, p.name, p.stock, p.threshold, p.itemType,
                   textOrNull(p.category), textOrNull(p.subCategory), textOrNull(p.variations), expiry, textOrNull(status)});
    }
    QStringList namesOf(const QList<ProductModel>& products)
    {
        QStringList out;
        for (const ProductModel& p : products)
            out << p.name;
        return out;
    }
    // What the record's rules pass of the shop's products, in name order.
    QStringList byRecords(const std::function<bool(const ProductModel&)>& passes)
    {
        // IS NOT also lets a NULL status through, which put() stores by default; with <> those
        // rows would be lost. The rule is then applied to each record in C++, so the expected
        // names do not come from the query under test.
        QList<ProductModel> all = product_rows::readRows(
            *file, "SELECT p.* FROM products p WHERE business_id = 'shop' AND _sync_status IS NOT 'pending_delete' ORDER BY p.name", {});
        QStringList out;
        for (const ProductModel& p : all)
            if (passes(p))
                out << p.name;
        return out;
    }

    std::unique_ptr<SqliteConnection> file;
    QDateTime now;
};

// Many rows sit on an edge. Belt holds 40 itself but its variations add up to 5, just its
// threshold; Panadol's stock equals its threshold; Soon and Later lie either side of 31 days. The
// service type has stray spaces and a capital, and "Rice" and "rice" differ only in case.
const Shelved kStockShelf[] = {
    {"Basmati Rice", 40, 5, "standard", "Rice", "Long grain", nullptr, 10.0},
    {"Belt", 40, 5, "standard", nullptr, nullptr, R"([{"id": "a", "stock_quantity": 2.5}, {"id": "b", "stock_quantity": 2.5}])"},
    {"Cap", 7, 5, "standard", nullptr, nullptr, R"([{"id": "a", "stock_quantity": 9}])"},
    {"Kala Chana", 3, 5, "standard", "Grocery", "Pulses"},
    {"Mobile repair", 0, 5, " Service "},
    {"Panadol", 10, 10, "standard", nullptr, nullptr, nullptr, -0.05},
    {"Soon", 4, 0, "standard", nullptr, nullptr, nullptr, 30.99},
    {"Later", 4, 0, "standard", nullptr, nullptr, nullptr, 31.01},
    {"Unreadable date", 4, 0, "standard", nullptr, nullptr, nullptr, std::nullopt, "soon"},
    {"Sugar 1kg", 10.5, 2, "standard", "rice"},
    {"Owes stock", -2, 0},
};

TEST_F(StockBookRowsTest, EachListPassesWhatTheRecordsRulesPass)
{
    for (const Shelved& p : kStockShelf)
        put(p);
    // Both rows have stock 0 under a threshold of 5, so only the deletion mark and the other shop
    // keep them off the low list.
    put({"Gone", 0, 5}, "shop", "pending_delete");
    put({"Elsewhere", 0, 5}, "other-shop");
    using Tab = StockBookTab;
    // Pairs the query with the same rule asked of one record: a list of that single product is
    // filtered, and it passes if anything is left. Tab and filter are captured by value because
    // the lambda outlives this call.
    const auto book = [this](Tab tab, StockBookFilter filter) {
        return std::pair{stock_book::queryOf(tab, filter, now), [=, this](const ProductModel& p) {
                             return !stock_book::filtered({p}, tab, filter, now).isEmpty();
                         }};
    };
    // The same pairing for the desk's rules. The search is captured as a bare pointer, so pass a
    // literal.
    const auto desk = [](const char* search, stock_desk::Tab tab) {
        return std::pair{stock_desk::queryOf(QString::fromUtf8(search), tab), [=](const ProductModel& p) {
                             return stock_desk::listedOn(p, tab) && stock_desk::matchesSearch(p, QString::fromUtf8(search));
                         }};
    };
    const std::pair<const char*, std::pair<StockBookQuery, std::function<bool(const ProductModel&)>>> cases[] = {
        {"every item", book(Tab::allItems, {})},
        {"low: never a service, variations by what they hold", book(Tab::lowStock, {})},
        {"at or under 0", book(Tab::lowStock, {.threshold = 0})},
        {"at or under 10", book(Tab::lowStock, {.threshold = 10})},
        {"expired or within 30 whole days", book(Tab::expiring, {})},
        {"a category exactly", book(Tab::allItems, {.category = QStringLiteral("Rice")})},
        {"a search of two letters", book(Tab::allItems, {.search = QStringLiteral(" ri ")})},
        {"a search by category", book(Tab::lowStock, {.search = QStringLiteral("GROCERY")})},
        {"a search and a category", book(Tab::allItems, {.search = QStringLiteral("rice"), .category = QStringLiteral("rice")})},
        {"the desk finds the sub-category", desk("pulses", stock_desk::Tab::allItems)},
        {"the desk's low tab keeps services", desk("", stock_desk::Tab::lowStock)},
    };
    for (const auto& [what, c] : cases) {
        SCOPED_TRACE(what);
        // The limit of 100 is more than the shelf holds, so the page has every match and its total
        // must equal the number of names.
        const StockBookPage page = stock_book_rows::page(*file, "shop", c.first, 0, 100);
        const QStringList want = byRecords(c.second);
        EXPECT_EQ(namesOf(page.rows), want);
        EXPECT_EQ(page.total, want.size());
    }
    // Fixed names catch a mistake shared by both sides. Panadol has expired, 30.99 days counts as
    // 30 and is in, 31.01 counts as 31 and is out, and a date that cannot be read is not listed.
    EXPECT_EQ(namesOf(stock_book_rows::page(*file, "shop", stock_book::queryOf(Tab::expiring, {}, now), 0, 100).rows),
              QStringList({"Basmati Rice", "Panadol", "Soon"}))
        << "the rule itself, not only its agreement with the records";
}

TEST_F(StockBookRowsTest, AStretchIsTheOneAskedForWithTheWholeCount)
{
    for (int i = 0; i < 25; ++i) {
        // Two digits make name order match number order; unpadded, "Item 10" would sort before
        // "Item 2". The byte array is a named variable because put() receives only a pointer into
        // it.
        const QByteArray name = QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
        put({name.constData(), 1, 0});
    }
    // An empty query passes every product, so skipping 10 and taking 5 gives items 10 to 14.
    const StockBookPage middle = stock_book_rows::page(*file, "shop", {}, 10, 5);
    EXPECT_EQ(middle.offset, 10);
    EXPECT_EQ(middle.total, 25);
    EXPECT_EQ(namesOf(middle.rows), QStringList({"Item 10", "Item 11", "Item 12", "Item 13", "Item 14"}));
    // Only two rows remain from 23 on, so the stretch comes back shorter than asked.
    EXPECT_EQ(namesOf(stock_book_rows::page(*file, "shop", {}, 23, 5).rows), QStringList({"Item 23", "Item 24"}));
    const StockBookPage past = stock_book_rows::page(*file, "shop", {}, 30, 5);
    EXPECT_TRUE(past.rows.isEmpty());
    EXPECT_EQ(past.total, 25) << "the count stands past the end";
}

} // namespace
} // namespace tv
