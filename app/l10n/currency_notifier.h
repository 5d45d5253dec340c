#pragma once
#include "currency_info.h"
#include "core/providers/notifier.h"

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

private:
    QCoro::Task<> loadSaved();
};

CurrencyNotifier& currencyProvider(ProviderScope& scope);
CurrencyNotifier& currencyProvider();

} // namespace tv
