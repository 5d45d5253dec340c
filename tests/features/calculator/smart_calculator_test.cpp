// The expression calculator: what a row of key presses leaves on its display, and how its
// values are worked out and written.
#include "features/calculator/services/smart_calculator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tv {
namespace {

// Presses each key of the text in turn ("B" stands for the backspace key).
SmartCalculator pressed(const char* keys)
{
    // A fresh calculator for each call, so one row's result or history cannot leak into the next.
    SmartCalculator c;
    for (const char* k = keys; *k; ++k)
        c.press(*k == 'B' ? QStringLiteral("⌫") : QString(QLatin1Char(*k)));
    return c;
}

TEST(SmartCalculatorTest, KeyPressesLeaveTheDisplayAsTheShopkeeperExpects)
{
    struct Row {
        const char* keys;
        const char* expression;
        // "Error" shows up here, while the expression stays as typed so it can still be corrected:
        // "5/0=" leaves "5/0" and "Error". An unfinished or impossible sum stays silent until "="
        // is pressed.
        const char* live;
        const char* history;
    };
    // In "12+3*2" the product goes first, 12+6, which gives 18. The double "=" on 1000000*1000000
    // fails because the display then holds "1.0000e+12", a text the parser refuses, and the
    // history keeps the first sum. A missing closing bracket is forgiven, a surplus one is not.
    for (const Row& r : {
             Row{"12+3*2", "12+3*2", "18", ""},
             Row{"12+3*2=", "18", "", "12+3*2 ="},
             Row{"(2+3", "(2+3", "5", ""},
             Row{"(2+3=", "5", "", "(2+3 ="},
             Row{"10/4=", "2.5", "", "10/4 ="},
             Row{"1/3=", "0.3333333333", "", "1/3 ="},
             Row{"2/3=", "0.6666666667", "", "2/3 ="},
             Row{"0.1+0.2=", "0.3", "", "0.1+0.2 ="},
             Row{"999999*999999=", "999998000000", "", "999999*999999 ="},
             Row{"1000000*1000000=", "1.0000e+12", "", "1000000*1000000 ="},
             Row{"1000000*1000000==", "1.0000e+12", "Error", "1000000*1000000 ="},
             Row{"5/0", "5/0", "", ""},
             Row{"5/0=", "5/0", "Error", ""},
             Row{"7%0=", "7%0", "Error", ""},
             Row{"7%3=", "1", "", "7%3 ="},
             Row{"0-7%3=", "-1", "", "0-7%3 ="},
             Row{"0-5=", "-5", "", "0-5 ="},
             Row{"5+", "5+", "", ""},
             Row{"5+=", "5+", "Error", ""},
             Row{"2(3)=", "2(3)", "Error", ""},
             Row{"(5))", "(5))", "", ""},
             Row{"(5))=", "(5))", "Error", ""},
             Row{"42", "42", "", ""},
             Row{"42=", "42", "", "42 ="},
             Row{"(5)", "(5)", "", ""},
             // After a result: a digit starts afresh, "." starts 0., an operator goes on.
             Row{"12+3*2=7", "7", "", ""},
             Row{"12+3*2=.", "0.", "", ""},
             Row{"12+3*2=+", "18+", "", ""},
             Row{"12+3*2=B", "1", "", ""},
             Row{"5+*", "5*", "", ""},
             Row{"5*-", "5*-", "", ""},
             Row{"-", "0-", "", ""},
             Row{"5B", "0", "", ""},
             Row{"5.2.", "5.2", "", ""},
             Row{"5.2+.", "5.2+.", "", ""},
             Row{"00", "0", "", ""},
             Row{"(", "(", "", ""},
             Row{"=", "0", "", "0 ="},
             Row{"12+3C", "0", "", ""},
         }) {
        SCOPED_TRACE(r.keys);
        const SmartCalculator c = pressed(r.keys);
        EXPECT_EQ(c.expression(), QString::fromUtf8(r.expression));
        EXPECT_EQ(c.liveResult(), QString::fromUtf8(r.live));
        EXPECT_EQ(c.historyLine(), QString::fromUtf8(r.history));
    }
}

TEST(SmartCalculatorTest, ValuesAreWorkedOutAndWrittenByTheirRules)
{
    struct Row {
        const char* text;
        // NAN is unequal even to itself, so it can only be recognised with isnan, as the assertion
        // below does.
        double value; // NAN: not an expression
    };
    // The remainder comes out at or above zero: -7 is 3 times -3 plus 2, so "-7%3" gives 2.
    // "0-7%3" in the rows above gives -1 instead, since % binds first and the 1 is then taken from
    // 0.
    for (const Row& r : {Row{"7%3", 1}, Row{"-7%3", 2}, Row{"7%-3", 1}, Row{"5.5%2", 1.5}, Row{"-2%3", 1}, Row{".5+5.", 5.5}, Row{"2*(3+4", 14},
                         Row{"--3", 3}, Row{"+3", 3}, Row{"()", NAN}, Row{"1.2.3", NAN}, Row{".", NAN}, Row{"2)", NAN}, Row{"5/-0", NAN},
                         Row{"1.0000e+12", NAN}, Row{"", NAN}}) {
        SCOPED_TRACE(r.text);
        const std::optional<double> v = SmartCalculator::parseMathExpression(QString::fromLatin1(r.text));
        // Asserted rather than expected, and it ends the test at the first row whose outcome is of
        // the wrong kind.
        ASSERT_EQ(v.has_value(), !std::isnan(r.value));
        if (v)
            EXPECT_DOUBLE_EQ(*v, r.value);
    }
    struct Shown {
        double value;
        const char* text;
    };
    // Both ends of the plain notation are pinned: 0.000001 is still written out while 2.5e-7 is
    // not, and from 1e12 the form has four decimals. Negative zero loses its sign, so no "-0"
    // reaches the display.
    for (const Shown& s : {Shown{-0.0, "0"}, Shown{-12.0, "-12"}, Shown{2.5e-7, "2.5e-7"}, Shown{1.0 / 3 * 1e-6, "3.333333333e-7"},
                           Shown{0.000001, "0.000001"}, Shown{-2.25, "-2.25"}, Shown{1e12, "1.0000e+12"}, Shown{-3.5e13, "-3.5000e+13"},
                           Shown{INFINITY, "Error"}, Shown{NAN, "Error"}}) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(SmartCalculator::formatCalcResult(s.value), QString::fromLatin1(s.text));
    }
}

} // namespace
} // namespace tv
