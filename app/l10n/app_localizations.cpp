#include "app_localizations.h"

#include <QtCore/QLocale>

#include <stdexcept>

namespace tv {

namespace {
// The toolkit's replacement of deprecated ISO 639 codes, as far as it concerns our languages.
QString canonicalLanguage(const QString& code)
{
    return code;
}
} // namespace

bool AppLocalizationsDelegate::isSupported(const AppLocale& locale)
{
    const QString lang = canonicalLanguage(locale.languageCode);
    return lang == QLatin1String("en") || lang == QLatin1String("ur");
}

std::unique_ptr<AppLocalizations> AppLocalizationsDelegate::load(const AppLocale& locale)
{
    const QString lang = canonicalLanguage(locale.languageCode);
    if (lang == QLatin1String("en"))
        return std::make_unique<AppLocalizationsEn>();
    if (lang == QLatin1String("ur"))
        return std::make_unique<AppLocalizationsUr>();
    throw std::invalid_argument(
        QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\".")
            .arg(locale.countryCode.isEmpty() ? locale.languageCode : locale.languageCode + "_" + locale.countryCode)
            .toStdString());
}

AppLocale AppLocalizationsDelegate::toolkitLocale(const AppLocale& locale)
{
    return isSupported(locale) ? locale : AppLocale{};
}

void AppLocalizationsDelegate::applyToToolkit(const AppLocale& locale)
{
    const bool urdu = toolkitLocale(locale).languageCode == QLatin1String("ur");
    QLocale::setDefault(QLocale(urdu ? QLocale::Urdu : QLocale::English, urdu ? QLocale::Pakistan : QLocale::AnyTerritory));
}

} // namespace tv
