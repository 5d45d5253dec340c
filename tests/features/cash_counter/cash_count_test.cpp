// The banknote counter's arithmetic: values as typed, the digit grouping, the listed values and
// their totals in whole minor units, and the summary copied for a chat.
#include "features/cash_counter/services/cash_count.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Joined into one std::string, so a single comparison checks both the values and their order, and
// a failure prints readable text.
std::string shown(const QList<Denomination>& values)
{
    return denominationListText(values).toStdString();
}

// The parsed value is dereferenced unchecked, so pass only texts that Denomination::parse accepts;
// the refused ones are tested through the optional below.
Denomination d(const char* text)
{
    return *Denomination::parse(QString::fromLatin1(text));
}

TEST(DenominationTest, ValuesAreReadAsTypedAndLabelledAsWritten)
{
    struct Row {
        const char* typed;
        const char* label; // nullptr: no value
        // Hundredths of the currency's unit, so 2.5 is 250 and 0.05 is 5.
        qint64 paisas;
        bool decimal;
    };
    // A trailing zero is dropped from "2.50" but "100.0" keeps its own, because that text is what
    // marks the value as a decimal one. 0.125 would be 12.5 minor units and is refused, not
    // rounded. 1000000000 is taken while 1000000000.5 is not, which pins the upper limit.
    for (const Row& r : {Row{"500", "500", 50000, false}, Row{" 20 ", "20", 2000, false}, Row{"2.5", "2.5", 250, true},
                         Row{"2.50", "2.5", 250, true}, Row{"0.05", "0.05", 5, true}, Row{"100.0", "100.0", 10000, true},
                         Row{".5", "0.5", 50, true}, Row{"1000000000", "1000000000", 100000000000, false},
                         // A till holds no fraction of a minor unit, and nothing at or below 0.
                         Row{"0.125", nullptr, 0, false}, Row{"0", nullptr, 0, false}, Row{"0.00", nullptr, 0, false}, Row{"-5", nullptr, 0, false},
                         Row{"abc", nullptr, 0, false}, Row{"", nullptr, 0, false}, Row{".", nullptr, 0, false}, Row{"1.2.3", nullptr, 0, false},
                         Row{"1e3", nullptr, 0, false}, Row{"1000000000.5", nullptr, 0, false}}) {
        SCOPED_TRACE(r.typed);
        const std::optional<Denomination> v = Denomination::parse(QString::fromLatin1(r.typed));
        ASSERT_EQ(v.has_value(), r.label != nullptr);
        // Refused texts have no label or amount to compare, and dereferencing the empty optional
        // below would be undefined.
        if (!v)
            continue;
        EXPECT_EQ(v->text(), QString::fromLatin1(r.label));
        EXPECT_EQ(v->value.paisas(), r.paisas);
        EXPECT_EQ(v->decimal, r.decimal);
    }
    // Two comparisons exist for a reason: sameValue looks at the amount, while equality also tells
    // apart how the value was written. Code that looks for duplicates needs the first, code that
    // stores a value as typed needs the second.
    EXPECT_TRUE(d("100").sameValue(d("100.0")));
    EXPECT_NE(d("100"), d("100.0")) << "one value, written apart";
}

TEST(FormatWithCommaTest, GroupsTheDigitsByEachStyle)
{
    struct Row {
        qint64 paisas;
        const char* none;
        const char* international;
        const char* indian;
    };
    // The Indian style groups the last three digits and then pairs, so 2345678 becomes 23,45,678
    // where threes give 2,345,678. Whole amounts show no decimals; a fraction shows two, so 123450
    // minor units read 1234.50.
    for (const Row& r : {Row{0, "0", "0", "0"}, Row{99900, "999", "999", "999"}, Row{100000, "1000", "1,000", "1,000"},
                         Row{10000000, "100000", "100,000", "1,00,000"}, Row{234567800, "2345678", "2,345,678", "23,45,678"},
                         Row{2345678900, "23456789", "23,456,789", "2,34,56,789"}, Row{123450, "1234.50", "1,234.50", "1,234.50"},
                         Row{15, "0.15", "0.15", "0.15"}, Row{5, "0.05", "0.05", "0.05"}}) {
        SCOPED_TRACE(r.international);
        const Money m = Money::fromPaisas(r.paisas);
        EXPECT_EQ(formatWithComma(m, CommaPlacement::none), QString::fromLatin1(r.none));
        EXPECT_EQ(formatWithComma(m, CommaPlacement::international), QString::fromLatin1(r.international));
        EXPECT_EQ(formatWithComma(m, CommaPlacement::indian), QString::fromLatin1(r.indian));
    }
    EXPECT_EQ(commaPlacementFromText("indian"), CommaPlacement::indian);
    EXPECT_EQ(commaPlacementFromText("none"), CommaPlacement::none);
    EXPECT_EQ(commaPlacementFromText("lakh"), CommaPlacement::international) << "an unknown style groups in threes";
}

TEST(CashCountTest, ListsTheCurrencysValuesAndCountsThemInWholeMinorUnits)
{
    // Default state: the first currency, its rare values hidden and no counts, so the total is a
    // plain zero.
    CashCount count;
    EXPECT_EQ(count.currency.id, "PKR") << "a shop in Pakistan counts rupees first";
    EXPECT_EQ(count.title, "Cash Calculation 1");
    EXPECT_EQ(shown(count.listed(DenominationKind::note)), "5000, 1000, 500, 100, 50, 20, 10");
    EXPECT_EQ(shown(count.listed(DenominationKind::coin)), "10, 5, 2, 1");
    EXPECT_EQ(count.money(count.grandTotal()), "Rs 0");

    // Rarely used values come in and out of the list; their counts stay but count only while listed.
    count.currency = bundledCurrencies()[0];
    // Currencies are picked by position in the bundled list, so the id is asserted first; a
    // reordered list then stops here instead of failing on puzzling totals.
    ASSERT_EQ(count.currency.id, "NPR");
    count.showRare = true;
    EXPECT_EQ(shown(count.listed(DenominationKind::note)), "1000, 500, 250, 100, 50, 25, 20, 10, 5, 2, 1");
    EXPECT_EQ(shown(count.listed(DenominationKind::coin)), "5, 2, 1, 0.5, 0.25");
    // 250 is one of the rare notes, listed only while showRare is on. Two of them and three of 100
    // make 500 + 300 = 800.
    count.setCount(DenominationKind::note, d("250"), 2);
    count.setCount(DenominationKind::note, d("100"), 3);
    EXPECT_EQ(count.total(DenominationKind::note), Money::fromRupees(800));
    // Hiding the rare notes takes the 500 out of the total, leaving 300, though the count of 2 is
    // still held and would return with the list.
    count.showRare = false;
    EXPECT_EQ(count.total(DenominationKind::note), Money::fromRupees(300));
    EXPECT_EQ(count.count(DenominationKind::note, d("250")), 2) << "hidden, not cleared";

    // A count of a value is kept across currencies that list it.
    count.currency = bundledCurrencies()[2];
    ASSERT_EQ(count.currency.id, "INR");
    // Counts hang on the kind and the value, not on the currency, so the three notes of 100
    // entered under NPR are found again here.
    EXPECT_EQ(count.count(DenominationKind::note, d("100")), 3);

    // Coins of fractions add up exactly: three 0.05 coins are 0.15, and coins worth 3 show 3.
    count.currency = bundledCurrencies()[3];
    ASSERT_EQ(count.currency.id, "USD");
    // Worked in minor units, 3 times 5 is 15, with none of the drift that binary fractions such as
    // 0.05 would bring.
    count.setCount(DenominationKind::coin, d("0.05"), 3);
    EXPECT_EQ(count.money(count.total(DenominationKind::coin)), "$ 0.15");
    // Without this reset the three 0.05 coins would still add 0.15 to the next total.
    count.resetCounts();
    // 30 times 10 minor units is 300, a whole amount, so it is shown without decimals.
    count.setCount(DenominationKind::coin, d("0.1"), 30);
    EXPECT_EQ(count.money(count.total(DenominationKind::coin)), "$ 3");

    // Counts never go below 0.
    count.setCount(DenominationKind::coin, d("0.1"), -1);
    // The 30 set before is replaced by 0, so a negative count neither survives nor is ignored.
    EXPECT_EQ(count.count(DenominationKind::coin, d("0.1")), 0);
}

TEST(CashCountTest, AddedValuesJoinTheListOnceAndOutliveAReset)
{
    CashCount count;
    EXPECT_TRUE(count.addValue(DenominationKind::coin, d("2.5")));
    // An added value is placed by size, largest first, and not appended: 2.5 lands between 5 and
    // 2.
    EXPECT_EQ(shown(count.listed(DenominationKind::coin)), "10, 5, 2.5, 2, 1");
    // Duplicates are judged by amount and not by text, so 2.50 matches the added 2.5 and 100.0
    // matches the bundled 100 note. The false return tells the caller that nothing was added.
    EXPECT_FALSE(count.addValue(DenominationKind::coin, d("2.50"))) << "listed already";
    EXPECT_FALSE(count.addValue(DenominationKind::note, d("100.0"))) << "100.0 is the 100 note";
    count.setCount(DenominationKind::coin, d("2.5"), 4);
    count.setCount(DenominationKind::note, d("75"), 1); // a rare note, not listed now
    // Clears counts only; the values added to the lists are the shop's own choice and remain.
    count.resetCounts();
    EXPECT_EQ(count.count(DenominationKind::coin, d("2.5")), 0);
    count.showRare = true;
    EXPECT_EQ(count.count(DenominationKind::note, d("75")), 0) << "the reset clears counts of values not listed";
    EXPECT_EQ(shown(count.listed(DenominationKind::coin)), "10, 5, 2.5, 2, 1") << "added values stay";
    count.currency = bundledCurrencies()[3];
    // The added 2.5 belongs to the counter and not to one currency, so it is merged into the
    // dollar coins as well.
    EXPECT_EQ(shown(count.listed(DenominationKind::coin)), "2.5, 1, 0.5, 0.25, 0.1, 0.05, 0.01") << "and follow a change of currency";
}

TEST(CashCountTest, TheSummaryListsTheCountedValuesAndTheTotals)
{
    CashCount count;
    // Only two notes get a count, and only those get a line in the summary: 2 × 5000 = 10,000 and
    // 3 × 100 = 300, together 10,300. The face value itself is written without grouping, the
    // amounts with it.
    count.setCount(DenominationKind::note, d("5000"), 2);
    count.setCount(DenominationKind::note, d("100"), 3);
    // A fixed moment with one-digit parts, so the zero padding of month, day, minute and second is
    // checked too.
    const QDateTime at(QDate(2025, 3, 4), QTime(18, 5, 9));
    EXPECT_EQ(count.summary(at).toStdString(),
              "📋 *Talvoro - Cash Calculation 1*\n"
              "Currency: Pakistani Rupee (PKR)\n"
              "Date: 2025-03-04 18:05:09\n"
              "\n"
              "💵 *Banknotes:*\n"
              "Rs 5000 × 2 = Rs 10,000\n"
              "Rs 100 × 3 = Rs 300\n"
              "Subtotal Notes: Rs 10,300\n"
              "\n"
              "🪙 *Coins:*\n"
              "Subtotal Coins: Rs 0\n"
              "\n"
              "💰 *GRAND TOTAL:* Rs 10,300\n");
    // With nothing counted, both headings and their zero subtotals still appear, so the text keeps
    // its shape.
    CashCount empty;
    empty.title = "Evening Shift";
    empty.placement = CommaPlacement::indian;
    EXPECT_EQ(empty.summary(at).toStdString(),
              "📋 *Talvoro - Evening Shift*\nCurrency: Pakistani Rupee (PKR)\nDate: 2025-03-04 18:05:09\n\n💵 *Banknotes:*\nSubtotal Notes: Rs 0\n\n"
              "🪙 *Coins:*\nSubtotal Coins: Rs 0\n\n💰 *GRAND TOTAL:* Rs 0\n");
}

TEST(CashCountTest, ATypedListKeepsItsValuesInOrderAndDropsTheRest)
{
    // Unreadable, negative and zero entries are skipped without failing the list. The repeated 100
    // is kept here, since removing repeats is left to listed().
    EXPECT_EQ(shown(parseDenominationList("100, abc, -5, 0, 50, 100")), "100, 50, 100");
    EXPECT_EQ(shown(parseDenominationList("")), "");
    // The order typed is kept; sorting by size also happens only in listed().
    EXPECT_EQ(shown(parseDenominationList("10, 0.5,2")), "10, 0.5, 2");
    CashCount count;
    // Goes past addValue and its duplicate check on purpose, to show that listed() does its own.
    count.currency.banknotes = parseDenominationList("100, abc, -5, 0, 50, 100");
    EXPECT_EQ(shown(count.listed(DenominationKind::note)), "100, 50") << "a value typed twice is listed once";
}

} // namespace
} // namespace tv
