/*
 * Turns what sockets send and what the database reports into frames for the sockets entitled to
 * them. onText() sorts a client's frame by its event into token, join, leave or broadcast work,
 * while onRowChange() takes one changed row, asks m_access which sessions may read it and fans it
 * out. Both rely on the channels held in each subscriber, and m_watched counts the filters on each
 * table so that a change nobody listens for costs no query. open() has to come before begin(), and
 * adopt() before the other calls for a link. A socket being closed stays in m_subscribers until
 * forget().
 */
#include "realtime_dispatcher.h"

#include "auth/jwt.h"
#include "realtime_frames.h"
#include "realtime_limits.h"
#include "subscriber_link.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonDocument>
#include <QtCore/QScopeGuard>

#include <cstdio>

namespace tvb {

namespace {
const QString kTopicPrefix = QStringLiteral("realtime:");

// A missing key and a value that is not a string both come back as an empty string, so callers
// test only for empty.
QString field(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toString();
}

qint64 nowSecs()
{
    return QDateTime::currentSecsSinceEpoch();
}
} // namespace

RealtimeDispatcher::RealtimeDispatcher(const Jwt& jwt, QObject* parent) : QObject(parent), m_jwt(jwt), m_listener(this)
{
    connect(&m_listener, &RowChangeListener::rowChange, this, &RealtimeDispatcher::onRowChange);
}

RealtimeDispatcher::~RealtimeDispatcher() = default;

// The hub calls this before it moves the dispatcher to its thread, so a failure to connect reaches
// the caller of start(). The round is only stored here, for begin() to use once the thread runs.
void RealtimeDispatcher::open(const QString& conninfo, int changesRoundMs)
{
    m_changesRoundMs = changesRoundMs;
    m_access.open(conninfo);
    m_listener.open(conninfo);
}

void RealtimeDispatcher::begin()
{
    m_listener.watch(m_changesRoundMs);
}

void RealtimeDispatcher::adopt(SubscriberLink* link)
{
    m_subscribers.emplace(link, std::make_unique<RealtimeSubscriber>(link));
    // The count is mirrored in an atomic because subscriberCount() may be called from another
    // thread, while the map belongs to the hub's thread alone.
    m_count = int(m_subscribers.size());
}

void RealtimeDispatcher::forget(SubscriberLink* link)
{
    const auto it = m_subscribers.find(link);
    if (it == m_subscribers.end())
        return;
    // keys() is a copy, which matters because removeChannel() edits the hash during the loop.
    // Erasing the subscriber without this step would leave its filters counted in m_watched for
    // good.
    for (const QString& topic : it->second->channels.keys())
        removeChannel(*it->second, topic);
    m_subscribers.erase(it);
    m_count = int(m_subscribers.size());
}

void RealtimeDispatcher::send(RealtimeSubscriber& s, const QString& text)
{
    // A failed post on a link that has already closed is no slow reader; its entry goes when
    // forget() arrives.
    if (!s.closing && !s.link->post(text) && !s.link->closed())
        drop(s, QStringLiteral("does not read its messages"), true);
}

void RealtimeDispatcher::drop(RealtimeSubscriber& s, const QString& why, bool cut)
{
    if (s.closing)
        return;
    // Set before the close so that later sends and drops do nothing. The entry itself stays in the
    // map, which lets loops over m_subscribers call send() without losing their iterator.
    s.closing = true;
    std::fprintf(stderr, "realtime: closing a socket that %s\n", qPrintable(why));
    s.link->close(why, cut);
}

void RealtimeDispatcher::addChannel(RealtimeSubscriber& s, JoinedChannel channel)
{
    // A second join of a topic replaces the first, so the old filters must be uncounted before the
    // new ones are counted. A table with 2 old filters and 1 new one goes from 2 to 0 to 1, not to
    // 3.
    removeChannel(s, channel.topic);
    for (const ChangeFilter& f : std::as_const(channel.changes))
        ++m_watched[f.table];
    s.channels.insert(channel.topic, std::move(channel));
}

void RealtimeDispatcher::removeChannel(RealtimeSubscriber& s, const QString& topic)
{
    const auto it = s.channels.constFind(topic);
    if (it == s.channels.cend())
        return;
    // The entry is removed at zero because onRowChange() tests only whether the table is present,
    // not its count.
    for (const ChangeFilter& f : it->changes)
        if (--m_watched[f.table] <= 0)
            m_watched.remove(f.table);
    s.channels.erase(it);
}

void RealtimeDispatcher::setToken(RealtimeSubscriber& s, const QString& token)
{
    // No token in the frame means no change: a join without one goes on under the claims the
    // socket already has.
    if (token.isEmpty())
        return;
    std::optional<QJsonObject> claims = m_jwt.verify(token.toUtf8(), nowSecs());
    // A token of a session that was signed out or blocked counts as no token.
    if (claims) {
        // Stays false when the lookup throws, so a token whose session cannot be checked is
        // treated like one that is signed out.
        bool live = false;
        try {
            live = m_access.sessionLive(*claims);
        } catch (const std::exception&) {
        }
        if (!live)
            claims.reset();
    }
    s.setClaims(claims);
    // An invalid or expired token leaves the socket receiving nothing until a valid one comes.
    const QString account = s.account(nowSecs());
    // Channels and joinedAs are kept here. A later token of the same account resumes delivery
    // without a new join, and one of another account still gets the check below.
    if (account.isEmpty())
        return;
    if (!s.joinedAs.isEmpty() && s.joinedAs != account) {
        // Another account's token: keep only the channels that account may join itself.
        for (const JoinedChannel& ch : s.channels.values()) {
            // A check that throws also ends in removal; the client is told by a close frame for
            // that topic and may join again. The loop runs over a copy of the channels, so
            // removing from the hash is fine.
            bool allowed = false;
            try {
                allowed = mayJoin(s, ch.rule);
            } catch (const std::exception&) {
            }
            if (!allowed) {
                removeChannel(s, ch.topic);
                send(s, frames::close(ch.topic));
            }
        }
    }
    s.joinedAs = account;
}

bool RealtimeDispatcher::mayJoin(RealtimeSubscriber& s, const ChannelRule& rule)
{
    // A non-empty account also proves that claims are set, which the dereference in the Business
    // case depends on.
    const QString account = s.account(nowSecs());
    if (account.isEmpty())
        return false;
    switch (rule.scope) {
    case ChannelRule::Scope::Business: return m_access.mayJoinBusiness(*s.claims(), rule.key);
    case ChannelRule::Scope::Account: return rule.key == account;
    case ChannelRule::Scope::Shared: return true;
    }
    return false;
}

bool RealtimeDispatcher::holdsOperatorRole(RealtimeSubscriber& s, qint64 now, bool fresh)
{
    // A linked device's session is refused the role without asking the database, whatever its
    // account holds.
    if (!s.claims() || s.account(now).isEmpty() || !s.deviceId().isEmpty())
        return false;
    // With a limit of 10 seconds, an answer from second 1000 still serves at 1009 and is asked
    // again at 1010.
    if (!fresh && s.operatorRight && now - s.operatorCheckedAt < realtime::kOperatorCheckSecs)
        return *s.operatorRight;
    try {
        s.operatorRight = m_access.isOperator(*s.claims());
        s.operatorCheckedAt = now;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "realtime: the operator role could not be checked: %s\n", e.what());
        // Forgetting the old answer makes the next call ask again instead of reusing one from
        // before the failure.
        s.operatorRight.reset();
        return false;
    }
    return *s.operatorRight;
}

void RealtimeDispatcher::onText(SubscriberLink* link, const QString& textFrame)
{
    const auto it = m_subscribers.find(link);
    if (it == m_subscribers.end() || it->second->closing)
        return;
    RealtimeSubscriber& s = *it->second;
    QJsonParseError err;
    const QJsonObject frame = QJsonDocument::fromJson(textFrame.toUtf8(), &err).object();
    // Text that does not parse gets no reply. Valid JSON that is not an object becomes an empty
    // one, matches no event below and is ignored as well.
    if (err.error != QJsonParseError::NoError)
        return;
    const QString topic = field(frame, "topic");
    const QString event = field(frame, "event");
    const QJsonObject payload = frame.value("payload").toObject();
    try {
        if (event == QLatin1String("heartbeat")) {
            send(s, frames::reply(frame, "ok"));
        } else if (event == QLatin1String("phx_join")) {
            // The token goes first because join() decides with the claims it leaves behind.
            setToken(s, field(payload, "access_token"));
            join(s, frame);
        } else if (event == QLatin1String("phx_leave")) {
            // Leaving a topic that was never joined is answered with ok too.
            removeChannel(s, topic);
            send(s, frames::reply(frame, "ok"));
        } else if (event == QLatin1String("access_token")) {
            setToken(s, field(payload, "access_token"));
        } else if (event == QLatin1String("broadcast")) {
            relay(s, topic, payload);
        }
    } catch (const std::exception& e) {
        // The database's own words stay in the log.
        std::fprintf(stderr, "realtime: %s failed: %s\n", qPrintable(event), e.what());
        send(s, frames::reply(frame, "error", {{"reason", QStringLiteral("The server could not do this now; try again")}}));
    }
}

void RealtimeDispatcher::join(RealtimeSubscriber& s, const QJsonObject& frame)
{
    const QString topic = field(frame, "topic");
    const auto refuse = [&](const QString& reason) { send(s, frames::reply(frame, "error", {{"reason", reason}})); };
    const auto rule = topic.startsWith(kTopicPrefix) ? channelRule(topic.mid(kTopicPrefix.size())) : std::nullopt;
    // Nothing changes until addChannel(), so a refused join leaves an earlier join of the same
    // topic as it was. For "realtime:retail_sync_b1" the rule is Business with key "b1".
    if (!rule || !mayJoin(s, *rule)) {
        refuse(QStringLiteral("Unauthorized: you may not join this channel"));
        return;
    }
    // Joining a topic again replaces it and adds none, so a socket with 100 channels may still
    // rejoin one of them but not open another.
    if (!s.channels.contains(topic) && s.channels.size() >= realtime::kMaxChannels) {
        refuse(QStringLiteral("At most %1 channels per connection").arg(realtime::kMaxChannels));
        return;
    }
    const QJsonObject config = frame.value("payload").toObject().value("config").toObject();
    QJsonArray accepted;
    auto filters = frames::readFilters(config.value("postgres_changes").toArray(), m_access.tables(), &accepted);
    if (const QString* reason = std::get_if<QString>(&filters)) {
        refuse(*reason);
        return;
    }
    JoinedChannel ch;
    ch.topic = topic;
    ch.rule = *rule;
    ch.broadcastSelf = config.value("broadcast").toObject().value("self").toBool(false);
    ch.changes = std::get<QList<ChangeFilter>>(std::move(filters));
    // Read now because ch is moved into addChannel() on the next line.
    const bool console = ch.rule.operatorsReachAll;
    addChannel(s, std::move(ch));
    s.joinedAs = s.account(nowSecs());
    // Joining a console channel asks afresh, so a role granted or revoked since shows at once.
    if (console)
        holdsOperatorRole(s, nowSecs(), true);
    // The accepted entries carry the ids that later row-change frames use to name the filters they
    // matched.
    send(s, frames::reply(frame, "ok", {{"postgres_changes", accepted}}));
}

void RealtimeDispatcher::relay(RealtimeSubscriber& from, const QString& topic, const QJsonObject& payload)
{
    const auto joined = from.channels.constFind(topic);
    const qint64 now = nowSecs();
    const QString sender = from.account(now);
    // A sender must have joined the topic and hold an unexpired token; otherwise the broadcast is
    // dropped without a reply.
    if (joined == from.channels.cend() || sender.isEmpty())
        return;
    // A name every account shares carries a broadcast to the sender's own account only, but for an
    // operator's broadcast on the console's channels, which reaches everyone there.
    const bool ownAccountOnly = joined->rule.scope == ChannelRule::Scope::Shared
                                && !(joined->rule.operatorsReachAll && holdsOperatorRole(from, now, false));
    const QString text = frames::broadcast(topic, payload);
    for (auto& [link, other] : m_subscribers) {
        const auto ch = other->channels.constFind(topic);
        // The sender gets its own broadcast back only if it asked for that with "self" when
        // joining.
        if (ch == other->channels.cend() || (other.get() == &from && !ch->broadcastSelf))
            continue;
        const QString account = other->account(now);
        if (account.isEmpty() || (ownAccountOnly && account != sender))
            continue;
        send(*other, text);
    }
}

void RealtimeDispatcher::onRowChange(const QByteArray& payload)
{
    const QJsonObject change = QJsonDocument::fromJson(payload).object();
    const QString table = field(change, "table");
    const QString type = field(change, "type");
    const QString id = field(change, "id");
    const bool isDelete = type == QLatin1String("DELETE");
    // A removed device's sockets are told of the removal, if they listen for it, and then closed:
    // its credential ended with its row.
    QList<RealtimeSubscriber*> removed;
    if (isDelete && table == QLatin1String("device_sessions") && !id.isEmpty())
        for (auto& [link, s] : m_subscribers)
            if (!s->closing && s->deviceId() == id)
                removed.append(s.get());
    // A scope guard, so the sockets are closed on every return below, even when nobody watches the
    // table or the access query fails. It also runs after the fan-out, which lets the notice of
    // removal go first.
    const auto closeRemoved = qScopeGuard([&] {
        for (RealtimeSubscriber* s : std::as_const(removed))
            drop(*s, QStringLiteral("belongs to a removed device"), false);
    });
    if (!m_watched.contains(table))
        return;
    // The sessions to ask about: those of sockets with a filter on this table.
    const qint64 now = nowSecs();
    const auto watches = [&](const RealtimeSubscriber& s) {
        for (const JoinedChannel& ch : s.channels)
            for (const ChangeFilter& f : ch.changes)
                if (f.table == table)
                    return true;
        return false;
    };
    // A set, because several sockets may share one session and the database need be asked about it
    // only once.
    QSet<QString> sessions;
    for (auto& [link, s] : m_subscribers)
        if (!s->closing && !s->account(now).isEmpty() && watches(*s))
            sessions.insert(s->sessionId());
    if (sessions.isEmpty())
        return;
    QJsonObject old = change.value("old_record").toObject();
    if (old.isEmpty() && isDelete) {
        // A large row travels without its image; what decides its readers is still known.
        old.insert("id", id);
        if (change.value("business_id").isString())
            old.insert("business_id", change.value("business_id"));
    }
    std::optional<RowAccess::Delivery> delivery;
    try {
        delivery = m_access.delivery(table, type, id, old, QStringList(sessions.cbegin(), sessions.cend()));
    } catch (const PgError& e) {
        std::fprintf(stderr, "realtime: a %s change of %s was not delivered: %s\n", qPrintable(type), qPrintable(table), qPrintable(e.message));
        // The change is given up, not queued for another attempt.
        return;
    }
    // With no permitted session the work still goes on for a removed device, whose sockets are let
    // through below without being in the list.
    if (!delivery || (delivery->sessions.isEmpty() && removed.isEmpty()))
        return;

    // For a delete the row travels as old_record and record is empty; otherwise record holds the
    // row as the access check returned it.
    QJsonObject data{{"table", table}, {"schema", "public"}, {"type", type},
                     {"commit_timestamp", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                     {"record", isDelete ? QJsonObject() : delivery->record},
                     {"old_record", isDelete ? delivery->record : change.value("old_record").toObject()}};
    // Serialised once, since the change is the same for every socket and only the topic and ids
    // around it differ.
    const QByteArray dataText = QJsonDocument(data).toJson(QJsonDocument::Compact);
    QHash<QString, QString> framesByKey; // many sockets share their frame
    for (auto& [link, s] : m_subscribers) {
        if (s->closing || s->channels.isEmpty() || s->account(now).isEmpty())
            continue;
        if (!delivery->sessions.contains(s->sessionId()) && !removed.contains(s.get()))
            continue;
        for (const JoinedChannel& ch : std::as_const(s->channels)) {
            // A business's channel carries that business's rows only.
            if (ch.rule.scope == ChannelRule::Scope::Business && (delivery->business.isEmpty() || delivery->business != ch.rule.key))
                continue;
            // All matching filters of a channel share one frame. If filter 1 wants UPDATE, 2
            // INSERT and 3 everything, an UPDATE gives ids 1 and 3.
            QList<int> ids;
            for (const ChangeFilter& f : ch.changes)
                if (frames::passes(f, table, type, delivery->record))
                    ids.append(f.id);
            if (ids.isEmpty())
                continue;
            // The key is the topic followed by the ids, as in "realtime:retail_sync_b1,1,3".
            // Sockets that agree on both get the same text; a different set of ids needs its own
            // frame.
            QString key = ch.topic;
            for (int filter : std::as_const(ids))
                key += QLatin1Char(',') + QString::number(filter);
            auto frame = framesByKey.find(key);
            if (frame == framesByKey.end())
                frame = framesByKey.insert(key, frames::rowChange(ch.topic, ids, dataText));
            send(*s, *frame);
        }
    }
}

} // namespace tvb

#include "moc_realtime_dispatcher.cpp"
