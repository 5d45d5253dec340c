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

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <csignal>
#include <cstdio>

namespace tv {
namespace {

constexpr auto kWriterFlag = "TALVORO_CRASH_WRITER";

// Runs only inside the child process: writes from its start index until it is killed, telling
// the parent each index whose writes all returned.
TEST(OfflineCrashWriter, WritesUntilKilled)
{
    if (!qEnvironmentVariableIsSet(kWriterFlag))
        GTEST_SKIP() << "runs only as the crash test's child";
    test::installFakePlugins();
    AppContext context(qEnvironmentVariable("TALVORO_HOME"));
    auto& repo = OfflineRepository::instance();
    const int from = qEnvironmentVariableIntValue("TALVORO_CRASH_FROM");
    for (int i = from; i < from + 1000000; ++i) {
        const QString id = QStringLiteral("c%1").arg(i);
        bool ok = test::run(repo.insertLocal("customers", id, {{"business_id", "b1"}, {"name", "Customer"}, {"phone_number", "0300"}}));
        if (i % 3 == 0)
            ok = ok && test::run(repo.updateLocal("customers", id, {{"name", "Renamed"}}));
        if (i % 7 == 0)
            ok = ok && test::run(repo.deleteLocal("customers", id));
        if (ok) {
            std::printf("ack %d\n", i);
            std::fflush(stdout);
        }
    }
}

struct Acknowledged {
    int first = 0;
    int last = -1;
};

// One writer run, killed once it has written a good part.
Acknowledged writeAndKill(const QString& home, int from)
{
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(kWriterFlag, "1");
    env.remove("GTEST_TOTAL_SHARDS");
    env.remove("GTEST_SHARD_INDEX");
    env.insert("TALVORO_HOME", home);
    env.insert("TALVORO_CRASH_FROM", QString::number(from));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=OfflineCrashWriter.WritesUntilKilled"});
    EXPECT_TRUE(child.waitForStarted());
    Acknowledged acked{from, from - 1};
    QByteArray out;
    for (int i = 0; i < 1500 && acked.last < from + 300; ++i) {
        child.waitForReadyRead(20);
        out += child.readAllStandardOutput();
        if (const qsizetype at = out.lastIndexOf("ack "); at >= 0) {
            const qsizetype endOfLine = out.indexOf('\n', at);
            if (endOfLine > at)
                acked.last = out.mid(at + 4, endOfLine - at - 4).toInt();
        }
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
    // Lines still in the pipe were acknowledged before the kill too.
    out += child.readAllStandardOutput();
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("ack "))
            acked.last = std::max(acked.last, line.mid(4).toInt());
    return acked;
}

TEST(OfflineCrashTest, KilledWritersLoseNoAcknowledgedWriteAndKeepRowsAndQueueInStep)
{
    if (qEnvironmentVariableIsSet(kWriterFlag))
        GTEST_SKIP();
    QTemporaryDir home;
    const QString file = home.path() + "/talvoro_offline.db";
    QList<Acknowledged> rounds;
    // Killed again and again, each run starting on the file the last one left.
    for (int round = 0; round < 3; ++round) {
        rounds.append(writeAndKill(home.path(), round * 100000));
        ASSERT_GE(rounds.last().last, rounds.last().first + 100) << "round " << round << ": the writer did not get going";
    }

    auto c = OfflineDatabase::openFile(file);
    EXPECT_EQ(c->scalar("PRAGMA integrity_check").toString(), "ok");
    QHash<QString, QVariantMap> rows;
    for (const QVariantMap& r : c->query("SELECT id, name, _sync_status FROM customers"))
        rows.insert(r.value("id").toString(), r);
    QHash<QString, QVariantMap> queued;
    for (const QVariantMap& r : c->query("SELECT record_id, operation, payload FROM _sync_queue WHERE table_name = 'customers'")) {
        EXPECT_FALSE(queued.contains(r.value("record_id").toString())) << "two waiting changes of one record";
        queued.insert(r.value("record_id").toString(), r);
    }
    const QSet<QString> rowIds(rows.keyBegin(), rows.keyEnd());
    const QSet<QString> queuedIds(queued.keyBegin(), queued.keyEnd());
    EXPECT_EQ(rowIds, queuedIds) << "rows without a queue entry: " << (rowIds - queuedIds).size()
                                 << ", entries without a row: " << (queuedIds - rowIds).size();
    // Every row's queued insert carries exactly what the row holds.
    for (auto it = queued.cbegin(); it != queued.cend(); ++it) {
        const QJsonObject payload = QJsonDocument::fromJson(it->value("payload").toString().toUtf8()).object();
        EXPECT_EQ(it->value("operation").toString(), "insert") << it.key().toStdString();
        EXPECT_EQ(payload.value("name").toString(), rows.value(it.key()).value("name").toString()) << it.key().toStdString();
    }
    // Every write that returned before the kill survived it, deletes included.
    for (const Acknowledged& round : rounds)
        for (int i = round.first; i <= round.last; ++i) {
            const QString id = QStringLiteral("c%1").arg(i);
            if (i % 7 == 0) {
                EXPECT_FALSE(rows.contains(id)) << id.toStdString() << " was deleted";
                continue;
            }
            ASSERT_TRUE(rows.contains(id)) << id.toStdString() << " was acknowledged";
            EXPECT_EQ(rows.value(id).value("name").toString(), i % 3 == 0 ? "Renamed" : "Customer") << id.toStdString();
        }
}

} // namespace
} // namespace tv
