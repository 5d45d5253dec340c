#include "locale_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"

namespace tv {

namespace {
const QString kKey = QStringLiteral("selected_language_code");
}

LocaleNotifier::LocaleNotifier(QObject* parent) : StateNotifier(AppLocale{}, parent)
{
    startDetached(loadSaved());
}

QCoro::Task<> LocaleNotifier::loadSaved()
{
    QPointer self(this);
    const auto stored = co_await AppContext::current().secureStore().read(kKey);
    if (!self)
        co_return;
    if (!stored.ok())
        throw std::runtime_error(("Reading the language failed: " + stored.error).toStdString());
    setState(AppLocale::fromCode(stored.value.value_or(QStringLiteral("en"))));
}

QCoro::Task<> LocaleNotifier::setLocale(QString code)
{
    setState(AppLocale::fromCode(code));
    const auto written = co_await AppContext::current().secureStore().write(kKey, code);
    if (!written.ok())
        throw std::runtime_error(("Saving the language failed: " + written.error).toStdString());
}

LocaleNotifier& localeProvider(ProviderScope& scope)
{
    return scope.get<LocaleNotifier>([] { return new LocaleNotifier; }, KeepAlive::yes);
}

LocaleNotifier& localeProvider()
{
    return localeProvider(AppContext::current().scope());
}

} // namespace tv
