#include "bank_ledger.h"

#include <algorithm>

namespace tv {

namespace {

const QString kEmDashPrefix = QStringLiteral("bank \u2014 ");
const QString kHyphenPrefix = QStringLiteral("bank - ");

} // namespace

QString BankLedger::matchName(const QString& bankId, const QList<BankAccountModel>& banks)
{
    for (const BankAccountModel& b : banks)
        if (b.idOrEmpty() == bankId)
            return b.bankName.toLower().trimmed();
    return {};
}

bool BankLedger::belongsTo(const CashEntryModel& e, const QString& bankId, const QString& name)
{
    if (e.partyType == CashEntryModel::kBank && e.partyId.value_or(QString()) == bankId)
        return true;
    if (name.isEmpty())
        return false;
    const QString category = e.category.value_or(QString()).toLower().trimmed();
    return category == name || category.startsWith(kEmDashPrefix + name) || category.startsWith(kHyphenPrefix + name);
}

QList<CashEntryModel> BankLedger::entriesOf(const QString& bankId, const QList<BankAccountModel>& banks,
                                            const QList<CashEntryModel>& combined)
{
    const QString name = matchName(bankId, banks);
    QList<CashEntryModel> out;
    for (const CashEntryModel& e : combined)
        if (belongsTo(e, bankId, name))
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
    std::stable_sort(oldestFirst.begin(), oldestFirst.end(),
                     [](const CashEntryModel& a, const CashEntryModel& b) { return a.entryDate < b.entryDate; });
    QList<BankStatementLine> out;
    out.reserve(oldestFirst.size());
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
    for (const BankAccountModel& b : banks) {
        const QString id = b.idOrEmpty();
        out.insert(id, balance(b.cachedBalance, entriesOf(id, banks, combined)));
    }
    return out;
}

BankNetBalance BankLedger::net(const std::optional<QList<BankAccountModel>>& banks, const QList<CashEntryModel>& combined)
{
    BankNetBalance net;
    if (!banks)
        return net;
    for (const BankAccountModel& b : *banks) {
        const QList<CashEntryModel> entries = entriesOf(b.idOrEmpty(), *banks, combined);
        net.totalBalance += balance(b.cachedBalance, entries);
        for (const CashEntryModel& e : entries)
            if (e.isCashIn())
                net.totalCashIn += e.amount;
    }
    return net;
}

} // namespace tv
