/*
 * Runs work in a second process of the same executable, so that a test can kill a writer part way
 * through. Routines are kept by name in one map; in the child, an environment variable picks the
 * one to run, and each acknowledgement goes to standard output as a line. The parent reads those
 * lines until it has enough, then kills the child and reads what is left in the pipe.
 */
#include "child_routine.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QtGlobal>

#include <csignal>
#include <cstdio>

namespace tv::test {

namespace {

QHash<QByteArray, std::function<int()>>& routines()
{
    // Built on first use, because registrations run during static initialisation, whose order
    // across source files is not fixed.
    static QHash<QByteArray, std::function<int()>> all;
    return all;
}

} // namespace

bool registerChildRoutine(const char* name, std::function<int()> routine)
{
    routines().insert(name, std::move(routine));
    return true;
}

std::optional<int> runRequestedChildRoutine()
{
    const QByteArray name = qgetenv("TALVORO_TEST_CHILD");
    if (name.isEmpty())
        return std::nullopt;
    const auto found = routines().constFind(name);
    if (found == routines().cend()) {
        std::fprintf(stderr, "no child routine named %s\n", name.constData());
        return 2;
    }
    return found.value()();
}

void acknowledge(const QByteArray& what)
{
    std::printf("ack %s\n", what.constData());
    // Output to a pipe is buffered, and SIGKILL would discard whatever had not been flushed.
    std::fflush(stdout);
}

bool killOutright(QProcess& child)
{
    const qint64 pid = child.processId();
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
    child.waitForFinished();
    return pid > 0;
}

QByteArrayList runAndKill(const char* routine, QProcessEnvironment environment, int acks, std::chrono::milliseconds limit)
{
    environment.insert(QStringLiteral("TALVORO_TEST_CHILD"), QString::fromUtf8(routine));
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    QByteArrayList acked;
    QByteArray out;
    const auto take = [&] {
        out += child.readAllStandardOutput();
        qsizetype end;
        // Only whole lines are taken: "ack a\nack" yields "a" and leaves "ack" until its newline
        // arrives.
        while ((end = out.indexOf('\n')) >= 0) {
            const QByteArray line = out.left(end);
            out.remove(0, end + 1);
            if (line.startsWith("ack "))
                acked.append(line.mid(4));
        }
    };
    if (!child.waitForStarted())
        return acked;
    QElapsedTimer clock;
    clock.start();
    while (acked.size() < acks && clock.elapsed() < limit.count() && child.state() == QProcess::Running) {
        child.waitForReadyRead(10);
        take();
    }
    killOutright(child);
    // This last reading can bring the list above the number of acks asked for.
    take();
    return acked;
}

} // namespace tv::test
