/*
 * Pins the text of a money amount in five forms, each made by its own function from the same Money
 * value. Four of the forms round to whole rupees, half away from zero, but an amount that would
 * round to a false zero shows its paisas instead. The fifth form groups the thousands and has two
 * decimals in each case. The table runs with one fixed symbol, and the second test varies the
 * symbol.
 */
#include "core/utils/amount_text.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(AmountTextTest, WholeUnitsOneMinusAndNoFalseZero)
{
    // Chooses the function under test for a row; TakenOff shows an amount with a minus whichever
    // sign it is held with.
    enum class Form { Plain, TakenOff, Signed, Grouped, GroupedPaisas };
    struct Row {
        const char* what;
        Form form;
        // Hundredths of a rupee: 50000 is Rs. 500.
        qint64 paisas;
        const char* expected;
    };
    // The rounding turns on half a rupee: 50050 paisas are 500.50 and give 501, 50049 give 500. 50
    // paisas round up to 1, but 40 would round to 0 and so stay 0.40. Grouping comes after
    // rounding: 123456789 paisas are 1234567.89, shown as 1,234,568, or as 1,234,567.89 in the
    // form that keeps its paisas.
    const Row rows[] = {
        {"a whole amount", Form::Plain, 50000, "Rs. 500"},
        {"a negative amount, one minus before the symbol", Form::Plain, -50000, "-Rs. 500"},
        {"half a unit rounds up", Form::Plain, 50050, "Rs. 501"},
        {"under half a unit rounds down", Form::Plain, 50049, "Rs. 500"},
        {"a negative half rounds away from zero", Form::Plain, -150, "-Rs. 2"},
        {"zero", Form::Plain, 0, "Rs. 0"},
        {"under half a unit keeps its paisas", Form::Plain, 40, "Rs. 0.40"},
        {"one paisa", Form::Plain, 1, "Rs. 0.01"},
        {"a small negative keeps its sign and paisas", Form::Plain, -40, "-Rs. 0.40"},
        {"exactly half a unit is one", Form::Plain, 50, "Rs. 1"},
        {"taken off, held positive", Form::TakenOff, 50000, "-Rs. 500"},
        {"taken off, held negative", Form::TakenOff, -50000, "-Rs. 500"},
        {"taken off, under half a unit", Form::TakenOff, 40, "-Rs. 0.40"},
        {"nothing taken off has no minus", Form::TakenOff, 0, "Rs. 0"},
        {"a rise", Form::Signed, 20000, "+Rs. 200"},
        {"a drop", Form::Signed, -300000, "-Rs. 3000"},
        {"a small drop is a drop", Form::Signed, -40, "-Rs. 0.40"},
        {"a small rise is a rise", Form::Signed, 40, "+Rs. 0.40"},
        {"no change has no sign", Form::Signed, 0, "Rs. 0"},
        {"grouped by thousands", Form::Grouped, 123456789, "Rs. 1,234,568"},
        {"a cut, grouped", Form::Grouped, -120000, "-Rs. 1,200"},
        {"under a thousand has no comma", Form::Grouped, 99900, "Rs. 999"},
        {"exactly a thousand", Form::Grouped, 100000, "Rs. 1,000"},
        {"paisas of a small amount are not grouped", Form::Grouped, 40, "Rs. 0.40"},
        {"grouped with its paisas", Form::GroupedPaisas, 123456789, "Rs. 1,234,567.89"},
        {"whole rupees show two zeros", Form::GroupedPaisas, 150000, "Rs. 1,500.00"},
        {"under a rupee", Form::GroupedPaisas, 40, "Rs. 0.40"},
        {"a negative with its paisas", Form::GroupedPaisas, -100001, "-Rs. 1,000.01"},
        {"zero", Form::GroupedPaisas, 0, "Rs. 0.00"},
        {"two decimals, grouped", Form::GroupedPaisas, 1250000, "Rs. 12,500.00"},
        {"a third of seven thousand", Form::GroupedPaisas, 233333, "Rs. 2,333.33"},
        {"one paisa", Form::GroupedPaisas, 1, "Rs. 0.01"},
        {"exactly a thousand", Form::GroupedPaisas, 100000, "Rs. 1,000.00"},
        {"under a thousand has no comma", Form::GroupedPaisas, 99999, "Rs. 999.99"},
        {"a million", Form::GroupedPaisas, 100000000, "Rs. 1,000,000.00"},
    };
    const QString rs = QStringLiteral("Rs.");
    for (const Row& r : rows) {
        const Money amount = Money::fromPaisas(r.paisas);
        // The last branch takes whatever form is not named before it, which is Signed now. A form
        // added to the enum needs a branch of its own, or its rows are checked against the signed
        // text.
        const QString text = r.form == Form::Plain      ? amountText(rs, amount)
                             : r.form == Form::TakenOff ? amountTakenOffText(rs, amount)
                             : r.form == Form::Grouped  ? amountGroupedText(rs, amount)
                             : r.form == Form::GroupedPaisas ? amountGroupedPaisasText(rs, amount)
                                                        : amountSignedText(rs, amount);
        EXPECT_EQ(text, QString::fromUtf8(r.expected)) << r.what;
    }
}

TEST(AmountTextTest, ASymbolIsTrimmedAndMayBeAbsent)
{
    // The blanks around the symbol go, and one blank is put between it and the number; the minus
    // stands before both.
    EXPECT_EQ(amountText(QStringLiteral(" Rs. "), Money::fromRupees(-5)), "-Rs. 5");
    EXPECT_EQ(amountText(QString(), Money::fromRupees(-5)), "-5") << "no symbol: the number alone";
    // A symbol of blanks alone counts as none, so no blank is left between the sign and the
    // number.
    EXPECT_EQ(amountSignedText(QStringLiteral("  "), Money::fromPaisas(20)), "+0.20");
    EXPECT_EQ(amountGroupedText(QString(), Money::fromRupees(-1234567)), "-1,234,567");
}

} // namespace
} // namespace tv
