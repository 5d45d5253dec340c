#pragma once
// How a mirror document saved on this device and not yet in storage meets the one in storage:
// the newer document wins, and lists of records are merged record by record.
#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QStringList>

#include <optional>

namespace tv {

struct MirrorReconciliation {
    enum class Outcome {
        takeRemote, // storage's document stays and becomes this device's copy
        sendLocal,  // this device's document goes up unchanged
        sendMerged, // a merge of both goes up and becomes this device's copy
    };
    Outcome outcome = Outcome::sendLocal;
    QJsonValue merged; // the value of sendMerged
};

// The record list a document holds: the value itself when it is a list, or the list under
// "items" of a map ({"items": [...]}, a book kept as one document); none otherwise.
std::optional<QJsonArray> mirrorRecordList(const QJsonValue& value);

// local: the document kept here; remote: the stored one, none when storage has none; synced: the
// value both sides last agreed on (storage's after the last download or upload), or null.
// Two record lists (bare or under "items") are merged record by record; other values are
// taken whole from the newer document. recordLists: the keys of a map whose lists are each merged
// so (a book of several tables); its other keys come from the newer document.
MirrorReconciliation reconcileMirrorDocuments(const QJsonObject& local, const std::optional<QJsonValue>& remote, const QJsonValue& synced,
                                              const QStringList& recordLists = {});

// Three-way merge by "id" against the last agreed list: a record added on either side is kept
// (this device's additions first), a record deleted on either side stays deleted, and a record
// changed on both sides keeps the newer by its own updated_at, else the newer document's.
QJsonArray mergeMirrorLists(const QJsonArray& synced, const QJsonArray& local, const QJsonArray& remote, bool remoteNewer);

// A record's "id" as text (a number in its canonical form); empty without one.
QString mirrorRecordId(const QJsonObject& record);
// The "updated_at" of a stored document; invalid without one.
QDateTime mirrorDocumentTime(const QJsonObject& document);

} // namespace tv
