#pragma once
// Rows of one shop as its counters send them: the smallest that each backend table takes, with
// fresh ids, a voucher's ledger lines balanced.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>

namespace tv::test::shop_rows {

inline QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

inline QString shortTag()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(8);
}

// A settings row of the table: one per business, under the id the app derives from the business
// (the business's own for the counter and label settings, "fbr_" and it for the tax profile).
inline QJsonObject settings(const QString& table, const QString& business)
{
    const QString id = table == QLatin1String("fbr_settings") ? "fbr_" + business : business;
    return {{"id", id}, {"business_id", business}};
}

inline QJsonObject product(const QString& business)
{
    return {{"id", newId()},          {"business_id", business},     {"name", "Rice 1kg"},
            {"purchase_price", 80.0}, {"selling_price", 100.0},      {"wholesale_price", 90.0},
            {"stock_quantity", 10.0}, {"created_at", "2026-12-19T09:00:00.000Z"}};
}

inline QJsonObject saleMovement(const QString& business, const QString& productId)
{
    return {{"id", newId()},          {"business_id", business}, {"product_id", productId}, {"direction", "stock_out"},
            {"quantity", 1.0},        {"reason", "sale"},        {"reference_type", "invoice"}, {"moved_at", "2026-12-19T09:05:00.000"}};
}

inline QJsonObject voucher(const QString& business)
{
    return {{"id", newId()},
            {"business_id", business},
            {"voucher_number", "SV-" + shortTag()},
            {"voucher_type", "sales"},
            {"voucher_date", "2026-12-19T09:05:00.000"},
            {"status", "approved"},
            {"payment_method", "cash"},
            {"subtotal", 500.0},
            {"total_amount", 500.0},
            {"paid_amount", 500.0},
            // What its lines (voucherEntries) come to on each side.
            {"total_debit", 500.0},
            {"total_credit", 500.0},
            {"created_at", "2026-12-19T09:05:00.000"}};
}

// The cash a sale took in against the sale itself.
inline QJsonArray voucherEntries(const QString& business, const QString& voucherId)
{
    const auto line = [&](const char* account, const char* type, double debit, double credit) {
        return QJsonObject{{"id", newId()},        {"voucher_id", voucherId}, {"business_id", business},
                           {"account_id", account}, {"account_name", account}, {"account_type", type},
                           {"debit", debit},        {"credit", credit},        {"entry_date", "2026-12-19T09:05:00.000"}};
    };
    return {line("cash_in_hand", "asset", 500.0, 0.0), line("sales", "income", 0.0, 500.0)};
}

inline QJsonObject voucherItem(const QString& business, const QString& voucherId)
{
    return {{"id", newId()},   {"voucher_id", voucherId}, {"business_id", business}, {"product_name", "Rice 1kg"},
            {"quantity", 5.0}, {"rate", 100.0},           {"total_amount", 500.0}};
}

inline QJsonObject invoice(const QString& business)
{
    return {{"id", newId()},         {"business_id", business}, {"invoice_number", "C1-" + shortTag()},
            {"total_amount", 500.0}, {"paid_amount", 500.0},    {"status", "paid"},
            {"created_at", "2026-12-19T09:05:00.000"}};
}

inline QJsonObject invoiceItem(const QString& invoiceId)
{
    return {{"id", newId()}, {"invoice_id", invoiceId}, {"product_name", "Rice 1kg"}, {"quantity", 5.0}, {"unit_price", 100.0}, {"total_price", 500.0}};
}

inline QJsonObject cashEntry(const QString& business)
{
    return {{"id", newId()},           {"business_id", business}, {"direction", "cash_in"}, {"amount", 500.0},
            {"category", "sale"},      {"entry_date", "2026-12-19T09:05:00.000"}};
}

} // namespace tv::test::shop_rows
