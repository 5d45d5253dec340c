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

RecordTable installmentsTable()
{
    // Plans are not gated by the device's rights; the ledger entries booked with them are.
    return {.name = QStringLiteral("installments"),
            .noun = QStringLiteral("installment"),
            .orderBy = QStringLiteral("created_at"),
            .ascending = false,
            .newFirst = true,
            .asksRights = false,
            .notSaved = QStringLiteral("The installment plan could not be saved on this PC. Please try again.")};
}

RecordTable installmentPaymentsTable()
{
    return {.name = QStringLiteral("installment_payments"),
            .noun = QStringLiteral("installment payment"),
            .orderBy = QStringLiteral("created_at"),
            .ascending = false,
            .newFirst = true,
            .asksRights = false,
            .notSaved = QStringLiteral("The payment could not be saved on this PC. Please try again.")};
}

} // namespace tv
