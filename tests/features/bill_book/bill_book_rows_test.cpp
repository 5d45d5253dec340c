// The bill book's page read from the book: its search, status and cashier filters over a small
// shop, the same bills the in-memory filter finds over the same book read back, pages newest
// first with their counts, and the cashiers the drop-down offers.
#include "features/bill_book/data/bill_book_rows.h"
#include "support/local_bills.h"
#include "features/cashiers/services/report_cashier_name.h"

#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "support/qt_text_printer.h"
#include "support/test_app.h"

#include <QtCore/QJsonObject>

namespace tv {
namespace {

const QString kBookShop = QStringLiteral("f0000000-0000-4000-8000-0000000000c1");

QStringList pageNumbers(const BillBookPage& page)
{
    QStringList out;
    for (const InvoiceModel& b : page.bills.rows)
        out << b.invoiceNumber;
    return out;
}

// Sara's bill found by her phone only through her customer record, Khalid's with a phone of its
// own, a bill of 99.60 in a status this build does not know, one with "Milk 1L" on a line named only by its product, a partly paid
// one, an overdue one, a deleted one and another shop's.
class BillBookRowsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        store("customers", "c-sara", {{"business_id", kBookShop}, {"name", "Sara Khan"}, {"phone_number", "03001234567"}});
        store("products", "p-milk", {{"business_id", kBookShop}, {"name", "Milk 1L"}});
        bill("INV-12", "2026-03-01T09:00:00.000", {{"customer_id", "c-sara"}, {"cashier_name", "Bilal"}});
        bill("INV-120", "2026-03-02T09:00:00.000",
             {{"customer_id", "c-sara"}, {"party_name", "Khalid"}, {"party_phone", "03219876543"}, {"cashier_name", " owner "}});
        bill("INV-7", "2026-03-03T09:00:00.000", {{"total_amount", 99.60}, {"cashier_name", "COUNTER 2"}, {"status", "Settled"}});
        bill("INV-8", "2026-03-04T09:00:00.000", {{"status", "partial"}, {"cashier_name", "Counter 2"}});
        store("invoice_items", "l-milk", {{"invoice_id", "INV-8"}, {"product_id", "p-milk"}, {"product_name", " "}, {"quantity", 1.0},
                                          {"unit_price", 50.0}, {"total_price", 50.0}});
        bill("INV-9", "2026-03-05T09:00:00.000", {{"status", "Overdue"}});
        bill("INV_10%", "2026-03-06T09:00:00.000", {{"status", "unpaid"}});
        bill("INV-11", "2026-03-07T09:00:00.000");
        ASSERT_TRUE(test::run(OfflineRepository::instance().deleteLocal("invoices", "INV-11")));
        bill("INV-13", "2026-03-08T09:00:00.000", {{"business_id", "other-shop"}});
    }
    static void store(const QString& table, const QString& id, QVariantMap row)
    {
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(table, id, std::move(row)))) << id.toStdString();
    }
    // The bill's id is its number.
    static void bill(const QString& number, const QString& createdAt, QVariantMap more = {})
    {
        QVariantMap row{{"business_id", kBookShop}, {"invoice_number", number}, {"total_amount", 500.0}, {"status", "paid"},
                        {"created_at", createdAt}};
        row.insert(more);
        store("invoices", number, row);
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
};

TEST_F(BillBookRowsTest, TheFiltersFindWhatTheBillsHold)
{
    using Status = BillStatusFilter;
    struct Case {
        const char* what;
        BillBookQuery query;
        QStringList numbers;
    };
    const QList<Case> cases{
        {"every live bill of the shop, newest first", {}, {"INV_10%", "INV-9", "INV-8", "INV-7", "INV-120", "INV-12"}},
        {"a number, in any case and after #", {"  #inv-12 "}, {"INV-120", "INV-12"}},
        {"the customer's phone where the bill has none", {"0300123"}, {"INV-12"}},
        {"the bill's own name before the customer's", {"khalid"}, {"INV-120"}},
        {"the customer's name where the bill has none", {"sara"}, {"INV-12"}},
        {"the cashier", {"bilal"}, {"INV-12"}},
        {"a line named only by its product", {"milk"}, {"INV-8"}},
        {"the total rounded to whole units", {"100"}, {"INV-7"}},
        {"% and _ only as themselves", {"_10%"}, {"INV_10%"}},
        {"nothing holds it", {"nobody"}, {}},
        {"paid: an unknown status too, never partial", {"", Status::paid}, {"INV-7", "INV-120", "INV-12"}},
        {"unpaid: overdue too", {"", Status::unpaid}, {"INV_10%", "INV-9"}},
        {"a cashier in any letter case", {"", Status::all, "counter 2"}, {"INV-8", "INV-7"}},
        {"the owner's bills: a blank or a label", {"", Status::all, kOwnerMainCounter}, {"INV_10%", "INV-9", "INV-120"}},
        {"the filters together", {"inv", Status::unpaid, kOwnerMainCounter}, {"INV_10%", "INV-9"}},
    };
    const QList<InvoiceModel> book = test::readLocalBills(db(), kBookShop).bills;
    BillBookFilter reference;
    reference.setBills(book);
    CustomerModel sara;
    sara.id = QStringLiteral("c-sara");
    sara.name = QStringLiteral("Sara Khan");
    sara.phoneNumber = QStringLiteral("03001234567");
    reference.setCustomers({sara});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BillBookPage page = bill_book_rows::page(db(), kBookShop, c.query, 50);
        EXPECT_EQ(pageNumbers(page), c.numbers);
        // A search is not counted; the filters alone are.
        EXPECT_EQ(page.bills.total, BillBookFilter::searchQuery(c.query.search).isEmpty() ? c.numbers.size() : -1);
        EXPECT_FALSE(page.more);
        EXPECT_EQ(page.inBook, BillBookFilter::searchQuery(c.query.search).isEmpty() || c.numbers.isEmpty() ? 6 : -1)
            << "a search that lists bills does not count the book";
        // The records' own filter over the same book; it knows no cashier search.
        if (c.query.search.trimmed().toLower() == "bilal")
            continue;
        BillBookFilters filters{c.query.search, c.query.status, c.query.cashier.isEmpty() ? BillBookFilters::kAllCashiers : c.query.cashier};
        QStringList found;
        for (int i : reference.passing(filters, {}))
            found << book[i].invoiceNumber;
        EXPECT_EQ(found, c.numbers) << "as the bills themselves filter";
    }
}

TEST_F(BillBookRowsTest, APageHoldsTheNewestAndCountsTheRest)
{
    const BillBookPage first = bill_book_rows::page(db(), kBookShop, {}, 2);
    EXPECT_EQ(pageNumbers(first), (QStringList{"INV_10%", "INV-9"}));
    EXPECT_EQ(first.bills.total, 6);
    EXPECT_TRUE(first.more);
    const BillBookPage searched = bill_book_rows::page(db(), kBookShop, {"inv"}, 5);
    EXPECT_TRUE(searched.more) << "six bills hold it";
    EXPECT_FALSE(bill_book_rows::page(db(), kBookShop, {"inv"}, 6).more) << "the sixth is the last";
    const BillBookPage longer = bill_book_rows::page(db(), kBookShop, {}, 4);
    EXPECT_EQ(pageNumbers(longer), (QStringList{"INV_10%", "INV-9", "INV-8", "INV-7"}));
    const BillBookPage line = bill_book_rows::page(db(), kBookShop, {"INV-8"}, 2);
    ASSERT_EQ(line.bills.rows.size(), 1);
    ASSERT_TRUE(line.bills.rows[0].items);
    ASSERT_EQ(line.bills.rows[0].items->size(), 1) << "a page's bills come with their lines";
    EXPECT_EQ(line.bills.rows[0].items->first().productName, "Milk 1L");
    EXPECT_EQ(bill_book_rows::page(db(), "no-shop", {}, 2), BillBookPage{}) << "a shop without bills says so";
}

TEST_F(BillBookRowsTest, TheDropDownOffersEachCashierOnceNewestFirst)
{
    // The mirror names INV-9 and INV_10% (no name of their own) in two spellings, INV-12 (a name
    // of its own wins), the deleted INV-11 and another shop's INV-13; a null name names nothing.
    const QJsonObject meta{{"INV-9", QJsonObject{{"cashierName", "Sana"}}},     {"INV_10%", QJsonObject{{"cashierName", "sana"}}},
                           {"INV-12", QJsonObject{{"cashierName", "Zara"}}},    {"INV-11", QJsonObject{{"cashierName", "Dan"}}},
                           {"INV-13", QJsonObject{{"cashierName", "Omar"}}},    {"INV-7", QJsonObject{{"cashierName", QJsonValue::Null}}}};
    struct Case {
        const char* what;
        QJsonValue mirror;
        QStringList offered;
    };
    const QList<Case> cases{
        {"the bills' own names, one item for every spelling", QJsonValue(), {kOwnerMainCounter, "Counter 2", "Bilal"}},
        {"the names the mirror gives the shop's live bills", meta, {"sana", "Counter 2", kOwnerMainCounter, "Bilal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bill_book_rows::cashiers(db(), kBookShop, MirrorCashiers::of(c.mirror)), c.offered);
    }
}

} // namespace
} // namespace tv
