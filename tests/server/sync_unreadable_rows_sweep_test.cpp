// Rows another counter sent, on a counter that pulls by change: a row that leaves what this device
// may read is never named as changed or deleted, so a check of which rows the backend still has
// for it sweeps them, at once when its reach changed (a whole answer then, which also brings rows
// that came into reach), else once a day; a row this counter has not sent yet always stays.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "support/two_counter_test.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

class SyncUnreadableRowsSweepTest : public test::TwoCounterTest {
protected:
    static QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("sweep", "Sweep Store");
    }
    void pull() { test::run(SyncEngine::instance().pullRemoteChanges(business, true)); }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    bool here(const QString& id) const
    {
        return db().scalar("SELECT count(*) FROM customers WHERE business_id = ? AND id = ?", {business, id}).toInt() == 1;
    }
};

TEST_F(SyncUnreadableRowsSweepTest, RowsThisDeviceMayNoLongerReadLeaveButNoUnsentOne)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    // Counter A sends three customers; counter B pulls them (whole, then by change).
    const QStringList sent{newId(), newId(), newId()};
    for (const QString& id : sent)
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(
            "customers", id, {{"business_id", business}, {"name", "Sent by A"}, {"phone_number", "0300"}})));
    pushHere();
    openCounterB();
    pull();
    pull();
    for (const QString& id : sent)
        ASSERT_TRUE(here(id)) << "counter B did not get the customers";
    const QString unsent = newId();
    db().run("INSERT INTO customers (id, business_id, name, phone_number, _sync_status) VALUES (?, ?, 'Not sent yet', '0300', 'pending_insert')",
             {unsent, business});

    const QString elsewhere = newId();
    harness->sql(QStringLiteral("INSERT INTO businesses (id, owner_id, name) VALUES ('%1', '%2', 'Elsewhere')").arg(elsewhere, newId()));
    harness->sql(QStringLiteral("UPDATE customers SET business_id = '%1' WHERE id = '%2'").arg(elsewhere, sent[0]));
    pull();
    EXPECT_TRUE(here(sent[0])) << "checked before the day was out";

    db().exec("UPDATE _pull_checks SET checked_at = '2000-01-01T00:00:00.000Z'");
    pull();
    EXPECT_FALSE(here(sent[0])) << "a row moved out of reach stayed after the day's check";
    EXPECT_TRUE(here(sent[1]) && here(sent[2])) << "a row still readable was swept";
    EXPECT_TRUE(here(unsent)) << "a row not sent yet was swept";

    // The shop handed to another owner: nothing of it is this device's to read any more.
    const QString owner = harness->sql(QStringLiteral("SELECT owner_id FROM businesses WHERE id = '%1'").arg(business)).trimmed();
    harness->sql(QStringLiteral("UPDATE businesses SET owner_id = '%1' WHERE id = '%2'").arg(newId(), business));
    pull();
    EXPECT_FALSE(here(sent[1]) || here(sent[2])) << "rows of a shop this device no longer reaches stayed";
    EXPECT_TRUE(here(unsent)) << "a row not sent yet was swept";

    // And handed back: its rows come into reach again though no write since names them.
    harness->sql(QStringLiteral("UPDATE businesses SET owner_id = '%1' WHERE id = '%2'").arg(owner, business));
    pull();
    EXPECT_TRUE(here(sent[1]) && here(sent[2])) << "rows back in reach were not fetched";
    EXPECT_FALSE(here(sent[0])) << "a row still out of reach came back";
}

} // namespace
} // namespace tv
