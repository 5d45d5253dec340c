#pragma once
// The two columns every synced local table carries for the sync engine.
#include <QtCore/QString>

namespace tv::sync_columns {

// "synced", "pending_create", "pending_update" or "pending_delete".
inline const QString kStatus = QStringLiteral("_sync_status");
inline const QString kUpdated = QStringLiteral("_local_updated_at");

} // namespace tv::sync_columns
