// A check sent ahead of a request's statements (its session's) runs first in their round trip:
// when it fails nothing of theirs is kept, inside a transaction or not; it runs once; and it is
// never lost, whether the request sends no statement or opens a transaction it never uses. A
// statement that carries the check makes it with the check's parameters instead.
#include "pg/pg_connection.h"
#include "server_fixture.h"

namespace tv::test {
namespace {

using tvb::PgConnection;
using tvb::PgError;
using tvb::PgStatement;
using tvb::PgTransaction;

class ConnectionCheckTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_NO_THROW(db.open(harness->conninfo()));
        // Tables of this session alone; the check counts its runs and fails while the gate is shut.
        db.execScript("CREATE TEMP TABLE written (id int); CREATE TEMP TABLE gate (shut boolean); INSERT INTO gate VALUES (false);"
                      "CREATE TEMP SEQUENCE checks");
    }

    static PgStatement check() { return {"SELECT nextval('checks') / CASE WHEN shut THEN 0 ELSE 1 END FROM gate", {}}; }
    void shut() { db.exec("UPDATE gate SET shut = true"); }
    int runs() { return db.scalar("SELECT last_value - CASE WHEN is_called THEN 0 ELSE 1 END FROM checks")->toInt(); }
    int writtenRows() { return db.scalar("SELECT count(*) FROM written")->toInt(); }
    static bool isCheckFailure(const PgError& e) { return e.sqlState == QLatin1String("22012"); }

    PgConnection db;
};

TEST_F(ConnectionCheckTest, AFailedCheckKeepsNothingOfTheStatementsItWentWith)
{
    shut();
    const struct {
        const char* what;
        std::function<void()> write;
    } cases[] = {
        {"a statement of its own", [&] { db.exec("INSERT INTO written VALUES (1)"); }},
        {"a transaction's statements", [&] {
             PgTransaction tx(db);
             db.exec("INSERT INTO written VALUES (1)");
             db.exec("INSERT INTO written VALUES (2)");
             tx.commit();
         }},
        {"settings and a statement in one round trip", [&] {
             db.pipeline({{"SELECT set_config('request.client', 'x', true)", {}}, {"INSERT INTO written VALUES (1)", {}}});
         }},
    };
    for (const auto& c : cases) {
        db.checkFirst(check());
        try {
            c.write();
            ADD_FAILURE() << c.what << ": the write went through a failed check";
        } catch (const PgError& e) {
            EXPECT_TRUE(isCheckFailure(e)) << c.what << ": " << e.message.toStdString();
        }
        EXPECT_FALSE(db.inTransaction()) << c.what;
        EXPECT_EQ(writtenRows(), 0) << c.what;
    }
}

TEST_F(ConnectionCheckTest, ACheckRunsOnceAndIsNeverLostUnsent)
{
    db.checkFirst(check());
    db.exec("INSERT INTO written VALUES (1)");
    db.runCheck();
    EXPECT_EQ(runs(), 1) << "carried by the statement, not sent again";

    // Nothing carried it: sent alone, and what waits for the next round trip still waits.
    db.checkFirst(check());
    db.defer({"SELECT set_config('request.client', 'later', false)", {}});
    db.runCheck();
    EXPECT_TRUE(db.hasDeferred()) << "the deferred statement waits for its own round trip";
    db.dropDeferred();
    EXPECT_EQ(runs(), 2);

    // A transaction that never sent a statement drops its opening, not the check.
    shut();
    db.checkFirst(check());
    {
        PgTransaction tx(db);
        tx.commit();
    }
    {
        PgTransaction unused(db);
    }
    try {
        db.runCheck();
        ADD_FAILURE() << "the check was lost";
    } catch (const PgError& e) {
        EXPECT_TRUE(isCheckFailure(e)) << e.message.toStdString();
    }
    EXPECT_EQ(writtenRows(), 1);
}

TEST_F(ConnectionCheckTest, AStatementThatCarriesTheCheckTakesItsParametersInItsStead)
{
    // The carrier makes the check itself: it fails on the check's parameter, counted as one run.
    const QByteArray gated = "SELECT nextval('checks') / CASE WHEN shut THEN 0 ELSE 1 END FROM gate WHERE $1::text IS NOT NULL";
    const auto carrier = [gated] {
        PgStatement s{"SELECT nextval('checks') / CASE WHEN $1::text = 'refuse' THEN 0 ELSE 1 END, $2::text", {tvb::PgParam(), QByteArray("own")}};
        s.carriesCheck = gated;
        return s;
    };
    // The check's own statement would fail: it is not sent while a carrier goes first.
    shut();
    db.checkFirst({gated, {QByteArray("pass")}});
    EXPECT_EQ(db.pipeline({carrier(), {"INSERT INTO written VALUES (1)", {}}}).affected(), 1);
    db.runCheck();
    EXPECT_EQ(runs(), 1) << "the carrier made the check, once";

    // A check the carrier does not stand in for is sent first, never dropped (it fails: the gate is shut).
    db.checkFirst({"SELECT nextval('checks') / CASE WHEN shut THEN 0 ELSE 1 END FROM gate", {}});
    EXPECT_THROW(db.pipeline({carrier(), {"INSERT INTO written VALUES (3)", {}}}), PgError);
    EXPECT_EQ(writtenRows(), 1);

    // Open again: only the carrier, given the check's parameter, can fail now.
    db.exec("UPDATE gate SET shut = false");
    db.checkFirst({gated, {QByteArray("refuse")}});
    try {
        db.pipeline({carrier(), {"INSERT INTO written VALUES (2)", {}}});
        ADD_FAILURE() << "the carrier took its own parameter, not the check's";
    } catch (const PgError& e) {
        EXPECT_TRUE(isCheckFailure(e)) << e.message.toStdString();
    }
    EXPECT_EQ(writtenRows(), 1) << "nothing of the refused round trip is kept";

    // Behind another statement the carrier carries nothing: the check goes first, alone.
    shut();
    db.checkFirst(check());
    EXPECT_THROW(db.pipeline({{"SELECT 1", {}}, carrier()}), PgError);
    EXPECT_EQ(writtenRows(), 1);
}

} // namespace
} // namespace tv::test
