#include "supplier_tables.h"

#include "core/offline/table_description.h"

namespace tv {

void registerSupplierTables()
{
    // Pulled by name, before the ledger entries that name these rows.
    TableSpec suppliers = TableSpec::pulledTable(QStringLiteral("suppliers"), PushKind::upsert, QStringLiteral("name"), true);
    suppliers.flagColumns = {QStringLiteral("is_archived")};
    TableSpecs::add(suppliers);
}

} // namespace tv
