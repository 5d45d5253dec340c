/*
 * Checks how money amounts are read out in words, in English and in Urdu, by comparing whole
 * sentences with tables of expected text. An amount goes in either as a double of rupees or as a
 * Money built from paisas, and both forms must read alike. The tables fix the grouping into crore,
 * lakh, thousand and hundred, the rounding to a whole paisa, and one difference between the
 * languages: English names the paisas, Urdu stops at the rupees. The Urdu numbers below a hundred
 * are generated from a word list, while the other tests write their amounts out by hand.
 */
#include "core/documents/number_to_words.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include <limits>

namespace tv {
namespace {

TEST(NumberToWords, SpellsAmountsInEnglishAndUrdu)
{
    struct Case {
        double amount;
        const char* english;
        const char* urdu;
    };
    // 27306418 splits as 2,73,06,418: 2 crore, 73 lakh, 6 thousand, 4 hundred and 18. In Urdu
    // exactly 100 crore reads as a bare hundred, while 100 rupees and 150 crore keep the word for
    // one in front. Rounding works in hundredths: 1.995 becomes 200 paisas and so two rupees,
    // 1.994 stays at 199 paisas, and 0.004 leaves nothing. NaN and infinity have no reading and
    // give an empty string in both languages.
    const Case cases[] = {
        {1250.75, "Rupees One Thousand Two Hundred Fifty and Seventy Five Paisas Only", "ایک ہزار دو سو پچاس روپے فقط"},
        {150000, "Rupees One Lakh Fifty Thousand Only", "ایک لاکھ پچاس ہزار روپے فقط"},
        {27306418, "Rupees Two Crore Seventy Three Lakh Six Thousand Four Hundred Eighteen Only",
         "دو کروڑ تہتر لاکھ چھ ہزار چار سو اٹھارہ روپے فقط"},
        // Every count from 21 to 99 is its own Urdu word, never read unit first.
        {21, "Rupees Twenty One Only", "اکیس روپے فقط"},
        {45, "Rupees Forty Five Only", "پینتالیس روپے فقط"},
        {73, "Rupees Seventy Three Only", "تہتر روپے فقط"},
        {99, "Rupees Ninety Nine Only", "ننانوے روپے فقط"},
        {100, "Rupees One Hundred Only", "ایک سو روپے فقط"},
        {0, "Rupees Zero Only", "صفر روپے فقط"},
        {7.05, "Rupees Seven and Five Paisas Only", "سات روپے فقط"},
        {20, "Rupees Twenty Only", "بیس روپے فقط"},
        {100000, "Rupees One Lakh Only", "ایک لاکھ روپے فقط"},
        {1100000, "Rupees Eleven Lakh Only", "گیارہ لاکھ روپے فقط"},
        {1000000000, "Rupees One Hundred Crore Only", "سو کروڑ روپے فقط"},
        // Crore counts past the word list are spelled, never left as digits.
        {1500000000, "Rupees One Hundred Fifty Crore Only", "ایک سو پچاس کروڑ روپے فقط"},
        {1454545045, "Rupees One Hundred Forty Five Crore Forty Five Lakh Forty Five Thousand Forty Five Only",
         "ایک سو پینتالیس کروڑ پینتالیس لاکھ پینتالیس ہزار پینتالیس روپے فقط"},
        {100000000000, "Rupees Ten Thousand Crore Only", "دس ہزار کروڑ روپے فقط"},
        // Rounded to paisas before the split: the hundredth paisa carries into the rupees.
        {1.995, "Rupees Two Only", "دو روپے فقط"},
        {0.995, "Rupees One Only", "ایک روپے فقط"},
        {99.999, "Rupees One Hundred Only", "ایک سو روپے فقط"},
        {1.994, "Rupees One and Ninety Nine Paisas Only", "ایک روپے فقط"},
        {1250.005, "Rupees One Thousand Two Hundred Fifty and One Paisas Only", "ایک ہزار دو سو پچاس روپے فقط"},
        {0.004, "Rupees Zero Only", "صفر روپے فقط"},
        {0.005, "Rupees Zero and One Paisas Only", "صفر روپے فقط"},
        // Below one rupee: the paisas with no rupees to speak of.
        {0.5, "Rupees Zero and Fifty Paisas Only", "صفر روپے فقط"},
        {-12.5, "Rupees Minus Twelve and Fifty Paisas Only", "منفی بارہ روپے فقط"},
        {std::numeric_limits<double>::quiet_NaN(), "", ""},
        {std::numeric_limits<double>::infinity(), "", ""},
    };
    for (const Case& c : cases) {
        // The rows share the two expectations below, so the amount has to be in the trace to tell
        // which row failed.
        SCOPED_TRACE(testing::Message() << "amount " << std::fixed << c.amount);
        EXPECT_EQ(NumberToWords::toEnglish(c.amount), QString::fromUtf8(c.english));
        EXPECT_EQ(NumberToWords::toUrdu(c.amount), QString::fromUtf8(c.urdu));
    }
}

// Each number from 1 to 99 has its own word, read the same as rupees and as a count of
// thousands, lakhs and crores.
TEST(NumberToWords, NamesEveryUrduNumberBelowAHundred)
{
    // One literal split at single spaces, so each piece but the last must end in a space. Without
    // it two words would fuse and the list would hold 98 entries.
    const QStringList words = QStringLiteral(
        "ایک دو تین چار پانچ چھ سات آٹھ نو دس "
        "گیارہ بارہ تیرہ چودہ پندرہ سولہ سترہ اٹھارہ انیس بیس "
        "اکیس بائیس تئیس چوبیس پچیس چھبیس ستائیس اٹھائیس انتیس تیس "
        "اکتیس بتیس تینتیس چونتیس پینتیس چھتیس سینتیس اڑتیس انتالیس چالیس "
        "اکتالیس بیالیس تینتالیس چوالیس پینتالیس چھیالیس سینتالیس اڑتالیس انچاس پچاس "
        "اکیاون باون ترپن چون پچپن چھپن ستاون اٹھاون انسٹھ ساٹھ "
        "اکسٹھ باسٹھ تریسٹھ چونسٹھ پینسٹھ چھیاسٹھ سڑسٹھ اڑسٹھ انہتر ستر "
        "اکہتر بہتر تہتر چوہتر پچھتر چھہتر ستتر اٹھہتر اناسی اسی "
        "اکیاسی بیاسی تراسی چوراسی پچاسی چھیاسی ستاسی اٹھاسی نواسی نوے "
        "اکیانوے بانوے ترانوے چورانوے پچانوے چھیانوے ستانوے اٹھانوے ننانوے").split(u' ');
    // Guards the indexing below: words[n - 1] reaches index 98.
    ASSERT_EQ(words.size(), 99);
    const QString rupees = QStringLiteral(" روپے فقط");
    // The same word must come back in four positions. For 73 these are 73, 73 thousand, 73 lakh
    // and 73 crore, and the empty groups below the named one must add no words.
    for (int n = 1; n <= 99; ++n) {
        SCOPED_TRACE(n);
        const QString& word = words[n - 1];
        EXPECT_EQ(NumberToWords::toUrdu(double(n)), word + rupees);
        EXPECT_EQ(NumberToWords::toUrdu(double(n) * 1'000), word + QStringLiteral(" ہزار") + rupees);
        EXPECT_EQ(NumberToWords::toUrdu(double(n) * 100'000), word + QStringLiteral(" لاکھ") + rupees);
        EXPECT_EQ(NumberToWords::toUrdu(double(n) * 10'000'000), word + QStringLiteral(" کروڑ") + rupees);
    }
}

TEST(NumberToWords, SpellsLargeUrduAmountsAtEveryGrouping)
{
    struct Case {
        double amount;
        const char* urdu;
    };
    // The rows sit on both sides of a group's edge, such as 9999999 and 10000000, or leave groups
    // empty, as 1001 does with its hundreds. The crore count is itself read as a number:
    // 12345678901 is 1234 crore, 56 lakh, 78 thousand and 901. In the last row the integer
    // division by 100 drops the 99 paisas before the conversion to double.
    const Case cases[] = {
        {100, "ایک سو روپے فقط"},
        {101, "ایک سو ایک روپے فقط"},
        {999, "نو سو ننانوے روپے فقط"},
        {1000, "ایک ہزار روپے فقط"},
        {1001, "ایک ہزار ایک روپے فقط"},
        {99999, "ننانوے ہزار نو سو ننانوے روپے فقط"},
        {100001, "ایک لاکھ ایک روپے فقط"},
        {1000000, "دس لاکھ روپے فقط"},
        {9999999, "ننانوے لاکھ ننانوے ہزار نو سو ننانوے روپے فقط"},
        {10000000, "ایک کروڑ روپے فقط"},
        {27306418, "دو کروڑ تہتر لاکھ چھ ہزار چار سو اٹھارہ روپے فقط"},
        {999999999, "ننانوے کروڑ ننانوے لاکھ ننانوے ہزار نو سو ننانوے روپے فقط"},
        // A crore count above 99 is spelled with hundreds and thousands, never left as digits.
        {1010000000, "ایک سو ایک کروڑ روپے فقط"},
        {8550000000, "آٹھ سو پچپن کروڑ روپے فقط"},
        {12345678901, "ایک ہزار دو سو چونتیس کروڑ چھپن لاکھ اٹھہتر ہزار نو سو ایک روپے فقط"},
        {double(Money::kMaxPaisas / 100),
         "نو لاکھ ننانوے ہزار نو سو ننانوے کروڑ ننانوے لاکھ ننانوے ہزار نو سو ننانوے روپے فقط"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "amount " << std::fixed << c.amount);
        EXPECT_EQ(NumberToWords::toUrdu(c.amount), QString::fromUtf8(c.urdu));
    }
}

TEST(NumberToWords, ExactAmountsReadAsTheirPaisas)
{
    struct Case {
        qint64 paisas;
        const char* english;
    };
    // Whole paisas need no rounding: 125075 is 1250 rupees and 75 paisas. The sign is read once,
    // in front of the rupees, so -1250 is minus twelve and fifty paisas.
    const Case cases[] = {
        {125075, "Rupees One Thousand Two Hundred Fifty and Seventy Five Paisas Only"},
        {199, "Rupees One and Ninety Nine Paisas Only"},
        {1, "Rupees Zero and One Paisas Only"},
        {-1250, "Rupees Minus Twelve and Fifty Paisas Only"},
        {Money::kMaxPaisas, "Rupees Nine Lakh Ninety Nine Thousand Nine Hundred Ninety Nine Crore Ninety Nine Lakh "
                            "Ninety Nine Thousand Nine Hundred Ninety Nine and Ninety Nine Paisas Only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paisas);
        const Money amount = Money::fromPaisas(c.paisas);
        EXPECT_EQ(NumberToWords::toEnglish(amount), QString::fromUtf8(c.english));
        // Urdu is checked against the double form instead of a second table. That holds even for
        // the largest amount, near ten trillion rupees, where neighbouring doubles lie about 0.002
        // apart, well under one paisa.
        EXPECT_EQ(NumberToWords::toUrdu(amount), NumberToWords::toUrdu(double(c.paisas) / 100));
    }
}

} // namespace
} // namespace tv
