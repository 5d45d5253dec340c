#pragma once
// A bank account's movements are the cash-book entries that belong to it: those naming it as
// their party, and those without any party that name it only in their category ("Bank — HBL", as
// vouchers post them) when no other account has that name. Its balance is its opening balance
// moved by them. The same rule over the stored rows is bank_row_rule's SQL; this one serves
// lists already in memory.
#include "features/banks/models/bank_account_model.h"
#include "features/cashbook/models/cash_entry_model.h"

#include <QtCore/QHash>
#include <QtCore/QList>

#include <optional>

namespace tv {

struct BankStatementLine {
    CashEntryModel entry;
    // The account's balance after this entry.
    Money runningBalance;
    bool operator==(const BankStatementLine&) const = default;
};

struct BankNetBalance {
    // The balances of all accounts together.
    Money totalBalance{};
    // Every account's money in together.
    Money totalCashIn{};
    bool operator==(const BankNetBalance&) const = default;
};

// The accounts as entries are matched against them, made once for a whole list.
class BankNames {
public:
    explicit BankNames(const QList<BankAccountModel>& banks);
    // The account the entry belongs to, or none for a till entry (or one naming a customer or
    // supplier). An entry of party type "bank" belongs to the id it names, listed or not, and to
    // none without one.
    std::optional<QString> accountOf(const CashEntryModel& entry) const;

private:
    // Trimmed lower-case names with the ids of the accounts that bear them.
    QList<std::pair<QString, QString>> m_names;
};

class BankLedger {
public:
    static bool belongsTo(const CashEntryModel& entry, const QString& bankId, const BankNames& names);
    // In the order of the list given (newest first).
    static QList<CashEntryModel> entriesOf(const QString& bankId, const QList<BankAccountModel>& banks,
                                           const QList<CashEntryModel>& combined);
    // The cached opening balance; 0 for an id not in the list.
    static Money openingOf(const QString& bankId, const QList<BankAccountModel>& banks);
    // Opening balance plus money in minus money out.
    static Money balance(Money opening, const QList<CashEntryModel>& entries);
    // Newest first; the first line's running balance is the current balance. Entries of one
    // moment keep the order they were created in.
    static QList<BankStatementLine> statement(Money opening, const QList<CashEntryModel>& entries);
    // Every listed account's balance by id (an account without id under the empty id), in one
    // pass over the entries.
    static QHash<QString, Money> balances(const QList<BankAccountModel>& banks, const QList<CashEntryModel>& combined);
    // Both totals 0 while the list has not loaded.
    static BankNetBalance net(const std::optional<QList<BankAccountModel>>& banks, const QList<CashEntryModel>& combined);
};

} // namespace tv
