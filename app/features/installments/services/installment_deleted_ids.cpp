/*
 * Keeps the ids of deleted plans per business in a SQLite table, each with the time it was kept
 * and a went_out flag. The functions that return a unit of work only queue their SQL until the
 * caller stores it, while those given a connection run on it directly. The coroutines wrap the
 * latter, reading on the database worker and writing through OfflineRepository. Merging ids can
 * raise the flag from 0 to 1 but never lower it.
 */
#include "installment_deleted_ids.h"

#include "core/app_context.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/utils/clock.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv::installment_deleted_ids {

namespace {

QString nowText()
{
    return Clock::instance().now().toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

LocalUnitOfWork deletedIdWrites(const QString& businessId, const QString& planId)
{
    LocalUnitOfWork unit;
    if (businessId.isEmpty() || planId.isEmpty())
        return unit;
    // The ids are copied because this runs later, when the unit is stored; the delete time is
    // taken then too.
    unit.write(kTable, [businessId, planId](SqliteConnection& c) {
        // Not gone out yet: only a mirror document's save or read marks it.
        c.run("INSERT OR REPLACE INTO installment_deleted_ids (business_id, plan_id, deleted_at, went_out) VALUES (?, ?, ?, 0)", {businessId, planId, nowText()});
    });
    return unit;
}

// Removes the row altogether, flag included, so mayHaveGoneOut() afterwards answers true for this
// id, as for one never kept.
LocalUnitOfWork forgetDeletedIdWrites(const QString& businessId, const QString& planId)
{
    LocalUnitOfWork unit;
    if (businessId.isEmpty() || planId.isEmpty())
        return unit;
    unit.write(kTable, [businessId, planId](SqliteConnection& c) {
        c.run("DELETE FROM installment_deleted_ids WHERE business_id = ? AND plan_id = ?", {businessId, planId});
    });
    return unit;
}

QSet<QString> deletedIds(SqliteConnection& c, const QString& businessId)
{
    QSet<QString> out;
    if (businessId.isEmpty())
        return out;
    for (const QVariantMap& r : c.query("SELECT plan_id FROM installment_deleted_ids WHERE business_id = ?", {businessId}))
        out.insert(r.value(QStringLiteral("plan_id")).toString());
    return out;
}

// The new flag is the larger of the two: a kept 1 met by 0 stays 1, a kept 0 met by 1 becomes 1.
// SQLite needs the "WHERE true" to tell ON CONFLICT from a join's ON.
void keepDeletedIds(SqliteConnection& c, const QString& businessId, const QSet<QString>& ids, bool wentOut)
{
    if (businessId.isEmpty() || ids.isEmpty())
        return;
    // The whole set travels as one JSON array, which json_each turns into a row per id, so a
    // single statement serves a set of any size.
    QJsonArray list;
    for (const QString& id : ids)
        if (!id.isEmpty())
            list.append(id);
    // One already kept keeps the time of its delete; once gone out it stays so.
    c.run("INSERT INTO installment_deleted_ids (business_id, plan_id, deleted_at, went_out) SELECT ?, value, ?, ? FROM json_each(?) WHERE true"
          " ON CONFLICT (business_id, plan_id) DO UPDATE SET went_out = max(went_out, excluded.went_out)",
          {businessId, nowText(), wentOut ? 1 : 0, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))});
}

bool mayHaveGoneOut(SqliteConnection& c, const QString& businessId, const QString& planId)
{
    const QList<QVariantMap> rows =
        c.query("SELECT went_out FROM installment_deleted_ids WHERE business_id = ? AND plan_id = ?", {businessId, planId});
    // Not kept at all: nothing tells it stayed here.
    return rows.isEmpty() || rows.first().value(QStringLiteral("went_out")).toInt() != 0;
}

QCoro::Task<QSet<QString>> loadDeletedIds(AppContext& context, QString businessId)
{
    if (businessId.isEmpty())
        co_return QSet<QString>{};
    QCoro::Task<QueryOutcome<QSet<QString>>> reading = worker_read::onWorker<QSet<QString>>(
        context, QStringLiteral("Installment deleted ids"), QStringLiteral("The deleted plans could not be read"),
        [businessId](SqliteConnection& c) { return deletedIds(c, businessId); });
    QueryOutcome<QSet<QString>> read = co_await reading;
    co_return read.value.value_or(QSet<QString>{});
}

// Having nothing to keep counts as success, so false is left for a failed store.
QCoro::Task<bool> rememberDeletedIds(AppContext& context, QString businessId, QSet<QString> ids, bool wentOut)
{
    if (businessId.isEmpty() || ids.isEmpty())
        co_return true;
    LocalUnitOfWork unit;
    unit.write(kTable, [businessId, ids, wentOut](SqliteConnection& c) { keepDeletedIds(c, businessId, ids, wentOut); });
    co_return co_await context.service<OfflineRepository>().store(std::move(unit));
}

QCoro::Task<bool> markGoingOut(AppContext& context, QString businessId, QSet<QString> extraIds)
{
    if (businessId.isEmpty())
        co_return true;
    LocalUnitOfWork unit;
    // Both steps share one unit. Empty extra ids skip the first step only; the update still marks
    // the ids kept earlier.
    unit.write(kTable, [businessId, extraIds](SqliteConnection& c) {
        keepDeletedIds(c, businessId, extraIds, true);
        c.run("UPDATE installment_deleted_ids SET went_out = 1 WHERE business_id = ? AND went_out = 0", {businessId});
    });
    co_return co_await context.service<OfflineRepository>().store(std::move(unit));
}

} // namespace tv::installment_deleted_ids
