#pragma once
// The payment reminders a shop sends its customers and suppliers. They always name the shop and
// say who owes whom: money due, a settled account, or an advance the party has with the shop.
// Pure: reads only what it is given.
#include "core/utils/money.h"

#include <QtCore/QString>

#include <optional>

namespace tv {

struct AppLocale;

enum class ReminderLanguage { english, romanUrdu, urdu };
// One line for SMS; several lines with WhatsApp's bold marks.
enum class ReminderForm { sms, whatsApp };

struct ReminderFacts {
    QString partyName{};
    // The shop's own name, as businessName() gives it.
    QString businessName{};
    QString currencySymbol{};
    // As the party's ledger holds it: for a customer positive is money due to the shop, for a
    // supplier positive is money the shop owes.
    Money balance{};
};

class PartyReminder {
public:
    // The reminder language of the interface locale.
    static ReminderLanguage languageOf(const AppLocale& locale);
    // The active business's trimmed name, else "Talvoro".
    static QString businessName(const std::optional<QString>& activeBusinessName);
    // "#,##0": the size of the amount in whole units, grouped by threes with ",".
    static QString amountText(Money amount);

    // A customer's reminder in the given form and language. Roman Urdu has its own texts for money
    // due only; a settled account or an advance reads as in English.
    static QString forCustomer(const ReminderFacts& facts, ReminderForm form, ReminderLanguage language);
    // A supplier's account update for WhatsApp, in English.
    static QString forSupplier(const ReminderFacts& facts);
};

} // namespace tv
