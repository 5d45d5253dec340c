// A pull after the first asks the backend only for the rows written since the point its last
// answer was read after, and for the ids deleted since: rows it was not sent keep what this file
// holds (here a name changed in the file behind the engine's back, which a whole pull would put
// back as the backend has it).
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/offline/table_description.h"
#include "local/pg_cluster.h"
#include "support/backend_app_test.h"
#include "support/backend_harness.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QUuid>

namespace tv {
namespace {

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

class SyncChangedRowsPullTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        if (!harness)
            return;
        connectClient();
        signInByCode(uniqueEmail("changed"));
    }

    // A business of the signed-in owner with three customers on the backend, pulled once into
    // this file, whose rows then read "Here" as the name.
    QStringList pulledShop()
    {
        business = newId();
        const QString uid = BackendClient::instance().auth().session()->user.id;
        harness->sql(QStringLiteral("INSERT INTO businesses (id, owner_id, name) VALUES ('%1', '%2', 'Changes')").arg(business, uid));
        const QStringList ids{newId(), newId(), newId()};
        for (const QString& id : ids)
            harness->sql(QStringLiteral("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('%1', '%2', 'There', '0300')")
                             .arg(id, business));
        pull();
        EXPECT_EQ(local("SELECT count(*) FROM customers WHERE business_id = ?"), "3") << "the first pull brings every row";
        OfflineDatabase::instance().connection().run("UPDATE customers SET name = 'Here' WHERE business_id = ?", {business});
        return ids;
    }

    void pull() { test::run(SyncEngine::instance().pullRemoteChanges(business, true)); }
    QString local(const char* sql, const QString& id = {})
    {
        QVariantList binds{business};
        if (!id.isEmpty())
            binds << id;
        return OfflineDatabase::instance().connection().scalar(sql, binds).toString();
    }
    std::string nameHere(const QString& id)
    {
        return local("SELECT coalesce(max(name), '(none)') FROM customers WHERE business_id = ? AND id = ?", id).toStdString();
    }

    QString business;
};

// Every table the engine pulls can be asked for its rows written since a point.
TEST_F(SyncChangedRowsPullTest, EveryPulledTableCarriesItsChangeStamp)
{
    if (!harness)
        GTEST_SKIP();
    for (const TableSpec* spec : TableSpecs::pulled())
        EXPECT_EQ(harness->sql(QStringLiteral("SELECT count(*) FROM pg_trigger t JOIN pg_attribute a ON a.attrelid = t.tgrelid "
                                              "WHERE t.tgrelid = 'public.%1'::regclass AND t.tgname IN ('tv_change_stamp', 'products_change_stamp') "
                                              "AND a.attname = 'changed_in' AND NOT a.attisdropped")
                                   .arg(spec->name))
                      .toStdString(),
                  "1")
            << spec->name.toStdString();
}

// What the backend did to the first row since the last pull, and what the next pull leaves here.
TEST_F(SyncChangedRowsPullTest, ThePullAfterTheFirstBringsOnlyWhatChangedOrWent)
{
    if (!harness)
        GTEST_SKIP();
    struct Case {
        const char* name;
        const char* onTheBackend; // %1: the first row's id
        const char* firstRowHere;
    };
    const Case cases[] = {
        {"nothing written", "SELECT 1", "Here"},
        {"a row renamed", "UPDATE customers SET name = 'Renamed' WHERE id = '%1'", "Renamed"},
        {"a row deleted", "DELETE FROM customers WHERE id = '%1'", "(none)"},
    };
    for (const Case& k : cases) {
        const QStringList ids = pulledShop();
        harness->sql(QString::fromUtf8(k.onTheBackend).arg(ids[0]));
        pull();
        EXPECT_EQ(nameHere(ids[0]), k.firstRowHere) << k.name;
        EXPECT_EQ(nameHere(ids[1]), "Here") << k.name << ": a row not written on the backend is not sent again";
        EXPECT_EQ(nameHere(ids[2]), "Here") << k.name << ": a row not written on the backend is not sent again";
    }
}

// The one request of a changed-rows pull answers the rows and the deleted ids of the caller's own
// business only, and refuses a table that keeps no stamps or an order by a column it lacks.
TEST_F(SyncChangedRowsPullTest, TheChangedRowsAnswerHoldsOnlyWhatTheCallerMayRead)
{
    if (!harness)
        GTEST_SKIP();
    const QStringList ids = pulledShop();
    harness->sql(QStringLiteral("DELETE FROM customers WHERE id = '%1'").arg(ids[0]));
    const QString other = newId(), theirs = newId();
    harness->sql(QStringLiteral("INSERT INTO businesses (id, owner_id, name) VALUES ('%1', '%2', 'Not yours')").arg(other, newId()));
    for (const QString& id : {theirs, newId()})
        harness->sql(QStringLiteral("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('%1', '%2', 'Theirs', '0300')").arg(id, other));
    harness->sql(QStringLiteral("DELETE FROM customers WHERE id = '%1'").arg(theirs));
    struct Case {
        const char* name;
        QString table, businessId, order;
        int rows, deleted;
        const char* refusal; // the error code, or empty when answered
    };
    const Case cases[] = {
        {"the caller's business", "customers", business, "name", 2, 1, ""},
        {"another owner's business", "customers", other, "", 0, 0, ""},
        {"a table that keeps no stamps", "businesses", business, "", 0, 0, "22023"},
        {"an order by a column the table lacks", "customers", business, "no_such_column", 0, 0, "22023"},
    };
    for (const Case& k : cases) {
        QJsonObject params{{"p_table", k.table}, {"p_business_id", k.businessId}, {"p_since", "1"}, {"p_ids", QJsonArray()}};
        if (!k.order.isEmpty())
            params.insert("p_order", k.order);
        const BackendResult<QJsonValue> answer = test::run(BackendClient::instance().rpc("sync_rows_changed_since", params));
        if (*k.refusal) {
            EXPECT_EQ(answer.ok() ? std::string("answered") : answer.error->code.toStdString(), k.refusal) << k.name;
            continue;
        }
        ASSERT_TRUE(answer.ok()) << k.name << ": " << answer.errorText().toStdString();
        const QJsonObject got = answer.value->toObject();
        EXPECT_EQ(got.value("rows").toArray().size(), k.rows) << k.name;
        EXPECT_EQ(got.value("deleted").toArray().size(), k.deleted) << k.name;
    }
}

// The point a pull asks from is the oldest transaction still open then: a row that transaction
// writes comes with a later pull, however long it stayed open.
TEST_F(SyncChangedRowsPullTest, ARowOfATransactionOpenWhenThePointWasTakenArrivesLater)
{
    if (!harness)
        GTEST_SKIP();
    const QStringList ids = pulledShop();
    const QString late = newId();
    QProcess open;
    open.start(tvb::PgCluster::binaries() + "/psql", {harness->conninfo(), "-X", "-q", "-v", "ON_ERROR_STOP=1"});
    ASSERT_TRUE(open.waitForStarted());
    open.write(QStringLiteral("BEGIN;\nINSERT INTO customers (id, business_id, name, phone_number) VALUES ('%1', '%2', 'Late', '0300');\n")
                   .arg(late, business)
                   .toUtf8());
    ASSERT_TRUE(test::waitUntil([&] {
        return harness->sql(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE state = 'idle in transaction' "
                                           "AND backend_xid IS NOT NULL AND query LIKE '%%1%'")
                                .arg(late))
            == "1";
    })) << "the transaction did not start";
    pull();
    EXPECT_EQ(nameHere(late), "(none)") << "not committed yet";
    open.write("COMMIT;\n");
    open.closeWriteChannel();
    ASSERT_TRUE(open.waitForFinished(int(test::kWaitLimit.count())));
    ASSERT_EQ(harness->sql(QStringLiteral("SELECT name FROM customers WHERE id = '%1'").arg(late)), "Late");
    pull();
    EXPECT_EQ(nameHere(late), "Late");
    EXPECT_EQ(nameHere(ids[0]), "Here") << "a row not written on the backend is not sent again";
}

// A round whose point the backend did not give still asks each table only for what changed since
// its own point, and keeps that point: the next round asks from there again.
TEST_F(SyncChangedRowsPullTest, ARoundWithoutItsPointAsksFromEachTablesOwn)
{
    if (!harness)
        GTEST_SKIP();
    const QStringList ids = pulledShop();
    const auto stored = [this] {
        return local("SELECT coalesce(max(point), '(none)') FROM _pull_points WHERE table_name = 'customers' AND business_id = ?");
    };
    const QString before = stored();
    ASSERT_NE(before, "(none)");
    harness->sql(QStringLiteral("UPDATE customers SET name = 'Renamed' WHERE id = '%1'").arg(ids[0]));
    const char* working = "CREATE OR REPLACE FUNCTION public.sync_change_point() RETURNS text LANGUAGE sql STABLE AS $$ "
                          "SELECT pg_snapshot_xmin(pg_current_snapshot())::text $$";
    harness->sql("CREATE OR REPLACE FUNCTION public.sync_change_point() RETURNS text LANGUAGE plpgsql STABLE AS $$ "
                 "BEGIN RAISE EXCEPTION 'no point now'; END $$");
    pull();
    harness->sql(working);
    EXPECT_EQ(nameHere(ids[0]), "Renamed");
    EXPECT_EQ(nameHere(ids[1]), "Here") << "a row not written on the backend is not sent again";
    EXPECT_EQ(stored(), before) << "no point of the round to store";

    harness->sql(QStringLiteral("UPDATE customers SET name = 'Later' WHERE id = '%1'").arg(ids[1]));
    pull();
    EXPECT_EQ(nameHere(ids[1]), "Later");
    EXPECT_EQ(nameHere(ids[2]), "Here");
    EXPECT_NE(stored(), before) << "the round with a point stores it";
}

} // namespace
} // namespace tv
