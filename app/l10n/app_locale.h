#pragma once
// The interface language as the application holds it: a language code and an optional country.
// Roman Urdu is English with the country "ROMAN", so the toolkit's own texts stay English.
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

struct AppLocale {
    QString languageCode = QStringLiteral("en");
    QString countryCode;

    bool operator==(const AppLocale&) const = default;

    bool isRomanUrdu() const;
    bool isUrdu() const;
    bool isRightToLeft() const { return isUrdu(); }

    // "ur_roman" and "roman" give Roman Urdu; any other text is taken as the language code.
    static AppLocale fromCode(const QString& code);
};

// A language the user can choose: the code stored for it and its name, written the same in
// every language so that anyone finds their own.
struct LanguageChoice {
    QString code;
    QString name;
};
// English, Urdu and Roman Urdu, in the order the choosers list them.
const QList<LanguageChoice>& languageChoices();
// The code of the choice the locale is.
QString codeOf(const AppLocale& locale);

} // namespace tv
