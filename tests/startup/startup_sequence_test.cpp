/*
 * Runs the start-up sequence with steps that merely record their names, to pin down their order,
 * what is deferred and what a failing step leaves behind. A Recorder supplies the steps.
 * runStartup goes through the first part and hands the rest to queueMicrotask, which stores it
 * until the test calls it and lets it settle. Failures are read from the shared notice log. The
 * last two tests run the standard steps instead, one of them with a database file that cannot be
 * opened.
 */
#include "core/offline/offline_database.h"
#include "core/utils/notice_log.h"
#include "startup/startup_sequence.h"
#include "support/test_app.h"

#include <stdexcept>

namespace tv {
namespace {

// Every step records its name; the names in `failing` throw instead.
struct Recorder {
    QStringList order;
    QSet<QString> failing;
    // The deferred part of the start-up, kept here so that a test can look at the order before it
    // runs.
    std::function<void()> queued;

    StartupSteps::Step step(const QString& name)
    {
        // The name is recorded before the throw, so a failing step still appears in `order`. The
        // lambda keeps a pointer to the Recorder, which therefore has to outlive the steps and the
        // deferred task.
        return [this, name] {
            order << name;
            if (failing.contains(name))
                throw std::runtime_error((name + " broke").toStdString());
        };
    }
    StartupSteps::AsyncStep async(const QString& name)
    {
        // The throw happens inside the coroutine, so it is kept in the task and comes out where
        // the task is awaited, not at the call. A coroutine lambda reads its captures through the
        // lambda object, which must stay alive until the task is done.
        return [this, name]() -> QCoro::Task<> {
            order << name;
            if (failing.contains(name))
                throw std::runtime_error((name + " broke").toStdString());
            co_return;
        };
    }
    StartupSteps::BusinessStep business(const QString& name)
    {
        // Records the id it was given, as in "staff:b1", which shows that the looked-up business
        // reached the step. These steps do not consult `failing`.
        return [this, name](QString id) -> QCoro::Task<> {
            order << name + ":" + id;
            co_return;
        };
    }

    StartupSteps steps()
    {
        StartupSteps s;
        s.ensureBinding = step("binding");
        s.installFrameworkHook = step("frameworkHook");
        s.installPlatformHook = step("platformHook");
        s.installErrorView = step("errorView");
        s.initBackend = async("backend");
        s.initSqliteFactory = step("sqlite");
        s.preloadAdminCache = async("admin");
        s.preloadDeviceRole = async("role");
        s.startRoot = step("root");
        // Stores the task instead of running it, and leaves "queued" in the order to mark where
        // the deferred part begins.
        s.queueMicrotask = [this](std::function<void()> fn) {
            order << "queued";
            queued = std::move(fn);
        };
        s.openDatabase = async("database");
        s.initConnectivity = async("connectivity");
        s.initSyncEngine = step("sync");
        s.initPushReceiver = async("push");
        s.initProductImages = async("images");
        s.initExpenses = async("expenses");
        s.initBusinessLogos = async("logos");
        // The three business steps receive the id returned here. When the lookup throws there is
        // no id to give them.
        s.activeBusinessId = [this]() -> QCoro::Task<QString> {
            order << "business";
            if (failing.contains("business"))
                throw std::runtime_error("lookup broke");
            co_return QStringLiteral("b1");
        };
        s.initCategories = business("categories");
        s.initStaff = business("staff");
        s.initSalarySlips = business("slips");
        s.initCloudMirror = async("mirror");
        return s;
    }

    void runAll()
    {
        test::run(runStartup(steps()));
        ASSERT_TRUE(queued) << "the deferred task was queued";
        // Starting the task is not enough, since its steps are asynchronous; settle() lets them
        // finish before a test reads the order.
        queued();
        test::settle();
    }
};

// The full order of a start-up without failures. Names up to "root" are recorded before runStartup
// returns, and those after "queued" belong to the deferred task.
const QStringList kAll{"binding", "frameworkHook", "platformHook", "errorView", "backend", "sqlite", "admin", "role", "root",
                       "queued", "database", "connectivity", "sync", "push", "images", "expenses", "logos", "business",
                       "categories:b1", "staff:b1", "slips:b1", "mirror"};

class StartupTest : public test::AppTest {};

TEST_F(StartupTest, RunsEveryStepInOrderAndDefersTheRest)
{
    Recorder r;
    test::run(runStartup(r.steps()));
    EXPECT_EQ(r.order.last(), "queued") << "main returns before the deferred task runs";
    r.queued();
    test::settle();
    EXPECT_EQ(r.order, kAll);
    EXPECT_TRUE(notice_log::recent().isEmpty());
}

struct FailureCase {
    const char* step;
    const char* notice;
    QStringList skipped;
};

// Breaks one step at a time and expects the rest to run. Two failures take others with them:
// connectivity skips the sync engine, and the business lookup skips the three steps that need its
// id and the mirror. Images and logos report under the same notice text.
TEST_F(StartupTest, EachFailingStepLogsItsNoticeAndTheNextRuns)
{
    const FailureCase cases[] = {
        {"backend", "Backend client initialization notice: backend broke", {}},
        {"sqlite", "Desktop SQLite init error: sqlite broke", {}},
        {"admin", "Admin cache preload notice: admin broke", {}},
        {"role", "Device role preload notice: role broke", {}},
        {"database", "Database Initialization error: database broke", {}},
        {"connectivity", "Connectivity/Sync initialization error: connectivity broke", {"sync"}},
        {"images", "Storage parallel init error: images broke", {}},
        {"logos", "Storage parallel init error: logos broke", {}},
        {"business", "Staff/Category storage init error: lookup broke", {"categories:b1", "staff:b1", "slips:b1", "mirror"}},
    };
    for (const auto& c : cases) {
        // The log outlives a Recorder, so without this the notices of earlier cases would still be
        // in it.
        notice_log::clear();
        Recorder r;
        r.failing.insert(QString::fromLatin1(c.step));
        r.runAll();
        // The failing step itself stays in the expected order, because it records its name before
        // it throws.
        QStringList expected = kAll;
        for (const QString& s : c.skipped)
            expected.removeAll(s);
        EXPECT_EQ(r.order, expected) << c.step;
        EXPECT_EQ(notice_log::recent(), QStringList{QString::fromLatin1(c.notice)}) << c.step;
    }
}

// A failing push skips nothing, but unlike the cases above it has no notice of its own: it is
// logged as a caught platform error.
TEST_F(StartupTest, PushFailureAfterTheCallReachesThePlatformHook)
{
    Recorder r;
    r.failing.insert("push");
    r.runAll();
    EXPECT_EQ(r.order, kAll);
    ASSERT_EQ(notice_log::recent().size(), 1);
    EXPECT_TRUE(notice_log::recent().first().startsWith("Caught platform error: push broke"));
}

TEST_F(StartupTest, TheStandardStepsStartTheRealServices)
{
    StartupSteps s = StartupSteps::standard();
    std::function<void()> queued;
    s.queueMicrotask = [&](std::function<void()> fn) { queued = std::move(fn); };
    // Left empty, so that this start-up installs no platform hook of its own in the test process.
    s.installPlatformHook = nullptr;
    test::run(runStartup(s));
    ASSERT_TRUE(queued);
    queued();
    test::settle();
    for (const QString& line : notice_log::recent())
        EXPECT_FALSE(line.contains("error", Qt::CaseInsensitive) || line.contains("notice", Qt::CaseInsensitive)) << line.toStdString();
    // The database is opened in the deferred part, so the file shows that this part ran with the
    // real services.
    EXPECT_TRUE(QFile::exists(home() + "/talvoro_offline.db"));
}

TEST_F(StartupTest, AnUnopenableDatabaseFallsBackVisiblyAndTheRestRuns)
{
    ASSERT_TRUE(QDir().mkpath(home() + "/talvoro_offline.db"));  // a folder where the file should be
    StartupSteps s = StartupSteps::standard();
    std::function<void()> queued;
    s.queueMicrotask = [&](std::function<void()> fn) { queued = std::move(fn); };
    s.installPlatformHook = nullptr;
    bool mirror = false;
    // The mirror is the last step of the sequence, so this flag shows that the start-up went on to
    // its end after the database failed to open.
    s.initCloudMirror = [&]() -> QCoro::Task<> { mirror = true; co_return; };
    test::run(runStartup(s));
    queued();
    test::settle();
    EXPECT_EQ(notice_log::withPrefix("OfflineDatabase _initDatabase error, trying fallback: ").size(), 1);
    // The fallback database works but keeps nothing on disk, which is why a warning must be there
    // for the user as well as a line in the log.
    EXPECT_FALSE(OfflineDatabase::instance().isPersistent());
    EXPECT_TRUE(OfflineDatabase::instance().warning().startsWith("Changes are not being saved: "));
    EXPECT_EQ(notice_log::withPrefix("OfflineDatabase notice: Changes are not being saved: ").size(), 1);
    EXPECT_TRUE(mirror);
}

} // namespace
} // namespace tv
