// Exact amounts: the one rounding rule, the conversions that refuse what they cannot hold, and
// sums and comparisons that stay exact where doubles drift.
#include "core/utils/money.h"
#include "support/money_printer.h"

#include <QtCore/QJsonValue>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tv {
namespace {

// These two have no paisa value: fromDouble refuses them, while times and percent are expected to
// give zero.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// fromPaisas stops at plus or minus kMaxPaisas, so an expected value built here can't lie outside
// the range. Tests about the edge therefore compare with the edge itself.
Money rs(qint64 paisas)
{
    return Money::fromPaisas(paisas);
}

// A double out of range is refused, not clamped. 9999999999999.99 is the largest amount, and
// 9999999999999.999 would round to one paisa more, so it gives no value. Rounding follows the
// decimal text of the number: 1.005 gives 101 although its binary value is slightly smaller.
TEST(MoneyConversion, DoublesRoundHalfAwayFromZeroAsTheyRead)
{
    struct Row {
        double value;
        std::optional<qint64> paisas;
    };
    // 1.005 and 2.675 lie just below their halves in binary; they still round as written.
    const Row rows[] = {
        {0, 0},          {1.005, 101},        {-1.005, -101},        {2.675, 268},
        {-2.675, -268},  {0.125, 13},         {-0.125, -13},         {1.004999, 100},
        {0.005, 1},      {-0.005, -1},        {0.0049, 0},           {1250.5, 125050},
        {1e-9, 0},       {-1e-300, 0},        {1e2, 10000},          {123456789.994, 12345678999},
        {9999999999999.99, Money::kMaxPaisas}, {-9999999999999.99, -Money::kMaxPaisas},
        {9999999999999.999, std::nullopt},     {1e16, std::nullopt}, {-9.2e16, std::nullopt},
        {9.3e18, std::nullopt},                {1e300, std::nullopt}, {kNaN, std::nullopt},
        {kInf, std::nullopt},                  {-kInf, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "value " << row.value);
        const auto money = Money::fromDouble(row.value);
        // Must be an ASSERT: if an amount came back where none was expected, the line below would
        // read an empty optional.
        ASSERT_EQ(money.has_value(), row.paisas.has_value());
        if (money) {
            EXPECT_EQ(money->paisas(), *row.paisas);
        }
    }
}

TEST(MoneyConversion, TextAndJsonReadNumbersAndNumericTexts)
{
    struct Row {
        const char* name;
        QJsonValue json;
        std::optional<qint64> paisas;
    };
    // Texts are judged by their own digits and not by way of a double. "0.00499999999999999999"
    // would become the same double as 0.005 and round to 1 paisa, yet the expected result is 0. "
    // -3.505 " is -350.5 paisas and rounds away from zero to -351. "9999999999999.995" rounds to
    // one paisa past the largest amount and is refused.
    const Row rows[] = {
        {"a number", 12.5, 1250},
        {"backend numeric text", "1250.50", 125050},
        {"blanks around and a sign", "  -3.505 ", -351},
        {"a plus sign", "+7", 700},
        {"no leading digit", ".5", 50},
        {"an exponent", "1.2e3", 120000},
        {"a negative exponent", "125e-2", 125},
        {"many decimals, only the third decides", "0.00499999999999999999", 0},
        {"leading zeros", "000.015", 2},
        {"the largest amount", "9999999999999.99", Money::kMaxPaisas},
        {"just past it after rounding", "9999999999999.995", std::nullopt},
        {"near the int64 limit", "92233720368547758.07", std::nullopt},
        {"beyond int64", "-99999999999999999999", std::nullopt},
        {"a huge exponent", "1e400", std::nullopt},
        {"grouping commas", "1,250", std::nullopt},
        {"empty", "", std::nullopt},
        {"only a sign", "-", std::nullopt},
        {"two points", "1.2.3", std::nullopt},
        {"NaN as text", "NaN", std::nullopt},
        {"infinity as text", "inf", std::nullopt},
        {"hex", "0x10", std::nullopt},
        {"trailing words", "12 rupees", std::nullopt},
        {"null", QJsonValue::Null, std::nullopt},
        {"a boolean", true, std::nullopt},
        {"a number beyond the range", 1e17, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto money = Money::fromJson(row.json);
        ASSERT_EQ(money.has_value(), row.paisas.has_value());
        if (money) {
            EXPECT_EQ(money->paisas(), *row.paisas);
        }
    }
}

// An amount stored as a double must come back as the same paisas. This can hold over the whole
// range because kMaxPaisas has 15 digits, and a double keeps 15 significant decimal digits.
// Widening the range would put that at risk.
TEST(MoneyConversion, EveryAmountSurvivesARealColumn)
{
    for (qint64 p : {qint64(0), qint64(1), qint64(-1), qint64(10), qint64(99), qint64(101), qint64(123456789),
                     Money::kMaxPaisas, -Money::kMaxPaisas, Money::kMaxPaisas - 1, qint64(70368744177664)}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(Money::fromDouble(rs(p).toDouble()), rs(p));
    }
    EXPECT_EQ(rs(125050).toDouble(), 1250.5);
    // Unlike fromDouble and fromJson, which refuse, fromPaisas brings a count beyond the range
    // back to the nearest edge.
    EXPECT_EQ(rs(std::numeric_limits<qint64>::max()), rs(Money::kMaxPaisas)) << "paisas beyond the range stop at its edge";
    EXPECT_EQ(rs(std::numeric_limits<qint64>::min()), rs(-Money::kMaxPaisas));
}

TEST(MoneyArithmetic, SumsAndComparisonsAreExact)
{
    const Money tenth = *Money::fromDouble(0.1);
    const Money fifth = *Money::fromDouble(0.2);
    // Checks the premise first: if doubles added up exactly here, the next line would prove
    // nothing.
    ASSERT_NE(0.1 + 0.2, 0.3) << "the double sum drifts";
    EXPECT_EQ(tenth + fifth, *Money::fromDouble(0.3));
    // A thousand tenths of a rupee are 1000 x 10 = 10000 paisas, with no drift gathered along the
    // way.
    Money sum;
    for (int i = 0; i < 1000; ++i)
        sum += tenth;
    EXPECT_EQ(sum, rs(10000));
    EXPECT_EQ(sum - rs(10000), Money{});
    EXPECT_EQ(-tenth, rs(-10));
    EXPECT_EQ(rs(-10).abs(), tenth);
    EXPECT_LT(rs(-1), Money{});
    EXPECT_GT(rs(1), Money{});
    EXPECT_LE(tenth, tenth);
    EXPECT_EQ(std::max(rs(5), rs(7)), rs(7));
    EXPECT_EQ(rs(333) * 3, rs(999));
    EXPECT_EQ(-2 * rs(333), rs(-666));
    // Sums, differences and products stop at the edge of the range. The product further down is
    // far beyond int64, so an implementation that multiplied first and clamped afterwards would
    // overflow.
    EXPECT_EQ(rs(Money::kMaxPaisas) + rs(1), rs(Money::kMaxPaisas)) << "a sum stops at the range's edge";
    EXPECT_EQ(rs(-Money::kMaxPaisas) - rs(Money::kMaxPaisas), rs(-Money::kMaxPaisas));
    EXPECT_EQ(rs(Money::kMaxPaisas) * std::numeric_limits<qint64>::max(), rs(Money::kMaxPaisas));
}

TEST(MoneyArithmetic, FractionsRoundHalfAwayFromZero)
{
    struct Row {
        const char* name;
        // Computed while the table is built, before the loop starts, so a crash in one of these
        // operations would carry no row name.
        Money result;
        qint64 paisas;
    };
    // Results are rounded once, to whole paisas: 333 x 1.5 = 499.5 gives 500, 5 / -2 = -2.5 gives
    // -3, and 17 percent of 99 is 16.83, which gives 17. Dividing by zero, a NaN factor and an
    // infinite percent give zero, but a finite factor that is too large, such as 1e300, stops at
    // the edge with its sign kept.
    const Row rows[] = {
        {"a third of a rupee rounds down", rs(100).dividedBy(3), 33},
        {"two thirds round up", rs(200).dividedBy(3), 67},
        {"half a paisa rounds away", rs(1).dividedBy(2), 1},
        {"negative half a paisa rounds away", rs(-1).dividedBy(2), -1},
        {"a negative divisor", rs(5).dividedBy(-2), -3},
        {"zero parts give zero", rs(500).dividedBy(0), 0},
        {"1.5 units at 3.33", rs(333).times(1.5), 500},
        {"0.1 kg at 0.05 is half a paisa", rs(5).times(0.1), 1},
        {"a returned quantity", rs(5000).times(-2), -10000},
        {"a factor read as written: 1.005 x 1.00", rs(100).times(1.005), 101},
        {"a tiny factor", rs(Money::kMaxPaisas).times(1e-30), 0},
        {"a huge factor stops at the edge", rs(1).times(1e300), Money::kMaxPaisas},
        {"a huge negative factor", rs(1).times(-1e300), -Money::kMaxPaisas},
        {"a factor that is no number", rs(100).times(kNaN), 0},
        {"12.5 percent", rs(1000).percent(12.5), 125},
        {"17 percent of 0.99", rs(99).percent(17), 17},
        {"half a paisa of a percent", rs(50).percent(1), 1},
        {"a negative percent", rs(50).percent(-1), -1},
        {"an infinite percent", rs(50).percent(kInf), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.result.paisas(), row.paisas);
    }
}

} // namespace
} // namespace tv
