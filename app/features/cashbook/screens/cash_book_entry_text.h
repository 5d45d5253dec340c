#pragma once
// How the cash book and its day summary write amounts and entries: grouped amounts with their
// paisas, the tile's title and lines, and the day summary's search and figures.
#include "core/ledger/linked_party_info.h"
#include "features/cashbook/models/cash_entry_model.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <optional>

namespace tv::cash_book_text {

// "1,234.50", "-200.00": always two decimals.
QString grouped(Money amount);
// "1,500", "1,500.50", "-200": the decimals only when there are paisas.
QString short_(Money amount);
// The currency symbol, a blank and the grouped amount.
QString withSymbol(const QString& symbol, Money amount);

// The entry tile: the party's name, else the user's notes, else the direction's name.
QString tileTitle(const CashEntryModel& entry, const std::optional<LinkedPartyInfo>& party, const QString& notes);
// Under the title: the category unless it names a bank, customer or supplier, then the notes
// when the title shows the party's name.
QStringList tileLines(const CashEntryModel& entry, const std::optional<LinkedPartyInfo>& party, const QString& notes);

// The amount as the day summary's search reads it: "1500.0", "12.5", "100.25".
QString searchableAmount(Money amount);
// An empty (or blank) search lists every entry; otherwise the lower-cased text inside the
// category, the description or the amount.
bool matchesDaySearch(const CashEntryModel& entry, const QString& search);

// One day's totals, and the cash in hand at its end corrected by what the history left out.
struct DayFigures {
    int count = 0;
    Money in{};
    Money out{};
    Money net() const { return in - out; }
};
DayFigures dayFigures(const QList<CashEntryModel>& dayEntries);
Money correctedCashInHand(Money closingBalance, Money historyDayNet, const DayFigures& day);

} // namespace tv::cash_book_text
