#include "installment_tables.h"

#include "core/offline/table_description.h"

namespace tv {

void registerInstallmentTables()
{
    TableSpec plans;
    plans.name = QStringLiteral("installments");
    plans.push = PushKind::insert;
    plans.flagColumns = {QStringLiteral("reminder_enabled")};
    plans.pulled = true;
    plans.pullOrderColumn = QStringLiteral("created_at");
    plans.pullAscending = false;
    TableSpecs::add(plans);

    TableSpec payments;
    payments.name = QStringLiteral("installment_payments");
    payments.push = PushKind::insert;
    payments.pulled = true;
    payments.pullOrderColumn = QStringLiteral("created_at");
    payments.pullAscending = false;
    TableSpecs::add(payments);
}

} // namespace tv
