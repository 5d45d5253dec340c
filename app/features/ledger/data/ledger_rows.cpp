#include "ledger_rows.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/offline/offline_repository.h"

namespace tv::ledger_rows {

QList<QVariantMap> maps(const QList<LocalRow>& rows)
{
    QList<QVariantMap> out;
    out.reserve(rows.size());
    for (const LocalRow& row : rows)
        out.append(row.toMap());
    return out;
}

QCoro::Task<QList<QVariantMap>> local(AppContext& context, QString table, QString businessId, QString dateColumn)
{
    co_return maps(co_await context.service<OfflineRepository>().getAll(table, businessId, dateColumn, false));
}

QCoro::Task<std::optional<QList<QVariantMap>>> remote(AppContext& context, QString table, QString businessId, QString dateColumn,
                                                      QString failurePrefix)
{
    auto query = context.service<BackendClient>().from(table);
    query.select().eq(QStringLiteral("business_id"), businessId).order(dateColumn, false);
    const auto answer = co_await query.execute();
    if (!answer.ok()) {
        notice(failurePrefix, answer.errorText());
        co_return std::nullopt;
    }
    QList<QVariantMap> rows;
    for (const QJsonValue& v : answer.value.value_or(QJsonArray()))
        rows.append(v.toObject().toVariantMap());
    co_return rows;
}

} // namespace tv::ledger_rows
