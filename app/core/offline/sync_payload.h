#pragma once
// What a queued change looks like on its way to the backend, and the reading of backend error
// texts. The table's own cleaning comes from its spec.
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace tv::sync_payload {

// The payload as the backend table takes it (a copy; the queue row is never changed).
QJsonObject cleanForInsert(const QString& table, const QVariantMap& payload);
QJsonObject cleanForUpdate(const QString& table, const QVariantMap& payload);

// The column a "missing column" error names, or empty.
QString missingColumn(const QString& errorText);
bool isDuplicate(const QString& errorText);

} // namespace tv::sync_payload
