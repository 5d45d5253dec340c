#include "staff_tables.h"

#include "core/offline/table_description.h"

namespace tv {

void registerStaffTables()
{
    TableSpec accounts = TableSpec::pulledTable(QStringLiteral("staff_accounts"), PushKind::upsert, QStringLiteral("created_at"));
    TableSpecs::add(accounts);
}

} // namespace tv
