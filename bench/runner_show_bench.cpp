// The desktop program's show step, as a user starts it: the real program, each start on a fresh
// data folder, measured from the start of the process to its window's first paint, against the
// moment the application said its first page was in. The window must follow the first frame
// promptly, and the fallback wait must never be what shows it.
#include "bench_rounds.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace tv::bench;

namespace {

constexpr int kStarts = 10;

long long showBenchNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double msBetween(long long fromNs, long long toNs)
{
    return double(toNs - fromNs) / 1e6;
}

struct ShowStart {
    bool ok = false;
    QString failure;
    bool byTimeout = false;
    double startToFirstFrame = 0;
    double startToVisible = 0;
    double showAfterFirstFrame = 0;
};

ShowStart startOnce(const QString& program)
{
    ShowStart out;
    QTemporaryDir home;
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TALVORO_HOME", home.path());
    env.insert("TALVORO_SECURE_STORE", "file");
    env.insert("TALVORO_SHOW_TRACE", "1");
    // Past the latest moment, so a window shown by the wait running out is seen as such.
    env.insert("TALVORO_EXIT_AFTER_MS", "2500");
    p.setProcessEnvironment(env);
    const long long startNs = showBenchNowNs();
    p.start(program);
    if (!p.waitForFinished(60'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        out.failure = QStringLiteral("the program did not end cleanly (exit code %1)").arg(p.exitCode());
        return out;
    }
    static const QRegularExpression line(
        QStringLiteral(R"(talvoro-show: cause=(\w+) wait=(-?\d+) firstFrame=(-?\d+) shown=(-?\d+) painted=(-?\d+))"));
    const auto m = line.match(QString::fromUtf8(p.readAllStandardError()));
    if (!m.hasMatch()) {
        out.failure = QStringLiteral("the program reported no shown window");
        return out;
    }
    const long long firstFrameNs = m.captured(3).toLongLong();
    const long long paintedNs = m.captured(5).toLongLong();
    out.ok = true;
    out.byTimeout = m.captured(1) != QLatin1String("firstFrame");
    out.startToVisible = msBetween(startNs, paintedNs);
    if (!out.byTimeout) {
        out.startToFirstFrame = msBetween(startNs, firstFrameNs);
        out.showAfterFirstFrame = msBetween(firstFrameNs, paintedNs);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString program = QStringLiteral(TALVORO_BIN_DIR "/talvoro");
    std::printf("runner_show_bench: %d starts of %s, each on a fresh data folder (%s)\n", kStarts, qPrintable(program),
                qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")) : "offscreen");
    Rounds rounds;
    int byTimeout = 0;
    int failed = 0;
    for (int i = 0; i < kStarts; ++i) {
        const ShowStart s = startOnce(program);
        if (!s.ok) {
            ++failed;
            std::printf("  start %d failed: %s\n", i + 1, qPrintable(s.failure));
            continue;
        }
        rounds.record("visible", s.startToVisible);
        if (s.byTimeout) {
            ++byTimeout;
            continue;
        }
        rounds.record("frame", s.startToFirstFrame);
        rounds.record("after", s.showAfterFirstFrame);
    }
    if (rounds.spread("after").rounds > 0) {
        printGoalFigure("show after first frame", rounds.spread("after"), "\u2264 50 ms");
        printGoalFigure("  start to the first frame", rounds.spread("frame"), "(the yardstick)");
    }
    if (rounds.spread("visible").rounds > 0)
        printGoalFigure("start to visible window", rounds.spread("visible"), "\u2264 the first frame + 50 ms");
    std::printf("  %-46s %d of %d starts %-33s goal none\n", "shown by the 2 s timeout", byTimeout, kStarts - failed, "");
    if (failed > 0)
        std::printf("  %d of %d starts failed and give no figure\n", failed, kStarts);
    return failed > 0 ? EXIT_FAILURE : EXIT_SUCCESS;
}
