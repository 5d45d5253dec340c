/*
 * Keeps the send history as one JSON list under a single preferences key. Recording reads the
 * whole list, puts the new entry in front and writes the list back, so both directions share the
 * same format and key.
 */
#include "push_history_store.h"

#include "core/services/preferences.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {

const QString& PushHistoryStore::key()
{
    static const QString k = QStringLiteral("talvoro_notification_history");
    return k;
}

QList<NotificationRecord> PushHistoryStore::read(const Preferences& prefs)
{
    // Nothing stored and an empty text both give an empty list, with no notice logged.
    const QString raw = prefs.getString(key()).value_or(QString());
    if (raw.isEmpty())
        return {};
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(raw.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray()) {
        notice(QStringLiteral("Error reading notification history: "),
               err.error != QJsonParseError::NoError ? err.errorString() : QStringLiteral("not a list"));
        return {};
    }
    // Entries that are not objects are skipped, so one bad entry does not lose the rest.
    QList<NotificationRecord> list;
    for (const QJsonValue& v : doc.array())
        if (v.isObject())
            list.append(NotificationRecord::fromJson(v.toObject()));
    return list;
}

bool PushHistoryStore::record(Preferences& prefs, const NotificationRecord& record)
{
    QList<NotificationRecord> list = read(prefs);
    list.prepend(record);
    QJsonArray out;
    // With 50 entries stored the list now holds 51, and the oldest, at index 50, is not written.
    for (qsizetype i = 0; i < list.size() && i < kLimit; ++i)
        out.append(list[i].toJson());
    if (!prefs.setValue(key(), QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact)))) {
        notice(QStringLiteral("Error saving notification history: "), QStringLiteral("the preferences could not be written"));
        return false;
    }
    return true;
}

} // namespace tv
