#pragma once
// The plans deleted on this device or named deleted by the mirror document, per business, kept in
// the local-only table `installment_deleted_ids` (never synced) from the moment of the delete,
// offline too: no later read of the table, the mirror, the backend or the ledger brings such a
// plan back, and the next "installments_full" save carries them as "deleted_ids".
//
// How to call it:
//  - deleting a plan: append deletedIdWrites(business, planId) to the unit that deletes its row
//    (LocalUnitOfWork::append), so the id is kept exactly when the delete is stored;
//  - restoring one (the recycle bin): append forgetDeletedIdWrites(business, planId) to the
//    restore's unit;
//  - reading a business's set: deletedIds(connection, business) on the thread whose connection
//    is given (a worker's inside worker_read::onWorker, or OfflineDatabase::connection() on the
//    GUI thread), or co_await loadDeletedIds(context, business) from the GUI thread (on the
//    database worker; an empty set when it cannot be read, logged);
//  - ids the mirror document lists: keepDeletedIds(connection, business, ids) inside a transaction
//    of the caller's, or co_await rememberDeletedIds(context, business, ids); wentOut false for
//    ids of this PC's own deletes not yet written into any document.
//  - whether a deleted plan may come back under its own id: a kept id that may have gone out
//    (read from or written into a mirror document: other counters keep it deleted for good)
//    never does, mayHaveGoneOut(connection, business, plan) (one never kept counts as gone out).
#include "core/offline/local_unit_of_work.h"

#include <QCoro/QCoroTask>
#include <QtCore/QSet>
#include <QtCore/QString>

namespace tv {

class AppContext;
class SqliteConnection;

namespace installment_deleted_ids {

inline const QString kTable = QStringLiteral("installment_deleted_ids");

LocalUnitOfWork deletedIdWrites(const QString& businessId, const QString& planId);
LocalUnitOfWork forgetDeletedIdWrites(const QString& businessId, const QString& planId);

// Throws SqliteError.
QSet<QString> deletedIds(SqliteConnection& c, const QString& businessId);
void keepDeletedIds(SqliteConnection& c, const QString& businessId, const QSet<QString>& ids, bool wentOut = true);
bool mayHaveGoneOut(SqliteConnection& c, const QString& businessId, const QString& planId);

QCoro::Task<QSet<QString>> loadDeletedIds(AppContext& context, QString businessId);
// false when they could not be stored (logged).
QCoro::Task<bool> rememberDeletedIds(AppContext& context, QString businessId, QSet<QString> ids, bool wentOut = true);
// Before a plans document is built: the extra ids kept, and every kept id marked gone out, so a
// restore from here on takes the derived id (the document is built from the set read after it).
QCoro::Task<bool> markGoingOut(AppContext& context, QString businessId, QSet<QString> extraIds);

} // namespace installment_deleted_ids

} // namespace tv
