#include "translate.h"

#include "core/app_context.h"
#include "locale_notifier.h"
#include "translation_dictionaries.h"

#include <algorithm>

namespace tv {

namespace {

// Keys sorted longest first, for the replacement inside longer texts.
struct ReplacementOrder {
    QList<const l10n::DictionaryEntry*> entries;
    explicit ReplacementOrder(const QList<l10n::DictionaryEntry>& dict)
    {
        for (const auto& e : dict)
            entries.append(&e);
        std::stable_sort(entries.begin(), entries.end(),
                         [](auto* a, auto* b) { return a->key.size() > b->key.size(); });
    }
};

QString lookup(const QList<l10n::DictionaryEntry>& dict, const ReplacementOrder& order, const QString& text)
{
    for (const auto& e : dict)
        if (e.key == text)
            return e.value;

    const QString folded = text.trimmed().toLower();
    for (const auto& e : dict)
        if (e.key.trimmed().toLower() == folded)
            return e.value;

    // A later, shorter key may match again inside what an earlier replacement produced.
    QString out = text;
    for (const auto* e : order.entries)
        if (out.contains(e->key))
            out.replace(e->key, e->value);
    return out;
}

} // namespace

QString translate(const AppLocale& locale, const QString& text)
{
    if (locale.isRomanUrdu()) {
        static const ReplacementOrder order(l10n::romanUrduDictionary());
        return lookup(l10n::romanUrduDictionary(), order, text);
    }
    if (locale.isUrdu()) {
        static const ReplacementOrder order(l10n::urduDictionary());
        return lookup(l10n::urduDictionary(), order, text);
    }
    return text;
}

QString translate(const QString& text)
{
    if (!AppContext::hasCurrent())
        return text;
    return translate(localeProvider().state(), text);
}

} // namespace tv
