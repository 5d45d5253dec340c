#pragma once
// What a queued change looks like on its way to the backend, and the reading of backend error
// texts. The table's own cleaning comes from its spec.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace tv::sync_payload {

// The payload as the backend table takes it (a copy; the queue row is never changed).
QJsonObject cleanForInsert(const QString& table, QJsonObject payload);
QJsonObject cleanForUpdate(const QString& table, QJsonObject payload);

// Ids that are not UUIDs are local placeholders the backend cannot reference: the key's value
// becomes null (and is added as null when absent and asked to).
void uuidOrNull(QJsonObject& payload, const char* key, bool addWhenAbsent);

// The column a "missing column" error names, or empty.
QString missingColumn(const QString& errorText);
// The column the backend said it lacks, taken out of every row that has it; empty when the
// answer named no such column or no row had it (then there is nothing to send again).
QString dropMissingColumn(QJsonArray& rows, const QString& errorText);
bool isDuplicate(const QString& errorText);

} // namespace tv::sync_payload
