#include "product_rows.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/table_description.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonValue>

#include <functional>
#include <memory>

namespace tv::product_rows {

namespace {

QJsonObject objectOf(const LocalRow& row)
{
    QJsonObject o;
    const QStringList& columns = row.columns();
    const QVariantList& values = row.values();
    for (qsizetype i = 0; i < columns.size(); ++i)
        o.insert(columns[i], QJsonValue::fromVariant(values[i]));
    return o;
}

} // namespace

QCoro::Task<LocalRead> readLocal(AppContext& context, QString businessId)
{
    auto out = std::make_shared<LocalRead>();
    auto firstError = std::make_shared<QString>();
    const QStringList flags = TableSpecs::of(QStringLiteral("products")).flagColumns;
    // Named: a temporary of the awaited call would not outlive the suspension safely under g++ 12.
    std::function<int(SqliteConnection&)> job = [out, firstError, flags, businessId](SqliteConnection& c) {
        const QList<LocalRow> rows = c.rows(
            "SELECT * FROM products WHERE business_id = ? AND (_sync_status IS NULL OR _sync_status != 'pending_delete') "
            "ORDER BY name ASC",
            {businessId}, flags);
        out->products.reserve(rows.size());
        for (const LocalRow& row : rows) {
            QString error;
            if (auto p = ProductModel::fromJson(objectOf(row), &error)) {
                out->products.append(std::move(*p));
            } else {
                if (firstError->isEmpty())
                    *firstError = row.value(QStringLiteral("id")).toString() + QStringLiteral(" (") + error + QLatin1Char(')');
                ++out->skipped;
            }
        }
        return int(out->products.size());
    };
    co_await DatabaseWorker::run(context.service<OfflineDatabase>(), std::move(job));
    if (out->skipped > 0)
        notice(QStringLiteral("Skipped unreadable product rows: "), QString::number(out->skipped) + QStringLiteral(", first ") + *firstError);
    co_return std::move(*out);
}

} // namespace tv::product_rows
