#include "ledger_view_query.h"

#include <algorithm>
#include <vector>

namespace tv {

namespace {

QDateTime createdOrDated(const TransactionModel& t)
{
    return t.createdAt.value_or(t.transactionDate);
}

// A number that orders date-times as they compare. Local times (what entries hold) by their
// wall clock, which costs no zone lookup; others by their moment.
qint64 orderKey(const QDateTime& d)
{
    if (d.timeSpec() == Qt::LocalTime && d.isValid())
        return d.date().toJulianDay() * 86'400'000 + d.time().msecsSinceStartOfDay();
    return d.toMSecsSinceEpoch();
}

} // namespace

QString LedgerViewQuery::searchableAmount(Money amount)
{
    const qint64 paisas = amount.paisas();
    const qint64 size = paisas < 0 ? -paisas : paisas;
    QString text = (paisas < 0 ? QStringLiteral("-") : QString()) + QString::number(size / 100) + u'.';
    const qint64 cents = size % 100;
    if (cents == 0)
        return text + u'0';
    text += QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    if (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

QList<LedgerRow> LedgerViewQuery::visibleRows(QList<LedgerRow> rows) const
{
    const QString needle = search.toLower();
    const std::optional<QDateTime> from = startDate ? std::optional(QDateTime(*startDate, QTime(0, 0))) : std::nullopt;
    const std::optional<QDateTime> to = endDate ? std::optional(QDateTime(*endDate, QTime(23, 59, 59))) : std::nullopt;
    const auto dropped = [&](const LedgerRow& r) {
        const TransactionModel& t = r.transaction;
        if (!search.isEmpty() && !t.notes.value_or(QString()).toLower().contains(needle)
            && !searchableAmount(t.amount).contains(search))
            return true;
        if (from && t.transactionDate < *from)
            return true;
        return to && t.transactionDate > *to;
    };
    rows.erase(std::remove_if(rows.begin(), rows.end(), dropped), rows.end());

    // Dates turned into numbers once: comparing date-times looks their zones up on every call.
    struct Key {
        qint64 date;
        qint64 created;
        qint64 amount;
        int index;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const TransactionModel& t = rows[i].transaction;
        keys.push_back({orderKey(t.transactionDate), orderKey(createdOrDated(t)), t.amount.paisas(), i});
    }
    const auto earlier = [](const Key& a, const Key& b) { return a.date != b.date ? a.date < b.date : a.created < b.created; };
    switch (sort) {
    case LedgerSort::newest:
        std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) { return earlier(b, a); });
        break;
    case LedgerSort::oldest:
        std::stable_sort(keys.begin(), keys.end(), earlier);
        break;
    case LedgerSort::highest:
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.amount > b.amount; });
        break;
    case LedgerSort::lowest:
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.amount < b.amount; });
        break;
    }
    QList<LedgerRow> sorted;
    sorted.reserve(rows.size());
    for (const Key& k : keys)
        sorted.append(std::move(rows[k.index]));
    return sorted;
}

QString LedgerViewQuery::storedText(LedgerSort sort)
{
    switch (sort) {
    case LedgerSort::newest: return QStringLiteral("newest");
    case LedgerSort::oldest: return QStringLiteral("oldest");
    case LedgerSort::highest: return QStringLiteral("highest");
    case LedgerSort::lowest: return QStringLiteral("lowest");
    }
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
