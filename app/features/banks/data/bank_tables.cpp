#include "bank_tables.h"

#include "core/offline/table_description.h"

namespace tv {

void registerBankTables()
{
    TableSpec accounts;
    accounts.name = QStringLiteral("bank_accounts");
    accounts.push = PushKind::insert;
    accounts.pulled = true;
    accounts.pullOrderColumn = QStringLiteral("bank_name");
    accounts.pullAscending = false;
    TableSpecs::add(accounts);
}

} // namespace tv
