/*
 * Runs one channel's life over the client's socket: subscribe or socketOpened leads to join, and
 * the reply that handle receives either makes the channel Joined or goes to fail. m_wanted records
 * that the subscriber still wants the channel and outlasts lost sockets and failed joins, so each
 * retry checks it. m_refused holds back timed retries after an authorization refusal until rejoin
 * or a new token. Arriving events are passed to the matching listeners, and status changes reach
 * the subscriber through report.
 */
#include "realtime_channel.h"

#include "realtime_client.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {

RealtimeChannel::RealtimeChannel(RealtimeClient& client, QString name, QObject* parent)
    : QObject(parent), m_client(client), m_name(std::move(name))
{
    m_joinTimer.setSingleShot(true);
    m_rejoinTimer.setSingleShot(true);
    connect(&m_joinTimer, &QTimer::timeout, this, [this] { fail(QStringLiteral("TIMED_OUT"), QStringLiteral("no answer to the join")); });
    // The checks matter because a phx_close clears m_wanted without stopping this timer, which
    // then fires and does nothing.
    connect(&m_rejoinTimer, &QTimer::timeout, this, [this] {
        if (m_wanted && m_state != State::Joined)
            join();
    });
}

RealtimeChannel::~RealtimeChannel()
{
    m_joinTimer.stop();
    m_rejoinTimer.stop();
}

RealtimeChannel& RealtimeChannel::onBroadcast(const QString& event, PayloadCallback callback)
{
    m_broadcasts.append({event, std::move(callback)});
    return *this;
}

// Table changes are named in the join frame, so one added after the join is not asked for until
// the next join; broadcast listeners are matched here on arrival and can be added at any point.
RealtimeChannel& RealtimeChannel::onPostgresChanges(const QString& table, const QString& filter, PayloadCallback callback)
{
    m_changes.append({table, filter, std::move(callback)});
    return *this;
}

void RealtimeChannel::subscribe(StatusCallback status)
{
    m_status = std::move(status);
    m_wanted = true;
    m_failures = 0;
    m_refused = false;
    if (m_client.isConnected()) {
        join();
    } else {
        m_state = State::Joining; // a socket that cannot open is reported as a channel error
        m_client.ensureConnected();
    }
}

QJsonObject RealtimeChannel::joinFrame(const QString& ref) const
{
    QJsonArray changes;
    for (const Changes& c : m_changes) {
        QJsonObject binding{{"event", "*"}, {"schema", "public"}, {"table", c.table}};
        if (!c.filter.isEmpty())
            binding.insert(QStringLiteral("filter"), c.filter);
        changes.append(binding);
    }
    QJsonObject payload{{"config", QJsonObject{{"broadcast", QJsonObject{{"self", false}}}, {"postgres_changes", changes}}}};
    if (const QString token = m_client.accessToken(); !token.isEmpty())
        payload.insert(QStringLiteral("access_token"), token);
    return {{"topic", topic()}, {"event", "phx_join"}, {"payload", payload}, {"ref", ref}};
}

void RealtimeChannel::join()
{
    m_rejoinTimer.stop();
    // Each attempt gets its own ref, so a late reply to an earlier join no longer matches
    // m_joinRef and is ignored.
    m_joinRef = m_client.nextRef();
    m_state = State::Joining;
    if (m_client.push(joinFrame(m_joinRef)))
        m_joinTimer.start(kJoinTimeout);
}

bool RealtimeChannel::send(const QString& event, const QJsonObject& payload)
{
    if (m_state != State::Joined)
        return false;
    return m_client.push({{"topic", topic()},
                          {"event", "broadcast"},
                          {"payload", QJsonObject{{"type", "broadcast"}, {"event", event}, {"payload", payload}}},
                          {"ref", m_client.nextRef()}});
}

void RealtimeChannel::unsubscribe()
{
    // Read before the fields change, so a second unsubscribe reports nothing.
    const bool active = m_state != State::Closed || m_wanted;
    m_wanted = false;
    m_joinTimer.stop();
    m_rejoinTimer.stop();
    if (m_state == State::Joined || m_state == State::Joining)
        m_client.push({{"topic", topic()}, {"event", "phx_leave"}, {"payload", QJsonObject()}, {"ref", m_client.nextRef()}});
    m_state = State::Closed;
    if (active)
        report(QStringLiteral("CLOSED"));
}

void RealtimeChannel::socketOpened()
{
    if (m_wanted)
        join();
}

// No retry timer starts here: m_wanted stays set, and socketOpened joins again once the socket is
// back. A channel already Errored reports nothing more.
void RealtimeChannel::socketClosed()
{
    m_joinTimer.stop();
    m_rejoinTimer.stop();
    if (m_state == State::Joined || m_state == State::Joining) {
        m_state = State::Errored;
        report(QStringLiteral("CHANNEL_ERROR"), QStringLiteral("the realtime connection was lost"));
    }
}

// The status goes out before the retry is decided, so a subscriber that calls unsubscribe from its
// callback clears m_wanted and no retry is started. The delay is asked for with the count before
// it rises: 0 after the first failure, then 1, until a successful join resets it.
void RealtimeChannel::fail(const QString& status, const QString& error)
{
    m_joinTimer.stop();
    m_state = State::Errored;
    report(status, error);
    // Asking again with the credential refused would be refused again: the next sign-in or
    // renewal joins it (rejoin).
    if (m_refused)
        return;
    // The socket stays up; only this channel tries again, a little later each time.
    if (m_wanted)
        m_rejoinTimer.start(RealtimeClient::reconnectDelay(m_failures++));
}

void RealtimeChannel::rejoin()
{
    if (!m_wanted)
        return;
    m_refused = false;
    m_failures = 0;
    if (m_client.isConnected())
        join();
    else
        m_client.ensureConnected();
}

void RealtimeChannel::handle(const QJsonObject& frame)
{
    const QString event = frame.value(QLatin1String("event")).toString();
    const QJsonObject payload = frame.value(QLatin1String("payload")).toObject();
    if (event == u"phx_reply") {
        // Leaves, broadcasts and token pushes carry refs of their own, so only the answer to the
        // current join gets past this. Going through QVariant lets the ref arrive as a string or a
        // number.
        if (m_state != State::Joining || frame.value(QLatin1String("ref")).toVariant().toString() != m_joinRef)
            return;
        if (payload.value(QLatin1String("status")).toString() == u"ok") {
            m_joinTimer.stop();
            m_state = State::Joined;
            m_failures = 0;
            m_refused = false;
            report(QStringLiteral("SUBSCRIBED"));
        } else {
            const QJsonValue response = payload.value(QLatin1String("response"));
            const QString reason = response.toObject().value(QLatin1String("reason")).toString(
                QString::fromUtf8(QJsonDocument(response.toObject()).toJson(QJsonDocument::Compact)));
            // Set before fail, which reads it to decide on a retry; a different reason clears an
            // earlier refusal.
            m_refused = reason.startsWith(QLatin1String("Unauthorized"));
            fail(QStringLiteral("CHANNEL_ERROR"), reason);
        }
    } else if (event == u"broadcast") {
        const QString name = payload.value(QLatin1String("event")).toString();
        const QJsonObject inner = payload.value(QLatin1String("payload")).toObject();
        const auto listeners = m_broadcasts; // a callback may add or remove listeners
        for (const Broadcast& b : listeners)
            if (b.event == name || b.event == u"*")
                b.callback(inner);
    } else if (event == u"postgres_changes") {
        const QJsonObject data = payload.value(QLatin1String("data")).toObject();
        const QString table = data.value(QLatin1String("table")).toString();
        const auto listeners = m_changes;
        for (const Changes& c : listeners)
            if (c.table == table || c.table == u"*")
                c.callback(data);
    } else if (event == u"phx_error") {
        if (m_state == State::Joined || m_state == State::Joining)
            fail(QStringLiteral("CHANNEL_ERROR"), QStringLiteral("the server dropped the channel"));
    } else if (event == u"phx_close") {
        // The server's close ends the subscription: with m_wanted cleared, nothing joins again
        // until subscribe is called. After unsubscribe the state is Closed already, so CLOSED is
        // not reported twice.
        if (m_state != State::Closed) {
            m_state = State::Closed;
            m_wanted = false;
            report(QStringLiteral("CLOSED"));
        }
    }
}

void RealtimeChannel::sendAccessToken(const QString& token)
{
    // rejoin does not get the token passed in: the join frame takes it from
    // m_client.accessToken(), so the client must hold the new one before calling this.
    if (m_refused && !token.isEmpty()) {
        rejoin();
        return;
    }
    if (m_state == State::Joined && !token.isEmpty())
        m_client.push({{"topic", topic()}, {"event", "access_token"}, {"payload", QJsonObject{{"access_token", token}}}, {"ref", m_client.nextRef()}});
}

void RealtimeChannel::report(const QString& status, const QString& error)
{
    if (m_status)
        m_status(status, error);
}

} // namespace tv

#include "moc_realtime_channel.cpp"
