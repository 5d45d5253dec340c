/*
 * Runs PostgreSQL and talvoro-backend as child processes and gives tests blocking calls to reach
 * them. The first instance() call starts the cluster, applies the schema and launches the server,
 * in that order, as each step needs the one before. The usual server and the spares go through
 * launchServer(), which learns the port from the child's output. SQL helpers spawn one psql per
 * statement, and the connection strings are built by appending keywords to a common base. stop()
 * ends the server before the cluster and then removes their folder.
 */
#include "support/test_paths.h"
#include "backend_harness.h"

#include "local/pg_cluster.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QTcpServer>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <unistd.h>


namespace tv::test {

namespace {

std::unique_ptr<BackendHarness>& holder()
{
    static std::unique_ptr<BackendHarness> h;
    return h;
}

// Binding port 0 makes the system pick an unused port. The probe closes on return, which leaves
// the number for PostgreSQL to bind.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool& commitsFlushed()
{
    static bool flushed = false;
    return flushed;
}

// At the application's end, while Qt is still whole: the harness's processes and sockets are
// QObjects, which must not outlive it.
void shutdown()
{
    if (holder())
        holder()->stop();
    holder().reset();
}

} // namespace

void BackendHarness::flushCommits()
{
    commitsFlushed() = true;
}

// Start-up is tried once per process. After a failure the reason is kept, so later calls return
// nullptr with the same text at once instead of repeating a slow start.
BackendHarness* BackendHarness::instance(QString* error)
{
    static bool tried = false;
    static QString failure;
    if (!tried) {
        tried = true;
        holder().reset(new BackendHarness);
        if (!holder()->start(&failure)) {
            holder()->stop();
            holder().reset();
        }
        qAddPostRoutine(shutdown);
    }
    if (!holder() && error)
        *error = failure;
    return holder().get();
}

bool BackendHarness::start(QString* error)
{
    m_pgBin = tvb::PgCluster::binaries();
    // A folder no other run can pick: process ids repeat across the containers sharing /tmp, and a
    // run that cleared "its" folder would pull another run's cluster from under it.
    QTemporaryDir cluster(QDir::tempPath() + QStringLiteral("/talvoro-pg-XXXXXX"));
    if (!cluster.isValid()) {
        *error = QStringLiteral("cannot make a folder for the cluster: ") + cluster.errorString();
        return false;
    }
    // The QTemporaryDir is local and would delete the cluster's folder on return. From here on
    // stop() removes it, through m_dir.
    cluster.setAutoRemove(false);
    m_dir = cluster.path();
    m_cluster = std::make_unique<tvb::PgCluster>(m_dir);
    if (!m_cluster->prepare(error) || !m_cluster->init(false, error))
        return false;
    const quint16 pgPort = freePort();
    // Room for the shared server's pool and a few spare servers' beside it (up to 32 connections each).
    const QString flush = commitsFlushed() ? QStringLiteral("-c fsync=on -c synchronous_commit=on") : QStringLiteral("-c fsync=off");
    // The socket goes into the harness's own folder, which the connection strings name as their
    // host. The options are kept because restartPostgres() must come back on the same port and
    // socket.
    m_pgOptions = QStringLiteral("-k %1 -p %2 -c listen_addresses=127.0.0.1 %3 -c max_connections=150").arg(m_dir).arg(pgPort).arg(flush);
    if (!m_cluster->start(m_pgOptions, error))
        return false;
    // Set only once the cluster runs, so that stop() after an earlier failure does not try to stop
    // it.
    m_pgStarted = true;
    // Every test talks from the same loopback address: the per-client limits would soon refuse
    // them all. A spare server keeps the defaults, for the tests of those limits.
    m_plainConninfo = QStringLiteral("host=%1 port=%2 user=postgres dbname=postgres").arg(m_dir).arg(pgPort);
    m_conninfo = m_plainConninfo
        + QStringLiteral(" options='-c tv.code_requests_per_client=100000 -c tv.email_codes_per_client=100000"
                         " -c tv.status_lookups_per_client=100000 -c tv.password_failures_per_client=100000'");

    const QString backend = test::binDir() + QStringLiteral("/talvoro-backend");
    QProcess init;
    init.setProcessChannelMode(QProcess::MergedChannels);
    // The schema is applied over the superuser's connection, and --app-role names the role the
    // servers connect as afterwards.
    init.start(backend, {"--init-db", "--db", m_conninfo, "--app-role", serverRole()});
    if (!init.waitForFinished(60000) || init.exitCode() != 0) {
        *error = QStringLiteral("--init-db failed: ") + QString::fromLocal8Bit(init.readAll());
        return false;
    }

    if (!startServer(error))
        return false;
    return true;
}

bool BackendHarness::startServer(QString* error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    QProcess* process = nullptr;
    // On the first start m_serverPort is 0 and the server picks its port. Later starts pass the
    // stored one: if the first run reported 40123, a restart asks for 40123 again and base URLs
    // already handed out stay valid.
    const quint16 port = launchServer(m_conninfo, m_serverPort, SpareOptions{{}, false, m_extraArguments, {}},
                                      m_dir + QStringLiteral("/backend.log"), &process, error);
    if (port == 0)
        return false;
    // It lives as long as the server does.
    m_serverPid = process->processId();
    m_serverPort = port;
    m_baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    return true;
}

// Sets *process before anything can fail, so the caller owns the child even when the answer is 0.
// The caller chooses the limits through conninfo; options.defaultLimits is not read here.
quint16 BackendHarness::launchServer(const QString& conninfo, quint16 port, const SpareOptions& options, const QString& logFile,
                                     QProcess** process, QString* error) const
{
    const QString backend = test::binDir() + QStringLiteral("/talvoro-backend");
    auto* server = new QProcess;
    *process = server;
    // The port is read from standard output, so the log on standard error must not mix with it.
    // Appending keeps the log of earlier runs across a restart.
    server->setProcessChannelMode(QProcess::SeparateChannels);
    server->setStandardErrorFile(logFile, QIODevice::Append);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : options.environment)
        env.insert(name, value);
    server->setProcessEnvironment(env);
    // Every server of the harness connects as the server's own role, as a shop's does.
    const QString asServer = conninfo + (options.database.isEmpty() ? QString() : QStringLiteral(" dbname=") + options.database)
        + QStringLiteral(" user=%1 application_name=talvoro-backend").arg(serverRole());
    server->start(backend, QStringList{"--db", asServer, "--port", QString::number(port), "--listen", "127.0.0.1", "--data-dir",
                            m_dir + "/backend-data", "--publishable-key", publishableKey(), "--jwt-secret",
                            QString::fromLatin1(jwtSecret())}
                               + options.arguments);
    if (!server->waitForStarted(10000)) {
        *error = QStringLiteral("talvoro-backend did not start");
        return 0;
    }
    QByteArray line;
    // Waits up to 200 times 100 ms, about 20 seconds, for a whole line. Pieces are gathered
    // because a read may return only part of it, and a child that exits ends the wait early.
    for (int i = 0; i < 200 && !line.contains('\n'); ++i) {
        server->waitForReadyRead(100);
        line += server->readLine();
        if (server->state() == QProcess::NotRunning)
            break;
    }
    const int colon = line.lastIndexOf(':');
    const int listening = colon > 0 ? line.mid(colon + 1).trimmed().toInt() : 0;
    if (listening <= 0) {
        QFile log(logFile);
        log.open(QIODevice::ReadOnly);
        *error = QStringLiteral("talvoro-backend gave no port: ") + QString::fromLocal8Bit(line + log.readAll());
        return 0;
    }
    return quint16(listening);
}

std::unique_ptr<SpareServer> BackendHarness::startSpareServer(QString* error) const
{
    return startSpareServer(SpareOptions{}, error);
}

std::unique_ptr<SpareServer> BackendHarness::startSpareServer(const SpareOptions& options, QString* error) const
{
    static int started = 0;
    QString ignored;
    auto spare = std::unique_ptr<SpareServer>(new SpareServer);
    // The counter gives each spare its own log file, spare-1.log, spare-2.log and so on, within
    // the harness's folder.
    spare->m_logFile = m_dir + QStringLiteral("/spare-%1.log").arg(++started);
    QProcess* process = nullptr;
    const quint16 port = launchServer(options.defaultLimits ? m_plainConninfo : m_conninfo, 0, options, spare->m_logFile, &process,
                                      error ? error : &ignored);
    // Handed over before the port is checked: on failure the spare is destroyed on return, and its
    // destructor stops a child that may still be running.
    spare->m_process.reset(process);
    if (port == 0)
        return nullptr;
    spare->m_pid = process->processId();
    spare->m_baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    return spare;
}

// The name is used unquoted in SQL but literally in the connection string, so it must be a plain
// lower-case identifier. Success is judged by the exit code of --init-db alone.
bool BackendHarness::createDatabase(const QString& name, QString* error) const
{
    // FORCE cuts connections still open to the old database. The two statements go in separate
    // psql calls because CREATE DATABASE cannot run inside a transaction, which several statements
    // in one -c would share.
    sql(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    sql(QStringLiteral("CREATE DATABASE %1").arg(name));
    const Run init = runBackend({"--init-db", "--db", m_conninfo + QStringLiteral(" dbname=") + name, "--app-role", serverRole()});
    if (init.exitCode != 0 && error)
        *error = QStringLiteral("--init-db failed: ") + init.output;
    return init.exitCode == 0;
}

// Asks the server to end, allows it 10 seconds, then kills it. The last wait lets QProcess see the
// end before it is destroyed.
SpareServer::~SpareServer()
{
    if (m_process) {
        m_process->terminate();
        if (!m_process->waitForFinished(10000))
            m_process->kill();
        m_process->waitForFinished();
    }
}

// Returns everything gathered so far, not just what is new. Output may still be on its way after
// one call, so a test expecting a certain line should call again until it shows.
QString SpareServer::console()
{
    if (m_process) {
        // Without an event loop running, QProcess only takes in what a wait reads for it.
        m_process->waitForReadyRead(20);
        m_console += QString::fromUtf8(m_process->readAllStandardOutput());
    }
    return m_console;
}

QString SpareServer::log() const
{
    QFile f(m_logFile);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// The arguments are stored, so a later stopServer() and startServer() pair keeps them. Restarting
// with an empty list returns to the usual server.
bool BackendHarness::restartServer(const QStringList& extraArguments, QString* error)
{
    stopServer();
    m_extraArguments = extraArguments;
    return startServer(error);
}

QString BackendHarness::serverConninfo() const
{
    // The cluster trusts loopback and its socket, so the role needs no password here.
    return m_conninfo + QStringLiteral(" user=%1 application_name=talvoro-backend").arg(serverRole());
}

// An exit code of -1 means that the program crashed or did not finish within 60 seconds. The
// output holds standard output and standard error together.
BackendHarness::Run BackendHarness::runBackend(const QStringList& arguments, const QList<QPair<QString, QString>>& environment) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment)
        env.insert(name, value);
    p.setProcessEnvironment(env);
    p.start(test::binDir() + QStringLiteral("/talvoro-backend"), arguments);
    Run run;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        run.output = QStringLiteral("talvoro-backend did not finish");
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.output = QString::fromLocal8Bit(p.readAll());
    return run;
}

// Kills the server outright, leaving it no chance to finish its work. Signal 0 only tests whether
// the process exists; the wait, at most 100 times 20 ms or 2 seconds, gives it time to go before a
// restart asks for the same port.
void BackendHarness::stopServer()
{
    if (m_serverPid > 0) {
        ::kill(pid_t(m_serverPid), SIGKILL);
        for (int i = 0; i < 100 && ::kill(pid_t(m_serverPid), 0) == 0; ++i)
            QThread::msleep(20);
        m_serverPid = 0;
    }
}

bool BackendHarness::restartPostgres(QString* error)
{
    QString ignored;
    return m_cluster->restart(m_pgOptions, error ? error : &ignored);
}

// Builds a JWT: header and claims as unpadded URL-safe base64, then an HMAC-SHA256 over those two
// encoded parts joined by a dot. The key is the one launchServer() passes to the servers. Claims
// are signed as given, with no expiry added.
QString BackendHarness::signToken(const QJsonObject& claims)
{
    constexpr auto b64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    const QByteArray head = QJsonDocument(QJsonObject{{"alg", "HS256"}, {"typ", "JWT"}}).toJson(QJsonDocument::Compact).toBase64(b64);
    const QByteArray body = QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(b64);
    const QByteArray signature = QMessageAuthenticationCode::hash(head + '.' + body, jwtSecret(), QCryptographicHash::Sha256).toBase64(b64);
    return QString::fromLatin1(head + '.' + body + '.' + signature);
}

// May run more than once, as after a failed start and again from the destructor: the cleared pid
// and flag make the repeated steps do nothing.
void BackendHarness::stop()
{
    if (m_serverPid > 0) {
        ::kill(pid_t(m_serverPid), SIGTERM);
        m_serverPid = 0;
    }
    if (m_pgStarted) {
        // An immediate stop skips the closing checkpoint, which is of no use to a cluster about to
        // be deleted.
        m_cluster->stop(QStringLiteral("immediate"));
        m_pgStarted = false;
    }
    // An empty path would make QDir mean the current directory, so the check keeps a harness that
    // never got a folder from deleting it. A non-empty TALVORO_KEEP_PG leaves the cluster's files
    // for inspection.
    if (!m_dir.isEmpty() && qEnvironmentVariableIsEmpty("TALVORO_KEEP_PG"))
        QDir(m_dir).removeRecursively();
}

BackendHarness::~BackendHarness()
{
    stop();
}

QString BackendHarness::sql(const QString& statement, const QString& database) const
{
    return psql(m_conninfo + (database.isEmpty() ? QString() : " dbname=" + database), statement);
}

QString BackendHarness::serverSql(const QString& statement, const QString& database) const
{
    return psql(serverConninfo() + (database.isEmpty() ? QString() : " dbname=" + database), statement);
}

// Prints bare values without headers or alignment and ignores any psqlrc. Only standard output is
// returned, so a failed statement reads as an empty string, just like a query without rows.
QString BackendHarness::psql(const QString& conninfo, const QString& statement) const
{
    QProcess p;
    p.start(m_pgBin + "/psql", {conninfo, "-X", "-q", "-t", "-A", "-v", "ON_ERROR_STOP=1", "-c", statement});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The address is lower-cased before the comparison, and a quote in it is doubled to stay inside
// the SQL literal. The result is empty when no code was sent.
QString BackendHarness::lastCodeFor(const QString& email) const
{
    QString quoted = email.toLower();
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return sql(QStringLiteral("SELECT code FROM auth.outbox WHERE email = '%1' ORDER BY id DESC LIMIT 1").arg(quoted));
}

bool BackendHarness::grantOperator(const QString& userId) const
{
    if (QUuid::fromString(userId).isNull())
        return false;
    // Both EXISTS are needed because the outer SELECT does not see the row the same statement
    // inserts. A new grant shows only in granted, an existing one only in the table since the
    // conflict returns no row, and an unknown account in neither, which gives "f".
    return sql(QStringLiteral("WITH granted AS (INSERT INTO public.operator_accounts (user_id) SELECT id FROM auth.users WHERE id = '%1' "
                              "ON CONFLICT (user_id) DO NOTHING RETURNING 1) "
                              "SELECT EXISTS (SELECT 1 FROM public.operator_accounts WHERE user_id = '%1') OR EXISTS (SELECT 1 FROM granted)")
                   .arg(userId))
        == QLatin1String("t");
}

bool BackendHarness::revokeOperator(const QString& userId) const
{
    if (QUuid::fromString(userId).isNull())
        return false;
    // The DELETE runs although nothing reads from gone. The answer tells whether the account
    // exists, so revoking from an account that was no operator still gives true.
    return sql(QStringLiteral("WITH gone AS (DELETE FROM public.operator_accounts WHERE user_id = '%1' RETURNING 1) "
                              "SELECT EXISTS (SELECT 1 FROM auth.users WHERE id = '%1')")
                   .arg(userId))
        == QLatin1String("t");
}

// Blocks by running a local event loop, so other Qt events are handled during the call. HTTP error
// statuses come back as ordinary answers; without any response the status is 0.
HttpAnswer httpCall(const QByteArray& method, const QString& url, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    static QNetworkAccessManager* nam = new QNetworkAccessManager;
    QNetworkRequest req{QUrl(url)};
    bool hasType = false;
    for (const auto& [k, v] : headers) {
        req.setRawHeader(k, v);
        hasType |= k.compare("Content-Type", Qt::CaseInsensitive) == 0;
    }
    // A body without a stated type is sent as JSON; a Content-Type from the caller, in any letter
    // case, is kept.
    if (!hasType && !body.isEmpty())
        req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = nam->sendCustomRequest(req, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after 30 seconds. With the loop as its context, the timer cannot fire once the
    // loop is gone.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    HttpAnswer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = reply->readAll();
    a.headers = reply->rawHeaderPairs();
    reply->deleteLater();
    return a;
}

} // namespace tv::test
