// The server runs as its own database role: no superuser, the schema's owner, held to row
// security like everyone; pgcrypto is out of the REST interface's reach.
#include "server_fixture.h"

namespace tv::test {
namespace {

// Checks the rights of the server's database role, row security on the tables and the place of
// pgcrypto, by reading PostgreSQL's catalogs, sending REST calls and starting the backend program
// with chosen arguments. harness->sql reads the catalogs with full rights, while serverSql runs as
// the server's role and is held to row security. Several queries list the offending names and
// expect an empty answer, so a failure prints what broke the rule.
class DatabaseRoleTest : public ServerTest {};

TEST_F(DatabaseRoleTest, TheServerConnectsAsItsOwnRoleThatOwnsTheSchema)
{
    // An answered request shows that the server is up before its connections are looked for in
    // pg_stat_activity.
    ASSERT_EQ(call("GET", "/health").status, 200);
    // The distinct names are joined, so a second role connecting under this application name would
    // make the text differ.
    EXPECT_EQ(harness->sql("SELECT string_agg(DISTINCT usename, ',') FROM pg_stat_activity WHERE application_name = 'talvoro-backend'"),
              harness->serverRole());
    // The flags are, in order, superuser, bypassing row security, creating roles and inheriting.
    // Without inheritance the role gets the rights of roles it belongs to only through SET ROLE.
    // The cast to text spells out "false", where a bare boolean reads "f".
    EXPECT_EQ(harness->sql("SELECT rolsuper::text || rolbypassrls::text || rolcreaterole::text || rolinherit::text FROM pg_roles "
                           "WHERE rolname = '" + harness->serverRole() + "'"),
              "falsefalsefalsefalse");
    EXPECT_EQ(harness->sql("SELECT string_agg(nspname, ',' ORDER BY nspname) FROM pg_namespace WHERE nspname IN ('public', 'auth', 'storage') "
                           "AND nspowner::regrole::text = '" + harness->serverRole() + "'"),
              "auth,public,storage");
    // string_agg over no rows gives NULL, which arrives here as an empty text.
    EXPECT_EQ(harness->sql("SELECT string_agg(schemaname || '.' || tablename, ',') FROM pg_tables "
                           "WHERE schemaname IN ('public', 'auth', 'storage') AND tableowner <> '" + harness->serverRole() + "'"),
              "");
}

TEST_F(DatabaseRoleTest, RowSecurityIsOnAndForcedOnEveryPublicTable)
{
    // Kinds r and p are ordinary and partitioned tables. Both flags are needed: with
    // relrowsecurity alone a table's owner is exempt, and the owner is the server's role.
    EXPECT_EQ(harness->sql("SELECT string_agg(relname, ',') FROM pg_class WHERE relnamespace = 'public'::regnamespace "
                           "AND relkind IN ('r', 'p') AND NOT (relrowsecurity AND relforcerowsecurity)"),
              "");
    // The list above would also be empty in a schema without tables; the regclass cast here raises
    // an error if the table does not exist.
    EXPECT_EQ(harness->sql("SELECT (relrowsecurity AND relforcerowsecurity)::text FROM pg_class WHERE oid = 'public.tv_schema_migrations'::regclass"),
              "true");

    // Forced means the owner too: the server's role outside a request finds no shop's rows, while
    // the owner of the shop reads them through the same table.
    Owner a = newOwner("Ali");
    // The row has to be stored first, so that the count of 0 below means hidden and not absent.
    ASSERT_EQ(call("POST", "/rest/v1/customers",
                   QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", a.businessId}, {"name", "Khalid"},
                               {"phone_number", "0300"}},
                   a.accessToken)
                  .status,
              201);
    EXPECT_EQ(harness->serverSql("SELECT count(*) FROM public.customers WHERE business_id = '" + a.businessId + "'"), "0");
    EXPECT_EQ(harness->serverSql("SELECT count(*) FROM public.invoices"), "0");
    EXPECT_EQ(rows("/rest/v1/customers?business_id=eq." + a.businessId, a.accessToken).size(), 1);
    EXPECT_EQ(harness->serverSql("SELECT count(*) FROM public.businesses WHERE id = '" + a.businessId + "'"), "1")
        << "the access rules' own lookups still see businesses";
}

TEST_F(DatabaseRoleTest, PgcryptoLivesOutsidePublicAndNoneOfItIsARemoteProcedure)
{
    EXPECT_EQ(harness->sql("SELECT extnamespace::regnamespace::text FROM pg_extension WHERE extname = 'pgcrypto'"), "extensions");
    // Dependency type 'e' marks members of an extension, so this counts functions of any extension
    // in public, not only pgcrypto's.
    EXPECT_EQ(harness->sql("SELECT count(*) FROM pg_proc p JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid "
                           "AND d.deptype = 'e' WHERE p.pronamespace = 'public'::regnamespace"),
              "0");
    Owner a = newOwner("Ali");
    for (const char* fn : {"gen_random_uuid", "gen_random_bytes", "crypt", "gen_salt", "digest", "hmac"}) {
        for (const QString& token : {QString(), a.accessToken}) {
            const auto answer = call("POST", QStringLiteral("/rest/v1/rpc/") + fn, QJsonObject{}, token);
            // 404 and not 401 or 403: the function must not be found at all, whoever asks.
            EXPECT_EQ(answer.status, 404) << fn << (token.isEmpty() ? " anonymous: " : " signed in: ") << answer.body.toStdString();
        }
    }
    // Passwords are still hashed with it.
    const QString email = uniqueEmail("nadia");
    ASSERT_EQ(call("POST", "/auth/v1/signup", QJsonObject{{"email", email}, {"password", "secret-123"}}).status, 200);
    // '$2' begins a bcrypt hash. The newest row is taken by id, and the uncast boolean reads "t".
    EXPECT_EQ(harness->sql("SELECT password_hash LIKE '$2%' FROM auth.otp_codes WHERE email = lower('" + email + "') ORDER BY id DESC LIMIT 1"),
              "t")
        << "the sign-up's password waits, hashed, on its code";
}

TEST_F(DatabaseRoleTest, TheServerRefusesToRunAsASuperuser)
{
    // The harness's own connection is the superuser's. Port 0 lets the system pick a free port, so
    // the running server cannot be the reason for the failure.
    const auto run = harness->runBackend({"--db", harness->conninfo(), "--port", "0", "--data-dir", harness->dataDir()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains("superuser")) << run.output.toStdString();
}

TEST_F(DatabaseRoleTest, InitDbRunsAgainAndStoresOnlyAVerifierOfThePassword)
{
    // The random part keeps the searches for the password in the output and in the stored value
    // from matching by chance.
    const QString password = "counter-" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const auto again = harness->runBackend({"--init-db", "--db", harness->conninfo(), "--app-role", harness->serverRole()},
                                           {{"TALVORO_BACKEND_APP_PASSWORD", password}});
    ASSERT_EQ(again.exitCode, 0) << again.output.toStdString();
    EXPECT_FALSE(again.output.contains(password));
    // pg_authid holds the stored value itself, while pg_roles shows only asterisks; reading it
    // takes a superuser.
    const QString stored = harness->sql("SELECT rolpassword FROM pg_authid WHERE rolname = '" + harness->serverRole() + "'");
    EXPECT_TRUE(stored.startsWith("SCRAM-SHA-256$")) << stored.toStdString();
    EXPECT_FALSE(stored.contains(password));
    // The running server is unaffected.
    Owner a = newOwner("Ali");
    EXPECT_EQ(rows("/rest/v1/businesses?id=eq." + a.businessId, a.accessToken).size(), 1);

    struct Refused {
        const char* what;
        QString role;
    };
    const Refused refused[] = {
        {"the superuser itself", "postgres"},
        {"a request role", "authenticated"},
        {"not a role name", "Robert'); DROP TABLE businesses;--"},
    };
    for (const Refused& r : refused) {
        const auto run = harness->runBackend({"--init-db", "--db", harness->conninfo(), "--app-role", r.role});
        EXPECT_NE(run.exitCode, 0) << r.what << ": " << run.output.toStdString();
    }
    // The last refused name carries a DROP TABLE, so the table still being there shows that the
    // name was not run as SQL.
    EXPECT_EQ(harness->sql("SELECT count(*) FROM pg_tables WHERE tablename = 'businesses'"), "1");
}

} // namespace
} // namespace tv::test
