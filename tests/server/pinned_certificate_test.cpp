// A shop server on the shop's network shows the certificate it made itself: a counter pinned to
// that certificate's fingerprint signs in, reads and joins realtime over https and wss; one
// pinned to any other certificate gets nowhere and says why, even when the system would trust
// the server's certificate.
#include "backend_process.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/config/certificate_pin.h"
#include "core/utils/notice_log.h"
#include "local/shop_certificate.h"
#include "support/backend_app_test.h"

#include <QtNetwork/QSslConfiguration>

namespace tv {
namespace {

using test::BackendHarness;

class PinnedCertificateTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        if (!harness)
            return;
        m_savedTls = QSslConfiguration::defaultConfiguration();
        QString why;
        ASSERT_TRUE(tvb::ensureShopCertificate(m_dir.filePath("cert.pem"), m_dir.filePath("key.pem"), {"127.0.0.1"}, &certificate, &why))
            << why.toStdString();
        test::BackendProcessOptions o;
        o.scheme = QStringLiteral("https");
        o.arguments = QStringList{"--db-pool", "2", "--tls-cert", certificate.certFile, "--tls-key", certificate.keyFile};
        server = std::make_unique<test::BackendProcess>(*harness, o);
        ASSERT_TRUE(server->started()) << server->error().toStdString();
    }

    void TearDown() override
    {
        QSslConfiguration::setDefaultConfiguration(m_savedTls);
        BackendAppTest::TearDown();
    }

    BackendResult<QByteArray> health(const QString& pin)
    {
        auto& client = BackendClient::instance();
        test::run(client.initialize(BuildSettings{server->baseUrl(), BackendHarness::publishableKey(), pin}));
        BackendRequest r;
        r.path = "/health";
        r.withSession = false;
        return test::run(client.send(r));
    }

    tvb::ShopCertificate certificate;
    std::unique_ptr<test::BackendProcess> server;

private:
    QTemporaryDir m_dir;
    QSslConfiguration m_savedTls;
};

TEST_F(PinnedCertificateTest, APinnedClientTakesThatCertificateAloneOnEveryRequestAndTheRealtimeSocket)
{
    const QString another = certificate.fingerprint.left(63) + (certificate.fingerprint.endsWith('0') ? "1" : "0");
    struct Case {
        const char* name;
        QString pin;
        bool systemTrustsIt;
        bool gets;
    } const cases[] = {
        {"pinned to its certificate", certificate.fingerprint, false, true},
        {"pinned to another certificate", another, false, false},
        // The system's trust counts for nothing once a counter is pinned.
        {"pinned to another, the system trusting it", another, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        if (c.systemTrustsIt)
            tls.addCaCertificates(certificate.certFile);
        QSslConfiguration::setDefaultConfiguration(tls);
        const auto answer = health(c.pin);
        EXPECT_EQ(answer.ok(), c.gets) << answer.errorText().toStdString();
        if (!c.gets)
            EXPECT_EQ(answer.errorText(), "network error: " + certificate_pin::refusalText());
    }

    // Plain HTTP at the same port gets no answer.
    EXPECT_EQ(test::httpCall("GET", QStringLiteral("http://127.0.0.1:%1/health").arg(server->port()), {},
                             {{"apikey", BackendHarness::publishableKey().toUtf8()}})
                  .status,
              0);

    // Pinned to another certificate, the realtime socket is refused and says why.
    auto& client = BackendClient::instance();
    notice_log::clear();
    ASSERT_FALSE(health(another).ok());
    client.realtime().channel("retail_sync_refused")->subscribe([](const QString&, const QString&) {});
    EXPECT_TRUE(test::waitUntil([] { return notice_log::recent().join('\n').contains(certificate_pin::refusalText()); }))
        << notice_log::recent().join('\n').toStdString();
    EXPECT_FALSE(client.realtime().isConnected());
    client.realtime().removeChannel("retail_sync_refused");

    // Pinned to its certificate, a counter signs in, writes, reads and joins realtime over wss.
    ASSERT_TRUE(health(certificate.fingerprint).ok());
    signInByCode(uniqueEmail("ali"));
    const QString uid = client.auth().session()->user.id;
    const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(test::run(client.from("businesses").insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", "Ali Store"}}, false).execute()).ok());
    const auto found = test::run(client.from("businesses").select("name").eq("id", business).execute());
    ASSERT_TRUE(found.ok()) << found.errorText().toStdString();
    ASSERT_EQ(found.value->size(), 1);
    EXPECT_EQ(client.realtime().socketUrl().scheme(), "wss");
    QString status;
    client.realtime().channel("retail_sync_" + business)->subscribe([&](const QString& s, const QString&) { status = s; });
    EXPECT_TRUE(test::waitUntil([&] { return status == "SUBSCRIBED"; })) << status.toStdString();
}

} // namespace
} // namespace tv
