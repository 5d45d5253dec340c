#pragma once
// Every bank account's balance and money in, read in one pass on the database worker and read
// again whenever the books may have moved them. Until the first answer is in the state holds
// none: no screen shows a balance not yet read as 0.
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"
#include "features/banks/data/bank_rows.h"

namespace tv {

class ProviderScope;

class BankFiguresNotifier : public QueryNotifier<QueryState<bank_rows::Book>> {
    Q_OBJECT
public:
    explicit BankFiguresNotifier(ProviderScope& scope);
};

BankFiguresNotifier& bankFiguresProvider(ProviderScope& scope);

// Logs the rows of a read left out for their unknown direction, when there were any.
void noteUnknownDirections(qint64 count);

} // namespace tv
