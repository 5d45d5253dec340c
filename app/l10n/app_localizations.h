#pragma once
// The application's localisation classes carry no texts (those come from translate()); the
// delegate decides which languages the toolkit's standard texts and layout direction follow.
#include "app_locale.h"

#include <memory>

namespace tv {

class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;
    virtual QString languageCode() const = 0;
};

class AppLocalizationsEn final : public AppLocalizations {
public:
    QString languageCode() const override { return QStringLiteral("en"); }
};

class AppLocalizationsUr final : public AppLocalizations {
public:
    QString languageCode() const override { return QStringLiteral("ur"); }
};

class AppLocalizationsDelegate {
public:
    // English and Urdu; Roman Urdu through its language "en".
    static bool isSupported(const AppLocale& locale);
    // Throws std::invalid_argument naming the locale for any other language.
    static std::unique_ptr<AppLocalizations> load(const AppLocale& locale);
    static bool shouldReload() { return false; }

    // The locale the toolkit's own texts use: the first supported one when this one is not.
    static AppLocale toolkitLocale(const AppLocale& locale);
    // Makes the toolkit's default locale follow the language (Urdu month and day names, digits
    // as the locale writes them); QLocale() then formats as the user reads.
    static void applyToToolkit(const AppLocale& locale);
};

} // namespace tv
