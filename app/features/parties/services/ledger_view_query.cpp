/*
 * Narrows a ledger's rows by search and dates, then orders what is left. visibleRows works on its
 * own copy, so the caller's list and the balances in its rows stay as they were. The text
 * functions turn amounts and sort choices into strings.
 */
#include "ledger_view_query.h"

#include <algorithm>

namespace tv {

namespace {

QDateTime createdOrDated(const TransactionModel& t)
{
    return t.createdAt.value_or(t.transactionDate);
}

} // namespace

QString LedgerViewQuery::searchableAmount(Money amount)
{
    const qint64 paisas = amount.paisas();
    // The sign is put in front by hand because integer division would lose it: -5 paisas gives 0
    // units, yet the text must be "-0.05".
    const qint64 size = paisas < 0 ? -paisas : paisas;
    QString text = (paisas < 0 ? QStringLiteral("-") : QString()) + QString::number(size / 100) + u'.';
    const qint64 cents = size % 100;
    if (cents == 0)
        return text + u'0';
    // Padding keeps 5 cents as "05"; a closing zero is then cut, so 50050 paisas reads "500.5".
    text += QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    if (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

QList<LedgerRow> LedgerViewQuery::visibleRows(QList<LedgerRow> rows) const
{
    const QString needle = search.toLower();
    // The range runs from 00:00:00 on the start date to 23:59:59 on the end date, and a missing
    // date leaves that side open.
    const std::optional<QDateTime> from = startDate ? std::optional(QDateTime(*startDate, QTime(0, 0))) : std::nullopt;
    const std::optional<QDateTime> to = endDate ? std::optional(QDateTime(*endDate, QTime(23, 59, 59))) : std::nullopt;
    const auto dropped = [&](const LedgerRow& r) {
        const TransactionModel& t = r.transaction;
        // A match in either the notes or the amount keeps the row. Amounts carry no thousands
        // separators, so "2500" finds 2500.75 but "2,500" does not.
        if (!search.isEmpty() && !t.notes.value_or(QString()).toLower().contains(needle)
            && !searchableAmount(t.amount).contains(search))
            return true;
        if (from && t.transactionDate < *from)
            return true;
        return to && t.transactionDate > *to;
    };
    rows.erase(std::remove_if(rows.begin(), rows.end(), dropped), rows.end());

    const auto byDate = [](const LedgerRow& a, const LedgerRow& b) {
        const TransactionModel& x = a.transaction;
        const TransactionModel& y = b.transaction;
        if (x.transactionDate != y.transactionDate)
            return x.transactionDate < y.transactionDate;
        return createdOrDated(x) < createdOrDated(y);
    };
    switch (sort) {
    case LedgerSort::newest:
        // Swapping the arguments reverses the order while equal rows still compare as equal, as a
        // sort needs; stable sorting then leaves them in their incoming order.
        std::stable_sort(rows.begin(), rows.end(), [&](const LedgerRow& a, const LedgerRow& b) { return byDate(b, a); });
        break;
    case LedgerSort::oldest:
        std::stable_sort(rows.begin(), rows.end(), byDate);
        break;
    case LedgerSort::highest:
        std::stable_sort(rows.begin(), rows.end(), [](const LedgerRow& a, const LedgerRow& b) { return a.transaction.amount > b.transaction.amount; });
        break;
    case LedgerSort::lowest:
        std::stable_sort(rows.begin(), rows.end(), [](const LedgerRow& a, const LedgerRow& b) { return a.transaction.amount < b.transaction.amount; });
        break;
    }
    return rows;
}

QString LedgerViewQuery::storedText(LedgerSort sort)
{
    switch (sort) {
    case LedgerSort::newest: return QStringLiteral("newest");
    case LedgerSort::oldest: return QStringLiteral("oldest");
    case LedgerSort::highest: return QStringLiteral("highest");
    case LedgerSort::lowest: return QStringLiteral("lowest");
    }
    // Reached only by a value outside the enum, which is stored as the default order.
    return QStringLiteral("newest");
}

QString LedgerViewQuery::label(LedgerSort sort)
{
    switch (sort) {
    case LedgerSort::newest: return QStringLiteral("Date: Newest First");
    case LedgerSort::oldest: return QStringLiteral("Date: Oldest First");
    case LedgerSort::highest: return QStringLiteral("Amount: Highest to Lowest");
    case LedgerSort::lowest: return QStringLiteral("Amount: Lowest to Highest");
    }
    return {};
}

} // namespace tv
