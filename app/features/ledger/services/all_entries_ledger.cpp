#include "all_entries_ledger.h"

#include "core/ledger/party_link_helper.h"

#include <algorithm>
#include <numeric>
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

struct AllEntriesLedger::Book {
    // The list as it was handed over (shared, not copied), and its entries prepared, oldest first.
    QList<TransactionModel> source;
    QList<Prepared> entries;
    // Every entry's search name, notes and amount text, lower-cased, one after the other: entry
    // i's texts start at starts[i], its three texts apart by kApart. One scan finds a search.
    QString text;
    QList<qsizetype> starts;
};

std::shared_ptr<const AllEntriesLedger::Book> AllEntriesLedger::prepare(const QList<TransactionModel>& entries,
                                                                       const Names& names, const LinkOf& linkOf)
{
    struct Texts {
        QString searchName;
        QString notes;
        QString amount;
    };
    QList<Prepared> prepared;
    QList<Texts> texts;
    prepared.reserve(entries.size());
    texts.reserve(entries.size());
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const TransactionModel& t = entries[index];
        Prepared p;
        Texts text;
        p.source = index;
        p.amount = t.amount;
        p.at = t.transactionDate.toMSecsSinceEpoch();
        p.hasCustomer = present(t.customerId);
        p.hasSupplier = present(t.supplierId);
        const std::optional<LinkedPartyInfo> link = linkOf ? linkOf(t) : std::nullopt;
        p.linkType = link ? link->type : QString();
        // A party's entry takes its column, and counts in what is owed, by the ledger's rule for
        // that kind of party; money without a party by whether it came in.
        std::optional<PartyKind> kind;
        QString partyId;
        if (p.hasCustomer || p.hasSupplier) {
            kind = p.hasCustomer ? PartyKind::customer : PartyKind::supplier;
            partyId = p.hasCustomer ? *t.customerId : *t.supplierId;
        } else if (link && (link->type == LinkedPartyInfo::kCustomer || link->type == LinkedPartyInfo::kSupplier)) {
            kind = link->type == LinkedPartyInfo::kCustomer ? PartyKind::customer : PartyKind::supplier;
            partyId = link->id ? *link->id : QStringLiteral("name:") + link->name.trimmed().toLower();
        }
        if (kind) {
            p.partyKey = (*kind == PartyKind::customer ? QStringLiteral("c:") : QStringLiteral("s:")) + partyId;
            p.owed = owedToBusiness(*kind, t.signedAmount());
            p.got = ledgerColumn(*kind, t.subType, false) == LedgerColumn::got;
        } else {
            p.got = isMoneyGot(t);
        }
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
            text.searchName = link->name.toLower();
        else if (p.hasCustomer)
            text.searchName = customerName.toLower();
        else if (p.hasSupplier)
            text.searchName = supplierName.toLower();
        text.notes = t.notes.value_or(QString()).toLower();
        text.amount = amountSearchText(t.amount);
        p.notesNameBank = text.notes.contains(QLatin1String("bank")) || text.notes.contains(QLatin1String("jazzcash"))
            || text.notes.contains(QLatin1String("easypaisa"));
        prepared.append(std::move(p));
        texts.append(std::move(text));
    }
    // Oldest first; the combined list comes newest first, so a stable sort keeps equal times as they came.
    QList<qsizetype> order(prepared.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return prepared[a].at < prepared[b].at; });
    auto book = std::make_shared<Book>();
    book->source = entries;
    book->entries.reserve(prepared.size());
    book->starts.reserve(prepared.size());
    for (const qsizetype i : order) {
        book->starts.append(book->text.size());
        book->text += texts[i].searchName;
        book->text += kApart;
        book->text += texts[i].notes;
        book->text += kApart;
        book->text += texts[i].amount;
        book->text += kApart;
        book->entries.append(std::move(prepared[i]));
    }
    return book;
}

void AllEntriesLedger::setBook(std::shared_ptr<const Book> book)
{
    m_book = std::move(book);
    apply();
}

void AllEntriesLedger::setEntries(const QList<TransactionModel>& entries, const Names& names, const LinkOf& linkOf)
{
    setBook(prepare(entries, names, linkOf));
}

void AllEntriesLedger::setFilter(const AllEntriesFilter& filter)
{
    m_filter = filter;
    apply();
}

const TransactionModel& AllEntriesLedger::transactionAt(int index) const
{
    return m_book->source[at(index).source];
}

const AllEntriesLedger::Prepared& AllEntriesLedger::at(int index) const
{
    return m_book->entries[m_listed[m_listed.size() - 1 - index]];
}

bool AllEntriesLedger::passes(const Prepared& p, bool searched) const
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
    return searched;
}

void AllEntriesLedger::apply()
{
    m_listed.clear();
    m_running.clear();
    m_totalGot = {};
    m_totalGave = {};
    m_receivable = {};
    m_payable = {};
    if (!m_book)
        return;
    const QList<Prepared>& entries = m_book->entries;
    const qsizetype count = entries.size();
    // The start day from its midnight; the end day up to 23:59:59 without milliseconds.
    const qint64 from = m_filter.startDate ? QDateTime(*m_filter.startDate, QTime(0, 0)).toMSecsSinceEpoch()
                                           : std::numeric_limits<qint64>::min();
    const qint64 to = m_filter.endDate ? QDateTime(*m_filter.endDate, QTime(23, 59, 59)).toMSecsSinceEpoch()
                                       : std::numeric_limits<qint64>::max();
    // Entries are oldest first, so the range is one stretch of them.
    const auto first = std::lower_bound(entries.begin(), entries.end(), from, [](const Prepared& p, qint64 v) { return p.at < v; });
    const auto last = std::upper_bound(entries.begin(), entries.end(), to, [](qint64 v, const Prepared& p) { return v < p.at; });
    const qsizetype begin = first - entries.begin();
    const qsizetype end = std::max(begin, qsizetype(last - entries.begin()));

    const QString needle = m_filter.searchText.toLower();
    const bool searching = !needle.isEmpty();
    if (searching) {
        m_found.fill(false, count);
        const QString& text = m_book->text;
        const QList<qsizetype>& starts = m_book->starts;
        // A search holding the separator matches nothing: no text of an entry contains it.
        qsizetype pos = needle.contains(kApart) || begin >= end ? text.size() : starts[begin];
        const qsizetype stop = end < count ? starts[end] : text.size();
        while (pos < stop) {
            const qsizetype hit = QStringView(text).indexOf(needle, pos);
            if (hit < 0 || hit >= stop)
                break;
            // The entry whose texts hold the hit; the rest of them need no second look.
            const qsizetype i = (std::upper_bound(starts.begin(), starts.end(), hit) - starts.begin()) - 1;
            m_found[i] = true;
            pos = i + 1 < count ? starts[i + 1] : text.size();
        }
    }
    Money balance;
    QHash<QString, Money> owedByParty;
    for (qsizetype i = begin; i < end; ++i) {
        const Prepared& p = entries[i];
        if (!passes(p, !searching || m_found[i]))
            continue;
        if (!p.partyKey.isEmpty())
            owedByParty[p.partyKey] += p.owed;
        if (p.got) {
            balance += p.amount;
            m_totalGot += p.amount;
        } else {
            balance -= p.amount;
            m_totalGave += p.amount;
        }
        m_listed.append(int(i));
        m_running.append(balance);
    }
    // Each party nets its own entries first, as the party lists do: one who owes is receivable,
    // one who is owed payable.
    for (const Money owed : std::as_const(owedByParty))
        (owed.isPositive() ? m_receivable : m_payable) += owed.abs();
}

AllEntriesRow AllEntriesLedger::row(int index) const
{
    const Prepared& p = at(index);
    return {m_book->source[p.source], runningBalanceAt(index), p.partyName, p.badge, p.got};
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
    return m_book->source[m_book->entries[m_listed.first()].source].transactionDate;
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
