#pragma once
// What the ledger and the cash book share in reading their rows: entries deleted on this device in
// this run stay out of every list, whatever copy (local or backend) has not caught up yet.
#include "features/ledger/state/deleted_entry_ids.h"

#include <QtCore/QList>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv::ledger_rows {

// The rows but those deleted on this device in this run.
QList<QVariantMap> withoutDeleted(QList<QVariantMap> rows, const DeletedEntryIds& deleted);

// An edit's attachment: cleared, replaced by the given address, or (neither) left as it is.
void putAttachment(QVariantMap& change, bool clear, const std::optional<QString>& url);

} // namespace tv::ledger_rows
