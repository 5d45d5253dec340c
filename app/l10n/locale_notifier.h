#pragma once
#include "app_locale.h"
#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>

namespace tv {

class ProviderScope;

// The interface language, remembered in the secure store under "selected_language_code".
class LocaleNotifier : public StateNotifier<AppLocale> {
    Q_OBJECT
public:
    explicit LocaleNotifier(QObject* parent = nullptr);

    // Publishes the new locale, then stores the code as given ("en", "ur", "ur_roman").
    QCoro::Task<> setLocale(QString code);

private:
    QCoro::Task<> loadSaved();
};

LocaleNotifier& localeProvider(ProviderScope& scope);
LocaleNotifier& localeProvider();

} // namespace tv
