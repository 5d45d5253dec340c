// The income statement of a range read from the books: paid bills and their goods' cost, the rows
// of the combined book (party ledger, cash book, expenses) by party and kind, and the expense
// entries no row stands for; each row on the local day its stored date falls on. Beside the same
// statement worked out over the combined list the ledger builds in memory.
#include "features/reports/data/profit_loss_rows.h"
#include "features/reports/data/profit_loss_tally.h"
#include "features/reports/state/profit_loss_providers.h"
#include "features/dashboard/dashboard_fixed_zone.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/expenses/models/expense_entry_model.h"
#include "features/ledger/data/ledger_groups.h"
#include "features/ledger/services/combined_entry_list.h"
#include "features/pos/models/invoice_item_model.h"
#include "features/pos/models/invoice_model.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tv::profit_loss_rows_test {
namespace {

using test::rs;

// The categories as "name amount" lines, so a failure prints them.
std::vector<std::string> lines(const QList<CategoryAmount>& categories)
{
    // Amounts are written as whole paisas, so the comparison is exact: 1100 rupees under Rent
    // become "Rent" 110000. The quotes keep an empty category visible.
    std::vector<std::string> out;
    for (const CategoryAmount& c : categories)
        out.push_back('"' + c.category.toStdString() + "\" " + std::to_string(c.amount.paisas()));
    return out;
}

// The tags in the notes below, such as [Party:customer:c-ali:Ali], spell these ids out, so an id
// changed here must be changed there too.
const QString kShop = QStringLiteral("shop-pl");
const QString kAli = QStringLiteral("c-ali");
const QString kMetro = QStringLiteral("s-metro");
// A column without a value, which is not the same as blank text: an expense with no notes is
// booked under "General Expense", one whose notes are blanks under the empty category.
const QVariant kNone;

QDateTime local(int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2025, month, day), QTime(hour, minute), Qt::LocalTime);
}

// March as a date picker gives it: the start at some hour, the end at 00:00 of the last day.
const ReportDateRange kMarch{local(3, 1, 10), local(3, 31)};

Money paisas(qint64 p)
{
    return Money::fromPaisas(p);
}

class ProfitLossRowsTest : public test::AppTest {
protected:
    // Five hours ahead of UTC, without summer time.
    test::DashboardFixedZone zone{"PKT-5"};

    // The base fixture is set up first because db() reaches the database through its context. The
    // two parties are written once per test and stay through clearBooks, so each case can refer to
    // them.
    void SetUp() override
    {
        AppTest::SetUp();
        db().run("INSERT INTO customers (id, business_id, name, phone_number) VALUES (?, ?, 'Ali', '03001112223')", {kAli, kShop});
        db().run("INSERT INTO suppliers (id, business_id, name, phone_number) VALUES (?, ?, 'Metro Wholesale', '0423555111')", {kMetro, kShop});
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }

    // Empties the tables the cases write to but leaves customers and suppliers alone. A table's
    // name cannot be a bound parameter, so it is joined into the statement from this fixed list.
    void clearBooks()
    {
        for (const char* table : {"invoices", "invoice_items", "products", "transactions", "cash_entries", "expense_entries", "vouchers"})
            db().run(QByteArray("DELETE FROM ") + table);
    }

    void product(const char* id, double purchase, const char* sync = "synced")
    {
        db().run("INSERT INTO products (id, business_id, name, purchase_price, _sync_status) VALUES (?, ?, ?, ?, ?)", {id, kShop, id, purchase, sync});
    }
    // Takes the lines as pairs of product id and quantity. Their own prices are stored as 0,
    // because the cost expected in the cases comes from the product's purchase price.
    void bill(const char* id, const char* number, const char* status, double total, const char* at, QList<std::pair<const char*, double>> lines = {},
              const char* sync = "synced")
    {
        db().run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, status, created_at, _sync_status) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {id, kShop, number, total, status, at, sync});
        // Numbers the lines from 0. Elements in braces are evaluated left to right, so the id uses
        // n before n++ raises it: the first line of b-paid is b-paid-l0 with sort_order 0.
        int n = 0;
        for (const auto& [productId, quantity] : lines)
            db().run("INSERT INTO invoice_items (id, invoice_id, product_id, quantity, unit_price, total_price, sort_order) VALUES (?, ?, ?, ?, 0, 0, ?)",
                     {QString::fromLatin1(id) + "-l" + QString::number(n), id, productId, quantity, n++});
    }
    // Stores type and subType exactly as given, stray blanks and capitals included, so a case can
    // test how they are read. A null subType leaves the column without a value.
    void entry(const char* id, const QVariant& customer, const QVariant& supplier, const char* type, const char* subType, double amount,
               const QVariant& notes, const char* at, const char* sync = "synced")
    {
        db().run("INSERT INTO transactions (id, business_id, customer_id, supplier_id, amount, type, sub_type, notes, transaction_date, _sync_status) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {id, kShop, customer, supplier, amount, type, subType ? QVariant(subType) : QVariant(), notes, at, sync});
    }
    // Shorthands: goods on credit to Ali, and a row without a party.
    void credit(const char* id, double amount, const QVariant& notes, const char* at) { entry(id, kAli, kNone, "credit", "credit_entry", amount, notes, at); }
    void unparty(const char* id, const char* type, const char* subType, double amount, const QVariant& notes, const char* at)
    {
        entry(id, kNone, kNone, type, subType, amount, notes, at);
    }
    // A ledger row and a cash entry with the same id are mirrors of each other, so reuse an id
    // across the two tables only where that is meant.
    void cash(const char* id, const char* direction, double amount, const char* at, const QVariant& description, const QVariant& category = {},
              const QVariant& partyType = {}, const QVariant& partyId = {}, const char* sync = "synced")
    {
        db().run("INSERT INTO cash_entries (id, business_id, direction, amount, entry_date, description, category, party_type, party_id, _sync_status) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {id, kShop, direction, amount, at, description, category, partyType, partyId, sync});
    }
    // The sales voucher a bill posted.
    void voucher(const char* id, const char* billId)
    {
        // Only the link to the bill matters here, so date and total are fixed. A case ties its
        // ledger and cash rows to the voucher afterwards by setting their voucher_id.
        db().run("INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, total_amount, invoice_id, is_pos) "
                 "VALUES (?, ?, ?, 'sales', '2025-03-21T10:00:00.000', 0, ?, 1)",
                 {id, kShop, id, billId});
    }
    void expense(const char* id, double amount, const char* at, const QVariant& description, const QVariant& category, const char* sync = "synced")
    {
        // The one date given serves as both the expense date and the creation date.
        db().run("INSERT INTO expense_entries (id, business_id, expense_account_id, amount, expense_date, created_at, description, category, "
                 "_sync_status) VALUES (?, ?, 'acc', ?, ?, ?, ?, ?, ?)",
                 {id, kShop, amount, at, at, description, category, sync});
    }

    // Anything left out is zero or an empty list. Gross and net profit are not listed, since the
    // test works them out from these values.
    struct Want {
        Money revenue, cogs, expenses;
        QList<CategoryAmount> categories;
    };
    // The rows are written when the function is called, not when the list of cases is built, so
    // the test decides whether to clear the books in between.
    struct Case {
        const char* what;
        std::function<void()> rows;
        Want want;
    };
    // Ids are unique across the cases, so all of them can share one book too.
    std::vector<Case> cases()
    {
        // The lambdas refer to the fixture and to constants, not to locals of this method, so they
        // can still be called after it has returned.
        return {
            {"nothing in the books", [] {}, {}},
            {"a paid bill: its total, its lines at their products' purchase price; a line of a deleted or unknown product costs nothing",
             [&] {
                 // Two pieces at 120 make the cost of 240. The product waiting for its delete and
                 // the id without a product add nothing, although their quantities are set.
                 product("p-chai", 120);
                 product("p-gone", 500, "pending_delete");
                 bill("b-paid", "INV-100", "paid", 1000, "2025-03-10T11:00:00.000", {{"p-chai", 2}, {"p-gone", 1}, {"p-none", 3}});
             },
             {rs(1000), rs(240), {}, {}}},
            {"only a bill paid exactly counts, and only its number hides a row",
             [&] {
                 // "Paid" with a capital is not the exact status, so this bill neither counts nor
                 // hides the 300 on credit that names it. The deleted INV-203 likewise leaves its
                 // 50 standing, which makes 350.
                 bill("b-cap", "INV-200", "Paid", 400, "2025-03-10T11:00:00.000");
                 bill("b-unpaid", "INV-201", "unpaid", 600, "2025-03-10T11:00:00.000");
                 bill("b-returned", "INV-202", "returned", 100, "2025-03-10T11:00:00.000");
                 bill("b-deleted", "INV-203", "paid", 900, "2025-03-10T11:00:00.000", {}, "pending_delete");
                 credit("t-cap", 300, "INV-200 on credit", "2025-03-10T12:00:00.000");
                 credit("t-deleted", 50, "INV-203", "2025-03-10T12:00:00.000");
             },
             {rs(350), {}, {}, {}}},
            {"a row naming a counted bill's number as a whole token is that sale again: INV-1 never hides INV-12",
             [&] {
                 // The bill's 500 stands for itself, and the rows named, braced and followed by an
                 // Urdu comma are hidden as the same sale. INV-12, XINV-1 and INV-1x are other
                 // tokens and add 700, 30 and 40.
                 bill("b-one", "INV-1", "paid", 500, "2025-03-11T11:00:00.000");
                 credit("t-named", 500, "Sale INV-1", "2025-03-11T12:00:00.000");
                 credit("t-twelve", 700, "Sale INV-12", "2025-03-11T12:00:00.000");
                 credit("t-braced", 20, "(INV-1)", "2025-03-11T12:00:00.000");
                 credit("t-glued", 30, "XINV-1", "2025-03-11T12:00:00.000");
                 credit("t-tail", 40, "INV-1x", "2025-03-11T12:00:00.000");
                 credit("t-urdu", 60, QString::fromUtf8("بل INV-1، ادھار"), "2025-03-11T12:00:00.000");
             },
             {rs(500 + 700 + 30 + 40), {}, {}, {}}},
            {"a row booked by a counted bill's voucher (its cash receipt) is that sale again; one of a bill not counted is not",
             [&] {
                 // Neither the receipt nor the credit row names INV-700 in its text, so the
                 // voucher is the one thing that ties them to the bill. The second voucher belongs
                 // to an unpaid bill, so its receipt of 40 counts as income beside the 230.
                 bill("v-bill", "INV-700", "paid", 230, "2025-03-21T10:00:00.000");
                 voucher("v-sv", "v-bill");
                 cash("v-cash", "cash_in", 230, "2025-03-21T10:00:00.000", "Sales Invoice Cash Received: SV-1", "Sales");
                 db().run("UPDATE cash_entries SET voucher_id = 'v-sv' WHERE id = 'v-cash'");
                 credit("v-credit", 230, "Goods", "2025-03-21T10:00:00.000");
                 db().run("UPDATE transactions SET voucher_id = 'v-sv' WHERE id = 'v-credit'");
                 bill("v-unpaid", "INV-701", "unpaid", 100, "2025-03-21T10:00:00.000");
                 voucher("v-sv-2", "v-unpaid");
                 cash("v-cash-2", "cash_in", 40, "2025-03-21T10:00:00.000", "Sales Invoice Cash Received: SV-2", "Sales");
                 db().run("UPDATE cash_entries SET voucher_id = 'v-sv-2' WHERE id = 'v-cash-2'");
             },
             {rs(230 + 40), {}, {}, {}}},
            {"a paid bill without a number hides nothing",
             [&] {
                 // An empty number must not be looked for in notes, where it would match any text;
                 // the credit of 50 therefore adds to the bill's 100.
                 bill("b-blank", "", "paid", 100, "2025-03-12T11:00:00.000");
                 credit("t-any", 50, "Bill paid", "2025-03-12T12:00:00.000");
             },
             {rs(150), {}, {}, {}}},
            {"a customer's payment is never revenue, with no paid bill in the range",
             [&] {
                 // Both rows are money received from Ali, once with the type debit and once with
                 // income; the type makes no difference to a payment from a customer.
                 entry("t-paid", kAli, kNone, "debit", "payment_received", 500, "Cash", "2025-03-13T12:00:00.000");
                 entry("t-income", kAli, kNone, "income", "payment_received", 200, "Cash", "2025-03-13T12:00:00.000");
             },
             {}},
            {"a customer's payment is never revenue, with a paid bill in the range",
             [&] {
                 // The payment's note does not name INV-300, so it is left out for what it is and
                 // not as a repeat of the bill.
                 bill("b-cash", "INV-300", "paid", 300, "2025-03-13T11:00:00.000");
                 entry("t-paid-2", kAli, kNone, "debit", "payment_received", 500, "Cash", "2025-03-13T12:00:00.000");
             },
             {rs(300), {}, {}, {}}},
            {"the kinds as the record reads them: a missing entry type follows the type; letter case and blanks do not count; a blank id names no party",
             [&] {
                 // Revenue is 11 + 22 from the two sales plus 5 from the row whose party id is
                 // blank. The 44 is read as a payment from its type. The expense also happens to
                 // be 33, but that is the Fuel row, not the two sales.
                 entry("r-no-sub", kAli, kNone, "credit", nullptr, 11, "Goods", "2025-03-06T12:00:00.000");
                 entry("r-cased", kAli, kNone, "debit", " Credit_Entry ", 22, "Goods", "2025-03-06T12:00:00.000");
                 entry("r-paid", kAli, kNone, " Debit", nullptr, 44, "Goods", "2025-03-06T12:00:00.000");
                 entry("r-expense", kNone, kNone, " EXPENSE", nullptr, 33, "Fuel", "2025-03-06T13:00:00.000");
                 entry("r-blank-party", QStringLiteral("  "), kNone, "income", "payment_received", 5, "Walk-in", "2025-03-06T12:00:00.000");
             },
             {rs(33 + 5), {}, rs(33), {{"Fuel", rs(33)}}}},
            {"a year of a big shop's bills: their lines read in one pass cost what they cost bill by bill",
             [&] {
                 // 4100 of the 4110 bills are paid, at 100 each: 410,000. Each has one line of 2
                 // pieces at 30, so the cost is 4100 x 60 = 246,000; the second line names an
                 // unknown product and costs nothing.
                 product("p-many", 30);
                 db().run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 4110) INSERT INTO invoices (id, business_id, "
                          "invoice_number, total_amount, status, created_at) SELECT 'mb-' || i, ?, 'MB-' || i, 100, CASE WHEN i < 4100 THEN 'paid' ELSE "
                          "'unpaid' END, '2025-03-20T10:00:00.000' FROM n",
                          {kShop});
                 // Writes all the "-a" lines and then all the "-b" lines, so the two lines of a
                 // bill lie far apart. The LIKE keeps to this case's bills when all cases share
                 // one book.
                 db().run("INSERT INTO invoice_items (id, invoice_id, product_id, quantity, unit_price, total_price) SELECT id || '-a', id, 'p-many', 2, 0, 0 "
                          "FROM invoices WHERE id LIKE 'mb-%' UNION ALL SELECT id || '-b', id, 'p-unknown', 1, 0, 0 FROM invoices WHERE id LIKE 'mb-%'");
             },
             {rs(410'000), rs(246'000), {}, {}}},
            {"a big shop's lines stored bill by bill, paid bills between unpaid ones: each line costs by its own bill",
             [&] {
                 // Bills with an even number are paid, 4110 of 8220, which gives 411,000. Each
                 // costs 2.5 x 30 = 75, together 308,250; a line charged to its neighbour's bill
                 // would change that sum.
                 product("p-lines", 30);
                 db().run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 8220) INSERT INTO invoices (id, business_id, "
                          "invoice_number, total_amount, status, created_at) SELECT 'lb-' || i, ?, 'LB-' || i, 100, CASE WHEN i % 2 = 0 THEN 'paid' ELSE "
                          "'unpaid' END, '2025-03-21T10:00:00.000' FROM n",
                          {kShop});
                 // The ORDER BY puts the two lines of a bill next to each other, with the lines of
                 // unpaid bills between those of paid ones, unlike the case before.
                 db().run("INSERT INTO invoice_items (id, invoice_id, product_id, quantity, unit_price, total_price) SELECT i.id || s.k, i.id, 'p-lines', "
                          "s.q, 0, 0 FROM invoices i JOIN (SELECT '-a' AS k, 2 AS q UNION ALL SELECT '-b', 0.5) s WHERE i.id LIKE 'lb-%' "
                          "ORDER BY i.rowid, s.k");
             },
             {rs(411'000), rs(308'250), {}, {}}},
            {"a supplier's goods on credit are a purchase; paying for them is not",
             [&] {
                 // Only the goods taken on credit cost anything. The 500 and the 300 settle what
                 // is owed, and counting them would charge the same goods twice.
                 entry("t-goods", kNone, kMetro, "credit", "credit_entry", 800, "Goods", "2025-03-14T12:00:00.000");
                 entry("t-settled", kNone, kMetro, "debit", "debit_entry", 500, "Cash", "2025-03-14T12:00:00.000");
                 entry("t-given", kNone, kMetro, "expense", "payment_given", 300, "Cash", "2025-03-14T12:00:00.000");
             },
             {{}, rs(800), {}, {}}},
            {"money given to a party, stored with the type credit as the app writes it, is no sale and no purchase",
             [&] {
                 // The entry type decides here. By the type credit alone these rows would be a
                 // sale of 90 and a purchase of 70, as the row without an entry type shows further
                 // up.
                 entry("g-customer", kAli, kNone, "credit", "payment_given", 90, "Refund", "2025-03-15T12:00:00.000");
                 entry("g-supplier", kNone, kMetro, "credit", "payment_given", 70, "Advance", "2025-03-15T12:00:00.000");
             },
             {}},
            {"money without a party: other income, and expenses under the category their notes give, newest first",
             [&] {
                 // The expenses are 1000 + 200 + 50 + 70 + 100 = 1420. Rent joins its two rows to
                 // 1100 and takes its place from the newer one, 25 March. Blanks around a category
                 // are trimmed. The 999 lent without a party is neither income nor expense.
                 unparty("t-boxes", "debit", "payment_received", 150, "Sold old boxes", "2025-03-20T12:00:00.000");
                 unparty("t-rent", "expense", "payment_given", 1000, "[Expense: Rent ] March, shop", "2025-03-25T12:00:00.000");
                 unparty("t-fuel", "credit", "payment_given", 200, " Fuel ", "2025-03-24T12:00:00.000");
                 unparty("t-blank", "expense", "payment_given", 50, "   ", "2025-03-23T12:00:00.000");
                 unparty("t-none", "expense", "payment_given", 70, kNone, "2025-03-22T12:00:00.000");
                 unparty("t-rent-2", "expense", "payment_given", 100, "[Expense:Rent]", "2025-03-05T12:00:00.000");
                 unparty("t-lent", "credit", "credit_entry", 999, "Lent", "2025-03-05T12:00:00.000");
             },
             {rs(150), {}, rs(1420), {{"Rent", rs(1100)}, {"Fuel", rs(200)}, {"", rs(50)}, {"General Expense", rs(70)}}}},
            {"an expense counts once, under its own category: through its ledger row or its own book's row, by itself only when its row lies outside the range",
             [&] {
                 // Rent's 400 exists in two tables under one id and counts once. The refund marked
                 // cash_in is revenue of 60. The rows of x-moved and x-bare lie outside March, so
                 // their expense entries count by themselves: Kitchen becomes 250 + 90 = 340, and
                 // the entry without a category goes under Other. Other is expected last although
                 // its entry is the newest.
                 expense("x-rent", 400, "2025-03-10T09:00:00.000", "Shop rent", "Rent");
                 unparty("x-rent", "expense", "payment_given", 400, "[Expense: Rent] Shop rent", "2025-03-10T09:00:00.000");
                 expense("x-milk", 250, "2025-03-12T09:00:00.000", "Milk", "Kitchen");
                 expense("x-back", 60, "2025-03-12T09:30:00.000", "Refund [Type:cash_in]", "Kitchen");
                 expense("x-moved", 90, "2025-03-15T09:00:00.000", "Tea", "Kitchen");
                 unparty("x-moved", "expense", "payment_given", 90, "Tea", "2025-04-02T09:00:00.000");
                 expense("x-bare", 30, "2025-03-16T09:00:00.000", kNone, kNone);
                 cash("x-bare", "cash_out", 30, "2025-02-01T09:00:00.000", kNone);
                 expense("x-gone", 45, "2025-03-16T10:00:00.000", "Gone", "Kitchen", "pending_delete");
             },
             {rs(60), {}, rs(770), {{"Kitchen", rs(340)}, {"Rent", rs(400)}, {"Other", rs(30)}}}},
            {"the cash book's own entries: with the party the cash book resolves, a ledger row's mirror once",
             [&] {
                 // Money out to Ali counts as a sale (200, and 40 where the description is just
                 // his name), money in from him as a payment. Money in from the supplier in the
                 // tag is a purchase of 700. The mirrored 1000 exists in both books and counts
                 // once.
                 cash("k-scrap", "cash_in", 300, "2025-03-11T08:00:00.000", "Scrap sale");
                 cash("k-bus", "cash_out", 120, "2025-03-12T08:00:00.000", kNone, "Transport");
                 cash("k-plain", "cash_out", 80, "2025-03-11T08:30:00.000", kNone);
                 cash("k-ali-in", "cash_in", 500, "2025-03-11T08:00:00.000", kNone, kNone, "customer", kAli);
                 cash("k-ali-out", "cash_out", 200, "2025-03-11T08:00:00.000", kNone, kNone, "customer", kAli);
                 cash("k-metro", "cash_in", 700, "2025-03-11T08:00:00.000", "[Party:supplier:s-metro:Metro Wholesale] advance");
                 cash("k-named", "cash_out", 40, "2025-03-11T08:00:00.000", "Ali");
                 credit("k-mirror", 1000, "Goods", "2025-03-11T08:00:00.000");
                 cash("k-mirror", "cash_in", 1000, "2025-03-11T08:00:00.000", "Goods");
             },
             {rs(300 + 200 + 40 + 1000), rs(700), rs(200), {{"Transport", rs(120)}, {"Cash Book Entry", rs(80)}}}},
            {"a ledger row without party columns takes its party from its tag, else from its cash-book mirror",
             [&] {
                 // Without the tag the credit of 250 would have no party and count nothing.
                 // Without its mirror the 400 would be other income; with it, the row is a payment
                 // from Ali and drops out. That leaves 250 + 90 = 340.
                 unparty("t-tagged", "credit", "credit_entry", 250, "[Party:customer:c-ali:Ali] goods", "2025-03-17T12:00:00.000");
                 unparty("t-mirrored", "income", "payment_received", 400, "Received", "2025-03-17T12:00:00.000");
                 cash("t-mirrored", "cash_in", 400, "2025-03-17T12:00:00.000", "Received", kNone, "customer", kAli);
                 unparty("t-sale", "income", "payment_received", 90, "Cash sale", "2025-03-17T12:00:00.000");
             },
             {rs(340), {}, {}, {}}},
            {"rows waiting for their delete count nothing; a cash entry its deleted ledger row mirrored counts on its own",
             [&] {
                 // Of the four rows only the cash entry d-mirror is live. Its ledger row with the
                 // same id is waiting for a delete and must not take the 60 with it.
                 entry("d-credit", kAli, kNone, "credit", "credit_entry", 500, "Goods", "2025-03-18T12:00:00.000", "pending_delete");
                 cash("d-cash", "cash_in", 100, "2025-03-18T12:00:00.000", "In", kNone, kNone, kNone, "pending_delete");
                 entry("d-mirror", kNone, kNone, "income", "payment_received", 60, "In", "2025-03-18T12:00:00.000", "pending_delete");
                 cash("d-mirror", "cash_in", 60, "2025-03-18T12:00:00.000", "In");
             },
             {rs(60), {}, {}, {}}},
            {"whole local days: from 00:00 of the first day to the last moment of the last, zoned dates by their instant",
             [&] {
                 // The zone is five hours ahead, so 18:59:59.999Z on 31 March is still the last
                 // moment of March and 19:00Z is already April; 19:00 UTC on 28 February is
                 // midnight of 1 March. The credits are powers of two, so a wrong total shows
                 // which row slipped in or out: 1 + 4 + 16 + 64 = 85.
                 credit("e-first", 1, "a", "2025-03-01T00:00:00.000");
                 credit("e-before", 2, "a", "2025-02-28T23:59:59.999");
                 credit("e-last", 4, "a", "2025-03-31T23:59:59.999");
                 credit("e-after", 8, "a", "2025-04-01T00:00:00.000");
                 credit("e-utc-last", 16, "a", "2025-03-31T18:59:59.999Z");
                 credit("e-utc-after", 32, "a", "2025-03-31T19:00:00.000Z");
                 credit("e-utc-first", 64, "a", "2025-02-28T19:00:00.000+00:00");
                 bill("e-bill-last", "INV-400", "paid", 1000, "2025-03-31T23:59:59.999");
                 bill("e-bill-after", "INV-401", "paid", 2000, "2025-04-01T00:00:00.000");
             },
             {rs(1 + 4 + 16 + 64 + 1000), {}, {}, {}}},
            {"amounts are exact paisas",
             [&] {
                 // 1000.10 + 0.20 + 0.05 + 0.10 is 1000.45 rupees, or 100045 paisas; none of these
                 // fractions is exact as a double, so adding doubles could drift.
                 bill("m-a", "INV-500", "paid", 1000.10, "2025-03-19T10:00:00.000");
                 bill("m-b", "INV-501", "paid", 0.20, "2025-03-19T10:00:00.000");
                 credit("m-c", 0.05, "a", "2025-03-19T10:00:00.000");
                 credit("m-d", 0.10, "a", "2025-03-19T10:00:00.000");
             },
             {paisas(100045), {}, {}, {}}},
        };
    }

    // The statement as the Part's steps give it over the lists the stores publish: the bills with
    // their lines, the products, the combined list the ledger builds, the expense entries.
    ProfitLossStatement overLists(const ReportDateRange& range)
    {
        // Widens the range to whole local days, whatever hours the picker gave. Both ends are
        // inclusive, so the end is the last millisecond of its day.
        const QDateTime start(range.start.toLocalTime().date(), QTime(0, 0), Qt::LocalTime);
        const QDateTime end(range.end.toLocalTime().date(), QTime(23, 59, 59, 999), Qt::LocalTime);
        const auto inRange = [&](const QDateTime& t) { return t >= start && t <= end; };
        // The coalesce keeps rows whose sync status is null; a plain <> would drop them, because
        // comparing with null is not true in SQL.
        const auto live = [&](const char* table) {
            return db().query(QByteArray("SELECT * FROM ") + table + " WHERE business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {kShop});
        };
        ProfitLossTally tally;
        QSet<QString> counted;
        QHash<QString, Money> cost;
        for (const QVariantMap& row : live("products"))
            cost.insert(row.value("id").toString(), Money::fromDouble(row.value("purchase_price").toDouble()).value_or(Money()));
        // The bills go first so that the tally has their numbers before it meets the rows whose
        // notes may name them.
        for (const QVariantMap& row : live("invoices")) {
            const InvoiceModel bill = InvoiceModel::fromJson(QJsonObject::fromVariantMap(row)).value();
            // Compares the status as stored in the row, not as the model reads it, because "Paid"
            // must not count.
            if (row.value("status").toString() != "paid" || !inRange(bill.createdAt))
                continue;
            tally.countBill(bill.invoiceNumber.toUtf8(), bill.totalAmount);
            counted.insert(bill.id);
            for (const QVariantMap& line : db().query("SELECT * FROM invoice_items WHERE invoice_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'",
                                                      {bill.id})) {
                const InvoiceItemModel item = InvoiceItemModel::fromJson(QJsonObject::fromVariantMap(line)).value();
                // Only live products are in the cost table, so a line of a deleted, unknown or
                // absent product is skipped.
                if (item.productId && cost.contains(*item.productId))
                    tally.addCost(cost.value(*item.productId).times(item.quantity));
            }
        }
        QList<TransactionModel> ledger;
        for (const QVariantMap& row : live("transactions"))
            ledger.append(TransactionModel::fromRow(row).value());
        QList<CashEntryModel> cashBook;
        for (const QVariantMap& row : live("cash_entries"))
            cashBook.append(CashEntryModel::fromRow(row).value());
        QList<ExpenseEntryModel> expenses;
        for (const QVariantMap& row : live("expense_entries")) {
            const std::optional<ExpenseEntryModel> x = ExpenseEntryModel::fromJson(QJsonObject::fromVariantMap(row));
            // An entry that cannot be read fails the test here but does not stop it, so the
            // comparison of the totals still runs.
            EXPECT_TRUE(x) << row.value("id").toString().toStdString();
            if (x)
                expenses.append(*x);
        }
        const ledger_groups::Parties parties = ledger_groups::readParties(db(), kShop);
        CombinedEntryList combined;
        // Takes the lists by address, so they have to be filled before this call. The parties let
        // it resolve a cash entry that names a customer or supplier.
        combined.rebuild({&ledger, &cashBook, &expenses, &parties.customers, &parties.suppliers, {}});

        // The rows the expense book alone holds are booked under the entry's own category.
        QSet<QString> heldElsewhere;
        // Collects the ids known to the ledger or the cash book. An expense that is not among
        // them, such as x-milk, keeps its own category (Kitchen); for the others the category
        // comes from the row.
        for (const TransactionModel& t : ledger)
            heldElsewhere.insert(t.id);
        for (const CashEntryModel& e : cashBook)
            heldElsewhere.insert(e.id);
        QHash<QString, QString> ownCategory;
        for (const ExpenseEntryModel& x : expenses)
            if (!heldElsewhere.contains(x.id) && x.category && !x.category->trimmed().isEmpty())
                ownCategory.insert(x.id, x.category->trimmed());
        QSet<QString> idsInRange;
        QList<QByteArray> notes;
        for (const TransactionModel& t : combined.entries()) {
            if (!inRange(t.transactionDate))
                continue;
            // Noted before the voucher check below, so a row that is skipped as a repeated sale
            // still counts as standing for its expense entry.
            idsInRange.insert(t.id);
            // The bill whose voucher booked the row: a counted one's receipt is that sale again.
            const QString postedBy = db().scalar("SELECT v.invoice_id FROM vouchers v WHERE v.id = coalesce((SELECT voucher_id FROM transactions WHERE id = ?1 "
                                                 "AND coalesce(_sync_status, '') <> 'pending_delete'), (SELECT voucher_id FROM cash_entries WHERE id = ?1))",
                                                 {t.id})
                                         .toString();
            // Follows row, voucher and bill: v-cash leads through v-sv to v-bill, which was
            // counted, so the receipt is skipped. A row without a voucher yields no bill id and
            // goes on.
            if (counted.contains(postedBy))
                continue;
            ProfitLossTally::BookRow row;
            // An empty id is treated like a missing one, and a customer is preferred where a row
            // has both.
            row.party = t.customerId && !t.customerId->isEmpty()   ? ProfitLossTally::Party::customer
                        : t.supplierId && !t.supplierId->isEmpty() ? ProfitLossTally::Party::supplier
                                                                   : ProfitLossTally::Party::none;
            row.type = t.type;
            row.subType = t.subType;
            row.amount = t.amount;
            // Holds the bytes that row.notes only points into, so it must stay alive until
            // addBookRow has run. Missing notes are left unset and not passed as empty text,
            // because the two lead to different categories.
            const QByteArray text = t.notes.value_or(QString()).toUtf8();
            if (t.notes)
                row.notes = QByteArrayView(text);
            row.at = {t.transactionDate.toMSecsSinceEpoch(), false};
            if (ownCategory.contains(t.id))
                row.category = ownCategory.value(t.id);
            tally.addBookRow(row);
        }
        // Adds the expenses in range that no row in range stands for, such as x-moved, whose
        // ledger row is dated 2 April. It has to follow the loop above, which collects the ids.
        for (const ExpenseEntryModel& x : expenses)
            if (inRange(x.expenseDate) && !idsInRange.contains(x.id))
                tally.addExpenseEntry(x.amount, x.category, {x.expenseDate.toMSecsSinceEpoch(), false});
        return tally.statement(range);
    }
};

// Runs each case alone in cleared books against the values written beside it. Gross and net profit
// are worked out from those values, so a case cannot contradict itself.
TEST_F(ProfitLossRowsTest, EachKindOfRowAddsWhatItIs)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        clearBooks();
        c.rows();
        const ProfitLossStatement s = profit_loss_rows::statement(db(), kShop, kMarch);
        EXPECT_EQ(s.revenue, c.want.revenue);
        EXPECT_EQ(s.cogs, c.want.cogs);
        EXPECT_EQ(s.expenses, c.want.expenses);
        EXPECT_EQ(lines(s.expenseByCategory), lines(c.want.categories));
        EXPECT_EQ(s.grossProfit, c.want.revenue - c.want.cogs);
        EXPECT_EQ(s.netProfit, c.want.revenue - c.want.cogs - c.want.expenses);
        // The statement reports the range as it was asked for, hours included, although it reads
        // whole days.
        EXPECT_EQ(s.range, kMarch);
    }
}

// Puts the rows of all cases into one book, where a bill of one case may bear on rows of another.
// The wanted values of the single cases no longer apply, so the result is compared with the one
// worked out in memory.
TEST_F(ProfitLossRowsTest, TheSameStatementAsTheCombinedListInMemory)
{
    for (const Case& c : cases())
        c.rows();
    // Beside March: half a year, one day whose start and end are the same moment and must still
    // cover all of it, and a range over the turn of the month that starts at 23:00 but includes
    // the whole of 31 March.
    const ReportDateRange ranges[] = {kMarch, {local(1, 1), local(6, 30, 18)}, {local(3, 11, 15), local(3, 11, 15)}, {local(3, 31, 23), local(4, 2)}};
    for (const ReportDateRange& range : ranges) {
        SCOPED_TRACE(range.start.toString(Qt::ISODate).toStdString() + " to " + range.end.toString(Qt::ISODate).toStdString());
        const ProfitLossStatement sql = profit_loss_rows::statement(db(), kShop, range);
        const ProfitLossStatement lists = overLists(range);
        EXPECT_EQ(sql.revenue, lists.revenue);
        EXPECT_EQ(sql.cogs, lists.cogs);
        EXPECT_EQ(sql.expenses, lists.expenses);
        EXPECT_EQ(lines(sql.expenseByCategory), lines(lists.expenseByCategory));
        // Compares the statements as a whole; the checks above it name the part that differs when
        // this one fails.
        EXPECT_EQ(sql, lists);
    }
}

// The providers: each range its own read on the worker, for the active business.
TEST_F(ProfitLossRowsTest, EachRangeItsOwnReadOfTheActiveBusiness)
{
    const QString active = test::run(context().service<BusinessService>().getActiveBusinessId());
    ASSERT_FALSE(active.isEmpty());
    // Both businesses have a paid INV-9 on the same day. A read that ignored the business would
    // give a revenue of 1650 and a tax of 200 instead of 1150 and 150.
    db().run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, tax_amount, status, created_at) VALUES "
             "('b-active', ?1, 'INV-9', 1150, 150, 'paid', '2025-03-10T10:00:00.000'), ('b-other', ?2, 'INV-9', 500, 50, 'paid', '2025-03-10T10:00:00.000')",
             {active, kShop});
    const ReportDateRange april{local(4, 1), local(4, 30)};
    ProfitLossNotifier& march = profitLossProvider(context().scope(), kMarch);
    ProfitLossNotifier& none = profitLossProvider(context().scope(), april);
    TaxReportNotifier& tax = taxReportProvider(context().scope(), kMarch);
    TaxReportNotifier& noTax = taxReportProvider(context().scope(), april);
    // An equal range built anew must lead to the same notifier, so two screens showing one range
    // share a single read.
    EXPECT_EQ(&march, &profitLossProvider(context().scope(), ReportDateRange{kMarch.start, kMarch.end}));
    // Watched, as a screen watches them.
    for (Notifier* n : std::initializer_list<Notifier*>{&march, &none, &tax, &noTax})
        QObject::connect(n, &Notifier::changed, n, [] {});
    // The reads finish on the worker, so the values are there only after loading; waiting for all
    // four makes the dereferences below valid.
    ASSERT_TRUE(test::waitUntil([&] { return march.state().loaded() && none.state().loaded() && tax.state().loaded() && noTax.state().loaded(); }));
    EXPECT_EQ(march.state().value->revenue, rs(1150));
    EXPECT_EQ(march.state().value->range, kMarch);
    EXPECT_EQ(none.state().value->revenue, Money());
    EXPECT_EQ(tax.state().value->totalTax, rs(150));
    EXPECT_EQ(noTax.state().value->invoiceCount, 0);
    const QueryOutcome<QList<TaxInvoiceEntry>> bills = test::run(readTaxInvoices(context(), kMarch, 0, -1));
    ASSERT_TRUE(bills.ok());
    // Must hold before first() is called, which is not allowed on an empty list.
    ASSERT_EQ(bills.value->size(), 1);
    EXPECT_EQ(bills.value->first().invoiceId, "b-active");
}

// The notes' token test on its own: where a number is named and where it is not.
TEST(BillNumberMentionsTest, AWholeTokenBoundedByNoLetterOrDigit)
{
    // The numbers include awkward ones: some begin or end with a sign, one is made of signs alone,
    // and one is empty and must match nothing, not even an empty note.
    BillNumberMentions numbers;
    for (const char* n : {"INV-1", "#77", "A/B-9/", "--", "42", ""})
        numbers.add(n);
    // The character before and the one after must be neither letter nor digit, even where the
    // number itself ends in a sign: "A/B-9/" is not found in "A/B-9/x", nor "--" in "a--b". Letter
    // case counts, so "inv-1" is no match. Urdu letters bound a token like Latin ones: "42" glued
    // to a word is not named, but before an Urdu comma it is.
    const struct {
        const char* note;
        bool named;
    } cases[] = {
        {"INV-1", true},          {"paid INV-1.", true},     {"INV-12", false},       {"XINV-1", false},   {"INV-1x", false},
        {"inv-1", false},         {"bill #77 ok", true},     {"bill x#77", false},    {"#778", false},     {"A/B-9/", true},
        {"(A/B-9/)", true},       {"A/B-9/x", false},        {"a -- b", true},        {"a--b", false},     {"order 42, paid", true},
        {"order 420", false},     {"", false},               {"nothing here", false}, {"٤٢ 42", true},     {"بل42", false},
        {"بل 42، ادھار", true},   {"42", true},              {"4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers.mentionedIn(QByteArrayView(c.note)), c.named) << c.note;
    // With no numbers added, no note names a bill, as in a range without paid bills.
    EXPECT_FALSE(BillNumberMentions().mentionedIn("INV-1"));
}

} // namespace
} // namespace tv::profit_loss_rows_test
