#include "expense_account_model.h"

#include "core/utils/json_row_reader.h"
#include "features/expenses/models/expense_dates.h"

namespace tv {

std::optional<ExpenseAccountModel> ExpenseAccountModel::fromJson(const QJsonObject& json, QString* error)
{
    for (const char* key : {"id", "business_id", "name"})
        if (!json.value(QLatin1String(key)).isString()) {
            if (error)
                *error = QLatin1String(key);
            return std::nullopt;
        }
    ExpenseAccountModel a;
    JsonRowReader r(json);
    r.text("id", a.id);
    r.text("business_id", a.businessId);
    r.text("name", a.name);
    r.text("description", a.description);
    if (!r.finish(error))
        return std::nullopt;
    const std::optional<QDateTime> created = expense_dates::read(json, "created_at");
    if (!created) {
        if (error)
            *error = QStringLiteral("created_at");
        return std::nullopt;
    }
    a.createdAt = *created;
    return a;
}

QJsonObject ExpenseAccountModel::toJson() const
{
    return {{"id", id},
            {"business_id", businessId},
            {"name", name},
            {"description", description ? QJsonValue(*description) : QJsonValue()},
            {"created_at", expense_dates::write(createdAt)}};
}

} // namespace tv
