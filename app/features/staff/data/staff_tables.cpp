#include "staff_tables.h"

#include "core/offline/table_description.h"

namespace tv {

void registerStaffTables()
{
    TableSpec accounts;
    accounts.name = QStringLiteral("staff_accounts");
    accounts.push = PushKind::upsert;
    accounts.pulled = true;
    accounts.pullOrderColumn = QStringLiteral("created_at");
    accounts.pullAscending = false;
    TableSpecs::add(accounts);
}

} // namespace tv
