#pragma once
// The bill files of expense records that leave the recycle bin for good (their 30 days over):
// removed from the backend's storage, and only those no record still uses (a restore on another
// counter, another entry of the same file) and that this application stored itself, in its own
// folders of this backend's storage. A file still kept in the record (a data address) goes with
// the record's copy.
#include "features/recycle_bin/models/recycle_bin_item.h"

#include <QCoro/QCoroTask>
#include <QtCore/QStringList>

namespace tv {

class AppContext;
class SqliteConnection;

namespace expense_bin_files {

// The addresses to remove for the item (an entry, or an account with its entries), of the
// storage of the backend at baseUrl. Throws when the file cannot be read.
QStringList toRemove(SqliteConnection& c, const RecycleBinItem& item, const QString& baseUrl);
// Removes them, the checks read on the database worker; a failure is logged (the file stays).
QCoro::Task<> purge(AppContext& context, RecycleBinItem item);

} // namespace expense_bin_files
} // namespace tv
