// The statements a database connection keeps prepared: a statement runs prepared from its second
// use, one whose table changed shape (a migration, a column added or dropped) or whose prepared
// form is gone answers as before, the connection never holds more than its limit, and a statement
// prepared while one role ran it never runs as another.
#include "backend_process.h"
#include "pg/pg_connection.h"
#include "server_fixture.h"

#include <QtCore/QScopeGuard>

namespace tv::test {
namespace {

using tvb::PgConnection;
using tvb::PgResult;
using tvb::PgStatement;
using tvb::PreparedStatements;

class PreparedStatementsTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_NO_THROW(db.open(harness->conninfo()));
        // A table of this session alone: the shared schema stays as it is.
        db.execScript("CREATE TEMP TABLE probe (id int PRIMARY KEY, name text); INSERT INTO probe VALUES (1, 'Ali'), (2, 'Khalid')");
    }

    // The rows' columns as "name=value;..." lines, as the statement answers them.
    static QStringList rowsOf(const PgResult& r)
    {
        QStringList rows;
        for (int i = 0; i < r.rows(); ++i) {
            QStringList cells;
            for (int c = 0; c < r.columns(); ++c)
                cells << QString::fromUtf8(r.name(c)) + QLatin1Char('=') + r.text(i, c);
            rows << cells.join(QLatin1Char(';'));
        }
        return rows;
    }

    // Read by a statement the connection never prepares, in a round trip of its own: the names
    // given up are closed by then.
    int preparedOnServer() { return db.pipeline({{"TABLE pg_prepared_statements", {}}}).rows(); }

    PgConnection db;
};

TEST_F(PreparedStatementsTest, AStatementRunsPreparedFromItsSecondUse)
{
    const QByteArray read = "SELECT * FROM probe WHERE id = $1";
    EXPECT_EQ(rowsOf(db.exec(read, {QByteArray("1")})), QStringList{"id=1;name=Ali"});
    EXPECT_EQ(db.preparedCount(), 0) << "a statement met once runs unnamed";
    EXPECT_EQ(rowsOf(db.exec(read, {QByteArray("2")})), QStringList{"id=2;name=Khalid"});
    EXPECT_EQ(db.preparedCount(), 1);
    // In a pipeline with the caller's settings, streamed, and with its parameters its own each time.
    QStringList streamed;
    db.pipeline({{"SELECT set_config('request.client', $1, true)", {QByteArray("probe")}}, {read, {QByteArray("1")}}},
                [&](const PgResult& r, int row) {
                    streamed << r.text(row, 1);
                    return true;
                });
    EXPECT_EQ(streamed, QStringList{"Ali"});
    EXPECT_EQ(rowsOf(db.exec(read, {QByteArray("3")})), QStringList{});

    // Transaction control and statements that fail keep their old answers.
    EXPECT_THROW(db.exec("SELECT * FROM probe WHERE id = $1", {QByteArray("not a number")}), tvb::PgError);
    EXPECT_THROW(db.exec("SELECT * FROM probe WHERE id = $1", {QByteArray("not a number")}), tvb::PgError);
    EXPECT_EQ(rowsOf(db.exec(read, {QByteArray("2")})), QStringList{"id=2;name=Khalid"}) << "a failed statement leaves the connection usable";
    EXPECT_THROW(db.exec("SELECT * FROM no_such_table"), tvb::PgError);
    EXPECT_THROW(db.exec("SELECT * FROM no_such_table"), tvb::PgError);
    const int onServer = preparedOnServer();
    EXPECT_EQ(onServer, db.preparedCount()) << "a prepare that failed made no name";
}

TEST_F(PreparedStatementsTest, AStatementWhoseTableChangedShapeAnswersTheNewShape)
{
    const QByteArray read = "SELECT * FROM probe ORDER BY id";
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(rowsOf(db.exec(read)), (QStringList{"id=1;name=Ali", "id=2;name=Khalid"}));
    ASSERT_EQ(db.preparedCount(), 1);

    // A column added (PostgreSQL refuses the old plan: "cached plan must not change result type").
    db.execScript("ALTER TABLE probe ADD COLUMN note text DEFAULT 'new'");
    EXPECT_EQ(rowsOf(db.pipeline({{"SELECT set_config('request.client', 'probe', true)", {}}, {read, {}}})),
              (QStringList{"id=1;name=Ali;note=new", "id=2;name=Khalid;note=new"}));
    // And dropped again, read streamed this time.
    db.execScript("ALTER TABLE probe DROP COLUMN note");
    QStringList streamed;
    db.pipeline({{read, {}}}, [&](const PgResult& r, int row) {
        streamed << QString::number(r.columns()) + r.text(row, 1);
        return true;
    });
    EXPECT_EQ(streamed, (QStringList{"2Ali", "2Khalid"}));

    // The prepared forms gone (a DISCARD by hand): each prepared again where it is next used.
    const int before = preparedOnServer();
    EXPECT_EQ(before, db.preparedCount());
    db.execScript("DEALLOCATE ALL");
    EXPECT_EQ(rowsOf(db.exec(read)), (QStringList{"id=1;name=Ali", "id=2;name=Khalid"}));
    EXPECT_EQ(rowsOf(db.exec(read)), (QStringList{"id=1;name=Ali", "id=2;name=Khalid"}));
    EXPECT_EQ(rowsOf(db.pipeline({{"SELECT set_config('request.client', 'probe', true)", {}}, {read, {}}})).size(), 2);

    // Inside a transaction its statements cannot go again: the request fails whole, nothing of it
    // stays, and the next one finds the new shape.
    db.execScript("ALTER TABLE probe ADD COLUMN note text DEFAULT 'later'");
    {
        tvb::PgTransaction tx(db);
        db.exec("INSERT INTO probe (id, name) VALUES (3, 'Zara')");
        EXPECT_THROW(db.exec(read), tvb::PgError);
    }
    EXPECT_EQ(rowsOf(db.exec(read)), (QStringList{"id=1;name=Ali;note=later", "id=2;name=Khalid;note=later"}));
}

TEST_F(PreparedStatementsTest, TheConnectionHoldsNoMoreThanItsLimit)
{
    // Each text twice: prepared on its second use, the oldest given up past the limit.
    const int texts = PreparedStatements::kLimit + 40;
    for (int i = 0; i < texts; ++i)
        for (int use = 0; use < 2; ++use)
            ASSERT_EQ(db.exec("SELECT id FROM probe WHERE id = $1 LIMIT " + QByteArray::number(i + 1), {QByteArray("1")}).rows(), 1);
    EXPECT_LE(db.preparedCount(), PreparedStatements::kLimit);
    EXPECT_GE(db.preparedCount(), PreparedStatements::kLimit / 2);
    // Those given up are closed on the server too, with the next round trip.
    const int onServer = preparedOnServer();
    EXPECT_EQ(onServer, db.preparedCount());
}

TEST_F(PreparedStatementsTest, AReconnectedConnectionPreparesAfresh)
{
    db.exec("SELECT 1 WHERE $1 = 'x'", {QByteArray("x")});
    db.exec("SELECT 1 WHERE $1 = 'x'", {QByteArray("x")});
    ASSERT_EQ(db.preparedCount(), 1);
    const QString pid = QString::fromUtf8(*db.scalar("SELECT pg_backend_pid()::text"));
    harness->sql("SELECT pg_terminate_backend(" + pid + ")");
    EXPECT_THROW(db.exec("SELECT 1 WHERE $1 = 'x'", {QByteArray("x")}), tvb::PgError) << "the lost connection answers its failure once";
    EXPECT_EQ(db.preparedCount(), 0);
    // The new session knows none of the names: each is prepared again rather than run by a name
    // it never made.
    EXPECT_EQ(db.exec("SELECT 1 WHERE $1 = 'x'", {QByteArray("x")}).rows(), 1);
    EXPECT_EQ(db.exec("SELECT 1 WHERE $1 = 'x'", {QByteArray("x")}).rows(), 1);
    EXPECT_EQ(db.preparedCount(), 1);
}

TEST_F(PreparedStatementsTest, AStatementPreparedForOneRoleNeverRunsAsAnother)
{
    // As the server connects, taking the callers' roles in turn; the procedure is for signed-in
    // callers only. PostgreSQL inlines it into the plan made for a role that may call it.
    PgConnection server;
    ASSERT_NO_THROW(server.open(harness->serverConninfo()));
    const auto as = [](const QByteArray& role) { return PgStatement{"SELECT set_config('role', $1, true)", {role}, role}; };
    const QByteArray call = "SELECT public.sync_change_point()";
    struct Turn {
        const char* role;
        bool inTransaction; // the role taken for a transaction of several round trips, else for one
        bool allowed;
    };
    const Turn turns[] = {
        {"authenticated", false, true}, {"authenticated", false, true}, {"anon", false, false}, {"anon", false, false},
        {"authenticated", true, true},  {"authenticated", true, true},  {"anon", true, false},  {"authenticated", false, true},
        {"anon", true, false},          {"anon", false, false},
    };
    for (int i = 0; i < int(std::size(turns)); ++i) {
        const Turn& t = turns[i];
        SCOPED_TRACE(std::string(t.role) + (t.inTransaction ? " in a transaction" : "") + ", turn " + std::to_string(i));
        const auto run = [&] {
            if (!t.inTransaction)
                return server.pipeline({as(t.role), {call, {}}});
            tvb::PgTransaction tx(server);
            server.defer(as(t.role));
            server.exec("SELECT 1");
            PgResult r = server.exec(call);
            tx.commit();
            return r;
        };
        if (t.allowed)
            EXPECT_NO_THROW(run());
        else
            EXPECT_THROW(run(), tvb::PgError) << "run as " << t.role << " by a plan made for another role";
        // After the transaction the connection's own role again, with statements of its own.
        EXPECT_EQ(server.scalar("SELECT current_user"), harness->serverRole().toUtf8());
    }
    EXPECT_GT(server.preparedCount(), 2) << "the statements ran prepared";
}

} // namespace
} // namespace tv::test
