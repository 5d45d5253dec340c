#include "staff_tables.h"

#include "core/offline/table_description.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerStaffTables()
{
    TableSpec accounts = TableSpec::pulledTable(QStringLiteral("staff_accounts"), PushKind::upsert, QStringLiteral("created_at"));
    TableSpecs::add(accounts);
    // The daily marks, after the members they name. A mark's id is the same on every counter
    // for its business, member and day, so an upsert of it is the one row of that day there.
    TableSpecs::add(TableSpec::pulledTable(QStringLiteral("staff_attendance"), PushKind::upsert, QStringLiteral("date")));
    // A payment is kept whole on every counter: a change sends the whole row.
    TableSpecs::add(TableSpec::pulledTable(QStringLiteral("staff_payments"), PushKind::upsert, QStringLiteral("payment_date")));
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
