// A writer killed with SIGKILL in the middle of its work: the file must open clean, and every
// row must have its queue entry and every queue entry its row.
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <csignal>

namespace tv {
namespace {

constexpr auto kWriterFlag = "TALVORO_CRASH_WRITER";

// Runs only inside the child process.
TEST(OfflineCrashWriter, WritesUntilKilled)
{
    if (!qEnvironmentVariableIsSet(kWriterFlag))
        GTEST_SKIP() << "runs only as the crash test's child";
    test::installFakePlugins();
    AppContext context(qEnvironmentVariable("TALVORO_HOME"));
    auto& repo = OfflineRepository::instance();
    for (int i = 0; i < 1000000; ++i) {
        const QString id = QStringLiteral("c%1").arg(i);
        test::run(repo.insertLocal("customers", id, {{"business_id", "b1"}, {"name", "Customer"}, {"phone_number", "0300"}}));
        if (i % 3 == 0)
            test::run(repo.updateLocal("customers", id, {{"name", "Renamed"}}));
        if (i % 7 == 0)
            test::run(repo.deleteLocal("customers", id));
    }
}

TEST(OfflineCrashTest, AKilledWriterLeavesRowsAndQueueInStep)
{
    if (qEnvironmentVariableIsSet(kWriterFlag))
        GTEST_SKIP();
    QTemporaryDir home;
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(kWriterFlag, "1");
    env.insert("TALVORO_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=OfflineCrashWriter.WritesUntilKilled"});
    ASSERT_TRUE(child.waitForStarted());

    const QString file = home.path() + "/talvoro_offline.db";
    bool enough = false;
    for (int i = 0; i < 600 && !enough; ++i) {
        QThread::msleep(20);
        try {
            if (QFile::exists(file)) {
                SqliteConnection peek(file);
                enough = peek.hasTable("customers") && peek.scalar("SELECT COUNT(*) FROM customers").toInt() > 300;
            }
        } catch (const SqliteError&) {
        }
    }
    ASSERT_TRUE(enough) << "the writer did not get going";
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();

    auto c = OfflineDatabase::openFile(file);
    EXPECT_EQ(c->scalar("PRAGMA integrity_check").toString(), "ok");
    QSet<QString> rows, queued;
    for (const QVariantMap& r : c->query("SELECT id FROM customers"))
        rows.insert(r.value("id").toString());
    for (const QVariantMap& r : c->query("SELECT record_id FROM _sync_queue WHERE table_name = 'customers'"))
        queued.insert(r.value("record_id").toString());
    EXPECT_GT(rows.size(), 100) << "the writer had written a good part (deletes take some rows away again)";
    EXPECT_EQ(rows, queued) << "rows without a queue entry: " << (rows - queued).size() << ", entries without a row: " << (queued - rows).size();
}

} // namespace
} // namespace tv
