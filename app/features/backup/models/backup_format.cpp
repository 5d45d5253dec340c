#include "backup_format.h"

namespace tv::backup_format {

const QStringList& tables()
{
    static const QStringList names{
        "businesses", "customers", "suppliers", "transactions", "cash_entries", "expense_accounts", "expense_entries",
        "expenses", "bank_accounts", "bank_transactions", "products", "stock_movements", "invoices", "invoice_items",
        "staff", "staff_accounts", "attendance", "staff_attendance", "salary_payments", "installments",
        "installment_payments", "reminders", "loyalty_points", "custom_categories", "vouchers", "voucher_items",
        "voucher_entries", "voucher_audit_logs"};
    return names;
}

QString fileName(const QDateTime& localTime)
{
    return QStringLiteral("talvoro_backup_") + localTime.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".json");
}

QString timestamp(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

} // namespace tv::backup_format
