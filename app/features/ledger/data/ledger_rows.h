#pragma once
// What the ledger and the cash book share in reading their rows: entries deleted on this device in
// this run stay out of every list, whatever copy (local or backend) has not caught up yet.
#include "features/ledger/state/deleted_entry_ids.h"

#include <QtCore/QList>
#include <QtCore/QVariantMap>

namespace tv::ledger_rows {

// The rows but those deleted on this device in this run.
QList<QVariantMap> withoutDeleted(QList<QVariantMap> rows, const DeletedEntryIds& deleted);

} // namespace tv::ledger_rows
