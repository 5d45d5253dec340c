/*
 * Starts the server binary as a child process in the constructor and blocks until it prints its
 * port or gives up, so a caller learns the outcome from the port or the error text. The later
 * calls look at the child from outside: the log comes from the file its stderr was redirected to,
 * and the memory, CPU and limit figures from /proc under its pid. Once the child is gone those
 * /proc reads come back empty, and each getter turns that into its own "no value" answer.
 */
#include "backend_process.h"

#include "support/test_paths.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <sys/resource.h>
#include <unistd.h>

namespace tv::test {

namespace {
QString readProc(qint64 pid, const char* file)
{
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}
} // namespace

BackendProcess::BackendProcess(const BackendHarness& harness, const BackendProcessOptions& options) : m_scheme(options.scheme)
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("backend.log")));
    if (options.openFileLimit > 0) {
        const rlim_t limit = rlim_t(options.openFileLimit);
        // The soft limit starts lower still: the server is to raise it itself.
        m_process.setChildProcessModifier([limit] {
            // Runs in the child between fork and exec, so the test process keeps its own limits.
            // An openFileLimit of 64 gives a soft limit of 32 under a hard one of 64.
            const rlimit l{limit / 2, limit};
            setrlimit(RLIMIT_NOFILE, &l);
        });
    }
    const QString conninfo = harness.serverConninfo() + (options.conninfoSuffix.isEmpty() ? QString() : QLatin1Char(' ') + options.conninfoSuffix);
    m_process.start(test::binDir() + QStringLiteral("/talvoro-backend"),
                    QStringList{"--db", conninfo, "--port", "0", "--listen", "127.0.0.1", "--data-dir", m_dir.filePath("data"),
                                "--publishable-key", BackendHarness::publishableKey(), "--jwt-secret", QString::fromLatin1(BackendHarness::jwtSecret())} +
                        options.arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("talvoro-backend did not start");
        return;
    }
    QByteArray line;
    // Up to 300 waits of 100 ms, about 30 seconds. The output may come in pieces, so it is
    // gathered until a newline; a server that exits early ends the wait at once.
    for (int i = 0; i < 300 && !line.contains('\n') && m_process.state() == QProcess::Running; ++i) {
        m_process.waitForReadyRead(100);
        line += m_process.readAllStandardOutput();
    }
    const auto m = QRegularExpression(QStringLiteral(":(\\d+)\\s*$")).match(QString::fromLatin1(line));
    m_port = m.hasMatch() ? quint16(m.captured(1).toUInt()) : 0;
    if (!m_port)
        m_error = QStringLiteral("talvoro-backend gave no port: ") + QString::fromLatin1(line) + log();
}

BackendProcess::~BackendProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

QString BackendProcess::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme).arg(m_port);
}

QString BackendProcess::log() const
{
    QFile f(m_dir.filePath(QStringLiteral("backend.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

qint64 BackendProcess::peakMemory() const
{
    const auto m = QRegularExpression(QStringLiteral("VmHWM:\\s+(\\d+) kB")).match(readProc(pid(), "status"));
    return m.hasMatch() ? m.captured(1).toLongLong() * 1024 : -1;
}

double BackendProcess::cpuSeconds() const
{
    // Fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const QString stat = readProc(pid(), "stat");
    // The command name may itself hold spaces or parentheses, so counting starts after the last
    // one. Skipping ") " makes the state field index 0, utime 11 and stime 12.
    const QStringList fields = stat.mid(stat.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
    if (fields.size() < 13)
        return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

QString BackendProcess::limitLine(const QString& name) const
{
    for (const QString& line : readProc(pid(), "limits").split(QLatin1Char('\n')))
        if (line.startsWith(name))
            return line.simplified();
    return {};
}

} // namespace tv::test
