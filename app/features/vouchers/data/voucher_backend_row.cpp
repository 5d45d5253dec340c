#include "voucher_backend_row.h"

#include "features/vouchers/models/voucher_model.h"
#include "features/vouchers/services/voucher_balance.h"

namespace tv {

QJsonObject voucherBackendRow(const VoucherModel& voucher)
{
    static const char* const kSent[] = {
        "id", "business_id", "voucher_number", "voucher_type", "voucher_date", "status", "party_type", "party_id",
        "party_name", "party_phone", "account_id", "account_name", "payment_method", "reference_no", "narration",
        "subtotal", "discount", "tax_amount", "total_amount", "paid_amount", "remaining_balance", "attachment_url",
        "created_by", "approved_by", "is_reversed", "created_at"};
    const QJsonObject row = voucher.toMap();
    QJsonObject out;
    for (const char* key : kSent)
        out.insert(QLatin1String(key), row.value(QLatin1String(key)));
    out.insert(QStringLiteral("is_reversed"), voucher.isReversed);
    if (!voucher.partyId || voucher.partyId->size() != 36)
        out.insert(QStringLiteral("party_id"), QJsonValue::Null);
    // The backend holds the voucher's lines to these, whichever arrives first.
    const VoucherTotals totals = voucherTotals(voucher.entries);
    out.insert(QStringLiteral("total_debit"), totals.debits.toDouble());
    out.insert(QStringLiteral("total_credit"), totals.credits.toDouble());
    return out;
}

} // namespace tv
