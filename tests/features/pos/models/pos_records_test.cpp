// The counter's stored records: held bills, shifts with their cash drops.
#include "features/pos/models/pos_held_bill_model.h"
#include "features/pos/models/pos_shift_model.h"
#include "support/money_printer.h"

#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Checks that two records of the sales counter survive a trip through their JSON rows and fill in
// defaults for missing values. The held bill comes back field for field, whereas the shift works
// out its expected cash while writing and keeps its cash drops as JSON text inside itself. Setting
// the drops rewrites that text and the two drop totals, which then feed the expected cash.
TEST(PosHeldBillModelTest, RoundTripsAndReadsItsDefaults)
{
    PosHeldBillModel h;
    h.id = "h1";
    h.businessId = "b1";
    h.holdNumber = "HOLD-090507";
    h.itemsJson = R"([{"productId":"p1"}])";
    h.discount = test::rs(10);
    h.totalAmount = Money::fromPaisas(24850);
    h.cashierName = "Owner";
    h.createdAt = h.updatedAt = QDateTime(QDate(2026, 3, 2), QTime(9, 5, 7));
    EXPECT_EQ(h.toJson().size(), 16);
    EXPECT_EQ(PosHeldBillModel::fromJson(h.toJson()), h);

    // Only the id is given: the number 42 becomes text, and the checks after it show what a row
    // without the other keys reads as.
    const auto bare = PosHeldBillModel::fromJson(QJsonObject{{"id", 42}});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->id, "42");
    EXPECT_EQ(bare->itemsJson, "[]");
    EXPECT_EQ(bare->priceTier, "retail");
    EXPECT_TRUE(bare->createdAt.isValid());
    // On a bad value the error holds just the key that failed.
    QString error;
    EXPECT_FALSE(PosHeldBillModel::fromJson(QJsonObject{{"total_amount", "lots"}}, &error));
    EXPECT_EQ(error, "total_amount");
}

TEST(PosShiftModelTest, WritesTheExpectedCashAsComputed)
{
    PosShiftModel s;
    s.id = "s1";
    s.openingCash = test::rs(1000);
    s.cashSales = test::rs(500);
    s.cardSales = test::rs(300);
    s.onlineSales = test::rs(70);
    s.creditSales = test::rs(40);
    s.cashInDrops = test::rs(200);
    s.cashOutDrops = test::rs(100);
    s.returnsTotal = test::rs(50);
    // A figure that must not reach the row: writing computes 1000 + 500 + 200 - 100 - 50 = 1550 in
    // its place.
    s.expectedCash = test::rs(9);
    s.openedAt = QDateTime(QDate(2026, 3, 2), QTime(8, 0));
    const QJsonObject json = s.toJson();
    EXPECT_EQ(json.size(), 22);
    EXPECT_EQ(json.value("expected_cash").toDouble(), 1550.0) << "card, online and credit sales stay out of the drawer";
    EXPECT_TRUE(json.value("closed_at").isNull());

    const auto back = PosShiftModel::fromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->expectedCash, test::rs(1550));
    PosShiftModel closed = s;
    closed.status = PosShiftModel::kClosed;
    closed.closedAt = QDateTime(QDate(2026, 3, 2), QTime(16, 0));
    // The computed value has to be set before the comparison below, because writing replaces the
    // field; with 9 still in it, the shift read back would differ. The difference is counted less
    // expected, 1540 - 1550 = -10, so a shortage is negative.
    closed.expectedCash = closed.computedExpectedCash();
    closed.closingCash = test::rs(1540);
    closed.cashDifference = closed.closingCash - closed.expectedCash;
    closed.closingNote = "short by 10";
    EXPECT_EQ(PosShiftModel::fromJson(closed.toJson()), closed);
    EXPECT_FALSE(closed.isOpen());
}

TEST(PosShiftModelTest, ReadsItsDefaults)
{
    struct Row {
        const char* what;
        QJsonObject json;
        std::function<bool(const PosShiftModel&)> holds;
    };
    // A bad closing time leaves the shift without one, while a bad opening time still ends up as a
    // valid time. 10.005 rupees is 1000.5 paisas and rounds up to 1001.
    const Row rows[] = {
        {"no status is open", {}, [](const auto& s) { return s.isOpen(); }},
        {"no register is the main counter", {}, [](const auto& s) { return s.registerName == "Main Counter"; }},
        {"a null closing time is none", {{"closed_at", QJsonValue::Null}}, [](const auto& s) { return !s.closedAt; }},
        {"a closing time that is no date is none", {{"closed_at", "later"}}, [](const auto& s) { return !s.closedAt; }},
        {"an opening time that is no date is now", {{"opened_at", "early"}}, [](const auto& s) { return s.openedAt.isValid(); }},
        {"an amount reads to the paisa", {{"cash_sales", 10.005}}, [](const auto& s) { return s.cashSales == Money::fromPaisas(1001); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto s = PosShiftModel::fromJson(row.json);
        ASSERT_TRUE(s);
        EXPECT_TRUE(row.holds(*s));
    }
    QString error;
    EXPECT_FALSE(PosShiftModel::fromJson(QJsonObject{{"closing_note", 5}}, &error)) << "a note must be a text";
    EXPECT_EQ(error, "closing_note");
}

TEST(PosShiftModelTest, DropsReadForgivinglyAndKeepTheirTotals)
{
    struct Case {
        const char* json;
        int count;
    };
    // Text that is blank, broken or an object in place of an array gives no drops and no failure.
    // In the last row the bare 7 is skipped and d1 is kept, so one bad entry does not discard its
    // neighbours.
    const Case cases[] = {{"[]", 0}, {"  ", 0}, {"not json", 0}, {"{\"id\": 1}", 0}, {R"([{"id":"d1","amount":5}, 7])", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        PosShiftModel s;
        s.dropsJson = c.json;
        EXPECT_EQ(s.drops().size(), c.count);
    }
    PosShiftModel s;
    s.dropsJson = R"([{"id":"d1","amount":5}])";
    EXPECT_EQ(s.drops().first().type, "cash_out") << "a drop without a type takes cash out";

    const QDateTime at(QDate(2026, 3, 2), QTime(11, 30));
    // The totals are summed by type: one drop of 200.50 in, and 100 + 25.25 = 125.25 out.
    s.setDrops({{"d1", PosShiftDrop::kCashIn, Money::fromPaisas(20050), "Change float", at},
                {"d2", PosShiftDrop::kCashOut, test::rs(100), "Bank deposit", at},
                {"d3", PosShiftDrop::kCashOut, Money::fromPaisas(2525), "Tea", at}});
    EXPECT_EQ(s.cashInDrops, Money::fromPaisas(20050));
    EXPECT_EQ(s.cashOutDrops, Money::fromPaisas(12525));
    const QList<PosShiftDrop> back = s.drops();
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back[2].reason, "Tea");
    EXPECT_EQ(back[2].at, at);
    // The shift's other amounts are at their defaults, so only the drops count: 200.50 - 125.25 =
    // 75.25.
    EXPECT_EQ(s.computedExpectedCash(), Money::fromPaisas(20050 - 12525));
}

} // namespace
} // namespace tv
