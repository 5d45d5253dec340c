// The reminders name the shop and say who owes whom, in every form and language.
#include "features/parties/services/party_reminder.h"
#include "l10n/app_locale.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Compares whole reminder messages, character for character, with the text expected for a balance,
// a form and a language. This helper builds the shared facts, so a table row needs to name just
// what varies, and the balance's sign picks the wording: money due, settled or an advance.
// Customer texts come in two forms and three languages, supplier texts in one version. The
// remaining tests cover the shop's fallback name, names that look like placeholders, and the
// choice of language from the interface locale.
ReminderFacts facts(double balance, QString business = QStringLiteral("Green Mart"))
{
    return {.partyName = QStringLiteral("Ali"), .businessName = business, .currencySymbol = QStringLiteral("Rs."),
            .balance = *Money::fromDouble(balance)};
}

TEST(PartyReminderTest, CustomerTextsByFormLanguageAndDirection)
{
    using L = ReminderLanguage;
    using F = ReminderForm;
    // The expected text is UTF-16, so Urdu literals turn into a QString through fromUtf16 without
    // passing through another encoding.
    struct Row {
        double balance;
        F form;
        L language;
        const char16_t* expected;
    };
    // Above zero the customer owes the shop, below zero the shop holds his advance. Amounts are
    // rounded before they are grouped: 1234.6 gives 1,235 and 1234567.49 gives 1,234,567, while
    // -0.5 becomes an advance of 1 and not a settled account. The WhatsApp texts put asterisks
    // around the shop's name and the amount; the SMS texts are a single line without them.
    const Row rows[] = {
        // Money due, rounded to whole units and grouped.
        {1234.6, F::sms, L::english,
         u"Dear Ali, payment reminder from Green Mart. Pending Due: Rs. 1,235. Please clear your pending payment soon. Thank you!"},
        {1234.6, F::whatsApp, L::english,
         u"Dear Ali,\n\nPayment reminder from *Green Mart*:\n\nPending Due: *Rs. 1,235*\n\nPlease clear your pending payment soon.\n\nThank you!\n*Green Mart*"},
        {1500, F::sms, L::romanUrdu,
         u"Dear Ali, payment reminder from Green Mart. Pending Due (Baqaya): Rs. 1,500. Bara-e-karam apna baqaya jald ada karein. Thank you!"},
        {1500, F::whatsApp, L::romanUrdu,
         u"Dear Ali,\n\nPayment reminder from *Green Mart*:\n\nPending Due: *Rs. 1,500*\n\nPlease clear your pending payment soon.\n(Bara-e-karam apna baqaya jald ada karein)\n\nThank you!\n*Green Mart*"},
        {1500, F::sms, L::urdu,
         u"محترم Ali، Green Mart کی طرف سے ادائیگی کی یاددہانی۔ واجب الادا رقم: Rs. 1,500۔ براہ کرم بقایا جلد ادا فرمائیں۔ شکریہ!"},
        {1500, F::whatsApp, L::urdu,
         u"محترم Ali،\n\n*Green Mart* کی طرف سے ادائیگی کی یاددہانی:\n\nواجب الادا رقم: *Rs. 1,500*\n\nبراہ کرم اپنا بقایا جلد ادا فرمائیں۔\n\nشکریہ!\n*Green Mart*"},
        // Settled: always the digit 0, Roman Urdu reads as English.
        {0, F::sms, L::english, u"Dear Ali, your account with Green Mart is fully settled. Thank you!"},
        {0, F::whatsApp, L::romanUrdu,
         u"Dear Ali,\n\nYour account with *Green Mart* is fully settled.\n\nBalance: *Rs. 0*\n\nThank you!\n*Green Mart*"},
        {0, F::sms, L::urdu, u"محترم Ali، Green Mart کے ساتھ آپ کا کھاتہ مکمل بے باق ہے۔ شکریہ!"},
        {0, F::whatsApp, L::urdu,
         u"محترم Ali،\n\n*Green Mart* کے ساتھ آپ کا کھاتہ مکمل بے باق ہے۔\n\nبقیہ: *Rs. 0*\n\nشکریہ!\n*Green Mart*"},
        // An advance is the customer's money with the shop, never a debt; no minus sign.
        {-800, F::sms, L::english, u"Dear Ali, account update from Green Mart. Advance Balance: Rs. 800. Thank you!"},
        {-800, F::whatsApp, L::romanUrdu,
         u"Dear Ali,\n\nAccount update from *Green Mart*:\n\nAdvance Balance: *Rs. 800*\n\nThank you!\n*Green Mart*"},
        {-800, F::sms, L::urdu, u"محترم Ali، Green Mart کھاتہ اپ ڈیٹ۔ پیشگی رقم: Rs. 800۔ شکریہ!"},
        {-800, F::whatsApp, L::urdu,
         u"محترم Ali،\n\n*Green Mart* کھاتہ اپ ڈیٹ:\n\nپیشگی رقم: *Rs. 800*\n\nشکریہ!\n*Green Mart*"},
        // Half a unit rounds up, away from zero on either side.
        {-0.5, F::sms, L::english, u"Dear Ali, account update from Green Mart. Advance Balance: Rs. 1. Thank you!"},
        {1234567.49, F::sms, L::english,
         u"Dear Ali, payment reminder from Green Mart. Pending Due: Rs. 1,234,567. Please clear your pending payment soon. Thank you!"},
    };
    // Each row goes through the same call; the failure text prints form and language as their enum
    // numbers, because the expected message alone may not tell which row broke.
    for (const Row& row : rows) {
        const QString text = PartyReminder::forCustomer(facts(row.balance), row.form, row.language);
        EXPECT_EQ(text, QString::fromUtf16(row.expected))
            << "balance " << row.balance << " form " << int(row.form) << " language " << int(row.language);
    }
}

TEST(PartyReminderTest, SupplierTextsSayWhoOwesWhom)
{
    struct Row {
        double balance;
        const char* expected;
    };
    // The sign reads the other way round from a customer's: 12500 is what the shop still has to
    // pay the supplier, and -800 is an advance. The amount is again written without a minus sign.
    // A settled account gets no balance line, unlike the customer's WhatsApp text.
    const Row rows[] = {
        {12500, "Dear Ali,\n\nAccount update from *Green Mart*:\n\nPending Payable: *Rs. 12,500*\n\nThank you!\n*Green Mart*"},
        {0, "Dear Ali,\n\nOur account with *Green Mart* is fully settled.\n\nThank you!\n*Green Mart*"},
        {-800, "Dear Ali,\n\nAccount update from *Green Mart*:\n\nAdvance Balance: *Rs. 800*\n\nThank you!\n*Green Mart*"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PartyReminder::forSupplier(facts(row.balance)), QString::fromUtf8(row.expected)) << "balance " << row.balance;
    // Pins the settled text to six lines: five line breaks, two of them after the greeting, two
    // after the sentence and one before the shop's name, plus one.
    EXPECT_EQ(PartyReminder::forSupplier(facts(0)).count(u'\n') + 1, 6);
}

TEST(PartyReminderTest, NamesTheShopAndKeepsNamesAsTyped)
{
    // The shop's name, trimmed; only with no name at all a neutral fallback.
    EXPECT_EQ(PartyReminder::businessName(QStringLiteral("  Green Mart ")), QStringLiteral("Green Mart"));
    // Blanks trim down to nothing, so this name ends in the same fallback as having no name at
    // all.
    EXPECT_EQ(PartyReminder::businessName(QStringLiteral("   ")), QStringLiteral("Talvoro"));
    EXPECT_EQ(PartyReminder::businessName(std::nullopt), QStringLiteral("Talvoro"));

    // A name holding a placeholder word is written as it is, not filled in again.
    ReminderFacts tricky = facts(100, QStringLiteral("{amount} Store"));
    // Both names now hold a placeholder word. Filling the template one placeholder after another
    // could replace the {business} inside the party's name with the shop's name, and then the
    // {amount} inside that with 100. The expected text shows both words untouched and the real
    // amount only in its own place.
    tricky.partyName = QStringLiteral("{business}");
    EXPECT_EQ(PartyReminder::forCustomer(tricky, ReminderForm::sms, ReminderLanguage::english),
              QStringLiteral("Dear {business}, payment reminder from {amount} Store. Pending Due: Rs. 100. Please clear your "
                             "pending payment soon. Thank you!"));
    // Runs through all 18 combinations of two forms, three languages and three directions of
    // balance. Whatever the wording, the given shop name must appear, the fallback must not, and
    // no minus sign may follow the currency symbol.
    for (const ReminderForm form : {ReminderForm::sms, ReminderForm::whatsApp})
        for (const ReminderLanguage language : {ReminderLanguage::english, ReminderLanguage::romanUrdu, ReminderLanguage::urdu})
            for (const double balance : {500.0, 0.0, -500.0}) {
                const QString text = PartyReminder::forCustomer(facts(balance), form, language);
                EXPECT_TRUE(text.contains(QStringLiteral("Green Mart"))) << text.toStdString();
                EXPECT_FALSE(text.contains(QStringLiteral("Talvoro"))) << text.toStdString();
                EXPECT_FALSE(text.contains(QStringLiteral("Rs. -"))) << text.toStdString();
            }
}

TEST(PartyReminderTest, LanguageFromTheInterfaceLocale)
{
    struct Row {
        AppLocale locale;
        ReminderLanguage language;
    };
    // Roman Urdu is recognised by its country part even when the language is "en", and also from
    // the codes "ur_roman" and "roman". Plain "ur" gives Urdu script, and a language without
    // reminder texts of its own, such as "fr", falls back to English.
    const Row rows[] = {
        {{QStringLiteral("en"), {}}, ReminderLanguage::english},
        {{QStringLiteral("en"), QStringLiteral("ROMAN")}, ReminderLanguage::romanUrdu},
        {AppLocale::fromCode(QStringLiteral("ur_roman")), ReminderLanguage::romanUrdu},
        {AppLocale::fromCode(QStringLiteral("roman")), ReminderLanguage::romanUrdu},
        {{QStringLiteral("ur"), {}}, ReminderLanguage::urdu},
        {{QStringLiteral("fr"), {}}, ReminderLanguage::english},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PartyReminder::languageOf(row.locale), row.language)
            << row.locale.languageCode.toStdString() << "_" << row.locale.countryCode.toStdString();
}

} // namespace
} // namespace tv
