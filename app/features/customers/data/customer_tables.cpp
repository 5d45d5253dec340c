#include "customer_tables.h"

#include "core/offline/table_description.h"

namespace tv {

void registerCustomerTables()
{
    // Pulled first, by name: the ledger entries pulled after it name these rows.
    TableSpec customers;
    customers.name = QStringLiteral("customers");
    customers.push = PushKind::upsert;
    customers.flagColumns = {QStringLiteral("is_archived")};
    customers.pulled = true;
    customers.pullOrderColumn = QStringLiteral("name");
    customers.pullAscending = true;
    TableSpecs::add(customers);
}

} // namespace tv
