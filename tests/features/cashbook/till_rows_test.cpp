// The till's SQL views over the books: which rows count and how, each day's net and closing.
#include "features/cashbook/data/till_rows.h"

#include "features/cashbook/services/cash_mirror.h"
#include "features/cashbook/services/combined_cash_entries.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::rs;

class TillRowsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
        ASSERT_FALSE(business.isEmpty());
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }

    void cash(const char* id, const char* direction, double amount, const char* day, QVariantMap more = {})
    {
        db().run("INSERT INTO cash_entries (id, business_id, direction, amount, category, party_type, party_id, entry_date, created_at) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {id, business, direction, amount, more.value("category", "Sales"), more.value("party_type"), more.value("party_id"), day,
                  more.value("created_at", QStringLiteral("%1T10:00:00.000").arg(QString::fromLatin1(day)))});
    }
    void ledger(const char* id, double amount, const QString& at, QVariantMap more = {})
    {
        db().run("INSERT INTO transactions (id, business_id, customer_id, supplier_id, amount, type, sub_type, payment_method, notes, "
                 "transaction_date, created_at, is_opening_balance) VALUES (?, ?, ?, ?, ?, 'credit', ?, ?, ?, ?, ?, ?)",
                 {id, business, more.value("customer_id"), more.value("supplier_id"), amount, more.value("sub_type", "payment_received"),
                  more.value("payment_method", "cash"), more.value("notes"), at, at, more.value("opening", 0)});
    }
    void bank(const char* id, const char* name)
    {
        db().run("INSERT INTO bank_accounts (id, business_id, bank_name) VALUES (?, ?, ?)", {id, business, name});
    }

    QString business;
};

TEST_F(TillRowsTest, CountsEachMovementOnceByDirection)
{
    db().run("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('ali', ?, 'Ali', '0300')", {business});
    bank("hbl", "HBL");
    cash("c1", "cash_in", 1000, "2026-03-01");
    cash("c2", "cash_out", 250.5, "2026-03-02", {{"category", "Expense"}});
    // A bank's own rows never pass the till.
    cash("b1", "cash_in", 700, "2026-03-02", {{"party_type", "bank"}, {"party_id", "hbl"}});
    cash("b2", "cash_in", 300, "2026-03-02", {{"category", "Bank — HBL"}});
    // Cash received from a customer; a credit sale; a payment by bank; the mirror of c1.
    ledger("l1", 400, "2026-03-02T12:00:00.000", {{"customer_id", "ali"}});
    ledger("l2", 1000, "2026-03-02T12:00:00.000", {{"customer_id", "ali"}, {"sub_type", "credit_entry"}, {"payment_method", "bank"}});
    ledger("l3", 90, "2026-03-02T12:00:00.000", {{"customer_id", "ali"}, {"payment_method", "cheque"}});
    ledger("c1", 1000, "2026-03-01T09:00:00.000", {{"customer_id", "ali"}});
    ledger("ob", 5000, "2026-03-01T09:00:00.000", {{"customer_id", "ali"}, {"opening", 1}});

    const till_rows::Figures f = till_rows::figures(db(), business, QDate(2026, 3, 2));
    EXPECT_EQ(f.cashInHand, Money::fromPaisas(114950));
    EXPECT_EQ(f.todayIn, rs(400));
    EXPECT_EQ(f.todayOut, Money::fromPaisas(25050));

    const QList<till_rows::Day> days = till_rows::days(db(), business, QDate(2026, 2, 28), QDate(2026, 3, 3));
    ASSERT_EQ(days.size(), 4);
    EXPECT_EQ(days[0].day, QDate(2026, 3, 3));
    EXPECT_EQ(days[0].closing, Money::fromPaisas(114950));
    EXPECT_EQ(days[1].net, Money::fromPaisas(14950));
    EXPECT_EQ(days[2].net, rs(1000));
    EXPECT_EQ(days[3].closing, rs(0));

    const QList<CashEntryModel> rows = till_rows::between(db(), business, QDate(2026, 3, 1), QDate(2026, 3, 2));
    QStringList ids;
    for (const CashEntryModel& e : rows)
        ids << e.id;
    EXPECT_EQ(ids, (QStringList{"l1", "c2", "c1"}));
    EXPECT_EQ(rows[0].category, QStringLiteral("Ali"));
    EXPECT_EQ(till_rows::categories(db(), business), (QStringList{"Ali", "Expense", "Sales"}));
    EXPECT_EQ(till_rows::latest(db(), business, 2).size(), 2);
    EXPECT_EQ(till_rows::firstDay(db(), business), QDate(2026, 3, 1));
    const till_rows::Filter outOnly{till_rows::EntryType::out, std::nullopt};
    EXPECT_EQ(till_rows::between(db(), business, QDate(2026, 3, 1), QDate(2026, 3, 2), outOnly).size(), 1);
    const till_rows::Filter ali{till_rows::EntryType::all, QStringLiteral("Ali")};
    EXPECT_EQ(till_rows::days(db(), business, QDate(2026, 3, 2), QDate(2026, 3, 2), ali).value(0).net, rs(400));
}

TEST_F(TillRowsTest, RangesUpToTheLastDayADateCanHaveFindTheirRows)
{
    cash("c1", "cash_in", 1000, "2026-03-01");
    cash("c2", "cash_out", 200, "9999-12-31");
    ledger("l1", 50, "9999-12-30T12:00:00.000", {{"sub_type", "payment_received"}});
    // Each last day a text two days past it cannot be written for, and the day before those.
    for (const QDate& last : {QDate(9999, 12, 29), QDate(9999, 12, 30), QDate(9999, 12, 31)}) {
        SCOPED_TRACE(last.toString(Qt::ISODate).toStdString());
        const int after2026 = last == QDate(9999, 12, 29) ? 0 : last == QDate(9999, 12, 30) ? 1 : 2;
        EXPECT_EQ(till_rows::between(db(), business, QDate(2026, 3, 1), last).size(), 1 + after2026);
        const QList<till_rows::Day> days = till_rows::days(db(), business, last.addDays(-1), last);
        ASSERT_EQ(days.size(), 2);
        EXPECT_EQ(days[0].closing, rs(1000) + (after2026 >= 1 ? rs(50) : Money()) - (after2026 == 2 ? rs(200) : Money()));
    }
    // A range that starts on the last days counts what lies before it.
    const QList<till_rows::Day> last = till_rows::days(db(), business, QDate(9999, 12, 31), QDate(9999, 12, 31));
    ASSERT_EQ(last.size(), 1);
    EXPECT_EQ(last[0].net, rs(-200));
    EXPECT_EQ(last[0].closing, rs(850));
}

// The ledger's payment method counts as the record reads it: trimmed and in any letter case.
TEST_F(TillRowsTest, ThePaymentMethodCountsInAnyLetterCaseAndWithBlanks)
{
    const std::pair<const char*, bool> methods[]{{"Cash", true}, {" CASH\t", true}, {"Cheque", false}, {"bank ", false},
                                                 {"\nOnline", false}, {"OTHER", false}, {"", true}, {"card", true}};
    for (const auto& [method, counts] : methods) {
        SCOPED_TRACE(method);
        db().run("DELETE FROM transactions");
        ledger("l1", 100, "2026-03-02T12:00:00.000", {{"payment_method", QString::fromUtf8(method)}, {"sub_type", "payment_received"}});
        EXPECT_EQ(till_rows::figures(db(), business, QDate(2026, 3, 2)).cashInHand, counts ? rs(100) : Money());
    }
}

// A ledger entry settled in cash passes the till one way, whichever book reads it: its cash copy
// (written by the ledger), the list of entries without a copy, and the till's SQL.
TEST_F(TillRowsTest, ALedgerEntrysCashGoesTheSameWayInEveryBook)
{
    db().run("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('ali', ?, 'Ali', '0300')", {business});
    db().run("INSERT INTO suppliers (id, business_id, name, phone_number) VALUES ('mart', ?, 'Green Mart', '0301')", {business});
    using S = TransactionSubType;
    struct Case {
        const char* customer;
        const char* supplier;
        S subType;
        bool in;
    };
    const Case cases[] = {
        {"ali", nullptr, S::paymentReceived, true},  {"ali", nullptr, S::creditEntry, false}, {"ali", nullptr, S::debitEntry, false},
        {"ali", nullptr, S::paymentGiven, false},    {nullptr, "mart", S::creditEntry, true}, {nullptr, "mart", S::paymentReceived, true},
        {nullptr, "mart", S::debitEntry, false},     {nullptr, "mart", S::paymentGiven, false},
        // Without a party: what the business got comes in, what it gave (on credit or paid) goes out.
        {nullptr, nullptr, S::paymentReceived, true}, {nullptr, nullptr, S::debitEntry, true},
        {nullptr, nullptr, S::creditEntry, false},    {nullptr, nullptr, S::paymentGiven, false},
        // A blank id names no party.
        {" ", nullptr, S::creditEntry, false},        {" ", nullptr, S::debitEntry, true},
    };
    const QDateTime at(QDate(2026, 3, 2), QTime(12, 0));
    for (const Case& c : cases) {
        const QString what = QStringLiteral("%1/%2 %3").arg(c.customer ? c.customer : "-", c.supplier ? c.supplier : "-", toStoredText(c.subType));
        SCOPED_TRACE(what.toStdString());
        TransactionModel t;
        t.id = QStringLiteral("l1");
        t.businessId = business;
        if (c.customer)
            t.customerId = QString::fromLatin1(c.customer);
        if (c.supplier)
            t.supplierId = QString::fromLatin1(c.supplier);
        t.amount = rs(100);
        t.subType = c.subType;
        t.type = typeOf(c.subType);
        t.transactionDate = at;
        const CashDirection want = c.in ? CashDirection::cashIn : CashDirection::cashOut;
        EXPECT_EQ(cash_mirror::directionOf(t), want) << "the cash copy";
        EXPECT_EQ(cash_mirror::cashEntryOf(t, at).direction, want) << "the cash copy";
        EXPECT_EQ(combined_cash_entries::fromLedger(t, {}).direction, want) << "the entry read without a copy";

        db().run("DELETE FROM transactions");
        ledger("l1", 100, "2026-03-02T12:00:00.000",
               {{"customer_id", c.customer ? QVariant(QString::fromLatin1(c.customer)) : QVariant()},
                {"supplier_id", c.supplier ? QVariant(QString::fromLatin1(c.supplier)) : QVariant()},
                {"sub_type", toStoredText(c.subType)}});
        const QList<CashEntryModel> rows = till_rows::between(db(), business, QDate(2026, 3, 2), QDate(2026, 3, 2));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().direction, want) << "the till's rows";
        EXPECT_EQ(till_rows::figures(db(), business, QDate(2026, 3, 2)).cashInHand, c.in ? rs(100) : rs(-100)) << "the till's figures";
    }
}

} // namespace
} // namespace tv
