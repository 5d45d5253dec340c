/*
 * Matches cash-book entries to bank accounts and adds them up into balances, statements and
 * totals. Matching rests on BankNames, which callers build from the account list before walking
 * the entries. An entry's party decides first, and its category text counts only when no party is
 * named. The sums then start from each account's cached balance and add signed amounts. Nothing is
 * kept between calls, so results are as fresh as the lists passed in.
 */
#include "bank_ledger.h"

#include <algorithm>

namespace tv {

namespace {

// Lower case because accountOf lowers the category before comparing.
const QString kEmDashPrefix = QStringLiteral("bank \u2014 ");
const QString kHyphenPrefix = QStringLiteral("bank - ");

// Both arguments must already be trimmed and lower-cased. After a prefix the name need only start
// the rest, so "bank - hbl cheque 12" matches "hbl", while a category without a prefix must equal
// the name.
bool names(const QString& category, const QString& name)
{
    return category == name || category.startsWith(kEmDashPrefix + name) || category.startsWith(kHyphenPrefix + name);
}

} // namespace

BankNames::BankNames(const QList<BankAccountModel>& banks)
{
    for (const BankAccountModel& b : banks)
        if (b.id)
            m_names.append({b.bankName.trimmed().toLower(), *b.id});
}

std::optional<QString> BankNames::accountOf(const CashEntryModel& e) const
{
    if (e.partyType == CashEntryModel::kBank) {
        if (e.partyId && !e.partyId->isEmpty())
            return e.partyId;
        return std::nullopt;
    }
    // A party id of blanks counts as no party here.
    if (!e.partyId.value_or(QString()).trimmed().isEmpty())
        return std::nullopt;
    const QString category = e.category.value_or(QString()).trimmed().toLower();
    if (category.isEmpty())
        return std::nullopt;
    std::optional<QString> found;
    for (const auto& [name, id] : m_names) {
        // An empty name would otherwise match every category that starts with one of the prefixes.
        if (name.isEmpty() || !names(category, name))
            continue;
        // A name two accounts match is neither's: the row stays a till row.
        if (found)
            return std::nullopt;
        found = id;
    }
    return found;
}

bool BankLedger::belongsTo(const CashEntryModel& e, const QString& bankId, const BankNames& names)
{
    // An entry without an account compares unequal to every id, even an empty one.
    return names.accountOf(e) == bankId;
}

QList<CashEntryModel> BankLedger::entriesOf(const QString& bankId, const QList<BankAccountModel>& banks,
                                            const QList<CashEntryModel>& combined)
{
    const BankNames names(banks);
    QList<CashEntryModel> out;
    for (const CashEntryModel& e : combined)
        if (belongsTo(e, bankId, names))
            out.append(e);
    return out;
}

Money BankLedger::openingOf(const QString& bankId, const QList<BankAccountModel>& banks)
{
    for (const BankAccountModel& b : banks)
        if (b.idOrEmpty() == bankId)
            return b.cachedBalance;
    return {};
}

Money BankLedger::balance(Money opening, const QList<CashEntryModel>& entries)
{
    Money total = opening;
    for (const CashEntryModel& e : entries)
        total += e.signedAmount();
    return total;
}

QList<BankStatementLine> BankLedger::statement(Money opening, const QList<CashEntryModel>& entries)
{
    QList<CashEntryModel> oldestFirst = entries;
    std::stable_sort(oldestFirst.begin(), oldestFirst.end(), [](const CashEntryModel& a, const CashEntryModel& b) {
        if (a.entryDate != b.entryDate)
            return a.entryDate < b.entryDate;
        if (a.createdAt != b.createdAt)
            return a.createdAt < b.createdAt;
        // The id settles equal times, so the running balances do not depend on the input order.
        return a.id < b.id;
    });
    QList<BankStatementLine> out;
    out.reserve(oldestFirst.size());
    // Balances must build up from the oldest entry, and only then is the list turned round:
    // opening 100 with +50 then -30 gives 150, 120, returned as 120, 150.
    Money running = opening;
    for (const CashEntryModel& e : oldestFirst) {
        running += e.signedAmount();
        out.append({e, running});
    }
    std::reverse(out.begin(), out.end());
    return out;
}

QHash<QString, Money> BankLedger::balances(const QList<BankAccountModel>& banks, const QList<CashEntryModel>& combined)
{
    QHash<QString, Money> out;
    for (const BankAccountModel& b : banks)
        out.insert(b.idOrEmpty(), b.cachedBalance);
    const BankNames names(banks);
    for (const CashEntryModel& e : combined)
        if (const std::optional<QString> id = names.accountOf(e))
            if (const auto it = out.find(*id); it != out.end())
                *it += e.signedAmount();
    return out;
}

BankNetBalance BankLedger::net(const std::optional<QList<BankAccountModel>>& banks, const QList<CashEntryModel>& combined)
{
    BankNetBalance net;
    if (!banks)
        return net;
    QHash<QString, bool> listed;
    for (const BankAccountModel& b : *banks) {
        listed.insert(b.idOrEmpty(), true);
        net.totalBalance += b.cachedBalance;
    }
    const BankNames names(*banks);
    for (const CashEntryModel& e : combined) {
        const std::optional<QString> id = names.accountOf(e);
        if (!id || !listed.contains(*id))
            continue;
        net.totalBalance += e.signedAmount();
        if (e.isCashIn())
            net.totalCashIn += e.amount;
    }
    return net;
}

} // namespace tv
