/*
 * Keeps a notification inbox for each signed-in user and keeps it in step with the backend.
 * Changes made on the device wait for the inbox file, write its records and list, announce the
 * visible list through NotificationInboxEvents and send a JSON copy to storage. syncFromBackend
 * goes the other way: it merges that copy through syncCloudState, then reads new
 * admin_notifications rows page by page. What the user sees is derived by visibleView from the
 * stored items and the deleted, read and cleared records. Upload and pull flags are shared in
 * NotificationInboxRun, and after a wait the context must be known to be alive before it or that
 * state is used.
 */
#include "notification_storage_service.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/backend/backend_storage.h"
#include "core/offline/connectivity_service.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/notifications/services/notification_banner_hook.h"
#include "features/notifications/services/notification_inbox_file.h"
#include "features/notifications/services/notification_recipients.h"

#include <QCoro/QCoroTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <algorithm>

namespace tv {

namespace {

// The most ids or signatures that recordDeletedItems and recordReadSignatures leave in a record;
// the oldest entries go first.
constexpr int kInboxRecordLimit = 500;
// Also the test for the end of a pull: a page with fewer rows is the last one.
constexpr int kInboxPageSize = 30;
const QString kInboxBucket = QStringLiteral("attachments");

// What one run of the application keeps beside the stored inbox.
struct NotificationInboxRun {
    // Made on the first debounced upload as a child of owner, which deletes it.
    QTimer* uploadTimer = nullptr;
    // One upload at a time, so this device's documents reach the backend in the order they were made.
    bool uploading = false;
    // Users whose upload was asked for while another was running. As a set, it turns several
    // requests for one user into one.
    QSet<QString> uploadsWaiting;
    QHash<QString, QDateTime> lastCloudPull; // per user: the next user's document is theirs to pull
    bool pulling = false;
    // Ids and signatures already picked for a banner, so the same row or text doesn't raise a
    // second one in this run.
    QSet<QString> recentlyShown;
    // Ids of unreadable rows already reported, so each is logged once per run.
    QSet<QString> loggedBadRows;
    // Parent of the timer and context of the delayed callbacks: once it is destroyed, those still
    // pending are never called.
    QObject owner;
};

NotificationInboxRun& inboxRun(AppContext& context)
{
    return context.service<NotificationInboxRun>();
}

// The inbox belongs to the backend session's user; "" with nobody signed in.
QString inboxOwner(AppContext& context)
{
    try {
        const auto& session = context.service<BackendClient>().auth().session();
        return session ? session->user.id : QString();
    } catch (...) {
        return {};
    }
}

// What the user sees, worked out once per change of the inbox.
const NotificationInboxFile::Visible& visibleView(NotificationInboxFile::Inbox& box)
{
    // The reference returned here points into a view that the next change of the inbox may drop,
    // so callers must not hold it across a write.
    if (box.visible)
        return *box.visible;
    auto view = std::make_shared<NotificationInboxFile::Visible>();
    std::optional<QDateTime> cleared;
    // A clear time that can't be parsed counts as none, so nothing is hidden because of it.
    if (box.clearedAt && !box.clearedAt->isEmpty()) {
        const QDateTime parsed = AppNotificationItem::parseTime(*box.clearedAt);
        if (parsed.isValid())
            cleared = parsed.toUTC();
    }
    QList<AppNotificationItem>& kept = view->items;
    kept.reserve(box.items.size());
    // The items are walked in stored order, front first, so of two that count as the same the
    // front one stays. Sorting comes only afterwards.
    for (const AppNotificationItem& item : box.items) {
        const qint64 ms = item.timestamp.toMSecsSinceEpoch();
        // Only strictly older items are hidden; one stamped exactly at the clear time stays.
        if (cleared && ms < cleared->toMSecsSinceEpoch())
            continue;
        // Deletion is judged by id here and deletedSignatures is not consulted, so the same text
        // sent again later under a new id is shown.
        if (box.deletedIdSet.contains(item.id) || view->ids.contains(item.id))
            continue;
        const QString signature = item.signature();
        auto& times = view->signatureTimes[signature];
        // The division drops the rest: a gap of 10 min 59 s gives 10 and counts as the same
        // notification, a gap of 11 min gives 11 and does not.
        if (std::any_of(times.cbegin(), times.cend(), [ms](qint64 t) { return std::llabs((ms - t) / 60000) <= 10; }))
            continue;
        times.append(ms);
        view->ids.insert(item.id);
        // The read mark belongs to the text, so every item with that title and body shows as read.
        // The change is made on a copy; the stored item keeps its flag.
        kept.append(!item.isRead && box.readSignatureSet.contains(signature) ? item.readCopy() : item);
    }
    // Stable, so items with equal times keep their stored order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const AppNotificationItem& a, const AppNotificationItem& b) { return a.timestamp > b.timestamp; });
    box.visible = std::move(view);
    return *box.visible;
}

QList<AppNotificationItem> visibleItems(NotificationInboxFile::Inbox& box)
{
    // A copy, so callers may edit the list without changing the kept view.
    return visibleView(box).items;
}

// Whether the visible list holds the id, or the signature within 10 whole minutes of the time.
bool visibleHasSame(NotificationInboxFile::Inbox& box, const QString& id, const QString& signature, const QDateTime& at)
{
    const NotificationInboxFile::Visible& view = visibleView(box);
    if (view.ids.contains(id))
        return true;
    const auto times = view.signatureTimes.constFind(signature);
    if (times == view.signatureTimes.constEnd())
        return false;
    const qint64 ms = at.toMSecsSinceEpoch();
    return std::any_of(times->cbegin(), times->cend(), [ms](qint64 t) { return std::llabs((ms - t) / 60000) <= 10; });
}

QStringList lastOf(QStringList list, int limit)
{
    // New entries are appended, so the end is the newest part: of 503 entries with a limit of 500
    // the first three are dropped.
    if (list.size() > limit)
        list = list.mid(list.size() - limit);
    return list;
}

// Carries the whole stored list, including items that visibleView hides, and the records. The
// watermark is left out, so each device keeps its own place in the pull. The keys must stay the
// ones that syncCloudState reads.
QJsonObject cloudDocument(const NotificationInboxFile::Inbox& box)
{
    QJsonArray items;
    for (const AppNotificationItem& item : box.items)
        items.append(item.toJson());
    QJsonObject doc;
    doc.insert(QStringLiteral("cleared_at"), box.clearedAt ? QJsonValue(*box.clearedAt) : QJsonValue(QJsonValue::Null));
    doc.insert(QStringLiteral("deleted_ids"), QJsonArray::fromStringList(box.deletedIds));
    doc.insert(QStringLiteral("deleted_signatures"), QJsonArray::fromStringList(box.deletedSignatures));
    doc.insert(QStringLiteral("read_signatures"), QJsonArray::fromStringList(box.readSignatures));
    doc.insert(QStringLiteral("items"), items);
    return doc;
}

QString cloudPath(const QString& owner)
{
    return QStringLiteral("notification_state/") + owner + QStringLiteral(".json");
}

// Runs detached, so it holds its own copy of the owner and checks the context after each upload.
// The shared flag makes it the only one sending; the others just leave their owner in
// uploadsWaiting.
QCoro::Task<> uploadCloudState(AppContext& context, QString owner)
{
    // Nobody known: the state stays on this device.
    if (owner.isEmpty())
        co_return;
    const std::weak_ptr<const void> alive = context.aliveToken();
    NotificationInboxRun& run = inboxRun(context);
    if (run.uploading) {
        // The document is built afresh when its turn comes, so one later upload covers them all.
        run.uploadsWaiting.insert(owner);
        co_return;
    }
    run.uploading = true;
    for (;;) {
        // The outcome of an upload isn't looked at. Each document holds the full state, so the
        // next upload of the same user makes up for a failed one.
        try {
            const QByteArray bytes = QJsonDocument(cloudDocument(context.service<NotificationInboxFile>().inbox(owner)))
                                         .toJson(QJsonDocument::Compact);
            QCoro::Task<BackendResult<QString>> sending = context.service<BackendClient>().storage().upload(
                kInboxBucket, cloudPath(owner), bytes, QStringLiteral("application/json"), true, QStringLiteral("300"));
            co_await std::move(sending);
        } catch (...) {
        }
        // The run's state belongs to the context, so once that is gone not even the uploading flag
        // may be reset.
        if (alive.expired())
            co_return;
        if (run.uploadsWaiting.isEmpty())
            break;
        // If A is being sent while A and B ask again, two more rounds follow, one for each, in no
        // fixed order.
        owner = *run.uploadsWaiting.cbegin();
        run.uploadsWaiting.remove(owner);
    }
    run.uploading = false;
}

// The debounced form restarts the 500 ms with each call: additions of one user at 0, 200 and 400
// ms give a single upload at about 900 ms. An immediate call stops the timer first, as it sends
// the state as it now stands.
void triggerCloudUpload(AppContext& context, const QString& owner, bool immediate)
{
    NotificationInboxRun& run = inboxRun(context);
    if (run.uploadTimer)
        run.uploadTimer->stop();
    if (immediate) {
        startDetached(uploadCloudState(context, owner));
        return;
    }
    if (!run.uploadTimer) {
        run.uploadTimer = new QTimer(&run.owner);
        run.uploadTimer->setSingleShot(true);
        run.uploadTimer->setInterval(500);
    }
    // The handler of the last call is removed first. Otherwise every call would add one more, and
    // a single timeout would start an upload for each of them.
    QObject::disconnect(run.uploadTimer, nullptr, nullptr, nullptr);
    AppContext* ctx = &context;
    QObject::connect(run.uploadTimer, &QTimer::timeout, &run.owner, [ctx, owner] { startDetached(uploadCloudState(*ctx, owner)); });
    run.uploadTimer->start();
}

void publishInbox(AppContext& context, const QString& owner)
{
    // Listeners get the list as the user sees it, not the stored one.
    emit context.service<NotificationInboxEvents>().listSaved(visibleItems(context.service<NotificationInboxFile>().inbox(owner)));
}

// Every way in waits for the file's open first, so what comes while it runs is neither lost
// nor answered from an inbox not yet read; false: the context went away meanwhile.
QCoro::Task<bool> inboxOpened(AppContext& context)
{
    QCoro::Task<bool> opening = context.service<NotificationInboxFile>().opened();
    co_return co_await std::move(opening);
}

enum class InboxUpload { debounced, immediate, none };

// Writes first, then announces, then uploads, so listeners and the backend never hear of a list
// that the file refused. False covers both a refused write and an exception; only the exception is
// logged.
bool saveInbox(AppContext& context, const QString& owner, const QList<AppNotificationItem>& items, InboxUpload upload)
{
    try {
        if (!context.service<NotificationInboxFile>().saveList(owner, items))
            return false;
        publishInbox(context, owner);
        if (upload != InboxUpload::none)
            triggerCloudUpload(context, owner, upload == InboxUpload::immediate);
        return true;
    } catch (...) {
        notice(QStringLiteral("Error saving notifications: "), error_hooks::currentExceptionText());
        return false;
    }
}

// Adds to the deleted ids already recorded. Must run while the items can still be listed, so
// callers use it before they save the shortened list.
void recordDeletedItems(NotificationInboxFile& file, const QString& owner, const QList<AppNotificationItem>& items)
{
    QStringList ids = file.inbox(owner).deletedIds;
    for (const AppNotificationItem& item : items)
        if (!item.id.isEmpty())
            ids.append(item.id);
    // The first of each stays, where it stood.
    ids.removeDuplicates();
    file.setDeletedIds(owner, lastOf(ids, kInboxRecordLimit), true);
}

// The signatures outlive the items: a later notification with the same title and body arrives as
// already read.
void recordReadSignatures(NotificationInboxFile& file, const QString& owner, const QStringList& signatures)
{
    QStringList read = file.inbox(owner).readSignatures;
    for (const QString& s : signatures)
        if (!s.isEmpty())
            read.append(s);
    read.removeDuplicates();
    file.setReadSignatures(owner, lastOf(read, kInboxRecordLimit));
}

// Numbers are cut to whole ones, so an id of 42 becomes "42". Null, booleans, lists and objects
// give an empty text.
QString rowText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(qint64(v.toDouble()));
    return {};
}

// A row whose targeting cannot be read: extra_data text that is no object, or a target key of it
// that holds no list.
bool rowUnreadable(const QJsonObject& row)
{
    const QJsonValue extra = row.value(QLatin1String("extra_data"));
    QJsonObject object;
    if (extra.isString()) {
        const QJsonDocument doc = QJsonDocument::fromJson(extra.toString().toUtf8());
        // Stricter than isMeantFor, which takes such text as having no targets. The pull calls
        // this first, so these rows are logged and skipped instead of being matched by their other
        // fields.
        if (!doc.isObject())
            return true;
        object = doc.object();
    } else if (extra.isObject()) {
        object = extra.toObject();
    } else {
        // A missing or null extra_data is fine; a number, a boolean or a bare list is not.
        return !(extra.isUndefined() || extra.isNull());
    }
    // The same four keys that isMeantFor collects its extra targets from; the two lists have to
    // stay equal.
    for (const char* key : {"all_target_identifiers", "target_user_ids", "target_phones", "target_business_ids"}) {
        const QJsonValue v = object.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isNull() && !v.isArray())
            return true;
    }
    return false;
}

} // namespace

NotificationInboxEvents& NotificationStorageService::events()
{
    return AppContext::current().service<NotificationInboxEvents>();
}

// Answers the new item, or the one already in the inbox when it is the same notification. Nothing
// comes back when the id was deleted before, the write failed or the context went away.
QCoro::Task<std::optional<AppNotificationItem>> NotificationStorageService::addNotification(QString title, QString body, QString id,
                                                                                          std::optional<QJsonObject> data)
{
    AppContext& context = AppContext::current();
    QCoro::Task<bool> opening = inboxOpened(context);
    if (!co_await std::move(opening))
        co_return std::nullopt;
    try {
        // Read after the wait, so the item goes to whoever is signed in now. There is no further
        // wait below, which keeps the reference to the inbox usable to the end.
        const QString owner = inboxOwner(context);
        NotificationInboxFile& file = context.service<NotificationInboxFile>();
        NotificationInboxFile::Inbox& box = file.inbox(owner);
        const QDateTime now = Clock::instance().now();
        // An item needs an id to be marked or deleted later; without one the clock gives it, as in
        // notif_1700000000000.
        if (id.isEmpty())
            id = QStringLiteral("notif_%1").arg(now.toMSecsSinceEpoch());
        // Keeps a deleted notification from coming back when it is delivered again under the same
        // id.
        if (box.deletedIdSet.contains(id))
            co_return std::nullopt;
        const QString signature = AppNotificationItem::signatureOf(title, body);
        // The sets of the view answer quickly for the usual new item; the list is walked only
        // after a hit, to find the item to hand back.
        if (visibleHasSame(box, id, signature, now))
            for (const AppNotificationItem& item : visibleItems(box))
                if (item.id == id || (item.signature() == signature && AppNotificationItem::withinTenMinutes(item.timestamp, now)))
                    co_return item;
        AppNotificationItem item;
        item.id = id;
        item.title = title;
        item.body = body;
        item.timestamp = now;
        item.isRead = box.readSignatureSet.contains(signature);
        item.data = data;
        // Without a stored item nothing is announced or uploaded.
        if (!file.addFront(owner, item))
            co_return std::nullopt;
        publishInbox(context, owner);
        // Debounced, so a burst of arrivals shares one upload.
        triggerCloudUpload(context, owner, false);
        co_return item;
    } catch (...) {
        notice(QStringLiteral("Error saving notifications: "), error_hooks::currentExceptionText());
    }
    co_return std::nullopt;
}

// An empty list stands alike for an empty inbox, a read that failed and a context that went away.
QCoro::Task<QList<AppNotificationItem>> NotificationStorageService::getNotifications()
{
    AppContext& context = AppContext::current();
    QCoro::Task<bool> opening = inboxOpened(context);
    if (!co_await std::move(opening))
        co_return QList<AppNotificationItem>{};
    try {
        co_return visibleItems(context.service<NotificationInboxFile>().inbox(inboxOwner(context)));
    } catch (...) {
        notice(QStringLiteral("Error reading stored notifications: "), error_hooks::currentExceptionText());
    }
    co_return QList<AppNotificationItem>{};
}

QCoro::Task<QSet<QString>> NotificationStorageService::getReadSignatures()
{
    AppContext& context = AppContext::current();
    QCoro::Task<bool> opening = inboxOpened(context);
    if (!co_await std::move(opening))
        co_return QSet<QString>{};
    // A copy: co_return of a member lvalue would move the record out of the inbox.
    const QSet<QString> signatures = context.service<NotificationInboxFile>().inbox(inboxOwner(context)).readSignatureSet;
    co_return signatures;
}

QCoro::Task<QSet<QString>> NotificationStorageService::getDeletedIds()
{
    AppContext& context = AppContext::current();
    QCoro::Task<bool> opening = inboxOpened(context);
    if (!co_await std::move(opening))
        co_return QSet<QString>{};
    // A copy: co_return of a member lvalue would move the record out of the inbox.
    const QSet<QString> ids = context.service<NotificationInboxFile>().inbox(inboxOwner(context)).deletedIdSet;
    co_return ids;
}

// A time that is missing, empty or unreadable answers the same as an inbox never cleared.
QCoro::Task<std::optional<QDateTime>> NotificationStorageService::getClearedAt()
{
    AppContext& context = AppContext::current();
    QCoro::Task<bool> opening = inboxOpened(context);
    if (!co_await std::move(opening))
        co_return std::nullopt;
    const auto& cleared = context.service<NotificationInboxFile>().inbox(inboxOwner(context)).clearedAt;
    if (!cleared || cleared->isEmpty())
        co_return std::nullopt;
    const QDateTime parsed = AppNotificationItem::parseTime(*cleared);
    if (!parsed.isValid())
        co_return std::nullopt;
    co_return parsed.toUTC();
}

QString NotificationStorageService::createSignature(const QString& title, const QString& body)
{
    return AppNotificationItem::signatureOf(title, body);
}

QCoro::Task<> NotificationStorageService::markAsRead(QString id)
{
    AppContext& context = AppContext::current();
    QCoro::Task<bool> opening = inboxOpened(context);
    if (!co_await std::move(opening))
        co_return;
    const QString owner = inboxOwner(context);
    NotificationInboxFile& file = context.service<NotificationInboxFile>();
    // The edited visible list is saved back as the stored one, so items that were hidden as
    // cleared, deleted or repeated leave the file at this point. The other changes below work the
    // same way.
    QList<AppNotificationItem> list = visibleItems(file.inbox(owner));
    QString signature;
    for (AppNotificationItem& item : list)
        if (item.id == id) {
            item = item.readCopy();
            signature = item.signature();
        }
    // An unknown id leaves the signature empty and records nothing; the list is still saved,
    // announced and uploaded.
    if (!signature.isEmpty())
        recordReadSignatures(file, owner, {signature});
    saveInbox(context, owner, list, InboxUpload::immediate);
    co_return;
}

QCoro::Task<> NotificationStorageService::markAllAsRead()
{
    AppContext& context = AppContext::current();
    QCoro::Task<bool> opening = inboxOpened(context);
    if (!co_await std::move(opening))
        co_return;
    const QString owner = inboxOwner(context);
    NotificationInboxFile& file = context.service<NotificationInboxFile>();
    QList<AppNotificationItem> list = visibleItems(file.inbox(owner));
    QStringList signatures;
    // Each item gets the read flag itself, and its signature is recorded as well so that later
    // copies of the text count as read.
    for (AppNotificationItem& item : list) {
        signatures.append(item.signature());
        item = item.readCopy();
    }
    recordReadSignatures(file, owner, signatures);
    saveInbox(context, owner, list, InboxUpload::immediate);
    co_return;
}

QCoro::Task<> NotificationStorageService::deleteNotification(QString id)
{
    AppContext& context = AppContext::current();
    QCoro::Task<bool> opening = inboxOpened(context);
    if (!co_await std::move(opening))
        co_return;
    const QString owner = inboxOwner(context);
    NotificationInboxFile& file = context.service<NotificationInboxFile>();
    QList<AppNotificationItem> list = visibleItems(file.inbox(owner));
    QList<AppNotificationItem> matching;
    for (const AppNotificationItem& item : list)
        if (item.id == id)
            matching.append(item);
    // An item that is present goes through the capped record. The list itself is only shortened
    // further down, after the id has been recorded.
    if (!matching.isEmpty()) {
        recordDeletedItems(file, owner, matching);
    } else if (!id.isEmpty()) {
        // An id not in the list is recorded all the same: addNotification and the pull both check
        // the deleted ids, so the notification is refused if it turns up later. The false leaves
        // the deleted signatures as they are.
        QStringList ids = file.inbox(owner).deletedIds;
        if (!ids.contains(id))
            ids.append(id);
        file.setDeletedIds(owner, ids, false);
    }
    list.removeIf([&id](const AppNotificationItem& item) { return item.id == id; });
    saveInbox(context, owner, list, InboxUpload::immediate);
    co_return;
}

QCoro::Task<> NotificationStorageService::clearAll()
{
    AppContext& context = AppContext::current();
    QCoro::Task<bool> opening = inboxOpened(context);
    if (!co_await std::move(opening))
        co_return;
    const QString owner = inboxOwner(context);
    NotificationInboxFile& file = context.service<NotificationInboxFile>();
    // Comes before the clear time is set: afterwards the visible list would no longer hold the
    // older items, and their ids would not be recorded.
    recordDeletedItems(file, owner, visibleItems(file.inbox(owner)));
    file.setClearedAt(owner, Clock::instance().now().toUTC().toString(Qt::ISODateWithMs));
    // Saving the empty list also marks a list as stored, so syncCloudState won't fill the inbox
    // again from the items of the cloud copy.
    saveInbox(context, owner, {}, InboxUpload::immediate);
    co_return;
}

// Merges this user's cloud copy into the inbox. The records only grow and the clear time only
// moves forward, so a deletion, read mark or clear made on another device is taken over and none
// made here is lost.
QCoro::Task<> NotificationStorageService::syncCloudState()
{
    AppContext& context = AppContext::current();
    const std::weak_ptr<const void> alive = context.aliveToken();
    // Taken before the waits and used to the end, so a document fetched for one user can't land in
    // another's inbox if the session changes meanwhile.
    const QString owner = inboxOwner(context);
    NotificationInboxRun& run = inboxRun(context);
    const QDateTime now = Clock::instance().now();
    if (owner.isEmpty() || !context.service<ConnectivityService>().isOnline())
        co_return;
    // At most one pull in ten minutes for each user: at 599 seconds it is skipped, at 600 it runs.
    if (const auto last = run.lastCloudPull.constFind(owner); last != run.lastCloudPull.constEnd() && last->secsTo(now) < 600)
        co_return;
    // Noted before the download, so a failed one also waits out the ten minutes and a second call
    // made meanwhile returns at once.
    run.lastCloudPull.insert(owner, now);
    try {
        QCoro::Task<BackendResult<QByteArray>> fetching = context.service<BackendClient>().storage().download(kInboxBucket, cloudPath(owner));
        const BackendResult<QByteArray> got = co_await std::move(fetching);
        if (alive.expired() || !got.ok() || !got.value)
            co_return;
        const QJsonDocument parsed = QJsonDocument::fromJson(*got.value);
        if (!parsed.isObject())
            co_return;
        const QJsonObject doc = parsed.object();
        QCoro::Task<bool> opening = inboxOpened(context);
        if (!co_await std::move(opening))
            co_return;
        NotificationInboxFile& file = context.service<NotificationInboxFile>();
        // Fetched after the last wait, so nothing else can change the inbox between reading the
        // local records here and writing the merged ones.
        NotificationInboxFile::Inbox& box = file.inbox(owner);
        const QJsonValue cleared = doc.value(QLatin1String("cleared_at"));
        if (cleared.isString()) {
            const QDateTime cloud = AppNotificationItem::parseTime(cleared.toString());
            std::optional<QDateTime> local;
            if (box.clearedAt && AppNotificationItem::parseTime(*box.clearedAt).isValid())
                local = AppNotificationItem::parseTime(*box.clearedAt);
            // A time ahead of this clock would hide notifications that have not been sent yet.
            if (cloud.isValid() && cloud <= Clock::instance().now() && (!local || cloud > *local))
                file.setClearedAt(owner, cloud.toUTC().toString(Qt::ISODateWithMs));
        }
        // Local entries keep their order and unknown cloud ones follow: [a, b] with [b, c] gives
        // [a, b, c]. When the key holds no list, *present is false and the caller skips the write.
        const auto merged = [&doc](const char* key, QStringList local, bool* present) {
            const QJsonValue v = doc.value(QLatin1String(key));
            *present = v.isArray();
            QSet<QString> seen(local.cbegin(), local.cend());
            for (const QJsonValue& e : v.toArray()) {
                // An entry that is no string is kept as its JSON text. It is wrapped in a list to
                // be written and the brackets are cut off again: 7 becomes [7], then "7".
                const QString t = e.isString() ? e.toString() : QString::fromUtf8(QJsonDocument(QJsonArray{e}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
                if (!seen.contains(t)) {
                    seen.insert(t);
                    local.append(t);
                }
            }
            return local;
        };
        bool present = false;
        QStringList ids = merged("deleted_ids", box.deletedIds, &present);
        if (present)
            file.setDeletedIds(owner, ids, false);
        QStringList sigs = merged("deleted_signatures", box.deletedSignatures, &present);
        if (present)
            file.setDeletedSignatures(owner, sigs);
        QStringList read = merged("read_signatures", box.readSignatures, &present);
        if (present)
            file.setReadSignatures(owner, read);
        const QJsonValue items = doc.value(QLatin1String("items"));
        // The cloud's items are taken only on a device that never stored a list. Afterwards the
        // local list stands, and just the records and the clear time are merged.
        if (!box.listStored && items.isArray()) {
            std::optional<QDateTime> clearedAt;
            if (box.clearedAt && AppNotificationItem::parseTime(*box.clearedAt).isValid())
                clearedAt = AppNotificationItem::parseTime(*box.clearedAt);
            const QSet<QString> deletedSigs(box.deletedSignatures.cbegin(), box.deletedSignatures.cend());
            QList<AppNotificationItem> adopted;
            for (const QJsonValue& v : items.toArray()) {
                const AppNotificationItem item = AppNotificationItem::fromJson(v.toObject());
                // The records merged above are already in the inbox here, so deletions from both
                // sides count. Unlike in visibleView, a deleted signature is enough to leave an
                // item out.
                if (box.deletedIdSet.contains(item.id) || deletedSigs.contains(item.signature()))
                    continue;
                if (clearedAt && item.timestamp < *clearedAt)
                    continue;
                adopted.append(item);
            }
            // Announced but not uploaded, as the list has just come from the cloud copy.
            if (file.saveList(owner, adopted))
                publishInbox(context, owner);
        }
    } catch (...) {
    }
}

// Pulls new rows until a short or empty page, an error or a failed write ends it. What earlier
// pages stored stays, and the next pull goes on from the saved watermark.
QCoro::Task<> NotificationStorageService::syncFromBackend()
{
    AppContext& context = AppContext::current();
    const std::weak_ptr<const void> alive = context.aliveToken();
    NotificationInboxRun& run = inboxRun(context);
    if (run.pulling || !context.service<ConnectivityService>().isOnline())
        co_return;
    run.pulling = true;
    // Frees the pull flag on every way out, exceptions included; otherwise one early return would
    // block all later pulls. The flag lives in the context's state, so it is left alone once the
    // context is gone.
    struct PullFlag {
        std::weak_ptr<const void> alive;
        NotificationInboxRun* run;
        ~PullFlag()
        {
            if (!alive.expired())
                run->pulling = false;
        }
    } flag{alive, &run};
    try {
        // Goes first, so that deletions, read marks and a clear made on another device already
        // apply to the rows read below.
        QCoro::Task<> cloud = syncCloudState();
        co_await std::move(cloud);
        if (alive.expired())
            co_return;
        const QString owner = inboxOwner(context);
        notification_recipients::CurrentUserInfo user;
        // A lookup that fails leaves its fields empty, and the pull goes on with the identifiers
        // that remain.
        try {
            QCoro::Task<notification_recipients::CurrentUserInfo> asking = notification_recipients::currentUserInfo();
            user = co_await std::move(asking);
        } catch (...) {
        }
        QString business;
        try {
            QCoro::Task<QString> asking = context.service<BusinessService>().getActiveBusinessId();
            business = co_await std::move(asking);
        } catch (...) {
        }
        if (alive.expired())
            co_return;
        const QSet<QString> identifiers = notification_recipients::identifiersOf(user, owner, business);
        const QString phoneDigits = notification_recipients::phoneDigitsOf(user.phone.value_or(QString()));
        QCoro::Task<bool> opening = inboxOpened(context);
        if (!co_await std::move(opening))
            co_return;
        NotificationInboxFile& file = context.service<NotificationInboxFile>();

        // Page by page, oldest first, so the watermark only ever moves over rows this pull read. The
        // key is the time and the id of the last row read: rows sharing one time across a page's
        // end are neither lost nor read twice.
        bool anyAdded = false;
        // Called on the ways out where the context is still there, so a pull of many pages sends
        // one document, and none when nothing was stored.
        const auto uploadOnce = [&] {
            if (anyAdded)
                triggerCloudUpload(context, owner, true);
        };
        for (;;) {
            // Copies, since they are compared with the new key further down, after the inbox may
            // have changed.
            const QString watermark = file.inbox(owner).watermark;
            const QString watermarkId = file.inbox(owner).watermarkId;
            BackendQuery query = context.service<BackendClient>()
                                     .from(QStringLiteral("admin_notifications"))
                                     .select(QStringLiteral("id,title,body,created_at,target_type,target_users,fcm_message_id,extra_data"))
                                     .neq(QStringLiteral("target_type"), QStringLiteral("system_config"));
            // With the key (10:00, "b") the page takes rows later than 10:00 and those at 10:00
            // with an id above "b". With no id stored only later times count, and with no
            // watermark the pull begins at the oldest row.
            if (!watermark.isEmpty() && !watermarkId.isEmpty())
                query.anyOf({BackendFilter::gt(QStringLiteral("created_at"), watermark),
                             BackendFilter::allOf({BackendFilter::eq(QStringLiteral("created_at"), watermark),
                                                   BackendFilter::gt(QStringLiteral("id"), watermarkId)})});
            else if (!watermark.isEmpty())
                query.gt(QStringLiteral("created_at"), watermark);
            // Sorted by the same pair that the filter compares. In another order the last row of a
            // page would not be the highest key, and rows could be skipped.
            query.order(QStringLiteral("created_at"), true, false).order(QStringLiteral("id"), true).limit(kInboxPageSize);
            QCoro::Task<BackendResult<QJsonArray>> reading = query.execute();
            const BackendResult<QJsonArray> page = co_await std::move(reading);
            if (alive.expired())
                co_return;
            if (!page.ok()) {
                notice(QStringLiteral("Sync notifications notice: "), page.errorText());
                uploadOnce();
                co_return;
            }
            const QJsonArray rows = page.value.value_or(QJsonArray());
            if (rows.isEmpty()) {
                uploadOnce();
                co_return;
            }

            // Looked up again for each page, after the waits, so changes made meanwhile are taken
            // into account.
            NotificationInboxFile::Inbox& box = file.inbox(owner);
            // This page's new items, for the same-notification rule among themselves.
            QSet<QString> pageIds;
            // The visible view knows only what is stored, and this page is stored as a whole at
            // its end, so repeats within the page have to be caught here.
            QHash<QString, QList<qint64>> pageTimes;
            std::optional<QDateTime> cleared;
            if (box.clearedAt && AppNotificationItem::parseTime(*box.clearedAt).isValid())
                cleared = AppNotificationItem::parseTime(*box.clearedAt).toUTC();
            QString maximum = watermark;
            QString maximumId = watermarkId;
            QList<AppNotificationItem> added;
            QList<std::pair<QString, QString>> banners;
            const QDateTime now = Clock::instance().now();
            for (const QJsonValue& value : rows) {
                const QJsonObject row = value.toObject();
                const QString id = rowText(row.value(QLatin1String("id")));
                const QString fcmId = rowText(row.value(QLatin1String("fcm_message_id")));
                const QString createdAt = rowText(row.value(QLatin1String("created_at")));
                const QJsonValue titleValue = row.value(QLatin1String("title"));
                const QString title = titleValue.isString() ? titleValue.toString() : QStringLiteral("Announcement");
                const QString body = rowText(row.value(QLatin1String("body")));
                // Rows come in key order: the last one with a time is the new key.
                if (!createdAt.isEmpty()) {
                    maximum = createdAt;
                    maximumId = id;
                }
                // The key has moved past this row already. Rows skipped from here on are therefore
                // not fetched again by the next pull.
                if (rowUnreadable(row)) {
                    if (!run.loggedBadRows.contains(id)) {
                        run.loggedBadRows.insert(id);
                        notice(QStringLiteral("Sync notifications notice: "), QStringLiteral("unreadable row ") + id);
                    }
                    continue;
                }
                const QDateTime parsed = AppNotificationItem::parseTime(createdAt);
                // A row without a readable time counts as sent now.
                const QDateTime time = parsed.isValid() ? parsed : now;
                // Tests the raw title, because the variable may already hold the fallback text. A
                // row with neither id nor title is dropped.
                if (id.isEmpty() && rowText(titleValue).isEmpty())
                    continue;
                if (!notification_recipients::isMeantFor(row, identifiers, phoneDigits, notification_recipients::Reader::inboxPull))
                    continue;
                // After a clear at 10:00:00 a row of 09:59:54 is dropped, while one of 09:59:56
                // goes on to the deleted ids checked next.
                if (cleared && time.toUTC() < cleared->addSecs(-5))
                    continue;
                // A row is known by its own id and by its fcm_message_id, so deleting an item held
                // under either one keeps the row out.
                if (box.deletedIdSet.contains(id) || (!fcmId.isEmpty() && box.deletedIdSet.contains(fcmId)))
                    continue;
                const QString signature = AppNotificationItem::signatureOf(title, body);
                const qint64 ms = time.toMSecsSinceEpoch();
                const auto pageHasSame = [&] {
                    if (pageIds.contains(id) || (!fcmId.isEmpty() && pageIds.contains(fcmId)))
                        return true;
                    const auto times = pageTimes.constFind(signature);
                    return times != pageTimes.constEnd()
                           && std::any_of(times->cbegin(), times->cend(), [ms](qint64 t) { return std::llabs((ms - t) / 60000) <= 10; });
                };
                // In turn: the inbox by id or by text and time, the inbox by fcm_message_id, and
                // the rows already accepted from this page.
                if (visibleHasSame(box, id, signature, time) || (!fcmId.isEmpty() && visibleView(box).ids.contains(fcmId)) || pageHasSame())
                    continue;
                pageIds.insert(id);
                // Only accepted rows leave a time. With one text at 10:00, 10:08 and 10:12 the
                // second is dropped, and the third is kept because it is 12 minutes from the
                // first.
                pageTimes[signature].append(ms);
                AppNotificationItem item;
                item.id = id;
                item.title = title;
                item.body = body;
                item.timestamp = time;
                item.isRead = box.readSignatureSet.contains(signature);
                const QJsonValue extra = row.value(QLatin1String("extra_data"));
                if (extra.isObject())
                    item.data = extra.toObject();
                added.append(item);
                // Banners are for fresh rows only, so a backlog fills the inbox quietly. The
                // minutes are whole ones on either side of now: 5 min 59 s still shows a banner, 6
                // min does not.
                const qint64 minutes = std::llabs(time.toMSecsSinceEpoch() - now.toMSecsSinceEpoch()) / 60000;
                if (minutes <= 5 && !run.recentlyShown.contains(id) && !run.recentlyShown.contains(signature)) {
                    run.recentlyShown.insert(id);
                    run.recentlyShown.insert(signature);
                    banners.append({title, body});
                }
            }
            if (!added.isEmpty()) {
                // The rows stay unread by the watermark until they are stored. The cloud document
                // goes up once, when the pull ends.
                if (!file.addVisibleItems(owner, added)) {
                    uploadOnce();
                    co_return;
                }
                publishInbox(context, owner);
                anyAdded = true;
                // A banner only for what the inbox now holds, after this step of the pull.
                AppContext* ctx = &context;
                for (const auto& [title, body] : banners)
                    QTimer::singleShot(0, &run.owner, [ctx, title, body] {
                        notification_banner::present(title, body, [ctx] {
                            startDetached(routerProvider(ctx->scope()).push(QStringLiteral("/notifications")));
                        });
                    });
            }
            // Written only when the key moved, and after the items are stored. If this write fails
            // the pull must stop, since the next round would read the old key and fetch the same
            // page again; a later pull recognises the stored items and skips them.
            if (!maximum.isEmpty() && (maximum != watermark || maximumId != watermarkId)
                && !file.setWatermark(owner, maximum, maximumId)) {
                uploadOnce();
                co_return;
            }
            // With 65 new rows the pages hold 30, 30 and 5, and the third ends the pull. A backlog
            // of exactly 30 takes one more query, which comes back empty.
            if (rows.size() < kInboxPageSize) {
                uploadOnce();
                co_return;
            }
            // The next page waits for the event loop, so a long backlog never holds the window up.
            QCoro::Task<> pausing = QCoro::sleepFor(std::chrono::milliseconds(0));
            co_await std::move(pausing);
            if (alive.expired())
                co_return;
        }
    } catch (...) {
        // Pages stored before the exception stay in the inbox, and their saved watermark is where
        // the next pull begins.
        notice(QStringLiteral("Sync notifications notice: "), error_hooks::currentExceptionText());
    }
}

} // namespace tv

#include "moc_notification_storage_service.cpp"
