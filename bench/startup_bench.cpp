// A signed-in start of a big shop's PC: 100,000 products, 8,000 customers, 2,000 suppliers,
// 200,000 ledger entries and 200,000 bills with 600,000 lines in the local file (big_shop_seed.h),
// its business owned by the owner whose session with a PIN is in the data folder, as a start finds
// them. The shop is seeded once, and once more at a tenth of its size; each round copies the
// seeded folders afresh and starts fresh processes:
//  - a bare Qt window (startup_bench_window), until its first frame is out; it then opens the
//    same database file and stays open;
//  - the application's real start (this program with --app: the runner's window, the native
//    plugins, the application's entry point), until the first frame of the PIN screen is out;
//    the PIN is then typed on its keypad, the first frame of the home ("/dashboard") waited for,
//    and then the frames of the home's figures until each shows the shop's own;
//  - the same start on the shop a tenth its size.
// Times run from just before the process is started to when its frame is out (the event loop
// turned after the paint, so the window's backing store has been flushed). Resident memory
// (VmRSS) and the CPU time used (utime + stime) are read 10 s after each start. The application's
// run also counts the statements that read a big table before the PIN screen's first frame
// (SQLite's trace, on every connection) and the GUI thread's longest stall from that frame on.
// Figures are the min and median of the rounds beside their goals, never checked; a round whose
// work failed prints FAILED and the bench ends 1.
// For profiling: with TALVORO_STARTUP_BENCH_KEEP=<dir> the seeded folders are kept in <dir> and
// reused by later runs of the same seed into the same layout (kept_seed.h); `startup_bench --round`
// then only copies the big shop afresh into <dir>/round and prints how to start the application
// once on it (`startup_bench --app`).
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "big_shop_seed.h"
#include "gui_gap_watch.h"
#include "kept_seed.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/platform/desktop/desktop_secure_storage_plugin.h"
#include "core/platform/linux/register_linux_plugins.h"
#include "core/routing/router_provider.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/services/business_service.h"
#include "core/widgets/elided_label.h"
#include "features/auth/models/user_profile.h"
#include "features/auth/screens/pin_unlock_screen.h"
#include "host_application.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <unistd.h>

extern "C" int talvoro_app_main(QWidget* window, int argc, const char* const* argv, void (*firstFrame)(void*),
                                void* context);

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRounds = 5;
constexpr int kMemoryAfterMs = 10'000;
constexpr int kFrameLimitMs = 60'000;
const QString kShop = QStringLiteral("b0000000-0000-4000-8000-0000000000a5");
const QString kPin = QStringLiteral("2468");
const QString kOwner = QStringLiteral("7b3c9a52-4e1d-4f6a-9c1b-2d8e5f7a0c31");
// Typed this long after the PIN screen shows, as a person would start typing.
constexpr int kTypeAfterMs = 300;

long long monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

void say(const char* kind, const char* name, long long value)
{
    std::printf("@%s %s %lld\n", kind, name, value);
    std::fflush(stdout);
}

// ---- The application's process -------------------------------------------------------------

// Set at the PIN screen's first frame; until then every read of a big table is counted.
std::atomic<bool> g_lockShown{false};
std::atomic<int> g_bigReads{0};

// A statement begun before that frame that names a big table counts as its read once it has
// stepped through more than a handful of rows: a guard that probes one row ("NOT EXISTS (SELECT 1
// FROM invoices)") is not one, and a scan that ends after the frame still is.
constexpr int kBigReadSteps = 1000;
std::mutex g_begunLock;
std::unordered_set<sqlite3_stmt*> g_begunBeforeLock;

int traceStatement(unsigned event, void*, void* p, void*)
{
    auto* statement = static_cast<sqlite3_stmt*>(p);
    if (event == SQLITE_TRACE_STMT) {
        if (!g_lockShown.load(std::memory_order_relaxed)) {
            const std::lock_guard hold(g_begunLock);
            g_begunBeforeLock.insert(statement);
        }
        return 0;
    }
    {
        const std::lock_guard hold(g_begunLock);
        if (!g_begunBeforeLock.erase(statement))
            return 0;
    }
    const int steps = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 0);
    if (steps <= kBigReadSteps)
        return 0;
    thread_local const QRegularExpression bigTable(
        QStringLiteral("\\b(FROM|JOIN)\\s+(products|transactions|invoices|invoice_items|customers|suppliers|cash_entries|stock_movements)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QString sql = QString::fromUtf8(sqlite3_sql(statement));
    if (bigTable.match(sql).hasMatch()) {
        ++g_bigReads;
        std::fprintf(stderr, "startup_bench: read before the PIN screen's first frame (%d steps): %s\n", steps, qPrintable(sql.left(160)));
    }
    return 0;
}

int watchConnection(sqlite3* db, char**, const void*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, traceStatement, nullptr);
    return SQLITE_OK;
}

bool within(QObject* object, const char* name)
{
    for (QObject* o = object; o; o = o->parent())
        if (o->objectName() == QLatin1String(name))
            return true;
    return false;
}

// The home's figures the seeded shop has none of zero, each by its label's name: the money cards
// and the count of customers, which also tells whose books the home shows.
constexpr const char* kFigures[] = {"moneyAmount_receivable", "moneyAmount_payable", "moneyAmount_todayDebits", "moneyAmount_todaySales",
                                    "quickValue_parties"};
constexpr const char* kParties = "quickValue_parties";

// What a figure's label shows: nothing yet, a loading sign, a zero, or a figure.
enum class Shown { nothing, loading, zero, figure };

Shown shownBy(const QString& text)
{
    QString digits;
    for (QChar ch : text)
        if (ch.isDigit())
            digits += ch;
    if (digits.isEmpty())
        return text.trimmed().isEmpty() ? Shown::nothing : Shown::loading;
    return digits.count(QLatin1Char('0')) == digits.size() ? Shown::zero : Shown::figure;
}

QString labelText(QWidget* label)
{
    if (auto* elided = qobject_cast<ElidedLabel*>(label))
        return elided->fullText();
    if (auto* plain = qobject_cast<QLabel*>(label))
        return plain->text();
    return {};
}

// Marks the first frame of the PIN screen and of the home, types the PIN in between, and then
// marks the frame in which the last of the home's figures came in.
class StartWatch : public QObject {
public:
    explicit StartWatch(QWidget& window) : m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return QObject::eventFilter(watched, event);
        if (!m_splash && within(watched, "SplashScreen")) {
            m_splash = true;
            QTimer::singleShot(0, this, [] { say("mark", "splash", monotonicNs()); });
        } else if (!m_lock && within(watched, "PinUnlockScreen")) {
            m_lock = true;
            QTimer::singleShot(0, this, [this] {
                g_lockShown = true;
                say("mark", "lock", monotonicNs());
                say("value", "reads", g_bigReads.load());
                m_stalls.emplace(4);
                QTimer::singleShot(kTypeAfterMs, this, [this] { typePin(); });
            });
        } else if (m_typed && !m_home && within(watched, "dashboardScreen")) {
            m_home = true;
            QTimer::singleShot(0, this, [] { say("mark", "dashboard", monotonicNs()); });
            connect(&m_poll, &QTimer::timeout, this, [this] { checkFigures(); });
            m_poll.start(5);
        }
        if (m_home && !m_figuresIn)
            checkFigures();
        return QObject::eventFilter(watched, event);
    }
    void reportStalls()
    {
        if (m_stalls)
            say("value", "stall_us", (long long)(m_stalls->stop() * 1000));
    }

private:
    // A figure counts as in once its label shows a figure; a zero shown before it is noted.
    // Looked at on every frame and every few milliseconds, since a label out of sight paints not.
    void checkFigures()
    {
        for (const char* figure : kFigures) {
            const QString name = QLatin1String(figure);
            if (m_in.contains(name))
                continue;
            const QString text = labelText(m_window.findChild<QWidget*>(name));
            const Shown shown = shownBy(text);
            if (shown == Shown::zero)
                m_zeroShown.insert(name);
            if (shown != Shown::figure)
                continue;
            m_in.insert(name);
            if (name == QLatin1String(kParties))
                m_parties = text;
        }
        if (m_in.size() < qsizetype(std::size(kFigures)))
            return;
        m_figuresIn = true;
        m_poll.stop();
        QTimer::singleShot(0, this, [this] {
            // The values first: the bench stops reading once the last mark is in.
            say("value", "zeros", m_zeroShown.size());
            QString digits = m_parties;
            digits.removeIf([](QChar ch) { return !ch.isDigit(); });
            say("value", "parties", digits.toLongLong());
            say("mark", "figures", monotonicNs());
        });
    }

    void typePin()
    {
        auto* lock = m_window.findChild<PinUnlockScreen*>();
        if (!lock) {
            std::printf("@failed the PIN screen went away before the PIN was typed\n");
            std::fflush(stdout);
            return;
        }
        m_typed = true;
        for (QChar digit : kPin)
            lock->keypadPress(digit.digitValue());
        say("mark", "typed", monotonicNs());
    }

    QWidget& m_window;
    bool m_splash = false;
    bool m_lock = false;
    bool m_typed = false;
    bool m_home = false;
    bool m_figuresIn = false;
    QSet<QString> m_in;
    QSet<QString> m_zeroShown;
    QString m_parties;
    QTimer m_poll;
    std::optional<GuiGapWatch> m_stalls;
};

int runApplication(int argc, char** argv)
{
    say("mark", "main", monotonicNs());
    tv::readLocalTimeZoneOnce();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(watchConnection));
    tv::HostApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Talvoro - Professional Business Accounting"));
    window.resize(1366, 768);
    tv::registerLinuxPlugins();
    StartWatch watch(window);
    app.installEventFilter(&watch);
    if (talvoro_app_main(&window, 0, nullptr, nullptr, nullptr) != 0) {
        std::printf("@failed the application could not start\n");
        return 1;
    }
    say("mark", "entry", monotonicNs());
    QObject::connect(&routerProvider(), &AppRouter::stackChanged, &watch, [] {
        static bool routed = false;
        if (!routed && routerProvider().location() == QLatin1String("/pin-unlock")) {
            routed = true;
            say("mark", "routed", monotonicNs());
        }
    });
    QTimer::singleShot(0, &window, [&window] { window.show(); });
    // The bench closes its end of the input to close the window, as a person would: the next
    // start then finds the file closed cleanly.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            window.close();
            app.quit();
        }
    });
    // Reported before the parent reads the memory and ends the process.
    QTimer::singleShot(kMemoryAfterMs - 1000, &window, [&watch] { watch.reportStalls(); });
    return app.exec();
}

// ---- The bench -----------------------------------------------------------------------------

// The shop's data folder as a start finds it: the file with the books whose schema the
// application made, the business the owner signed in to last, and the owner's session with a PIN
// in the secure store's file.
std::optional<QString> seedShop(const QString& home, big_shop::Size size)
{
    {
        AppContext context(home);
        QCoro::waitFor(OfflineDatabase::instance().database());
        SqliteConnection& c = OfflineDatabase::instance().connection();
        if (std::optional<QString> failed = big_shop::seed(c, kShop, kOwner, size, QDateTime::currentDateTime()))
            return failed;
        // Under the owner's own keys: a business stored while nobody is signed in is nobody's.
        QCoro::waitFor(BusinessService::instance().setActiveBusinessId(kShop, kOwner));
        c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    DesktopSecureStoragePlugin secrets(home);
    const UserProfile owner{.id = kOwner, .fullName = QStringLiteral("Ali Raza"), .email = QStringLiteral("ali@bazaar.pk")};
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("user_session"), QString::fromUtf8(QJsonDocument(owner.toJson()).toJson(QJsonDocument::Compact))},
        {QStringLiteral("pin_enabled"), QStringLiteral("true")},
        {QStringLiteral("user_pin_hash"), QuarnMtdShield::hashPinMemoryHard(kPin)},
    };
    for (const auto& [key, value] : values)
        if (!QCoro::waitFor(secrets.write(key, value)).ok())
            return QStringLiteral("the session could not be stored");
    return std::nullopt;
}

// A round's folder made a copy of the seeded one, so every start finds the file as seeded and as
// the seeding closed it.
bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir(to).removeRecursively() || !QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(source, target))
            return false;
        // As it was left: the application tells a file written since its last close by its time.
        QFile copied(target);
        if (!it.fileInfo().isDir() && (!copied.open(QIODevice::ReadWrite) || !copied.setFileTime(it.fileInfo().lastModified(), QFileDevice::FileModificationTime)))
            return false;
    }
    return true;
}

struct ChildRun {
    std::map<std::string, double> marksMs; // from just before the start
    std::map<std::string, long long> values;
    double rssMb = 0;
    double cpuS = 0; // utime + stime at the same moment
    QString failure;
};

double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// CPU seconds the process has used, its own threads' user and system time.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The name in parentheses may hold spaces; fields count from after its closing one (state is
    // the 3rd field, utime the 14th and stime the 15th).
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// Starts the program, collects its marks until all of `wanted` came, reads its memory and CPU
// time 10 s after the start, then ends it.
ChildRun runChild(const QString& program, const QStringList& args, const QProcessEnvironment& env, const QStringList& wanted)
{
    ChildRun run;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardErrorFile(QDir::temp().filePath(QStringLiteral("startup_bench_child.log")));
    const long long started = monotonicNs();
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        run.failure = QStringLiteral("%1 did not start").arg(program);
        return run;
    }
    QByteArray pending;
    const auto elapsedMs = [&] { return double(monotonicNs() - started) / 1e6; };
    const auto haveAll = [&] {
        for (const QString& w : wanted)
            if (!run.marksMs.count(w.toStdString()))
                return false;
        return true;
    };
    while (run.failure.isEmpty()) {
        p.waitForReadyRead(20);
        pending += p.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (words.value(0) == "@mark" && words.size() == 3)
                run.marksMs[words[1].toStdString()] = double(words[2].toLongLong() - started) / 1e6;
            else if (words.value(0) == "@value" && words.size() == 3)
                run.values[words[1].toStdString()] = words[2].toLongLong();
            else if (words.value(0) == "@failed")
                run.failure = QString::fromUtf8(words.mid(1).join(' '));
        }
        if (p.state() == QProcess::NotRunning && run.failure.isEmpty())
            run.failure = QStringLiteral("%1 ended early (exit %2)").arg(program).arg(p.exitCode());
        if (elapsedMs() >= kMemoryAfterMs && run.rssMb == 0 && run.failure.isEmpty()) {
            run.cpuS = cpuSeconds(p.processId());
            run.rssMb = residentMb(p.processId());
        }
        if (run.rssMb > 0 && haveAll())
            break;
        if (elapsedMs() > kFrameLimitMs && run.failure.isEmpty()) {
            // Figures that never came in are a figure of the start, not a failure of the bench.
            if (run.rssMb > 0 && run.marksMs.count("dashboard") && !run.marksMs.count("figures") && wanted.contains(QStringLiteral("figures"))) {
                run.marksMs["figures"] = elapsedMs();
                run.values["figures_late"] = 1;
                if (haveAll())
                    break;
            }
            run.failure = QStringLiteral("%1 showed no %2 within %3 s").arg(program, wanted.join('/')).arg(kFrameLimitMs / 1000);
        }
    }
    // The application closes when its input ends; the bare window is ended.
    p.closeWriteChannel();
    if (!p.waitForFinished(program == QCoreApplication::applicationFilePath() ? 5000 : 0))
        p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    return run;
}

void printRatio(const char* figure, const Spread& subject, const Spread& base, const char* goal)
{
    std::printf("  %-46s %.2fx median, %.2fx min %-22s goal %s\n", figure, subject.median / base.median, subject.min / base.min, "", goal);
}

const QStringList kAppMarks{QStringLiteral("main"),  QStringLiteral("entry"), QStringLiteral("splash"),    QStringLiteral("routed"),
                            QStringLiteral("lock"),  QStringLiteral("typed"), QStringLiteral("dashboard"), QStringLiteral("figures")};

// Where a start failed, or whose books it showed when they were not the seeded shop's.
QString failureOf(const ChildRun& run, const big_shop::Size& size, bool app)
{
    if (!run.failure.isEmpty() || !app || run.values.count("figures_late"))
        return run.failure;
    const long long parties = run.values.count("parties") ? run.values.at("parties") : -1;
    if (parties != size.customers)
        return QStringLiteral("the home showed %1 customers, not the seeded shop's %2: the start opened another business").arg(parties).arg(size.customers);
    return {};
}

// Raised whenever what seedShop() or big_shop::seed() writes changes: a kept folder seeded by an
// earlier one is seeded again. The layout of the file is part of the mark by itself.
constexpr int kSeedVersion = 2;

// Seeds the folder, or finds it seeded by an earlier run of this version when it is kept.
std::optional<QString> seededFolder(const QString& folder, big_shop::Size size, const QByteArray& version, bool kept)
{
    if (kept && kept_seed::isCurrent(folder, version))
        return std::nullopt;
    if (kept && QDir(folder).exists())
        std::printf("startup_bench: %s was seeded by another version of the seed or layout; seeding it again\n", qPrintable(folder));
    if (!QDir(folder).removeRecursively())
        return QStringLiteral("the kept folder %1 could not be emptied").arg(folder);
    if (std::optional<QString> failed = seedShop(folder, size))
        return failed;
    if (kept && !kept_seed::mark(folder, version))
        return QStringLiteral("the mark of %1 could not be written").arg(folder);
    return std::nullopt;
}

int runBench(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALVORO_SECURE_STORE", "file");
    const bool roundOnly = argc > 1 && QByteArray(argv[1]) == "--round";
    QApplication app(argc, argv);
    test::installFakePlugins();
    registerSyncedTables();
    const QString keep = qEnvironmentVariable("TALVORO_STARTUP_BENCH_KEEP");
    if (roundOnly && keep.isEmpty()) {
        std::printf("FAILED: --round needs TALVORO_STARTUP_BENCH_KEEP=<dir>\n");
        return 1;
    }
    QTemporaryDir temporary(QDir::homePath() + QStringLiteral("/.cache/talvoro-startup-bench-XXXXXX"));
    if (!keep.isEmpty() && !QDir().mkpath(keep)) {
        std::printf("FAILED: the kept folder %s could not be made\n", qPrintable(keep));
        return 1;
    }
    const QDir work(keep.isEmpty() ? temporary.path() : keep);
    const big_shop::Size big = big_shop::kShop;
    const big_shop::Size small = big.scaled(10);
    std::printf("startup_bench: a signed-in start with %d products, %d customers, %d suppliers, %d ledger entries and %d bills of %d lines, "
                "and of a shop a tenth its size, %d rounds of fresh processes\n",
                big.products, big.customers, big.suppliers, big.entries, big.bills, big.lines(), kRounds);
    const QString seededBig = work.filePath(QStringLiteral("seeded-shop"));
    const QString seededSmall = work.filePath(QStringLiteral("seeded-tenth"));
    const QByteArray version = kept_seed::versionOf(kSeedVersion);
    for (const auto& [folder, size] : {std::pair{seededBig, big}, std::pair{seededSmall, small}})
        if (const std::optional<QString> failed = seededFolder(folder, size, version, !keep.isEmpty())) {
            std::printf("FAILED: %s\n", qPrintable(*failed));
            return 1;
        }
    const QString home = work.filePath(QStringLiteral("round"));
    const QString database = QDir(home).filePath(QStringLiteral("talvoro_offline.db"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TALVORO_HOME"), home);
    env.insert(QStringLiteral("TALVORO_SECURE_STORE"), QStringLiteral("file"));
    // The application finds its fonts in the data folder beside the program, as the runner's.
    const QString data = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    if (!QFileInfo::exists(data) && !QFile::link(QStringLiteral(TALVORO_BIN_DIR "/data"), data)) {
        std::printf("FAILED: the application's data folder could not be linked beside the bench\n");
        return 1;
    }
    const QString self = QCoreApplication::applicationFilePath();
    const QString window = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("startup_bench_window"));
    if (roundOnly) {
        if (!copyFolder(seededBig, home)) {
            std::printf("FAILED: the seeded folder could not be copied to %s\n", qPrintable(home));
            return 1;
        }
        std::printf("start the application once on it; it ends when its input closes:\n"
                    "  sleep 12 | QT_QPA_PLATFORM=offscreen TALVORO_SECURE_STORE=file TALVORO_HOME=%s %s --app\n",
                    qPrintable(home), qPrintable(self));
        return 0;
    }

    Rounds bare;
    Rounds start;
    Rounds tenth;
    for (int round = 0; round < kRounds; ++round) {
        const auto fresh = [&](const QString& seeded) {
            if (!copyFolder(seeded, home) || !QFile::exists(database)) {
                std::printf("FAILED: round %d: the seeded folder could not be copied to %s\n", round + 1, qPrintable(home));
                return false;
            }
            return true;
        };
        if (!fresh(seededBig))
            return 1;
        const ChildRun w = runChild(window, {database}, env, {QStringLiteral("window")});
        const ChildRun a = runChild(self, {QStringLiteral("--app")}, env, kAppMarks);
        if (!fresh(seededSmall))
            return 1;
        const ChildRun t = runChild(self, {QStringLiteral("--app")}, env, kAppMarks);
        for (const auto& [r, size, isApp] : {std::tuple{&w, big, false}, std::tuple{&a, big, true}, std::tuple{&t, small, true}})
            if (const QString failed = failureOf(*r, size, isApp); !failed.isEmpty()) {
                std::printf("FAILED: round %d: %s\n", round + 1, qPrintable(failed));
                return 1;
            }
        bare.record("frame", w.marksMs.at("window"));
        bare.record("rss", w.rssMb);
        const double lock = a.marksMs.at("lock");
        const double unlock = a.marksMs.at("dashboard") - a.marksMs.at("typed");
        start.record("main", a.marksMs.at("main"));
        start.record("entry", a.marksMs.at("entry") - a.marksMs.at("main"));
        start.record("splash", a.marksMs.at("splash"));
        start.record("routed", a.marksMs.at("routed") - a.marksMs.at("splash"));
        start.record("painted", lock - a.marksMs.at("routed"));
        start.record("lock", lock);
        start.record("unlock", unlock);
        start.record("home", lock + unlock);
        start.record("figures", a.marksMs.at("figures") - a.marksMs.at("dashboard"));
        start.record("zeros", double(a.values.count("zeros") ? a.values.at("zeros") : -1));
        start.record("late", double(a.values.count("figures_late")));
        start.record("rss", a.rssMb);
        start.record("cpu", a.cpuS);
        start.record("reads", double(a.values.count("reads") ? a.values.at("reads") : -1));
        start.record("stall", double(a.values.count("stall_us") ? a.values.at("stall_us") : -1000) / 1000);
        tenth.record("rss", t.rssMb);
        tenth.record("cpu", t.cpuS);
    }
    std::printf("bare Qt window process\n");
    printGoalFigure("start to first frame", bare.spread("frame"), "(the yardstick)");
    std::printf("  %-46s %.1f MB median (%.1f min)\n", "resident memory 10 s after start, file open", bare.spread("rss").median, bare.spread("rss").min);
    std::printf("signed-in start of the application\n");
    printGoalFigure("start to the PIN screen's first frame", start.spread("lock"), "\u2264 2\u00D7 the bare window's first frame");
    printRatio("  that against the bare window", start.spread("lock"), bare.spread("frame"), "\u2264 2\u00D7");
    std::printf("  where that time goes:\n");
    printGoalFigure("  start to main() (loading the libraries)", start.spread("main"), "");
    printGoalFigure("  main() to the entry point's return", start.spread("entry"), "");
    printGoalFigure("  start to the splash's first frame", start.spread("splash"), "");
    printGoalFigure("  splash frame to the route to the PIN screen", start.spread("routed"), "");
    printGoalFigure("  that route to the PIN screen's first frame", start.spread("painted"), "");
    printGoalFigure("PIN typed to the home's first frame", start.spread("unlock"), "(what the unlock adds)");
    printGoalFigure("start to the home's first frame, less typing", start.spread("home"), "(no goal of its own)");
    printGoalFigure("home's figures after the home's first frame", start.spread("figures"), "< 100 ms");
    if (const Spread late = start.spread("late"); late.max > 0)
        std::printf("    in some rounds not all came in within %d s of the start: those count as that long\n", kFrameLimitMs / 1000);
    std::printf("  %-46s %.0f median (%.0f max) of %zu figures                  goal 0: no zero shown for a figure not yet read\n",
                "  figures that showed a zero before their own", start.spread("zeros").median, start.spread("zeros").max, std::size(kFigures));
    std::printf("  %-46s %.0f median (%.0f max)                              goal 0\n", "big-table reads before the PIN screen's frame",
                start.spread("reads").median, start.spread("reads").max);
    printGoalFigure("GUI thread's longest stall, PIN frame to 9 s", start.spread("stall"), "< 50 ms");
    std::printf("  %-46s %.2f s median (%.2f to %.2f)                   goal \u2264 1 s\n", "CPU used in the first 10 s (utime + stime)",
                start.spread("cpu").median, start.spread("cpu").min, start.spread("cpu").max);
    std::printf("  %-46s %.1f MB median (%.1f min)\n", "resident memory 10 s after start", start.spread("rss").median, start.spread("rss").min);
    printRatio("  that against the bare window", start.spread("rss"), bare.spread("rss"), "\u2264 3\u00D7");
    std::printf("the same start on the shop a tenth its size\n");
    std::printf("  %-46s %.1f MB median (%.1f min)\n", "resident memory 10 s after start", tenth.spread("rss").median, tenth.spread("rss").min);
    std::printf("  %-46s %.2f s median\n", "CPU used in the first 10 s (utime + stime)", tenth.spread("cpu").median);
    printRatio("the big shop's memory against the tenth's", start.spread("rss"), tenth.spread("rss"), "\u2264 1.2\u00D7");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--app")
        return runApplication(argc, argv);
    return runBench(argc, argv);
}
