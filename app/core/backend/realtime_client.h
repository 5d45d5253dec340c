#pragma once
// The one realtime socket of a backend: it opens when a channel subscribes, keeps itself alive
// with heartbeats, reconnects with back-off when it drops and rejoins its channels.
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtCore/QUrl>

#include <chrono>

class QWebSocket;

namespace tv {

class BackendClient;
class RealtimeChannel;

class RealtimeClient : public QObject {
    Q_OBJECT
public:
    RealtimeClient(BackendClient& backend, QObject* parent = nullptr);
    ~RealtimeClient() override;

    static constexpr std::chrono::seconds kHeartbeat{25};

    // The channel of that name, created on first use and owned here.
    RealtimeChannel* channel(const QString& name);
    // Leaves the channel and deletes it; the socket closes when no channel wants it.
    void removeChannel(const QString& name);

    // "<ws|wss>://<host>/realtime/v1/websocket?apikey=<key>&vsn=1.0.0"
    QUrl socketUrl() const;
    bool isConnected() const;
    // 1, 2, 5, 10 s, then 10 s for every later attempt.
    static std::chrono::milliseconds reconnectDelay(int attempt);

    // For the channels: the signed-in user's token, a fresh message ref, one outgoing frame
    // (false while the socket is not open), and opening the socket.
    QString accessToken() const;
    QString nextRef();
    bool push(const QJsonObject& frame);
    void ensureConnected();
    // Hands a renewed access token to every joined channel, and joins again each channel the
    // server refused for want of one.
    void sendAccessToken();
    // Another credential (a sign-in, a pairing): every wanted channel joins again under it.
    void rejoinAll();

private:
    void onStateChanged();
    void onText(const QString& text);
    void beat();
    bool anyChannelWanted() const;

    BackendClient& m_backend;
    QWebSocket* m_socket;
    QHash<QString, RealtimeChannel*> m_channels;
    QTimer m_heartbeat;
    QTimer m_reconnect;
    QString m_pendingHeartbeat;
    int m_attempt = 0;
    quint64 m_ref = 0;
};

} // namespace tv
