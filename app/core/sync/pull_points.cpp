#include "pull_points.h"

#include "core/backend/backend_client.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_columns.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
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

QCoro::Task<std::optional<QStringList>> deletedSince(BackendClient& backend, QString table, QString businessId, QString point,
                                                     std::chrono::milliseconds timeout)
{
    const QJsonObject params{{"p_table", table}, {"p_business_id", businessId}, {"p_since", point}};
    const BackendResult<QJsonValue> answer = co_await backend.rpc(QStringLiteral("sync_deleted_since"), params, timeout);
    if (!answer.ok() || !answer.value || !answer.value->isArray()) {
        notice(QStringLiteral("Deleted rows notice for %1: ").arg(table), answer.ok() ? QStringLiteral("no list") : answer.errorText());
        co_return std::nullopt;
    }
    QStringList ids;
    for (const QJsonValue& id : answer.value->toArray())
        ids << id.toString();
    co_return ids;
}

std::optional<Since> since(SqliteConnection& c, const QString& table, const QString& businessId, const QString& now)
{
    if (!c.hasTable(kTable) || !c.hasTable(table))
        return std::nullopt;
    const QVariantMap stored =
        c.query("SELECT point, asked_at, stamp FROM _pull_points WHERE table_name = ? AND business_id = ?", {table, businessId}).value(0);
    const QString point = stored.value(QStringLiteral("point")).toString();
    const auto storedPoint = numberOf(point), current = numberOf(now);
    if (!storedPoint || !current || *current < *storedPoint)
        return std::nullopt;
    // Rows of the business cleared from the file since are not asked again from a later point.
    if (!c.scalar(("SELECT EXISTS (SELECT 1 FROM " + table + " WHERE business_id = ?)").toUtf8(), {businessId}).toBool())
        return std::nullopt;
    return Since{point, stored.value(QStringLiteral("asked_at")).toString(), stored.value(QStringLiteral("stamp")).toString()};
}

std::optional<QStringList> writtenHereSince(SqliteConnection& c, const QString& table, const QString& businessId, const Since& since, int limit)
{
    QStringList written{QStringLiteral("(") + sync_columns::kUpdated + QStringLiteral(" >= ?1 AND ") + sync_columns::kUpdated
                        + QStringLiteral(" IS NOT ?4)")};
    if (c.columns(table).contains(QStringLiteral("updated_at")))
        written << QStringLiteral("updated_at >= ?1");
    QStringList ids;
    const QByteArray sql = "SELECT id FROM " + table.toUtf8() + " WHERE business_id = ?2 AND (" + written.join(QStringLiteral(" OR ")).toUtf8()
        + ") LIMIT ?3";
    for (const QVariantMap& r : c.query(sql, {since.askedAt, businessId, limit + 1, since.stamp}))
        ids << r.value(QStringLiteral("id")).toString();
    if (ids.size() > limit)
        return std::nullopt;
    return ids;
}

void remember(SqliteConnection& c, const QString& table, const QString& businessId, const Since& point)
{
    if (!c.hasTable(kTable))
        c.exec("CREATE TABLE IF NOT EXISTS _pull_points (table_name TEXT NOT NULL, business_id TEXT NOT NULL, point TEXT NOT NULL, "
               "asked_at TEXT NOT NULL, stamp TEXT NOT NULL, PRIMARY KEY (table_name, business_id))");
    c.run("INSERT OR REPLACE INTO _pull_points (table_name, business_id, point, asked_at, stamp) VALUES (?, ?, ?, ?, ?)",
          {table, businessId, point.point, point.askedAt, point.stamp});
}

void forgetAll(SqliteConnection& c)
{
    if (c.hasTable(kTable))
        c.exec("DELETE FROM _pull_points");
}

} // namespace tv::pull_points
