// The amount keypad of the money entry forms: key sequences and what they leave in the amount, exact sums
// on typed decimals, and the pending operation that a save finishes first.
#include "core/utils/keypad_arithmetic.h"
#include "core/utils/amount_keypad_state.h"
#include "support/money_printer.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Keys written as their labels, one blank between them.
AmountKeypadState pressed(const char* keys, AmountKeypadState state = {})
{
    for (const QString& key : QString::fromUtf8(keys).split(u' ', Qt::SkipEmptyParts))
        state.press(key);
    return state;
}

TEST(AmountKeypadStateTest, KeySequences)
{
    struct Row {
        const char* keys;
        const char* amount;
        const char* expression;
        bool hasDot;
    };
    const Row rows[] = {
        {"1 2 + 3 =", "15", "", false},
        {"7 ÷ 2 =", "3.50", "", true},
        {"2 0 0 % 1 0 =", "20", "", false},
        // Nothing divides by zero: the sum waits for another divisor, and gets it.
        {"1 0 0 ÷ 0 =", "0", "100/", false},
        {"1 0 0 ÷ 0 = ⌫ 4 =", "25", "", false},
        {"1 0 0 ÷ 0 . 0 0 =", "0.00", "100/", true},
        {"5 - 8 =", "-3", "", false},
        {"1 2 × 2 . 5 ↵", "30", "", false},
        {"1 0 ÷ 3 =", "3.33", "", true},
        {"2 ÷ 3 =", "0.67", "", true},
        {"0 . 1 + 0 . 2 =", "0.30", "", true},
        {"1 - 2 . 5 =", "-1.50", "", true},
        {"2 5 0 0 × 0 . 0 0 5 =", "12.50", "", true},
        {"5 - 8 = - 2 =", "-5", "", false},
        // A pending operation is replaced, not worked out: the 100 is dropped.
        {"1 0 0 + 5 0 +", "", "50+", false},
        {"1 2 ×", "", "12*", false},
        {"9 ÷", "", "9/", false},
        {"+", "", "", false},
        {"× 5", "5", "", false},
        {"=", "", "", false},
        {"4 2 =", "42", "", false},
        {"4 2 + =", "", "42+", false},
        {".", "0.", "", true},
        {". .", "0.", "", true},
        {"1 . 5 .", "1.5", "", true},
        {". 5 ⌫ ⌫ .", "0.", "", true},
        {"1 . ⌫", "1", "", false},
        {"1 . ⌫ 5", "15", "", false},
        {"0 5", "5", "", false},
        {"0 . 5", "0.5", "", true},
        {"0 0 7", "7", "", false},
        {"1 2 3 ⌫", "12", "", false},
        {"⌫", "", "", false},
        {"1 + ⌫", "", "", false},
        {"1 + 2 ⌫ ⌫", "", "", false},
        {"1 2 + 3 AC", "", "", false},
        {"1 2 + 3 = 4", "154", "", false},
        // The longest number: 13 whole digits and 6 decimals; further digits are not taken.
        {"9 9 9 9 9 9 9 9 9 9 9 9 9 9", "9999999999999", "", false},
        {"1 . 1 2 3 4 5 6 7", "1.123456", "", true},
        // A result beyond the largest amount leaves the sum where it was.
        {"9 9 9 9 9 9 9 9 9 9 9 9 9 × 1 0 =", "10", "9999999999999*", false},
        // Labels of no key, and the keyboard's own operator characters.
        {"x ( 1 * 3 = )", "3", "", false},
        {"8 / 4 =", "2", "", false},
        // A worked-out whole result clears the decimal flag; one operation pending at a time.
        {"2 . 5 × 2 =", "5", "", false},
        {"2 + 3 + 4 =", "7", "", false},
        {"1 2 0 + - ×", "", "120+", false},
        {"1 2 0 + ⌫", "", "", false},
        {"0 0", "0", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        const AmountKeypadState s = pressed(row.keys);
        EXPECT_EQ(s.amountText().toStdString(), row.amount);
        EXPECT_EQ(s.expression().toStdString(), row.expression);
        EXPECT_EQ(s.hasDot(), row.hasDot);
    }
}

TEST(AmountKeypadStateTest, MemoryKeysKeepARunningSumThatIsTheAmount)
{
    struct Row {
        const char* keys;
        const char* amount;
        qint64 memoryRupees;
    };
    const Row rows[] = {
        {"1 5 0 M+ 2 0 0 M+", "350", 350},
        {"5 0 0 M+ 1 2 0 M-", "380", 380},
        {"1 0 0 + 5 0 M+", "150", 150},
        {"1 0 0 + M+", "100", 100},
        // The shown sum is not added twice, and the next digit starts a new number.
        {"1 5 0 M+ M+", "150", 150},
        {"1 5 0 M+ 7", "7", 150},
        {"1 5 0 M+ .", "0.", 150},
        {"1 5 0 M+ 7 M+ M-", "157", 157},
        {"1 5 0 M+ + 5 0 =", "200", 150},
        {"M+", "", 0},
        {"2 0 M- M-", "-20", -20},
        {"1 5 0 M+ AC M+", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        const AmountKeypadState s = pressed(row.keys);
        EXPECT_EQ(s.amountText().toStdString(), row.amount);
        EXPECT_EQ(s.expression(), "");
        EXPECT_EQ(s.memory(), Money::fromRupees(row.memoryRupees));
    }
}

// A save settles the keypad first, so "100 + 50" stores 150 and not the 50 still being typed.
TEST(AmountKeypadStateTest, SettleAppliesThePendingOperationBeforeTheAmountIsUsed)
{
    struct Row {
        const char* keys;
        Money before; // amount() while the operation is pending
        Money settled;
        const char* amount;
    };
    const Row rows[] = {
        {"1 0 0 + 5 0", Money::fromRupees(50), Money::fromRupees(150), "150"},
        {"7 ÷ 2", Money::fromRupees(2), Money::fromPaisas(350), "3.50"},
        {"2 0 0 % 1 0", Money::fromRupees(10), Money::fromRupees(20), "20"},
        {"5 - 8", Money::fromRupees(8), Money::fromRupees(-3), "-3"},
        // An operator still waiting for its right number gives back its left one.
        {"1 0 0 +", Money{}, Money::fromRupees(100), "100"},
        {"1 2 . 5", Money::fromPaisas(1250), Money::fromPaisas(1250), "12.5"},
        {"", Money{}, Money{}, ""},
        {"0 .", Money{}, Money{}, "0."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        AmountKeypadState s = pressed(row.keys);
        EXPECT_EQ(s.amount(), row.before);
        EXPECT_EQ(s.settle(), row.settled);
        EXPECT_EQ(s.amountText().toStdString(), row.amount);
        EXPECT_EQ(s.expression(), "") << "nothing left pending";
        EXPECT_EQ(s.settle(), row.settled) << "settling twice changes nothing";
    }
}

TEST(AmountKeypadStateTest, TheAmountFieldFeedsTheSameSum)
{
    AmountKeypadState s;
    s.setTypedText("12.5");
    EXPECT_TRUE(s.hasDot());
    s.press(AmountKeypadState::kPlus);
    EXPECT_EQ(s.expression(), "12.5+");
    s.setTypedText("2");
    EXPECT_EQ(s.settle(), Money::fromPaisas(1450));

    // Text the keypad cannot work with stays what it is until it is changed.
    AmountKeypadState odd;
    odd.setTypedText("1,200");
    odd.press(AmountKeypadState::kPlus);
    odd.press(u"5");
    odd.press(AmountKeypadState::kEquals);
    EXPECT_EQ(odd.expression(), "1,200+");
    EXPECT_EQ(odd.amountText(), "5");
    EXPECT_EQ(odd.amount(), Money::fromRupees(5));

    // The form's own number (an item total) replaces the sum in progress.
    AmountKeypadState items = pressed("1 0 0 +");
    items.setAmountText("400");
    EXPECT_EQ(items.expression(), "");
    EXPECT_EQ(items.settle(), Money::fromRupees(400));
}

TEST(KeypadArithmeticTest, ReadsOnlyTypedNumbersAndWorksExactly)
{
    struct Row {
        const char* left;
        char op;
        const char* right;
        std::optional<qint64> paisas;
    };
    const Row rows[] = {
        {"0.1", '+', "0.2", 30},
        {"1.005", '+', "0", 101}, // half away from zero, on the decimal as typed
        {"-1.005", '+', "0", -101},
        {"3", '/', "8", 38},
        {"-3", '/', "8", -38},
        {"1", '/', "-3", -33},
        {"5.", '*', ".5", 250},
        {"9999999999999.99", '+', "0", Money::kMaxPaisas},
        {"9999999999999.99", '+', "0.01", std::nullopt},
        {"9999999999999", '*', "9999999999999", std::nullopt},
        {"0.000001", '*', "0.000001", 0},
        {"50", '%', "12.5", 625},
        {"50", '?', "7", 700},
        {"5", '/', "0", std::nullopt},
        {"5", '/', "0.000", std::nullopt},
        {"0", '/', "-0", std::nullopt},
        {"", '+', "1", std::nullopt},
        {"-", '+', "1", std::nullopt},
        {"1", '+', ".", std::nullopt},
        {"1e3", '+', "1", std::nullopt},
        {" 1", '+', "1", std::nullopt},
        {"1.2.3", '+', "1", std::nullopt},
        {"1.1234567", '+', "1", std::nullopt},
        {"12345678901234", '+', "1", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.left) + " " + row.op + " " + row.right);
        const auto result = KeypadArithmetic::apply(QString::fromUtf8(row.left), QChar(row.op), QString::fromUtf8(row.right));
        ASSERT_EQ(result.has_value(), row.paisas.has_value());
        if (result) {
            EXPECT_EQ(result->paisas(), *row.paisas);
        }
    }
    EXPECT_EQ(KeypadArithmetic::resultText(Money::fromPaisas(-5)), "-0.05");
    EXPECT_EQ(KeypadArithmetic::resultText(Money::fromPaisas(-300)), "-3");
    EXPECT_EQ(KeypadArithmetic::resultText(Money{}), "0");
    EXPECT_EQ(KeypadArithmetic::resultText(Money::fromPaisas(123456)), "1234.56");
}

} // namespace
} // namespace tv
