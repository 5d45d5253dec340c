#pragma once
// What the ledger and the cash book share in reading their rows: entries deleted on this device in
// this run stay out of every list, whatever copy (local or backend) has not caught up yet.
#include "features/ledger/state/deleted_entry_ids.h"

#include <QtCore/QList>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>

namespace tv::ledger_rows {

// Whether a row is one deleted on this device in this run: a copy of the ids as they are now, for
// a load that reads on the database worker.
std::function<bool(const QVariantMap& row)> deletedHere(DeletedEntryIds deleted);

// An edit's attachment: cleared, replaced by the given address, or (neither) left as it is.
void putAttachment(QVariantMap& change, bool clear, const std::optional<QString>& url);

} // namespace tv::ledger_rows
