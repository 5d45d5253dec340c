#include "sync_queue_item.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tv {

QString toText(SyncOperation op)
{
    switch (op) {
    case SyncOperation::insert:
        return QStringLiteral("insert");
    case SyncOperation::update:
        return QStringLiteral("update");
    case SyncOperation::remove:
        return QStringLiteral("delete");
    }
    return {};
}

std::optional<SyncOperation> syncOperationFromText(const QString& text)
{
    if (text == QLatin1String("insert"))
        return SyncOperation::insert;
    if (text == QLatin1String("update"))
        return SyncOperation::update;
    if (text == QLatin1String("delete"))
        return SyncOperation::remove;
    return std::nullopt;
}

QString toText(QueueStatus status)
{
    switch (status) {
    case QueueStatus::pending:
        return QStringLiteral("pending");
    case QueueStatus::processing:
        return QStringLiteral("processing");
    case QueueStatus::failed:
        return QStringLiteral("failed");
    }
    return {};
}

QueueStatus queueStatusFromText(const QString& text)
{
    if (text == QLatin1String("processing"))
        return QueueStatus::processing;
    if (text == QLatin1String("failed"))
        return QueueStatus::failed;
    return QueueStatus::pending;
}

std::optional<QJsonObject> payloadFromText(QByteArrayView text)
{
    if (text.isEmpty())
        return std::nullopt;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size()), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

std::optional<SyncQueueItem> SyncQueueItem::fromMap(const QVariantMap& row)
{
    const auto op = syncOperationFromText(row.value("operation").toString());
    if (!op)
        return std::nullopt;
    SyncQueueItem item;
    item.operation = *op;
    if (row.value("id").isValid() && !row.value("id").isNull())
        item.id = row.value("id").toLongLong();
    item.tableName = row.value("table_name").toString();
    item.recordId = row.value("record_id").toString();
    item.payload = payloadFromText(row.value("payload").toString().toUtf8());
    item.createdAt = row.value("created_at").toString();
    item.retryCount = row.value("retry_count").isNull() ? 0 : row.value("retry_count").toInt();
    item.status = queueStatusFromText(row.value("status").toString());
    return item;
}

} // namespace tv
