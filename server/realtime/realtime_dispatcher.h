#pragma once
// The realtime hub's work, on the hub's own thread: reads the frames of every socket, joins and
// leaves channels, relays broadcasts, and hands each row change to the subscribers allowed to
// read the row. Nothing here runs on a request's thread or connection; sockets are reached
// through their links.
#include "realtime_subscriber.h"
#include "row_access.h"
#include "row_change_listener.h"

#include <QtCore/QObject>

#include <atomic>
#include <map>
#include <memory>

namespace tvb {

class Jwt;

class RealtimeDispatcher : public QObject {
    Q_OBJECT
public:
    explicit RealtimeDispatcher(const Jwt& jwt, QObject* parent = nullptr);
    ~RealtimeDispatcher() override;

    // Opens the dispatcher's database connections; throws PgError. Changes made outside this
    // server's requests are looked for every changesRoundMs.
    void open(const QString& conninfo, int changesRoundMs);
    // Starts listening; called in the dispatcher's thread.
    void begin();
    // A new socket, and what it sends and when it closes; the link's signals arrive queued.
    void adopt(SubscriberLink* link);
    void onText(SubscriberLink* link, const QString& text);
    void forget(SubscriberLink* link);
    int subscriberCount() const { return m_count.load(); }

private:
    void join(RealtimeSubscriber& s, const QJsonObject& frame);
    void relay(RealtimeSubscriber& from, const QString& topic, const QJsonObject& payload);
    void setToken(RealtimeSubscriber& s, const QString& token);
    bool mayJoin(RealtimeSubscriber& s, const ChannelRule& rule);
    // Whether the socket's session holds the operator role: asked of the database when the answer
    // is missing or older than realtime::kOperatorCheckSecs (`fresh`: always); false when it cannot say.
    bool holdsOperatorRole(RealtimeSubscriber& s, qint64 now, bool fresh);
    void onRowChange(const QByteArray& payload);

    void addChannel(RealtimeSubscriber& s, JoinedChannel channel);
    void removeChannel(RealtimeSubscriber& s, const QString& topic);
    // Sends, or drops a socket that lets its queue grow past the bound.
    void send(RealtimeSubscriber& s, const QString& text);
    // Closes a socket that broke a rule; `cut` when it cannot even read the close frame.
    void drop(RealtimeSubscriber& s, const QString& why, bool cut);

    const Jwt& m_jwt;
    RowChangeListener m_listener;
    RowAccess m_access;
    std::map<SubscriberLink*, std::unique_ptr<RealtimeSubscriber>> m_subscribers;
    QHash<QString, int> m_watched; // filters per table, over every socket
    std::atomic<int> m_count{0};
    int m_changesRoundMs = RowChangeListener::kDefaultRoundMs;
};

} // namespace tvb
