/*
 * Keeps the interface language. It starts as a default AppLocale, and the constructor begins a
 * read of the secure store that replaces it, with "en" when nothing is stored. A change is
 * published first and written afterwards.
 */
#include "locale_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"

namespace tv {

namespace {
const QString kLanguageKey = QStringLiteral("selected_language_code");
}

LocaleNotifier::LocaleNotifier(QObject* parent) : StateNotifier(AppLocale{}, parent)
{
    startDetached(loadSaved());
}

QCoro::Task<> LocaleNotifier::loadSaved()
{
    // Turns null if the notifier is destroyed during the read, so the resumed coroutine doesn't
    // touch a dead object.
    QPointer self(this);
    const auto stored = co_await AppContext::current().secureStore().readOrThrow(kLanguageKey, QStringLiteral("the language"));
    if (self)
        setState(AppLocale::fromCode(stored.value_or(QStringLiteral("en"))));
}

QCoro::Task<> LocaleNotifier::setLocale(QString code)
{
    setState(AppLocale::fromCode(code));
    co_await AppContext::current().secureStore().writeOrThrow(kLanguageKey, code, QStringLiteral("the language"));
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

#include "moc_locale_notifier.cpp"
