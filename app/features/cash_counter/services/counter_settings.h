#pragma once
// The banknote counter's settings, kept on the device (no business, never synced): the chosen
// currency, the digit grouping, whether rarely used values are counted, and the shop's own
// currencies. Counts, the title and values added while counting are never kept.
#include "features/cash_counter/models/cash_currency.h"
#include "features/cash_counter/services/comma_placement.h"

namespace tv {

class Preferences;

struct CounterSettings {
    static inline const QString kCurrencyKey = QStringLiteral("cash_counter_currency_id");
    static inline const QString kPlacementKey = QStringLiteral("cash_counter_comma_placement");
    static inline const QString kRareKey = QStringLiteral("cash_counter_rare_denoms");
    static inline const QString kCustomKey = QStringLiteral("cash_counter_custom_currencies");

    CashCurrency currency = defaultCashCurrency();
    CommaPlacement placement = CommaPlacement::international;
    bool showRare = false;
    QList<CashCurrency> customCurrencies;

    // What is stored; a stored list that cannot be read whole is passed over (and left stored
    // until the next write), a chosen id that names no currency gives the default.
    static CounterSettings read(const Preferences& preferences);
    // All four in one write; false when the file could not be written.
    bool write(Preferences& preferences) const;

    // The built-in currencies, then the shop's own.
    QList<CashCurrency> currencies() const;
};

} // namespace tv
