/*
 * Turns a bank account into and out of JSON. A database row takes the same path as JSON, so both
 * obey one set of reading rules.
 */
#include "bank_account_model.h"

#include "core/utils/json_row_reader.h"

namespace tv {

std::optional<BankAccountModel> BankAccountModel::fromJson(const QJsonObject& json, QString* error)
{
    JsonRowReader r(json);
    BankAccountModel b;
    r.text("id", b.id);
    r.text("business_id", b.businessId);
    r.text("bank_name", b.bankName);
    r.text("bank_code", b.bankCode);
    r.text("account_number", b.accountNumber);
    r.text("account_title", b.accountTitle);
    r.text("logo_url", b.logoUrl);
    r.money("cached_balance", b.cachedBalance);
    // The reader gathers the outcome of the fields above and settles it here; the date is read
    // afterwards, so a bad one cannot fail the account.
    if (!r.finish(error))
        return std::nullopt;
    b.createdAt = r.dateTime("created_at");
    return b;
}

std::optional<BankAccountModel> BankAccountModel::fromRow(const QVariantMap& row, QString* error)
{
    return fromJson(QJsonObject::fromVariantMap(row), error);
}

QJsonObject BankAccountModel::toJson() const
{
    // A missing id or logo travels as null, not as an empty text.
    return {{"id", jsonOrNull(id)},
            {"business_id", businessId},
            {"bank_name", bankName},
            {"bank_code", bankCode},
            {"account_number", accountNumber},
            {"account_title", accountTitle},
            {"logo_url", jsonOrNull(logoUrl)},
            {"cached_balance", cachedBalance.toDouble()}};
}

QString BankAccountModel::detailsText() const
{
    // Trimmed first, so a title or number of blanks counts as missing.
    const QString title = accountTitle.trimmed();
    const QString number = accountNumber.trimmed();
    if (!title.isEmpty() && !number.isEmpty())
        return title + QStringLiteral(" \u2022 ") + number;
    if (!title.isEmpty())
        return title;
    if (!number.isEmpty())
        return number;
    return QStringLiteral("No details");
}

} // namespace tv
