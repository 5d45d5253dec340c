/*
 * Takes one notification payload from the realtime channel to an inbox entry and a banner, or to
 * the outcome that says where it stopped. A row insert goes straight to handleContent, while a
 * broadcast is first replaced by the row its id names. handleContent tests the recipient, marks
 * the id and signature in m_recent, adds the item to the inbox and shows the banner for a new one.
 * The handler can be destroyed during a wait, so a QPointer is tested before members are used
 * again.
 */
#include "incoming_notification_handler.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/providers/settings_row_store.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/json_row_reader.h"
#include "core/utils/notice_log.h"
#include "features/notifications/services/notification_banner_hook.h"
#include "features/notifications/services/notification_storage_service.h"

#include <QtCore/QPointer>
#include <QtCore/QUuid>

namespace tv {

namespace {
const QString kIncomingNotice = QStringLiteral("Realtime notification handling notice: ");

// A plain value in its text form; absent, null, a list or a map give the fallback.
QString incomingText(const QJsonObject& payload, const char* key, const QString& fallback)
{
    QString text = fallback;
    JsonRowReader(payload).anyText(key, text);
    return text;
}

// Keeps the ASCII digits and drops the rest, so "+1 (20) 3" gives "1203"; no phone gives an empty
// string.
QString incomingPhoneDigits(const std::optional<QString>& phone)
{
    QString digits;
    if (phone)
        for (const QChar c : *phone)
            if (c >= u'0' && c <= u'9')
                digits.append(c);
    return digits;
}
} // namespace

IncomingNotificationHandler::Seams IncomingNotificationHandler::appSeams()
{
    Seams s;
    s.currentUser = [] { return notification_recipients::currentUserInfo(); };
    s.activeBusinessId = [] { return settings_rows::activeBusinessId(); };
    s.getNotifications = [] { return NotificationStorageService::getNotifications(); };
    s.addNotification = [](QString title, QString body, QString id, std::optional<QJsonObject> data) {
        return NotificationStorageService::addNotification(std::move(title), std::move(body), std::move(id), std::move(data));
    };
    s.readRow = [](QString id) -> QCoro::Task<std::optional<QJsonObject>> {
        // Only a row id can name a row; anything else is not asked for.
        if (QUuid::fromString(id).isNull())
            co_return std::nullopt;
        const BackendQuery read = BackendClient::instance()
                                      .from(QStringLiteral("admin_notifications"))
                                      .select(QStringLiteral("id, title, body, created_at, target_type, target_users, fcm_message_id, extra_data"))
                                      .eq(QStringLiteral("id"), id)
                                      .limit(1);
        const auto rows = co_await read.execute();
        // A failed read is logged here and then looks like a missing row, so handle answers
        // unconfirmed for both.
        if (!rows.ok()) {
            notice(kIncomingNotice, rows.errorText());
            co_return std::nullopt;
        }
        if (!rows.value || rows.value->isEmpty() || !rows.value->first().isObject())
            co_return std::nullopt;
        co_return rows.value->first().toObject();
    };
    s.showBanner = [](const QString& title, const QString& body) {
        // The tap callback returns nothing and cannot wait, so the navigation runs as a detached
        // task.
        notification_banner::present(title, body, [] { startDetached(routerProvider().push(QStringLiteral("/notifications"))); });
    };
    return s;
}

IncomingNotificationHandler::IncomingNotificationHandler(Seams seams, QObject* parent) : QObject(parent), m_seams(std::move(seams)) {}

// The payload comes by value because the coroutine may still need it after the caller's own object
// is gone.
QCoro::Task<IncomingNotificationHandler::Outcome> IncomingNotificationHandler::handle(QJsonObject payload, Source source)
{
    QPointer<IncomingNotificationHandler> self(this);
    try {
        if (payload.isEmpty())
            co_return Outcome::ignored;
        if (source == Source::rowInsert) {
            auto handling = handleContent(std::move(payload));
            // Awaited inside the try, so an exception from handleContent is caught below and
            // becomes failed instead of reaching the caller.
            co_return co_await std::move(handling);
        }
        // A broadcast is only a hint: the row it names, as the backend lets this account read
        // it, is what gets handled. One already taken from its row insert needs no request.
        const QString id = incomingText(payload, "id", {});
        if (!id.isEmpty() && m_recent.contains(id))
            co_return Outcome::duplicate;
        if (id.isEmpty())
            co_return Outcome::unconfirmed;
        auto read = m_seams.readRow(id);
        const std::optional<QJsonObject> row = co_await std::move(read);
        if (!self)
            co_return Outcome::failed;
        if (!row || row->isEmpty() || incomingText(*row, "id", {}) != id)
            co_return Outcome::unconfirmed;
        // Only the row goes on from here; the title, body and targets the broadcast carried are
        // dropped.
        auto handling = handleContent(*row);
        co_return co_await std::move(handling);
    } catch (...) {
        // The text has to be taken inside the catch block, while the exception is still the
        // current one.
        notice(kIncomingNotice, error_hooks::currentExceptionText());
    }
    co_return Outcome::failed;
}

// Expects a payload handle has already accepted, and leaves exceptions to it. The order matters:
// recipient test, duplicate test and mark, then the inbox, so a notification for someone else
// leaves no mark in m_recent.
QCoro::Task<IncomingNotificationHandler::Outcome> IncomingNotificationHandler::handleContent(QJsonObject payload)
{
    QPointer<IncomingNotificationHandler> self(this);
    const QString type = incomingText(payload, "target_type", {});
    if (type == QLatin1String("system_config"))
        co_return Outcome::ignored;
    const QString title = incomingText(payload, "title", QStringLiteral("Talvoro"));
    const QString body = incomingText(payload, "body", {});
    QString id = incomingText(payload, "id", {});
    // Reached only by row inserts, since a broadcast without an id has already ended. The id
    // differs from one millisecond to the next, so a repeat is recognised by its signature
    // instead.
    if (id.isEmpty())
        id = QStringLiteral("notif_") + QString::number(Clock::instance().now().toMSecsSinceEpoch());

    // Only the exact type "all" skips the user and business lookups; an absent type goes through
    // the recipient test like the others.
    if (type != QLatin1String("all")) {
        auto lookup = m_seams.currentUser();
        const notification_recipients::CurrentUserInfo user = co_await std::move(lookup);
        if (!self)
            co_return Outcome::failed;
        auto business = m_seams.activeBusinessId();
        const QString businessId = co_await std::move(business);
        if (!self)
            co_return Outcome::failed;
        const QString digits = incomingPhoneDigits(user.phone);
        bool unreadable = false;
        const bool meant = notification_recipients::isMeantFor(payload, notification_recipients::identifiersOf(user, {}, businessId), digits,
                                                               notification_recipients::Reader::liveReceiver, &unreadable);
        // Tested before meant, so targets that cannot be read end as failed and not as notForUser.
        // Nothing has been marked yet, so another delivery of the same notification is examined
        // afresh.
        if (unreadable) {
            notice(kIncomingNotice, QStringLiteral("the targets of %1 cannot be read").arg(id));
            co_return Outcome::failed;
        }
        if (!meant)
            co_return Outcome::notForUser;
    }

    // Marked before the first wait on the inbox, so the second of a sending's broadcast and row
    // insert, arriving meanwhile, finds the mark.
    const QString signature = NotificationStorageService::createSignature(title, body);
    // Either key is enough: the same title and body under a new id is a duplicate, and so is the
    // same id with an edited title.
    if (m_recent.contains(id) || (!signature.isEmpty() && m_recent.contains(signature))) {
        notice(QStringLiteral("Duplicate incoming notification skipped: "), id + QStringLiteral(" / ") + signature);
        co_return Outcome::duplicate;
    }
    // No wait may come between the test above and this mark, or two deliveries running side by
    // side could both pass the test.
    remember(id, signature);

    std::optional<QJsonObject> data;
    // Anything but an object, including an absent value, leaves data unset.
    if (const QJsonValue extra = payload.value(QLatin1String("extra_data")); extra.isObject())
        data = extra.toObject();

    // The banner is for what the inbox took as new: never for a deleted id, nor again for an
    // item it already holds.
    auto listing = m_seams.getNotifications();
    // The list is read before adding, because afterwards the id would be there whether or not it
    // was new.
    const QList<AppNotificationItem> before = co_await std::move(listing);
    if (!self)
        co_return Outcome::failed;
    const bool held = std::any_of(before.cbegin(), before.cend(), [&](const AppNotificationItem& i) { return i.id == id; });
    auto adding = m_seams.addNotification(title, body, id, data);
    const std::optional<AppNotificationItem> stored = co_await std::move(adding);
    if (!self)
        co_return Outcome::failed;
    // Three cases stay silent: the inbox took nothing, the id was there before, or the inbox
    // answered with an item under another id, such as "a" when "b" was given.
    if (!stored || held || stored->id != id)
        co_return Outcome::notStored;
    m_seams.showBanner(title, body);
    co_return Outcome::shown;
}

// Raises a count for each key and schedules its decrease. A new key starts from 0 and becomes 1;
// when the window ends it falls back to 0 and is erased. At a count of 2 the first timer would
// only lower it, and the key would stay until the second. Empty keys are never entered, so the
// timer's lookup passes over them.
void IncomingNotificationHandler::remember(const QString& id, const QString& signature)
{
    for (const QString& key : {id, signature})
        if (!key.isEmpty())
            ++m_recent[key];
    Clock::instance().schedule(kDuplicateWindow, this, [this, id, signature] {
        for (const QString& key : {id, signature}) {
            auto it = m_recent.find(key);
            if (it != m_recent.end() && --it.value() <= 0)
                m_recent.erase(it);
        }
    });
}

} // namespace tv
