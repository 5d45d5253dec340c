// The live cash movement summary: the month's and today's money in and out of the cash book (the
// approved vouchers only for a business with no cash entry at all), less what the month's
// settlements dealt with; and two live settlements in one month, the second finding nothing of
// the first's reserve to divide.
#include "partnership_book_fixture.h"
#include "support/fake_clock.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

#include <functional>

namespace tv {
namespace {

using test::rs;

// Puts dated cash entries, vouchers and settlement rows into the database, asks the repository for
// the live summary and checks each figure against sums worked out by hand. The fake clock decides
// what counts as this month and today, so the dates in the rows have meaning only beside it. The
// first test runs many small books through the same tables, emptied before each; the second takes
// one settlement through the repository from calculation to distribution and reads the summary
// again after each change. The row helpers share one counter for their ids.
class PartnershipLiveCashTest : public test::PartnershipBookTest {
public:
    void cash(const QString& direction, double amount, const QString& date, const QString& sync = "synced")
    {
        // The direction is stored just as given, which lets a case try other spellings and unknown
        // words.
        db().run("INSERT INTO cash_entries (id, business_id, direction, amount, entry_date, _sync_status) VALUES (?, ?, ?, ?, ?, ?)",
                 {QString("C%1").arg(++m_rows), business, direction, amount, date, sync});
    }
    void voucher(const QString& type, double amount, const QString& date)
    {
        // A braced list is evaluated from left to right, so the counter is raised for the id first
        // and the voucher number then uses the same value.
        db().run("INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, status, total_amount) "
                 "VALUES (?, ?, ?, ?, ?, 'approved', ?)",
                 {QString("V%1").arg(++m_rows), business, QString("V-%1").arg(m_rows), type, date, amount});
    }
    void distribution(double net, double retained, const QString& date, const QString& partnership = "PSHIP_1",
                      const QString& businessId = {})
    {
        // The net amount fills both the allocated and the distributable column, while the retained
        // part stands apart; a settlement's whole is the two together. An empty business id means
        // the fixture's own.
        db().run("INSERT INTO partnership_profit_distributions (id, calculation_id, partnership_id, partner_id, business_id, partner_name, "
                 "distribution_method, partner_capital, share_percentage, allocated_amount, retained_amount, net_distributable, "
                 "distributed_date, created_at) VALUES (?, 'CALC_1', ?, 'PTR_1', ?, 'Ali', 'proportional', 0, 100, ?, ?, ?, ?, ?)",
                 {QString("D%1").arg(++m_rows), partnership, businessId.isEmpty() ? business : businessId, net, retained, net, date, date});
    }
    LiveCashSummary summary()
    {
        const auto answer = test::run(repo().getLiveCashMovementSummary(business));
        EXPECT_TRUE(answer.ok()) << answer.error.toStdString();
        // A failed read is reported above but does not stop the test, so an all-zero summary is
        // returned rather than reading an answer that is not there.
        return answer.value.value_or(LiveCashSummary{});
    }

    // The 21st of December: the month runs from the 1st to today.
    test::FakeClock clock{QDateTime(QDate(2026, 12, 21), QTime(15, 0))};
};

TEST_F(PartnershipLiveCashTest, TheMonthAndTodayFromTheCashBookLessWhatWasSettled)
{
    struct Case {
        const char* what;
        std::function<void(PartnershipLiveCashTest&)> books;
        Money periodIn, periodOut, alreadyDistributed, netProfit, todayIn, todayOut, todayProfit;
        // Last in the braces of every case, after the today figures, although it is the plain in
        // less out from which netProfit is derived. An empty pair of braces is zero money.
        Money rawNet;
    };
    const Case cases[] = {
        {"no cash and no voucher", [](auto&) {}, {}, {}, {}, {}, {}, {}, {}, {}},
        {"a month with a settlement",
         [](auto& t) {
             // 50,000 in less 20,000 out is a raw 30,000; the 10,000 settled leaves a net 20,000.
             // One date has a time and one has none, and both count.
             t.cash("cash_in", 50000, "2026-12-05");
             t.cash("cash_out", 20000, "2026-12-06T11:00:00.000");
             t.distribution(10000, 0, "2026-12-10T12:00:00.000");
         },
         rs(50000), rs(20000), rs(10000), rs(20000), {}, {}, {}, rs(30000)},
        {"more out than in, today too",
         [](auto& t) {
             // 100 less 300 is -200: the raw figures keep the loss, while netProfit and
             // todayProfit stop at zero.
             t.cash("cash_in", 100, "2026-12-21");
             t.cash("cash_out", 300, "2026-12-21T09:00:00.000");
         },
         rs(100), rs(300), {}, {}, rs(100), rs(300), {}, -rs(200)},
        {"more settled than the surplus", [](auto& t) {
             // 1,000 less 1,500 would be -500; the net stops at zero and the raw 1,000 is
             // untouched by settlements.
             t.cash("cash_in", 1000, "2026-12-02");
             t.distribution(1500, 0, "2026-12-03");
         },
         rs(1000), {}, rs(1500), {}, {}, {}, {}, rs(1000)},
        {"the reserve kept out of a settlement is settled too", [](auto& t) {
             // 54,000 divided and 6,000 kept make 60,000 settled. Counting only the divided part
             // would offer the 6,000 again.
             t.cash("cash_in", 60000, "2026-12-02");
             t.distribution(54000, 6000, "2026-12-03");
         },
         rs(60000), {}, rs(60000), {}, {}, {}, {}, rs(60000)},
        {"cash entries outside the month keep the vouchers out", [](auto& t) {
             // The November entry adds nothing to December, yet its mere presence rules the
             // vouchers out, so the 5,000 sale is not counted.
             t.cash("cash_in", 900, "2026-11-15");
             t.voucher("sales", 5000, "2026-12-03");
         },
         {}, {}, {}, {}, {}, {}, {}, {}},
        {"the first day counts, the day before it and tomorrow do not", [](auto& t) {
             // The amounts differ so that a wrong sum names the row that slipped in: 30 would be
             // the eve of the month, 50 would be tomorrow.
             t.cash("cash_in", 10, "2026-12-01");
             t.cash("cash_in", 20, "2026-11-30T23:59:59.000");
             t.cash("cash_in", 40, "2026-12-22");
         },
         rs(10), {}, {}, rs(10), {}, {}, {}, rs(10)},
        {"directions in any case, and deleted entries left out", [](auto& t) {
             // 70 in and 20 out leave 50. An unknown direction counts on neither side, and the
             // entry pending deletion is passed over.
             t.cash("IN", 70, "2026-12-21");
             t.cash("Cash_Out", 20, "2026-12-21");
             t.cash("sideways", 1000, "2026-12-21");
             t.cash("cash_in", 500, "2026-12-21", "pending_delete");
         },
         rs(70), rs(20), {}, rs(50), rs(70), rs(20), rs(50), rs(50)},
        {"vouchers stand in without any cash entry", [](auto& t) {
             // Sales 300 and receipt 200 make 500 in, the purchase 100 out. Returns and the
             // journal count on neither side, the income falls before the month, and only the sale
             // is today's.
             t.voucher("sales", 300, "2026-12-21T10:00:00.000");
             t.voucher("receipt", 200, "2026-12-04");
             t.voucher("purchase", 100, "2026-12-04");
             t.voucher("salesReturn", 999, "2026-12-04");
             t.voucher("purchaseReturn", 999, "2026-12-04");
             t.voucher("journal", 999, "2026-12-04");
             t.voucher("income", 50, "2026-11-30");
         },
         rs(500), rs(100), {}, rs(400), rs(300), {}, rs(300), rs(400)},
        {"every partnership's settlements of the month, of this business only", [](auto& t) {
             // 100 and 200 from two partnerships make 300 settled; the 400 of November and the 800
             // of another business stay out, leaving 700.
             t.cash("cash_in", 1000, "2026-12-02");
             t.distribution(100, 0, "2026-12-03", "PSHIP_1");
             t.distribution(200, 0, "2026-12-04", "PSHIP_2");
             t.distribution(400, 0, "2026-11-30", "PSHIP_1");
             t.distribution(800, 0, "2026-12-04", "PSHIP_9", "another-business");
         },
         rs(1000), {}, rs(300), rs(700), {}, {}, {}, rs(1000)},
        {"paisas add up exactly", [](auto& t) {
             // Three times 0.1 added as doubles is not exactly 0.3, so the sum has to come to 30
             // whole paisas.
             for (int i = 0; i < 3; ++i)
                 t.cash("cash_in", 0.1, "2026-12-21");
         },
         Money::fromPaisas(30), {}, {}, Money::fromPaisas(30), Money::fromPaisas(30), {}, Money::fromPaisas(30), Money::fromPaisas(30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, and a single cash entry left behind would keep the
        // vouchers out of a later case.
        for (const char* table : {"cash_entries", "vouchers", "partnership_profit_distributions"})
            db().run(QByteArray("DELETE FROM ") + table);
        c.books(*this);
        const LiveCashSummary s = summary();
        EXPECT_EQ(s.periodIn, c.periodIn);
        EXPECT_EQ(s.periodOut, c.periodOut);
        EXPECT_EQ(s.rawNetProfit, c.rawNet);
        EXPECT_EQ(s.alreadyDistributed, c.alreadyDistributed);
        EXPECT_EQ(s.netProfit, c.netProfit);
        EXPECT_EQ(s.todayIn, c.todayIn);
        EXPECT_EQ(s.todayOut, c.todayOut);
        // Worked out from the case's own columns; unlike todayProfit it may go below zero.
        EXPECT_EQ(s.rawTodayProfit, c.todayIn - c.todayOut);
        EXPECT_EQ(s.todayProfit, c.todayProfit);
    }
}

TEST_F(PartnershipLiveCashTest, ASecondSettlementInTheMonthFindsNothingOfTheFirstsReserveToDivide)
{
    PartnershipModel shop;
    shop.id = "PSHIP_1";
    shop.businessId = business;
    shop.name = "Ali & Sons";
    shop.code = "PART-202612-A1-001";
    shop.startDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    shop.financialYear = "2026";
    shop.createdAt = shop.startDate;
    ASSERT_TRUE(test::run(repo().createPartnership(shop)).ok());
    for (const auto& [id, name, capital] : {std::tuple{"PTR_1", "Ali", 60000}, std::tuple{"PTR_2", "Bilal", 40000}}) {
        PartnerModel p;
        p.id = id;
        p.partnershipId = shop.id;
        p.businessId = business;
        p.code = QString("PTR-A1-00%1").arg(QString(id).right(1));
        p.fullName = name;
        p.joiningDate = shop.startDate;
        p.createdAt = shop.startDate;
        ASSERT_TRUE(test::run(repo().createPartner(p, Money::fromRupees(capital))).ok());
    }
    cash("cash_in", 100000, "2026-12-03");
    cash("cash_out", 40000, "2026-12-04");

    // What the dashboard's settlement makes of the summary: the month's cash less what was settled.
    int settlements = 0;
    // Only builds the calculation from the summary of the moment; nothing is stored until it is
    // saved. Each call takes a new id, so the second is not refused for repeating the first's.
    const auto settle = [&](QDate start) {
        const LiveCashSummary s = summary();
        ProfitCalculationModel c;
        c.id = QString("CALC_LIVE_%1").arg(++settlements);
        c.partnershipId = shop.id;
        c.businessId = business;
        c.periodTitle = "Live Period Settlement";
        c.startDate = start.startOfDay();
        c.endDate = clock.now();
        c.revenue = s.periodIn;
        c.operatingExpenses = s.periodOut;
        // What was settled before goes in as a negative adjustment, so the net comes to in less
        // out less settled: 100,000 - 40,000 - 0 = 60,000 for the first.
        c.adjustments = -s.alreadyDistributed;
        // A tenth of the 60,000, so 6,000 is kept and 54,000 divided.
        c.retainedProfitPercent = 10;
        c.status = "approved";
        c.createdAt = clock.now();
        return c;
    };
    const ProfitCalculationModel first = settle(QDate(2026, 12, 1));
    EXPECT_EQ(first.netProfitLoss(), rs(60000));
    ASSERT_TRUE(test::run(repo().saveProfitCalculation(first)).ok());
    const auto partners = test::run(repo().getPartners(shop.id));
    ASSERT_TRUE(partners.ok()) << partners.error.toStdString();
    const auto rows = test::run(repo().computeDistributionPreview(first, *partners.value));
    ASSERT_TRUE(rows.ok()) << rows.error.toStdString();
    // The rows come from the preview of this same calculation, saved beforehand; the summary below
    // counts what this call records.
    ASSERT_TRUE(test::run(repo().executeProfitDistribution(first, *rows.value)).ok());

    const LiveCashSummary after = summary();
    EXPECT_EQ(after.alreadyDistributed, rs(60000)) << "the 54,000 divided and the 6,000 kept";
    EXPECT_EQ(after.netProfit, Money()) << "the reserve is not there to divide again";

    // The same month's next settlement would share the first's days: refused.
    const PartnershipWrite again = test::run(repo().saveProfitCalculation(settle(QDate(2026, 12, 1))));
    EXPECT_FALSE(again.ok());

    // New cash after it: only that is left to settle.
    cash("cash_in", 5000, "2026-12-21");
    // 105,000 in less 40,000 out less 60,000 settled leaves the 5,000.
    EXPECT_EQ(summary().netProfit, rs(5000));
}

} // namespace
} // namespace tv
