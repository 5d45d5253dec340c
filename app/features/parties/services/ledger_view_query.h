#pragma once
// Which entries a party's ledger screen lists and in what order: a search in the raw notes or the
// amount, a date range and a sort. The running balances stay those of the whole ledger.
#include "features/ledger/services/party_ledger.h"

#include <QtCore/QDate>

#include <optional>

namespace tv {

enum class LedgerSort { newest, oldest, highest, lowest };

struct LedgerViewQuery {
    QString search{};
    std::optional<QDate> startDate{};
    std::optional<QDate> endDate{};
    LedgerSort sort = LedgerSort::newest;

    // Dates or an order other than "newest" are set (the search does not count).
    bool narrows() const { return startDate || endDate || sort != LedgerSort::newest; }
    // The listed rows, from the ledger's rows newest first.
    QList<LedgerRow> visibleRows(QList<LedgerRow> rows) const;

    // The amount as a plain decimal with at least one digit after the point ("500.0",
    // "2500.75"), as the search matches it.
    static QString searchableAmount(Money amount);
    // "newest", "oldest", "highest", "lowest" and their sheet labels.
    static QString storedText(LedgerSort sort);
    static QString label(LedgerSort sort);
};

} // namespace tv
