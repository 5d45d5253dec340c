#include "support/test_paths.h"
#include "backend_harness.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QTcpServer>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <pwd.h>
#include <unistd.h>


namespace tv::test {

namespace {

std::unique_ptr<BackendHarness>& holder()
{
    static std::unique_ptr<BackendHarness> h;
    return h;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString findPgBin()
{
    for (const QString& d : QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed))
        if (QFile::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/initdb").arg(d)))
            return QStringLiteral("/usr/lib/postgresql/%1/bin").arg(d);
    return {};
}

// Runs a PostgreSQL tool, as the postgres user when we are root.
bool runPg(const QString& program, const QStringList& args, QString* output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (geteuid() == 0)
        p.start(QStringLiteral("runuser"), QStringList{"-u", "postgres", "--", program} + args);
    else
        p.start(program, args);
    if (!p.waitForFinished(120000)) {
        *output = QStringLiteral("%1 did not finish").arg(program);
        return false;
    }
    *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void shutdown()
{
    if (holder())
        holder()->stop();
}

} // namespace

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
        std::atexit(shutdown);
    }
    if (!holder() && error)
        *error = failure;
    return holder().get();
}

bool BackendHarness::start(QString* error)
{
    m_pgBin = findPgBin();
    if (m_pgBin.isEmpty()) {
        *error = QStringLiteral("PostgreSQL server binaries not found (scripts/setup installs them)");
        return false;
    }
    m_dir = QDir::tempPath() + QStringLiteral("/talvoro-pg-") + QString::number(QCoreApplication::applicationPid());
    QDir(m_dir).removeRecursively();
    QDir().mkpath(m_dir);
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("postgres");
        if (!pw || chown(m_dir.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0) {
            *error = QStringLiteral("the postgres system user is missing");
            return false;
        }
    }
    QString out;
    if (!runPg(m_pgBin + "/initdb", {"-D", m_dir + "/data", "-A", "trust", "-U", "postgres", "-E", "UTF8", "--no-sync"}, &out)) {
        *error = QStringLiteral("initdb failed: ") + out;
        return false;
    }
    const quint16 pgPort = freePort();
    const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=40").arg(m_dir).arg(pgPort);
    if (!runPg(m_pgBin + "/pg_ctl", {"-D", m_dir + "/data", "-o", options, "-l", m_dir + "/postgres.log", "-w", "start"}, &out)) {
        *error = QStringLiteral("postgres did not start: ") + out;
        return false;
    }
    m_pgStarted = true;
    // Every test talks from the same loopback address: the per-client code limit would soon
    // refuse them all.
    m_conninfo = QStringLiteral("host=%1 port=%2 user=postgres dbname=postgres options='-c tv.code_requests_per_client=100000'")
                     .arg(m_dir)
                     .arg(pgPort);

    const QString backend = test::binDir() + QStringLiteral("/talvoro-backend");
    QProcess init;
    init.setProcessChannelMode(QProcess::MergedChannels);
    init.start(backend, {"--init-db", "--db", m_conninfo});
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
    const QString backend = test::binDir() + QStringLiteral("/talvoro-backend");
    auto* server = new QProcess;
    server->setProcessChannelMode(QProcess::SeparateChannels);
    server->setStandardErrorFile(m_dir + QStringLiteral("/backend.log"), QIODevice::Append);
    server->start(backend, {"--db", m_conninfo, "--port", QString::number(m_serverPort), "--listen", "127.0.0.1", "--data-dir",
                            m_dir + "/backend-data", "--publishable-key", publishableKey(), "--jwt-secret",
                            jwtSecret()});
    if (!server->waitForStarted(10000)) {
        *error = QStringLiteral("talvoro-backend did not start");
        return false;
    }
    m_serverPid = server->processId();
    QByteArray line;
    for (int i = 0; i < 200 && !line.contains('\n'); ++i) {
        server->waitForReadyRead(100);
        line += server->readAllStandardOutput();
        if (server->state() == QProcess::NotRunning)
            break;
    }
    const int colon = line.lastIndexOf(':');
    const int port = colon > 0 ? line.mid(colon + 1).trimmed().toInt() : 0;
    if (port <= 0) {
        QFile log(m_dir + QStringLiteral("/backend.log"));
        log.open(QIODevice::ReadOnly);
        *error = QStringLiteral("talvoro-backend gave no port: ") + QString::fromLocal8Bit(line + log.readAll());
        return false;
    }
    m_serverPort = quint16(port);
    m_baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    return true;
}

void BackendHarness::stopServer()
{
    if (m_serverPid > 0) {
        ::kill(pid_t(m_serverPid), SIGKILL);
        for (int i = 0; i < 100 && ::kill(pid_t(m_serverPid), 0) == 0; ++i)
            QThread::msleep(20);
        m_serverPid = 0;
    }
}

void BackendHarness::stop()
{
    if (m_serverPid > 0) {
        ::kill(pid_t(m_serverPid), SIGTERM);
        m_serverPid = 0;
    }
    if (m_pgStarted) {
        QString out;
        runPg(m_pgBin + "/pg_ctl", {"-D", m_dir + "/data", "-m", "immediate", "-w", "stop"}, &out);
        m_pgStarted = false;
    }
    if (!m_dir.isEmpty() && qEnvironmentVariableIsEmpty("TALVORO_KEEP_PG"))
        QDir(m_dir).removeRecursively();
}

BackendHarness::~BackendHarness()
{
    stop();
}

QString BackendHarness::sql(const QString& statement) const
{
    QProcess p;
    p.start(m_pgBin + "/psql", {m_conninfo, "-X", "-q", "-t", "-A", "-v", "ON_ERROR_STOP=1", "-c", statement});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString BackendHarness::lastCodeFor(const QString& email) const
{
    QString quoted = email.toLower();
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return sql(QStringLiteral("SELECT code FROM auth.outbox WHERE email = '%1' ORDER BY id DESC LIMIT 1").arg(quoted));
}

HttpAnswer httpCall(const QByteArray& method, const QString& url, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    static QNetworkAccessManager* nam = new QNetworkAccessManager;
    QNetworkRequest req{QUrl(url)};
    bool hasType = false;
    for (const auto& [k, v] : headers) {
        req.setRawHeader(k, v);
        hasType |= k.compare("Content-Type", Qt::CaseInsensitive) == 0;
    }
    if (!hasType && !body.isEmpty())
        req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = nam->sendCustomRequest(req, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    HttpAnswer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = reply->readAll();
    reply->deleteLater();
    return a;
}

} // namespace tv::test
