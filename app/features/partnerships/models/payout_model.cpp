/*
 * Converts a payout row to a record and back, and gives its type a readable label. The shared
 * templates readPartnerKeys and partnerKeys handle the partner columns and the code here the
 * payout's own, so toMap has to join both halves to give a complete row. A row lacking the type,
 * method and status columns reads as an approved cash profit payout.
 */
#include "payout_model.h"

#include "features/partnerships/models/partnership_row_reading.h"

namespace tv {

using namespace partnership_rows;

PayoutModel PayoutModel::fromMap(const QVariantMap& row)
{
    PayoutModel p;
    readPartnerKeys(row, p);
    p.voucherNo = text(row, "voucher_no");
    p.payoutType = text(row, "payout_type", QStringLiteral("profit_payout"));
    p.amount = money(row, "amount");
    p.paymentMethod = text(row, "payment_method", QStringLiteral("cash"));
    p.bankAccountId = optionalText(row, "bank_account_id");
    p.referenceNo = optionalText(row, "reference_no");
    p.notes = optionalText(row, "notes");
    // This date and created_at are read separately, so when both are missing each asks the clock
    // for itself and they may differ slightly.
    p.payoutDate = dateTime(row, "payout_date");
    p.approvedBy = optionalText(row, "approved_by");
    p.status = text(row, "status", QStringLiteral("approved"));
    p.createdAt = dateTime(row, "created_at");
    return p;
}

QVariantMap PayoutModel::toMap() const
{
    QVariantMap map = partnerKeys(*this);
    // insert replaces the value of a key already present; these keys differ from the partner keys,
    // so both sets survive.
    map.insert(QVariantMap{
        {QStringLiteral("voucher_no"), voucherNo},
        {QStringLiteral("payout_type"), payoutType},
        {QStringLiteral("amount"), moneyValue(amount)},
        {QStringLiteral("payment_method"), paymentMethod},
        {QStringLiteral("bank_account_id"), textValue(bankAccountId)},
        {QStringLiteral("reference_no"), textValue(referenceNo)},
        {QStringLiteral("notes"), textValue(notes)},
        {QStringLiteral("payout_date"), isoText(payoutDate)},
        {QStringLiteral("approved_by"), textValue(approvedBy)},
        {QStringLiteral("status"), status},
        {QStringLiteral("created_at"), isoText(createdAt)},
    });
    return map;
}

QString PayoutModel::typeLabel() const
{
    if (payoutType == QLatin1String("profit_payout"))
        return QStringLiteral("Profit Share Disbursement");
    if (payoutType == QLatin1String("capital_withdrawal"))
        return QStringLiteral("Capital Withdrawal");
    if (payoutType == QLatin1String("advance"))
        return QStringLiteral("Partner Advance");
    // A type without a label comes back as stored, so the caller gets the raw text and no error.
    return payoutType;
}

} // namespace tv
