#include "sync_queue_item.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tv {

SyncQueueItem SyncQueueItem::fromMap(const QVariantMap& row)
{
    SyncQueueItem item;
    if (row.value("id").isValid() && !row.value("id").isNull())
        item.id = row.value("id").toLongLong();
    item.tableName = row.value("table_name").toString();
    item.recordId = row.value("record_id").toString();
    item.operation = row.value("operation").toString();
    const QString payload = row.value("payload").toString();
    if (!payload.isEmpty()) {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(payload.toUtf8(), &err);
        if (err.error == QJsonParseError::NoError && doc.isObject())
            item.payload = doc.object().toVariantMap();
    }
    item.createdAt = row.value("created_at").toString();
    item.retryCount = row.value("retry_count").isNull() ? 0 : row.value("retry_count").toInt();
    const QVariant status = row.value("status");
    item.status = status.isNull() || !status.isValid() ? QStringLiteral("pending") : status.toString();
    return item;
}

} // namespace tv
