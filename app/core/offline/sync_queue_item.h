#pragma once
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

// One waiting change of the sync queue, as read from its table.
struct SyncQueueItem {
    std::optional<qint64> id;
    QString tableName;
    QString recordId;
    QString operation; // "insert", "update", "delete"
    std::optional<QVariantMap> payload;
    QString createdAt;
    int retryCount = 0;
    QString status = QStringLiteral("pending");

    // A payload that is not a JSON object (empty, invalid, an array) reads as none.
    static SyncQueueItem fromMap(const QVariantMap& row);
};

} // namespace tv
