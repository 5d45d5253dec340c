#pragma once
#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>

namespace tv {

class ProviderScope;

enum class ThemeType { light, dark };

// The light or dark appearance the user chose; the operating system's setting is never followed.
// Kept under "app_theme_mode" in the preferences and in the secure store.
class ThemeNotifier : public StateNotifier<ThemeType> {
    Q_OBJECT
public:
    explicit ThemeNotifier(QObject* parent = nullptr);

    // Publishes at once; the two stores are written afterwards and their failures ignored.
    QCoro::Task<> changeTheme(ThemeType theme);

private:
    QCoro::Task<> loadTheme();
};

ThemeNotifier& themeProvider(ProviderScope& scope);
ThemeNotifier& themeProvider();
bool isDarkProvider(ProviderScope& scope);
bool isDarkProvider();

} // namespace tv
