#include "expense_mirror.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/local_unit_of_work.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/services/app_reset_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "features/expenses/models/expense_account_model.h"
#include "features/expenses/models/expense_entry_model.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QThreadPool>

#include <QCoro/QCoroSignal>

#include <stdexcept>

namespace tv {

namespace {

const QString kAccounts = QStringLiteral("expense_accounts");
const QString kEntries = QStringLiteral("expense_entries");
const QString kSaveNote = QStringLiteral("Expense mirror save note: ");
const QString kFillNote = QStringLiteral("Expense mirror fill note: ");
const QString kWaitingTable = QStringLiteral("_expense_mirror_waiting");

// The statements of the two tables: their names come from this list, never from a caller's text.
struct TableSql {
    QByteArray row;
    QByteArray exists;
    QByteArray dropSynced;
};
const TableSql& sqlOf(const QString& table)
{
    static const TableSql accounts{"SELECT * FROM expense_accounts WHERE id = ?", "SELECT 1 FROM expense_accounts WHERE id = ?",
                                   "DELETE FROM expense_accounts WHERE id = ? AND coalesce(_sync_status, 'synced') = 'synced'"};
    static const TableSql entries{"SELECT * FROM expense_entries WHERE id = ?", "SELECT 1 FROM expense_entries WHERE id = ?",
                                  "DELETE FROM expense_entries WHERE id = ? AND coalesce(_sync_status, 'synced') = 'synced'"};
    if (table == kAccounts)
        return accounts;
    if (table == kEntries)
        return entries;
    throw std::invalid_argument("not an expense table");
}

// A record of the table in its document form; none for one that cannot be read (*error says why).
std::optional<QJsonObject> documentRecord(const QString& table, const QJsonObject& json, QString* error, QString* business = nullptr)
{
    if (table == kAccounts) {
        const std::optional<ExpenseAccountModel> a = ExpenseAccountModel::fromJson(json, error);
        if (a && business)
            *business = a->businessId;
        return a ? std::optional(a->toJson()) : std::nullopt;
    }
    const std::optional<ExpenseEntryModel> e = ExpenseEntryModel::fromJson(json, error);
    if (e && business)
        *business = e->businessId;
    return e ? std::optional(e->toJson()) : std::nullopt;
}

QStringList idsOf(const QJsonValue& list)
{
    QStringList out;
    for (const QJsonValue& v : list.toArray())
        if (v.isString() && !v.toString().isEmpty())
            out.append(v.toString());
        else if (v.isDouble())
            out.append(QString::number(v.toDouble(), 'g', 17));
    return out;
}

// The held document with the changed records in place (new ones first), the deleted ones out of
// its items and in its deleted ids, and a record stored again (a restore) out of its deleted ids.
QJsonObject merged(const QJsonValue& held, QHash<QString, QJsonObject> stored, const QSet<QString>& gone, const QStringList& storedOrder)
{
    const QJsonObject doc = held.isObject() ? held.toObject() : QJsonObject();
    const QSet<QString> storedIds(storedOrder.cbegin(), storedOrder.cend());
    QJsonArray items;
    QJsonArray kept;
    for (const QJsonValue& v : doc.value(QStringLiteral("items")).toArray()) {
        const QString id = v.toObject().value(QStringLiteral("id")).toString();
        if (gone.contains(id))
            continue;
        if (const auto it = stored.find(id); it != stored.end()) {
            kept.append(*it);
            stored.erase(it);
            continue;
        }
        kept.append(v);
    }
    for (const QString& id : storedOrder)
        if (stored.contains(id))
            items.append(stored.value(id));
    for (const QJsonValue& v : std::as_const(kept))
        items.append(v);
    QStringList deleted = idsOf(doc.value(QStringLiteral("deleted_ids")));
    QSet<QString> listed(deleted.cbegin(), deleted.cend());
    for (const QString& id : gone)
        if (!listed.contains(id)) {
            deleted.append(id);
            listed.insert(id);
        }
    QJsonArray deletedIds;
    for (const QString& id : std::as_const(deleted))
        if (!storedIds.contains(id))
            deletedIds.append(id);
    QJsonObject out = doc;
    out.insert(QStringLiteral("items"), items);
    out.insert(QStringLiteral("deleted_ids"), deletedIds);
    return out;
}

// What a fill does, decided on the database worker.
struct FillPlan {
    QList<QVariantMap> fill;
    QStringList drop;
    int unreadable = 0;
    QString firstError;
};

FillPlan planFill(SqliteConnection& c, const QString& table, const QString& businessId, const QJsonValue& held)
{
    FillPlan plan;
    if (!held.isObject())
        return plan;
    const QJsonObject doc = held.toObject();
    const TableSql& sql = sqlOf(table);
    const QStringList deleted = idsOf(doc.value(QStringLiteral("deleted_ids")));
    const QSet<QString> tombstones(deleted.cbegin(), deleted.cend());
    for (const QString& id : deleted)
        if (!c.query(sql.row, {id}).isEmpty())
            plan.drop.append(id);
    QSet<QString> taken;
    for (const QJsonValue& v : doc.value(QStringLiteral("items")).toArray()) {
        QString error, business;
        const std::optional<QJsonObject> record = v.isObject() ? documentRecord(table, v.toObject(), &error, &business) : std::nullopt;
        if (!record) {
            if (plan.unreadable++ == 0)
                plan.firstError = v.isObject() ? error : QStringLiteral("not a record");
            continue;
        }
        const QString id = record->value(QStringLiteral("id")).toString();
        // A document names its own business; a record of another one is not planted here.
        if (business != businessId || tombstones.contains(id) || taken.contains(id))
            continue;
        // Held here in any state (synced, changed, waiting to be deleted): the local row and the
        // backend's, through the pull, decide it.
        if (!c.scalar(sql.exists, {id}).isNull())
            continue;
        taken.insert(id);
        plan.fill.append(record->toVariantMap());
    }
    return plan;
}

} // namespace

ExpenseMirror::ExpenseMirror(AppContext& context) : m_context(context) {}

QString ExpenseMirror::domainOf(const QString& table)
{
    return table == kAccounts ? kAccountsDomain : kEntriesDomain;
}

void ExpenseMirror::changed(const QString& businessId, const QString& table, const QStringList& ids)
{
    if (businessId.isEmpty() || ids.isEmpty())
        return;
    QSet<QString>& waiting = m_pending[businessId][table];
    for (const QString& id : ids)
        waiting.insert(id);
    schedule();
}

LocalUnitOfWork ExpenseMirror::waitingWrites(const QString& businessId, const QString& table, const QStringList& ids)
{
    LocalUnitOfWork unit;
    if (businessId.isEmpty() || ids.isEmpty())
        return unit;
    unit.write(kWaitingTable, [businessId, table, ids](SqliteConnection& c) {
        for (const QString& id : ids)
            c.run("INSERT OR IGNORE INTO _expense_mirror_waiting (business_id, table_name, id) VALUES (?, ?, ?)", {businessId, table, id});
    });
    return unit;
}

void ExpenseMirror::resume()
{
    try {
        if (!m_context.service<OfflineDatabase>().connection().scalar("SELECT 1 FROM _expense_mirror_waiting LIMIT 1").isNull())
            schedule();
    } catch (const std::exception& e) {
        notice(kSaveNote, QString::fromUtf8(e.what()));
    }
}

void ExpenseMirror::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(kDelay, &m_owner, [this] { startDetached(flush()); });
}

void ExpenseMirror::takeWaiting()
{
    const QList<QVariantMap> rows = m_context.service<OfflineDatabase>().connection().query("SELECT business_id, table_name, id FROM _expense_mirror_waiting");
    for (const QVariantMap& r : rows) {
        const QString table = r.value(QStringLiteral("table_name")).toString();
        if (table == kAccounts || table == kEntries)
            m_pending[r.value(QStringLiteral("business_id")).toString()][table].insert(r.value(QStringLiteral("id")).toString());
    }
}

QCoro::Task<> ExpenseMirror::flush()
{
    const ContextAlive alive = ContextAlive::of(m_context);
    m_scheduled = false;
    try {
        takeWaiting();
    } catch (const std::exception& e) {
        notice(kSaveNote, QString::fromUtf8(e.what()));
    }
    QList<std::pair<QString, QString>> documents;
    for (auto b = m_pending.cbegin(); b != m_pending.cend(); ++b)
        for (auto t = b.value().cbegin(); t != b.value().cend(); ++t)
            documents.append({b.key(), t.key()});
    for (const auto& [business, table] : std::as_const(documents)) {
        // A rewrite of this document under way read it before these changes: wait for its end.
        while (const std::shared_ptr<detail::Settled> writing = m_writing.value(business + QLatin1Char('\n') + table)) {
            co_await qCoro(writing.get(), &detail::Settled::settled);
            if (alive.gone())
                co_return;
        }
        QSet<QString> ids = m_pending[business].take(table);
        if (m_pending.value(business).isEmpty())
            m_pending.remove(business);
        if (ids.isEmpty())
            continue;
        QCoro::Task<> writing = rewrite(business, table, std::move(ids));
        co_await writing;
        if (alive.gone())
            co_return;
    }
}

QCoro::Task<> ExpenseMirror::rewrite(QString businessId, QString table, QSet<QString> ids)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    const QString key = businessId + QLatin1Char('\n') + table;
    const auto writing = std::make_shared<detail::Settled>();
    m_writing.insert(key, writing);
    bool saved = false;
    try {
        const TableSql& sql = sqlOf(table);
        // Each record as the table holds it now: a few keyed reads.
        SqliteConnection& c = m_context.service<OfflineDatabase>().connection();
        QHash<QString, QJsonObject> stored;
        QStringList order;
        QSet<QString> gone;
        for (const QString& id : std::as_const(ids)) {
            const QList<QVariantMap> rows = c.query(sql.row, {id});
            if (rows.isEmpty() || rows.first().value(QStringLiteral("_sync_status")).toString() == QLatin1String("pending_delete")) {
                gone.insert(id);
                continue;
            }
            QString error;
            if (std::optional<QJsonObject> record = documentRecord(table, QJsonObject::fromVariantMap(rows.first()), &error)) {
                // A bill file still kept in the entry (a data address of megabytes) stays out of
                // the document; the upload writes its address in.
                if (record->value(QStringLiteral("attachment_url")).toString().startsWith(QLatin1String("data:")))
                    record->remove(QStringLiteral("attachment_url"));
                stored.insert(id, *record);
                order.append(id);
            } else {
                notice(kSaveNote, QStringLiteral("unreadable row %1 left out: %2").arg(id.left(40), error));
            }
        }
        RetailCloudMirror& mirror = m_context.service<RetailCloudMirror>();
        const QString domain = domainOf(table);
        QCoro::Task<QJsonValue> loading = mirror.loadDomain(businessId, domain, false);
        const QJsonValue held = co_await loading;
        alive.check();
        // A book of tens of thousands of entries is merged off the window's thread.
        QCoro::Task<QJsonObject> merging = runInBackground(QThreadPool::globalInstance(), [held, stored, gone, order] { return merged(held, stored, gone, order); });
        const QJsonObject doc = co_await merging;
        alive.check();
        QCoro::Task<> saving = mirror.saveDomain(businessId, domain, doc);
        co_await saving;
        alive.check();
        saved = true;
        ++m_saved;
        // The saved document holds them now; one noted again meanwhile stays kept for its next one.
        const QSet<QString> again = m_pending.value(businessId).value(table);
        SqliteTransaction tx(c);
        for (const QString& id : std::as_const(ids))
            if (!again.contains(id))
                c.run("DELETE FROM _expense_mirror_waiting WHERE business_id = ? AND table_name = ? AND id = ?", {businessId, table, id});
        tx.commit();
    } catch (const std::exception& e) {
        notice(kSaveNote, QString::fromUtf8(e.what()));
    }
    if (alive.gone()) {
        writing->settle();
        co_return;
    }
    // Not saved: the ids wait for the next rewrite (and stay kept on this PC until then).
    if (!saved)
        m_pending[businessId][table].unite(ids);
    if (m_writing.value(key) == writing)
        m_writing.remove(key);
    writing->settle();
}

QCoro::Task<ExpenseMirror::Fill> ExpenseMirror::fillFrom(QString businessId, QString table)
{
    Fill done;
    if (businessId.isEmpty() || !m_context.service<ConnectivityService>().isOnline())
        co_return done;
    try {
        const ContextAlive alive = ContextAlive::of(m_context);
        const TableSql& sql = sqlOf(table);
        RetailCloudMirror& mirror = m_context.service<RetailCloudMirror>();
        // Downloaded now, whenever the last download was: another counter may have written it.
        QCoro::Task<QJsonValue> pulling = mirror.pullDomain(businessId, domainOf(table), true, false);
        QJsonValue held = RetailCloudMirror::unwrapData(co_await pulling);
        alive.check();
        if (held.isNull() || held.isUndefined()) {
            QCoro::Task<QJsonValue> loading = mirror.loadDomain(businessId, domainOf(table), false);
            held = RetailCloudMirror::unwrapData(co_await loading);
            alive.check();
        }
        if (!held.isObject())
            co_return done;
        QCoro::Task<QueryOutcome<FillPlan>> planning = worker_read::onWorker<FillPlan>(
            m_context, QStringLiteral("Expense mirror fill"), QStringLiteral("The expense book could not be read"),
            [table, businessId, held](SqliteConnection& c) { return planFill(c, table, businessId, held); });
        const QueryOutcome<FillPlan> plan = co_await planning;
        alive.check();
        if (!plan.value)
            co_return done;
        done.unreadable = plan.value->unreadable;
        if (done.unreadable > 0)
            notice(kFillNote, QStringLiteral("%1 unreadable records of %2 skipped (first: %3)").arg(done.unreadable).arg(domainOf(table), plan.value->firstError));
        if (!plan.value->fill.isEmpty()) {
            QCoro::Task<> filling = m_context.service<OfflineRepository>().bulkUpsertFromRemote(table, plan.value->fill, businessId);
            co_await filling;
            alive.check();
            done.filled = int(plan.value->fill.size());
        }
        if (!plan.value->drop.isEmpty()) {
            SqliteConnection& c = m_context.service<OfflineDatabase>().connection();
            SqliteTransaction tx(c);
            for (const QString& id : plan.value->drop)
                done.dropped += c.run(sql.dropSynced, {id});
            tx.commit();
        }
        if (done.filled > 0 || done.dropped > 0)
            m_context.service<AppResetService>().reloadShowing({table});
    } catch (const std::exception& e) {
        notice(kFillNote, QString::fromUtf8(e.what()));
    }
    co_return done;
}

} // namespace tv
