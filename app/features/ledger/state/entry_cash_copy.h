#pragma once
// The cash-book copy of a ledger entry (the row of the same id in `cash_entries`), read by its id
// from the local file on the database worker, whatever the cash store's list holds.
#include "features/cashbook/models/cash_entry_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace tv {

class AppContext;

namespace entry_cash_copy {

// None when the entry has no live copy (none stored, waiting for its delete, deleted here) or the
// file could not be read (logged): the entry is then edited as one without a copy.
QCoro::Task<std::optional<CashEntryModel>> read(AppContext& context, QString id);

} // namespace entry_cash_copy
} // namespace tv
