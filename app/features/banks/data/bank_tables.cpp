#include "bank_tables.h"

#include "core/offline/table_description.h"

namespace tv {

void registerBankTables()
{
    TableSpec accounts = TableSpec::pulledTable(QStringLiteral("bank_accounts"), PushKind::insert, QStringLiteral("bank_name"));
    TableSpecs::add(accounts);
}

} // namespace tv
