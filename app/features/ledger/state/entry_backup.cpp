/*
 * Reads the entry's local row by id and answers true only for the status "synced"; a missing
 * status becomes empty text and answers false.
 */
#include "entry_backup.h"

#include "core/offline/offline_repository.h"
#include "core/offline/sync_columns.h"
#include "transaction_notifier.h"

namespace tv {

QCoro::Task<bool> EntryBackup::isBackedUp(QString entryId)
{
    if (entryId.isEmpty())
        co_return false;
    const auto row = co_await OfflineRepository::instance().getById(TransactionNotifier::kTable, entryId);
    co_return row && row->value(sync_columns::kStatus).toString() == QLatin1String("synced");
}

} // namespace tv
