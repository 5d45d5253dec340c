/*
 * Drives PostgreSQL's own command-line tools as child processes and judges them by their exit
 * code. prepare() has to come before init(), and init() before the first start(), since each
 * relies on the folder the one before left. No server state is held in memory: exists() and
 * state() look at the data folder afresh, so a cluster left by an earlier process can be picked
 * up. Tool calls pass through run(), which picks the user they run under.
 */
#include "pg_cluster.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <pwd.h>
#include <unistd.h>

namespace tvb {

namespace {
bool asRoot()
{
    return geteuid() == 0;
}
} // namespace

PgCluster::PgCluster(QString dir) : m_dir(QDir(dir).absolutePath()), m_bin(binaries()) {}

QString PgCluster::binaries()
{
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    // Folders are tried in reverse name order, so 16 comes before 15, and one without initdb is
    // passed over.
    for (const QString& version : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed))
        if (QFile::exists(root.filePath(version + QStringLiteral("/bin/initdb"))))
            return root.filePath(version + QStringLiteral("/bin"));
    return {};
}

QString PgCluster::conninfo(int port, const QString& database, const QString& user) const
{
    QString host = m_dir;
    // Backslashes go first; the other way round, those added before quotes would be doubled.
    // /srv/o'k becomes host='/srv/o\'k'.
    host.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("host='%1' port=%2 dbname=%3 user=%4").arg(host).arg(port).arg(database, user);
}

QString PgCluster::optionWord(const QString& path)
{
    if (path.contains(QLatin1Char(',')) || path.contains(QLatin1Char('\n')))
        return {};
    QString quoted = path;
    // The shell takes everything inside single quotes literally except the quote itself, so each
    // one closes the word, adds an escaped quote and reopens it: o'k becomes 'o'\''k'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool PgCluster::exists() const
{
    return QFile::exists(dataDir() + QStringLiteral("/PG_VERSION"));
}

bool PgCluster::prepare(QString* error) const
{
    if (m_bin.isEmpty()) {
        *error = QStringLiteral("PostgreSQL's server programs are not installed (scripts/setup installs them)");
        return false;
    }
    if (!QDir().mkpath(m_dir) || !QFile::setPermissions(m_dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        *error = QStringLiteral("cannot make the folder %1").arg(m_dir);
        return false;
    }
    if (!asRoot())
        return true;
    const passwd* pw = getpwnam("postgres");
    if (!pw || chown(m_dir.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0) {
        *error = QStringLiteral("the postgres system user is missing");
        return false;
    }
    QString out;
    // Owning the folder is not enough: postgres also needs passage through the folders above it,
    // so the test runs as that user.
    if (!run(QStringLiteral("/usr/bin/test"), {QStringLiteral("-w"), m_dir}, &out)) {
        *error = QStringLiteral("PostgreSQL runs as the postgres user here, who cannot reach %1; set TALVORO_HOME to a folder "
                                "every folder above which it may pass through (chmod o+x), or run as an ordinary user")
                     .arg(m_dir);
        return false;
    }
    return true;
}

// initdb refuses a data folder that is not empty, so leftovers go first, removed through run() as
// the user who owns them.
bool PgCluster::init(bool durable, QString* error) const
{
    // What a crashed initdb left is no cluster.
    if (QDir(dataDir()).exists() && !exists() && !run(QStringLiteral("/bin/rm"), {QStringLiteral("-rf"), dataDir()}, error))
        return false;
    QStringList args{"-D", dataDir(), "-A", "trust", "-U", "postgres", "-E", "UTF8"};
    if (!durable)
        args << QStringLiteral("--no-sync");
    QString out;
    if (run(m_bin + QStringLiteral("/initdb"), args, &out))
        return true;
    *error = QStringLiteral("initdb failed: ") + out;
    return false;
}

PgCluster::State PgCluster::state() const
{
    QString out;
    if (run(m_bin + QStringLiteral("/pg_ctl"), {"-D", dataDir(), "status"}, &out))
        return State::Running;
    // The status call also fails for a server that was shut down properly; the lock file tells the
    // two apart, as a clean shutdown removes it and a crash leaves it.
    return QFile::exists(dataDir() + QStringLiteral("/postmaster.pid")) ? State::Stale : State::Stopped;
}

bool PgCluster::start(const QString& options, QString* error) const
{
    QString out;
    // The 120 s given to pg_ctl stay below run()'s 180 s, so pg_ctl gives up first and its own
    // message reaches *error.
    if (run(m_bin + QStringLiteral("/pg_ctl"),
            {"-D", dataDir(), "-o", options, "-l", m_dir + QStringLiteral("/postgres.log"), "-w", "-t", "120", "start"}, &out))
        return true;
    *error = QStringLiteral("postgres did not start: ") + out;
    return false;
}

bool PgCluster::restart(const QString& options, QString* error) const
{
    QString out;
    if (run(m_bin + QStringLiteral("/pg_ctl"),
            {"-D", dataDir(), "-o", options, "-l", m_dir + QStringLiteral("/postgres.log"), "-m", "fast", "-w", "restart"}, &out))
        return true;
    *error = QStringLiteral("postgres did not restart: ") + out;
    return false;
}

bool PgCluster::stop(const QString& mode, QString* error) const
{
    QString out;
    if (run(m_bin + QStringLiteral("/pg_ctl"), {"-D", dataDir(), "-m", mode, "-w", "stop"}, &out))
        return true;
    if (error)
        *error = QStringLiteral("postgres did not stop: ") + out;
    return false;
}

bool PgCluster::run(const QString& program, const QStringList& arguments, QString* output) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (asRoot())
        p.start(QStringLiteral("runuser"), QStringList{"-u", "postgres", "--", program} + arguments);
    else
        p.start(program, arguments);
    // A program that could not be started lands here too, not just one that ran past 180 s.
    if (!p.waitForFinished(180000)) {
        p.kill();
        // Waits for the killed process to end before p is destroyed.
        p.waitForFinished();
        *output = QStringLiteral("%1 did not finish").arg(program);
        return false;
    }
    *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace tvb
