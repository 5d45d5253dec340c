/*
 * Receives operator notifications over a realtime channel and, where a push-messaging client
 * exists, ties the device's topics and token to the signed-in user. Starting it opens the channel
 * and watches sign-ins; broadcasts and inserted table rows then both flow into one handler, marked
 * with their source. Channel status drives a bounded, doubling retry that reopens the channel,
 * with a generation counter deciding which scheduled retry may still act. Each sign-in starts a
 * separate detached path that subscribes topics, then asks for the token and stores it in the
 * backend. Failures on the subscription and registration paths are logged rather than passed to
 * the caller.
 */
#include "push_notification_receiver_service.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/push_messaging_plugin.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/notifications/services/notification_recipients.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QSysInfo>

#include <utility>

namespace tv {

namespace {
const QString kReceiverTable = QStringLiteral("admin_notifications");

QString receiverCompact(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
} // namespace

PushNotificationReceiverService::PushNotificationReceiverService(AppContext& context)
    : m_context(context), m_handler(std::make_unique<IncomingNotificationHandler>(IncomingNotificationHandler::appSeams()))
{
}

PushNotificationReceiverService::~PushNotificationReceiverService()
{
    ++m_retryGeneration;
}

PushNotificationReceiverService& PushNotificationReceiverService::instance()
{
    return AppContext::current().service<PushNotificationReceiverService>();
}

// Replaces the whole handler, so payloads arriving afterwards go through the given seams instead
// of the application's own.
void PushNotificationReceiverService::setSeams(IncomingNotificationHandler::Seams seams)
{
    m_handler = std::make_unique<IncomingNotificationHandler>(std::move(seams));
}

// Can be called again: the channel is then replaced, while the sign-in watch is connected only the
// first time. Nothing is awaited here, so completion does not mean that the channel has been
// joined.
QCoro::Task<> PushNotificationReceiverService::initialize()
{
    PushNotificationReceiverService& self = instance();
    self.subscribeToRealtimeNotifications();
    // Every sign-in of this run (the automatic one at start, one by mobile number) registers the
    // device's topics and token, without holding up the sign-in.
    if (!std::exchange(self.m_watchingSignIns, true)) {
        // Passing the service as context object ends the connection when the service is destroyed.
        QObject::connect(&self.m_context.service<BackendClient>().auth(), &BackendAuth::authStateChanged, &self, [](AuthChange change) {
            if (change == AuthChange::SignedIn)
                startDetached(PushNotificationReceiverService::syncUserTopicsAndToken());
        });
    }
    notice(QStringLiteral("Push receiver: "),
           QStringLiteral("background push is skipped on the desktop; operator notifications arrive on the realtime channel"));
    co_return;
}

void PushNotificationReceiverService::subscribeToRealtimeNotifications()
{
    try {
        RealtimeClient& realtime = m_context.service<BackendClient>().realtime();
        // The old channel goes first, and its closing is not this channel's status.
        if (m_channel) {
            // Cleared before the removal so that onStatus rejects a CLOSED reported while the old
            // channel is being removed. Otherwise that status would schedule a retry against the
            // channel about to be opened.
            m_channel = nullptr;
            realtime.removeChannel(kChannel);
        }
        RealtimeChannel* channel = realtime.channel(kChannel);
        m_channel = channel;
        ++m_subscriptions;
        // The channel callbacks hold this guarded pointer, which turns null when the service is
        // destroyed, so a late message is dropped.
        QPointer<PushNotificationReceiverService> self(this);
        channel->onBroadcast(QStringLiteral("admin_push"), [self](const QJsonObject& content) {
            if (!self)
                return;
            notice(QStringLiteral("Realtime broadcast push received: "), receiverCompact(content));
            self->handleIncoming(content, IncomingNotificationHandler::Source::broadcast);
        });
        channel->onPostgresChanges(kReceiverTable, {}, [self](const QJsonObject& change) {
            // Only a new row counts as a notification; an UPDATE or DELETE change is ignored.
            if (!self || change.value(QLatin1String("type")).toString() != QLatin1String("INSERT"))
                return;
            const QJsonObject row = change.value(QLatin1String("record")).toObject();
            notice(QStringLiteral("Realtime postgres change push received: "), receiverCompact(row));
            self->handleIncoming(row, IncomingNotificationHandler::Source::rowInsert);
        });
        // Lets onStatus tell which channel is reporting, and reads as null once that channel is
        // gone.
        QPointer<RealtimeChannel> from(channel);
        channel->subscribe([self, from](const QString& status, const QString& error) {
            if (self)
                self->onStatus(from, status, error);
        });
    } catch (...) {
        notice(QStringLiteral("Error initializing realtime notifications: "), error_hooks::currentExceptionText());
    }
}

void PushNotificationReceiverService::onStatus(RealtimeChannel* from, const QString& status, const QString& error)
{
    // A status from a destroyed or replaced channel must not touch the retry state of the current
    // one.
    if (!from || from != m_channel)
        return;
    notice(QStringLiteral("Realtime talvoro_alerts channel status: "), status + QStringLiteral(", error: ") + error);
    // A successful join restores the full retry allowance, and the new generation disarms a retry
    // that is still scheduled.
    if (status == QLatin1String("SUBSCRIBED")) {
        m_retryCount = 0;
        ++m_retryGeneration;
        m_retryPending = false;
        return;
    }
    if (status != QLatin1String("TIMED_OUT") && status != QLatin1String("CLOSED"))
        return;
    // Once the allowance is used up no further retry is scheduled; the count goes back to zero
    // only on SUBSCRIBED.
    if (m_retryCount >= kMaxRetries)
        return;
    // The wait doubles with each failure: counts 0, 1 and 2 give one, two and four times
    // kFirstRetry.
    const auto wait = kFirstRetry * (1 << m_retryCount);
    ++m_retryCount;
    // A newer failure supersedes the timer before it. If TIMED_OUT is followed by CLOSED, both
    // timers may fire, but only the second one's generation still matches, so one resubscription
    // happens.
    const quint64 generation = ++m_retryGeneration;
    m_retryPending = true;
    Clock::instance().schedule(wait, this, [this, generation] {
        if (generation != m_retryGeneration)
            return;
        m_retryPending = false;
        subscribeToRealtimeNotifications();
    });
}

void PushNotificationReceiverService::handleIncoming(const QJsonObject& payload, IncomingNotificationHandler::Source source)
{
    // Runs detached so the channel callback returns without waiting for the handling to finish.
    startDetached(m_handler->handle(payload, source));
}

// Steps run in sequence inside one try block: an exception from a topic subscription skips the
// remaining topics and the token step, and is only logged.
QCoro::Task<> PushNotificationReceiverService::syncUserTopicsAndToken()
{
    try {
        auto lookup = notification_recipients::currentUserInfo();
        const notification_recipients::CurrentUserInfo user = co_await std::move(lookup);
        auto* push = PluginRegistry::instance().get<PushMessagingPlugin>(plugin_names::pushCore);
        // The desktop sets up no push-messaging client: its notifications come over the realtime
        // channel, and the inbox pull catches what it missed.
        if (!push || !push->isAvailable()) {
            notice(QStringLiteral("Error syncing user topics and token: "), QStringLiteral("this device has no push-messaging client"));
            co_return;
        }
        // With no user id and no phone digits, this shared topic is the only one subscribed.
        QStringList topics{QStringLiteral("all_users")};
        const QString id = user.id.value_or(QString());
        // Hyphens become underscores, so an id of ab-12 gives the topic user_ab_12.
        if (!id.isEmpty())
            topics << QStringLiteral("user_") + QString(id).replace(u'-', u'_');
        QString digits;
        for (const QChar c : user.phone.value_or(QString()))
            if (c >= u'0' && c <= u'9')
                digits.append(c);
        // The last ten digits get their own topic so that a number matches with or without its
        // country code: +1 555 010 2345 gives phone_15550102345 and phone_5550102345.
        if (!digits.isEmpty()) {
            topics << QStringLiteral("phone_") + digits;
            if (digits.size() >= 10)
                topics << QStringLiteral("phone_") + digits.right(10);
        }
        for (const QString& topic : std::as_const(topics)) {
            auto subscribing = push->subscribeToTopic(topic);
            co_await std::move(subscribing);
            notice(QStringLiteral("Subscribed to topic: "), topic);
        }
        auto asking = push->token();
        const QString token = co_await std::move(asking);
        if (!token.isEmpty()) {
            notice(QStringLiteral("Push token: "), QStringLiteral("a device token was obtained"));
            auto syncing = syncTokenToBackend(token, user.id);
            co_await std::move(syncing);
        }
    } catch (...) {
        notice(QStringLiteral("Error syncing user topics and token: "), error_hooks::currentExceptionText());
    }
}

// Looks the user up only when the caller passed no id; if there is still none, the row is written
// with a null user_id.
QCoro::Task<> PushNotificationReceiverService::syncTokenToBackend(QString token, std::optional<QString> userId)
{
    try {
        if (!userId) {
            auto lookup = notification_recipients::currentUserInfo();
            userId = (co_await std::move(lookup)).id;
        }
        const QJsonObject row{{"user_id", userId ? QJsonValue(*userId) : QJsonValue(QJsonValue::Null)},
                              {"device_token", token},
                              {"platform", QSysInfo::productType().toLower()},
                              {"is_active", true},
                              {"updated_at", Clock::instance().now().toString(Qt::ISODateWithMs)}};
        // The conflict column is the token rather than the user, so rows are matched per device
        // token and one user can have several devices.
        const BackendQuery upsert =
            BackendClient::instance().from(QStringLiteral("user_device_tokens")).upsert(row, QStringLiteral("device_token"), false);
        // A rejected write comes back as a result and is logged below, while a thrown error goes
        // to the catch block.
        const auto written = co_await upsert.execute();
        if (written.ok())
            notice(QStringLiteral("Device token saved for user: "), userId.value_or(QString()));
        else
            notice(QStringLiteral("Error saving device token: "), written.errorText());
    } catch (...) {
        notice(QStringLiteral("Error saving device token: "), error_hooks::currentExceptionText());
    }
}

} // namespace tv

#include "moc_push_notification_receiver_service.cpp"
