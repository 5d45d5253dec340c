#pragma once
// The pieces of a push pass that cuts the queue into runs: changes of one kind to distinct
// records of one table, in queue order, each run claimed and shaped before it is sent.
#include "sync_engine.h"
#include "sync_queue_item.h"

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QSet>

#include <optional>

namespace tv {

// Claimed changes of one run, with what each sends (the backend's shape of its payload).
struct SyncEngine::RunPart {
    QList<SyncQueueItem> items;
    QList<QJsonObject> cleaned;

    RunPart slice(qsizetype from, qsizetype count) const { return {items.mid(from, count), cleaned.mid(from, count)}; }
};

struct SyncEngine::PreparedRun {
    QList<SyncQueueItem> claimed;
    QList<RunPart> parts;
    // Claimed changes already settled (an edit with nothing to send, a part that was answered).
    QSet<qint64> settled;
    // "table/record" of every change of the run.
    QSet<QString> records;
};

// Walks a pass's waiting changes run by run. A record whose earlier change waits for its retry
// keeps its later ones behind it; a record in flight in the run being sent ends the next run
// before it, and that one is cut once the answer is in.
class SyncEngine::RunCutter {
public:
    RunCutter(const QList<SyncQueueItem>& items, SyncEngine* engine) : m_items(items), m_engine(engine) {}

    // The next run's waiting changes, none once the pass is through or the next change is of a
    // record in flight.
    std::optional<QList<SyncQueueItem>> cut(const QSet<QString>& inFlight);

    // The record's later changes of this pass stay behind it too.
    void holdBack(const SyncQueueItem& item) { m_heldBack.insert(keyOf(item)); }

    static QString keyOf(const SyncQueueItem& item) { return item.tableName + QLatin1Char('/') + item.recordId; }

private:
    const QList<SyncQueueItem>& m_items;
    SyncEngine* m_engine;
    qsizetype m_next = 0;
    QSet<QString> m_heldBack;
};

} // namespace tv
