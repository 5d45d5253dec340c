#pragma once
// What a queued change looks like on its way to the backend: the per-table cleaning of payloads
// and the reading of backend error texts.
#include <QtCore/QJsonObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace tv::sync_payload {

// Backend tables whose queued inserts are written as upserts on "id".
const QSet<QString>& upsertTables();

// The payload as the backend table takes it (a copy; the queue row is never changed).
QJsonObject cleanForInsert(const QString& table, const QVariantMap& payload);
QJsonObject cleanForUpdate(const QString& table, const QVariantMap& payload);

// The column a "missing column" error names, or empty.
QString missingColumn(const QString& errorText);
bool isMissingTable(const QString& errorText, const QString& table);
bool isDuplicate(const QString& errorText);

} // namespace tv::sync_payload
