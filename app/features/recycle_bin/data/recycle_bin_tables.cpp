/*
 * Describes the recycle bin's table twice: as a record table for reading, latest deletion first,
 * and as a synced table for the start-up registration.
 */
#include "recycle_bin_tables.h"

#include "core/offline/table_description.h"
#include "core/utils/start_only.h"

namespace tv {

const RecordTable& recycleBinTable()
{
    static const RecordTable table{.name = QStringLiteral("recycle_bin_items"),
                                   .noun = QStringLiteral("recycle bin item"),
                                   .orderBy = QStringLiteral("deleted_at"),
                                   .ascending = false,
                                   .newFirst = true,
                                   // Items restored or purged on another counter leave this one too.
                                   .pullSweepsMissing = true,
                                   .asksRights = false};
    return table;
}

TV_START_ONLY void registerRecycleBinTables()
{
    // Table name and deleted_at column repeat those in recycleBinTable(), so a rename has to reach
    // both.
    TableSpecs::add(TableSpec::pulledTable(QStringLiteral("recycle_bin_items"), PushKind::upsert, QStringLiteral("deleted_at")));
}

} // namespace tv
