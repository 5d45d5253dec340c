#include "app_locale.h"

namespace tv {

bool AppLocale::isRomanUrdu() const
{
    return countryCode == QLatin1String("ROMAN") || languageCode == QLatin1String("ur_roman")
        || languageCode == QLatin1String("roman");
}

bool AppLocale::isUrdu() const
{
    return !isRomanUrdu() && languageCode == QLatin1String("ur");
}

AppLocale AppLocale::fromCode(const QString& code)
{
    if (code == QLatin1String("ur_roman") || code == QLatin1String("roman"))
        return {QStringLiteral("en"), QStringLiteral("ROMAN")};
    return {code, {}};
}

const QList<LanguageChoice>& languageChoices()
{
    static const QList<LanguageChoice> choices{
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("ur"), QStringLiteral("اردو (Urdu)")},
        {QStringLiteral("ur_roman"), QStringLiteral("Roman Urdu")},
    };
    return choices;
}

QString codeOf(const AppLocale& locale)
{
    if (locale.isRomanUrdu())
        return QStringLiteral("ur_roman");
    return locale.isUrdu() ? QStringLiteral("ur") : QStringLiteral("en");
}

} // namespace tv
