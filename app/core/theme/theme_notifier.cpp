#include "theme_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/services/preferences.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"

namespace tv {

namespace {
const QString kKey = QStringLiteral("app_theme_mode");

std::optional<ThemeType> parse(const std::optional<QString>& text)
{
    if (text == QLatin1String("light"))
        return ThemeType::light;
    if (text == QLatin1String("dark"))
        return ThemeType::dark;
    return std::nullopt;
}
} // namespace

ThemeNotifier::ThemeNotifier(QObject* parent) : StateNotifier(ThemeType::dark, parent)
{
    startDetached(loadTheme());
}

QCoro::Task<> ThemeNotifier::loadTheme()
{
    try {
        if (auto t = parse(AppContext::current().preferences().getString(kKey))) {
            setState(*t);
            co_return;
        }
        QPointer self(this);
        const auto stored = co_await AppContext::current().secureStore().read(kKey);
        if (self && stored.ok())
            if (auto t = parse(stored.value))
                setState(*t);
    } catch (...) {
        // An unreadable store leaves the theme dark.
    }
}

QCoro::Task<> ThemeNotifier::changeTheme(ThemeType theme)
{
    setState(theme);
    const QString text = theme == ThemeType::dark ? QStringLiteral("dark") : QStringLiteral("light");
    try {
        AppContext::current().preferences().setValue(kKey, text);
    } catch (...) {
    }
    try {
        co_await AppContext::current().secureStore().write(kKey, text);
    } catch (...) {
    }
}

ThemeNotifier& themeProvider(ProviderScope& scope)
{
    return scope.get<ThemeNotifier>([] { return new ThemeNotifier; }, KeepAlive::yes);
}

ThemeNotifier& themeProvider()
{
    return themeProvider(AppContext::current().scope());
}

bool isDarkProvider(ProviderScope& scope)
{
    return themeProvider(scope).state() == ThemeType::dark;
}

bool isDarkProvider()
{
    return isDarkProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_theme_notifier.cpp"
