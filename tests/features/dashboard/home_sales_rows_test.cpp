// The home's sales of a day, read from the books: the day's bills after their returns and the
// credit sales typed into customers' ledgers, each once; purchases, opening balances and payments
// never; each row on the local day its stored date falls on.
#include "features/dashboard/data/home_sales_rows.h"
#include "features/dashboard/dashboard_fixed_zone.h"

#include "core/utils/clock.h"
#include "support/shop_bills.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::rs;

class HomeSalesTest : public test::ShopBillsTest {
protected:
    // The day's own sum; read in one go with the runs of days either side of it, the same, and
    // the three runs together the sum of their five days.
    Money salesOf(const QDate& day)
    {
        const Money own = home_sales_rows::daySales(db(), business, day);
        const QList<Money> runs = home_sales_rows::salesOfRuns(db(), business, {{day.addDays(-2), day.addDays(-1)}, {day, day}, {day.addDays(1), day.addDays(2)}});
        EXPECT_EQ(runs.size(), 3);
        EXPECT_EQ(runs.value(1), own) << "the runs' day " << day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(runs.value(0) + runs.value(1) + runs.value(2), home_sales_rows::salesOfDays(db(), business, day.addDays(-2), day.addDays(2)));
        return own;
    }
    QDate today() const { return Clock::instance().now().toLocalTime().date(); }
};

TEST_F(HomeSalesTest, TheDaysBillsAfterTheirReturnsAndTheCreditSalesTypedIn)
{
    const QDate day = today();
    const QDateTime yesterday(day.addDays(-1), QTime(10, 0));
    QString cashBill, creditBill;
    struct Step {
        const char* what;
        std::function<void()> act;
        qint64 today, yesterday;
    };
    const Step steps[] = {
        {"Ali's and Metro's opening balances are no sale", [] {}, 0, 0},
        {"a cash bill", [&] { cashBill = sell({line(chai, 3, 50)}); }, 150, 0},
        {"a credit bill to Ali: the bill, not its ledger entry too", [&] { creditBill = sell({line(sugar, 2, 50)}, ali); }, 250, 0},
        {"goods bought on credit from Metro", [&] { ASSERT_TRUE(typeIn(15000, TransactionSubType::creditEntry, {}, metro)); }, 250, 0},
        {"a credit sale typed into Ali's ledger", [&] { ASSERT_TRUE(typeIn(40, TransactionSubType::creditEntry, ali, {})); }, 290, 0},
        {"money Ali paid and money paid to Metro", [&] {
             ASSERT_TRUE(typeIn(100, TransactionSubType::paymentReceived, ali, {}));
             ASSERT_TRUE(typeIn(500, TransactionSubType::debitEntry, {}, metro));
         }, 290, 0},
        {"a chai of the cash bill returned", [&] { ASSERT_TRUE(giveBack(cashBill, 0, 1)); }, 240, 0},
        {"a credit sale typed in for yesterday", [&] { ASSERT_TRUE(typeIn(60, TransactionSubType::creditEntry, ali, {}, yesterday)); }, 240, 60},
        {"the credit bill deleted", [&] { ASSERT_TRUE(deleteBill(creditBill)); }, 140, 60},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(salesOf(day), rs(s.today));
        EXPECT_EQ(salesOf(day.addDays(-1)), rs(s.yesterday));
    }
}

// Rows another counter or the backend wrote: dates with their zone, return bills of their own,
// bills marked returned, and a customer's entry posted from a voucher.
class HomeSalesRowsTest : public HomeSalesTest {
protected:
    test::DashboardFixedZone zone{"PKT-5"};

    void bill(const char* id, double total, const QString& createdAt, const char* status = "paid", std::optional<QString> returnedFrom = {},
              const char* sync = "synced")
    {
        db().run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, status, created_at, returned_from_invoice_id, _sync_status) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {id, business, id, total, status, createdAt, returnedFrom ? QVariant(*returnedFrom) : QVariant(), sync});
    }
    void entry(const char* id, double amount, const QString& date, const QString& customer, const char* subType = "credit_entry",
               std::optional<QString> voucher = {})
    {
        db().run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, transaction_date, voucher_id) "
                 "VALUES (?, ?, ?, ?, 'credit', ?, ?, ?)",
                 {id, business, customer, amount, subType, date, voucher ? QVariant(*voucher) : QVariant()});
    }
};

TEST_F(HomeSalesRowsTest, RowsCountOnTheLocalDayOfTheirDateAndByWhatTheyAre)
{
    const QDate day = today();
    const QString d = day.toString(Qt::ISODate);
    const QString before = day.addDays(-1).toString(Qt::ISODate);
    // Five hours ahead of UTC: 19:30 UTC the day before is 00:30 here today, 19:30 UTC today is
    // tomorrow here.
    bill("utc-today", 100, before + "T19:30:00.000+00:00");
    bill("z-today", 20, before + "T19:00:00Z");
    bill("utc-tomorrow", 1000, d + "T19:30:00+00:00");
    bill("wall-late", 3, d + "T23:59:59.999");
    bill("wall-yesterday", 5000, before + "T23:59:59.999");
    bill("date-only", 7, d);
    // A return written as a bill of its own takes its total off; a bill marked wholly returned
    // and a bill waiting for its delete count nothing.
    bill("came-back", 30, d + "T11:00:00", "paid", QStringLiteral("utc-today"));
    bill("returned", 400, d + "T11:00:00", "returned");
    bill("deleted", 800, d + "T11:00:00", "paid", {}, "pending_delete");
    entry("typed", 9, before + "T20:00:00.000+00:00", ali);
    entry("posted", 600, d + "T12:00:00", ali, "credit_entry", QStringLiteral("voucher-1"));
    entry("paid", 700, d + "T12:00:00", ali, "payment_received");

    EXPECT_EQ(salesOf(day), rs(100 + 20 + 3 + 7 - 30 + 9));
    EXPECT_EQ(salesOf(day.addDays(-1)), rs(5000));
    EXPECT_EQ(salesOf(day.addDays(1)), rs(1000));
    EXPECT_TRUE(home_sales_rows::salesOfRuns(db(), business, {}).isEmpty());

    // A chart's runs in any order and length: days read together in one pass, runs of a week or
    // a month by their own sums, runs far apart, an empty run; each the sum of its days.
    const QList<std::pair<QDate, QDate>> runs{{day.addDays(-10), day.addDays(3)}, {day, day},           {day.addDays(1), day.addDays(1)},
                                              {day.addDays(-1), day.addDays(-1)}, {day.addDays(-40), day.addDays(-40)},
                                              {day.addDays(-3), day.addDays(-1)}, {day.addDays(-2), day.addDays(2)},
                                              {day.addDays(2), day.addDays(1)}};
    const QList<Money> got = home_sales_rows::salesOfRuns(db(), business, runs);
    ASSERT_EQ(got.size(), runs.size());
    for (qsizetype i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const Money want = runs[i].first > runs[i].second ? Money() : home_sales_rows::salesOfDays(db(), business, runs[i].first, runs[i].second);
        EXPECT_EQ(got[i], want);
    }
    EXPECT_EQ(got[0], rs(100 + 20 + 3 + 7 - 30 + 9 + 5000 + 1000));
}

} // namespace
} // namespace tv
