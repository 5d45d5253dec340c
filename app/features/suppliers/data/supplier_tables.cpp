#include "supplier_tables.h"

#include "core/offline/table_description.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerSupplierTables()
{
    // Pulled by name, before the ledger entries that name these rows.
    TableSpec suppliers = TableSpec::pulledTable(QStringLiteral("suppliers"), PushKind::upsert, QStringLiteral("name"), true);
    suppliers.flagColumns = {QStringLiteral("is_archived")};
    TableSpecs::add(suppliers);
}

} // namespace tv
