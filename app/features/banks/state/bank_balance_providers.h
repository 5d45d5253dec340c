#pragma once
// A bank account's entries, balance and statement, one notifier per account id, and the totals
// over all accounts; each follows the combined cash list and the bank list.
#include "core/providers/derived_value.h"
#include "features/banks/services/bank_ledger.h"

namespace tv {

class ProviderScope;

class BankTransactionsNotifier : public DerivedValue<QList<CashEntryModel>> {
    Q_OBJECT
public:
    using DerivedValue::DerivedValue;
};

class BankBalanceNotifier : public DerivedValue<Money> {
    Q_OBJECT
public:
    using DerivedValue::DerivedValue;
};

class BankStatementNotifier : public DerivedValue<QList<BankStatementLine>> {
    Q_OBJECT
public:
    using DerivedValue::DerivedValue;
};

class BankNetBalanceNotifier : public DerivedValue<BankNetBalance> {
    Q_OBJECT
public:
    using DerivedValue::DerivedValue;
};

BankTransactionsNotifier& bankTransactionsProvider(ProviderScope& scope, const QString& bankId);
BankBalanceNotifier& bankBalanceProvider(ProviderScope& scope, const QString& bankId);
BankStatementNotifier& bankTransactionsWithRunningBalanceProvider(ProviderScope& scope, const QString& bankId);
BankNetBalanceNotifier& bankNetBalanceProvider(ProviderScope& scope);

} // namespace tv
