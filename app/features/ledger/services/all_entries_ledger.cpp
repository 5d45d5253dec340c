#include "all_entries_ledger.h"

#include "core/ledger/party_link_helper.h"

#include <algorithm>
#include <limits>

namespace tv {

namespace {

// Between the three searched texts, so a search never matches across two of them.
constexpr char16_t kApart = u'\u0001';

bool present(const std::optional<QString>& id)
{
    return id && !id->isEmpty();
}

} // namespace

bool AllEntriesLedger::isMoneyGot(const TransactionModel& entry)
{
    return entry.subType == TransactionSubType::paymentReceived || entry.subType == TransactionSubType::debitEntry
        || entry.type == TransactionType::income;
}

QString AllEntriesLedger::amountSearchText(Money amount)
{
    const qint64 p = amount.paisas();
    const qint64 whole = p / 100;
    const qint64 cents = p < 0 ? -(p % 100) : p % 100;
    QString text = p < 0 && whole == 0 ? QStringLiteral("-0") : QString::number(whole);
    if (cents == 0)
        return text + QStringLiteral(".0");
    if (cents % 10 == 0)
        return text + u'.' + QString::number(cents / 10);
    return text + u'.' + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

void AllEntriesLedger::setEntries(const QList<TransactionModel>& entries, const Names& names, const LinkOf& linkOf)
{
    QList<Prepared> prepared;
    prepared.reserve(entries.size());
    for (const TransactionModel& t : entries) {
        Prepared p;
        p.transaction = t;
        p.at = t.transactionDate.toMSecsSinceEpoch();
        p.got = isMoneyGot(t);
        p.hasCustomer = present(t.customerId);
        p.hasSupplier = present(t.supplierId);
        const std::optional<LinkedPartyInfo> link = linkOf ? linkOf(t) : std::nullopt;
        p.linkType = link ? link->type : QString();
        const QString userNote = PartyLinkHelper::cleanUserNotes(t.notes);

        const QString customerName = p.hasCustomer ? names.customers.value(*t.customerId) : QString();
        const QString supplierName = p.hasSupplier ? names.suppliers.value(*t.supplierId) : QString();
        if (p.hasCustomer && names.customers.contains(*t.customerId))
            p.partyName = customerName;
        else if (p.hasSupplier && names.suppliers.contains(*t.supplierId))
            p.partyName = supplierName;
        else if (link && !link->name.isEmpty())
            p.partyName = link->name;
        else if (!userNote.isEmpty())
            p.partyName = userNote;
        else
            p.partyName = kCashEntry;

        if (link && link->name.trimmed().toLower() != p.partyName.trimmed().toLower())
            p.badge = link;
        if (!userNote.isEmpty() && userNote != p.partyName)
            p.noteLine = userNote;

        // The search name is taken before the badge rule, so it may differ from the shown name.
        if (link)
            p.searchName = link->name.toLower();
        else if (p.hasCustomer)
            p.searchName = customerName.toLower();
        else if (p.hasSupplier)
            p.searchName = supplierName.toLower();
        p.notes = t.notes.value_or(QString()).toLower();
        p.amountText = amountSearchText(t.amount);
        p.haystack = p.searchName + kApart + p.notes + kApart + p.amountText;
        p.notesNameBank = p.notes.contains(QLatin1String("bank")) || p.notes.contains(QLatin1String("jazzcash"))
            || p.notes.contains(QLatin1String("easypaisa"));
        prepared.append(std::move(p));
    }
    // Oldest first; the combined list comes newest first, so a stable sort keeps equal times as they came.
    std::stable_sort(prepared.begin(), prepared.end(), [](const Prepared& a, const Prepared& b) { return a.at < b.at; });
    m_entries = std::move(prepared);
    apply();
}

void AllEntriesLedger::setFilter(const AllEntriesFilter& filter)
{
    m_filter = filter;
    apply();
}

bool AllEntriesLedger::passes(const Prepared& p, const QString& needle, qint64 from, qint64 to) const
{
    switch (m_filter.party) {
    case EntryPartyFilter::all:
        break;
    case EntryPartyFilter::customer:
        if (!p.hasCustomer && p.linkType != LinkedPartyInfo::kCustomer)
            return false;
        break;
    case EntryPartyFilter::supplier:
        if (!p.hasSupplier && p.linkType != LinkedPartyInfo::kSupplier)
            return false;
        break;
    case EntryPartyFilter::bank:
        if (p.linkType != LinkedPartyInfo::kBank && !p.notesNameBank)
            return false;
        break;
    case EntryPartyFilter::cash:
        if (p.hasCustomer || p.hasSupplier || !p.linkType.isEmpty())
            return false;
        break;
    }
    if (p.at < from || p.at > to)
        return false;
    if (needle.isEmpty())
        return true;
    // A typed separator could bridge two texts; then each is searched on its own.
    if (needle.contains(kApart))
        return p.searchName.contains(needle) || p.notes.contains(needle) || p.amountText.contains(needle);
    return p.haystack.contains(needle);
}

void AllEntriesLedger::apply()
{
    // The start day from its midnight; the end day up to 23:59:59 without milliseconds.
    const qint64 from = m_filter.startDate ? QDateTime(*m_filter.startDate, QTime(0, 0)).toMSecsSinceEpoch()
                                           : std::numeric_limits<qint64>::min();
    const qint64 to = m_filter.endDate ? QDateTime(*m_filter.endDate, QTime(23, 59, 59)).toMSecsSinceEpoch()
                                       : std::numeric_limits<qint64>::max();
    const QString needle = m_filter.searchText.toLower();
    m_listed.clear();
    m_running.clear();
    m_totalGot = {};
    m_totalGave = {};
    Money balance;
    for (int i = 0; i < m_entries.size(); ++i) {
        const Prepared& p = m_entries[i];
        if (!passes(p, needle, from, to))
            continue;
        if (p.got) {
            balance += p.transaction.amount;
            m_totalGot += p.transaction.amount;
        } else {
            balance -= p.transaction.amount;
            m_totalGave += p.transaction.amount;
        }
        m_listed.append(i);
        m_running.append(balance);
    }
}

AllEntriesRow AllEntriesLedger::row(int index) const
{
    const Prepared& p = at(index);
    return {p.transaction, runningBalanceAt(index), p.partyName, p.badge, p.got};
}

QList<AllEntriesRow> AllEntriesLedger::rows() const
{
    QList<AllEntriesRow> out;
    out.reserve(rowCount());
    for (int i = 0; i < rowCount(); ++i)
        out.append(row(i));
    return out;
}

std::optional<QDateTime> AllEntriesLedger::oldestDate() const
{
    if (m_listed.isEmpty())
        return std::nullopt;
    return m_entries[m_listed.first()].transaction.transactionDate;
}

EntryPeriod AllEntriesLedger::reportPeriod(bool forPrint, const QDateTime& now) const
{
    const QDateTime monthBack = now.addDays(-30);
    EntryPeriod period;
    period.end = m_filter.endDate ? QDateTime(*m_filter.endDate, QTime(0, 0)) : now;
    if (m_filter.startDate)
        period.start = QDateTime(*m_filter.startDate, QTime(0, 0));
    else if (!forPrint && oldestDate())
        period.start = *oldestDate();
    else
        period.start = monthBack;
    return period;
}

} // namespace tv
