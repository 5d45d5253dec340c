// The business's "vouchers_full" document in the cloud mirror: a second copy of the voucher book
// beside its rows, merged voucher by voucher, from which a counter takes over what never came as rows.
#include "voucher_repository.h"

#include "voucher_mirror_document.h"
#include "voucher_mirror_rows.h"
#include "voucher_reversal.h"

#include "core/app_context.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/local_unit_of_work.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/services/app_reset_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUuid>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace tv {

namespace {

using namespace voucher_mirror;

// Saves this close together (a busy counter's sales) share one rewrite of the document.
constexpr std::chrono::milliseconds kMirrorDelay{1000};

const QString kMirrorNote = QStringLiteral("Voucher mirror save note: ");
const QString kTakeOverNote = QStringLiteral("Voucher mirror take-over note: ");

// The document of what `local` reads merged with the vouchers held, made on the database worker:
// on a big book the read and the merge take seconds the window's thread must not wait. None when
// the read failed (logged).
QCoro::Task<QueryOutcome<QJsonObject>> documentOnWorker(AppContext& context, std::function<QJsonArray(SqliteConnection&)> local,
                                                        QJsonArray held)
{
    return worker_read::onWorker<QJsonObject>(context, QStringLiteral("Voucher mirror save"), QStringLiteral("The vouchers could not be read"),
                                              [local = std::move(local), held = std::move(held)](SqliteConnection& c) {
                                                  // Headers and lines from one snapshot: a save meanwhile cannot split them.
                                                  SqliteSavepoint snapshot(c);
                                                  const QJsonArray read = local(c);
                                                  snapshot.release();
                                                  return document(merge(read, held));
                                              });
}

void storeMirrorRow(SqliteConnection& c, const QString& table, const QJsonObject& row)
{
    const QVariantMap values = row.toVariantMap();
    RowWriter(c, table).replace(values.keys(), values.values());
}

// The lines of a document voucher, read by their records' rules; none when one is unreadable.
template <typename Line>
std::optional<QList<Line>> readLines(const QJsonValue& list, QString& error)
{
    QList<Line> out;
    for (const QJsonValue& row : list.toArray()) {
        std::optional<Line> line = row.isObject() ? Line::fromMap(row.toObject(), &error) : std::nullopt;
        if (!line)
            return std::nullopt;
        out.append(*line);
    }
    return out;
}

// A line id another voucher's line already holds gets a new one: a replacing insert would
// otherwise move that line over to this voucher.
template <typename Line>
void keepLineIdsApart(SqliteConnection& c, const char* table, QList<Line>& lines, const QString& voucherId)
{
    const QByteArray owner = QByteArray("SELECT voucher_id FROM ") + table + " WHERE id = ? LIMIT 1";
    for (Line& line : lines) {
        const QVariant holder = line.id.isEmpty() ? QVariant() : c.scalar(owner, {line.id});
        if (line.id.isEmpty() || (!holder.isNull() && holder.toString() != voucherId))
            line.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
}

} // namespace

VoucherRepository::VoucherRepository(AppContext& context)
    : m_context(context)
{
    QPointer<QObject> alive(&m_mirrorTimerOwner);
    m_context.service<AppResetService>().registerSessionCache(QStringLiteral("vouchers_taken_over"), [this, alive] {
        if (!alive)
            return;
        m_takenOver.clear();
        m_mirroredWhole.clear();
    });
}

void VoucherRepository::clearSessionCache()
{
    instance().m_takenOver.clear();
}

void VoucherRepository::afterVoucherStored(const VoucherModel& voucher)
{
    if (voucher.businessId.isEmpty())
        return;
    const bool scheduled = !m_mirrorPending.isEmpty();
    m_mirrorPending[voucher.businessId].insert(voucher.id);
    if (!scheduled)
        QTimer::singleShot(kMirrorDelay, &m_mirrorTimerOwner, [this] { runPendingMirrors(); });
}

void VoucherRepository::runPendingMirrors()
{
    const QHash<QString, QSet<QString>> pending = std::exchange(m_mirrorPending, {});
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        startDetached(mirrorChangedVouchers(it.key(), it.value()));
}

QCoro::Task<> VoucherRepository::flushMirrorRewrites()
{
    const QHash<QString, QSet<QString>> pending = std::exchange(m_mirrorPending, {});
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        co_await mirrorChangedVouchers(it.key(), it.value());
}

QCoro::Task<> VoucherRepository::mirrorChangedVouchers(QString businessId, QSet<QString> voucherIds)
{
    // The document kept here holds every voucher of an earlier whole rewrite; without one (a new
    // run, a reset) the whole book is written, so the document never lacks a local voucher.
    if (!m_mirroredWhole.contains(businessId)) {
        co_await mirrorBusinessVouchers(businessId);
        co_return;
    }
    try {
        const ContextAlive alive = ContextAlive::of(m_context);
        RetailCloudMirror& mirror = m_context.service<RetailCloudMirror>();
        const QJsonValue held = co_await mirror.loadDomain(businessId, kDomain, false);
        alive.check();
        const QJsonArray heldVouchers = vouchersOf(held);
        if (heldVouchers.isEmpty()) {
            co_await mirrorBusinessVouchers(businessId);
            co_return;
        }
        // A few reads, and the merge, between this load and the save: nothing can change the
        // document in between.
        SqliteConnection* c = co_await m_context.service<OfflineDatabase>().database();
        alive.check();
        QJsonArray changed;
        for (const QString& id : voucherIds) {
            const QList<QVariantMap> header = c->query("SELECT * FROM vouchers WHERE id = ? AND business_id = ? LIMIT 1", {id, businessId});
            if (header.isEmpty())
                continue;
            changed.append(element(header.first(), c->query("SELECT * FROM voucher_items WHERE voucher_id = ? ORDER BY rowid", {id}),
                                   c->query("SELECT * FROM voucher_entries WHERE voucher_id = ? ORDER BY rowid", {id}),
                                   c->query("SELECT * FROM voucher_audit_logs WHERE voucher_id = ? ORDER BY timestamp ASC, rowid", {id})));
        }
        startDetached(mirror.saveDomain(businessId, kDomain, document(merge(changed, heldVouchers))));
    } catch (const std::exception& e) {
        notice(kMirrorNote, QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> VoucherRepository::mirrorBusinessVouchers(QString businessId)
{
    if (businessId.isEmpty())
        co_return;
    try {
        const ContextAlive alive = ContextAlive::of(m_context);
        RetailCloudMirror& mirror = m_context.service<RetailCloudMirror>();
        const QJsonValue held = co_await mirror.loadDomain(businessId, kDomain, false);
        alive.check();
        // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
        QCoro::Task<QueryOutcome<QJsonObject>> making =
            documentOnWorker(m_context, [businessId](SqliteConnection& c) { return bookElements(c, businessId); }, vouchersOf(held));
        const QueryOutcome<QJsonObject> merged = co_await making;
        if (!merged.value)
            co_return;
        // Kept here at once; the upload goes on by itself and merges with storage's copy, so
        // what a download brought while the worker merged is not lost there.
        startDetached(mirror.saveDomain(businessId, kDomain, *merged.value));
        m_mirroredWhole.insert(businessId);
    } catch (const std::exception& e) {
        notice(kMirrorNote, QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> VoucherRepository::takeOverFromMirror(QString businessId)
{
    if (businessId.isEmpty() || m_takenOver.contains(businessId))
        co_return;
    // Taken at once: two list reads started together take over once, and a failed or offline
    // attempt is not repeated in this run.
    m_takenOver.insert(businessId);
    if (!m_context.service<ConnectivityService>().isOnline())
        co_return;
    try {
        const ContextAlive alive = ContextAlive::of(m_context);
        // Downloaded now, whenever the last download was: the take-over runs once per run.
        RetailCloudMirror& mirror = m_context.service<RetailCloudMirror>();
        QJsonValue held = co_await mirror.pullDomain(businessId, kDomain, true, false);
        alive.check();
        if (held.isNull() || held.isUndefined())
            held = co_await mirror.loadDomain(businessId, kDomain, false);
        alive.check();
        const QJsonArray vouchers = vouchersOf(held);
        if (vouchers.isEmpty()) {
            // This device's book fills an empty document; asked on the worker, as the rest of it.
            QCoro::Task<QueryOutcome<bool>> asking = worker_read::onWorker<bool>(
                m_context, QStringLiteral("Voucher mirror take-over"), QStringLiteral("The vouchers could not be read"),
                [businessId](SqliteConnection& c) {
                    return c.scalar("SELECT EXISTS(SELECT 1 FROM vouchers WHERE business_id = ?)", {businessId}).toLongLong() > 0;
                });
            const QueryOutcome<bool> any = co_await asking;
            if (any.value.value_or(false))
                co_await mirrorBusinessVouchers(businessId);
            co_return;
        }
        // Which of them are newer than this device's copies is asked on the worker: a big document
        // is as many checks. Their writes, each checked again, stay on this thread's connection.
        QCoro::Task<QueryOutcome<QJsonArray>> sorting = worker_read::onWorker<QJsonArray>(
            m_context, QStringLiteral("Voucher mirror take-over"), QStringLiteral("The vouchers could not be read"),
            [vouchers](SqliteConnection& c) { return newerThanHeld(c, vouchers); });
        const QueryOutcome<QJsonArray> newer = co_await sorting;
        if (!newer.value)
            co_return;
        SqliteConnection* c = co_await m_context.service<OfflineDatabase>().database();
        alive.check();
        SqliteTransaction tx(*c);
        storeMirrorVouchers(*c, businessId, *newer.value);
        const LocalUnitOfWork leftovers = leftoverPostingDeletes(*c, businessId);
        m_context.service<OfflineRepository>().writeUnit(*c, leftovers);
        tx.commit();
        if (!leftovers.isEmpty())
            m_context.service<OfflineRepository>().unitStored({});
    } catch (const std::exception& e) {
        notice(kTakeOverNote, QString::fromUtf8(e.what()));
    }
}

void VoucherRepository::storeMirrorVouchers(SqliteConnection& c, const QString& businessId, const QJsonArray& vouchers)
{
    int skipped = 0;
    const auto skip = [&](const QString& id, const QString& why) {
        ++skipped;
        notice(kTakeOverNote, QStringLiteral("voucher %1 skipped: %2").arg(id.left(40), why));
    };
    for (const QJsonValue& value : vouchers) {
        const QJsonObject incoming = value.toObject();
        QString error;
        std::optional<VoucherModel> v = VoucherModel::fromMap(incoming, {}, {}, {}, &error);
        if (!v || v->id.isEmpty()) {
            skip(incoming.value(QStringLiteral("id")).toString(), QStringLiteral("unreadable header ") + error);
            continue;
        }
        // A document names its own business; a voucher of another one is not planted here.
        if (v->businessId != businessId) {
            skip(v->id, QStringLiteral("it belongs to another business"));
            continue;
        }
        const QList<QVariantMap> held = c.query("SELECT updated_at FROM vouchers WHERE id = ? LIMIT 1", {v->id});
        if (!held.isEmpty() && !isNewer(incoming, QJsonObject::fromVariantMap(held.first())))
            continue; // this device's copy is as new or newer, with its own lines
        const QVariant holder = c.scalar("SELECT id FROM vouchers WHERE business_id = ? AND voucher_number = ? AND id <> ? LIMIT 1",
                                         {businessId, v->voucherNumber, v->id});
        if (!holder.isNull()) {
            skip(v->id, QStringLiteral("number %1 is held by another voucher here").arg(v->voucherNumber));
            continue;
        }
        auto items = readLines<VoucherItemModel>(incoming.value(kItems), error);
        auto entries = readLines<VoucherEntryModel>(incoming.value(kEntries), error);
        auto audits = readLines<VoucherAuditModel>(incoming.value(kAuditLogs), error);
        if (!items || !entries || !audits) {
            skip(v->id, QStringLiteral("unreadable line ") + error);
            continue;
        }
        storeMirrorRow(c, QStringLiteral("vouchers"), v->toMap());
        c.run("DELETE FROM voucher_items WHERE voucher_id = ?", {v->id});
        keepLineIdsApart(c, "voucher_items", *items, v->id);
        for (VoucherItemModel& line : *items) {
            line.voucherId = v->id;
            line.businessId = businessId;
            storeMirrorRow(c, QStringLiteral("voucher_items"), line.toMap());
        }
        c.run("DELETE FROM voucher_entries WHERE voucher_id = ?", {v->id});
        keepLineIdsApart(c, "voucher_entries", *entries, v->id);
        for (VoucherEntryModel& line : *entries) {
            line.voucherId = v->id;
            line.businessId = businessId;
            storeMirrorRow(c, QStringLiteral("voucher_entries"), line.toMap());
        }
        // Audit rows only add up; the voucher's other rows stay.
        keepLineIdsApart(c, "voucher_audit_logs", *audits, v->id);
        for (VoucherAuditModel& audit : *audits) {
            audit.voucherId = v->id;
            audit.businessId = businessId;
            storeMirrorRow(c, QStringLiteral("voucher_audit_logs"), audit.toMap());
        }
    }
    if (skipped > 0)
        notice(kTakeOverNote, QStringLiteral("%1 of %2 vouchers not taken over").arg(skipped).arg(vouchers.size()));
}

} // namespace tv
