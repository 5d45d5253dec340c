#pragma once
// A bank account's movements are the cash-book entries that belong to it: those naming it as
// their party, and those that name it only in their category ("Bank — HBL", as vouchers post
// them). Its balance is its opening balance moved by them.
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

class BankLedger {
public:
    // The name entries match the account by: its bank name trimmed and in lower case; empty for
    // an account not in the list.
    static QString matchName(const QString& bankId, const QList<BankAccountModel>& banks);
    static bool belongsTo(const CashEntryModel& entry, const QString& bankId, const QString& matchName);
    // In the order of the combined list (newest first).
    static QList<CashEntryModel> entriesOf(const QString& bankId, const QList<BankAccountModel>& banks,
                                           const QList<CashEntryModel>& combined);
    // The cached opening balance; 0 for an id not in the list.
    static Money openingOf(const QString& bankId, const QList<BankAccountModel>& banks);
    // Opening balance plus money in minus money out.
    static Money balance(Money opening, const QList<CashEntryModel>& entries);
    // Newest first; the first line's running balance is the current balance.
    static QList<BankStatementLine> statement(Money opening, const QList<CashEntryModel>& entries);
    // Every listed account's balance by id (an account without id under the empty id).
    static QHash<QString, Money> balances(const QList<BankAccountModel>& banks, const QList<CashEntryModel>& combined);
    // Both totals 0 while the list has not loaded.
    static BankNetBalance net(const std::optional<QList<BankAccountModel>>& banks, const QList<CashEntryModel>& combined);
};

} // namespace tv
