/*
 * Looks up one cash-book row by id on the database worker, after first turning away empty ids and
 * ids in the context's DeletedEntryIds, which needs no file access.
 */
#include "entry_cash_copy.h"

#include "core/offline/worker_read.h"
#include "deleted_entry_ids.h"
#include "features/ledger/data/movement_cells.h"

namespace tv::entry_cash_copy {

QCoro::Task<std::optional<CashEntryModel>> read(AppContext& context, QString id)
{
    if (id.isEmpty() || context.service<DeletedEntryIds>().contains(id))
        co_return std::nullopt;
    using Found = std::optional<CashEntryModel>;
    std::function<Found(SqliteConnection&)> reading = [id](SqliteConnection& c) {
        Found found;
        // The coalesce keeps a row whose status is null: in SQL, null <> 'pending_delete' is null
        // and would drop it.
        c.eachRow("SELECT " + QByteArray(movement_cells::kCashColumns) +
                      " FROM cash_entries e WHERE e.id = ? AND coalesce(e._sync_status, '') <> 'pending_delete'",
                  {id}, [&found](const SqliteCells& cells) { found = movement_cells::cashOf(cells); });
        return found;
    };
    QCoro::Task<QueryOutcome<Found>> asking = worker_read::onWorker<Found>(context, QStringLiteral("Cash-book copy read"),
                                                                           QStringLiteral("The cash-book copy could not be read"), std::move(reading));
    QueryOutcome<Found> outcome = co_await asking;
    // Two kinds of absence fold into one: a failed read and a read without a row both give
    // nullopt.
    co_return outcome.ok() ? std::move(*outcome.value) : std::nullopt;
}

} // namespace tv::entry_cash_copy
