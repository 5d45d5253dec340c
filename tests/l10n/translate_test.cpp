#include "l10n/translate.h"
#include "l10n/screen_texts/screen_text.h"
#include "l10n/translation_dictionaries.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

namespace tv {
namespace {

const AppLocale kEnglish{"en", ""};
const AppLocale kUrdu{"ur", ""};
const AppLocale kRoman{"en", "ROMAN"};

struct TranslationCase {
    AppLocale locale;
    QString text;
    QString expected;
};

TEST(TranslateTest, LookupRules)
{
    const TranslationCase cases[] = {
        {kEnglish, "Sale", "Sale"},
        {kEnglish, "Cash Book entries", "Cash Book entries"},
        {kUrdu, "Sale", u"فروخت"_qs},
        {kRoman, "Sale", "Farokht (Sale)"},
        {kUrdu, "  SAVE  ", u"محفوظ کریں"_qs},           // case-insensitive, trimmed
        {kRoman, "cash in hand", "APKA CASH"},            // the first entry in dictionary order wins
        {kUrdu, "cash in hand", u"کیش ان ہینڈ"_qs},
        {kRoman, "Cash in Hand", "Apka Cash"},            // an exact key beats the folded rule
        {kUrdu, "Cash Book Zebra", u"کیش بک Zebra"_qs},  // replaced inside a longer text
        {kUrdu, "Saleable", u"فروخت"_qs + "able"},        // and inside words
        {kUrdu, "Cashless", u"کیش"_qs + "less"},
        {kUrdu, "BOOK Total", "BOOK Total"},              // a key of under four letters only as a word
        {kUrdu, "Press OK", u"Press ٹھیک ہے"_qs},
        {kUrdu, "OK, Drive", u"ٹھیک ہے, Drive"_qs},
        {kUrdu, "Qwerty zxcv", "Qwerty zxcv"},
        {kRoman, "Qwerty zxcv", "Qwerty zxcv"},
        {AppLocale{"fr", ""}, "Sale", "Sale"},
        {AppLocale{"roman", ""}, "More", "Mazeed"},
        {AppLocale{"ur_roman", ""}, "More", "Mazeed"},
        {kUrdu, "Unpaid (Add to Debt Ledger)", u"غیر ادا شدہ (ادھار کھاتہ)"_qs},
        {kRoman, "Unpaid (Add to Debt Ledger)", "Udhar (Duvev mein darj)"},
        {kRoman, "Recvd:", "Wasool:"},
    };
    for (const TranslationCase& c : cases)
        EXPECT_EQ(translate(c.locale, c.text), c.expected) << c.text.toStdString() << " in " << c.locale.languageCode.toStdString();
}

TEST(TranslateTest, LongerKeysAreReplacedFirst)
{
    // "Cash Book Ledger" must not be split into "Cash Book" + " Ledger".
    const QString whole = translate(kUrdu, "Cash Book Ledger");
    const QString inside = translate(kUrdu, "Open Cash Book Ledger");
    EXPECT_TRUE(inside.endsWith(whole)) << inside.toStdString();
}

// The built-in keys first, in their order, then every area's screen texts; every key once, with
// both of its forms.
TEST(TranslateTest, DictionariesHoldTheSameKeysInTheirOrder)
{
    const auto& ur = l10n::urduDictionary();
    const auto& ro = l10n::romanUrduDictionary();
    qsizetype screenTexts = 0;
    for (const auto table : l10n::screenTextTables())
        screenTexts += qsizetype(table.size());
    ASSERT_GT(screenTexts, 0);
    ASSERT_EQ(ur.size(), 173 + screenTexts);
    ASSERT_EQ(ro.size(), ur.size());
    EXPECT_EQ(ur[17].key, "None");
    EXPECT_EQ(ro[166].key, "None");
    QSet<QString> urKeys, roKeys;
    for (int i = 0; i < ur.size(); ++i) {
        EXPECT_FALSE(urKeys.contains(ur[i].key)) << "twice: " << ur[i].key.toStdString();
        urKeys.insert(ur[i].key);
        roKeys.insert(ro[i].key);
        EXPECT_FALSE(ur[i].value.isEmpty()) << ur[i].key.toStdString();
        EXPECT_FALSE(ro[i].value.isEmpty()) << ro[i].key.toStdString();
        EXPECT_NE(ur[i].value, ur[i].key) << "an Urdu form in the English words: " << ur[i].key.toStdString();
        if (i >= 173) {
            EXPECT_EQ(ur[i].key, ro[i].key) << "the screen texts keep one order";
        }
    }
    EXPECT_EQ(urKeys, roKeys);
    EXPECT_EQ(ur.first().key, "Home");
}

} // namespace
} // namespace tv
