#pragma once
// The recycle bin's synced table: one row per deleted record of a business.
#include "core/providers/record_table.h"

namespace tv {

const RecordTable& recycleBinTable();
void registerRecycleBinTables();

} // namespace tv
