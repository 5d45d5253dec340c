/*
 * Describes bank_accounts as a pulled table with insert as its push kind, and adds it to
 * TableSpecs.
 */
#include "bank_tables.h"

#include "core/offline/table_description.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerBankTables()
{
    TableSpec accounts = TableSpec::pulledTable(QStringLiteral("bank_accounts"), PushKind::insert, QStringLiteral("bank_name"));
    TableSpecs::add(accounts);
}

} // namespace tv
