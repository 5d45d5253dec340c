#pragma once
// The combined cash list of the active business, rebuilt whenever the cash book, the ledger or
// the party names change.
#include "core/providers/derived_value.h"
#include "features/cashbook/models/cash_entry_model.h"

namespace tv {

class ProviderScope;

class CombinedCashEntriesNotifier : public DerivedValue<QList<CashEntryModel>> {
    Q_OBJECT
public:
    explicit CombinedCashEntriesNotifier(ProviderScope& scope, QObject* parent = nullptr);
};

CombinedCashEntriesNotifier& combinedCashEntriesProvider(ProviderScope& scope);

} // namespace tv
