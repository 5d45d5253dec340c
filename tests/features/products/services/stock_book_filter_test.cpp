// Which products each tab of the stock book lists, and what the adjustment sheet accepts.
#include "features/products/services/product_name_index.h"
#include "features/products/services/stock_adjustment.h"
#include "features/products/services/stock_book_filter.h"
#include "features/products/services/stock_book_report.h"
#include "features/products/services/stock_desk_filter.h"
#include "features/products/services/stock_desk_lines.h"
#include "features/products/state/product_notifier.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_theme.h"

#include "support/variation_stock_cases.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The clock is fixed at three in the afternoon so the expiry cases give the same answer on every
// run. The hour matters too: an expiry at midnight of this same day is already 15 hours past.
const QDateTime kNow(QDate(2026, 3, 10), QTime(15, 0));

// The name doubles as the id, so names used within one list have to differ. Text goes through
// UTF-8 because the tests also use Urdu. Fields not set here keep the model's defaults, and the
// caller fills in what its case needs.
ProductModel product(const char* name, double stock, double threshold)
{
    ProductModel p;
    p.id = QString::fromUtf8(name);
    p.name = QString::fromUtf8(name);
    p.stockQuantity = stock;
    p.lowStockThreshold = threshold;
    return p;
}

// A small shop: groceries, a service, a medicine past its date and one close to it.
QList<ProductModel> shop()
{
    // Stock 3 against a threshold of 5 is the plain low case. The Urdu name and the category are
    // there for the searches, which must find this product by either.
    ProductModel chana = product("Kala Chana", 3, 5);
    chana.alternativeName = QStringLiteral("کالا چنا");
    chana.categoryName = QStringLiteral("Grocery");
    ProductModel rice = product("Basmati Rice", 40, 5);
    rice.categoryName = QStringLiteral("Rice");
    // This is 30 days and 23 hours ahead, so it counts as 30 whole days and still falls under the
    // limit of 31. Rounding up instead of down would drop the rice from the expiring tab.
    rice.expiryDate = kNow.addDays(30).addSecs(23 * 3600);
    ProductModel sugar = product("Sugar 1kg", 10.5, 2);
    // The category is written in lower case on purpose. Filtering by "Rice" must leave the sugar
    // out, while a typed search for "rice" on the desk finds it through this same text.
    sugar.categoryName = QStringLiteral("rice");
    // One hour past 31 days gives 31 whole days, the first count that is no longer expiring.
    // Together with the rice it pins the limit from both sides.
    sugar.expiryDate = kNow.addDays(31).addSecs(3600);
    sugar.barcode = QStringLiteral("8964000123456");
    ProductModel repair = product("Mobile repair", 0, 5);
    // With 0 in stock and a threshold of 5 this would be low by its numbers alone, so it shows
    // where the item type decides. The stock book's own low rule leaves it out, while the desk's
    // low tab and the report's count take it in.
    repair.itemType = ItemType::service;
    // Stock equal to the threshold: it is low only if the comparison is "at or under", not
    // "under".
    ProductModel panadol = product("Panadol", 10, 10);
    panadol.expiryDate = QDateTime(kNow.date(), QTime(0, 0));
    panadol.sku = QStringLiteral("PND-500");
    panadol.brandName = QStringLiteral("GSK");
    panadol.rackLocation = QStringLiteral("Shelf K2");
    // Negative stock with a threshold of 0. It is low under both the product's own threshold and a
    // typed quantity of 0, and it pulls the report's totals down.
    ProductModel minus = product("Ghee 1kg", -2, 0);
    // The expected lists below are compared with their order, so moving a product here means
    // reordering them as well.
    return {chana, rice, sugar, repair, panadol, minus};
}

QStringList names(const QList<ProductModel>& list)
{
    QStringList out;
    for (const ProductModel& p : list)
        out << p.name;
    return out;
}

TEST(StockBookFilterTest, EachTabListsItsProductsInTheStoresOrder)
{
    // A field not named in the filter's initialiser keeps its default. An empty filter therefore
    // tests the tab alone, and without a threshold the low tab falls back on each product's own.
    struct Case {
        const char* what;
        StockBookTab tab;
        StockBookFilter filter;
        QStringList shown;
    };
    // A typed threshold replaces the product's own and also lifts the exception for services. With
    // 10 the chana at 3, the repair at 0, Panadol at 10 and the ghee at -2 are listed, and the
    // sugar at 10.5 is not. With 0 only the repair and the ghee remain.
    const Case cases[] = {
        {"all items", StockBookTab::allItems, {}, {"Kala Chana", "Basmati Rice", "Sugar 1kg", "Mobile repair", "Panadol", "Ghee 1kg"}},
        {"low stock: at or under the threshold, never a service", StockBookTab::lowStock, {}, {"Kala Chana", "Panadol", "Ghee 1kg"}},
        {"Qty 0 takes services and negative stock", StockBookTab::lowStock, {.threshold = 0}, {"Mobile repair", "Ghee 1kg"}},
        {"<= 10 leaves 10.5 out", StockBookTab::lowStock, {.threshold = 10}, {"Kala Chana", "Mobile repair", "Panadol", "Ghee 1kg"}},
        {"expiring: past, or fewer than 31 whole days ahead", StockBookTab::expiring, {}, {"Basmati Rice", "Panadol"}},
        {"a search trimmed and without case", StockBookTab::allItems, {.search = "  KAL "}, {"Kala Chana"}},
        {"the Urdu name", StockBookTab::allItems, {.search = "چنا"}, {"Kala Chana"}},
        {"the barcode", StockBookTab::allItems, {.search = "123456"}, {"Sugar 1kg"}},
        {"the SKU", StockBookTab::allItems, {.search = "pnd"}, {"Panadol"}},
        {"the brand", StockBookTab::allItems, {.search = "gsk"}, {"Panadol"}},
        {"the rack", StockBookTab::allItems, {.search = "k2"}, {"Panadol"}},
        {"the category", StockBookTab::allItems, {.search = "groc"}, {"Kala Chana"}},
        {"a category is matched exactly", StockBookTab::allItems, {.category = "Rice"}, {"Basmati Rice"}},
        {"category and tab together", StockBookTab::lowStock, {.category = "Rice"}, {}},
        {"search and tab together", StockBookTab::expiring, {.search = "rice"}, {"Basmati Rice"}},
        {"nothing matches", StockBookTab::allItems, {.search = "zzz"}, {}},
    };
    const QList<ProductModel> products = shop();
    // The screen's way over a big catalogue: the search from the kept texts, then the tab's
    // tests over the positions found; it must choose exactly the same products.
    ProductNameIndex index;
    // The positions that a search returns are indexes into the list given here. The index has to
    // be built before the first search, and the list must keep its order for as long as those
    // positions are used.
    index.rebuild(products);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names(stock_book::filtered(products, c.tab, c.filter, kNow)), c.shown);
        // The scope names the screen whose texts are searched. The stock book and the stock desk
        // differ in this: only the desk looks at the sub-category.
        const QList<int> found = index.search(c.filter.search, -1, ProductNameIndex::Scope::stockBook);
        QStringList chosen;
        for (int at : stock_book::positions(products, found, c.tab, c.filter, kNow))
            chosen << products[at].name;
        EXPECT_EQ(chosen, c.shown) << "by positions";
    }
}

// The desktop stock view lists by positions found in the kept texts (the sub-category too) and
// narrowed from the last keystroke; tab by tab it must list exactly the products its search and
// tab rule choose one by one, and in the store's order.
TEST(StockDeskFilterTest, TheSearchAndTheLowTabChooseTheSameProductsByPosition)
{
    // A copy that can be changed, because this test gives two of the products a sub-category that
    // the other tests do without.
    QList<ProductModel> products = shop();
    // "Pulses" stands in no other text of the shop, so a hit on it can only come through the
    // sub-category. It is also why a single "p" finds Kala Chana, whose name has no such letter.
    products[0].subCategoryName = QStringLiteral("Pulses");
    products[2].subCategoryName = QStringLiteral("Cheeni");
    struct Case {
        const char* typed;
        QStringList all;
        QStringList low;
    };
    // In this order: each query but the cleared ones extends the one before it.
    const Case cases[] = {
        {"", {"Kala Chana", "Basmati Rice", "Sugar 1kg", "Mobile repair", "Panadol", "Ghee 1kg"},
         {"Kala Chana", "Mobile repair", "Panadol", "Ghee 1kg"}},
        {"p", {"Kala Chana", "Mobile repair", "Panadol"}, {"Kala Chana", "Mobile repair", "Panadol"}},
        {"pu", {"Kala Chana"}, {"Kala Chana"}},
        {"  PULSES ", {"Kala Chana"}, {"Kala Chana"}},
        {"pulses x", {}, {}},
        {"cheeni", {"Sugar 1kg"}, {}},
        {"rice", {"Basmati Rice", "Sugar 1kg"}, {}},
        {"gsk", {"Panadol"}, {"Panadol"}},
        {"k2", {"Panadol"}, {"Panadol"}},
        {"چنا", {"Kala Chana"}, {"Kala Chana"}},
        {"8964", {"Sugar 1kg"}, {}},
        {"", {"Kala Chana", "Basmati Rice", "Sugar 1kg", "Mobile repair", "Panadol", "Ghee 1kg"},
         {"Kala Chana", "Mobile repair", "Panadol", "Ghee 1kg"}},
    };
    // One index serves the whole run of queries. A new one for each case would have no earlier
    // search to narrow from, and the order of the cases would test nothing.
    ProductNameIndex index;
    index.rebuild(products);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        // The search does not depend on the tab, so its result is taken once and narrowed
        // separately for both tabs.
        const QList<int> found = index.search(typed, -1, ProductNameIndex::Scope::stockDesk);
        for (const stock_desk::Tab tab : {stock_desk::Tab::allItems, stock_desk::Tab::lowStock}) {
            // This list is the yardstick: it asks the search rule and the tab rule about one
            // product at a time, without the index.
            QStringList one;
            for (const ProductModel& p : products)
                if (stock_desk::matchesSearch(p, typed) && stock_desk::listedOn(p, tab))
                    one << p.name;
            QStringList chosen;
            for (int at : stock_desk::listed(products, found, tab))
                chosen << products[at].name;
            // Two checks are needed. This one shows the fast way drifting from the slow one, and
            // the next catches both being wrong in the same manner.
            EXPECT_EQ(chosen, one) << "by positions, as one by one";
            EXPECT_EQ(chosen, tab == stock_desk::Tab::allItems ? c.all : c.low);
        }
        // The stock book's own search never looks at the sub-category.
        if (typed.trimmed().toLower() == "pulses") {
            // Only the case typed as "  PULSES " comes here, once trimmed and lowered. The desk
            // has just found Kala Chana by that text, so an empty answer shows that the scope
            // decides, not the missing word.
            EXPECT_TRUE(index.search(typed, -1, ProductNameIndex::Scope::stockBook).isEmpty());
        }
    }
}

TEST(StockBookFilterTest, TheIndexTellsAProductsCategoryFromItsTexts)
{
    // The name lacks the word "dairy", so this product can be found under Dairy only through its
    // category, and only when letter case is ignored. Asked for "Milk" it is found by its name,
    // although it has a category of its own.
    ProductModel milk = product("Milk Pak 1L", 5, 1);
    milk.categoryName = QStringLiteral("DAIRY");
    ProductModel oil = product("Sunflower", 5, 1);
    // Only the id says "Oil" here, for the name Sunflower does not hold it. That is why asking for
    // "oil" in lower case loses this product but keeps the olive oil.
    oil.categoryId = QStringLiteral("Oil");
    ProductModel olive = product("Olive OIL Tin", 5, 1);
    ProductModel branded = product("Cheddar", 5, 1);
    // Both texts are near misses for "Dairy": the brand equals it, and the category merely begins
    // with it. A plain search over the joined texts would wrongly take this product in.
    branded.brandName = QStringLiteral("Dairy");
    branded.categoryName = QStringLiteral("Dairy Fresh");
    ProductModel bare = product("Rusk", 5, 1);
    const QList<ProductModel> products{milk, oil, olive, branded, bare};
    ProductNameIndex index;
    index.rebuild(products);
    struct Case {
        const char* category;
        QStringList of;
    };
    const Case cases[] = {
        {"Dairy", {"Milk Pak 1L"}},        // by its category's name in any case; a brand or a longer category is not it
        {"Oil", {"Sunflower", "Olive OIL Tin"}}, // by id, and by a name that holds it
        {"oil", {"Olive OIL Tin"}},        // the id is matched exactly
        {"Milk", {"Milk Pak 1L"}},
        {"Rusk", {"Rusk"}},                // no category at all: by its name only
        {"Tea", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        const QString category = QString::fromUtf8(c.category);
        QStringList of;
        // The category is handed over twice, as written for the exact comparison of ids and in
        // lower case for the texts. The caller does the lowering, so it need not be repeated for
        // each product.
        for (int at = 0; at < products.size(); ++at)
            if (index.ofCategory(at, category, category.toLower()))
                of << products[at].name;
        EXPECT_EQ(of, c.of);
    }
    // Positions just before the first product and just past the last one must answer false and not
    // read outside the kept texts.
    EXPECT_FALSE(index.ofCategory(-1, QStringLiteral("Oil"), u"oil"));
    EXPECT_FALSE(index.ofCategory(int(products.size()), QStringLiteral("Oil"), u"oil"));
}

TEST(StockBookFilterTest, QuantitiesShowDecimalsOnlyWhenNotWhole)
{
    // A whole number drops its decimals, any other shows two of them, so 2.5 reads "2.50". The
    // sign of a negative stock is kept.
    EXPECT_EQ(stock_book::quantityText(3.0), "3");
    EXPECT_EQ(stock_book::quantityText(2.5), "2.50");
    EXPECT_EQ(stock_book::quantityText(-7), "-7");
}

TEST(StockAdjustmentTest, QuantitiesTheSheetAccepts)
{
    // With audit set, the text is a count of what is on the shelf; otherwise it is an amount to
    // move. An empty optional means that the sheet refuses the text.
    struct Case {
        const char* text;
        bool audit;
        std::optional<double> read;
    };
    // Zero is the one text whose answer depends on the mode: refused as a movement, accepted as a
    // count. It comes back as a real 0, which differs from no value. Blank text is refused and not
    // taken for zero, a decimal comma is not understood, and "inf" and "nan" are refused although
    // number parsers commonly accept them.
    const Case cases[] = {
        {"3", false, 3},       {" 2.5 ", false, 2.5},     {"0", false, std::nullopt}, {"0", true, 0},
        {"-1", true, std::nullopt}, {"-4", false, std::nullopt}, {"", false, std::nullopt}, {"   ", true, std::nullopt},
        {"2,5", false, std::nullopt}, {"abc", false, std::nullopt}, {"inf", false, std::nullopt}, {"nan", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.audit ? " (count)" : ""));
        EXPECT_EQ(stock_adjustment::readQuantity(QString::fromUtf8(c.text), c.audit), c.read);
    }
}

TEST(StockAdjustmentTest, ReasonsAndNotes)
{
    EXPECT_EQ(stock_adjustment::defaultReason(StockDirection::stockIn), StockReason::purchase);
    EXPECT_EQ(stock_adjustment::defaultReason(StockDirection::stockOut), StockReason::damage);
    // The codes are compared as text and in order, so a reordered list fails as well as a missing
    // reason. "audit" closes both lists, since a count can correct the stock in either direction.
    QStringList in, out;
    for (const StockAdjustmentReason& r : stock_adjustment::reasonsFor(StockDirection::stockIn))
        in << toText(r.code);
    for (const StockAdjustmentReason& r : stock_adjustment::reasonsFor(StockDirection::stockOut))
        out << toText(r.code);
    EXPECT_EQ(in, QStringList({"purchase", "return", "opening", "audit"}));
    EXPECT_EQ(out, QStringList({"damage", "expired", "theft", "wastage", "audit"}));
    // Notes left blank are replaced by a line made from the reason. Typed notes are trimmed and
    // stand alone, without the reason added, as the next check shows.
    EXPECT_EQ(stock_adjustment::notesFor("   ", StockReason::theft), "Reason: theft");
    EXPECT_EQ(stock_adjustment::notesFor(" shelf count ", StockReason::audit), "shelf count");
}

// The report files take the business's name by the one file-name rule: nothing typed can reach
// another folder or hide the extension.
TEST(StockBookReportTest, FileNamesAreMadeSafe)
{
    struct Case {
        const char* business;
        bool daily;
        const char* file;
    };
    // Each unsafe character becomes one underscore and runs are not shortened: "../../" gives six,
    // and " & " gives three. Dots are replaced too, so "report.pdf.exe" cannot bring an extension
    // of its own. A name that is empty or only blanks falls back on a fixed one.
    const Case cases[] = {
        {"City Corner Store", false, "City_Corner_Store_AllStockReport.pdf"},
        {"City Corner Store", true, "City_Corner_Store_DailyStockReport.pdf"},
        {"", false, "TALVORO_AllStockReport.pdf"},
        {"   ", true, "TALVORO_DailyStockReport.pdf"},
        {"../../etc/passwd", false, "______etc_passwd_AllStockReport.pdf"},
        {"Ali & Sons: Karachi\\Main", true, "Ali___Sons__Karachi_Main_DailyStockReport.pdf"},
        {"report.pdf.exe", false, "report_pdf_exe_AllStockReport.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.business);
        EXPECT_EQ(stock_book_report::fileName(QString::fromUtf8(c.business), c.daily), c.file);
    }
}

TEST(StockBookReportTest, TotalsAndThePeriod)
{
    QList<ProductModel> products = shop();
    // The same prices for every product keep the sums easy to follow: 100 for sale less 80 of cost
    // is 20 of profit a unit, so 61.5 units give 6150 and 1230.
    for (ProductModel& p : products) {
        p.sellingPrice = Money::fromRupees(100);
        p.purchasePrice = Money::fromRupees(80);
        p.createdAt = kNow;
    }
    // Only this product falls outside the one-day period asked for below. The totals are not
    // touched by it, because they are taken over the list as given.
    products[0].createdAt = kNow.addDays(-40);
    const StockBookReportTotals t = stock_book_report::totalsOf(products);
    EXPECT_EQ(t.products, 6);
    // Stock 3 + 40 + 10.5 + 0 + 10 - 2 = 61.5
    EXPECT_EQ(t.stockValue, Money::fromRupees(6150));
    EXPECT_EQ(t.potentialProfit, Money::fromRupees(1230));
    EXPECT_EQ(t.lowStock, 4) << "Kala Chana, the service at 0, Panadol and the negative ghee";
    // The last argument switches the period on. With false the same dates are ignored and all six
    // products come back.
    const QList<ProductModel> period = stock_book_report::productsIn(products, kNow.addDays(-1), kNow, true);
    EXPECT_EQ(period.size(), 5) << "the product created 40 days ago is left out";
    EXPECT_EQ(stock_book_report::productsIn(products, kNow.addDays(-1), kNow, false).size(), 6);

    ReportHeaderInfo header;
    header.title = stock_book_report::kWholeTitle;
    header.businessName = QStringLiteral("City Corner Store");
    header.start = kNow;
    header.end = kNow;
    const ReportDocument doc = stock_book_report::layOut(ReportKit(reportTheme()), header, QStringLiteral("Rs"), products);
    // The checks after this read page 0, so the test must stop here if the document has no page.
    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_GT(doc.pageSize.width(), doc.pageSize.height()) << "landscape";
    EXPECT_TRUE(doc.findText(0, QStringLiteral("Kala Chana")));
    EXPECT_TRUE(doc.findText(0, QStringLiteral("Rs 6150")));
    EXPECT_TRUE(doc.findText(0, QStringLiteral("Est. Stock Profit")));
}

// The stock book, the stock desk, the inventory cards and the report read one stock per product:
// a product with variations counts theirs, each at its own price.
TEST(StockBookReportTest, VariationsCountEverywhereTheStockIsRead)
{
    // The products and their expected figures are gathered in the loop, so the report can
    // afterwards be checked over the whole list, not only product by product.
    QList<ProductModel> products;
    Money value;
    Money profit;
    int low = 0;
    for (const test::VariationStockCase& c : test::variationStockCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stock_desk::isLow(c.product), c.low);
        const QList<ProductModel> one{c.product};
        // An empty filter uses the product's own threshold and must agree with the desk. The next
        // check sets 10 instead, which is measured against the stock that the case states for the
        // variations together.
        EXPECT_EQ(stock_book::filtered(one, StockBookTab::lowStock, {}, kNow).size(), c.low ? 1 : 0);
        EXPECT_EQ(stock_book::filtered(one, StockBookTab::lowStock, {.threshold = 10}, kNow).size(), c.stock <= 10 ? 1 : 0);
        EXPECT_EQ(stock_desk::listedOn(c.product, stock_desk::Tab::lowStock), c.low);
        products << c.product;
        value += c.value;
        profit += c.profit;
        low += c.low ? 1 : 0;
    }
    const StockBookReportTotals t = stock_book_report::totalsOf(products);
    EXPECT_EQ(t.stockValue, value);
    EXPECT_EQ(t.potentialProfit, profit);
    EXPECT_EQ(t.lowStock, low);

    ReportHeaderInfo header;
    header.title = stock_book_report::kWholeTitle;
    // This picks the second of the shared cases, the one whose variations are worth 3200. Adding
    // or moving cases ahead of it would break the check below.
    const ReportDocument doc = stock_book_report::layOut(ReportKit(reportTheme()), header, QStringLiteral("Rs"), {products[1]});
    EXPECT_TRUE(doc.findText(0, QStringLiteral("3200"))) << "the row's value is its variations' own";
}

} // namespace
} // namespace tv
