/*
 * Decides what becomes of a document saved on this device when storage may hold another one.
 * reconcileMirrorDocuments compares the two unwrapped values and picks an outcome. Where both
 * sides hold record lists, mergeMirrorLists matches their records by id against the last agreed
 * list, and newerRecord settles those found on both sides. Nothing here keeps state or talks to
 * storage: the result depends on the arguments alone, and acting on it is left to the caller.
 */
#include "retail_cloud_mirror_merge.h"

#include "retail_cloud_mirror.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

namespace tv {

namespace {

QString elementId(const QJsonValue& element)
{
    return element.isObject() ? mirrorRecordId(element.toObject()) : QString();
}

// The first record of an id wins, and elements without an id are left out, so the merge has to
// handle those by itself.
QHash<QString, QJsonObject> recordsById(const QJsonArray& list)
{
    QHash<QString, QJsonObject> out;
    for (const QJsonValue& element : list)
        if (const QString id = elementId(element); !id.isEmpty() && !out.contains(id))
            out.insert(id, element.toObject());
    return out;
}

// A record's own change time: "updated_at" or "updatedAt", ISO text or milliseconds.
QDateTime recordTime(const QJsonObject& record)
{
    // A text that does not parse under "updated_at" falls through to "updatedAt", while a number
    // ends the search at once. An invalid time comes back when neither key gives one.
    for (const char* key : {"updated_at", "updatedAt"}) {
        const QJsonValue value = record.value(QLatin1String(key));
        if (value.isDouble())
            return QDateTime::fromMSecsSinceEpoch(qint64(value.toDouble()), Qt::UTC);
        if (value.isString()) {
            QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
            if (!at.isValid())
                at = QDateTime::fromString(value.toString(), Qt::ISODate);
            if (at.isValid())
                return at;
        }
    }
    return {};
}

// The agreed record decides before the clocks do: a side that still equals it has not changed, so
// the other side's edit wins even with an older time.
QJsonObject newerRecord(const QJsonObject& ours, const QJsonObject& theirs, const std::optional<QJsonObject>& agreed, bool remoteNewer)
{
    if (ours == theirs)
        return ours;
    // Changed on one side only: that side's change.
    if (agreed && *agreed == ours)
        return theirs;
    if (agreed && *agreed == theirs)
        return ours;
    const QDateTime oursAt = recordTime(ours);
    const QDateTime theirsAt = recordTime(theirs);
    // Times count only when both are valid and differ. With 10:00 here and no time in storage's
    // record, the document times decide through remoteNewer.
    if (oursAt.isValid() && theirsAt.isValid() && oursAt != theirsAt)
        return theirsAt > oursAt ? theirs : ours;
    return remoteNewer ? theirs : ours;
}

} // namespace

std::optional<QJsonArray> mirrorRecordList(const QJsonValue& value)
{
    if (value.isArray())
        return value.toArray();
    if (value.isObject()) {
        const QJsonValue items = value.toObject().value(QStringLiteral("items"));
        if (items.isArray())
            return items.toArray();
    }
    return std::nullopt;
}

QString mirrorRecordId(const QJsonObject& record)
{
    const QJsonValue id = record.value(QStringLiteral("id"));
    // A numeric id goes through the canonical writer so that the same number gives the same text
    // on both sides. An id that is neither number nor text gives an empty string, which the merge
    // treats as no id.
    return id.isDouble() ? QString::fromUtf8(RetailCloudMirror::canonicalJson(id)) : id.toString();
}

QDateTime mirrorDocumentTime(const QJsonObject& document)
{
    return QDateTime::fromString(document.value(QStringLiteral("updated_at")).toString(), Qt::ISODateWithMs);
}

// Example: agreed [A, B], local [N, A], remote [B, A, C]. N is new here and goes first, B was
// deleted here and drops out, A is settled by newerRecord and C is new in storage, giving [N, A,
// C].
QJsonArray mergeMirrorLists(const QJsonArray& synced, const QJsonArray& local, const QJsonArray& remote, bool remoteNewer)
{
    const QHash<QString, QJsonObject> agreed = recordsById(synced);
    const QHash<QString, QJsonObject> ours = recordsById(local);
    const QHash<QString, QJsonObject> theirs = recordsById(remote);
    QJsonArray merged;
    QSet<QString> taken;
    // Added here since the last exchange; first, where a new record goes.
    for (const QJsonValue& element : local) {
        const QString id = elementId(element);
        if (id.isEmpty()) {
            // Nothing to match it by: kept unless storage has the very same element.
            if (!remote.contains(element))
                merged.append(element);
        } else if (!agreed.contains(id) && !theirs.contains(id) && !taken.contains(id)) {
            merged.append(element);
            taken.insert(id);
        }
    }
    // Storage's records in storage's order. One this device had agreed on and no longer holds
    // was deleted here and stays deleted; one this device holds that storage no longer has is
    // not visited at all, as it was deleted on another device.
    for (const QJsonValue& element : remote) {
        const QString id = elementId(element);
        if (id.isEmpty()) {
            // Without an id a deletion here cannot be recognised, so storage's element stays.
            merged.append(element);
            continue;
        }
        if (taken.contains(id))
            continue;
        const auto mine = ours.constFind(id);
        if (mine == ours.constEnd()) {
            // An agreed record missing here stays deleted even if another device has edited it
            // since.
            if (!agreed.contains(id)) {
                merged.append(element);
                taken.insert(id);
            }
            continue;
        }
        // The base stays empty when both sides added the same id since the last exchange; then
        // only the times can decide.
        std::optional<QJsonObject> base;
        if (const auto found = agreed.constFind(id); found != agreed.constEnd())
            base = *found;
        merged.append(newerRecord(*mine, element.toObject(), base, remoteNewer));
        taken.insert(id);
    }
    return merged;
}

MirrorReconciliation reconcileMirrorDocuments(const QJsonObject& local, const std::optional<QJsonValue>& remote, const QJsonValue& synced,
                                              const QStringList& recordLists)
{
    using Outcome = MirrorReconciliation::Outcome;
    if (!remote)
        return {Outcome::sendLocal, {}};
    const QJsonValue ours = RetailCloudMirror::unwrapData(local);
    const QJsonValue theirs = RetailCloudMirror::unwrapData(*remote);
    // Equal data needs no upload, even if the two "updated_at" values differ.
    if (ours == theirs)
        return {Outcome::takeRemote, {}};
    // Storage must be strictly newer: on equal times, or when its document has no readable time,
    // this is false and the local side wins ties.
    const bool remoteNewer = mirrorDocumentTime(remote->toObject()) > mirrorDocumentTime(local);
    if (!recordLists.isEmpty() && ours.isObject() && theirs.isObject()) {
        const QJsonObject agreedBook = synced.toObject();
        QJsonObject book = (remoteNewer ? theirs : ours).toObject();
        // A key absent on one side reads as an empty list there, so its agreed records count as
        // deleted on that side.
        for (const QString& list : recordLists)
            book.insert(list, mergeMirrorLists(agreedBook.value(list).toArray(), ours.toObject().value(list).toArray(),
                                               theirs.toObject().value(list).toArray(), remoteNewer));
        // The merge is compared with both sides so that a result equal to one of them is not
        // reported as a new document.
        if (book == theirs.toObject())
            return {Outcome::takeRemote, {}};
        if (book == ours.toObject())
            return {Outcome::sendLocal, {}};
        return {Outcome::sendMerged, book};
    }
    const std::optional<QJsonArray> ourList = mirrorRecordList(ours);
    const std::optional<QJsonArray> theirList = mirrorRecordList(theirs);
    // A bare list and an "items" map are not merged with each other; such a pair falls to the
    // whole-document choice at the end.
    if (ourList && theirList && ours.isArray() == theirs.isArray()) {
        // With no agreed list nothing can count as deleted, so records held by only one side are
        // all kept.
        const QJsonArray merged = mergeMirrorLists(mirrorRecordList(synced).value_or(QJsonArray()), *ourList, *theirList, remoteNewer);
        // A map keeps the newer document's other keys around the merged list.
        QJsonValue value = merged;
        if (ours.isObject()) {
            QJsonObject around = (remoteNewer ? theirs : ours).toObject();
            around.insert(QStringLiteral("items"), merged);
            value = around;
        }
        if (value == theirs)
            return {Outcome::takeRemote, {}};
        if (value == ours)
            return {Outcome::sendLocal, {}};
        return {Outcome::sendMerged, std::move(value)};
    }
    return {remoteNewer ? Outcome::takeRemote : Outcome::sendLocal, {}};
}

} // namespace tv
