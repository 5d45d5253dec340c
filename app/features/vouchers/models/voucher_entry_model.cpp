#include "voucher_entry_model.h"

#include "voucher_row_values.h"

#include "core/utils/json_row_reader.h"

namespace tv {

namespace {
constexpr StoredText<VoucherAccountType> kAccountTypes[] = {
    {VoucherAccountType::asset, "asset"},
    {VoucherAccountType::liability, "liability"},
    {VoucherAccountType::expense, "expense"},
    {VoucherAccountType::revenue, "revenue"},
    {VoucherAccountType::equity, "equity"},
};
} // namespace

namespace voucher_account_type {
QString toText(VoucherAccountType type) { return toStoredText(kAccountTypes, type); }
VoucherAccountType fromText(const QString& text) { return fromStoredText(kAccountTypes, text, VoucherAccountType::asset); }
} // namespace voucher_account_type

std::optional<VoucherEntryModel> VoucherEntryModel::fromMap(const QJsonObject& row, QString* error)
{
    VoucherEntryModel line;
    JsonRowReader read(row);
    read.anyText("id", line.id);
    read.anyText("voucher_id", line.voucherId);
    read.anyText("business_id", line.businessId);
    read.anyText("account_id", line.accountId);
    read.anyText("account_name", line.accountName);
    QString accountType = voucher_account_type::toText(line.accountType);
    read.anyText("account_type", accountType);
    line.accountType = voucher_account_type::fromText(accountType);
    read.money("debit", line.debit);
    read.money("credit", line.credit);
    bool textsOk = true;
    line.narration = voucher_rows::optionalText(row, "narration", textsOk);
    line.entryDate = voucher_rows::readDate(row, "entry_date").value_or(voucher_rows::now());
    if (!read.finish(error))
        return std::nullopt;
    if (!textsOk) {
        if (error)
            *error = QStringLiteral("narration");
        return std::nullopt;
    }
    return line;
}

QJsonObject VoucherEntryModel::toMap() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("voucher_id"), voucherId},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("account_id"), accountId},
        {QStringLiteral("account_name"), accountName},
        {QStringLiteral("account_type"), voucher_account_type::toText(accountType)},
        {QStringLiteral("debit"), debit.toDouble()},
        {QStringLiteral("credit"), credit.toDouble()},
        {QStringLiteral("narration"), voucher_rows::textOrNull(narration)},
        {QStringLiteral("entry_date"), voucher_rows::dateText(entryDate)},
    };
}

} // namespace tv
