// The notices PostgreSQL queues for the realtime hub for row changes: one per changed row, with the
// row as it now is and as it was, a large row's images left out; and one run of the announcing
// function per statement, however many rows it changes.
#include "pg/pg_connection.h"
#include "server_fixture.h"

#include <QtCore/QJsonDocument>

namespace tv::test {
namespace {

using tvb::PgConnection;

class RealtimeNoticesTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_NO_THROW(writer.open(harness->conninfo()));
        owner = newOwner("Ali");
    }

    // The notices of this owner's customers queued by the writer's open transaction, in the order
    // queued, since the last take: uncommitted, the server's hub cannot take them first.
    QList<QJsonObject> take()
    {
        QList<QJsonObject> got;
        const tvb::PgResult r = writer.exec("SELECT seq, payload FROM realtime.pending_changes WHERE seq > $1 ORDER BY seq",
                                            {QByteArray::number(lastSeq)});
        for (int i = 0; i < r.rows(); ++i) {
            lastSeq = r.value(i, 0).toLongLong();
            const QJsonObject notice = QJsonDocument::fromJson(r.value(i, 1)).object();
            if (notice.value("table") == "customers" && notice.value("business_id") == owner.businessId)
                got.append(notice);
        }
        return got;
    }

    // Each customer of the owner as PostgreSQL turns it into JSON, by id.
    QHash<QString, QJsonObject> images()
    {
        QHash<QString, QJsonObject> out;
        const tvb::PgResult r = writer.exec("SELECT id, to_jsonb(c)::text FROM public.customers c WHERE business_id = $1", {owner.businessId.toUtf8()});
        for (int i = 0; i < r.rows(); ++i)
            out.insert(r.text(i, 0), QJsonDocument::fromJson(r.value(i, 1)).object());
        return out;
    }

    PgConnection writer;
    Owner owner;
    qint64 lastSeq = 0;
};

TEST_F(RealtimeNoticesTest, EveryChangedRowIsAnnouncedWithItsRowAsItIsAndWas)
{
    const QByteArray b = owner.businessId.toUtf8();
    const QString longAddress(8000, QLatin1Char('x'));
    struct Step {
        const char* name;
        QByteArray sql;
        QList<tvb::PgParam> params;
        QStringList expected; // "TYPE id" of each notice, in any order
    };
    const Step steps[] = {
        {"an insert of three rows",
         "INSERT INTO public.customers (id, business_id, name, phone_number, address) VALUES "
         "('n-c1', $1, 'Ali', '0300', NULL), ('n-c2', $1, 'Sana', '0301', 'Shop 4'), ('n-c3', $1, 'Khalid', '0302', $2)",
         {b, longAddress.toUtf8()}, {"INSERT n-c1", "INSERT n-c2", "INSERT n-c3"}},
        {"an upsert that adds one row and changes another",
         "INSERT INTO public.customers (id, business_id, name, phone_number) VALUES ('n-c1', $1, 'Ali Raza', '0300'), ('n-c4', $1, 'Bilal', '0304') "
         "ON CONFLICT (id) DO UPDATE SET name = EXCLUDED.name",
         {b}, {"UPDATE n-c1", "INSERT n-c4"}},
        {"an upsert whose rows all existed", "INSERT INTO public.customers (id, business_id, name, phone_number) VALUES ('n-c1', $1, 'Ali', '0300'), "
         "('n-c4', $1, 'Bilal Khan', '0304') ON CONFLICT (id) DO UPDATE SET name = EXCLUDED.name",
         {b}, {"UPDATE n-c1", "UPDATE n-c4"}},
        {"an update of two rows", "UPDATE public.customers SET phone_number = '0399' WHERE id IN ('n-c2', 'n-c4')", {}, {"UPDATE n-c2", "UPDATE n-c4"}},
        {"an update that matches nothing", "UPDATE public.customers SET name = 'Nobody' WHERE id = 'n-c9'", {}, {}},
        {"a delete that matches nothing", "DELETE FROM public.customers WHERE id = 'n-c9'", {}, {}},
        {"an update of the large row", "UPDATE public.customers SET name = 'Khalid Mehmood' WHERE id = 'n-c3'", {}, {"UPDATE n-c3"}},
        {"a delete of every row", "DELETE FROM public.customers WHERE business_id = $1", {b},
         {"DELETE n-c1", "DELETE n-c2", "DELETE n-c3", "DELETE n-c4"}},
    };
    // Ids of this business alone ("n-c" in the steps), as a deleted id is never taken again.
    const QString prefix = owner.businessId.left(8) + QStringLiteral("-c");
    writer.exec("BEGIN");
    for (const Step& step : steps) {
        const QHash<QString, QJsonObject> before = images();
        writer.exec(QByteArray(step.sql).replace("n-c", prefix.toUtf8()), step.params);
        const QHash<QString, QJsonObject> after = images();
        const QList<QJsonObject> notices = take();
        QStringList seen;
        for (const QJsonObject& n : notices) {
            const QString type = n.value("type").toString(), id = n.value("id").toString();
            seen << type + QLatin1Char(' ') + id;
            const QString what = QStringLiteral("%1: %2 %3").arg(step.name, type, id);
            if (id == prefix + QLatin1Char('3')) {
                // Its images alone are over what a notice carries: the hub reads the row itself.
                EXPECT_EQ(n.value("truncated"), true) << what.toStdString();
                EXPECT_FALSE(n.contains("record") || n.contains("old_record")) << what.toStdString();
                continue;
            }
            EXPECT_FALSE(n.contains("truncated")) << what.toStdString();
            ASSERT_TRUE(n.contains("record") && n.contains("old_record")) << what.toStdString();
            EXPECT_EQ(n.value("record"), type == "DELETE" ? QJsonValue(QJsonValue::Null) : QJsonValue(after.value(id))) << what.toStdString();
            EXPECT_EQ(n.value("old_record"), type == "INSERT" ? QJsonValue(QJsonValue::Null) : QJsonValue(before.value(id))) << what.toStdString();
        }
        seen.sort();
        QStringList expected = step.expected;
        expected.replaceInStrings(QStringLiteral("n-c"), prefix);
        expected.sort();
        EXPECT_EQ(seen, expected) << step.name;
    }
    EXPECT_TRUE(take().isEmpty()) << "no notice beyond one per changed row";
    writer.exec("ROLLBACK");
}

// The announcing function runs once a statement: a push of a thousand rows is one run, not a
// thousand. Its rows' notice texts are built within its one statement, not by a call per row.
TEST_F(RealtimeNoticesTest, AStatementOfManyRowsRunsTheAnnouncingFunctionOnce)
{
    const QByteArray b = owner.businessId.toUtf8();
    // Calls of functions in SQL too: one built into the statement is no call.
    writer.execScript("SET track_functions = 'all'");
    writer.exec("BEGIN");
    const auto callsOf = [&](const QByteArray& function) {
        return writer.scalar("SELECT coalesce(sum(calls), 0) FROM pg_stat_xact_user_functions WHERE funcname = $1", {function})
            .value_or("-1")
            .toInt();
    };
    const auto runs = [&] { return callsOf("tv_notify_change"); };
    const std::pair<const char*, QByteArray> statements[] = {
        {"insert", "INSERT INTO public.customers (id, business_id, name, phone_number) SELECT 'many-' || g, $1, 'Row ' || g, '0300' "
                   "FROM generate_series(1, 50) g"},
        {"update", "UPDATE public.customers SET phone_number = '0301' WHERE business_id = $1"},
        {"delete", "DELETE FROM public.customers WHERE business_id = $1"},
    };
    for (const auto& [name, sql] : statements) {
        const int before = runs(), rowCallsBefore = callsOf("tv_row_notice");
        writer.exec(sql, {b});
        EXPECT_EQ(runs() - before, 1) << name;
        EXPECT_EQ(callsOf("tv_row_notice") - rowCallsBefore, 0) << name << ": a call per row";
    }
    writer.exec("ROLLBACK");
}


// A table without a business column (the businesses themselves) is announced alike: its rows'
// ids and images, and no business.
TEST_F(RealtimeNoticesTest, ATableWithoutABusinessColumnIsAnnouncedToo)
{
    const QByteArray b = owner.businessId.toUtf8();
    const auto image = [&] {
        return QJsonDocument::fromJson(writer.scalar("SELECT to_jsonb(b)::text FROM public.businesses b WHERE id = $1", {b}).value_or("{}")).object();
    };
    writer.exec("BEGIN");
    const qint64 from = writer.scalar("SELECT coalesce(max(seq), 0) FROM realtime.pending_changes").value_or("0").toLongLong();
    const QJsonObject before = image();
    writer.exec("UPDATE public.businesses SET name = 'Ali Traders' WHERE id = $1", {b});
    const QJsonObject after = image();
    const tvb::PgResult r = writer.exec("SELECT payload FROM realtime.pending_changes WHERE seq > $1 ORDER BY seq", {QByteArray::number(from)});
    QList<QJsonObject> notices;
    for (int i = 0; i < r.rows(); ++i)
        if (const QJsonObject n = QJsonDocument::fromJson(r.value(i, 0)).object(); n.value("table") == "businesses")
            notices.append(n);
    ASSERT_EQ(notices.size(), 1);
    const QJsonObject& n = notices.first();
    EXPECT_EQ(n.value("type"), "UPDATE");
    EXPECT_EQ(n.value("id"), owner.businessId);
    EXPECT_TRUE(n.contains("business_id") && n.value("business_id").isNull());
    EXPECT_EQ(n.value("record"), QJsonValue(after));
    EXPECT_EQ(n.value("old_record"), QJsonValue(before));
    EXPECT_EQ(after.value("name"), "Ali Traders");
    writer.exec("ROLLBACK");
}

// No table is announced row by row: a table added after the change to statement triggers comes with
// its own, so a push of a thousand of its rows runs the announcing function once, not a thousand times.
TEST_F(RealtimeNoticesTest, NoTableIsAnnouncedRowByRow)
{
    const tvb::PgResult r = writer.exec(
        "SELECT c.relname || ' / ' || t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace s ON s.oid = c.relnamespace"
        "  JOIN pg_proc p ON p.oid = t.tgfoid"
        " WHERE s.nspname = 'public' AND p.proname = 'tv_notify_change' AND NOT t.tgisinternal AND (t.tgtype & 1) = 1");
    for (int i = 0; i < r.rows(); ++i)
        ADD_FAILURE() << r.text(i, 0).toStdString() << " announces each row on its own";
}

// The announcing function learns from its trigger's argument whether the table has a business:
// a trigger made without it on a table that has one would announce its rows to no business, and
// the hub would hand a large row's delete to nobody.
TEST_F(RealtimeNoticesTest, EveryAnnouncedTableWithABusinessSaysSoToItsTrigger)
{
    const tvb::PgResult r = writer.exec(
        "SELECT c.relname, t.tgname, EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attname = 'business_id' AND NOT a.attisdropped),"
        "       t.tgnargs > 0 AND split_part(encode(t.tgargs, 'escape'), '\\000', 1) = 'business_id'"
        "  FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace s ON s.oid = c.relnamespace"
        "  JOIN pg_proc p ON p.oid = t.tgfoid"
        " WHERE s.nspname = 'public' AND p.proname = 'tv_notify_change' AND NOT t.tgisinternal AND (t.tgtype & 1) = 0");
    ASSERT_GT(r.rows(), 0);
    int withBusiness = 0;
    for (int i = 0; i < r.rows(); ++i) {
        const bool hasColumn = r.text(i, 2) == "t";
        const bool saysSo = r.text(i, 3) == "t";
        withBusiness += hasColumn ? 1 : 0;
        EXPECT_EQ(saysSo, hasColumn) << r.text(i, 0).toStdString() << " / " << r.text(i, 1).toStdString();
    }
    EXPECT_GT(withBusiness, 0);
}

} // namespace
} // namespace tv::test
