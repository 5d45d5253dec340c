#pragma once
// How a deleted record of a synced table comes back from the recycle bin: under its own id whenever the
// file still allows it (its delete still waits to be sent, or the backend never knew it), else
// under the one id every counter derives from it, so the same copy restored on two counters
// before either hears of the other's restore is one record, not two (the backend keeps a deleted
// id deleted). The whole restore is one local transaction.
#include "core/offline/local_unit_of_work.h"

#include <QtCore/QString>

namespace tv {

class SqliteConnection;

namespace record_restore {

// The id a record whose delete reached the backend comes back under; the same on every counter.
QString restoredIdOf(const QString& deletedId);

enum class Way {
    back,     // it shows already (restored here or on another counter): nothing to write
    withdraw, // its waiting delete is taken back: the record shows again as it was
    insert,   // stored again under id
};
struct Return {
    Way way;
    QString id;
};
// Read from the file right before the restore's transaction. neverSent: the copy says the backend
// never knew the record. Throws when the file cannot be read.
Return wayBack(SqliteConnection& c, const QString& table, const QString& deletedId, bool neverSent);

// The step that takes the record's waiting delete back inside the restore's transaction. When the
// delete went out meanwhile it throws, and the restore stores nothing; unless optional (the
// older copy table of an entry, which may hold no such delete).
LocalUnitOfWork withdrawal(const QString& table, const QString& id, bool optional = false);

} // namespace record_restore
} // namespace tv
