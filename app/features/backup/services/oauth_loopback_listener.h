#pragma once
// The short-lived HTTP listener on 127.0.0.1 that receives the browser's redirect at the end of a
// Google sign-in. It takes the first request that carries the expected state, answers it with
// the result page and stops listening; any other request is refused and the wait goes on.
#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <chrono>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace tv {

class OAuthLoopbackListener : public QObject {
    Q_OBJECT
public:
    struct Redirect {
        QString code;  // empty when the user refused or Google failed
        QString error;
    };

    explicit OAuthLoopbackListener(QString expectedState, QObject* parent = nullptr);
    ~OAuthLoopbackListener() override;

    // Listens on a port the system picks; false when no port could be had.
    bool listen();
    // "http://127.0.0.1:<port>"
    QString redirectUri() const;

    // The redirect, or nothing when none came within the limit (time from the application's clock).
    QCoro::Task<std::optional<Redirect>> waitForRedirect(std::chrono::milliseconds limit);
    // Stops listening and drops every open connection.
    void close();

signals:
    void settled();

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void answer(QTcpSocket* socket, int status, const QByteArray& html);

    QString m_state;
    QTcpServer* m_server;
    std::optional<Redirect> m_redirect;
    bool m_done = false;
};

} // namespace tv
