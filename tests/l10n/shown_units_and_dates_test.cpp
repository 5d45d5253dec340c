// Units, dates and clock times as the screens write them in each language.
#include "l10n/shown_dates.h"
#include "l10n/unit_names.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

const AppLocale kShownEnglish{"en", ""};
const AppLocale kShownUrdu{"ur", ""};
const AppLocale kShownRoman{"en", "ROMAN"};

TEST(ShownUnitsTest, KnownUnitsInEachLanguageOthersAsTyped)
{
    struct Case {
        const char* stored;
        const char16_t* urdu;
        const char16_t* roman;
    };
    const Case cases[] = {
        {"Pcs", u"عدد", u"Adad"},
        {"Kg", u"کلو", u"Kilo"},
        {"kg", u"کلو", u"Kilo"},
        {"Kilogram (Kg)", u"کلوگرام (کلو)", u"Kilogram (Kilo)"},
        {"Dozen", u"درجن", u"Darjan"},
        {" Box ", u"ڈبہ", u"Dabba"},
        {"L", u"لیٹر", u"Litre"},
        // The shop's own units, and a known name inside a longer one, stay as the shop wrote them.
        {"Bori (50 kg)", u"Bori (50 kg)", u"Bori (50 kg)"},
        {"Kg Bag", u"Kg Bag", u"Kg Bag"},
        {"", u"", u""},
    };
    for (const Case& c : cases) {
        const QString stored = QString::fromUtf8(c.stored);
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(shownUnit(kShownEnglish, stored), stored);
        EXPECT_EQ(shownUnit(kShownUrdu, stored), QString::fromUtf16(c.urdu));
        EXPECT_EQ(shownUnit(kShownRoman, stored), QString::fromUtf16(c.roman));
    }
}

TEST(ShownDatesTest, MonthsAndHalvesOfTheDayInEachLanguage)
{
    const QDate day(2026, 12, 4);
    struct Case {
        AppLocale locale;
        const char16_t* dayMonth;
        const char16_t* month;
        const char16_t* morning;
        const char16_t* afternoon;
    };
    const Case cases[] = {
        {kShownEnglish, u"4 Dec", u"Dec", u"09:05 AM", u"12:30 PM"},
        {kShownUrdu, u"4 دسمبر", u"دسمبر", u"09:05 قبل دوپہر", u"12:30 بعد دوپہر"},
        {kShownRoman, u"4 Dec", u"Dec", u"09:05 AM", u"12:30 PM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.languageCode.toStdString() + c.locale.countryCode.toStdString());
        EXPECT_EQ(shownDate(c.locale, day, QStringLiteral("d MMM")), QString::fromUtf16(c.dayMonth));
        EXPECT_EQ(shownDate(c.locale, day, QStringLiteral("MMM")), QString::fromUtf16(c.month));
        EXPECT_EQ(shownClockTime(c.locale, QTime(9, 5)), QString::fromUtf16(c.morning));
        EXPECT_EQ(shownClockTime(c.locale, QTime(12, 30)), QString::fromUtf16(c.afternoon));
    }
    // Digits stay Latin in Urdu, as the rest of the screens write figures.
    EXPECT_EQ(shownDate(kShownUrdu, QDate(2026, 12, 19), QStringLiteral("dd MMM")), u"19 دسمبر"_qs);
}

} // namespace
} // namespace tv
