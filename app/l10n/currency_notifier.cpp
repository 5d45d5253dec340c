#include "currency_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"

namespace tv {

namespace {
const QString kKey = QStringLiteral("selected_currency");
}

CurrencyNotifier::CurrencyNotifier(QObject* parent) : StateNotifier(CurrencyInfo::pkr(), parent)
{
    startDetached(loadSaved());
}

QCoro::Task<> CurrencyNotifier::loadSaved()
{
    QPointer self(this);
    const auto stored = co_await AppContext::current().secureStore().read(kKey);
    if (!self)
        co_return;
    if (!stored.ok())
        throw std::runtime_error(("Reading the currency failed: " + stored.error).toStdString());
    setState(CurrencyInfo::fromCode(stored.value.value_or(QStringLiteral("PKR"))));
}

QCoro::Task<> CurrencyNotifier::setCurrency(CurrencyInfo currency)
{
    const QString code = currency.code();
    setState(std::move(currency));
    const auto written = co_await AppContext::current().secureStore().write(kKey, code);
    if (!written.ok())
        throw std::runtime_error(("Saving the currency failed: " + written.error).toStdString());
}

CurrencyNotifier& currencyProvider(ProviderScope& scope)
{
    return scope.get<CurrencyNotifier>([] { return new CurrencyNotifier; }, KeepAlive::yes);
}

CurrencyNotifier& currencyProvider()
{
    return currencyProvider(AppContext::current().scope());
}

} // namespace tv
