// The cash entry categories: the fixed lists, the names the entries of one direction carry, and
// what the page lists, none of it written into the business's own list.
#include "features/cashbook/services/cash_categories.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "support/test_app.h"

namespace tv {
namespace {

class CashCategoriesTest : public test::AppTest {
protected:
    SqliteConnection& db() { return *test::run(context().service<OfflineDatabase>().database()); }
    void cashRow(const char* id, const char* business, const char* direction, const char* category, const char* status = "synced")
    {
        db().run("INSERT INTO cash_entries (id, business_id, direction, amount, category, entry_date, _sync_status) VALUES (?, ?, ?, 10, ?, '2026-03-05', ?)",
                 {id, business, direction, category, status});
    }
    void ledgerRow(const char* id, const char* customer, const char* supplier, const char* subType, const char* notes)
    {
        db().run("INSERT INTO transactions (id, business_id, customer_id, supplier_id, amount, type, sub_type, notes, transaction_date, _sync_status) "
                 "VALUES (?, 'shop', ?, ?, 10, 'credit', ?, ?, '2026-03-05T10:00:00', 'synced')",
                 {id, customer ? QVariant(customer) : QVariant(), supplier ? QVariant(supplier) : QVariant(), subType, notes});
    }
};

TEST_F(CashCategoriesTest, FixedListsStartWithTheDefault)
{
    EXPECT_EQ(cash_categories::baseCategories(CashDirection::cashIn),
              (QStringList{"Sales", "Payment Received", "Loan", "Investment", "Return", "Other"}));
    EXPECT_EQ(cash_categories::baseCategories(CashDirection::cashOut),
              (QStringList{"Expense", "Purchase", "Salary", "Loan Repayment", "Tax", "Other"}));
    EXPECT_EQ(cash_categories::firstCategory(CashDirection::cashIn), "Sales");
    EXPECT_EQ(cash_categories::firstCategory(CashDirection::cashOut), "Expense");
}

// A cash-out entry's category is offered for money out only; a deleted entry's not at all.
TEST_F(CashCategoriesTest, UsedNamesAreThoseOfTheDirectionsEntries)
{
    cashRow("c1", "shop", "cash_out", "Purchase");
    cashRow("c2", "shop", "cash_in", " Rent In ");
    cashRow("c3", "shop", "cash_out", "Bijli");
    cashRow("c4", "shop", "cash_out", "Gone", "pending_delete");
    cashRow("c5", "other", "cash_in", "Elsewhere");
    cashRow("c6", "shop", "cash_in", "   ");
    // Customer paid (in), customer credit (out), supplier credit (in), supplier debit (out), no party debit (in).
    ledgerRow("t1", "cu", nullptr, "payment_received", "Paid [Category:Udhaar Wapsi]");
    ledgerRow("t2", "cu", nullptr, "credit_entry", "[Category:Maal Diya]");
    ledgerRow("t3", nullptr, "su", "credit_entry", "[Category:Supplier Loan]");
    ledgerRow("t4", nullptr, "su", "debit_entry", "[Category:Maal Liya]");
    ledgerRow("t5", nullptr, nullptr, "debit_entry", "[Category:Bijli]");
    EXPECT_EQ(cash_categories::usedNames(db(), "shop", CashDirection::cashIn),
              (QStringList{"Rent In", "Bijli", "Supplier Loan", "Udhaar Wapsi"}));
    EXPECT_EQ(cash_categories::usedNames(db(), "shop", CashDirection::cashOut), (QStringList{"Bijli", "Purchase", "Maal Liya", "Maal Diya"}));
    EXPECT_TRUE(cash_categories::usedNames(db(), "nobody", CashDirection::cashIn).isEmpty());
}

TEST_F(CashCategoriesTest, ListedAfterTheFixedOnes)
{
    struct Row {
        CashDirection direction;
        QStringList stored;
        QStringList used;
        QString chosen;
        QStringList listed;
    };
    const Row rows[] = {
        {CashDirection::cashIn, {"Tea"}, {"Purchase", "Tea", "Sales", "Rent"}, "Sales", {"Tea", "Purchase", "Rent"}},
        // A stored name equal to a fixed one is listed twice, as stored.
        {CashDirection::cashIn, {"Sales"}, {}, "Sales", {"Sales"}},
        {CashDirection::cashOut, {}, {"Purchase"}, "Expense", {}},
        {CashDirection::cashOut, {"tea"}, {"Tea"}, "Kiraya", {"tea", "Tea", "Kiraya"}},
        {CashDirection::cashOut, {}, {}, "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.listed.join(',').toStdString());
        EXPECT_EQ(cash_categories::listed(row.direction, row.stored, row.used, row.chosen), row.listed);
    }
}

} // namespace
} // namespace tv
