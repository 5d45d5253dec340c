#pragma once
#include "core/providers/record_table.h"

namespace tv {

// The synced tables of the staff feature: the staff accounts of a business.
void registerStaffTables();

// The register's table as its store and the staff storage write it.
RecordTable staffAccountsTable();

} // namespace tv
