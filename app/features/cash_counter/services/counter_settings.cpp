/*
 * Loads the counter's settings from preferences and saves them back under four keys. Only the id
 * of the chosen currency is stored, so reading must load the shop's currencies first and then look
 * the id up in the joined list.
 */
#include "counter_settings.h"

#include "core/services/preferences.h"

namespace tv {

CounterSettings CounterSettings::read(const Preferences& preferences)
{
    CounterSettings s;
    if (const std::optional<QString> stored = preferences.getString(kCustomKey); stored && !stored->isEmpty())
        s.customCurrencies = CashCurrency::listFromJson(stored->toUtf8()).value_or(QList<CashCurrency>{});
    s.placement = commaPlacementFromText(preferences.getString(kPlacementKey).value_or(QStringLiteral("international")));
    s.showRare = preferences.getBool(kRareKey).value_or(false);
    const QString id = preferences.getString(kCurrencyKey).value_or(defaultCashCurrency().id);
    // Built-in currencies come first, so they win if ids repeat; without a match the default set
    // by the struct stays.
    for (const CashCurrency& c : s.currencies())
        if (c.id == id) {
            s.currency = c;
            break;
        }
    return s;
}

bool CounterSettings::write(Preferences& preferences) const
{
    return preferences.setValues({{kCurrencyKey, currency.id},
                                  {kPlacementKey, toStoredText(placement)},
                                  {kRareKey, showRare},
                                  {kCustomKey, QString::fromUtf8(CashCurrency::listToJson(customCurrencies))}});
}

QList<CashCurrency> CounterSettings::currencies() const
{
    return bundledCurrencies() + customCurrencies;
}

} // namespace tv
