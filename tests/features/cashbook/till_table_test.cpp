// The kept till table answers every till read as the books themselves do, through each kind of
// change its triggers must note: entries, the cash row that hides a ledger entry, party and bank
// account names, a move between businesses, a fill begun again.
#include "features/cashbook/data/till_rows.h"
#include "features/cashbook/data/till_table.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <functional>

namespace tv {
namespace {

// Everything the till reads for a business, to compare whole.
struct TillRead {
    till_rows::Figures figures;
    QList<till_rows::Day> days;
    QList<till_rows::Day> inDays;
    QStringList between;
    QStringList betweenCategories;
    QStringList latest;
    QStringList categories;
    std::optional<QDate> firstDay;
    bool operator==(const TillRead&) const = default;
};

QStringList idsOf(const QList<CashEntryModel>& rows)
{
    QStringList out;
    for (const CashEntryModel& e : rows)
        out << e.id + "|" + e.category.value_or(QString()) + "|" + toStoredText(e.direction);
    return out;
}

class TillTableTest : public test::AppTest {
public:
    void SetUp() override
    {
        AppTest::SetUp();
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
        ASSERT_FALSE(business.isEmpty());
        db().run("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('ali', ?, 'Ali', '0300')", {business});
        db().run("INSERT INTO suppliers (id, business_id, name, phone_number) VALUES ('zed', ?, 'Zed Traders', '0301')", {business});
        db().run("INSERT INTO bank_accounts (id, business_id, bank_name) VALUES ('hbl', ?, 'HBL')", {business});
        cash("c1", "cash_in", 1000, "2026-03-01", "Sales");
        cash("c2", "cash_out", 250.5, "2026-03-02", "Expense");
        cash("b1", "cash_in", 300, "2026-03-02", "Bank — HBL");
        cash("b2", "cash_out", 120, "2026-03-03", "MCB");
        ledger("l1", 400, "2026-03-02T12:00:00.000", "customer_id", "ali");
        ledger("l2", 75, "2026-03-03T23:30:00.000+05:00", "supplier_id", "zed");
        ledger("l3", 60, "2026-03-01T08:00:00Z", "customer_id", "ali");
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }

    void cash(const char* id, const char* direction, double amount, const char* day, const char* category)
    {
        db().run("INSERT INTO cash_entries (id, business_id, direction, amount, category, entry_date, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {id, business, direction, amount, category, day, QStringLiteral("%1T10:00:00.000").arg(QString::fromLatin1(day))});
    }
    void ledger(const char* id, double amount, const QString& at, const char* partyColumn, const char* party)
    {
        db().run(QByteArray("INSERT INTO transactions (id, business_id, ") + partyColumn +
                     ", amount, type, sub_type, payment_method, transaction_date, created_at) VALUES (?, ?, ?, ?, 'credit', 'payment_received', "
                     "'cash', ?, ?)",
                 {id, business, party, amount, at, at});
    }

    TillRead read()
    {
        const QDate first(2026, 2, 27), last(2026, 3, 5);
        const till_rows::Filter in{till_rows::EntryType::in, std::nullopt};
        const till_rows::Filter sales{till_rows::EntryType::all, QStringLiteral("Sales")};
        return {till_rows::figures(db(), business, QDate(2026, 3, 2)),
                till_rows::days(db(), business, first, last),
                till_rows::days(db(), business, first, last, in),
                idsOf(till_rows::between(db(), business, first, last)),
                idsOf(till_rows::between(db(), business, first, last, sales)),
                idsOf(till_rows::latest(db(), business, 3)),
                till_rows::categories(db(), business),
                till_rows::firstDay(db(), business)};
    }
    // The same read over the books alone: a file that takes no writes keeps no table.
    TillRead readBooks()
    {
        db().run("PRAGMA query_only = 1");
        const TillRead r = read();
        db().run("PRAGMA query_only = 0");
        return r;
    }

    QString business;
};

TEST_F(TillTableTest, AnswersAsTheBooksThroughEveryChange)
{
    const std::pair<const char*, std::function<void(TillTableTest&)>> steps[] = {
        {"as seeded", [](TillTableTest&) {}},
        {"a new cash row", [](TillTableTest& t) { t.cash("c3", "cash_in", 90, "2026-03-04", "Sales"); }},
        {"an amount and a direction edited",
         [](TillTableTest& t) { t.db().run("UPDATE cash_entries SET amount = 80, direction = 'cash_out' WHERE id = 'c3'"); }},
        {"a cash row of a ledger entry's id hides it", [](TillTableTest& t) { t.cash("l1", "cash_in", 400, "2026-03-02", "Ali"); }},
        {"and its delete shows it again", [](TillTableTest& t) { t.db().run("DELETE FROM cash_entries WHERE id = 'l1'"); }},
        {"a ledger entry marked for delete",
         [](TillTableTest& t) { t.db().run("UPDATE transactions SET _sync_status = 'pending_delete' WHERE id = 'l3'"); }},
        {"a customer renamed", [](TillTableTest& t) { t.db().run("UPDATE customers SET name = 'Ali Raza' WHERE id = 'ali'"); }},
        {"a supplier removed", [](TillTableTest& t) { t.db().run("DELETE FROM suppliers WHERE id = 'zed'"); }},
        {"a bank account added under a row's category",
         [](TillTableTest& t) { t.db().run("INSERT INTO bank_accounts (id, business_id, bank_name) VALUES ('mcb', ?, 'MCB')", {t.business}); }},
        {"a second account of one name leaves its rows to the till",
         [](TillTableTest& t) { t.db().run("INSERT INTO bank_accounts (id, business_id, bank_name) VALUES ('hbl2', ?, ' hbl ')", {t.business}); }},
        {"an account renamed", [](TillTableTest& t) { t.db().run("UPDATE bank_accounts SET bank_name = 'Meezan' WHERE id = 'hbl2'"); }},
        {"an account deleted", [](TillTableTest& t) { t.db().run("DELETE FROM bank_accounts WHERE id = 'mcb'"); }},
        {"a row moved to another business",
         [](TillTableTest& t) { t.db().run("UPDATE cash_entries SET business_id = 'elsewhere' WHERE id = 'c1'"); }},
        {"a fill begun again", [](TillTableTest& t) { t.db().run("DELETE FROM _till_rows_filled"); }},
        {"rows an older rule or another zone decided",
         [](TillTableTest& t) {
             t.db().run("UPDATE _till_rows_filled SET decided_by = 'an older rule'");
             t.db().run("UPDATE _till_rows SET paisas = 1, day = '2026-03-04'");
         }},
        {"a fill under way with rows changed meanwhile",
         [](TillTableTest& t) {
             t.db().run("UPDATE _till_rows_filled SET done = 0, src = 0, last_id = 'c2'");
             t.db().run("DELETE FROM _till_rows WHERE id > 'c2' OR src = 1");
             t.cash("c4", "cash_out", 15, "2026-03-05", "Tea");
         }},
    };
    for (const auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        change(*this);
        const TillRead kept = read();
        EXPECT_TRUE(till_table::settle(db(), business));
        EXPECT_EQ(kept, readBooks());
        EXPECT_EQ(read(), kept);
    }
}

// Another connection's writes (a second window's, a repair tool's) are noted by the file itself.
TEST_F(TillTableTest, TakesWritesOfAnotherConnection)
{
    ASSERT_TRUE(till_table::settle(db(), business));
    const Money before = till_rows::figures(db(), business, QDate(2026, 3, 2)).cashInHand;
    ASSERT_FALSE(db().isMemory());
    {
        SqliteConnection other(db().path());
        other.run("INSERT INTO cash_entries (id, business_id, direction, amount, category, entry_date, created_at) VALUES ('x1', ?, 'cash_in', 5, "
                   "'Sales', '2026-03-02', '2026-03-02T10:00:00.000')",
                   {business});
    }
    EXPECT_EQ(till_rows::figures(db(), business, QDate(2026, 3, 2)).cashInHand, before + test::rs(5));
    EXPECT_EQ(read(), readBooks());
}

} // namespace
} // namespace tv
