/*
 * Runs a private PostgreSQL cluster with one talvoro-backend process in front of it, and brings
 * them back when either dies. start() goes from folder and key through cluster, schema and backend
 * to a health check, blocking until that is settled. Then signals and timers take over: the
 * backend's end or a cluster found dead leads to scheduleRestart(), whose timer runs restart(),
 * and a change in the folder leads to followNetworkChoice(). m_restarting and m_stopping keep
 * these watchers from acting on an end brought about here. stop() takes the backend down before
 * the cluster.
 */
#include "local_shop_server.h"

#include "kept_port.h"

#include "core/config/certificate_pin.h"
#include "core/config/shop_network.h"
#include "core/platform/home_paths.h"
#include "pg/pg_connection.h"
#include "secret_file.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslError>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace tvb {

namespace {
const QString kDatabase = QStringLiteral("talvoro");
const QString kServerRole = QStringLiteral("talvoro_backend");
// The socket's name only: the cluster listens on no TCP port.
constexpr int kSocketPort = 5432;
// How often the cluster, which is no child of this process, is looked at.
constexpr std::chrono::seconds kClusterWatch{2};
} // namespace

LocalShopServer::LocalShopServer(const QString& home, const QString& bin, std::FILE* console, QObject* parent)
    : QObject(parent), m_folder(QDir(home).absoluteFilePath(QStringLiteral("server"))),
      m_backendProgram(QDir(bin).absoluteFilePath(QStringLiteral("talvoro-backend"))), m_console(console),
      m_cluster(m_folder + QStringLiteral("/postgres")), m_restartFile(tv::paths::shopServerRestartFile(home)),
      m_networkFile(tv::paths::shopServerNetworkFile(home)), m_certFile(tv::paths::shopServerCertificateFile(home)),
      m_keyFile(tv::paths::shopServerKeyFile(home))
{
    m_restartTimer.setSingleShot(true);
    connect(&m_restartTimer, &QTimer::timeout, this, &LocalShopServer::restart);
    connect(&m_clusterWatch, &QTimer::timeout, this, &LocalShopServer::checkCluster);
    connect(&m_choiceWatch, &QFileSystemWatcher::directoryChanged, this, &LocalShopServer::followNetworkChoice);
}

LocalShopServer::~LocalShopServer()
{
    // A second stop() finds no backend and m_clusterUp false, so the owner may already have called
    // it, as the launcher does.
    stop();
}

QString LocalShopServer::clusterOptions() const
{
    // With no TCP address the socket is the only way in, and mode 0700 leaves it to the account
    // the cluster runs under (and root).
    return QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c unix_socket_permissions=0700")
        .arg(PgCluster::optionWord(m_cluster.dir()))
        .arg(kSocketPort);
}

QString LocalShopServer::addressOf(int port) const
{
    // The scheme follows m_onNetwork, so m_url has to be built again whenever that changes: the
    // same port is http on loopback and https on the network.
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_onNetwork ? QStringLiteral("https") : QStringLiteral("http")).arg(port);
}

bool LocalShopServer::readNetworkChoice(QString* error)
{
    m_wantsNetwork = QFileInfo::exists(m_networkFile);
    // Never on the network without its certificate: it stays on loopback then.
    m_onNetwork = m_wantsNetwork && ensureShopCertificate(m_certFile, m_keyFile, tv::shop_network::names(), &m_certificate, error);
    // False just when the network is wanted and the certificate failed. Not wanted gives false ==
    // false, so staying on loopback by choice counts as success.
    return m_onNetwork == m_wantsNetwork;
}

void LocalShopServer::followNetworkChoice()
{
    // The log, the pid file and the restart note change the folder too, so a call need not mean a
    // new choice. The file is compared with what was wanted, not with where the server listens;
    // otherwise a failed certificate would be tried again at each such change.
    if (m_stopping || m_restarting || QFileInfo::exists(m_networkFile) == m_wantsNetwork)
        return;
    const bool wasOnNetwork = m_onNetwork;
    QString why;
    if (!readNetworkChoice(&why))
        say(why);
    // A certificate that cannot be made leaves it where it listens: nothing to restart.
    if (m_onNetwork == wasOnNetwork)
        return;
    m_restarting = true;
    // This restart takes the place of a pending one, which would otherwise fire after it.
    m_restartTimer.stop();
    stopBackend();
    // startBackend() sets the address only when it succeeds. Set here, the note and message of a
    // failure already carry the new scheme.
    m_url = addressOf(m_port);
    const bool up = startBackend(m_port, &why) && waitForHealth(&why);
    m_restarting = false;
    if (!up) {
        scheduleRestart(QStringLiteral("the shop server could not change where it listens (%1)").arg(why.simplified()));
        return;
    }
    m_upSince.start();
    say(m_onNetwork ? QStringLiteral("counters on the shop's network reach the shop server now (certificate %1)").arg(m_certificate.fingerprint)
                    : QStringLiteral("the shop server answers on this PC alone now, at %1").arg(m_url));
}

QString LocalShopServer::conninfo(const QString& user) const
{
    return m_cluster.conninfo(kSocketPort, kDatabase, user);
}

bool LocalShopServer::start(QString* error)
{
    // Owner-only; as root the postgres user may still pass through to its cluster (its files
    // here stay owner-only).
    const bool existed = QFileInfo::exists(m_folder);
    bool tightened = false;
    if (!QDir().mkpath(m_folder) || !tv::paths::keepToOwner(m_folder, &tightened)) {
        *error = QStringLiteral("cannot make the folder %1").arg(m_folder);
        return false;
    }
    // A folder made just now may be tightened as well, but nothing was in it to read, so only one
    // that existed is worth telling.
    if (existed && tightened)
        say(QStringLiteral("other users of this PC could read %1; now only this user can").arg(m_folder));
    m_key = readOrCreateSecretFile(m_folder + QStringLiteral("/publishable_key"), error);
    if (m_key.isEmpty())
        return false;
    m_stopping = false;
    // Left by a launcher that was killed while it restarted the server.
    QFile::remove(m_restartFile);
    // Comes before the backend is started, since a leftover one would still hold the port.
    stopStaleBackend();
    if (QString why; !readNetworkChoice(&why))
        say(why + QStringLiteral("; the shop server answers on this PC alone"));
    // The first start takes any free port and keeps it; every later one asks for that port, and
    // a port another program holds is said and tried again rather than traded for another.
    m_port = readKeptPort(portFile());
    // Known before the backend runs, so that the note written for a taken port can name the
    // address.
    m_url = m_port ? addressOf(m_port) : QString();
    const bool kept = m_port != 0;
    if (!(bringUpCluster(error) && prepareDatabase(error)))
        return false;
    if (!startBackend(m_port, error)) {
        // A taken port is not final: start() returns false, yet the restart timer and both watches
        // run on and the cluster stays up. The launcher tells this from other failures by
        // waitingForPort().
        if (m_portTaken) {
            scheduleRestart(*error);
            m_clusterWatch.start(kClusterWatch);
            watchChoice();
        }
        return false;
    }
    // On a first start m_port is now the port the system chose. It is kept before the health
    // check, so a start that fails there still comes back at the same port.
    if (!kept && !keepPort(portFile(), m_port, error))
        return false;
    if (!waitForHealth(error))
        return false;
    m_upSince.start();
    m_clusterWatch.start(kClusterWatch);
    watchChoice();
    return true;
}

void LocalShopServer::watchChoice()
{
    // The owner's choice is a file the application writes; its folder's entries change with it.
    if (m_choiceWatch.directories().isEmpty())
        m_choiceWatch.addPath(m_folder);
}

void LocalShopServer::stopBackend()
{
    if (!m_backend || m_backend->state() == QProcess::NotRunning)
        return;
    // SIGTERM gets 15 s before SIGKILL. The finished signal is emitted inside the wait, so callers
    // set m_stopping or m_restarting first; without that, onBackendEnded() would schedule a
    // restart of a backend stopped on purpose.
    m_backend->terminate();
    if (!m_backend->waitForFinished(15000)) {
        m_backend->kill();
        m_backend->waitForFinished();
    }
    relayConsole();
}

bool LocalShopServer::bringUpCluster(QString* error)
{
    if (PgCluster::optionWord(m_cluster.dir()).isEmpty()) {
        *error = QStringLiteral("PostgreSQL cannot keep its socket in %1 (a comma in the path); choose another TALVORO_HOME").arg(m_cluster.dir());
        return false;
    }
    if (!m_cluster.prepare(error))
        return false;
    if (!m_cluster.exists()) {
        if (!m_cluster.init(true, error))
            return false;
        m_clusterStart = ClusterStart::Created;
    } else {
        switch (m_cluster.state()) {
        case PgCluster::State::Running:
            // Left running by a start that never stopped it; one that no longer answers goes.
            if (clusterAnswers()) {
                m_clusterStart = ClusterStart::Reused;
                m_clusterUp = true;
                return true;
            }
            // "immediate" ends PostgreSQL without a clean shutdown, so the start below goes
            // through crash recovery.
            m_cluster.stop(QStringLiteral("immediate"));
            m_clusterStart = ClusterStart::Recovered;
            break;
        case PgCluster::State::Stale:
            m_clusterStart = ClusterStart::Recovered;
            break;
        case PgCluster::State::Stopped:
            m_clusterStart = ClusterStart::Started;
            break;
        }
    }
    // After a crash the old server's last processes may hold its memory for a moment.
    for (int attempt = 1;; ++attempt) {
        QString why;
        if (m_cluster.start(clusterOptions(), &why))
            break;
        // Three tries, a second apart: the first two failures are waited out, the third one's
        // reason goes to the caller.
        if (attempt == 3) {
            *error = why;
            return false;
        }
        QThread::sleep(1);
    }
    m_clusterUp = true;
    return true;
}

bool LocalShopServer::clusterAnswers() const
{
    try {
        PgConnection db;
        // Connects to the postgres database because the shop's own may not be made yet at this
        // point. The timeout keeps a hung server from blocking the start while connecting.
        db.open(m_cluster.conninfo(kSocketPort, QStringLiteral("postgres"), QStringLiteral("postgres")) + QStringLiteral(" connect_timeout=5"));
        return db.scalar("SELECT 1") == QByteArray("1");
    } catch (const PgError&) {
        return false;
    }
}

bool LocalShopServer::prepareDatabase(QString* error)
{
    try {
        PgConnection admin;
        admin.open(m_cluster.conninfo(kSocketPort, QStringLiteral("postgres"), QStringLiteral("postgres")));
        // CREATE DATABASE knows no IF NOT EXISTS, so the name is looked up first. It is then
        // quoted into the statement, as a parameter cannot stand for an identifier.
        if (!admin.scalar("SELECT 1 FROM pg_database WHERE datname = $1", {kDatabase.toUtf8()}))
            admin.exec("CREATE DATABASE " + quoteIdent(kDatabase));
    } catch (const PgError& e) {
        *error = QStringLiteral("the shop database could not be made: ") + e.message;
        return false;
    }
    // Every start, so an updated program finds its schema up to date.
    QProcess init;
    init.setProcessChannelMode(QProcess::MergedChannels);
    // The schema is brought up to date as postgres, while the backend itself later connects as the
    // role named here.
    init.start(m_backendProgram, {"--init-db", "--db", conninfo(QStringLiteral("postgres")), "--app-role", kServerRole});
    // A program that cannot start, takes over three minutes, crashes or returns non-zero ends
    // here. With the channels merged, the message holds what it wrote to either.
    if (!init.waitForFinished(180000) || init.exitStatus() != QProcess::NormalExit || init.exitCode() != 0) {
        *error = QStringLiteral("the schema could not be brought up to date: ") + QString::fromLocal8Bit(init.readAll());
        return false;
    }
    return true;
}

// Port 0 lets the system choose; any other port must be the one the backend reports. The old
// process must have ended before the call, because assigning m_backend destroys its QProcess.
bool LocalShopServer::startBackend(int port, QString* error)
{
    // The log names addresses (masked) and clients: this user's to read.
    QFile log(logFile());
    // Opening the log here creates it, so its permissions are narrowed before the backend writes a
    // first line.
    if (log.open(QIODevice::Append))
        log.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    log.close();
    m_backend = std::make_unique<QProcess>();
    m_backend->setProcessChannelMode(QProcess::SeparateChannels);
    m_backend->setStandardErrorFile(logFile(), QIODevice::Append);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Passed in the environment because a command line shows in the process list.
    env.insert(QStringLiteral("TALVORO_BACKEND_PUBLISHABLE_KEY"), QString::fromLatin1(m_key));
    m_backend->setProcessEnvironment(env);
    // It ends with this process, however this process ends.
    m_backend->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Cleared on each attempt, so the restart note speaks of a taken port only when the latest
    // attempt found one.
    m_portTaken = false;
    QStringList arguments{"--listen", m_onNetwork ? "0.0.0.0" : "127.0.0.1", "--port", QString::number(port), "--db", conninfo(kServerRole),
                          "--data-dir", m_folder + QStringLiteral("/backend-data")};
    if (m_onNetwork)
        arguments << "--tls-cert" << m_certificate.certFile << "--tls-key" << m_certificate.keyFile;
    m_backend->start(m_backendProgram, arguments);
    if (!m_backend->waitForStarted(10000)) {
        *error = QStringLiteral("talvoro-backend did not start: ") + m_backend->errorString();
        return false;
    }
    // Read by stopStaleBackend() at the next start, should this process end without reaching
    // stop().
    QFile pid(m_folder + QStringLiteral("/backend.pid"));
    if (pid.open(QIODevice::WriteOnly))
        pid.write(QByteArray::number(m_backend->processId()));
    // Its first line names its port; what follows is its console.
    QByteArray line;
    const QDeadlineTimer deadline(60000);
    // Waits in slices of 200 ms so that a backend that dies ends the loop early. readLine() may
    // return part of a line, so the pieces are joined until the newline is there, for a minute at
    // most.
    while (!line.contains('\n') && m_backend->state() == QProcess::Running && !deadline.hasExpired()) {
        m_backend->waitForReadyRead(200);
        line += m_backend->readLine();
    }
    // The port is what follows the last colon: a line ending in ":40123" gives 40123, and no colon
    // or no number gives 0, which counts as a failed start.
    const qsizetype colon = line.lastIndexOf(':');
    const int listening = colon > 0 ? line.mid(colon + 1).trimmed().toInt() : 0;
    if (listening <= 0 || (port != 0 && listening != port)) {
        // The port is probed only once the backend has ended; a live one could be holding it
        // itself and would look like another program.
        if (port != 0 && m_backend->state() == QProcess::NotRunning && portHeldElsewhere(port)) {
            m_portTaken = true;
            *error = QStringLiteral("port %1 of this PC, where the counters find the shop server (%2), is taken by another program")
                         .arg(port)
                         .arg(addressOf(port));
            return false;
        }
        QFile log(logFile());
        log.open(QIODevice::ReadOnly);
        *error = QStringLiteral("talvoro-backend did not start; the end of %1:\n%2").arg(logFile(), QString::fromLocal8Bit(log.readAll().right(2000)));
        return false;
    }
    m_port = listening;
    m_url = addressOf(listening);
    // Connected only now: earlier, relayConsole() would have taken the line with the port, and a
    // backend failing to start would have been reported by the return value and by
    // onBackendEnded() both.
    connect(m_backend.get(), &QProcess::readyReadStandardOutput, this, &LocalShopServer::relayConsole);
    connect(m_backend.get(), &QProcess::finished, this, &LocalShopServer::onBackendEnded);
    // Output that came along with the first line has already had its signal, so it is fetched
    // here.
    relayConsole();
    return true;
}

void LocalShopServer::relayConsole()
{
    // Read even when there is no console, so the output does not pile up in the QProcess.
    const QByteArray out = m_backend->readAllStandardOutput();
    if (out.isEmpty() || !m_console)
        return;
    std::fwrite(out.constData(), 1, size_t(out.size()), m_console);
    std::fflush(m_console);
}

bool LocalShopServer::waitForHealth(QString* error)
{
    QNetworkAccessManager network;
    const QDeadlineTimer deadline(60000);
    // Asks again every 200 ms or so for up to a minute, and gives up early when the backend ends,
    // since no answer can come then.
    while (!deadline.hasExpired() && m_backend->state() == QProcess::Running) {
        QNetworkRequest request(QUrl(m_url + QStringLiteral("/health")));
        request.setRawHeader("apikey", m_key);
        // Bounds a single try, so a server that accepts the connection and says nothing cannot
        // hold the event loop below forever.
        request.setTransferTimeout(5000);
        if (m_onNetwork)
            request.setSslConfiguration(tv::certificate_pin::pinnedConfiguration(request.sslConfiguration()));
        QNetworkReply* reply = network.get(request);
        // Its own certificate, and only that one.
        connect(reply, &QNetworkReply::sslErrors, reply, [this, reply](const QList<QSslError>& errors) {
            if (tv::certificate_pin::acceptsChain(errors, fingerprint()))
                reply->ignoreSslErrors(errors);
        });
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Other slots can run inside this loop. restart() and followNetworkChoice() hold
        // m_restarting through the call, so a backend that ends here is reported once, by their
        // own failure path.
        loop.exec();
        // Without an HTTP answer the attribute is empty and the status becomes 0, so a refused
        // connection is simply tried again.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        if (status == 200)
            return true;
        QThread::msleep(200);
    }
    *error = QStringLiteral("talvoro-backend did not answer on %1 (see %2)").arg(m_url, logFile());
    return false;
}

void LocalShopServer::stopStaleBackend()
{
    // A backend whose launcher was killed before it could stop it (it is told to end with its
    // launcher, but an older one may not have been).
    QFile pidFile(m_folder + QStringLiteral("/backend.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return;
    const qint64 pid = pidFile.readAll().trimmed().toLongLong();
    pidFile.close();
    pidFile.remove();
    if (pid <= 0)
        return;
    // The number may have passed to another process since, so the running program is checked
    // before the signal. A part of the path is enough because Linux adds " (deleted)" to the link
    // when the file was replaced by an update.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    if (!exe.contains(QStringLiteral("/talvoro-backend")))
        return;
    ::kill(pid_t(pid), SIGTERM);
    // Signal 0 only asks whether the process exists. 100 rounds of 50 ms wait up to 5 s for it to
    // go, then the start goes on regardless.
    for (int i = 0; i < 100 && ::kill(pid_t(pid), 0) == 0; ++i)
        QThread::msleep(50);
}

void LocalShopServer::say(const QString& line)
{
    // Opened in append mode for each line, as the backend writes to the same file.
    QFile log(logFile());
    if (log.open(QIODevice::Append)) {
        log.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        log.write("talvoro-launch: " + line.toLocal8Bit() + '\n');
    }
    emit said(line);
}

void LocalShopServer::onBackendEnded()
{
    // A restart in progress sees its own backend fail.
    if (m_stopping || m_restarting)
        return;
    // Fetches the last output before a restart replaces the QProcess that holds it.
    relayConsole();
    const QString why = m_backend->exitStatus() == QProcess::CrashExit ? QStringLiteral("talvoro-backend crashed")
                                                                        : QStringLiteral("talvoro-backend ended with code %1").arg(m_backend->exitCode());
    scheduleRestart(why);
}

bool LocalShopServer::postmasterAlive() const
{
    QFile lock(m_cluster.dataDir() + QStringLiteral("/postmaster.pid"));
    if (!lock.open(QIODevice::ReadOnly))
        return false;
    const pid_t pid = pid_t(lock.readLine().trimmed().toLongLong());
    // The first line of postmaster.pid is the server's process id. EPERM also proves the process
    // is there, merely under another user.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

void LocalShopServer::checkCluster()
{
    // A pending restart looks after the cluster itself; scheduling again every two seconds would
    // keep pushing its timer back.
    if (m_stopping || m_restarting || m_restartTimer.isActive() || !m_clusterUp || postmasterAlive())
        return;
    scheduleRestart(QStringLiteral("PostgreSQL stopped"));
}

void LocalShopServer::scheduleRestart(const QString& why)
{
    const auto upFor = m_upSince.isValid() ? std::chrono::milliseconds(m_upSince.elapsed()) : std::chrono::milliseconds(0);
    // Invalidated so that a failed restart reports no uptime. A server that ran ten minutes hands
    // the backoff 600000 ms once, and each failure after that hands it 0 until a health check
    // succeeds.
    m_upSince.invalidate();
    const std::chrono::seconds wait = m_backoff.next(upFor);
    // The application reads this while it cannot reach the server, and says why in its window.
    // Renamed into place whole: the application looks when the folder's entries change, never
    // at a half-written note.
    QSaveFile note(m_restartFile);
    if (note.open(QIODevice::WriteOnly)) {
        note.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // One item a line: this process's id, the address, and a third line only when the port is
        // taken.
        note.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' + m_url.toUtf8() + '\n'
                   + (m_portTaken ? QByteArray(tv::paths::kShopServerPortTaken) + '\n' : QByteArray()));
        note.commit();
    }
    say(QStringLiteral("%1; restarting the shop server at %2 in %3 s").arg(why, m_url).arg(wait.count()));
    m_restartTimer.start(wait);
}

bool LocalShopServer::restartCluster(QString* error)
{
    // A living postmaster is left alone, so a restart caused by the backend does not interrupt the
    // database.
    if (!m_clusterUp || postmasterAlive())
        return true;
    // A server whose lock names a live process that does not answer goes first.
    if (m_cluster.state() == PgCluster::State::Running)
        m_cluster.stop(QStringLiteral("immediate"));
    return m_cluster.start(clusterOptions(), error);
}

void LocalShopServer::restart()
{
    if (m_stopping)
        return;
    // Held through the health check, so neither the cluster watch nor the folder watch starts a
    // second restart in the middle of this one.
    m_restarting = true;
    QString why;
    bool up = restartCluster(&why);
    // A backend that outlived its cluster is kept and only has to pass the health check. A new one
    // asks for the same m_port, where the counters expect it.
    if (up && (!m_backend || m_backend->state() == QProcess::NotRunning)) {
        if (m_backend)
            relayConsole();
        up = startBackend(m_port, &why);
    }
    up = up && waitForHealth(&why);
    m_restarting = false;
    if (m_stopping)
        return;
    if (!up) {
        scheduleRestart(QStringLiteral("the restart failed (%1)").arg(why.simplified()));
        return;
    }
    // Removed only after the health check, so the application does not take the server for ready
    // too soon.
    QFile::remove(m_restartFile);
    m_upSince.start();
    say(QStringLiteral("the shop server answers again at %1").arg(m_url));
    // A choice the owner made while it was down is followed now.
    followNetworkChoice();
}

void LocalShopServer::stop()
{
    // Set first, so that the backend's end and any timer still to fire are ignored from here on.
    m_stopping = true;
    m_restartTimer.stop();
    m_clusterWatch.stop();
    if (!m_choiceWatch.directories().isEmpty())
        m_choiceWatch.removePaths(m_choiceWatch.directories());
    QFile::remove(m_restartFile);
    if (m_backend) {
        stopBackend();
        // stopBackend() returns at once for a backend that had already ended, so its remaining
        // output is fetched here, before the reset.
        relayConsole();
        m_backend.reset();
        QFile::remove(m_folder + QStringLiteral("/backend.pid"));
    }
    // Last, once the backend and its connections are gone. "fast" rolls back open transactions and
    // shuts down cleanly, so the next start needs no recovery.
    if (m_clusterUp) {
        m_cluster.stop(QStringLiteral("fast"));
        m_clusterUp = false;
    }
}

} // namespace tvb

#include "moc_local_shop_server.cpp"
