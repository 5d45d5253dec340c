#pragma once
// The currency sheet's search: which of the built-in currencies a typed query keeps.
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class CurrencySearch {
public:
    // The positions in CurrencyInfo::all() of the entries whose code, name, label or symbol
    // holds the trimmed query in any letter case, in list order; every entry for a blank query.
    static QList<int> matches(const QString& query);
};

} // namespace tv
