// The tables' rows the server writes as JSON itself, without asking the database to: every pulled
// table's columns qualify (a column that does not sends each read through the database's JSON,
// after a statement cancelled half way), and a row comes out as the database writes it.
#include "pg/pg_connection.h"
#include "rest/plain_rows.h"
#include "server_fixture.h"

#include <QtCore/QJsonDocument>

namespace tv::test {
namespace {

class PlainRowsTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_NO_THROW(db.open(harness->conninfo()));
    }

    tvb::PgConnection db;
};

TEST_F(PlainRowsTest, EveryPulledTablesColumnsAreWrittenHere)
{
    const tvb::PgResult tables = db.exec("SELECT c.relname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                                         "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                         "WHERE n.nspname = 'public' AND c.relkind = 'r' AND a.attname = 'changed_in' AND NOT a.attisdropped "
                                         "ORDER BY 1");
    ASSERT_GT(tables.rows(), 10);
    // One row per business, with a list of devices the database writes as a JSON array.
    const QByteArrayList throughTheDatabase{"fbr_settings"};
    for (int t = 0; t < tables.rows(); ++t) {
        const QByteArray name = tables.value(t, 0);
        const tvb::PgResult none = db.exec("SELECT * FROM public." + name + " LIMIT 0");
        tvb::PlainRows columns;
        EXPECT_EQ(columns.prepare(none), !throughTheDatabase.contains(name)) << name.constData();
    }
}

TEST_F(PlainRowsTest, ARowIsWrittenAsTheDatabaseWritesIt)
{
    const Owner owner = newOwner("Ali");
    const QByteArray id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8();
    db.exec("INSERT INTO public.customers (id, business_id, name, phone_number, address, credit_limit, is_archived) "
            "VALUES ($1, $2, 'Sana \"Baji\"', '0300', E'Shop 4\\nAnarkali', 2500.5, true)",
            {id, owner.businessId.toUtf8()});
    const tvb::PgResult row = db.exec("SELECT * FROM public.customers WHERE id = $1", {id});
    ASSERT_EQ(row.rows(), 1);
    tvb::PlainRows columns;
    ASSERT_TRUE(columns.prepare(row));
    QByteArray written;
    columns.append(written, row, 0);
    const QByteArray theirs = db.exec("SELECT row_to_json(c)::text FROM public.customers c WHERE id = $1", {id}).value(0, 0);
    QJsonParseError error;
    const QJsonObject mine = QJsonDocument::fromJson(written, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << written.constData();
    EXPECT_EQ(mine, QJsonDocument::fromJson(theirs).object()) << written.constData() << "\n" << theirs.constData();
    EXPECT_TRUE(mine.value("changed_in").isString()) << written.constData();
}

} // namespace
} // namespace tv::test
