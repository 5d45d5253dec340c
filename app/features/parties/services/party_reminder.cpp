/*
 * Writes reminder messages by choosing a text pattern and filling in the facts. caseOf() reads the
 * balance's sign, which picks the row of the text table; for customers the language picks the
 * column and the form picks the SMS or WhatsApp text. fill() then puts in the names, the symbol
 * and the amount from amountText(). Since that amount carries no sign, the chosen wording alone
 * says who owes whom.
 */
#include "party_reminder.h"

#include "l10n/app_locale.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

namespace tv {

namespace {

// The values are the row numbers of kCustomerTexts and kSupplierTexts, so a change of order here
// needs the same change in both tables.
enum class ReminderCase { due, settled, advance };

ReminderCase caseOf(Money balance)
{
    return balance.isPositive() ? ReminderCase::due : balance.isZero() ? ReminderCase::settled : ReminderCase::advance;
}

// Replaces {party}, {business}, {symbol} and {amount} in one pass, so a name that itself holds
// such a word is written as it is.
QString fill(QStringView pattern, const ReminderFacts& facts)
{
    // Must stay in the order of keys below, since one index k serves both arrays.
    const QString values[] = {facts.partyName, facts.businessName, facts.currencySymbol, PartyReminder::amountText(facts.balance)};
    static const QString keys[] = {QStringLiteral("{party}"), QStringLiteral("{business}"), QStringLiteral("{symbol}"),
                                   QStringLiteral("{amount}")};
    QString out;
    out.reserve(pattern.size() + 64);
    qsizetype i = 0;
    while (i < pattern.size()) {
        bool replaced = false;
        if (pattern.at(i) == u'{') {
            for (int k = 0; k < 4; ++k) {
                if (pattern.mid(i).startsWith(keys[k])) {
                    out += values[k];
                    i += keys[k].size();
                    replaced = true;
                    break;
                }
            }
        }
        // A brace that opens none of the four keys is copied like any other character, and i moves
        // on by one so the loop ends.
        if (!replaced)
            out += pattern.at(i++);
    }
    return out;
}

// Patterns for one case and language. They point to string literals, so nothing here owns or frees
// them.
struct CustomerTexts {
    const char16_t* sms;
    const char16_t* whatsApp;
};

// [case][language: english, roman urdu, urdu]
const CustomerTexts kCustomerTexts[3][3] = {
    {
        {u"Dear {party}, payment reminder from {business}. Pending Due: {symbol} {amount}. Please clear your pending payment soon. Thank you!",
         u"Dear {party},\n\nPayment reminder from *{business}*:\n\nPending Due: *{symbol} {amount}*\n\nPlease clear your pending payment soon.\n\nThank you!\n*{business}*"},
        {u"Dear {party}, payment reminder from {business}. Pending Due (Baqaya): {symbol} {amount}. Bara-e-karam apna baqaya jald ada karein. Thank you!",
         u"Dear {party},\n\nPayment reminder from *{business}*:\n\nPending Due: *{symbol} {amount}*\n\nPlease clear your pending payment soon.\n(Bara-e-karam apna baqaya jald ada karein)\n\nThank you!\n*{business}*"},
        {u"محترم {party}، {business} کی طرف سے ادائیگی کی یاددہانی۔ واجب الادا رقم: {symbol} {amount}۔ براہ کرم بقایا جلد ادا فرمائیں۔ شکریہ!",
         u"محترم {party}،\n\n*{business}* کی طرف سے ادائیگی کی یاددہانی:\n\nواجب الادا رقم: *{symbol} {amount}*\n\nبراہ کرم اپنا بقایا جلد ادا فرمائیں۔\n\nشکریہ!\n*{business}*"},
    },
    {
        {u"Dear {party}, your account with {business} is fully settled. Thank you!",
         u"Dear {party},\n\nYour account with *{business}* is fully settled.\n\nBalance: *{symbol} 0*\n\nThank you!\n*{business}*"},
        {u"Dear {party}, your account with {business} is fully settled. Thank you!",
         u"Dear {party},\n\nYour account with *{business}* is fully settled.\n\nBalance: *{symbol} 0*\n\nThank you!\n*{business}*"},
        {u"محترم {party}، {business} کے ساتھ آپ کا کھاتہ مکمل بے باق ہے۔ شکریہ!",
         u"محترم {party}،\n\n*{business}* کے ساتھ آپ کا کھاتہ مکمل بے باق ہے۔\n\nبقیہ: *{symbol} 0*\n\nشکریہ!\n*{business}*"},
    },
    {
        {u"Dear {party}, account update from {business}. Advance Balance: {symbol} {amount}. Thank you!",
         u"Dear {party},\n\nAccount update from *{business}*:\n\nAdvance Balance: *{symbol} {amount}*\n\nThank you!\n*{business}*"},
        {u"Dear {party}, account update from {business}. Advance Balance: {symbol} {amount}. Thank you!",
         u"Dear {party},\n\nAccount update from *{business}*:\n\nAdvance Balance: *{symbol} {amount}*\n\nThank you!\n*{business}*"},
        {u"محترم {party}، {business} کھاتہ اپ ڈیٹ۔ پیشگی رقم: {symbol} {amount}۔ شکریہ!",
         u"محترم {party}،\n\n*{business}* کھاتہ اپ ڈیٹ:\n\nپیشگی رقم: *{symbol} {amount}*\n\nشکریہ!\n*{business}*"},
    },
};

// A supplier's positive balance is what the shop owes: "Pending Payable", never a debt of theirs.
const char16_t* const kSupplierTexts[3] = {
    u"Dear {party},\n\nAccount update from *{business}*:\n\nPending Payable: *{symbol} {amount}*\n\nThank you!\n*{business}*",
    u"Dear {party},\n\nOur account with *{business}* is fully settled.\n\nThank you!\n*{business}*",
    u"Dear {party},\n\nAccount update from *{business}*:\n\nAdvance Balance: *{symbol} {amount}*\n\nThank you!\n*{business}*",
};

} // namespace

ReminderLanguage PartyReminder::languageOf(const AppLocale& locale)
{
    // Asked first, so a locale that answers yes to both questions gets the Roman Urdu texts; one
    // that answers no to both gets English.
    if (locale.isRomanUrdu())
        return ReminderLanguage::romanUrdu;
    if (locale.isUrdu())
        return ReminderLanguage::urdu;
    return ReminderLanguage::english;
}

QString PartyReminder::businessName(const std::optional<QString>& activeBusinessName)
{
    // A missing name and one of spaces only both end up empty here and take the fallback.
    const QString name = activeBusinessName.value_or(QString()).trimmed();
    return name.isEmpty() ? QStringLiteral("Talvoro") : name;
}

QString PartyReminder::amountText(Money amount)
{
    const qint64 paisas = amount.abs().paisas();
    // Half a unit rounds up: 150050 paisas give 1500 + 1 = 1501, 150049 give 1500. The size is
    // taken first, so -150050 also gives 1501.
    const qint64 whole = paisas / 100 + (paisas % 100 >= 50 ? 1 : 0);
    // The fixed US English locale keeps the digits and commas the same whatever language the
    // interface uses.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(whole);
}

QString PartyReminder::forCustomer(const ReminderFacts& facts, ReminderForm form, ReminderLanguage language)
{
    // Both enums are used as array indexes: a balance of zero in Urdu reads row 1, column 2.
    // ReminderLanguage must therefore keep the order english, romanUrdu, urdu.
    const CustomerTexts& texts = kCustomerTexts[int(caseOf(facts.balance))][int(language)];
    return fill(form == ReminderForm::sms ? texts.sms : texts.whatsApp, facts);
}

QString PartyReminder::forSupplier(const ReminderFacts& facts)
{
    return fill(kSupplierTexts[int(caseOf(facts.balance))], facts);
}

} // namespace tv
