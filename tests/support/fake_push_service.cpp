/*
 * Plays a push service over loopback HTTP. The constructor makes an RSA key pair, puts the private
 * half into the service account document and keeps the public half to check assertions signed with
 * it. The address exists once start() has succeeded, so baseUrl() and settings() are to be read
 * after that. Bytes pass from read() through the connection's HTTP reader to handle(), which picks
 * the reply and sends it through answer(). m_connections tells which sockets are still live.
 */
#include "fake_push_service.h"

#include "core/config/build_settings.h"
#include "stand_in_http.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace tv::test {

namespace {
// BIO_get_mem_data points into the BIO's own buffer, so the text is copied out here and outlives
// the BIO.
QByteArray fakePushBioText(BIO* bio)
{
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(length));
}
} // namespace

// waiting is true from the recording of a message until its answer is written; it tells the
// disconnect handler whether this connection still counts in inFlight.
struct FakePushService::Connection {
    StandInHttpReader reader;
    bool waiting = false;
};

struct FakePushService::Request {
    QByteArray target;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
};

FakePushService::FakePushService(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    EVP_PKEY* key = EVP_RSA_gen(2048);
    BIO* priv = BIO_new(BIO_s_mem());
    BIO* pub = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(priv, key, nullptr, nullptr, 0, nullptr, nullptr);
    PEM_write_bio_PUBKEY(pub, key);
    m_privateKey = QString::fromLatin1(fakePushBioText(priv));
    m_publicKey = fakePushBioText(pub);
    BIO_free(priv);
    BIO_free(pub);
    EVP_PKEY_free(key);
    // token_uri cannot carry the port, which is unknown before start(); the address to use, and to
    // name as aud in the assertion, is the tokenUrl of settings().
    m_document = QJsonDocument(QJsonObject{{"type", "service_account"},
                                           {"project_id", "tv-test"},
                                           {"private_key_id", "k1"},
                                           {"private_key", m_privateKey},
                                           {"client_email", "pusher@tv-test.example"},
                                           {"client_id", "1234567890"},
                                           {"token_uri", "http://127.0.0.1/unused"}})
                     .toJson(QJsonDocument::Compact);
}

FakePushService::~FakePushService()
{
    for (QTcpSocket* socket : m_connections.keys()) {
        // Deleting a connected socket emits disconnected, whose handler would change m_connections
        // and touch a socket in the middle of its destruction, so the handlers are detached first.
        socket->disconnect(this);
        delete socket;
    }
}

bool FakePushService::start()
{
    // Port 0 lets the system pick a free port, so several fakes can run side by side.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            m_connections.insert(socket, std::make_shared<Connection>());
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // A client that hangs up before its answer, as after Answer::silent, is uncounted
                // here. With the entry gone, a delayed answer finds no connection and cannot lower
                // inFlight a second time.
                const auto c = m_connections.take(socket);
                if (c && c->waiting)
                    --inFlight;
                socket->deleteLater();
            });
        }
    });
    return true;
}

QString FakePushService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

PushServiceSettings FakePushService::settings() const
{
    return {.host = baseUrl(),
            .projectId = QStringLiteral("tv-test"),
            .scope = QStringLiteral("https://push.example/auth/messaging"),
            .tokenUrl = baseUrl() + QStringLiteral("/token"),
            .clickAction = QStringLiteral("OPEN_TALVORO"),
            .credentialFile = QString()};
}

bool FakePushService::assertionVerifies(const QByteArray& assertion) const
{
    const QList<QByteArray> parts = assertion.split('.');
    if (parts.size() != 3)
        return false;
    // The signature covers the encoded parts as sent: for "aaa.bbb.ccc" the signed bytes are
    // "aaa.bbb", not the decoded JSON.
    const QByteArray signingInput = parts[0] + '.' + parts[1];
    const QByteArray signature = QByteArray::fromBase64(parts[2], QByteArray::Base64UrlEncoding);
    const QJsonObject header = QJsonDocument::fromJson(QByteArray::fromBase64(parts[0], QByteArray::Base64UrlEncoding)).object();
    const QJsonObject claims = QJsonDocument::fromJson(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding)).object();
    // Missing exp and iat both read as 0, and 0 <= 0 is refused; iat 1000 with exp 4600 passes.
    if (header.value(QLatin1String("alg")).toString() != QLatin1String("RS256")
        || claims.value(QLatin1String("iss")).toString() != QLatin1String("pusher@tv-test.example")
        || claims.value(QLatin1String("aud")).toString() != baseUrl() + QStringLiteral("/token")
        || claims.value(QLatin1String("scope")).toString().isEmpty()
        || claims.value(QLatin1String("exp")).toInteger() <= claims.value(QLatin1String("iat")).toInteger())
        return false;
    BIO* bio = BIO_new_mem_buf(m_publicKey.constData(), int(m_publicKey.size()));
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // EVP_DigestVerify can return 0 or a negative value on failure, so the result is compared with
    // 1. A null key ends the chain before OpenSSL uses it.
    const bool ok = key && EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1
                    && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.constData()), size_t(signature.size()),
                                        reinterpret_cast<const unsigned char*>(signingInput.constData()), size_t(signingInput.size()))
                           == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

void FakePushService::read(QTcpSocket* socket)
{
    // This local pointer keeps the reader alive during feed(), since a disconnect while handling a
    // request removes the map's own pointer.
    const std::shared_ptr<Connection> c = m_connections.value(socket);
    if (!c)
        return;
    c->reader.feed(socket, [this, socket](StandInRequest in) {
        handle(socket, Request{std::move(in.target), std::move(in.headers), std::move(in.body)});
        return m_connections.contains(socket);
    });
}

void FakePushService::answer(QTcpSocket* socket, int status, const QByteArray& body, bool countsInFlight)
{
    // Captures by value because, with a delay, it runs after answer() has returned; the connection
    // is looked up again at that moment, as it may have closed meanwhile.
    const auto write = [this, status, body, countsInFlight](QTcpSocket* s) {
        const auto c = m_connections.value(s);
        if (!c)
            return;
        if (countsInFlight && c->waiting) {
            c->waiting = false;
            --inFlight;
        }
        s->write("HTTP/1.1 " + QByteArray::number(status) + " Fake\r\nContent-Type: application/json\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    };
    if (answerDelayMs <= 0) {
        write(socket);
        return;
    }
    // QPointer turns null when the socket is deleted, so the timer does not write to a dead one.
    QPointer<QTcpSocket> later(socket);
    QTimer::singleShot(answerDelayMs, this, [later, write] {
        if (later)
            write(later);
    });
}

void FakePushService::handle(QTcpSocket* socket, const Request& request)
{
    if (request.target == "/token") {
        ++tokenRequests;
        const QUrlQuery form(QString::fromUtf8(request.body));
        const QByteArray assertion = form.queryItemValue(QStringLiteral("assertion"), QUrl::FullyDecoded).toLatin1();
        // Full decoding turns escapes such as %3A back into colons, so the grant type can be
        // compared as plain text.
        const bool grant = form.queryItemValue(QStringLiteral("grant_type"), QUrl::FullyDecoded)
                           == QLatin1String("urn:ietf:params:oauth:grant-type:jwt-bearer");
        if (refuseTokens || !grant || !assertionVerifies(assertion)) {
            // Counts every refused token request, including those turned away because refuseTokens
            // is set.
            ++badAssertions;
            answer(socket, 400, QByteArrayLiteral(R"({"error":"invalid_grant"})"), false);
            return;
        }
        answer(socket, 200,
               QJsonDocument(QJsonObject{{"access_token", QString::fromLatin1(accessToken)}, {"expires_in", 3599}, {"token_type", "Bearer"}})
                   .toJson(QJsonDocument::Compact),
               false);
        return;
    }
    // The path and the bearer token are checked before anything is recorded, so requests answered
    // 404 or 401 do not appear in messages.
    if (request.target != "/v1/projects/tv-test/messages:send") {
        answer(socket, 404, QByteArrayLiteral(R"({"error":"not found"})"), false);
        return;
    }
    if (request.headers.value("authorization") != "Bearer " + accessToken) {
        answer(socket, 401, QByteArrayLiteral(R"({"error":"unauthenticated"})"), false);
        return;
    }
    Message m;
    m.json = QJsonDocument::fromJson(request.body).object();
    const QJsonObject inner = m.json.value(QLatin1String("message")).toObject();
    m.token = inner.value(QLatin1String("token")).toString();
    m.topic = inner.value(QLatin1String("topic")).toString();
    m.authorization = request.headers.value("authorization");
    messages.append(m);
    // Counted before the answer is chosen, because without a delay answer() writes at once and
    // lowers the count again: a lone message takes inFlight from 0 to 1 and back to 0, leaving
    // maxInFlight at 1.
    if (const auto c = m_connections.value(socket)) {
        c->waiting = true;
        ++inFlight;
        maxInFlight = std::max(maxInFlight, inFlight);
    }
    const QString target = m.token.isEmpty() ? m.topic : m.token;
    // The device token decides when present, otherwise the topic; a target without an entry in
    // byTarget gets the default behaviour.
    const Behaviour b = byTarget.value(target, behaviour);
    switch (b.answer) {
    case Answer::accept:
        // The id grows with accepted messages alone: accept, refuse, accept gives messages/1 and
        // messages/2.
        answer(socket, 200,
               QJsonDocument(QJsonObject{{"name", QStringLiteral("projects/tv-test/messages/%1").arg(++m_nextId)}}).toJson(QJsonDocument::Compact),
               true);
        break;
    case Answer::refuse:
        answer(socket, b.status, QByteArrayLiteral(R"({"error":{"code":500,"status":"INTERNAL"}})"), true);
        break;
    // The message stays in inFlight until its client disconnects.
    case Answer::silent:
        break;
    }
}

} // namespace tv::test

#include "moc_fake_push_service.cpp"
