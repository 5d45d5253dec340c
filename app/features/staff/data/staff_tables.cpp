#include "staff_tables.h"

#include "core/offline/table_description.h"

namespace tv {

void registerStaffTables()
{
    TableSpec accounts = TableSpec::pulledTable(QStringLiteral("staff_accounts"), PushKind::upsert, QStringLiteral("created_at"));
    TableSpecs::add(accounts);
}

RecordTable staffAccountsTable()
{
    // The register is not gated by the device's rights.
    return {.name = QStringLiteral("staff_accounts"),
            .noun = QStringLiteral("staff member"),
            .orderBy = QStringLiteral("created_at"),
            .ascending = false,
            .newFirst = true,
            .asksRights = false,
            .notSaved = QStringLiteral("The staff member could not be saved on this PC. Please try again.")};
}

} // namespace tv
