#include "voucher_model.h"

#include "voucher_row_values.h"

#include "core/utils/json_row_reader.h"

namespace tv {

const QStringList& VoucherModel::columns()
{
    static const QStringList list{
        "id", "business_id", "voucher_number", "voucher_type", "voucher_date", "status", "party_type", "party_id",
        "party_name", "party_phone", "account_id", "account_name", "payment_method", "reference_no", "narration",
        "subtotal", "discount", "tax_amount", "total_amount", "paid_amount", "remaining_balance", "attachment_url",
        "created_by", "approved_by", "cancelled_by", "cancelled_reason", "cancelled_at", "is_reversed",
        "reversed_voucher_id", "created_at", "is_pos", "updated_at", "invoice_id", "entry_id"};
    return list;
}

std::optional<VoucherModel> VoucherModel::fromMap(const QJsonObject& row, QList<VoucherItemModel> items, QList<VoucherEntryModel> entries,
                                                  QList<VoucherAuditModel> auditLogs, QString* error)
{
    VoucherModel v;
    JsonRowReader read(row);
    read.anyText("id", v.id);
    read.anyText("business_id", v.businessId);
    read.anyText("voucher_number", v.voucherNumber);
    QString type;
    read.anyText("voucher_type", type);
    v.voucherType = voucher_type::fromString(type);
    read.anyText("status", v.status);
    read.anyText("payment_method", v.paymentMethod);
    read.money("subtotal", v.subtotal);
    read.money("discount", v.discount);
    read.money("tax_amount", v.taxAmount);
    read.money("total_amount", v.totalAmount);
    read.money("paid_amount", v.paidAmount);
    read.money("remaining_balance", v.remainingBalance);

    bool textsOk = true;
    const auto text = [&](const char* key) { return voucher_rows::optionalText(row, key, textsOk); };
    v.partyType = text("party_type");
    v.partyId = text("party_id");
    v.partyName = text("party_name");
    v.partyPhone = text("party_phone");
    v.accountId = text("account_id");
    v.accountName = text("account_name");
    v.referenceNo = text("reference_no");
    v.narration = text("narration");
    v.attachmentUrl = text("attachment_url");
    v.createdBy = text("created_by");
    v.approvedBy = text("approved_by");
    v.cancelledBy = text("cancelled_by");
    v.cancelledReason = text("cancelled_reason");
    v.reversedVoucherId = text("reversed_voucher_id");
    v.invoiceId = text("invoice_id");
    v.entryId = text("entry_id");

    v.voucherDate = voucher_rows::readDate(row, "voucher_date").value_or(voucher_rows::now());
    v.createdAt = voucher_rows::readDate(row, "created_at").value_or(voucher_rows::now());
    v.cancelledAt = voucher_rows::readDate(row, "cancelled_at");
    v.updatedAt = voucher_rows::readDate(row, "updated_at");
    // Only 1 and true: a text "1" is not a stored flag.
    const auto flag = [&](const char* key) {
        const QJsonValue value = row.value(QLatin1String(key));
        return (value.isBool() && value.toBool()) || (value.isDouble() && value.toDouble() == 1.0);
    };
    v.isReversed = flag("is_reversed");
    v.isPos = flag("is_pos");

    if (!read.finish(error))
        return std::nullopt;
    if (!textsOk) {
        if (error)
            *error = QStringLiteral("vouchers");
        return std::nullopt;
    }
    v.items = std::move(items);
    v.entries = std::move(entries);
    v.auditLogs = std::move(auditLogs);
    return v;
}

QJsonObject VoucherModel::toMap() const
{
    using voucher_rows::textOrNull;
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("voucher_number"), voucherNumber},
        {QStringLiteral("voucher_type"), voucher_type::name(voucherType)},
        {QStringLiteral("voucher_date"), voucher_rows::dateText(voucherDate)},
        {QStringLiteral("status"), status},
        {QStringLiteral("party_type"), textOrNull(partyType)},
        {QStringLiteral("party_id"), textOrNull(partyId)},
        {QStringLiteral("party_name"), textOrNull(partyName)},
        {QStringLiteral("party_phone"), textOrNull(partyPhone)},
        {QStringLiteral("account_id"), textOrNull(accountId)},
        {QStringLiteral("account_name"), textOrNull(accountName)},
        {QStringLiteral("payment_method"), paymentMethod},
        {QStringLiteral("reference_no"), textOrNull(referenceNo)},
        {QStringLiteral("narration"), textOrNull(narration)},
        {QStringLiteral("subtotal"), subtotal.toDouble()},
        {QStringLiteral("discount"), discount.toDouble()},
        {QStringLiteral("tax_amount"), taxAmount.toDouble()},
        {QStringLiteral("total_amount"), totalAmount.toDouble()},
        {QStringLiteral("paid_amount"), paidAmount.toDouble()},
        {QStringLiteral("remaining_balance"), remainingBalance.toDouble()},
        {QStringLiteral("attachment_url"), textOrNull(attachmentUrl)},
        {QStringLiteral("created_by"), textOrNull(createdBy)},
        {QStringLiteral("approved_by"), textOrNull(approvedBy)},
        {QStringLiteral("cancelled_by"), textOrNull(cancelledBy)},
        {QStringLiteral("cancelled_reason"), textOrNull(cancelledReason)},
        {QStringLiteral("cancelled_at"), voucher_rows::dateOrNull(cancelledAt)},
        {QStringLiteral("is_reversed"), isReversed ? 1 : 0},
        {QStringLiteral("reversed_voucher_id"), textOrNull(reversedVoucherId)},
        {QStringLiteral("created_at"), voucher_rows::dateText(createdAt)},
        {QStringLiteral("is_pos"), isPos ? 1 : 0},
        {QStringLiteral("updated_at"), updatedAt ? QJsonValue(voucher_rows::utcStampText(*updatedAt)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("invoice_id"), textOrNull(invoiceId)},
        {QStringLiteral("entry_id"), textOrNull(entryId)},
    };
}

Money VoucherModel::bookedTotal() const
{
    if (voucherType != VoucherType::stockAdjustment || items.isEmpty())
        return totalAmount;
    Money sum;
    for (const VoucherItemModel& line : items)
        sum += line.signedAdjustmentTotal();
    return sum;
}

} // namespace tv
