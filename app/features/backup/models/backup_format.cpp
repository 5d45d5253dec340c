/*
 * Holds the fixed facts of a backup document: its tables and their order, which of them reach a
 * business through a parent or stay on the device, and how file names and times are written.
 */
#include "backup_format.h"

namespace tv::backup_format {

const QStringList& tables()
{
    // Parents stand before the rows that point to them, as invoices before invoice_items and
    // vouchers before voucher_entries.
    static const QStringList names{
        "businesses", "customers", "suppliers", "transactions", "cash_entries", "expense_accounts", "expense_entries",
        "expenses", "bank_accounts", "bank_transactions", "products", "stock_movements", "invoices", "invoice_items",
        "staff", "staff_accounts", "attendance", "staff_attendance", "salary_payments", "installments",
        "installment_payments", "reminders", "loyalty_points", "custom_categories", "vouchers", "voucher_items",
        "voucher_entries", "voucher_audit_logs", "staff_payments", "partnerships", "partners", "partnership_capital_transactions",
        "partnership_profit_calculations", "partnership_profit_distributions", "partnership_payouts", "partnership_agreements",
        "partnership_audit_logs", "salary_slips"};
    return names;
}

std::optional<ParentLink> parentLinkOf(const QString& table)
{
    if (table == QLatin1String("partnership_agreements") || table == QLatin1String("partnership_audit_logs"))
        return ParentLink{QStringLiteral("partnership_id"), QStringLiteral("partnerships")};
    return std::nullopt;
}

bool isLocalOnly(const QString& table)
{
    // The prefix ends in an underscore and so does not match "partnerships", which is named by
    // itself. A new table with that prefix becomes local only without a change here.
    return table == QLatin1String("partnerships") || table == QLatin1String("partners") || table.startsWith(QLatin1String("partnership_"));
}

QString fileName(const QDateTime& localTime)
{
    // Exact to the minute: two backups made within the same minute get the same name.
    return QStringLiteral("talvoro_backup_") + localTime.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".json");
}

QString timestamp(const QDateTime& time)
{
    // The "Z" is plain text in the pattern, so without toUTC() a local time would be marked as
    // UTC.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

} // namespace tv::backup_format
