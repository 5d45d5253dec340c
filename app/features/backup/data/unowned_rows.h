#pragma once
// Rows a restore brought in without any business: a backup of the active business may hold rows
// that never had one. They join the active business only when the user says so; rows of other
// businesses are never touched here, whoever else shares this device's file.
#include "features/backup/models/restore_outcome.h"

namespace tv {

class SqliteConnection;

class UnownedRows {
public:
    // The named rows that still have no business are given the active one, each change queued for
    // the backend; a row that has found a business since, or waits for its deletion, stays as it is.
    static int adopt(SqliteConnection& c, const RowIds& rows, const QString& activeBusinessId, const QString& stamp);
};

} // namespace tv
