#include "expense_entry_model.h"

#include "core/utils/json_row_reader.h"
#include "features/expenses/models/expense_dates.h"

namespace tv {

namespace {

bool fail(const char* key, QString* error)
{
    if (error)
        *error = QLatin1String(key);
    return false;
}

bool requireText(const QJsonObject& json, const char* key, QString* error)
{
    return json.value(QLatin1String(key)).isString() || fail(key, error);
}

} // namespace

std::optional<ExpenseEntryModel> ExpenseEntryModel::fromJson(const QJsonObject& json, QString* error)
{
    for (const char* key : {"id", "business_id", "expense_account_id"})
        if (!requireText(json, key, error))
            return std::nullopt;
    if (!json.value(QLatin1String("amount")).isDouble()) {
        fail("amount", error);
        return std::nullopt;
    }
    ExpenseEntryModel e;
    JsonRowReader r(json);
    r.text("id", e.id);
    r.text("business_id", e.businessId);
    r.text("expense_account_id", e.expenseAccountId);
    r.text("party_id", e.partyId);
    r.money("amount", e.amount);
    r.text("description", e.description);
    r.text("category", e.category);
    r.text("attachment_url", e.attachmentUrl);
    if (!r.finish(error))
        return std::nullopt;
    const auto expenseDate = expense_dates::read(json, "expense_date");
    if (!expenseDate) {
        fail("expense_date", error);
        return std::nullopt;
    }
    e.expenseDate = *expenseDate;
    e.createdAt = expense_dates::read(json, "created_at");
    if (!e.createdAt) {
        fail("created_at", error);
        return std::nullopt;
    }
    return e;
}

QJsonObject ExpenseEntryModel::toJson() const
{
    return {{"id", id},
            {"business_id", businessId},
            {"expense_account_id", expenseAccountId},
            {"party_id", jsonOrNull(partyId)},
            {"amount", amount.toDouble()},
            {"description", jsonOrNull(description)},
            {"category", jsonOrNull(category)},
            {"attachment_url", jsonOrNull(attachmentUrl)},
            {"expense_date", expenseDate.toString(Qt::ISODateWithMs)},
            {"created_at", createdAt ? QJsonValue(createdAt->toString(Qt::ISODateWithMs)) : QJsonValue()}};
}

} // namespace tv
