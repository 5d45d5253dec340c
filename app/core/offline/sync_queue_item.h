#pragma once
#include <QtCore/QByteArrayView>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

// What a queued change asks of the backend; stored as "insert", "update", "delete".
enum class SyncOperation { insert, update, remove };
QString toText(SyncOperation op);
std::optional<SyncOperation> syncOperationFromText(const QString& text);

// Where a queued change stands; stored as "pending", "processing", "failed".
enum class QueueStatus { pending, processing, failed };
QString toText(QueueStatus status);
// Unknown or missing text reads as pending: a change is never dropped for its status.
QueueStatus queueStatusFromText(const QString& text);

// One waiting change of the sync queue, as read from its table.
struct SyncQueueItem {
    std::optional<qint64> id;
    QString tableName;
    QString recordId;
    SyncOperation operation = SyncOperation::insert;
    // Read only when the change is about to be sent, straight from its stored text.
    std::optional<QJsonObject> payload;
    QString createdAt;
    int retryCount = 0;
    QueueStatus status = QueueStatus::pending;
    // Set as an insert is claimed: it was sent before and its answer never came, so the backend
    // may hold the row already (and other counters may have edited it since).
    bool sentBefore = false;

    // A payload that is not a JSON object (empty, invalid, an array) reads as none; a row whose
    // operation is not known reads as nothing.
    static std::optional<SyncQueueItem> fromMap(const QVariantMap& row);
};

// The stored payload text as an object; none unless it is a JSON object.
std::optional<QJsonObject> payloadFromText(QByteArrayView text);

} // namespace tv
