/*
 * Lets a pull ask the backend for changed rows instead of whole tables. startRound() takes a point
 * before the reads, since() finds the stored point to ask from, writtenHereSince() adds the ids
 * touched here, and changedSince() sends the request. What is learnt lives in two tables of the
 * file: _pull_points, written by remember() and emptied by forgetAll(), and _pull_checks, from
 * which checkDue() is fed. Where a function finds no sure ground for a partial read, it returns
 * nothing.
 */
#include "pull_points.h"

#include "core/backend/backend_client.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_columns.h"
#include "core/offline/sync_queue.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>

namespace tv::pull_points {

namespace {

// A point is the backend's transaction count: a decimal of up to 20 digits.
std::optional<quint64> numberOf(const QString& point)
{
    // Points are compared as numbers because as text "9" would sort after "10". An empty text,
    // letters or a value beyond 64 bits gives nothing.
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
    // toString() converts JSON strings only, so a null or a bare number ends as an empty point as
    // well.
    const QString point = answer.value.value_or(QJsonValue()).toString();
    co_return numberOf(point) ? point : QString();
}

QCoro::Task<Round> startRound(BackendClient& backend, std::chrono::milliseconds timeout)
{
    Round round;
    // Read before the request goes out: a row written here while the answer is on its way then
    // counts as written since, and is asked for again.
    round.askedAt = utcNowText();
    round.point = co_await ask(backend, timeout);
    co_return round;
}

QCoro::Task<BackendResult<Changes>> changedSince(BackendClient& backend, QString table, QString businessId, QString point, QStringList ids,
                                                 QString orderColumn, bool ascending, std::chrono::milliseconds timeout)
{
    QJsonObject params{{"p_table", table}, {"p_business_id", businessId}, {"p_since", point}, {"p_ids", QJsonArray::fromStringList(ids)}};
    if (!orderColumn.isEmpty()) {
        params.insert(QStringLiteral("p_order"), orderColumn);
        params.insert(QStringLiteral("p_ascending"), ascending);
    }
    BackendResult<QJsonValue> answer = co_await backend.rpc(QStringLiteral("sync_rows_changed_since"), params, timeout);
    if (!answer.ok())
        co_return BackendResult<Changes>::failure(std::move(*answer.error));
    const QJsonObject got = answer.value.value_or(QJsonValue()).toObject();
    // An empty list is a valid "nothing changed", but a missing one must fail: read as empty, it
    // would pass for a full answer. An answer that is no object ends here too.
    if (!got.value(QLatin1String("rows")).isArray() || !got.value(QLatin1String("deleted")).isArray())
        co_return BackendResult<Changes>::failure(BackendError::local(QStringLiteral("The changed rows of %1 came without their lists").arg(table)));
    Changes changes{got.value(QLatin1String("rows")).toArray(), {}, got.value(QLatin1String("reach")).toString()};
    for (const QJsonValue& id : got.value(QLatin1String("deleted")).toArray())
        changes.deleted << id.toString();
    co_return BackendResult<Changes>::success(std::move(changes));
}

bool keepsNoChanges(const BackendError& error)
{
    // The procedure is missing (PGRST202), or it keeps no stamps for the table (22023).
    return error.code == QLatin1String("PGRST202") || error.code == QLatin1String("22023");
}

std::optional<Since> since(SqliteConnection& c, const QString& table, const QString& businessId, const QString& now, const QString& name)
{
    if (!c.hasTable(table))
        return std::nullopt;
    // With no stored row, value(0) gives an empty map, so the point below is empty and numberOf()
    // refuses it.
    const QVariantMap stored = c.query("SELECT point, asked_at, stamp FROM _pull_points WHERE table_name = ? AND business_id = ?",
                                       {name.isEmpty() ? table : name, businessId})
                                   .value(0);
    const QString point = stored.value(QStringLiteral("point")).toString();
    const auto storedPoint = numberOf(point), current = numberOf(now);
    // With 500 stored, a current point of 480 gives nothing, while 500, 620 or an unreadable one
    // asks from 500.
    if (!storedPoint || (current && *current < *storedPoint))
        return std::nullopt;
    // Rows of the business cleared from the file since are not asked again from a later point.
    if (!c.scalar(("SELECT EXISTS (SELECT 1 FROM " + table + " WHERE business_id = ?)").toUtf8(), {businessId}).toBool())
        return std::nullopt;
    return Since{point, stored.value(QStringLiteral("asked_at")).toString(), stored.value(QStringLiteral("stamp")).toString()};
}

std::optional<QStringList> writtenHereSince(SqliteConnection& c, const QString& table, const QString& businessId, const Since& since, int limit)
{
    // The numbers tie to the bound list below: ?1 asked at, ?2 business, ?3 row limit, ?4 stamp.
    // IS NOT treats NULL as a value, so a stamp bound as NULL excludes no dated row, where <>
    // would drop them all.
    QStringList written{QStringLiteral("(") + sync_columns::kUpdated + QStringLiteral(" >= ?1 AND ") + sync_columns::kUpdated
                        + QStringLiteral(" IS NOT ?4)")};
    // Naming a column the table lacks would fail the whole query.
    if (c.columns(table).contains(QStringLiteral("updated_at")))
        written << QStringLiteral("updated_at >= ?1");
    QStringList ids;
    const QByteArray sql = "SELECT id FROM " + table.toUtf8() + " WHERE business_id = ?2 AND (" + written.join(QStringLiteral(" OR ")).toUtf8()
        + ") LIMIT ?3";
    // One row beyond the limit tells "exactly full" from "too many": for a limit of 200, 200 rows
    // come back as ids and a 201st gives nothing. An empty list means no row was written here.
    for (const QVariantMap& r : c.query(sql, {since.askedAt, businessId, limit + 1, since.stamp}))
        ids << r.value(QStringLiteral("id")).toString();
    if (ids.size() > limit)
        return std::nullopt;
    return ids;
}

std::optional<Check> lastCheck(SqliteConnection& c, const QString& table, const QString& businessId)
{
    const QVariantMap found =
        c.query("SELECT reach, checked_at FROM _pull_checks WHERE table_name = ? AND business_id = ?", {table, businessId}).value(0);
    // A missing row reads as an empty text, so it fails here just as an unreadable date does.
    const QDateTime at = QDateTime::fromString(found.value(QStringLiteral("checked_at")).toString(), Qt::ISODateWithMs);
    if (!at.isValid())
        return std::nullopt;
    return Check{found.value(QStringLiteral("reach")).toString(), at};
}

CheckDue checkDue(const std::optional<Check>& last, const QString& reach, const QDateTime& now)
{
    if (!last)
        return CheckDue::none;
    // Tested before the age, because a whole answer also covers what the ids would show. An empty
    // stored reach proves no change and falls through to the age.
    if (!last->reach.isEmpty() && last->reach != reach)
        return CheckDue::whole;
    // 86400 seconds: a check at 09:00 is due again at 09:00 the next day. A check dated ahead of
    // the clock counts as due, or it would hold until the clock caught up.
    if (last->at.secsTo(now) >= 24 * 60 * 60 || last->at > now)
        return CheckDue::ids;
    return CheckDue::none;
}

void rememberCheck(SqliteConnection& c, const QString& table, const QString& businessId, const Check& check)
{
    // The time format must stay the one lastCheck() parses, or each stored check would read as
    // none.
    c.run("INSERT OR REPLACE INTO _pull_checks (table_name, business_id, reach, checked_at) VALUES (?, ?, ?, ?)",
          {table, businessId, check.reach, check.at.toUTC().toString(Qt::ISODateWithMs)});
}

void remember(SqliteConnection& c, const QString& name, const QString& businessId, const Since& point)
{
    // An answer asked before every point was forgotten may predate what made them go (a time
    // ahead of the clock, set back since, holds back nothing).
    const QString forgotten = c.scalar("SELECT asked_at FROM _pull_points WHERE table_name = '' AND business_id = ''").toString();
    // Texts are compared as times. Forgotten at 10:05, an answer asked at 10:04 and merged at
    // 10:06 is dropped; one asked at 10:05 is stored.
    if (!forgotten.isEmpty() && point.askedAt < forgotten && forgotten <= utcNowText())
        return;
    c.run("INSERT OR REPLACE INTO _pull_points (table_name, business_id, point, asked_at, stamp) VALUES (?, ?, ?, ?, ?)",
          {name, businessId, point.point, point.askedAt, point.stamp});
}

void forgetAll(SqliteConnection& c)
{
    // When, kept under no table's name: an answer on its way now stores no point (remember).
    // In one write: a merge taking the lock between the two would find no marker and store a
    // point asked before the forgetting.
    SqliteSavepoint tx(c);
    // Takes the earlier marker along, so the INSERT leaves a single row in the table.
    c.exec("DELETE FROM _pull_points");
    c.run("INSERT INTO _pull_points (table_name, business_id, point, asked_at, stamp) VALUES ('', '', '', ?, '')", {utcNowText()});
    tx.release();
}

} // namespace tv::pull_points
