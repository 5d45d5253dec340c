#include "voucher_audit_model.h"

#include "voucher_row_values.h"

#include "core/utils/json_row_reader.h"

namespace tv {

std::optional<VoucherAuditModel> VoucherAuditModel::fromMap(const QJsonObject& row, QString* error)
{
    VoucherAuditModel audit;
    JsonRowReader read(row);
    read.anyText("id", audit.id);
    read.anyText("voucher_id", audit.voucherId);
    read.anyText("business_id", audit.businessId);
    read.anyText("action", audit.action);
    bool textsOk = true;
    audit.userId = voucher_rows::optionalText(row, "user_id", textsOk);
    audit.userName = voucher_rows::optionalText(row, "user_name", textsOk);
    audit.details = voucher_rows::optionalText(row, "details", textsOk);
    audit.timestamp = voucher_rows::readDate(row, "timestamp").value_or(voucher_rows::now());
    if (!read.finish(error))
        return std::nullopt;
    if (!textsOk) {
        if (error)
            *error = QStringLiteral("details");
        return std::nullopt;
    }
    return audit;
}

QJsonObject VoucherAuditModel::toMap() const
{
    using voucher_rows::textOrNull;
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("voucher_id"), voucherId},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("action"), action},
        {QStringLiteral("user_id"), textOrNull(userId)},
        {QStringLiteral("user_name"), textOrNull(userName)},
        {QStringLiteral("details"), textOrNull(details)},
        {QStringLiteral("timestamp"), voucher_rows::dateText(timestamp)},
    };
}

} // namespace tv
