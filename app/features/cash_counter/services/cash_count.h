#pragma once
// One count of a till by denomination, while the counter is open: the counts, the values added
// for this count, and the totals and the chat summary of the values listed for the currency.
// Counts are kept by kind and value, not by currency: a count of the 100 note stays when another
// currency with a 100 note is chosen, and a value not listed now counts in no total.
#include "features/cash_counter/models/cash_currency.h"
#include "features/cash_counter/services/comma_placement.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>

namespace tv {

enum class DenominationKind { note, coin };

class CashCount {
public:
    static constexpr qint64 kLargestCount = 999'999'999;
    static inline const QString kFirstTitle = QStringLiteral("Cash Calculation 1");

    QString title = kFirstTitle;
    CashCurrency currency = defaultCashCurrency();
    bool showRare = false;
    CommaPlacement placement = CommaPlacement::international;

    qint64 count(DenominationKind kind, const Denomination& value) const;
    // Never below 0, nor above kLargestCount.
    void setCount(DenominationKind kind, const Denomination& value, qint64 count);
    // Every count, of values listed now or not; the title, currency and added values stay.
    void resetCounts() { m_counts.clear(); }
    // Adds a value for this count; false when it is listed already.
    bool addValue(DenominationKind kind, const Denomination& value);

    // The currency's values, its rare ones while they are shown, then the added ones; each value
    // once (the first written form wins), largest first.
    QList<Denomination> listed(DenominationKind kind) const;
    Money total(DenominationKind kind) const;
    Money grandTotal() const { return total(DenominationKind::note) + total(DenominationKind::coin); }

    // "<symbol> <amount>".
    QString money(Money amount) const;
    // The text copied for a chat, each line ending in a line break.
    QString summary(const QDateTime& at) const;

    // The key of a count: "note:500", "coin:0.25".
    static QString keyOf(DenominationKind kind, const Denomination& value);

private:
    QHash<QString, qint64> m_counts;
    QList<Denomination> m_addedNotes;
    QList<Denomination> m_addedCoins;
};

// A value list as typed in the currency dialogs: cut at every ",", each piece read as a value;
// pieces that give none are dropped, the rest kept in the order typed, repeats included.
QList<Denomination> parseDenominationList(const QString& text);
// The list as the dialogs show it: "500, 100, 50".
QString denominationListText(const QList<Denomination>& values);

} // namespace tv
