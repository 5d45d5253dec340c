#pragma once
// The realtime WebSocket: clients join channels, broadcast to each other, and receive the row
// changes of tables they subscribed to — only rows their session may read.
#include "pg/pg_connection.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QObject>

#include <map>
#include <memory>
#include <optional>

class QSocketNotifier;
class QWebSocket;

namespace tvb {

class Jwt;
class SchemaCache;

class RealtimeHub : public QObject {
    Q_OBJECT
public:
    RealtimeHub(PgConnection& db, const SchemaCache& schema, const Jwt& jwt, QObject* parent = nullptr);
    ~RealtimeHub() override;

    // Opens the listening connection for row changes.
    void start(const QString& conninfo);
    void accept(std::unique_ptr<QWebSocket> socket);
    int clientCount() const { return int(m_clients.size()); }

private:
    struct ChangeFilter {
        QString event; // "*", "INSERT", "UPDATE", "DELETE"
        QString table;
        QString column; // optional "column=eq.value"
        QString value;
        int id = 0;
    };
    struct Channel {
        QString topic;
        QString joinRef;
        bool broadcastSelf = false;
        QList<ChangeFilter> changes;
    };
    struct Client {
        std::unique_ptr<QWebSocket> socket;
        std::optional<QJsonObject> claims;
        QHash<QString, Channel> channels; // by topic
    };

    void onText(QWebSocket* socket, const QString& text);
    void onRowChange(const QByteArray& payload);
    void drainNotifications();
    void reply(Client& c, const QJsonObject& frame, const QString& status, const QJsonObject& response);
    void send(Client& c, const QJsonObject& frame);
    bool mayJoin(const Client& c, const QString& channel);
    std::optional<QJsonObject> readable(const Client& c, const QJsonObject& change);
    void setToken(Client& c, const QString& token);

    PgConnection& m_db;
    const SchemaCache& m_schema;
    const Jwt& m_jwt;
    PgConnection m_listen;
    QSocketNotifier* m_notifier = nullptr;
    std::map<QWebSocket*, Client> m_clients;
};

} // namespace tvb
