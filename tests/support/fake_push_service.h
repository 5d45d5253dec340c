#pragma once
// A loopback fake of the push service: its token endpoint (checks the signed assertion against
// the service account's public key and hands out an access token) and its send interface (checks
// the bearer token, records each message and answers as programmed: accepted, refused with a
// status, or never). It makes its own service account, so no key ever sits in a file of the tests.
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

class QTcpServer;
class QTcpSocket;

namespace tv {
struct PushServiceSettings;
}

namespace tv::test {

class FakePushService : public QObject {
    Q_OBJECT
public:
    enum class Answer { accept, refuse, silent };
    struct Behaviour {
        Answer answer = Answer::accept;
        int status = 500; // refuse
    };
    struct Message {
        QString token;  // one of token and topic is set
        QString topic;
        QJsonObject json;       // the whole body
        QByteArray authorization;
    };

    explicit FakePushService(QObject* parent = nullptr);
    ~FakePushService() override;

    bool start();
    QString baseUrl() const;
    // Settings that send here, for the project "tv-test".
    PushServiceSettings settings() const;

    // The service account this fake trusts: a document in the provider's format and its key text.
    QByteArray serviceAccountDocument() const { return m_document; }
    QString privateKeyPem() const { return m_privateKey; }

    // What a message meets: its own target's behaviour when one is set, else the default.
    Behaviour behaviour;
    QHash<QString, Behaviour> byTarget; // token or topic
    // The token endpoint refuses every assertion when set.
    bool refuseTokens = false;
    // Every answer waits this long first (loopback answers in microseconds otherwise).
    int answerDelayMs = 0;

    QByteArray accessToken = QByteArrayLiteral("fake-access-token");
    int tokenRequests = 0;
    int badAssertions = 0;
    QList<Message> messages;
    // Messages waiting for an answer now, and the most ever at once.
    int inFlight = 0;
    int maxInFlight = 0;

private:
    struct Connection;
    struct Request;
    void read(QTcpSocket* socket);
    void handle(QTcpSocket* socket, const Request& request);
    void answer(QTcpSocket* socket, int status, const QByteArray& body, bool countsInFlight);
    bool assertionVerifies(const QByteArray& assertion) const;

    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, std::shared_ptr<Connection>> m_connections;
    QByteArray m_document;
    QString m_privateKey;
    QByteArray m_publicKey;
    int m_nextId = 0;
};

} // namespace tv::test
