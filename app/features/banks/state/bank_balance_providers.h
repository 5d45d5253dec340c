#pragma once
// A bank account's balance and the totals over all accounts, taken from the one read of every
// account's figures; none while that read has not answered yet.
#include "core/providers/derived_value.h"
#include "features/banks/services/bank_ledger.h"

#include <optional>

namespace tv {

class ProviderScope;

class BankBalanceNotifier : public DerivedValue<std::optional<Money>> {
    Q_OBJECT
public:
    using DerivedValue::DerivedValue;
};

class BankNetBalanceNotifier : public DerivedValue<std::optional<BankNetBalance>> {
    Q_OBJECT
public:
    using DerivedValue::DerivedValue;
};

BankBalanceNotifier& bankBalanceProvider(ProviderScope& scope, const QString& bankId);
BankNetBalanceNotifier& bankNetBalanceProvider(ProviderScope& scope);

} // namespace tv
