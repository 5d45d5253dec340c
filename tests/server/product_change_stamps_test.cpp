// A product row written on the backend, by a counter or by the stock movements, carries the
// transaction that wrote it, so a counter asks for the products written since its last answer:
// the point it asks from covers writes still open when it was taken, and each write still sends
// its one notice.
#include "pg/pg_connection.h"
#include "server_fixture.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv::test {
namespace {

using tvb::PgConnection;

class ProductChangeStampsTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_NO_THROW(writer.open(harness->conninfo()));
        ASSERT_NO_THROW(other.open(harness->conninfo()));
        owner = newOwner("Stamps");
        b = owner.businessId.toUtf8();
        prefix = b.left(8) + "-";
        writer.exec("INSERT INTO public.products (id, business_id, name, stock_quantity, variations_json) VALUES "
                    "($2 || 'milk', $1, 'Milk', 10, NULL), ($2 || 'shirt', $1, 'Shirt', 6, '[{\"id\":\"red\",\"stock_quantity\":6}]'), "
                    "($2 || 'rice', $1, 'Rice', 4, NULL)",
                    {b, prefix});
        queued(); // the products' own notices, before any step
    }

    // The notices of this business's products the writer's open transaction queued since the last
    // look: uncommitted, the server's hub cannot take them first.
    int queued()
    {
        int got = 0;
        const tvb::PgResult r = writer.exec("SELECT seq, payload FROM realtime.pending_changes WHERE seq > $1 ORDER BY seq",
                                            {QByteArray::number(lastSeq)});
        for (int i = 0; i < r.rows(); ++i) {
            lastSeq = r.value(i, 0).toLongLong();
            const QJsonObject notice = QJsonDocument::fromJson(r.value(i, 1)).object();
            if (notice.value("table") == "products" && notice.value("business_id") == owner.businessId)
                ++got;
        }
        return got;
    }
    QString point(PgConnection& c) { return QString::fromUtf8(c.scalar("SELECT public.sync_change_point()").value_or("")); }
    // Each product's stamp and stock, by its short name.
    QHash<QString, QString> stamps()
    {
        QHash<QString, QString> out;
        const tvb::PgResult r = writer.exec("SELECT substr(id, 10), coalesce(changed_in::text, '-') || ' ' || stock_quantity || ' ' || "
                                            "coalesce(variations_json, '') FROM public.products WHERE business_id = $1",
                                            {b});
        for (int i = 0; i < r.rows(); ++i)
            out.insert(r.text(i, 0), r.text(i, 1));
        return out;
    }
    // The products the owner reads through the backend as written since the point.
    QStringList changedSince(const QString& since)
    {
        const auto answer = call("GET", "/rest/v1/products?select=id&business_id=eq." + owner.businessId + "&changed_in=gte." + since + "&order=id.asc",
                                 {}, owner.accessToken);
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        QStringList ids;
        for (const QJsonValue& v : answer.json().array())
            ids << v.toObject().value("id").toString().mid(9);
        return ids;
    }

    PgConnection writer, other;
    qint64 lastSeq = 0;
    Owner owner;
    QByteArray b, prefix;
};

TEST_F(ProductChangeStampsTest, EveryWriteOfAProductStampsItWithItsOneNotice)
{
    struct Step {
        const char* name;
        QByteArray sql;
        QStringList stamped; // the products given a new stamp
        QString milk, shirt; // their stock afterwards
    };
    const Step steps[] = {
        {"a sale's movement", "INSERT INTO public.stock_movements (id, business_id, product_id, direction, quantity, reference_type, reason) "
                              "VALUES ($2 || 'm1', $1, $2 || 'milk', 'stock_out', 3, 'invoice', 'sale')",
         {"milk"}, "7", "6"},
        {"the movement edited", "UPDATE public.stock_movements SET quantity = 4 WHERE id = $2 || 'm1' AND business_id = $1", {"milk"}, "6", "6"},
        {"the movement removed", "DELETE FROM public.stock_movements WHERE id = $2 || 'm1' AND business_id = $1", {"milk"}, "10", "6"},
        {"a variation's movement", "INSERT INTO public.stock_movements (id, business_id, product_id, variation_id, direction, quantity, reason) "
                                   "VALUES ($2 || 'm2', $1, $2 || 'shirt', 'red', 'stock_out', 2, 'sale')",
         {"shirt"}, "10", "4"},
        {"an opening movement, which moves nothing", "INSERT INTO public.stock_movements (id, business_id, product_id, direction, quantity, reference_type) "
                                                     "VALUES ($2 || 'm3', $1, $2 || 'rice', 'stock_in', 4, 'opening')",
         {}, "10", "4"},
        {"a pushed row with a stock figure of its own", "UPDATE public.products SET stock_quantity = 100, name = 'Milk Pak' WHERE id = $2 || 'milk' AND business_id = $1",
         {"milk"}, "10", "4"},
    };
    for (const Step& step : steps) {
        const QHash<QString, QString> before = stamps();
        writer.exec("BEGIN");
        writer.exec(step.sql, {b, prefix});
        const QHash<QString, QString> after = stamps();
        // One notice where the product row changed, and no second one for its stamp.
        EXPECT_EQ(queued(), step.stamped.size()) << step.name;
        writer.exec("COMMIT");
        QStringList stamped;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            EXPECT_NE(it.value().left(1), "-") << step.name << ": " << it.key().toStdString() << " has no stamp";
            if (it.value().section(' ', 0, 0) != before.value(it.key()).section(' ', 0, 0))
                stamped << it.key();
        }
        stamped.sort();
        EXPECT_EQ(stamped, step.stamped) << step.name;
        EXPECT_EQ(after.value("milk").section(' ', 1, 1), step.milk) << step.name;
        EXPECT_EQ(after.value("shirt").section(' ', 1, 1), step.shirt) << step.name;
    }
    const QJsonArray variations = QJsonDocument::fromJson(stamps().value("shirt").section(' ', 2).toUtf8()).array();
    EXPECT_EQ(variations.first().toObject().value("stock_quantity").toDouble(), 4) << "the variation's own stock moved";
}

// Asked from the point taken before the last answer, the backend answers what was written since,
// writes still open when the point was taken included, and nothing older.
TEST_F(ProductChangeStampsTest, AskedFromAPointTheBackendAnswersWhatWasWrittenSince)
{
    // The point as the owner's counter asks for it.
    const auto asked = call("POST", "/rest/v1/rpc/sync_change_point", QJsonObject{}, owner.accessToken);
    ASSERT_EQ(asked.status, 200) << asked.body.toStdString();
    const QString first = QJsonDocument::fromJson("[" + asked.body + "]").array().first().toString();
    ASSERT_FALSE(first.isEmpty()) << asked.body.toStdString();
    EXPECT_TRUE(changedSince(first).isEmpty()) << "the three products were written before the point";

    // A sale still being written when the next point is taken, then one written after it.
    other.exec("BEGIN");
    other.exec("INSERT INTO public.stock_movements (id, business_id, product_id, direction, quantity, reason) "
               "VALUES ($2 || 'm9', $1, $2 || 'rice', 'stock_out', 1, 'sale')",
               {b, prefix});
    const QString second = point(writer);
    EXPECT_EQ(changedSince(first), QStringList()) << "an open write is not read";
    other.exec("COMMIT");
    writer.exec("UPDATE public.products SET name = 'Milk Pak' WHERE id = $1", {prefix + "milk"});
    EXPECT_EQ(changedSince(first), (QStringList{"milk", "rice"}));
    EXPECT_EQ(changedSince(second), (QStringList{"milk", "rice"})) << "the write open at the point comes again";
    EXPECT_EQ(changedSince(point(writer)), QStringList()) << "nothing was written since";
}

} // namespace
} // namespace tv::test
