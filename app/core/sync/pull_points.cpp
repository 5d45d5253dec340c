#include "pull_points.h"

#include "core/backend/backend_client.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonValue>

namespace tv::pull_points {

namespace {

const QString kTable = QStringLiteral("_pull_points");

// A point is the backend's transaction count: a decimal of up to 20 digits.
std::optional<quint64> numberOf(const QString& point)
{
    bool ok = false;
    const quint64 n = point.toULongLong(&ok);
    return ok ? std::optional<quint64>(n) : std::nullopt;
}

} // namespace

QCoro::Task<QString> ask(BackendClient& backend, std::chrono::milliseconds timeout)
{
    const BackendResult<QJsonValue> answer = co_await backend.rpc(QStringLiteral("sync_change_point"), {}, timeout);
    if (!answer.ok()) {
        notice(QStringLiteral("Change point notice: "), answer.errorText());
        co_return QString();
    }
    const QString point = answer.value.value_or(QJsonValue()).toString();
    co_return numberOf(point) ? point : QString();
}

QString since(SqliteConnection& c, const QString& table, const QString& businessId, const QString& now)
{
    if (!c.hasTable(kTable) || !c.hasTable(table))
        return {};
    const QString point = c.scalar("SELECT point FROM _pull_points WHERE table_name = ? AND business_id = ?", {table, businessId}).toString();
    const auto stored = numberOf(point), current = numberOf(now);
    if (!stored || !current || *current < *stored)
        return {};
    // Rows of the business cleared from the file since are not asked again from a later point.
    if (!c.scalar(("SELECT EXISTS (SELECT 1 FROM " + table + " WHERE business_id = ?)").toUtf8(), {businessId}).toBool())
        return {};
    return point;
}

void remember(SqliteConnection& c, const QString& table, const QString& businessId, const QString& point)
{
    if (!c.hasTable(kTable))
        c.exec("CREATE TABLE IF NOT EXISTS _pull_points (table_name TEXT NOT NULL, business_id TEXT NOT NULL, point TEXT NOT NULL, "
               "PRIMARY KEY (table_name, business_id))");
    c.run("INSERT OR REPLACE INTO _pull_points (table_name, business_id, point) VALUES (?, ?, ?)", {table, businessId, point});
}

} // namespace tv::pull_points
