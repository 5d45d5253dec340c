#include "customer_tables.h"

#include "core/offline/table_description.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerCustomerTables()
{
    // Pulled first, by name: the ledger entries pulled after it name these rows.
    TableSpec customers = TableSpec::pulledTable(QStringLiteral("customers"), PushKind::upsert, QStringLiteral("name"), true);
    customers.flagColumns = {QStringLiteral("is_archived")};
    TableSpecs::add(customers);
}

} // namespace tv
