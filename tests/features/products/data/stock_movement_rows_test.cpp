// The stock movement history read from the file a stretch at a time: newest first, of the
// business (or one product) only, without those waiting for deletion, each row the record its
// JSON reading makes, and every stretch answered from an index with no sort of its own.
#include "features/products/data/stock_movement_rows.h"

#include "core/offline/offline_database.h"
#include "core/providers/page_stretch.h"
#include "core/offline/sqlite_connection.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Reads stock movements back through stock_movement_rows::page and compares ids, totals and whole
// records with what was written. Each test gets its own database file from SetUp, puts its rows in
// by plain SQL, and then asks for a stretch by query, offset and limit. idsOf reduces a page to
// its ids in order, so one list comparison checks both filter and sort. planOf leaves the reader
// aside and asks SQLite how it would run the count and the ordered select.
class StockMovementRowsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        file = OfflineDatabase::openFile(home() + "/movements.db");
    }
    void put(const QString& id, const QString& product, const QString& movedAt, const char* business = "shop",
             const char* status = nullptr)
    {
        // Direction and quantity are fixed because the tests using this helper look at order,
        // filter and place. Without a status the column is stored as NULL, so such a row also
        // shows that a movement with no sync status is still listed.
        file->run("INSERT INTO stock_movements (id, business_id, product_id, direction, quantity, moved_at, _sync_status) "
                  "VALUES (?, ?, ?, 'stock_in', 1, ?, ?)",
                  {id, business, product, movedAt, status ? QVariant(QString::fromLatin1(status)) : QVariant()});
    }
    QStringList idsOf(const StockMovementPage& page)
    {
        QStringList out;
        for (const StockMovement& m : page.rows)
            out << m.id;
        return out;
    }
    // The plan describes the SQL spelled out here, not whatever page() runs, so a change to the
    // reader's filter or order has to be repeated here for the index test to keep its meaning.
    QString planOf(const StockMovementQuery& query)
    {
        // The IS NULL half is needed: in SQL, NULL != 'pending_delete' is NULL, not true, and the
        // row would drop out.
        QByteArray where = "m.business_id = 'shop' AND (m._sync_status IS NULL OR m._sync_status != 'pending_delete')";
        if (query.productId)
            where += " AND m.product_id = 'rice'";
        // Both plans go into one text, with a line break after each detail; the index test matches
        // on that break to tell a bare scan from one that goes on to name an index.
        QString plan;
        for (const QByteArray& sql : {"SELECT count(*) FROM stock_movements m WHERE " + where,
                                      "SELECT m.* FROM stock_movements m WHERE " + where + " ORDER BY m.moved_at DESC, m.rowid DESC LIMIT 5"})
            for (const QVariantMap& row : file->query("EXPLAIN QUERY PLAN " + sql))
                plan += row.value("detail").toString() + '\n';
        return plan;
    }

    std::unique_ptr<SqliteConnection> file;
};

TEST_F(StockMovementRowsTest, AStretchIsTheNewestFirstOfWhatTheQueryHolds)
{
    put("a", "rice", "2026-06-01T10:00:00.000Z");
    put("b", "tea", "2026-06-03T10:00:00.000Z");
    put("c", "rice", "2026-06-02T10:00:00.000Z");
    // The same time: the later booking first.
    put("d", "rice", "2026-06-02T10:00:00.000Z");
    // The three newest times belong to the rows that try the filter: "gone" must vanish, "pending"
    // must stay and lead the list, since pending_delete alone hides a row, and "theirs" must not
    // show although it is the newest of all.
    put("gone", "rice", "2026-06-04T10:00:00.000Z", "shop", "pending_delete");
    put("pending", "tea", "2026-06-05T10:00:00.000Z", "shop", "pending");
    put("theirs", "rice", "2026-06-06T10:00:00.000Z", "other");
    struct Case {
        const char* name;
        std::optional<QString> product;
        int offset;
        int limit;
        QStringList ids;
        qsizetype total;
    };
    // The total counts what the query holds, not what the stretch returns. The whole order is
    // pending, b, d, c, a; offset 1 with limit 2 gives b and d with a total of 5, and offset 5
    // gives no rows but still 5. For rice the order is d, c, a, as c and d share a time and d was
    // inserted later.
    const Case cases[] = {
        {"the whole history", std::nullopt, 0, 10, {"pending", "b", "d", "c", "a"}, 5},
        {"a stretch inside it", std::nullopt, 1, 2, {"b", "d"}, 5},
        {"past its end", std::nullopt, 5, 10, {}, 5},
        {"one product's", QStringLiteral("rice"), 0, 10, {"d", "c", "a"}, 3},
        {"one product's from the second", QStringLiteral("rice"), 1, 10, {"c", "a"}, 3},
        {"a product without any", QStringLiteral("salt"), 0, 10, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StockMovementPage page = stock_movement_rows::page(*file, "shop", {.productId = c.product}, c.offset, c.limit);
        EXPECT_EQ(page.offset, c.offset);
        EXPECT_EQ(idsOf(page), c.ids);
        EXPECT_EQ(page.total, c.total);
    }
}

TEST_F(StockMovementRowsTest, EachRowIsTheRecordItsJsonMakesNamedFromTheCatalogue)
{
    // Just "rice" gets a catalogue row, so one movement finds a product name and the other has
    // none to find.
    file->run("INSERT INTO products (id, business_id, name) VALUES ('rice', 'shop', 'Basmati Rice')");
    StockMovement full;
    full.id = "m-1";
    full.businessId = "shop";
    full.productId = "rice";
    full.direction = StockDirection::stockOut;
    full.quantity = 2.5;
    full.referenceType = StockReference::invoice;
    full.referenceId = "bill-7";
    full.unitCost = Money::fromDouble(12.34);
    full.reason = StockReason::sale;
    full.unitName = "kg";
    full.batchNumber = "B-12";
    full.previousStock = 10;
    full.newStock = 7.5;
    full.notes = "Sold via Invoice INV-7";
    full.movedAt = QDateTime::fromString("2026-06-01T10:00:00.123Z", Qt::ISODateWithMs);
    full.variationId = "v-2";
    // No time is set, which must sort this movement last in a newest-first list, even though it is
    // inserted second.
    StockMovement bare;
    bare.id = "m-2";
    bare.businessId = "shop";
    bare.productId = "not-in-the-catalogue";
    bare.quantity = 1;
    for (const StockMovement& m : {full, bare}) {
        // The columns come from the record's own JSON keys, so each key that toJson writes must be
        // a column of stock_movements or the insert fails. The placeholders follow the count:
        // three names give "?,?,?" once the last comma is chopped.
        const QJsonObject row = m.toJson();
        QStringList names;
        QVariantList values;
        for (auto it = row.begin(); it != row.end(); ++it) {
            names << it.key();
            values << it.value().toVariant();
        }
        file->run("INSERT INTO stock_movements (" + names.join(',').toUtf8() + ") VALUES (" + QByteArray("?,").repeated(names.size()).chopped(1) + ")",
                  values);
    }
    const StockMovementPage page = stock_movement_rows::page(*file, "shop", {}, 0, 10);
    ASSERT_EQ(page.rows.size(), 2);
    // The expected record takes the same trip through JSON as the stored one, so both have passed
    // the same reading rules. The name is set afterwards because it comes from the products table,
    // not from the movement.
    StockMovement named = *StockMovement::fromJson(full.toJson());
    named.productName = "Basmati Rice";
    EXPECT_EQ(page.rows[0], named);
    EXPECT_EQ(page.rows[1], *StockMovement::fromJson(bare.toJson())) << "a movement without a time is the oldest, and has no name";
}

// A search counts and pages what it finds, as the history shows the notes (see stock_desk::historyFinds).
TEST_F(StockMovementRowsTest, ASearchPagesWhatItFindsInOneProductsHistory)
{
    // m0 to m4 are rice and m5 is tea. Even numbers are bulk updates (m0, m2, m4 for rice) and
    // multiples of three carry the Metro note (m0, m3); the date rises with the number, so newest
    // first means counting down.
    for (int i = 0; i < 6; ++i)
        file->run("INSERT INTO stock_movements (id, business_id, product_id, direction, quantity, reference_type, notes, moved_at) "
                  "VALUES (?, 'shop', ?, 'stock_in', 1, ?, ?, ?)",
                  {QStringLiteral("m%1").arg(i), i == 5 ? "tea" : "rice", i % 2 == 0 ? "bulk_update" : "manual",
                   i % 3 == 0 ? "Bill 77 from Metro" : "Counted", QStringLiteral("2026-06-0%1T10:00:00.000Z").arg(i + 1)});
    struct Case {
        const char* search;
        int offset;
        int limit;
        QStringList ids;
        qsizetype total;
    };
    // Blanks around the words are dropped and case is ignored, so " METRO " finds m3 and m0, while
    // a search of blanks alone filters nothing. No note contains "bulk", so those hits come by way
    // of the reference type. Offset 1 with limit 1 then gives m2 and still a total of 3.
    const Case cases[] = {
        {"  ", 0, 10, {"m4", "m3", "m2", "m1", "m0"}, 5},
        {" METRO ", 0, 10, {"m3", "m0"}, 2},
        {"bulk", 0, 10, {"m4", "m2", "m0"}, 3},
        {"bulk", 1, 1, {"m2"}, 3},
        {"bulk", 3, 5, {}, 3},
        {"nothing like it", 0, 10, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.search) + " from " + std::to_string(c.offset));
        const StockMovementQuery query{.productId = QStringLiteral("rice"), .search = QString::fromLatin1(c.search)};
        const StockMovementPage page = stock_movement_rows::page(*file, "shop", query, c.offset, c.limit);
        EXPECT_EQ(idsOf(page), c.ids);
        EXPECT_EQ(page.total, c.total);
        EXPECT_EQ(page.query, query);
    }
}

TEST_F(StockMovementRowsTest, AnUnreadableRowCostsOnlyItself)
{
    put("good", "rice", "2026-06-01T10:00:00.000Z");
    // SQLite keeps text in a numeric column when it cannot convert it, which is how a quantity of
    // 'lots' gets into the file. Its later date puts the bad row ahead of the good one, so reading
    // must go on past it.
    file->run("INSERT INTO stock_movements (id, business_id, product_id, direction, quantity, moved_at) VALUES ('bad', 'shop', 'rice', 'in', 'lots', '2026-06-02')");
    const StockMovementPage page = stock_movement_rows::page(*file, "shop", {}, 0, 10);
    // The rows hold just the readable record, with no blank entry for the bad one; its place is
    // looked up through page_stretch::at, as the next test does.
    EXPECT_EQ(idsOf(page), QStringList{"good"});
}

// The unreadable row keeps its place (blank): the rows after it stay where the count puts them.
TEST_F(StockMovementRowsTest, AnUnreadableRowKeepsItsPlaceInTheStretch)
{
    for (int day = 1; day <= 6; ++day)
        put(QStringLiteral("m%1").arg(day), "rice", QStringLiteral("2026-06-0%1T10:00:00.000Z").arg(day));
    file->exec("UPDATE stock_movements SET quantity = 'lots' WHERE id = 'm4'");
    // Newest first the file holds m6, m5, m4, m3, m2, m1, so offset 1 with limit 4 covers places 1
    // to 4, which are m5 to m2.
    const std::optional<StockMovementPage> page = stock_movement_rows::page(*file, "shop", {}, 1, 4);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->total, 6);
    QStringList shown;
    // The row here is a place in the whole history, not in the stretch: places 0 and 5 lie outside
    // what was read and give null, just as the unreadable m4 does at place 2.
    for (int row = 0; row < 6; ++row) {
        const StockMovement* m = page_stretch::at(page, row);
        shown << (m ? m->id : QStringLiteral("-"));
    }
    EXPECT_EQ(shown, QStringList({"-", "m5", "-", "m3", "m2", "-"})) << "newest first; m4 unreadable at its own place";
}

TEST_F(StockMovementRowsTest, EveryReadIsAnsweredFromAnIndexWithoutASortOfItsOwn)
{
    for (const StockMovementQuery& query : {StockMovementQuery{}, StockMovementQuery{.productId = QStringLiteral("rice")}}) {
        const QString plan = planOf(query);
        SCOPED_TRACE(plan.toStdString());
        EXPECT_TRUE(plan.contains(query.productId ? "idx_stock_movements_product" : "idx_stock_movements_moved"));
        // With the line break in the pattern, a scan that goes on to name an index does not match.
        EXPECT_FALSE(plan.contains("SCAN m\n") || plan.contains("SCAN stock_movements\n")) << "no walk over every movement";
        // SQLite reports a temporary B-tree when it must sort the rows itself.
        EXPECT_FALSE(plan.contains("TEMP B-TREE")) << "the index gives the order";
    }
}

} // namespace
} // namespace tv
