// The live half of the sync engine: the row changes of the active business's synced tables, as
// the backend announces them, pulled by id a moment after they arrive.
#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "connectivity_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "core/sync/pull_points.h"
#include "sync_engine.h"
#include "sync_queue_item.h"
#include "table_description.h"

#include <QtCore/QJsonObject>
#include <QtCore/QTimer>

namespace tv {

namespace {
// More ids than this in one table are fetched as the whole table instead.
constexpr int kMostIdsByName = 200;
} // namespace

QString SyncEngine::rowsChannelName(const QString& businessId)
{
    return QStringLiteral("rows_sync_") + businessId;
}

void SyncEngine::watchBusiness(const QString& businessId)
{
    // Not before the engine is started: nothing would pull what the notices name.
    if (!m_timer || (businessId == m_watchedBusiness && m_rowsChannel))
        return;
    auto& realtime = backend().realtime();
    if (!m_watchedBusiness.isEmpty())
        realtime.removeChannel(rowsChannelName(m_watchedBusiness));
    m_changedRows.clear();
    m_watchedBusiness = businessId;
    m_rowsChannel = nullptr;
    if (businessId.isEmpty() || !backend().isConfigured())
        return;
    if (!m_rowChanges) {
        m_rowChanges = new QTimer(this);
        m_rowChanges->setSingleShot(true);
        connect(m_rowChanges, &QTimer::timeout, this, [this] { startDetached(pullChangedRows()); });
    }
    RealtimeChannel* channel = realtime.channel(rowsChannelName(businessId));
    const QString filter = QStringLiteral("business_id=eq.") + businessId;
    for (const TableSpec* spec : TableSpecs::pulled())
        channel->onPostgresChanges(spec->name, filter, [this](const QJsonObject& change) { onRowChange(change); });
    // Notices sent while the channel was down are gone for good: each join after the first pulls
    // the business whole, whenever its last pull was, so what other counters pushed meanwhile
    // arrives. The pull starts once the channel is joined, so nothing falls between the two.
    channel->subscribe([self = QPointer<SyncEngine>(this), joined = false](const QString& status, const QString& error) mutable {
        if (status == QLatin1String("SUBSCRIBED")) {
            if (std::exchange(joined, true) && self) {
                // The server answers again: a counter that went offline meanwhile learns it now.
                self->connectivity().recheck();
                debugLine(QStringLiteral("🔄 Live changes are back — pulling what changed meanwhile"));
                startDetached(self->syncAll(true));
            }
        } else if (status == QLatin1String("CHANNEL_ERROR") || status == QLatin1String("TIMED_OUT")) {
            notice(QStringLiteral("SyncEngine live changes notice: "), error.isEmpty() ? status : error);
            // A lost socket is often the first sign that the shop server is gone.
            if (self)
                self->connectivity().recheck();
        }
    });
    m_rowsChannel = channel;
}

void SyncEngine::onRowChange(const QJsonObject& change)
{
    const QString table = change.value(QLatin1String("table")).toString();
    const QJsonObject record = change.value(QLatin1String("record")).toObject();
    const QJsonObject old = change.value(QLatin1String("old_record")).toObject();
    const QJsonObject& row = record.isEmpty() ? old : record;
    const QString id = row.value(QLatin1String("id")).toString();
    // Only the tables this engine pulls, rows it can name, of the business it follows (a late
    // notice of a channel just left names another's).
    if (id.isEmpty() || !TableSpecs::of(table).pulled || row.value(QLatin1String("business_id")).toString() != m_watchedBusiness)
        return;
    if (takeEcho(table, id))
        return;
    m_changedRows[table].insert(id);
    // A burst (a sale's lines and movements) becomes one pull a moment after its last row.
    m_rowChanges->start(kRowChangeDelay);
}

void SyncEngine::expectEcho(const SyncQueueItem& item)
{
    expectEchoes({item});
}

void SyncEngine::expectEchoes(const QList<SyncQueueItem>& items)
{
    // Only while a business is followed; an echo that never came is forgotten after a while.
    if (!m_rowsChannel || items.isEmpty())
        return;
    const QDateTime now = Clock::instance().now();
    // Swept once a run, not once a change: a run of a thousand would otherwise walk them all each time.
    if (m_echoes.size() > 1000)
        m_echoes.removeIf([&](const auto& e) { return e.value().sentAt.secsTo(now) > kEchoWindow.count(); });
    for (const SyncQueueItem& item : items) {
        Echo& echo = m_echoes[item.tableName + QLatin1Char('/') + item.recordId];
        ++echo.count;
        echo.sentAt = now;
    }
}

void SyncEngine::forgetEcho(const SyncQueueItem& item)
{
    // A change that was not taken brings no notice; another counter's change of the row might.
    const auto it = m_echoes.find(item.tableName + QLatin1Char('/') + item.recordId);
    if (it != m_echoes.end() && --it->count <= 0)
        m_echoes.erase(it);
}

bool SyncEngine::takeEcho(const QString& table, const QString& id)
{
    const auto it = m_echoes.find(table + QLatin1Char('/') + id);
    if (it == m_echoes.end())
        return false;
    const bool fresh = it->sentAt.secsTo(Clock::instance().now()) <= kEchoWindow.count();
    if (--it->count <= 0 || !fresh)
        m_echoes.erase(it);
    return fresh;
}

QCoro::Task<> SyncEngine::pullChangedRows()
{
    const QPointer<SyncEngine> self(this);
    if (m_pullingChanges || !canPush()) {
        // Tried again once the pull under way is done, or once a session is back.
        if (m_pullingChanges)
            m_rowChanges->start(kRowChangeDelay);
        co_return;
    }
    m_pullingChanges = true;
    const QString business = m_watchedBusiness;
    const QHash<QString, QSet<QString>> changed = std::exchange(m_changedRows, {});
    QStringList arrived;
    try {
        // A table of many changed rows is pulled by change, from a point asked once for the pass.
        std::optional<pull_points::Round> round;
        // In pull order, so a later table may read what an earlier one brought.
        for (const TableSpec* spec : TableSpecs::pulled()) {
            const auto rows = changed.constFind(spec->name);
            if (rows == changed.cend())
                continue;
            const QStringList ids(rows->cbegin(), rows->cend());
            bool stored = false;
            if (ids.size() > kMostIdsByName) {
                if (!round) {
                    round = co_await pull_points::startRound(backend(), kChangeAskLimit);
                    ensureAlive(self);
                }
                stored = co_await pullTable(business, spec->name, *round);
            } else
                stored = co_await pullRowsById(business, spec->name, ids);
            ensureAlive(self);
            if (stored)
                arrived.append(spec->name);
        }
    } catch (const Gone&) {
        co_return;
    } catch (const std::exception& e) {
        notice(QStringLiteral("SyncEngine live changes notice: "), QString::fromUtf8(e.what()));
    }
    m_pullingChanges = false;
    if (!arrived.isEmpty() && business == m_watchedBusiness) {
        publishCount();
        emit rowsPulled(business, arrived);
    }
}

} // namespace tv
