// Reachability from the operating system's report and the probe, against a canned backend on loopback.
#include "core/backend/backend_client.h"
#include "core/backend/loopback_http_server.h"
#include "core/offline/connectivity_service.h"
#include "core/platform/plugin_registry.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtNetwork/QTcpServer>

namespace tv {
namespace {

using namespace std::chrono_literals;
using Reply = test::LoopbackHttpServer::Reply;

const QString kBackOnline = QStringLiteral("📶 Back online — triggering sync...");
const QString kOffline = QStringLiteral("📵 Offline mode active");

// An address on loopback where nothing listens: every connection is refused.
QString closedPortUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

class ConnectivityServiceTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        watch();
    }

    // A new start of the app on this device, the service watched from its first update.
    void restart()
    {
        restartApp();
        updates.clear();
        reconnects = 0;
        notice_log::clear();
        watch();
    }
    void useBackend(const QString& url) { test::run(BackendClient::instance().initialize({url, QStringLiteral("pk-test")})); }
    ConnectivityService& service() { return ConnectivityService::instance(); }
    int logged(const QString& line) const { return int(notice_log::recent().count(line)); }

    QList<bool> updates;
    int reconnects = 0;
    test::LoopbackHttpServer server;

private:
    void watch()
    {
        QObject::connect(&service(), &ConnectivityService::onlineChanged, &service(), [this](bool online) { updates << online; });
        service().setOnReconnected([this] { ++reconnects; });
    }
};

TEST(ConnectivityClassificationTest, OnlyTheWordsOfAnUnreachedBackendMeanOffline)
{
    const struct {
        const char* error;
        bool offline;
    } cases[] = {
        {"network error: Connection refused", true},
        {"network timeout: no answer within 2000 ms", true},
        {"SocketException: OS Error: No route to host", true},
        {"HandshakeException: bad certificate", true},
        {"Failed host lookup: 'api.talvoro.pk'", true},
        {"ClientException: connection closed", true},
        {"AuthRetryableFetchError: fetch failed", true},
        {"No Internet", true},
        {"Connection Refused", true},
        {"JWT expired (code PGRST301)", false},
        {"permission denied for table businesses (code 42501)", false},
        {"unexpected answer from the backend: Bad Gateway (HTTP 502)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectivityService::meansOffline(QString::fromUtf8(c.error)), c.offline) << c.error;
}

TEST_F(ConnectivityServiceTest, NoNetworkAtStartIsOfflineWithoutAProbe)
{
    useBackend(server.url());
    test::fakeConnectivity().online = false;
    test::run(service().initialize());
    EXPECT_FALSE(service().isOnline());
    EXPECT_EQ(updates, QList<bool>{false});
    EXPECT_EQ(logged(kOffline), 1);
    EXPECT_EQ(reconnects, 0);
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(ConnectivityServiceTest, AReachableBackendAtStartStaysOnlineAndANetworkLossNeedsNoProbe)
{
    useBackend(server.url());
    server.replies = {{200, "[]"}};
    test::run(service().initialize());
    EXPECT_TRUE(service().isOnline());
    EXPECT_EQ(reconnects, 0) << "starting online is no reconnection";
    EXPECT_EQ(logged(kBackOnline), 0);
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests.first().target, "/health");

    test::fakeConnectivity().set(false);
    test::fakeConnectivity().set(false);
    EXPECT_FALSE(service().isOnline());
    EXPECT_EQ(updates, (QList<bool>{true, false, false})) << "repeated reports are published too";
    EXPECT_EQ(logged(kOffline), 2);
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(ConnectivityServiceTest, WhenTheNetworkReturnsTheProbeDecides)
{
    const struct {
        const char* name;
        std::optional<Reply> reply; // none: nothing listens at the backend's address
        bool online;
    } cases[] = {
        {"rows", Reply{200, R"([{"id":"b1"}])"}, true},
        {"refused by the access rules", Reply{401, R"({"code":"PGRST301","message":"JWT expired"})"}, true},
        {"permission error", Reply{403, R"({"code":"42501","message":"permission denied for table businesses"})"}, true},
        {"connection refused", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        useBackend(c.reply ? server.url() : closedPortUrl());
        test::fakeConnectivity().online = false;
        test::run(service().initialize());
        ASSERT_FALSE(service().isOnline());

        if (c.reply)
            server.replies = {*c.reply};
        test::fakeConnectivity().set(true);
        ASSERT_TRUE(test::waitUntil([&] { return updates.size() == 2; }));
        EXPECT_EQ(service().isOnline(), c.online);
        EXPECT_EQ(reconnects, c.online ? 1 : 0);
        EXPECT_EQ(logged(kBackOnline), c.online ? 1 : 0);
    }
}

TEST_F(ConnectivityServiceTest, AProbeWithoutAnAnswerWithinTwoSecondsCountsAsOffline)
{
    test::FakeClock clock;
    useBackend(server.url()); // no reply queued: the backend stays silent
    startDetached(service().initialize());
    ASSERT_TRUE(test::waitUntil([&] { return server.requests.size() == 1; }));
    clock.advance(1999ms);
    EXPECT_TRUE(updates.isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(updates, QList<bool>{false});
    EXPECT_EQ(logged(kOffline), 1);
}

// The network stays up while the backend is away for a moment (a shop server started again, its
// PC rebooting): no report of the operating system will come, so the service asks again itself,
// a little later each time, and the counter is back online once the backend answers.
TEST_F(ConnectivityServiceTest, ABackendThatDidNotAnswerIsAskedAgainUntilItDoes)
{
    test::FakeClock clock;
    useBackend(server.url()); // silent at first
    startDetached(service().initialize());
    ASSERT_TRUE(test::waitUntil([&] { return server.requests.size() == 1; }));
    clock.advance(ConnectivityService::kProbeLimit);
    ASSERT_EQ(updates, QList<bool>{false});

    // Asked again after each step of the back-off, while it stays silent.
    clock.advance(ConnectivityService::kProbeAgain[0]);
    ASSERT_TRUE(test::waitUntil([&] { return server.requests.size() == 2; }));
    clock.advance(ConnectivityService::kProbeLimit);
    clock.advance(ConnectivityService::kProbeAgain[1] - 1ms);
    test::settle();
    EXPECT_EQ(server.requests.size(), 2) << "not before its time";
    EXPECT_FALSE(service().isOnline());

    server.replies = {{200, "[]"}};
    clock.advance(1ms);
    ASSERT_TRUE(test::waitUntil([&] { return service().isOnline(); })) << "never asked again";
    EXPECT_EQ(reconnects, 1);
    EXPECT_EQ(server.requests.size(), 3);

    // Answered: nothing more is asked while it stays up.
    clock.advance(std::chrono::minutes(5));
    test::settle();
    EXPECT_EQ(server.requests.size(), 3);
}

// The shop server's PC goes away while this PC's network stays up: no report will come, so a
// failed push (or a lost live channel) asks for a probe, and so does the channel's return.
TEST_F(ConnectivityServiceTest, ARecheckNoticesABackendThatWentAwayAndCameBack)
{
    test::FakeClock clock;
    useBackend(server.url());
    server.replies = {{200, "[]"}};
    test::run(service().initialize());
    ASSERT_TRUE(service().isOnline());

    // Silent now; several failures in a row ask once.
    service().recheck();
    service().recheck();
    ASSERT_TRUE(test::waitUntil([&] { return server.requests.size() == 2; }));
    clock.advance(ConnectivityService::kProbeLimit);
    EXPECT_FALSE(service().isOnline());
    test::settle();
    EXPECT_EQ(server.requests.size(), 2) << "one probe for the run of failures";

    // The channel joins again: asked at once, not at the next step of the back-off.
    server.replies = {{200, "[]"}};
    service().recheck();
    ASSERT_TRUE(test::waitUntil([&] { return service().isOnline(); }));
    EXPECT_EQ(reconnects, 1);
}

// A network that goes down stops the asking: only its return starts a probe.
TEST_F(ConnectivityServiceTest, NoNetworkNoProbesAgain)
{
    test::FakeClock clock;
    useBackend(closedPortUrl());
    test::run(service().initialize());
    ASSERT_FALSE(service().isOnline());
    test::fakeConnectivity().set(false);
    useBackend(server.url());
    server.replies = {{200, "[]"}};
    clock.advance(std::chrono::minutes(5));
    test::settle();
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_FALSE(service().isOnline());
}

TEST_F(ConnectivityServiceTest, WithoutABackendTheOperatingSystemDecidesAlone)
{
    ASSERT_FALSE(BackendClient::instance().isConfigured());
    test::run(service().initialize());
    EXPECT_TRUE(service().isOnline());
    test::fakeConnectivity().set(false);
    test::fakeConnectivity().set(true);
    EXPECT_EQ(updates, (QList<bool>{true, false, true}));
    EXPECT_EQ(reconnects, 1);
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(ConnectivityServiceTest, WhileTheLauncherStartsThisPcsShopServerAgainItIsOfflineAndSaysSo)
{
    useBackend(server.url());
    server.replies = {{200, "[]"}};
    ASSERT_TRUE(QDir().mkpath(home() + "/server"));
    test::run(service().initialize());
    ASSERT_TRUE(service().isOnline());
    const QString note = home() + "/server/restarting";
    const auto writeNote = [&note](qint64 launcher, const QString& url) {
        QFile f(note);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(launcher) + "\n" + url.toUtf8() + "\n");
    };

    const struct {
        const char* name;
        qint64 launcher;
        QString url;
    } ignored[] = {
        {"another server", QCoreApplication::applicationPid(), QStringLiteral("http://127.0.0.1:9")},
        {"left by a launcher that is gone", 2147483647, server.url()},
    };
    for (const auto& c : ignored) {
        SCOPED_TRACE(c.name);
        writeNote(c.launcher, c.url);
        test::waitUntil([] { return false; }, 300ms);
        EXPECT_FALSE(service().shopServerRestarting());
        EXPECT_TRUE(service().isOnline());
        QFile::remove(note);
    }

    writeNote(QCoreApplication::applicationPid(), server.url());
    ASSERT_TRUE(test::waitUntil([&] { return service().shopServerRestarting(); }));
    EXPECT_FALSE(service().isOnline());
    EXPECT_EQ(updates.last(), false) << "the window hears of it";

    // The launcher takes its note away once the server answers again.
    server.replies = {{200, "[]"}};
    QFile::remove(note);
    ASSERT_TRUE(test::waitUntil([&] { return service().isOnline(); }));
    EXPECT_FALSE(service().shopServerRestarting());
    EXPECT_EQ(reconnects, 1) << "what waited syncs now";
}

TEST_F(ConnectivityServiceTest, InitializeFailsWithoutAConnectivityPlugin)
{
    PluginRegistry::instance().clear();
    EXPECT_THROW(test::run(service().initialize()), std::runtime_error);
    EXPECT_TRUE(updates.isEmpty());
}

} // namespace
} // namespace tv
