#include "translate.h"

#include "core/app_context.h"
#include "locale_notifier.h"
#include "translation_dictionaries.h"

#include <QtCore/QHash>

#include <algorithm>

namespace tv {

namespace {

// A dictionary made ready for lookup: its exact and case-folded keys indexed (the first entry of
// a key wins, as the order of the dictionary says), and its keys longest first for the
// replacement inside longer texts.
struct Lookup {
    QHash<QString, QString> exact;
    QHash<QString, QString> folded;
    QList<const l10n::DictionaryEntry*> longestFirst;

    explicit Lookup(const QList<l10n::DictionaryEntry>& dict)
    {
        for (const auto& e : dict) {
            if (!exact.contains(e.key))
                exact.insert(e.key, e.value);
            const QString key = e.key.trimmed().toLower();
            if (!folded.contains(key))
                folded.insert(key, e.value);
            longestFirst.append(&e);
        }
        std::stable_sort(longestFirst.begin(), longestFirst.end(), [](auto* a, auto* b) { return a->key.size() > b->key.size(); });
    }

    QString operator()(const QString& text) const
    {
        if (const auto it = exact.constFind(text); it != exact.constEnd())
            return *it;
        if (const auto it = folded.constFind(text.trimmed().toLower()); it != folded.constEnd())
            return *it;
        // A later, shorter key may match again inside what an earlier replacement produced.
        QString out = text;
        for (const auto* e : longestFirst) {
            if (!out.contains(e->key))
                continue;
            if (e->key.size() < kWholeWordsBelow)
                replaceWholeWords(out, e->key, e->value);
            else
                out.replace(e->key, e->value);
        }
        return out;
    }

    // Keys this short ("OK", "To", "Dr") stand inside too many other words ("BOOK", "Total",
    // "Drive"): they are replaced only where they stand as words of their own.
    static constexpr qsizetype kWholeWordsBelow = 4;

    static void replaceWholeWords(QString& text, const QString& key, const QString& value)
    {
        const auto isWordChar = [](QChar c) { return c.isLetterOrNumber(); };
        for (qsizetype at = text.indexOf(key); at >= 0; at = text.indexOf(key, at)) {
            const qsizetype end = at + key.size();
            const bool whole = (at == 0 || !isWordChar(text[at - 1])) && (end == text.size() || !isWordChar(text[end]));
            if (!whole) {
                at = end;
                continue;
            }
            text.replace(at, key.size(), value);
            at += value.size();
        }
    }
};

} // namespace

QString translate(const AppLocale& locale, const QString& text)
{
    if (locale.isRomanUrdu()) {
        static const Lookup roman(l10n::romanUrduDictionary());
        return roman(text);
    }
    if (locale.isUrdu()) {
        static const Lookup urdu(l10n::urduDictionary());
        return urdu(text);
    }
    return text;
}

QString translate(const QString& text)
{
    if (!AppContext::hasCurrent())
        return text;
    return translate(localeProvider().state(), text);
}

AppLocale shownLocale()
{
    return AppContext::hasCurrent() ? localeProvider().state() : AppLocale{};
}

QString translateLabel(const QString& text)
{
    return translate(text).replace(u'&', QStringLiteral("&&"));
}

} // namespace tv
