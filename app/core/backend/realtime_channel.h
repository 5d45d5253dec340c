#pragma once
// One realtime channel: the broadcast events and table row changes it listens to, its joining
// and rejoining, and the statuses its subscriber sees.
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>

namespace tv {

class RealtimeClient;

class RealtimeChannel : public QObject {
    Q_OBJECT
public:
    // status: "SUBSCRIBED", "TIMED_OUT", "CHANNEL_ERROR" or "CLOSED"; error says why when there is one.
    using StatusCallback = std::function<void(const QString& status, const QString& error)>;
    using PayloadCallback = std::function<void(const QJsonObject& payload)>;

    RealtimeChannel(RealtimeClient& client, QString name, QObject* parent = nullptr);
    ~RealtimeChannel() override;

    static constexpr std::chrono::seconds kJoinTimeout{10};

    const QString& name() const { return m_name; }
    QString topic() const { return QStringLiteral("realtime:") + m_name; }

    // event "*" takes every broadcast; the callback gets the sender's payload.
    RealtimeChannel& onBroadcast(const QString& event, PayloadCallback callback);
    // filter as the server reads it ("business_id=eq.b1"), empty for every row; the callback gets
    // {table, type, record, old_record}.
    RealtimeChannel& onPostgresChanges(const QString& table, const QString& filter, PayloadCallback callback);

    void subscribe(StatusCallback status = {});
    // false while the channel is not joined.
    bool send(const QString& event, const QJsonObject& payload);
    void unsubscribe();

    bool isJoined() const { return m_state == State::Joined; }
    bool isWanted() const { return m_wanted; }
    QJsonObject joinFrame(const QString& ref) const;

    // From the socket.
    void socketOpened();
    void socketClosed();
    void handle(const QJsonObject& frame);
    // A renewed token; a channel refused for authorization joins with it.
    void sendAccessToken(const QString& token);
    // Joins again under the current credential. A channel refused for authorization waits for
    // this (a sign-in) or a renewal instead of asking again with the credential refused.
    void rejoin();
    bool isRefused() const { return m_refused; }

private:
    enum class State { Closed, Joining, Joined, Errored };
    struct Broadcast {
        QString event;
        PayloadCallback callback;
    };
    struct Changes {
        QString table;
        QString filter;
        PayloadCallback callback;
    };
    void join();
    void fail(const QString& status, const QString& error);
    void report(const QString& status, const QString& error = {});

    RealtimeClient& m_client;
    QString m_name;
    State m_state = State::Closed;
    bool m_wanted = false;
    QString m_joinRef;
    int m_failures = 0;
    bool m_refused = false;
    QTimer m_joinTimer;
    QTimer m_rejoinTimer;
    StatusCallback m_status;
    QList<Broadcast> m_broadcasts;
    QList<Changes> m_changes;
};

} // namespace tv
