#pragma once
#include "currency_info.h"
#include "core/providers/notifier.h"
#include "core/utils/money.h"

#include <QCoro/QCoroTask>

namespace tv {

class ProviderScope;

// The display currency, remembered in the secure store under "selected_currency".
class CurrencyNotifier : public StateNotifier<CurrencyInfo> {
    Q_OBJECT
public:
    explicit CurrencyNotifier(QObject* parent = nullptr);

    // Publishes the entry, then stores its code.
    QCoro::Task<> setCurrency(CurrencyInfo currency);

    // "Rs. 1250.50": the chosen currency's symbol, a blank and amountText().
    QString format(Money amount) const;
    // The amount with exactly two decimals and no grouping ("-1250.50"), as receipts print it.
    static QString amountText(Money amount);

private:
    QCoro::Task<> loadSaved();
};

CurrencyNotifier& currencyProvider(ProviderScope& scope);
CurrencyNotifier& currencyProvider();

} // namespace tv
