/*
 * Checks the currency list and the locale codes as plain lookups, then the two notifiers that hold
 * the chosen language and currency. The plain tests need no running application. Those on the
 * AppTest fixture set a choice or preload codes in the fake secure storage, then call restartApp()
 * to see what the next start reads back. Restored choices may arrive after the restart returns, so
 * these tests wait with waitUntil or settle before judging the state.
 */
#include "l10n/app_localizations.h"
#include "l10n/currency_info.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "support/test_app.h"

namespace tv {
namespace {

using LocaleCurrencyTest = test::AppTest;

TEST(CurrencyInfoTest, TheConstantList)
{
    const auto& all = CurrencyInfo::all();
    ASSERT_EQ(all.size(), 151);
    EXPECT_EQ(all.first().code(), "PKR");
    // Symbol and label are separate texts: PKR prints amounts with "Rs." but is listed with
    // "(Rs)", and AED prints its plain code while its label carries the Arabic sign.
    EXPECT_EQ(all.first().symbol(), "Rs.");
    EXPECT_EQ(all.first().label(), "PKR (Rs)");
    EXPECT_EQ(all.last().code(), "SHP");
    EXPECT_EQ(CurrencyInfo::fromCode("AED").label(), u"AED (د.إ)"_qs);
    EXPECT_EQ(CurrencyInfo::fromCode("AED").symbol(), "AED");
    EXPECT_EQ(CurrencyInfo::fromCode("USD").label(), "USD ($)");
    // Lookup ignores case, and an unknown code gives PKR, the first entry, instead of failing.
    EXPECT_EQ(CurrencyInfo::fromCode("usd").code(), "USD");
    EXPECT_EQ(CurrencyInfo::fromCode("XYZ").code(), "PKR");
    // Two currencies may share a symbol and still differ, so equality must not rest on the symbol.
    EXPECT_EQ(CurrencyInfo::fromCode("JPY").symbol(), CurrencyInfo::fromCode("CNY").symbol());
    EXPECT_FALSE(CurrencyInfo::fromCode("JPY") == CurrencyInfo::fromCode("CNY"));
    EXPECT_EQ(CurrencyInfo::fromCode("EUR").flag(), u"🇪🇺"_qs);
    // The first two letters of the code would do for EUR and PKR but not here: XCD shows the flag
    // of AG and ANG that of CW.
    EXPECT_EQ(CurrencyInfo::fromCode("XCD").flag(), u"🇦🇬"_qs);
    EXPECT_EQ(CurrencyInfo::fromCode("ANG").flag(), u"🇨🇼"_qs);
    EXPECT_EQ(CurrencyInfo::fromCode("PKR").flag(), u"🇵🇰"_qs);
}

TEST(AppLocaleTest, CodesAndTheDelegate)
{
    EXPECT_EQ(AppLocale::fromCode("ur_roman"), (AppLocale{"en", "ROMAN"}));
    EXPECT_EQ(AppLocale::fromCode("roman"), (AppLocale{"en", "ROMAN"}));
    EXPECT_EQ(AppLocale::fromCode("ur"), (AppLocale{"ur", ""}));
    // An unknown language passes through fromCode unchanged. It is turned away only later:
    // isSupported says no, load throws, and toolkitLocale falls back to "en".
    EXPECT_EQ(AppLocale::fromCode("fr").languageCode, "fr");
    EXPECT_TRUE(AppLocale::fromCode("ur").isRightToLeft());
    EXPECT_FALSE(AppLocale::fromCode("ur_roman").isRightToLeft());

    EXPECT_TRUE(AppLocalizationsDelegate::isSupported(AppLocale::fromCode("ur_roman")));
    EXPECT_FALSE(AppLocalizationsDelegate::isSupported(AppLocale::fromCode("fr")));
    EXPECT_EQ(AppLocalizationsDelegate::load(AppLocale::fromCode("ur"))->languageCode(), "ur");
    EXPECT_THROW(AppLocalizationsDelegate::load(AppLocale::fromCode("fr")), std::invalid_argument);
    EXPECT_EQ(AppLocalizationsDelegate::toolkitLocale(AppLocale::fromCode("fr")).languageCode, "en");
}

TEST_F(LocaleCurrencyTest, NothingStoredMeansEnglishAndRupees)
{
    // The defaults must hold at once, before any stored value could have been read, and still hold
    // after settle when nothing was found.
    EXPECT_EQ(localeProvider().state(), AppLocale{});
    EXPECT_EQ(currencyProvider().state().symbol(), "Rs.");
    test::settle();
    EXPECT_EQ(localeProvider().state(), AppLocale{});
    EXPECT_EQ(currencyProvider().state().code(), "PKR");
}

TEST_F(LocaleCurrencyTest, ChoicesSurviveARestart)
{
    test::run(localeProvider().setLocale("ur_roman"));
    test::run(currencyProvider().setCurrency(CurrencyInfo::fromCode("AED")));
    // What is stored is the code as passed in, not the {"en", "ROMAN"} pair it stands for, so
    // fromCode must go on accepting it.
    EXPECT_EQ(test::fakeSecureStorage().values.value("selected_language_code"), "ur_roman");
    EXPECT_EQ(test::fakeSecureStorage().values.value("selected_currency"), "AED");

    restartApp();
    // Fetched after the restart, so the wait watches the notifiers of the new run.
    auto& locale = localeProvider();
    auto& currency = currencyProvider();
    ASSERT_TRUE(test::waitUntil([&] { return locale.state().isRomanUrdu() && currency.state().code() == "AED"; }));
}

TEST_F(LocaleCurrencyTest, StoredCodesInAnyCase)
{
    // This replaces the whole store, and the restart makes the notifiers read it.
    test::fakeSecureStorage().values = {{"selected_currency", "usd"}, {"selected_language_code", "ur"}};
    restartApp();
    auto& currency = currencyProvider();
    auto& locale = localeProvider();
    ASSERT_TRUE(test::waitUntil([&] { return currency.state().code() == "USD" && locale.state().isUrdu(); }));
}

TEST_F(LocaleCurrencyTest, AmountsPrintWithTwoDecimalsAndTheChosenSymbol)
{
    struct Row {
        qint64 paisas;
        const char* text;
    };
    // The same text receipts have always printed for these amounts ('f' with two decimals).
    const Row rows[] = {{0, "0.00"},          {5, "0.05"},      {-5, "-0.05"},       {125050, "1250.50"},
                        {-125050, "-1250.50"}, {100, "1.00"},   {99, "0.99"},        {123456789, "1234567.89"},
                        {Money::kMaxPaisas, "9999999999999.99"}, {-Money::kMaxPaisas, "-9999999999999.99"}};
    // The -5 row guards the sign: whole rupees by integer division give 0, which would lose the
    // minus. The second check ties the text to the double form up to kMaxPaisas, whose 15 digits a
    // double still holds.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const Money amount = Money::fromPaisas(row.paisas);
        EXPECT_EQ(CurrencyNotifier::amountText(amount), QString::fromLatin1(row.text));
        EXPECT_EQ(CurrencyNotifier::amountText(amount), QString::number(amount.toDouble(), 'f', 2));
    }
    EXPECT_EQ(currencyProvider().format(Money::fromPaisas(125050)), "Rs. 1250.50");
    test::run(currencyProvider().setCurrency(CurrencyInfo::fromCode("AED")));
    // The minus sign stands after the symbol, directly before the figure.
    EXPECT_EQ(currencyProvider().format(Money::fromPaisas(-250)),
              currencyProvider().state().symbol() + QStringLiteral(" -2.50"));
}

TEST_F(LocaleCurrencyTest, AFailingWriteKeepsTheChoiceForThisRun)
{
    test::fakeSecureStorage().failingKeys.insert("selected_language_code");
    // The failed write reaches the caller as an exception, yet the new language is already in the
    // state and stays there.
    EXPECT_ANY_THROW(test::run(localeProvider().setLocale("ur")));
    EXPECT_TRUE(localeProvider().state().isUrdu());
    // Cleared before the restart, so that the loss comes from the value that was never written and
    // not from a store that still fails.
    test::fakeSecureStorage().failingKeys.clear();
    restartApp();
    test::settle();
    EXPECT_FALSE(localeProvider().state().isUrdu()) << "lost at the next start";
}

} // namespace
} // namespace tv
