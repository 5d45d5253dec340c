/*
 * Keeps the list of held bills in step with its sources. loadHolds gathers local, mirror and
 * backend records into one Collected, publishes the result with setState and then removes local
 * rows that turned out to be deleted elsewhere. holdBill and deleteHold change the local table,
 * the published list and the mirror directly, without a reload. Work that spans a co_await guards
 * itself with a QPointer, since the notifier may be gone by then, and loadHolds also compares
 * m_generation, since the business may have been switched.
 */
#include "pos_holds_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/local_row.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/layered_load.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <algorithm>

namespace tv {

namespace {

// Reads the exception being handled, so it has to be called from inside a catch block.
QString holdsFailure()
{
    return error_hooks::currentExceptionText();
}

// Held bills by id in the order first seen (a later source replaces a record in its place), and
// the ids that some source says were deleted.
struct Collected {
    QList<PosHeldBillModel> list;
    // Maps an id to its position in the list. The positions stay right because the list is only
    // appended to or overwritten in place; deleted bills are left out later, in newestFirst.
    QHash<QString, qsizetype> index;
    QSet<QString> deleted;

    // Takes one record from any source. A tombstone only adds its id to the deleted set, and a
    // record that does not parse or has no id is dropped, so one bad record does not stop the
    // load.
    void put(const QJsonObject& record)
    {
        if (PosHoldsNotifier::isTombstone(record)) {
            deleted.insert(record.value("id").toVariant().toString());
            return;
        }
        auto h = PosHeldBillModel::fromJson(record);
        if (!h || h->id.isEmpty())
            return;
        if (const auto it = index.constFind(h->id); it != index.constEnd()) {
            list[*it] = *h;
            return;
        }
        index.insert(h->id, list.size());
        list.append(*h);
    }
    // Deleted ids are filtered here and not in put, so it makes no difference whether the
    // tombstone or the bill's record arrived first.
    QList<PosHeldBillModel> newestFirst() const
    {
        QList<PosHeldBillModel> out;
        for (const PosHeldBillModel& h : list)
            if (!deleted.contains(h.id))
                out.append(h);
        // The stable sort leaves bills with the same creation time in the order they were first
        // seen.
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
        return out;
    }
};

// Built from the time of day alone: a bill held at 14:05:09 becomes HOLD-140509. Two bills held in
// the same second, or at the same time on different days, share a number, so the id is what
// identifies a bill.
QString holdNumberAt(const QDateTime& t)
{
    return QStringLiteral("HOLD-") + t.toString(QStringLiteral("HHmmss"));
}

} // namespace

PosHoldsNotifier::PosHoldsNotifier(QObject* parent) : StateNotifier({}, parent)
{
    // Gives the shared loading code a way to reset this list and a way to reload it. The
    // connection is kept so that dispose can cut it.
    m_mirrorChanges = layered_load::attach(this, {QStringLiteral("posHolds"), kDomain, [this] { resetForBusinessSwitch(); },
                                                  [this](bool pullCloud) { return loadHolds(pullCloud); }});
}

PosHoldsNotifier::~PosHoldsNotifier() = default;

void PosHoldsNotifier::dispose()
{
    disconnect(m_mirrorChanges);
}

void PosHoldsNotifier::resetForBusinessSwitch()
{
    // A loadHolds still under way compares this number after its merge and drops what it gathered
    // for the earlier business.
    ++m_generation;
    setState({});
}

QCoro::Task<> PosHoldsNotifier::loadHolds(bool pullCloud)
{
    QPointer self(this);
    // Taken before the first co_await, so that a switch at any later point in the load is noticed.
    const quint64 generation = m_generation;
    try {
        const QString businessId = co_await BusinessService::instance().getActiveBusinessId();
        if (!self || businessId.isEmpty())
            co_return;
        Collected collected;
        QSet<QString> localIds;
        // The query asks for the business's rows, newest first, and the backend gets four seconds
        // (kBackendReadLimit) to answer.
        LayeredLoad load{.businessId = businessId, .domain = kDomain, .pullCloud = pullCloud,
                         .localNote = QStringLiteral("PosHolds local read note: "),
                         .backend = BackendClient::instance()
                                        .from(kTable)
                                        .select()
                                        .eq(QStringLiteral("business_id"), businessId)
                                        .order(QStringLiteral("created_at"), false),
                         .backendLimit = kBackendReadLimit};
        // The two sets are captured by reference. They live in the frame of loadHolds, which stays
        // suspended until the run below has finished.
        load.local = [&collected, &localIds, businessId](const LayeredLoad::Merge& merge) -> QCoro::Task<> {
            const QList<LocalRow> rows = co_await OfflineRepository::instance().getAll(kTable, businessId, QStringLiteral("created_at"), false);
            for (const LocalRow& row : rows) {
                const QJsonObject record = QJsonObject::fromVariantMap(row.toMap());
                merge(record);
                // Noted for each local row, even one that put drops, so that the clean-up after
                // the merge can find its row.
                localIds.insert(record.value("id").toVariant().toString());
            }
            // A delete not yet carried to the backend still counts as a delete here.
            for (const QVariantMap& row : OfflineDatabase::instance().connection().query(
                     "SELECT id FROM pos_held_bills WHERE business_id = ? AND _sync_status = 'pending_delete'", {businessId}))
                collected.deleted.insert(row.value("id").toString());
        };
        co_await layered_load::run(std::move(load), [&collected](const QJsonObject& record) { collected.put(record); });
        // Nothing may be published if the notifier is gone or the business was switched during the
        // merge. The local clean-up below is skipped as well.
        if (!self || generation != m_generation)
            co_return;
        setState(collected.newestFirst());
        // Another counter deleted what this one still holds: its row goes too.
        for (const QString& id : localIds)
            if (collected.deleted.contains(id))
                co_await OfflineRepository::instance().deleteLocal(kTable, id);
    } catch (...) {
        notice(QStringLiteral("PosHolds load error: "), holdsFailure());
    }
}

QCoro::Task<std::optional<PosHeldBillModel>> PosHoldsNotifier::holdBill(std::optional<QString> customerId, QList<QJsonObject> lines,
                                                                        QString priceTier, QString referenceNote, Money discount,
                                                                        Money otherCharges, Money taxAmount, Money totalAmount)
{
    QPointer self(this);
    try {
        const QString businessId = co_await BusinessService::instance().getActiveBusinessId();
        // A basket without lines is refused before an id or a number is made for it.
        if (!self || businessId.isEmpty() || lines.isEmpty())
            co_return std::nullopt;
        const QDateTime now = Clock::instance().now().toLocalTime();
        PosHeldBillModel h;
        h.id = newUuid();
        h.businessId = businessId;
        h.holdNumber = holdNumberAt(now);
        if (const QString note = referenceNote.trimmed(); !note.isEmpty())
            h.referenceNote = note;
        h.customerId = customerId;
        h.priceTier = priceTier;
        QJsonArray array;
        for (const QJsonObject& line : lines)
            array.append(line);
        // All lines are kept as one compact JSON array inside the bill's own row, in the order
        // they were given.
        h.itemsJson = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
        h.discount = discount;
        h.taxAmount = taxAmount;
        h.otherCharges = otherCharges;
        h.totalAmount = totalAmount;
        const DeviceSessionService& device = DeviceSessionService::instance();
        h.cashierId = device.activeDeviceDisplayName();
        h.cashierName = device.isCashier() ? QStringLiteral("Cashier") : QStringLiteral("Owner");
        h.createdAt = h.updatedAt = now;
        // The local row comes first. The list and the mirror are touched only after it is stored,
        // so a bill that failed to store does not appear in either.
        if (!co_await OfflineRepository::instance().insertLocal(kTable, h.id, h.toJson().toVariantMap())) {
            notice(QStringLiteral("holdBill error: "), QStringLiteral("not stored on this device"));
            co_return std::nullopt;
        }
        // Put in front because the list runs newest first. The state is read here, after the
        // waits, so changes made in the meantime are kept.
        if (self)
            setState(QList<PosHeldBillModel>{h} + state());
        // Uses values held by this coroutine and not the notifier's members, so the mirror still
        // gets the bill when the notifier has gone.
        co_await RetailCloudMirror::instance().upsertListRecord(businessId, kDomain, h.id, h.toJson());
        co_return h;
    } catch (...) {
        notice(QStringLiteral("holdBill error: "), holdsFailure());
    }
    co_return std::nullopt;
}

// Takes the bill off the list at once, then deletes the local row, then leaves a tombstone in the
// mirror. The list is put back if the local delete fails.
QCoro::Task<bool> PosHoldsNotifier::deleteHold(QString id)
{
    QPointer self(this);
    try {
        const QList<PosHeldBillModel> before = state();
        const auto found = std::find_if(before.begin(), before.end(), [&](const PosHeldBillModel& h) { return h.id == id; });
        // A copy, because the business id is still needed after the bill has left the list. It is
        // empty when the id is not in the list.
        const std::optional<PosHeldBillModel> removed = found == before.end() ? std::nullopt : std::optional(*found);
        QList<PosHeldBillModel> after = before;
        after.removeIf([&](const PosHeldBillModel& h) { return h.id == id; });
        setState(after);
        // A failed delete counts only for a bill that was in the list. For an unknown id the
        // result is true, and no tombstone is written.
        if (!co_await OfflineRepository::instance().deleteLocal(kTable, id) && removed) {
            notice(QStringLiteral("deleteHold error: "), QStringLiteral("not deleted on this device"));
            if (self)
                setState(before);
            co_return false;
        }
        if (removed) {
            // Stamped with the deletion time, so the mirror's merge keeps it over the older record.
            const QString at = Clock::instance().now().toLocalTime().toString(Qt::ISODateWithMs);
            // The deleted_at key is what isTombstone looks for. The record carries no basket, just
            // the ids and the two times.
            const QJsonObject tombstone{{"id", id}, {"business_id", removed->businessId}, {kDeletedAt, at}, {"updated_at", at}};
            co_await RetailCloudMirror::instance().upsertListRecord(removed->businessId, kDomain, id, tombstone);
            // Each deletion also clears out old tombstones, which keeps the mirror's list from
            // growing without end.
            co_await pruneTombstones(removed->businessId);
        }
        co_return true;
    } catch (...) {
        notice(QStringLiteral("deleteHold error: "), holdsFailure());
    }
    co_return false;
}

QCoro::Task<> PosHoldsNotifier::pruneTombstones(QString businessId)
{
    // The limit is now minus 30 days, so a tombstone 31 days old goes and one 29 days old stays.
    const QDateTime oldest = Clock::instance().now().addSecs(-std::chrono::duration_cast<std::chrono::seconds>(kTombstoneKeep).count());
    for (const QJsonObject& record : co_await RetailCloudMirror::instance().loadListRecords(businessId, kDomain, false)) {
        if (!isTombstone(record))
            continue;
        const QDateTime at = QDateTime::fromString(record.value(kDeletedAt).toString(), Qt::ISODateWithMs);
        // A tombstone whose time cannot be read has no known age and is kept.
        if (at.isValid() && at < oldest)
            co_await RetailCloudMirror::instance().deleteListRecord(businessId, kDomain, record.value("id").toVariant().toString());
    }
}

PosHoldsNotifier& posHoldsProvider(ProviderScope& scope)
{
    // The scope builds the notifier through this function and is asked to keep it alive.
    return scope.get<PosHoldsNotifier>([] { return new PosHoldsNotifier; }, KeepAlive::yes);
}

PosHoldsNotifier& posHoldsProvider()
{
    return posHoldsProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_pos_holds_notifier.cpp"
