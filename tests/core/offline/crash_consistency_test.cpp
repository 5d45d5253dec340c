// A writer killed with SIGKILL in the middle of its work: the file must open clean, and every
// row must have its queue entry and every queue entry its row.
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "support/child_routine.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

namespace tv {
namespace {

// Writes from its start index until it is killed, acknowledging each index whose writes all
// returned.
int writeUntilKilled()
{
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
        if (ok)
            test::acknowledge(QByteArray::number(i));
    }
    return 0;
}

const bool registered = test::registerChildRoutine("offline-writer", writeUntilKilled);

struct Acknowledged {
    int first = 0;
    int last = -1;
};

// One writer run, killed once it has written a good part.
Acknowledged writeAndKill(const QString& home, int from)
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("TALVORO_HOME", home);
    env.insert("TALVORO_CRASH_FROM", QString::number(from));
    Acknowledged acked{from, from - 1};
    for (const QByteArray& index : test::runAndKill("offline-writer", env, 301, std::chrono::seconds(30)))
        acked.last = std::max(acked.last, index.toInt());
    return acked;
}

TEST(OfflineCrashTest, KilledWritersLoseNoAcknowledgedWriteAndKeepRowsAndQueueInStep)
{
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
