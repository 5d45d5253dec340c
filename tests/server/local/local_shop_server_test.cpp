// The shop server scripts/run brings up when no backend is configured: the cluster in the data
// folder is made once, reused, taken over when a crash left it running and started afresh when a
// crash left only its lock; its port is chosen once and kept, and one another program holds is
// said and waited for; a backend or cluster that dies is started again on the same address;
// the launcher stops everything when the application ends, and starts nothing offline or with a
// backend configured.
#include "core/config/certificate_pin.h"
#include "core/config/shop_network.h"
#include "local/launch_plan.h"
#include "local/local_shop_server.h"
#include "pg/pg_connection.h"
#include "support/child_routine.h"
#include "support/backend_harness.h"
#include "support/test_app.h"
#include "support/test_paths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslError>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace tv::test {
namespace {

using tvb::LocalShopServer;
using tvb::PgCluster;

class LocalShopServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // As root PostgreSQL runs as "postgres", who must pass through the folder to its own.
        QFile::setPermissions(m_home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                 | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    }

    QString home() const { return m_home.path(); }

    QProcessEnvironment launchEnvironment() const
    {
        auto e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("TALVORO_HOME", home());
        e.insert("TALVORO_SECURE_STORE", "file");
        e.remove("TALVORO_BACKEND_URL");
        e.remove("TALVORO_BACKEND_KEY");
        return e;
    }

    static HttpAnswer health(const LocalShopServer& s)
    {
        return httpCall("GET", s.url() + "/health", {}, {{"apikey", s.publishableKey().toUtf8()}});
    }

    // Rows of the shop database, read on the cluster's socket.
    QString count(const QString& table) const
    {
        tvb::PgConnection db;
        db.open(PgCluster(home() + "/server/postgres").conninfo(5432, "talvoro", "postgres"));
        return QString::fromUtf8(db.scalar(("SELECT count(*) FROM " + table).toUtf8()).value_or("?"));
    }

    static bool ownerOnly(const QString& path)
    {
        return QFileInfo(path).exists()
            && (QFile::permissions(path) & 0x0777) == (QFileDevice::ReadUser | QFileDevice::WriteUser);
    }

    void TearDown() override
    {
        // Whatever a failed test left running.
        PgCluster(home() + "/server/postgres").stop(QStringLiteral("immediate"));
    }

    // A name the shell and libpq would take apart if it were not quoted.
    QTemporaryDir m_home{QDir::tempPath() + QStringLiteral("/talvoro home 'a\\b-XXXXXX")};
};

TEST_F(LocalShopServerTest, TheClusterIsMadeOnceReusedAfterACrashedLauncherAndRecoveredFromAStaleLock)
{
    if (PgCluster::binaries().isEmpty())
        GTEST_SKIP() << "PostgreSQL is not installed";
    QString why;
    QString key;
    {
        LocalShopServer first(home(), binDir(), nullptr);
        ASSERT_TRUE(first.start(&why)) << why.toStdString();
        EXPECT_EQ(first.clusterStart(), LocalShopServer::ClusterStart::Created);
        EXPECT_TRUE(first.url().startsWith("http://127.0.0.1:"));
        EXPECT_EQ(health(first).status, 200);
        EXPECT_EQ(httpCall("GET", first.url() + "/health", {}, {{"apikey", "another-key"}}).status, 401) << "the generated key is required";
        const auto signUp = httpCall("POST", first.url() + "/auth/v1/signup", R"({"email":"ayesha@shop.pk","password":"secret-123"})",
                                     {{"apikey", first.publishableKey().toUtf8()}});
        EXPECT_EQ(signUp.status, 200) << signUp.body.toStdString();
        EXPECT_TRUE(ownerOnly(home() + "/server/publishable_key"));
        EXPECT_TRUE(ownerOnly(home() + "/server/backend-data/jwt_secret"));
        EXPECT_TRUE(ownerOnly(first.logFile()));
        // As root the postgres user passes through to its cluster; no one else may list it.
        EXPECT_EQ(QFile::permissions(first.folder()) & 0x0777,
                  ::geteuid() == 0 ? QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther
                                   : QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        key = first.publishableKey();
        const QString url = first.url();
        first.stop();
        EXPECT_EQ(first.cluster().state(), PgCluster::State::Stopped);
        EXPECT_EQ(httpCall("GET", url + "/health").status, 0) << "the backend stopped too";
    }
    {
        LocalShopServer second(home(), binDir(), nullptr);
        ASSERT_TRUE(second.start(&why)) << why.toStdString();
        EXPECT_EQ(second.clusterStart(), LocalShopServer::ClusterStart::Started);
        EXPECT_EQ(second.publishableKey(), key);
        EXPECT_EQ(count("auth.outbox"), "1") << "the first start's data is still there";
    }

    // A launcher killed outright: its backend and application end with it, PostgreSQL stays.
    QProcess launcher;
    launcher.setProcessEnvironment(launchEnvironment());
    launcher.start(binDir() + "/talvoro-launch");
    ASSERT_TRUE(launcher.waitForStarted());
    QByteArray said;
    const QDeadlineTimer deadline(180000);
    while (!said.contains("shop server at") && launcher.state() == QProcess::Running && !deadline.hasExpired()) {
        launcher.waitForReadyRead(200);
        said += launcher.readAllStandardError();
    }
    ASSERT_TRUE(said.contains("shop server at")) << said.toStdString();
    ASSERT_TRUE(killOutright(launcher)) << "the launcher ended by itself: " << said.toStdString();
    ASSERT_EQ(PgCluster(home() + "/server/postgres").state(), PgCluster::State::Running);
    {
        LocalShopServer third(home(), binDir(), nullptr);
        ASSERT_TRUE(third.start(&why)) << why.toStdString();
        EXPECT_EQ(third.clusterStart(), LocalShopServer::ClusterStart::Reused);
        EXPECT_EQ(health(third).status, 200);

        // PostgreSQL itself dies: its lock file stays behind.
        QFile lock(third.cluster().dataDir() + "/postmaster.pid");
        ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
        const pid_t postmaster = pid_t(lock.readLine().trimmed().toLongLong());
        lock.close();
        ASSERT_GT(postmaster, 0);
        ::kill(postmaster, SIGKILL);
        for (int i = 0; i < 200 && ::kill(postmaster, 0) == 0; ++i)
            QThread::msleep(50);
    }
    ASSERT_EQ(PgCluster(home() + "/server/postgres").state(), PgCluster::State::Stale);
    LocalShopServer fourth(home(), binDir(), nullptr);
    ASSERT_TRUE(fourth.start(&why)) << why.toStdString();
    EXPECT_EQ(fourth.clusterStart(), LocalShopServer::ClusterStart::Recovered);
    EXPECT_EQ(health(fourth).status, 200);
    EXPECT_EQ(count("auth.outbox"), "1");
}

// The first number of a pid file: talvoro-backend's, or PostgreSQL's lock.
pid_t pidIn(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? pid_t(f.readLine().trimmed().toLongLong()) : 0;
}

TEST_F(LocalShopServerTest, ABackendOrClusterThatDiesIsStartedAgainOnTheSameAddressAfterAGrowingWait)
{
    if (PgCluster::binaries().isEmpty())
        GTEST_SKIP() << "PostgreSQL is not installed";
    LocalShopServer server(home(), binDir(), nullptr);
    QStringList said;
    QObject::connect(&server, &LocalShopServer::said, [&said](const QString& line) { said << line; });
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    const QString url = server.url();
    const QString note = home() + "/server/restarting";
    const auto answersAgain = [&] { return !QFile::exists(note) && health(server).status == 200; };
    const auto lines = [&said] { return said.join('\n').toStdString(); };
    const auto signUp = [&server](const char* email) {
        return httpCall("POST", server.url() + "/auth/v1/signup", QByteArray(R"({"email":")") + email + R"(","password":"secret-123"})",
                        {{"apikey", server.publishableKey().toUtf8()}})
            .status;
    };
    ASSERT_EQ(signUp("ayesha@shop.pk"), 200);

    // The backend is killed outright: the window is told while it is started again.
    const pid_t backend = pidIn(server.folder() + "/backend.pid");
    ASSERT_GT(backend, 0);
    ASSERT_EQ(::kill(backend, SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(note); })) << lines();
    QFile restarting(note);
    ASSERT_TRUE(restarting.open(QIODevice::ReadOnly));
    EXPECT_EQ(restarting.readAll(), QByteArray::number(QCoreApplication::applicationPid()) + "\n" + url.toUtf8() + "\n");
    restarting.close();
    ASSERT_TRUE(waitUntil(answersAgain)) << lines();
    EXPECT_EQ(server.url(), url) << "the application's address still holds";
    EXPECT_NE(pidIn(server.folder() + "/backend.pid"), backend);

    // PostgreSQL dies soon after: the wait is longer, and the backend keeps its address.
    const pid_t postmaster = pidIn(server.cluster().dataDir() + "/postmaster.pid");
    ASSERT_GT(postmaster, 0);
    ASSERT_EQ(::kill(postmaster, SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] { return said.size() == 3; })) << lines();
    ASSERT_TRUE(waitUntil(answersAgain)) << lines();
    EXPECT_EQ(server.cluster().state(), PgCluster::State::Running);
    // The backend's connection to the old server fails once; the next request has the new one.
    EXPECT_TRUE(waitUntil([&] { return signUp("bilal@shop.pk") == 200; }));
    EXPECT_EQ(count("auth.outbox"), "2") << "the shop database is the same";

    // One line a restart, and one when it answers again; the log has them too.
    ASSERT_EQ(said.size(), 4) << lines();
    EXPECT_TRUE(said[0].startsWith("talvoro-backend crashed; restarting the shop server at " + url + " in 1 s")) << lines();
    EXPECT_EQ(said[1], "the shop server answers again at " + url);
    EXPECT_EQ(said[2], "PostgreSQL stopped; restarting the shop server at " + url + " in 2 s");
    EXPECT_EQ(said[3], "the shop server answers again at " + url);
    QFile log(server.logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    for (const QString& line : said)
        EXPECT_TRUE(logged.contains(("talvoro-launch: " + line).toLocal8Bit())) << line.toStdString();
    server.stop();
    EXPECT_EQ(server.cluster().state(), PgCluster::State::Stopped);
    EXPECT_EQ(httpCall("GET", url + "/health").status, 0) << "a stop is not restarted";
}

TEST_F(LocalShopServerTest, ThePortIsChosenOnceAndKeptAndOneAnotherProgramHoldsIsSaidAndWaitedFor)
{
    if (PgCluster::binaries().isEmpty())
        GTEST_SKIP() << "PostgreSQL is not installed";
    QString why;
    QString url;
    {
        LocalShopServer first(home(), binDir(), nullptr);
        ASSERT_TRUE(first.start(&why)) << why.toStdString();
        url = first.url();
        EXPECT_TRUE(ownerOnly(home() + "/server/port"));
        first.stop();
        LocalShopServer again(home(), binDir(), nullptr);
        ASSERT_TRUE(again.start(&why)) << why.toStdString();
        EXPECT_EQ(again.url(), url) << "a counter finds it where it was";
        EXPECT_EQ(health(again).status, 200);
    }
    const quint16 port = quint16(QUrl(url).port());
    ASSERT_GT(port, 0);

    // Another program takes the port while the server is down: the start says so and keeps to it.
    auto squatter = std::make_unique<QTcpServer>();
    ASSERT_TRUE(squatter->listen(QHostAddress::LocalHost, port));
    LocalShopServer server(home(), binDir(), nullptr);
    QStringList said;
    QObject::connect(&server, &LocalShopServer::said, [&said](const QString& line) { said << line; });
    EXPECT_FALSE(server.start(&why));
    EXPECT_TRUE(server.waitingForPort());
    EXPECT_EQ(why, QString("port %1 of this PC, where the counters find the shop server (%2), is taken by another program").arg(port).arg(url));
    EXPECT_EQ(server.url(), url) << "no other port is taken silently";
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said[0].startsWith(why)) << said.join('\n').toStdString();
    QFile note(home() + "/server/restarting");
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    EXPECT_EQ(note.readAll(), QByteArray::number(QCoreApplication::applicationPid()) + "\n" + url.toUtf8() + "\nport-taken\n");
    note.close();

    // Once it is free the server answers there.
    squatter.reset();
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(note.fileName()) && health(server).status == 200; })) << said.join('\n').toStdString();
    EXPECT_EQ(server.url(), url);
    EXPECT_FALSE(server.waitingForPort());
    server.stop();

    // The launcher says so too, and opens the window all the same.
    squatter = std::make_unique<QTcpServer>();
    ASSERT_TRUE(squatter->listen(QHostAddress::LocalHost, port));
    QProcess launcher;
    auto e = launchEnvironment();
    e.insert("TALVORO_EXIT_AFTER_MS", "1500");
    launcher.setProcessEnvironment(e);
    launcher.start(binDir() + "/talvoro-launch");
    ASSERT_TRUE(launcher.waitForFinished(240000));
    const QString lines = QString::fromLocal8Bit(launcher.readAllStandardError());
    EXPECT_EQ(launcher.exitCode(), 0) << lines.toStdString();
    EXPECT_TRUE(lines.contains("talvoro-launch: " + why)) << lines.toStdString();
    EXPECT_TRUE(lines.contains("the shop server starts at " + url + " as soon as that program lets the port go")) << lines.toStdString();
    EXPECT_FALSE(lines.contains("sign-in codes appear in this terminal")) << "no server answers yet: " << lines.toStdString();
}

// The owner lets the shop's network in: the server makes its certificate once, listens on the
// network at the same port with TLS alone, keeps doing so at later starts, and goes back to
// loopback and plain HTTP when the choice is taken back, while it runs.
TEST_F(LocalShopServerTest, OnTheShopsNetworkItAnswersHttpsWithItsOwnCertificateAtTheSamePortAndGoesBack)
{
    if (PgCluster::binaries().isEmpty())
        GTEST_SKIP() << "PostgreSQL is not installed";
    // /health through a client that takes the certificate with that fingerprint alone.
    const auto pinnedHealth = [](const LocalShopServer& s, const QString& pin) {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(s.url() + "/health"));
        request.setRawHeader("apikey", s.publishableKey().toUtf8());
        request.setSslConfiguration(certificate_pin::pinnedConfiguration(request.sslConfiguration()));
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        QObject::connect(reply.get(), &QNetworkReply::sslErrors, [&reply, pin](const QList<QSslError>& errors) {
            if (certificate_pin::acceptsChain(errors, pin))
                reply->ignoreSslErrors(errors);
        });
        waitUntil([&] { return reply->isFinished(); });
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    // Whether a connection to this PC's network address gets through (a PC on no network has
    // none to try).
    const QString lan = shop_network::address();
    const auto reachableOnTheNetwork = [&lan](int port) {
        QTcpSocket socket;
        socket.connectToHost(lan, quint16(port));
        return socket.waitForConnected(5000);
    };
    QString why;
    QString plainUrl;
    {
        LocalShopServer first(home(), binDir(), nullptr);
        ASSERT_TRUE(first.start(&why)) << why.toStdString();
        plainUrl = first.url();
        EXPECT_FALSE(first.onNetwork());
        EXPECT_FALSE(QFile::exists(home() + "/server/tls-key.pem")) << "no certificate until the owner asks";
    }
    const int port = QUrl(plainUrl).port();
    const QString httpsUrl = QString("https://127.0.0.1:%1").arg(port);

    QString why2;
    ASSERT_TRUE(shop_network::choose(home(), true, &why2)) << why2.toStdString();
    QString fingerprint;
    {
        LocalShopServer server(home(), binDir(), nullptr);
        ASSERT_TRUE(server.start(&why)) << why.toStdString();
        EXPECT_TRUE(server.onNetwork());
        EXPECT_EQ(server.url(), httpsUrl) << "the same port, over TLS";
        fingerprint = server.fingerprint();
        EXPECT_EQ(fingerprint, shop_network::fingerprint(home())) << "what the application reads from the folder";
        EXPECT_TRUE(ownerOnly(home() + "/server/tls-key.pem"));
        EXPECT_EQ(pinnedHealth(server, fingerprint), 200);
        EXPECT_EQ(pinnedHealth(server, QString(64, u'0')), 0) << "another certificate's pin";
        EXPECT_EQ(httpCall("GET", plainUrl + "/health", {}, {{"apikey", server.publishableKey().toUtf8()}}).status, 0) << "no plain HTTP";
        if (!lan.isEmpty())
            EXPECT_TRUE(reachableOnTheNetwork(port)) << "on this PC's network address, not loopback alone";
    }
    {
        // Later starts keep to the choice and to the certificate counters pinned.
        LocalShopServer again(home(), binDir(), nullptr);
        ASSERT_TRUE(again.start(&why)) << why.toStdString();
        EXPECT_EQ(again.url(), httpsUrl);
        EXPECT_EQ(again.fingerprint(), fingerprint);
        EXPECT_EQ(pinnedHealth(again, fingerprint), 200);

        // The owner takes it back while it runs: loopback and plain HTTP again, at the same port.
        ASSERT_TRUE(shop_network::choose(home(), false, &why2));
        ASSERT_TRUE(waitUntil([&] { return !again.onNetwork() && health(again).status == 200; }));
        EXPECT_EQ(again.url(), plainUrl);
        EXPECT_EQ(again.fingerprint(), "");
        if (!lan.isEmpty())
            EXPECT_FALSE(reachableOnTheNetwork(port)) << "the network is shut out";

        // And lets it in again: the same certificate.
        ASSERT_TRUE(shop_network::choose(home(), true, &why2));
        ASSERT_TRUE(waitUntil([&] { return again.onNetwork() && pinnedHealth(again, fingerprint) == 200; }));
        EXPECT_EQ(again.url(), httpsUrl);
    }
}

TEST_F(LocalShopServerTest, TheLauncherStopsTheServerWhenTheApplicationEndsAndStartsNoneOfflineOrWithABackend)
{
    if (PgCluster::binaries().isEmpty())
        GTEST_SKIP() << "PostgreSQL is not installed";
    struct Case {
        const char* name;
        QStringList arguments;
        const char* backendUrl;
        bool localServer;
    } const cases[] = {
        {"offline", {"--offline"}, nullptr, false},
        {"a backend in the environment", {}, "http://127.0.0.1:9", false},
        {"nothing configured", {}, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess launcher;
        auto e = launchEnvironment();
        e.insert("TALVORO_EXIT_AFTER_MS", "1500");
        if (c.backendUrl)
            e.insert("TALVORO_BACKEND_URL", c.backendUrl);
        launcher.setProcessEnvironment(e);
        launcher.start(binDir() + "/talvoro-launch", c.arguments);
        ASSERT_TRUE(launcher.waitForFinished(240000));
        const QString said = QString::fromLocal8Bit(launcher.readAllStandardError());
        EXPECT_EQ(launcher.exitCode(), 0) << said.toStdString();
        EXPECT_EQ(said.contains("shop server at http://127.0.0.1:"), c.localServer) << said.toStdString();
        EXPECT_EQ(QDir(home() + "/server/postgres").exists(), c.localServer);
        if (c.localServer) {
            EXPECT_TRUE(said.contains("the shop server stopped")) << said.toStdString();
            EXPECT_EQ(PgCluster(home() + "/server/postgres").state(), PgCluster::State::Stopped);
            EXPECT_FALSE(QFile::exists(home() + "/server/backend.pid"));
        }
    }
}

TEST(LaunchPlan, ALocalServerOnlyWhenNoBackendIsConfiguredAndNotOffline)
{
    QTemporaryDir withSettings;
    QSettings(withSettings.filePath("settings.ini"), QSettings::IniFormat).setValue("backend/url", "https://server.shop.pk:54321");
    QTemporaryDir empty;
    qunsetenv("TALVORO_BACKEND_URL");
    struct Case {
        const char* name;
        QStringList arguments;
        QString home;
        bool localServer;
        QStringList appArguments;
    } const cases[] = {
        {"nothing configured", {}, empty.path(), true, {}},
        {"offline", {"--offline", "-x"}, empty.path(), false, {"-x"}},
        {"settings.ini names a backend", {}, withSettings.path(), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tvb::LaunchPlan plan = tvb::planLaunch(c.arguments, c.home);
        EXPECT_EQ(plan.localServer, c.localServer);
        EXPECT_EQ(plan.appArguments, c.appArguments);
    }
    qputenv("TALVORO_BACKEND_URL", "http://127.0.0.1:9");
    EXPECT_FALSE(tvb::planLaunch({}, empty.path()).localServer) << "the environment names a backend";
    qunsetenv("TALVORO_BACKEND_URL");
}

} // namespace
} // namespace tv::test
