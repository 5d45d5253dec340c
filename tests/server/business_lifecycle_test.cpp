// A deleted business stays deleted: its rows and files go with it, and its id is never accepted
// again, from anyone.
#include "server_fixture.h"
#include "support/test_paths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace tv::test {
namespace {

// Works through HTTP as one or two owners and checks each outcome twice: by the status the caller
// gets, and by the rows and files that are left, read with SQL and from the data directory. The
// fixture's helpers upload a file, locate its bytes on disk, and create or delete a business,
// while the tests supply the order, since an id is retired only once its business has been deleted
// or renamed. The last test builds a database of its own from the SQL files that sort before "060"
// and upgrades it through the backend's --init-db run.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

class BusinessLifecycleTest : public ServerTest {
protected:
    // Every upload is declared as JSON, the .jpg names too, because the tests look at where bytes
    // are kept and who may read them, not at their type.
    HttpAnswer store(const QString& name, const QByteArray& bytes, const QString& token)
    {
        return httpCall("POST", harness->baseUrl() + "/storage/v1/object/attachments/" + name, bytes,
                        headers(token, {{"Content-Type", "application/json"}, {"x-upsert", "true"}}));
    }

    // The slashes of an object's name become folders below the bucket's folder, which is why a
    // test can also check that an emptied folder has gone.
    QString storedFile(const QString& name) const { return harness->dataDir() + "/storage/attachments/" + name; }

    // With return=representation the answer carries the deleted rows. A filter that matches
    // nothing also answers without an error, so the caller has to count the rows to know that
    // something was deleted.
    HttpAnswer deleteBusiness(const Owner& o)
    {
        return call("DELETE", "/rest/v1/businesses?id=eq." + o.businessId, {}, o.accessToken, {{"Prefer", "return=representation"}});
    }

    // The owner_id is that of the caller, so a refusal comes from the business id and not from
    // claiming someone else's ownership. An upsert needs both the on_conflict parameter and the
    // Prefer header; with them, a row that has the same id is merged into instead of reported as a
    // conflict.
    HttpAnswer createBusiness(const Owner& as, const QString& id, bool upsert = false)
    {
        QList<QPair<QByteArray, QByteArray>> extra;
        if (upsert)
            extra = {{"Prefer", "resolution=merge-duplicates"}};
        return call("POST", "/rest/v1/businesses" + QString(upsert ? "?on_conflict=id" : ""),
                    QJsonObject{{"id", id}, {"owner_id", as.userId}, {"name", "Another shop"}}, as.accessToken, extra);
    }
};

TEST_F(BusinessLifecycleTest, ADeletedBusinessTakesItsRowsAndFilesWithIt)
{
    Owner a = newOwner("Ali");
    // Kept in a variable because the invoice_items row has no business_id: it belongs to the
    // business only through this invoice.
    const QString bill = newId();
    struct Row {
        const char* table;
        QJsonObject row;
    };
    // The rows are posted in this order, so the invoice has to come before the item that refers to
    // it.
    const Row rows[] = {
        {"customers", {{"id", newId()}, {"business_id", a.businessId}, {"name", "Khalid"}, {"phone_number", "0300"}}},
        {"products", {{"id", newId()}, {"business_id", a.businessId}, {"name", "Tapal Danedar"}}},
        {"invoices", {{"id", bill}, {"business_id", a.businessId}, {"invoice_number", "INV-1"}, {"total_amount", 450.0}, {"status", "paid"}}},
        {"invoice_items", {{"id", newId()}, {"invoice_id", bill}, {"quantity", 1.0}, {"unit_price", 450.0}, {"total_price", 450.0}}},
        {"staff_accounts", {{"id", newId()}, {"business_id", a.businessId}, {"name", "Bilal"}}},
        {"device_link_pins", {{"business_id", a.businessId}, {"pin_code", "4321"}, {"owner_mobile", "03001234567"}}},
    };
    for (const Row& r : rows)
        ASSERT_EQ(call("POST", QStringLiteral("/rest/v1/") + r.table, r.row, a.accessToken).status, 201) << r.table;
    // The first two names contain the business id, one as a folder and one as a file name. The
    // third contains an unrelated id, so nothing in its name ties it to the business.
    const QString document = "retail_sync/" + a.businessId + "/pos_settings.json";
    const QString logo = "business_logos/" + a.businessId + ".json";
    const QString media = "tv_media/customers/" + newId() + ".jpg";
    for (const QString& name : {document, logo, media})
        ASSERT_EQ(store(name, R"({"kept":true})", a.accessToken).status, 200) << name.toStdString();

    const auto removed = deleteBusiness(a);
    ASSERT_EQ(removed.status, 200) << removed.body.toStdString();
    ASSERT_EQ(removed.json().array().size(), 1);

    for (const Row& r : rows) {
        // The item can only be looked for by its invoice's id, as its table is reached without a
        // business_id.
        const QString where = QString(r.table) == "invoice_items" ? "invoice_id = '" + bill + "'" : "business_id = '" + a.businessId + "'";
        EXPECT_EQ(harness->sql(QStringLiteral("SELECT count(*) FROM public.%1 WHERE %2").arg(r.table, where)), "0") << r.table;
    }
    // Aggregating names instead of counting them makes a failure show which object was left; no
    // match at all reads as empty text.
    EXPECT_EQ(harness->sql("SELECT string_agg(name, ',') FROM storage.objects WHERE name LIKE '%" + a.businessId + "%'"), "");
    // The bytes go before the next upload takes new ones; the account's own media stay.
    ASSERT_EQ(store("tv_media/customers/" + newId() + ".jpg", "{}", a.accessToken).status, 200);
    EXPECT_FALSE(QFile::exists(storedFile(document)));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(storedFile(document)).absolutePath())) << "its emptied folder goes too";
    EXPECT_FALSE(QFile::exists(storedFile(logo)));
    EXPECT_TRUE(QFile::exists(storedFile(media)));
}

TEST_F(BusinessLifecycleTest, AUsedBusinessIdIsNeverAcceptedFromAnyoneElse)
{
    Owner a = newOwner("Ali");
    Owner b = newOwner("Khalid");
    ASSERT_EQ(call("POST", "/rest/v1/customers",
                   QJsonObject{{"id", newId()}, {"business_id", a.businessId}, {"name", "Sana"}, {"phone_number", "0300"}}, a.accessToken)
                  .status,
              201);
    const QString document = "retail_sync/" + a.businessId + "/pos_settings.json";
    ASSERT_EQ(store(document, R"({"theme":"modern"})", a.accessToken).status, 200);
    // A living id is an ordinary conflict, 409. After the deletion the same call gets 403, so the
    // status tells a taken id from a retired one.
    EXPECT_EQ(createBusiness(b, a.businessId).status, 409) << "taken while it lives";

    // An id given up by a new id is retired as well.
    const QString renamedFrom = newId();
    // This second business is never deleted: the PATCH moves it to another id, so renamedFrom is
    // retired by the rename alone. The deletion that follows concerns only the first business.
    ASSERT_EQ(createBusiness(a, renamedFrom).status, 201);
    ASSERT_EQ(call("PATCH", "/rest/v1/businesses?id=eq." + renamedFrom, QJsonObject{{"id", newId()}}, a.accessToken).status, 204);
    ASSERT_EQ(deleteBusiness(a).status, 200);

    struct Attempt {
        const char* what;
        const Owner* who;
        QString id;
        bool upsert;
    };
    // Insert and upsert are tried separately because an upsert takes another route when the id
    // exists. The owner's own attempt shows that former ownership does not reopen an id.
    const Attempt attempts[] = {
        {"another owner inserts the deleted id", &b, a.businessId, false},
        {"another owner upserts the deleted id", &b, a.businessId, true},
        {"its own owner brings it back", &a, a.businessId, true},
        {"another owner takes the renamed-away id", &b, renamedFrom, false},
    };
    for (const Attempt& t : attempts) {
        const auto answer = createBusiness(*t.who, t.id, t.upsert);
        EXPECT_EQ(answer.status, 403) << t.what << ": " << answer.body.toStdString();
    }
    // Read from the table itself, since a 403 alone does not prove that no row was written.
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.businesses WHERE id IN ('" + a.businessId + "', '" + renamedFrom + "')"), "0");
    EXPECT_TRUE(rows("/rest/v1/customers?business_id=eq." + a.businessId, b.accessToken).isEmpty());
    EXPECT_EQ(httpCall("GET", harness->baseUrl() + "/storage/v1/object/attachments/" + document, {}, headers(b.accessToken)).status, 403);
    // Sent with the former owner's own valid token, so what is refused is the dead business and
    // not a stranger.
    EXPECT_EQ(call("POST", "/rest/v1/customers",
                   QJsonObject{{"id", newId()}, {"business_id", a.businessId}, {"name", "Late push"}, {"phone_number", "0300"}}, a.accessToken)
                  .status,
              403)
        << "a device that still holds the business cannot push into it";
}

// A database that ran the earlier schema keeps what rows of deleted businesses it had; the
// upgrade lets them go, retires their ids, and everything that hashes still works.
TEST_F(BusinessLifecycleTest, AnUpgradedDatabaseLetsGoOfWhatDeletedBusinessesLeft)
{
    // The process id keeps runs that share a server apart, and the DROP clears what an interrupted
    // run with the same id may have left.
    const QString db = "upgrade_" + QString::number(QCoreApplication::applicationPid());
    harness->sql("DROP DATABASE IF EXISTS " + db);
    harness->sql("CREATE DATABASE " + db);
    QStringList earlier;
    const QDir sql(testDataDir() + "/../server/sql");
    const QStringList files = sql.entryList({"*.sql"}, QDir::Files, QDir::Name);
    // The list is sorted by name, so if its first file is not below "060" none is. Without this
    // check a wrong path would build an empty database.
    ASSERT_TRUE(!files.isEmpty() && files.first() < "060") << "no earlier schema files in " << sql.path().toStdString();
    for (const QString& file : files) {
        // Plain text comparison: "050_a.sql" sorts before "060", while "060_a.sql" sorts after it
        // because it is longer. The sorted list allows stopping at the first such file.
        if (file >= "060")
            break;
        QFile f(sql.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        harness->sql(QString::fromUtf8(f.readAll()), db);
        // Each name is stored as a VALUES tuple, so joining them with commas gives one INSERT for
        // all the files.
        earlier << "('" + file + "')";
    }
    // Names every file just run, so the database records its own state the way an installed one
    // would.
    harness->sql("CREATE TABLE public.tv_schema_migrations (name text PRIMARY KEY, applied_at timestamptz NOT NULL DEFAULT now());"
                 "INSERT INTO public.tv_schema_migrations (name) VALUES " + earlier.join(", "), db);
    // No business has the id 'gone', so c2 and its object are leftovers. The 'live' pair is the
    // control that the upgrade must not touch.
    harness->sql("INSERT INTO public.businesses (id, owner_id, name) VALUES ('live', 'o', 'Live shop');"
                 "INSERT INTO public.customers (id, business_id, name, phone_number) VALUES ('c1', 'live', 'Kept', '0300'), "
                 "('c2', 'gone', 'Left behind', '0300');"
                 "INSERT INTO storage.objects (bucket, name, size) VALUES ('attachments', 'retail_sync/gone/x.json', 10), "
                 "('attachments', 'retail_sync/live/x.json', 10)", db);
    ASSERT_EQ(harness->sql("SELECT count(*) FROM public.customers", db), "2") << "the earlier schema is in place";

    const auto init = harness->runBackend({"--init-db", "--db", harness->conninfo() + " dbname=" + db, "--app-role", harness->serverRole()});
    ASSERT_EQ(init.exitCode, 0) << init.output.toStdString();

    EXPECT_EQ(harness->sql("SELECT string_agg(id, ',' ORDER BY id) FROM public.customers", db), "c1");
    // The id is learned from the leftovers alone, as there was no businesses row to read it from.
    EXPECT_EQ(harness->sql("SELECT string_agg(id, ',') FROM public.tv_retired_business_ids", db), "gone");
    EXPECT_EQ(harness->sql("SELECT string_agg(name, ',') FROM storage.objects", db), "retail_sync/live/x.json");
    // The object's row leaves storage.objects, and its name is kept in storage.purge.
    EXPECT_EQ(harness->sql("SELECT string_agg(name, ',') FROM storage.purge", db), "retail_sync/gone/x.json");
    EXPECT_EQ(harness->sql("SELECT extnamespace::regnamespace::text FROM pg_extension WHERE extname = 'pgcrypto'", db), "extensions");
    // What hashes (codes and passwords) still finds pgcrypto after its move.
    EXPECT_EQ(harness->serverSql("SELECT (auth.request_sign_up('nadia@shop.pk', 'secret-123', '{}', 'upgrade')).status", db), "sent");
    // The newest outbox row for the address holds the code that the sign-up above issued, so these
    // calls depend on their order: sign up, verify, then sign in with the password.
    EXPECT_EQ(harness->serverSql("SELECT (auth.verify_otp('nadia@shop.pk', (SELECT code FROM auth.outbox WHERE email = 'nadia@shop.pk' "
                                 "ORDER BY id DESC LIMIT 1))).status",
                                 db),
              "ok");
    EXPECT_EQ(harness->serverSql("SELECT (auth.password_sign_in('nadia@shop.pk', 'secret-123', 'upgrade')).status", db), "ok");
    // FORCE ends sessions still connected to the database, which would otherwise make the DROP
    // fail.
    harness->sql("DROP DATABASE " + db + " WITH (FORCE)");
}

} // namespace
} // namespace tv::test
