#include "customer_tables.h"

#include "core/offline/table_description.h"

namespace tv {

void registerCustomerTables()
{
    // Pulled first, by name: the ledger entries pulled after it name these rows.
    TableSpec customers = TableSpec::pulledTable(QStringLiteral("customers"), PushKind::upsert, QStringLiteral("name"), true);
    customers.flagColumns = {QStringLiteral("is_archived")};
    TableSpecs::add(customers);
}

} // namespace tv
