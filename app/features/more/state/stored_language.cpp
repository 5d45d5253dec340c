/*
 * Reads the interface language code from the secure store under a time limit, and turns a stored
 * code into the name the choosers show.
 */
#include "stored_language.h"

#include "core/services/secure_store.h"
#include "l10n/app_locale.h"

namespace tv {

namespace {
const QString kStoredLanguageKey = QStringLiteral("selected_language_code");
constexpr std::chrono::milliseconds kStoredLanguageLimit{3000};
} // namespace

QString StoredLanguage::nameOf(const QString& storedCode)
{
    const QString code = codeOf(AppLocale::fromCode(storedCode));
    for (const LanguageChoice& choice : languageChoices())
        if (choice.code == code)
            return choice.name;
    return languageChoices().first().name;
}

QCoro::Task<std::optional<QString>> StoredLanguage::readCode()
{
    const auto stored = co_await SecureStore::instance().readWithin(kStoredLanguageKey, kStoredLanguageLimit);
    // An unanswered read gives none, so a caller can tell it from an answered but empty one, which
    // becomes "en".
    if (!stored.answered)
        co_return std::nullopt;
    const QString code = stored.text();
    co_return code.isEmpty() ? QStringLiteral("en") : code;
}

} // namespace tv
