#include "supplier_tables.h"

#include "core/offline/table_description.h"

namespace tv {

void registerSupplierTables()
{
    // Pulled by name, before the ledger entries that name these rows.
    TableSpec suppliers;
    suppliers.name = QStringLiteral("suppliers");
    suppliers.push = PushKind::upsert;
    suppliers.flagColumns = {QStringLiteral("is_archived")};
    suppliers.pulled = true;
    suppliers.pullOrderColumn = QStringLiteral("name");
    suppliers.pullAscending = true;
    TableSpecs::add(suppliers);
}

} // namespace tv
