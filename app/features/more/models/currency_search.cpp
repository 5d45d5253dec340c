/*
 * Filters the built-in currency list by a typed query. The answer holds positions, not entries, so
 * a caller must look them up in CurrencyInfo::all().
 */
#include "currency_search.h"

#include "l10n/currency_info.h"

#include <array>

namespace tv {

namespace {

// The four searched texts of every entry, lower-cased once: a keystroke only compares.
struct CurrencySearchTexts {
    std::array<QString, 4> fields;
};

const QList<CurrencySearchTexts>& currencySearchTexts()
{
    // Built on the first call and then kept; it is filled in the order of CurrencyInfo::all(),
    // which is what makes an index here valid there.
    static const QList<CurrencySearchTexts> texts = [] {
        QList<CurrencySearchTexts> all;
        all.reserve(CurrencyInfo::all().size());
        for (const CurrencyInfo& c : CurrencyInfo::all())
            all.append(CurrencySearchTexts{{c.code().toLower(), c.name().toLower(), c.label().toLower(), c.symbol().toLower()}});
        return all;
    }();
    return texts;
}

} // namespace

QList<int> CurrencySearch::matches(const QString& query)
{
    const QString q = query.trimmed().toLower();
    const auto& texts = currencySearchTexts();
    QList<int> kept;
    kept.reserve(texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        if (q.isEmpty()) {
            kept.append(i);
            continue;
        }
        for (const QString& field : texts[i].fields)
            if (field.contains(q)) {
                kept.append(i);
                // One hit is enough: without the break, an entry matching in both code and name
                // would be kept twice.
                break;
            }
    }
    return kept;
}

} // namespace tv
