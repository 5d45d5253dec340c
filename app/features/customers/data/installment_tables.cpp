/*
 * Describes the plans table and the payments table, both pushed as inserts with created_at as pull
 * column, and adds them to TableSpecs, plans first.
 */
#include "installment_tables.h"

#include "core/offline/table_description.h"

namespace tv {

void registerInstallmentTables()
{
    TableSpec plans = TableSpec::pulledTable(QStringLiteral("installments"), PushKind::insert, QStringLiteral("created_at"));
    plans.flagColumns = {QStringLiteral("reminder_enabled")};
    TableSpecs::add(plans);

    TableSpec payments = TableSpec::pulledTable(QStringLiteral("installment_payments"), PushKind::insert, QStringLiteral("created_at"));
    TableSpecs::add(payments);
}

} // namespace tv
