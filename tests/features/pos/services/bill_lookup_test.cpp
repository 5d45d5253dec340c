// Finding one bill of the shop by id or by what a cashier scans, and a customer's bills a page at a
// time: over a small book with a deleted bill, a number held twice and another shop's bill.
#include "features/pos/services/bill_lookup.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/printer/services/receipt_qr_helper.h"

#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "support/fake_plugins.h"
#include "support/qt_text_printer.h"
#include "support/test_app.h"

namespace tv {
namespace {

// The two shops share one local database. b-elsewhere is the one bill stored under the second
// shop, so a lookup that forgot to filter by shop would find it.
const QString kLookupShop = QStringLiteral("f0000000-0000-4000-8000-0000000000a1");
const QString kLookupOtherShop = QStringLiteral("f0000000-0000-4000-8000-0000000000a2");

// A missing bill and a bill without items both give an empty list. A line without a name gives
// "?", so a name that was not filled in shows up in the comparison instead of dropping out of it.
QStringList lookedUpLineNames(const std::optional<InvoiceModel>& bill)
{
    QStringList out;
    if (bill)
        for (const InvoiceItemModel& l : bill->items.value_or(QList<InvoiceItemModel>()))
            out << l.productName.value_or(QStringLiteral("?"));
    return out;
}

// Numbers come out as stored, in the bill's order. Their case is kept, and that is what tells
// inv-7 from INV-7 in the expected lists.
QStringList lookedUpNumbers(const QList<InvoiceModel>& bills)
{
    QStringList out;
    for (const InvoiceModel& b : bills)
        out << b.invoiceNumber;
    return out;
}

// SetUp writes a small book offline, through store, bill and line, and the tests read it back in
// two ways: through db() with the shop passed in, or through a ProviderScope that uses the active
// shop. Dates differ from bill to bill where order matters, so newest first has one right answer.
class BillLookupTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Offline before the first row is written. TearDown sets the same fake back to true, so a
        // later test does not start offline.
        test::fakeConnectivity().set(false);
        // The scope lookups take no shop id and rely on this one; the lookups over db() are handed
        // kLookupShop directly.
        test::run(BusinessService::instance().setActiveBusinessId(kLookupShop));
        store("products", "p-chai", {{"business_id", kLookupShop}, {"name", "Chai Patti 500g"}});
        bill("b-slip", "INV-K7Q2-0042", "2026-03-02T09:00:00.000", {{"customer_id", "c-ali"}});
        // Lines are written in the order 2, 0, 1, so a read that returned them as inserted would
        // fail the sort order check. l-0 has no name and points at p-chai, whose name it must
        // show.
        line("l-2", "b-slip", "Rusk", 2);
        line("l-0", "b-slip", QVariant(), 0, "p-chai");
        line("l-1", "b-slip", "Sugar", 1);
        // These two numbers differ in case alone. A scan of INV-7 must give the inv-7 of 3 March,
        // so matching the exact case, or taking the first row stored, would pick the wrong bill.
        bill("b-twice-old", "INV-7", "2026-03-01T09:00:00.000", {{"customer_id", "c-ali"}});
        bill("b-twice-new", "inv-7", "2026-03-03T09:00:00.000", {{"customer_id", "c-ali"}});
        bill("b-khalid", "INV-8", "2026-03-04T09:00:00.000", {{"customer_id", "c-khalid"}});
        // Stored first and deleted afterwards, with the same customer as the live bills: it would
        // be counted if deleted rows were not left out.
        bill("b-gone", "INV-9", "2026-03-05T09:00:00.000", {{"customer_id", "c-ali"}});
        ASSERT_TRUE(test::run(OfflineRepository::instance().deleteLocal("invoices", "b-gone")));
        bill("b-elsewhere", "INV-10", "2026-03-05T09:00:00.000", {{"business_id", kLookupOtherShop}, {"customer_id", "c-ali"}});
    }
    void TearDown() override
    {
        test::fakeConnectivity().set(true);
        AppTest::TearDown();
    }

    // A failed ASSERT leaves this helper alone, and SetUp goes on to the next row. GoogleTest then
    // skips the test body, because the set-up has a fatal failure.
    static void store(const QString& table, const QString& id, QVariantMap row)
    {
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(table, id, std::move(row)))) << id.toStdString();
    }
    static void bill(const QString& id, const QString& number, const QString& createdAt, QVariantMap more = {})
    {
        QVariantMap row{{"business_id", kLookupShop}, {"invoice_number", number}, {"total_amount", 100.0}, {"status", "paid"},
                        {"created_at", createdAt}};
        // Inserting a map replaces the values of keys already there, so the caller's entries win.
        // That is how b-elsewhere gets the other shop's business_id over the default one.
        row.insert(more);
        store("invoices", id, row);
    }
    static void line(const QString& id, const QString& billId, const QVariant& name, int sortOrder, const QString& productId = {})
    {
        // An empty product id is stored as null, not as empty text, so the line refers to no
        // product. Amounts are the same on all lines, as these tests look at names and order.
        store("invoice_items", id,
              {{"invoice_id", billId}, {"product_name", name}, {"product_id", productId.isEmpty() ? QVariant() : QVariant(productId)},
               {"sort_order", sortOrder}, {"quantity", 1.0}, {"unit_price", 50.0}, {"total_price", 50.0}});
    }
    SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
};

TEST_F(BillLookupTest, FindsTheShopsLiveBillByIdOrByWhatIsScanned)
{
    // Built with a zero total while the stored bill holds 100. The lookup is still expected to
    // find the bill, so the amount given here does not decide the match.
    const QString slip = ReceiptQrHelper().buildUniqueQrPayload("INV-K7Q2-0042", kLookupShop, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), Money{});
    struct Case {
        const char* name;
        std::function<std::optional<InvoiceModel>(SqliteConnection&)> find;
        std::optional<QString> id;
    };
    // The id is captured by value, because the returned function runs later in the loop, when this
    // parameter no longer exists.
    const auto byId = [](QString id) {
        return [id](SqliteConnection& c) { return bill_lookup::byId(c, kLookupShop, id); };
    };
    const auto forSlip = [](QString code) {
        return [code](SqliteConnection& c) { return bill_lookup::forSlip(c, kLookupShop, code); };
    };
    const QList<Case> cases{
        {"by id", byId("b-slip"), "b-slip"},
        {"by id, deleted", byId("b-gone"), std::nullopt},
        {"by id, another shop's", byId("b-elsewhere"), std::nullopt},
        {"by empty id", byId(""), std::nullopt},
        {"a number", forSlip("INV-K7Q2-0042"), "b-slip"},
        {"a number in other case, with blanks", forSlip("  inv-k7q2-0042 "), "b-slip"},
        {"a number after #", forSlip("#INV-K7Q2-0042"), "b-slip"},
        {"a slip QR", forSlip(slip), "b-slip"},
        {"a link with the bill", forSlip("https://verify.example/?bill=INV-K7Q2-0042"), "b-slip"},
        {"a number held twice: the newer", forSlip("INV-7"), "b-twice-new"},
        {"a deleted bill's number", forSlip("INV-9"), std::nullopt},
        {"another shop's number", forSlip("INV-10"), std::nullopt},
        {"a number no bill has", forSlip("INV-404"), std::nullopt},
        {"blanks", forSlip("   "), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<InvoiceModel> found = c.find(db());
        // The found bill is reduced to its id, so a miss compares as nullopt against nullopt.
        // EXPECT lets the remaining cases run after one fails.
        EXPECT_EQ(found ? std::optional<QString>(found->id) : std::nullopt, c.id) << c.name;
    }

    const std::optional<InvoiceModel> found = bill_lookup::byId(db(), kLookupShop, "b-slip");
    EXPECT_EQ(lookedUpLineNames(found), (QStringList{"Chai Patti 500g", "Sugar", "Rusk"}))
        << "its lines in sort order; a line without a name of its own shows the product's";
    // The middle line goes, so the other two must close up and stay in order. The bill is read
    // again because the copy in found was taken before the deletion.
    ASSERT_TRUE(test::run(OfflineRepository::instance().deleteLocal("invoice_items", "l-1")));
    EXPECT_EQ(lookedUpLineNames(bill_lookup::byId(db(), kLookupShop, "b-slip")), (QStringList{"Chai Patti 500g", "Rusk"})) << "a deleted line is gone";
}

TEST_F(BillLookupTest, ACustomersBillsComeAPageAtATimeNewestFirst)
{
    // The last two arguments are the page size and the number of rows to skip. The customer has
    // three live bills, of 3, 2 and 1 March: skipping 0 gives the first two, skipping 2 leaves the
    // third, and the total stays 3 on both pages.
    const BillPage first = bill_lookup::ofCustomer(db(), kLookupShop, "c-ali", 2, 0);
    EXPECT_EQ(lookedUpNumbers(first.rows), (QStringList{"inv-7", "INV-K7Q2-0042"}));
    EXPECT_EQ(first.total, 3) << "the deleted bill and the other shop's do not count";
    const BillPage rest = bill_lookup::ofCustomer(db(), kLookupShop, "c-ali", 2, 2);
    EXPECT_EQ(lookedUpNumbers(rest.rows), (QStringList{"INV-7"}));
    EXPECT_EQ(rest.total, 3);
    // A customer without bills gets an empty page with a total of zero, equal to a default
    // BillPage.
    EXPECT_EQ(bill_lookup::ofCustomer(db(), kLookupShop, "c-nobody", 2, 0), BillPage{});
}

TEST_F(BillLookupTest, APeriodsBillsAreThoseOfItsWholeDaysNewestFirst)
{
    // Compared by id, since two of the bills carry nearly the same number.
    const auto ids = [](const QList<InvoiceModel>& bills) {
        QStringList out;
        for (const InvoiceModel& b : bills)
            out << b.id;
        return out;
    };
    // The end date lies outside the period: 2 to 4 March takes the 2nd and the 3rd and leaves out
    // b-khalid, made on the 4th at 09:00.
    EXPECT_EQ(ids(bill_lookup::ofDays(db(), kLookupShop, QDate(2026, 3, 2), QDate(2026, 3, 4))), (QStringList{"b-twice-new", "b-slip"}));
    EXPECT_EQ(ids(bill_lookup::ofDays(db(), kLookupShop, QDate(2026, 3, 1), QDate(2026, 3, 2))), QStringList{"b-twice-old"});
    // Both bills of 5 March fall inside these dates, so the empty result comes from the deleted
    // and shop filters, not from the period.
    EXPECT_EQ(ids(bill_lookup::ofDays(db(), kLookupShop, QDate(2026, 3, 5), QDate(2026, 3, 6))), QStringList{})
        << "the deleted bill and another shop's";
    const QList<InvoiceModel> withLines = bill_lookup::ofDays(db(), kLookupShop, QDate(2026, 3, 2), QDate(2026, 3, 3));
    // Stops here if the list is not of one bill, as first() must not be called on an empty list.
    ASSERT_EQ(withLines.size(), 1);
    EXPECT_EQ(lookedUpLineNames(withLines.first()).size(), 3) << "with their lines";
}

TEST_F(BillLookupTest, TheActiveShopsBillComesWithTheCashierTheMirrorKeeps)
{
    // The cashier's name is kept in the mirror under the bill's id, not in the invoice row, so it
    // has to be saved before the scope reads the bill.
    test::run(RetailCloudMirror::instance().saveDomain(kLookupShop, InvoiceNotifier::kCashierMetaDomain,
                                                       QJsonObject{{"b-slip", QJsonObject{{"cashierName", "Sana"}}}}));
    ProviderScope& scope = context().scope();
    const std::optional<InvoiceModel> scanned = test::run(bill_lookup::forSlip(scope, "inv-k7q2-0042"));
    ASSERT_TRUE(scanned);
    EXPECT_EQ(scanned->cashierName, "Sana");
    // The whole bill is compared, so the lookup by id must add the cashier's name too.
    EXPECT_EQ(test::run(bill_lookup::byId(scope, "b-slip")), scanned);
    EXPECT_FALSE(test::run(bill_lookup::byId(scope, "b-elsewhere"))) << "only the active shop's";

    // Page size 1 after skipping 2 rows gives the third bill. The outcome is checked with ok()
    // before its value is opened.
    const QueryOutcome<BillPage> page = test::run(bill_lookup::ofCustomer(scope, "c-ali", 1, 2));
    ASSERT_TRUE(page.ok()) << page.error.toStdString();
    EXPECT_EQ(lookedUpNumbers(page.value->rows), (QStringList{"INV-7"}));
    EXPECT_EQ(page.value->total, 3);
}

} // namespace
} // namespace tv
