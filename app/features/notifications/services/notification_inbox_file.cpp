/*
 * Keeps each owner's notification inbox in a SQLite file with a copy in memory. A pool thread
 * opens the file; callers either await opened() or let file() block until it is ready. The first
 * inbox() call for an owner takes over the old device-wide preferences, loads the rows and caches
 * the result, which later calls return. Writers change the database first and the cached copy only
 * after that succeeded. Where a change affects box.visible, the derived list of what is shown,
 * they reset it or update it in place.
 */
#include "notification_inbox_file.h"

#include "core/app_context.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QThreadPool>

#include <algorithm>

namespace tv {

namespace {

// Names of the rows in inbox_values. The "list" row has an empty value and only records that a
// list was stored, which tells a saved empty list from none at all.
const QString kInboxListName = QStringLiteral("list");
const QString kInboxClearedName = QStringLiteral("cleared_at");
const QString kInboxDeletedIdsName = QStringLiteral("deleted_ids");
const QString kInboxDeletedSignaturesName = QStringLiteral("deleted_signatures");
const QString kInboxReadSignaturesName = QStringLiteral("read_signatures");
const QString kInboxWatermarkName = QStringLiteral("watermark");
const QString kInboxWatermarkIdName = QStringLiteral("watermark_id");

// The device-wide keys this device used before each user had an inbox of their own.
const QString kDeviceListKey = QStringLiteral("talvoro_user_notifications");
const QString kDeviceClearedKey = QStringLiteral("talvoro_notifications_cleared_at");
const QString kDeviceDeletedIdsKey = QStringLiteral("talvoro_deleted_notification_ids");
const QString kDeviceDeletedSignaturesKey = QStringLiteral("talvoro_deleted_notification_signatures");
const QString kDeviceReadSignaturesKey = QStringLiteral("talvoro_read_notification_signatures");
const QString kDeviceWatermarkKey = QStringLiteral("talvoro_notif_last_synced_ts_v1");

// Stored as a JSON array so entries may contain commas or quotes; the entries a and b become
// ["a","b"].
QString inboxListText(const QStringList& list)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

// The reverse of inboxListText. Text that is not a JSON array gives an empty list, and entries
// that are not strings are left out.
QStringList inboxListOf(const QString& text)
{
    QStringList list;
    for (const QJsonValue& v : QJsonDocument::fromJson(text.toUtf8()).array())
        if (v.isString())
            list.append(v.toString());
    return list;
}

// A preference may hold a single string where a list is expected: "x" becomes a list of one entry
// and an empty string an empty list, not a list with one empty entry.
QStringList inboxPreferenceList(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() == QMetaType::QString)
        return value.toString().isEmpty() ? QStringList() : QStringList{value.toString()};
    return value.toStringList();
}

QByteArray inboxItemText(const AppNotificationItem& item)
{
    return QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact);
}

} // namespace

NotificationInboxFile::NotificationInboxFile(AppContext& context) : m_context(context) {}

// Waits for a running open, so the worker is not still creating the file after this object is
// gone.
NotificationInboxFile::~NotificationInboxFile()
{
    if (m_opening)
        m_opening->waitForFinished();
}

// Starts the open at most once. It does nothing while an open is running, after it succeeded or
// after it failed, so a failure is final for this object.
void NotificationInboxFile::startOpen()
{
    if (m_opening || m_file || m_failed)
        return;
    // Copied for the worker, which therefore touches neither this object nor the context from the
    // pool thread.
    const QString home = m_context.home();
    m_opening = QtConcurrent::run(QThreadPool::globalInstance(), [home]() -> Opening {
        Opening out;
        try {
            QDir().mkpath(home);
            auto opened = std::make_shared<SqliteConnection>(QDir(home).filePath(QStringLiteral("notification_inbox.sqlite")));
            // With WAL, readers and a writer do not block each other. NORMAL syncs less often: a
            // power cut may lose the last commits but does not damage the database.
            opened->exec("PRAGMA journal_mode=WAL");
            opened->exec("PRAGMA synchronous=NORMAL");
            // A higher seq stands nearer the front of the list. The key includes the owner, so
            // each owner's numbers run independently.
            opened->exec("CREATE TABLE IF NOT EXISTS inbox_items (owner TEXT NOT NULL, seq INTEGER NOT NULL, item TEXT NOT NULL,"
                         " PRIMARY KEY (owner, seq))");
            opened->exec("CREATE TABLE IF NOT EXISTS inbox_values (owner TEXT NOT NULL, name TEXT NOT NULL, value TEXT,"
                         " PRIMARY KEY (owner, name))");
            // Handed over last, so a non-null file means that the tables exist; a throw earlier
            // leaves it null with the error text.
            out.file = std::move(opened);
        } catch (const std::exception& e) {
            out.error = QString::fromUtf8(e.what());
        }
        return out;
    });
}

// Moves the worker's result into m_file or m_failed. Both callers wait for the future first, since
// result() would block otherwise. When several callers waited for the same open, the first one
// takes it and the others return at the guard.
void NotificationInboxFile::takeOpen()
{
    if (m_file || m_failed || !m_opening)
        return;
    const Opening done = m_opening->result();
    m_opening.reset();
    // From here on the connection is used on this thread only.
    m_file = done.file;
    if (!m_file) {
        m_failed = true;
        notice(QStringLiteral("Error opening the notification inbox: "), done.error);
    }
}

// True means the context still exists, not that the file opened: after a failed open it is true as
// well, and file() then gives null. False tells the caller to stop because the context has gone.
QCoro::Task<bool> NotificationInboxFile::opened()
{
    if (m_file || m_failed)
        co_return true;
    startOpen();
    const std::weak_ptr<const void> alive = m_context.aliveToken();
    // A copy of the future, because another caller may run takeOpen during this wait and reset
    // m_opening.
    QFuture<Opening> opening = *m_opening;
    co_await opening;
    // Tested before any member is touched again after the wait.
    if (alive.expired())
        co_return false;
    takeOpen();
    co_return true;
}

// The blocking counterpart of opened(): it joins an open already running or starts one, and waits.
// Callers must expect null, which is the lasting answer after a failed open.
SqliteConnection* NotificationInboxFile::file()
{
    if (m_file || m_failed)
        return m_file.get();
    startOpen();
    m_opening->waitForFinished();
    takeOpen();
    return m_file.get();
}

// Returns the cached inbox or loads it on first use. Without a file, or after a read error, what
// was loaded so far stays cached, so later calls do not read again.
NotificationInboxFile::Inbox& NotificationInboxFile::inbox(const QString& owner)
{
    if (const auto it = m_inboxes.constFind(owner); it != m_inboxes.constEnd())
        return **it;
    // Held by pointer, so references handed out earlier stay valid when the map grows with other
    // owners.
    auto held = std::make_shared<Inbox>();
    m_inboxes.insert(owner, held);
    // An empty owner does not take over the device-wide data; it stays in the preferences for the
    // first named owner.
    if (!owner.isEmpty())
        adoptDeviceInbox(owner);
    Inbox& box = *held;
    SqliteConnection* db = file();
    if (!db)
        return box;
    try {
        // Descending seq gives the list front to back. Rows whose text is not a JSON object are
        // skipped.
        db->eachRow("SELECT item FROM inbox_items WHERE owner = ? ORDER BY seq DESC", {owner}, [&box](const SqliteCells& cells) {
            const QJsonDocument doc = QJsonDocument::fromJson(cells.bytes(0).toByteArray());
            if (doc.isObject())
                box.items.append(AppNotificationItem::fromJson(doc.object()));
        });
        db->eachRow("SELECT name, value FROM inbox_values WHERE owner = ?", {owner}, [&box](const SqliteCells& cells) {
            const QString name = cells.text(0).value_or(QString());
            const std::optional<QString> value = cells.text(1);
            if (name == kInboxListName)
                box.listStored = true;
            else if (name == kInboxClearedName)
                box.clearedAt = value;
            else if (name == kInboxDeletedIdsName)
                box.deletedIds = inboxListOf(value.value_or(QString()));
            else if (name == kInboxDeletedSignaturesName)
                box.deletedSignatures = inboxListOf(value.value_or(QString()));
            else if (name == kInboxReadSignaturesName)
                box.readSignatures = inboxListOf(value.value_or(QString()));
            else if (name == kInboxWatermarkName)
                box.watermark = value.value_or(QString());
            else if (name == kInboxWatermarkIdName)
                box.watermarkId = value.value_or(QString());
        });
    } catch (const std::exception& e) {
        notice(QStringLiteral("Error reading stored notifications: "), QString::fromUtf8(e.what()));
    }
    // Built after the try block, so the sets match their lists even when reading stopped halfway.
    box.deletedIdSet = QSet<QString>(box.deletedIds.cbegin(), box.deletedIds.cend());
    box.readSignatureSet = QSet<QString>(box.readSignatures.cbegin(), box.readSignatures.cend());
    return box;
}

// Moves the device-wide preferences into this owner's rows in one transaction. Each key that is
// present replaces the owner's value of that name, and absent keys change nothing. Without an open
// file the preferences stay as they are.
void NotificationInboxFile::adoptDeviceInbox(const QString& owner)
{
    Preferences& prefs = m_context.preferences();
    const QStringList keys{kDeviceListKey, kDeviceClearedKey, kDeviceDeletedIdsKey, kDeviceDeletedSignaturesKey,
                           kDeviceReadSignaturesKey, kDeviceWatermarkKey};
    bool any = false;
    for (const QString& key : keys)
        any = any || prefs.contains(key);
    SqliteConnection* db = file();
    if (!any || !db)
        return;
    try {
        SqliteTransaction tx(*db);
        if (prefs.contains(kDeviceListKey)) {
            const QJsonArray stored = QJsonDocument::fromJson(prefs.getString(kDeviceListKey).value_or(QString()).toUtf8()).array();
            db->run("DELETE FROM inbox_items WHERE owner = ?", {owner});
            // Counts down so the stored order survives: three entries get 3, 2 and 1, and reading
            // by descending seq returns them in the same order. An entry that is not an object
            // uses no number.
            qint64 seq = stored.size();
            for (const QJsonValue& v : stored)
                if (v.isObject())
                    db->run("INSERT INTO inbox_items (owner, seq, item) VALUES (?, ?, ?)",
                            {owner, seq--, QString::fromUtf8(inboxItemText(AppNotificationItem::fromJson(v.toObject())))});
            db->run("INSERT OR REPLACE INTO inbox_values (owner, name, value) VALUES (?, ?, '')", {owner, kInboxListName});
        }
        // Lists are rewritten as JSON text, the form inboxListOf reads back; other values are
        // copied as plain text.
        const auto take = [&](const QString& key, const QString& name, bool list) {
            if (!prefs.contains(key))
                return;
            const QString value = list ? inboxListText(inboxPreferenceList(prefs.value(key))) : prefs.getString(key).value_or(QString());
            db->run("INSERT OR REPLACE INTO inbox_values (owner, name, value) VALUES (?, ?, ?)", {owner, name, value});
        };
        take(kDeviceClearedKey, kInboxClearedName, false);
        take(kDeviceDeletedIdsKey, kInboxDeletedIdsName, true);
        take(kDeviceDeletedSignaturesKey, kInboxDeletedSignaturesName, true);
        take(kDeviceReadSignaturesKey, kInboxReadSignaturesName, true);
        // The device-wide keys hold only the time, so no watermark id is written with it.
        take(kDeviceWatermarkKey, kInboxWatermarkName, false);
        // The commit comes before the keys are removed; a throw up to this point leaves the
        // preferences in place.
        tx.commit();
        // Taken over once: the next user starts with an inbox of their own.
        prefs.setValues({}, keys);
    } catch (const std::exception& e) {
        notice(QStringLiteral("Error saving notifications: "), QString::fromUtf8(e.what()));
    }
}

// An unset value deletes the row, while an empty string is stored as a row. Callers change their
// cached copy only when this returns true.
bool NotificationInboxFile::setValue(const QString& owner, const QString& name, const std::optional<QString>& value)
{
    SqliteConnection* db = file();
    if (!db)
        return false;
    try {
        if (value)
            db->run("INSERT OR REPLACE INTO inbox_values (owner, name, value) VALUES (?, ?, ?)", {owner, name, *value});
        else
            db->run("DELETE FROM inbox_values WHERE owner = ? AND name = ?", {owner, name});
        return true;
    } catch (const std::exception& e) {
        notice(QStringLiteral("Error saving notifications: "), QString::fromUtf8(e.what()));
        return false;
    }
}

// Replaces the whole list in one transaction, so a failure cannot leave half of it. Items are
// numbered from the size down to 1, the first one highest. An empty list still writes the "list"
// row and counts as stored.
bool NotificationInboxFile::saveList(const QString& owner, const QList<AppNotificationItem>& items)
{
    SqliteConnection* db = file();
    if (!db)
        return false;
    try {
        SqliteTransaction tx(*db);
        db->run("DELETE FROM inbox_items WHERE owner = ?", {owner});
        qint64 seq = items.size();
        for (const AppNotificationItem& item : items)
            db->run("INSERT INTO inbox_items (owner, seq, item) VALUES (?, ?, ?)",
                    {owner, seq--, QString::fromUtf8(inboxItemText(item))});
        db->run("INSERT OR REPLACE INTO inbox_values (owner, name, value) VALUES (?, ?, '')", {owner, kInboxListName});
        tx.commit();
    } catch (const std::exception& e) {
        notice(QStringLiteral("Error saving notifications: "), QString::fromUtf8(e.what()));
        return false;
    }
    Inbox& box = inbox(owner);
    box.items = items;
    box.listStored = true;
    box.visible.reset();
    return true;
}

bool NotificationInboxFile::addFront(const QString& owner, const AppNotificationItem& item)
{
    return addVisibleItems(owner, {item});
}

// Puts items in front without rewriting the rows already there. It expects the owner's inbox to be
// loaded beforehand, because a first load after the insert would already read the new rows that
// are then prepended.
bool NotificationInboxFile::addVisibleItems(const QString& owner, const QList<AppNotificationItem>& items)
{
    SqliteConnection* db = file();
    if (!db)
        return false;
    try {
        SqliteTransaction tx(*db);
        // With a highest seq of 7 and the items A, B, B gets 8 and A gets 9, so A is read first.
        // An owner without rows starts from 0, and the first insert gets 1.
        qint64 top = db->scalar("SELECT COALESCE(MAX(seq), 0) FROM inbox_items WHERE owner = ?", {owner}).toLongLong();
        // The first given item ends up at the very front.
        for (auto it = items.crbegin(); it != items.crend(); ++it)
            db->run("INSERT INTO inbox_items (owner, seq, item) VALUES (?, ?, ?)", {owner, ++top, QString::fromUtf8(inboxItemText(*it))});
        db->run("INSERT OR REPLACE INTO inbox_values (owner, name, value) VALUES (?, ?, '')", {owner, kInboxListName});
        tx.commit();
    } catch (const std::exception& e) {
        notice(QStringLiteral("Error saving notifications: "), QString::fromUtf8(e.what()));
        return false;
    }
    Inbox& box = inbox(owner);
    box.items = items + box.items;
    box.listStored = true;
    std::optional<qint64> clearedMs;
    // An absent, empty or unreadable time sets no limit.
    if (box.clearedAt && !box.clearedAt->isEmpty()) {
        const QDateTime parsed = AppNotificationItem::parseTime(*box.clearedAt);
        if (parsed.isValid())
            clearedMs = parsed.toMSecsSinceEpoch();
    }
    // The visible list is updated in place only if every new item belongs in it. One with a
    // deleted id or from before the clearing makes the list be dropped instead; an item from
    // exactly the clearing time still counts as visible.
    const bool allVisible = std::all_of(items.cbegin(), items.cend(), [&](const AppNotificationItem& item) {
        return !box.deletedIdSet.contains(item.id) && (!clearedMs || item.timestamp.toMSecsSinceEpoch() >= *clearedMs);
    });
    if (!allVisible)
        box.visible.reset();
    if (box.visible) {
        Visible* visible = box.visible.get();
        // Newest first, and among equal times in stored order: the new items stand in front of the
        // old ones, the first given foremost, so they go in last to first, each before its equals.
        for (auto it = items.crbegin(); it != items.crend(); ++it) {
            const AppNotificationItem& item = *it;
            // Only the copy in the visible list turns read through its signature; box.items and
            // the row keep the item as it was given.
            AppNotificationItem shown = !item.isRead && box.readSignatureSet.contains(item.signature()) ? item.readCopy() : item;
            // The search needs the list sorted newest first and finds the first item that is not
            // newer. With times 30, 20, 20, 10, a new 20 goes to index 1, ahead of both equals.
            const auto at = std::lower_bound(visible->items.begin(), visible->items.end(), shown,
                                             [](const AppNotificationItem& a, const AppNotificationItem& b) { return a.timestamp > b.timestamp; });
            visible->items.insert(at, shown);
            // The ids and signature times describe the same items as the visible list, so they
            // have to grow with it.
            visible->ids.insert(item.id);
            visible->signatureTimes[item.signature()].append(item.timestamp.toMSecsSinceEpoch());
        }
    }
    return true;
}

// Saves the ids first. The signatures are dropped by a second write; if that fails they stay in
// both the file and the cache, and the result is still true because the ids were saved.
bool NotificationInboxFile::setDeletedIds(const QString& owner, const QStringList& ids, bool dropDeletedSignatures)
{
    if (!setValue(owner, kInboxDeletedIdsName, inboxListText(ids)))
        return false;
    Inbox& box = inbox(owner);
    box.deletedIds = ids;
    box.deletedIdSet = QSet<QString>(ids.cbegin(), ids.cend());
    box.visible.reset();
    if (dropDeletedSignatures && setValue(owner, kInboxDeletedSignaturesName, std::nullopt))
        box.deletedSignatures.clear();
    return true;
}

bool NotificationInboxFile::setDeletedSignatures(const QString& owner, const QStringList& signatures)
{
    if (!setValue(owner, kInboxDeletedSignaturesName, inboxListText(signatures)))
        return false;
    // The visible list is kept: the test in addVisibleItems goes by deleted ids and the clearing
    // time, not by deleted signatures.
    inbox(owner).deletedSignatures = signatures;
    return true;
}

// The visible list is reset because its items are shown as read or unread according to these
// signatures.
bool NotificationInboxFile::setReadSignatures(const QString& owner, const QStringList& signatures)
{
    if (!setValue(owner, kInboxReadSignaturesName, inboxListText(signatures)))
        return false;
    Inbox& box = inbox(owner);
    box.readSignatures = signatures;
    box.readSignatureSet = QSet<QString>(signatures.cbegin(), signatures.cend());
    box.visible.reset();
    return true;
}

// Stores only the time and removes no items. With a clearing at 12:00, an item from 11:59 fails
// the test in addVisibleItems and one from 12:00 passes.
bool NotificationInboxFile::setClearedAt(const QString& owner, const QString& utcText)
{
    if (!setValue(owner, kInboxClearedName, utcText))
        return false;
    Inbox& box = inbox(owner);
    box.clearedAt = utcText;
    box.visible.reset();
    return true;
}

// Writes both rows itself because two setValue calls would not share a transaction. The cached
// pair changes only after the commit, and the visible list stays, as it does not depend on the
// watermark.
bool NotificationInboxFile::setWatermark(const QString& owner, const QString& watermark, const QString& watermarkId)
{
    SqliteConnection* db = file();
    if (!db)
        return false;
    try {
        // Both or neither: a time with another row's id would skip or repeat rows.
        SqliteTransaction tx(*db);
        db->run("INSERT OR REPLACE INTO inbox_values (owner, name, value) VALUES (?, ?, ?)", {owner, kInboxWatermarkName, watermark});
        db->run("INSERT OR REPLACE INTO inbox_values (owner, name, value) VALUES (?, ?, ?)", {owner, kInboxWatermarkIdName, watermarkId});
        tx.commit();
    } catch (const std::exception& e) {
        notice(QStringLiteral("Error saving notifications: "), QString::fromUtf8(e.what()));
        return false;
    }
    Inbox& box = inbox(owner);
    box.watermark = watermark;
    box.watermarkId = watermarkId;
    return true;
}

} // namespace tv
