// HTTPS and WSS with --tls-cert / --tls-key: the application signs in, reads and writes and joins
// a realtime channel through an https:// address whose self-signed certificate it was told to
// trust; an untrusted certificate and plain HTTP on the TLS port get nowhere.
#include "backend_process.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "support/backend_app_test.h"

#include <QtCore/QProcess>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QSslConfiguration>

namespace tv {
namespace {

using test::BackendHarness;

// Starts a backend process of its own with a certificate made on the spot and reaches it over TLS,
// first without and then with trust in that certificate. SetUp creates the key pair and the
// server, and each test decides when to call trustTheCertificate. That call changes the TLS
// default of the whole process, so the setting saved in SetUp is put back in TearDown.
class TlsTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        if (!harness)
            return;
        m_savedTls = QSslConfiguration::defaultConfiguration();
        // A key and a certificate for 127.0.0.1 made for this test alone.
        QProcess openssl;
        // Error output is merged in, so the assertion below can print what openssl complained
        // about.
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", m_certs.filePath("key.pem"), "-out",
                                  certFile()});
        ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0)
            << "openssl (scripts/setup installs it): " << openssl.readAll().toStdString();
        test::BackendProcessOptions o;
        o.scheme = QStringLiteral("https");
        o.arguments = QStringList{"--db-pool", "2", "--tls-cert", certFile(), "--tls-key", m_certs.filePath("key.pem")};
        server = std::make_unique<test::BackendProcess>(*harness, o);
        ASSERT_TRUE(server->started()) << server->error().toStdString();
    }

    void TearDown() override
    {
        QSslConfiguration::setDefaultConfiguration(m_savedTls);
        BackendAppTest::TearDown();
    }

    QString certFile() const { return m_certs.filePath("cert.pem"); }

    void trustTheCertificate() const
    {
        // Adds to a copy of the default and installs it again, so the existing authorities stay.
        // The certificate is self-signed and therefore serves as its own authority. Connections
        // already open are not affected.
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.addCaCertificates(certFile());
        QSslConfiguration::setDefaultConfiguration(c);
    }

    int health(const QString& baseUrl) const
    {
        return test::httpCall("GET", baseUrl + "/health", {}, {{"apikey", BackendHarness::publishableKey().toUtf8()}}).status;
    }

    std::unique_ptr<test::BackendProcess> server;

private:
    QTemporaryDir m_certs;
    QSslConfiguration m_savedTls;
};

TEST_F(TlsTest, OnlyATrustedCertificateAndTlsItselfGetThrough)
{
    // Asked of a network stack of their own: the shared one would keep the refused connection.
    QNetworkAccessManager refused;
    // Returns 0 when no HTTP answer came, since the status attribute is then unset; a refused
    // handshake therefore reads as 0, and so does a wait that runs out after 30 seconds.
    const auto status = [&](const QString& url) {
        std::unique_ptr<QNetworkReply> reply(refused.get(QNetworkRequest(QUrl(url + "/health"))));
        test::waitUntil([&] { return reply->isFinished(); }, std::chrono::seconds(30));
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    EXPECT_EQ(status(server->baseUrl()), 0) << "a certificate nobody vouches for";
    EXPECT_EQ(status(QStringLiteral("http://127.0.0.1:%1").arg(server->port())), 0) << "plain HTTP on the TLS port";
    // The same address must now answer 200, which shows that the earlier refusal was about trust
    // and not a dead server.
    trustTheCertificate();
    EXPECT_EQ(health(server->baseUrl()), 200);
    // The failed handshake and the plain HTTP request must not have brought the process down.
    EXPECT_TRUE(server->running());
}

TEST_F(TlsTest, TheApplicationWorksThroughAnHttpsAddress)
{
    // Has to come before the client is initialized, so its first connection already accepts the
    // certificate.
    trustTheCertificate();
    auto& client = BackendClient::instance();
    test::run(client.initialize(BuildSettings{server->baseUrl(), BackendHarness::publishableKey()}));
    const QString email = uniqueEmail("ali");
    signInByCode(email);
    const QString uid = client.auth().session()->user.id;
    const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(test::run(client.from("businesses").insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", "Ali Store"}}, false).execute()).ok());
    // Reading the row back by its id shows that the insert was stored, not merely accepted.
    const auto found = test::run(client.from("businesses").select("name").eq("id", business).execute());
    ASSERT_TRUE(found.ok()) << found.errorText().toStdString();
    ASSERT_EQ(found.value->size(), 1);
    EXPECT_EQ(found.value->first().toObject().value("name").toString(), "Ali Store");

    // Realtime goes over WSS on the same port.
    EXPECT_EQ(client.realtime().socketUrl().scheme(), "wss");
    QString status;
    RealtimeChannel* channel = client.realtime().channel("retail_sync_" + business);
    // The callback runs later and writes to the local status, so the wait below has to stay in the
    // same scope.
    channel->subscribe([&](const QString& s, const QString&) { status = s; });
    EXPECT_TRUE(test::waitUntil([&] { return status == "SUBSCRIBED"; })) << status.toStdString();
}

} // namespace
} // namespace tv
