/*
 * Keeps the chosen display currency and writes amounts in it. It starts as PKR, and the
 * constructor begins a read of the secure store that replaces it once a code arrives. A change is
 * published before it is written, so the new currency is in use even while the write is still
 * running.
 */
#include "currency_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"

namespace tv {

namespace {
const QString kCurrencyKey = QStringLiteral("selected_currency");
}

CurrencyNotifier::CurrencyNotifier(QObject* parent) : StateNotifier(CurrencyInfo::pkr(), parent)
{
    startDetached(loadSaved());
}

QCoro::Task<> CurrencyNotifier::loadSaved()
{
    // The notifier may be destroyed while the read is waiting; the pointer is then null and no
    // state is set.
    QPointer self(this);
    const auto stored = co_await AppContext::current().secureStore().readOrThrow(kCurrencyKey, QStringLiteral("the currency"));
    if (self)
        setState(CurrencyInfo::fromCode(stored.value_or(QStringLiteral("PKR"))));
}

QCoro::Task<> CurrencyNotifier::setCurrency(CurrencyInfo currency)
{
    // Copied first, because the move below may leave currency without its code.
    const QString code = currency.code();
    setState(std::move(currency));
    co_await AppContext::current().secureStore().writeOrThrow(kCurrencyKey, code, QStringLiteral("the currency"));
}

QString CurrencyNotifier::format(Money amount) const
{
    return state().symbol() + u' ' + amountText(amount);
}

QString CurrencyNotifier::amountText(Money amount)
{
    // Written from the paisas themselves, so no amount prints a binary rounding artefact.
    const qint64 magnitude = amount.abs().paisas();
    // The sign is written apart from the magnitude, so -50 paisas keeps its minus as "-0.50".
    // Padding to two digits turns -125005 into "-1250.05", not "-1250.5".
    return (amount.isNegative() ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + u'.'
           + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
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

#include "moc_currency_notifier.cpp"
