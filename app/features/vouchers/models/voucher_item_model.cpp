#include "voucher_item_model.h"

#include "voucher_row_values.h"

#include "core/utils/json_row_reader.h"

namespace tv {

std::optional<VoucherItemModel> VoucherItemModel::fromMap(const QJsonObject& row, QString* error)
{
    VoucherItemModel line;
    JsonRowReader read(row);
    read.anyText("id", line.id);
    read.anyText("voucher_id", line.voucherId);
    read.anyText("business_id", line.businessId);
    read.anyText("product_name", line.productName);
    read.anyText("unit", line.unit);
    read.number("quantity", line.quantity);
    read.money("rate", line.rate);
    read.number("discount", line.discount);
    read.number("tax_rate", line.taxRate);
    read.money("tax_amount", line.taxAmount);
    read.money("total_amount", line.totalAmount);
    bool textsOk = true;
    line.productId = voucher_rows::optionalText(row, "product_id", textsOk);
    line.adjustmentType = voucher_rows::optionalText(row, "adjustment_type", textsOk);
    line.notes = voucher_rows::optionalText(row, "notes", textsOk);
    if (!read.finish(error))
        return std::nullopt;
    if (!textsOk) {
        if (error)
            *error = QStringLiteral("product_id");
        return std::nullopt;
    }
    return line;
}

QJsonObject VoucherItemModel::toMap() const
{
    using voucher_rows::textOrNull;
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("voucher_id"), voucherId},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("product_id"), textOrNull(productId)},
        {QStringLiteral("product_name"), productName},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("unit"), unit},
        {QStringLiteral("rate"), rate.toDouble()},
        {QStringLiteral("discount"), discount},
        {QStringLiteral("tax_rate"), taxRate},
        {QStringLiteral("tax_amount"), taxAmount.toDouble()},
        {QStringLiteral("total_amount"), totalAmount.toDouble()},
        {QStringLiteral("adjustment_type"), textOrNull(adjustmentType)},
        {QStringLiteral("notes"), textOrNull(notes)},
    };
}

int VoucherItemModel::stockSign(VoucherType type) const
{
    switch (type) {
    case VoucherType::purchase:
    case VoucherType::salesReturn:
        return 1;
    case VoucherType::sales:
    case VoucherType::purchaseReturn:
        return -1;
    case VoucherType::stockAdjustment:
        return adjustmentType.value_or(QString()) == kExcess ? 1 : -1;
    default:
        return 0;
    }
}

Money VoucherItemModel::signedAdjustmentTotal() const
{
    return stockSign(VoucherType::stockAdjustment) > 0 ? totalAmount : -totalAmount;
}

} // namespace tv
