/*
 * Builds data files in various states, opens them through OfflineDatabase::openFile and checks
 * what the open made of them: a new file, an older version, a current one lacking tables, columns
 * or indexes, and a newer one that must be refused. Most of these tests prepare the file in an
 * inner block, whose end closes the connection, and assert on a second open of the same path.
 * Layouts are read from sqlite_master and, for a new file, compared with a JSON fixture. The last
 * tests fill the application's own database, run clearAllData and look at what is left.
 */
#include "support/test_paths.h"
#include "core/offline/local_schema.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/notice_log.h"
#include "support/test_app.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tv {
namespace {

using LocalSchemaTest = test::AppTest;

QJsonObject fixture()
{
    QFile f(test::testDataDir() + "/core/offline/fresh_schema.json");
    // EXPECT rather than ASSERT, as gtest's ASSERT macros need a function returning void. If the
    // file can't be opened the object comes back empty, so the layout comparison fails as well.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Tables with their columns in order, and the index names, as the file holds them.
struct Layout {
    QMap<QString, QStringList> tables;
    QStringList indexes;
    // Compares the column lists in order, so two tables with the same columns in another order
    // count as different.
    bool operator==(const Layout&) const = default;
};

// Triggers are read from sqlite_master too but match neither branch, so a difference in triggers
// alone does not show in a Layout.
Layout layoutOf(SqliteConnection& c)
{
    Layout l;
    // The name filter leaves out SQLite's own objects, such as the automatic indexes behind a TEXT
    // PRIMARY KEY. The order by name is what lets the index list be compared with the sorted one
    // from expected().
    for (const QVariantMap& r : c.query("SELECT name, type FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name")) {
        const QString name = r.value("name").toString();
        if (r.value("type") == "table")
            l.tables.insert(name, c.columns(name));
        else if (r.value("type") == "index")
            l.indexes << name;
    }
    return l;
}

Layout expected()
{
    Layout l;
    const QJsonObject f = fixture();
    const QJsonObject tables = f.value("tables").toObject();
    // A table gets its entry only when its first column is appended, so one listed in the fixture
    // with an empty column array would be absent from the result.
    for (auto it = tables.begin(); it != tables.end(); ++it)
        for (const QJsonValue& c : it.value().toArray())
            l.tables[it.key()] << c.toString();
    for (const QJsonValue& i : f.value("indexes").toArray())
        l.indexes << i.toString();
    // The fixture may list its indexes in any order; sorted here, they line up with the ORDER BY
    // name in layoutOf().
    l.indexes.sort();
    return l;
}

TEST_F(LocalSchemaTest, AFreshFileHasTheWholeLayout)
{
    auto c = OfflineDatabase::openFile(home() + "/fresh.db");
    EXPECT_EQ(c->userVersion(), 4);
    const Layout got = layoutOf(*c);
    const Layout want = expected();
    // Names first, then table by table, so that a failure points at the one table that differs.
    EXPECT_EQ(got.tables.keys(), want.tables.keys());
    for (const QString& t : want.tables.keys())
        EXPECT_EQ(got.tables.value(t), want.tables.value(t)) << t.toStdString();
    EXPECT_EQ(got.indexes, want.indexes);
    // Fixed numbers beside the fixture: a table lost from both the schema and the JSON would pass
    // the comparisons above and fail here. Adding a table or an index means changing these along
    // with the fixture.
    EXPECT_EQ(got.tables.size(), 92);
    EXPECT_EQ(got.indexes.size(), 89);
    EXPECT_EQ(c->scalar("PRAGMA journal_mode").toString(), "wal");
    // Unlike WAL mode, which the file itself remembers, synchronous belongs to the connection, so
    // this reads what openFile set on this one.
    EXPECT_EQ(c->scalar("PRAGMA synchronous").toInt(), 2) << "FULL";
}

TEST_F(LocalSchemaTest, ReopeningChangesNothing)
{
    Layout first;
    {
        auto c = OfflineDatabase::openFile(home() + "/again.db");
        first = layoutOf(*c);
    }
    // The first connection is closed by now, so this open starts from the file alone. Only tables,
    // columns and indexes are compared, not rows.
    auto c = OfflineDatabase::openFile(home() + "/again.db");
    EXPECT_EQ(layoutOf(*c), first);
}

TEST_F(LocalSchemaTest, OlderFilesAreBroughtForward)
{
    {
        // A plain SqliteConnection, since openFile would bring the file forward at once. It holds
        // two tables only, so whatever else is found later was added by the open.
        SqliteConnection old(home() + "/v1.db");
        old.exec("CREATE TABLE products (id TEXT PRIMARY KEY, business_id TEXT NOT NULL, name TEXT NOT NULL, _sync_status TEXT DEFAULT 'synced', _local_updated_at TEXT)");
        old.exec("CREATE TABLE invoices (id TEXT PRIMARY KEY, business_id TEXT NOT NULL, invoice_number TEXT NOT NULL, total_amount REAL NOT NULL, status TEXT NOT NULL)");
        old.exec("INSERT INTO products (id, business_id, name) VALUES ('p1', 'b1', 'Chai')");
        old.setUserVersion(1);
    }
    auto c = OfflineDatabase::openFile(home() + "/v1.db");
    EXPECT_EQ(c->userVersion(), 4);
    const QStringList products = c->columns("products");
    // None of these is in the CREATE TABLE above; the open has to add them to a table that already
    // holds a row.
    for (const char* col : {"image_url", "expiry_date", "sku", "is_active", "updated_at"})
        EXPECT_TRUE(products.contains(col)) << col;
    EXPECT_TRUE(c->hasTable("expense_accounts"));
    EXPECT_TRUE(c->hasTable("pos_settings"));
    for (const char* col : {"fbr_qr_code", "fbr_reported_by", "fbr_reported_by_device"})
        EXPECT_TRUE(c->columns("invoices").contains(col)) << col;
    EXPECT_EQ(c->scalar("SELECT name FROM products WHERE id = 'p1'").toString(), "Chai") << "old rows stay";
}

// A file of the current version made before an index was added gains it on its next open.
TEST_F(LocalSchemaTest, AFileWithoutALaterIndexGainsItOnOpen)
{
    const QStringList later{"idx_staff_attendance_pending", "idx_transactions_partyless"};
    {
        auto c = OfflineDatabase::openFile(home() + "/before.db");
        // Dropping an index leaves the user version at 4, so the open can't depend on a version
        // step to notice that it is gone.
        for (const QString& index : later)
            c->exec("DROP INDEX " + index.toUtf8());
    }
    auto c = OfflineDatabase::openFile(home() + "/before.db");
    for (const QString& index : later)
        EXPECT_EQ(c->scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?", {index}).toInt(), 1) << index.toStdString();
}

TEST_F(LocalSchemaTest, VouchersOfAnOlderFileGainTheirChangeStamp)
{
    {
        auto c = OfflineDatabase::openFile(home() + "/stampless.db");
        // SQLite refuses to drop a column that an index still uses, so the index goes first.
        c->exec("DROP INDEX idx_vouchers_number");
        c->exec("ALTER TABLE vouchers DROP COLUMN updated_at");
        // Inserted once the column is gone, as a row of an older file would be.
        c->exec("INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, total_amount) "
                "VALUES ('v1', 'b1', 'RV-202512-0001', 'receipt', '2025-12-01T10:00:00.000', 500)");
    }
    auto c = OfflineDatabase::openFile(home() + "/stampless.db");
    EXPECT_TRUE(c->columns("vouchers").contains("updated_at"));
    EXPECT_EQ(c->scalar("SELECT voucher_number FROM vouchers WHERE id = 'v1'").toString(), "RV-202512-0001") << "old rows stay";
    // The old row's stamp stays null: the open adds the column without making up a time of change.
    EXPECT_TRUE(c->scalar("SELECT updated_at FROM vouchers WHERE id = 'v1'").isNull());
}

// A book kept before vouchers travelled as rows: never queued, so a first pull would sweep it as
// deleted elsewhere. The open queues it once, each voucher with the totals of its lines.
TEST_F(LocalSchemaTest, VouchersOfAnOlderFileAreQueuedOnceWithTheirTotals)
{
    {
        auto c = OfflineDatabase::openFile(home() + "/unqueued.db");
        // Takes away the columns the open is to add again. The file keeps version 4, so it is
        // their absence, not the version, that tells it apart.
        for (const char* drop : {"ALTER TABLE vouchers DROP COLUMN total_debit", "ALTER TABLE vouchers DROP COLUMN total_credit",
                                 "ALTER TABLE voucher_audit_logs DROP COLUMN _sync_status", "ALTER TABLE voucher_audit_logs DROP COLUMN _local_updated_at"})
            c->exec(drop);
        c->exec("INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, total_amount) "
                "VALUES ('v1', 'b1', 'RV-202512-0001', 'receipt', '2025-12-01T10:00:00.000', 500.25)");
        // One line debits 500.25 and the other credits 500.25, so the totals worked out from the
        // lines are 500.25 on each side.
        c->exec("INSERT INTO voucher_entries (id, voucher_id, business_id, account_id, account_name, account_type, debit, credit, entry_date) VALUES "
                "('e1', 'v1', 'b1', 'cash_in_hand', 'Cash', 'asset', 500.25, 0, '2025-12-01T10:00:00.000'), "
                "('e2', 'v1', 'b1', 'receivable', 'Ali', 'asset', 0, 500.25, '2025-12-01T10:00:00.000')");
        c->exec("INSERT INTO voucher_audit_logs (id, voucher_id, business_id, action, timestamp) VALUES ('a1', 'v1', 'b1', 'created', '2025-12-01T10:00:00.000')");
    }
    // Puts the queue into one string in id order, each change as table:record:operation, so one
    // comparison checks both what was queued and in which order. The inner SELECT sorts because
    // group_concat takes rows as they come.
    const auto queued = [](SqliteConnection& c) {
        return c.scalar("SELECT group_concat(table_name || ':' || record_id || ':' || operation, ' ') FROM "
                        "(SELECT * FROM _sync_queue ORDER BY id)").toString();
    };
    {
        auto c = OfflineDatabase::openFile(home() + "/unqueued.db");
        EXPECT_EQ(c->scalar("SELECT total_debit || '|' || total_credit FROM vouchers WHERE id = 'v1'").toString(), "500.25|500.25");
        EXPECT_EQ(queued(*c), "vouchers:v1:insert voucher_entries:e1:insert voucher_entries:e2:insert voucher_audit_logs:a1:insert")
            << "the voucher before its lines";
        // The lines must be marked as well as queued, so that row and queue agree that they are
        // still to be sent.
        EXPECT_EQ(c->scalar("SELECT count(*) FROM voucher_entries WHERE _sync_status = 'pending_create'").toInt(), 2);
    }
    auto c = OfflineDatabase::openFile(home() + "/unqueued.db");
    // The four are one voucher, its two lines and one audit log.
    EXPECT_EQ(c->scalar("SELECT count(*) FROM _sync_queue").toInt(), 4) << "queued once, not at every open";
}

TEST_F(LocalSchemaTest, ADamagedFileIsRepairedOnOpen)
{
    {
        // Damage here means missing tables and an index in a file whose pages are sound and whose
        // version is still 4. What comes back is the layout; rows of a dropped table are gone.
        auto c = OfflineDatabase::openFile(home() + "/damaged.db");
        c->exec("DROP TABLE vouchers");
        c->exec("DROP TABLE pos_settings");
        c->exec("DROP INDEX idx_voucher_items_v");
    }
    auto c = OfflineDatabase::openFile(home() + "/damaged.db");
    EXPECT_TRUE(c->hasTable("vouchers"));
    EXPECT_TRUE(c->hasTable("pos_settings"));
    EXPECT_TRUE(layoutOf(*c).indexes.contains("idx_voucher_items_v"));
}

TEST_F(LocalSchemaTest, ANewerFileIsRefusedAndLeftAlone)
{
    {
        // This is the name the application's own database uses, so the instance below meets the
        // same newer file. It has to be written before the first connection() opens it.
        SqliteConnection newer(home() + "/talvoro_offline.db");
        newer.exec("CREATE TABLE future (id TEXT)");
        newer.setUserVersion(5);
    }
    EXPECT_THROW(OfflineDatabase::openFile(home() + "/talvoro_offline.db"), SqliteError);
    {
        // Opened plainly again, so that looking at the file can't itself change its version or add
        // tables.
        SqliteConnection check(home() + "/talvoro_offline.db");
        EXPECT_EQ(check.userVersion(), 5) << "not downgraded";
        EXPECT_FALSE(check.hasTable("customers")) << "not rewritten";
    }
    // The application keeps running, visibly unsaved.
    auto& db = OfflineDatabase::instance();
    // The file has no customers table, as checked above, so this connection is working on
    // something other than that file.
    EXPECT_TRUE(db.connection().hasTable("customers"));
    EXPECT_FALSE(db.isPersistent());
    EXPECT_TRUE(db.warning().contains("newer version of Talvoro")) << db.warning().toStdString();
}

TEST_F(LocalSchemaTest, ClearingKeepsCategoriesAndTheLayout)
{
    auto& db = OfflineDatabase::instance();
    auto& c = db.connection();
    c.exec("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('c1', 'b1', 'Ali', '1')");
    // Of the two rows, only this one is to survive the clearing.
    c.exec("INSERT INTO custom_categories (id, business_id, category_type, name) VALUES ('k1', 'b1', 'expense', 'Tea')");
    test::run(db.clearAllData());
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM customers").toInt(), 0);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM custom_categories").toInt(), 1);
    EXPECT_EQ(c.userVersion(), 4);
    EXPECT_EQ(notice_log::withPrefix("Cleared all offline data.").size(), 1);
}

// A sign-out leaves no record of any business behind, and no row whose queued change is gone: such
// a row would never be sent nor swept by a pull.
TEST_F(LocalSchemaTest, ClearingEmptiesEveryBusinessTable)
{
    auto& db = OfflineDatabase::instance();
    auto& c = db.connection();
    // A row still waiting to be sent, together with its queued change below: clearing must take
    // both.
    c.exec("INSERT INTO staff_payments (id, business_id, staff_id, month_key, amount, _sync_status) VALUES ('p1', 'b1', 's1', '2026-03', 500, 'pending_create')");
    c.exec("INSERT INTO _sync_queue (table_name, record_id, operation, payload, created_at) VALUES ('staff_payments', 'p1', 'insert', '{}', '2026-03-01T00:00:00Z')");
    test::run(db.clearAllData());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM staff_payments").toInt(), 0);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM _sync_queue").toInt(), 0);
    // Every table the file holds with rows of a business is in the list; apart from the categories,
    // only what goes another way: the entry search is dropped whole, the product codes go with
    // their products (triggers).
    QSet<QString> apart{QStringLiteral("custom_categories"), QStringLiteral("_product_codes")};
    for (const char* table : local_schema::entrySearchTables)
        apart.insert(QString::fromLatin1(table));
    // Walks the tables the file really holds, so a new table with a business_id column fails here
    // until it is added to clearedTables or set apart above. A table without that column is not
    // looked at.
    for (const QVariantMap& r : c.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")) {
        const QString table = r.value("name").toString();
        if (!apart.contains(table) && c.columns(table).contains(QStringLiteral("business_id")))
            EXPECT_TRUE(local_schema::clearedTables.contains(table)) << table.toStdString() << " outlives a reset of all data";
    }
}

// The bill search is emptied whole, not bill by bill, and stands again for the next bills.
TEST_F(LocalSchemaTest, ClearingEmptiesTheBillSearchAndItIndexesTheNextBills)
{
    auto& db = OfflineDatabase::instance();
    auto& c = db.connection();
    c.exec("INSERT INTO invoices (id, business_id, invoice_number, party_name, total_amount, status) VALUES ('i1', 'b1', '1', 'Ali', 100, 'paid')");
    c.exec("INSERT INTO invoice_items (id, invoice_id, product_name, quantity, unit_price, total_price) VALUES ('l1', 'i1', 'Rice', 1, 100, 100)");
    // Shows that the triggers filled the index; without this, the zero counts after the clearing
    // would prove nothing.
    ASSERT_EQ(c.scalar("SELECT count(*) FROM _bill_search").toInt(), 1);
    test::run(db.clearAllData());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM _bill_search").toInt(), 0);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM _bill_line_search").toInt(), 0);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM _bill_search_fill WHERE done = 1").toInt(), 2) << "an empty book is searched by its index";
    c.exec("INSERT INTO invoices (id, business_id, invoice_number, party_name, total_amount, status) VALUES ('i2', 'b1', '2', 'Khalid', 50, 'paid')");
    c.exec("INSERT INTO invoice_items (id, invoice_id, product_name, quantity, unit_price, total_price) VALUES ('l2', 'i2', 'Sugar', 1, 50, 50)");
    // One and not two: the new bill is indexed and the cleared one has not come back.
    EXPECT_EQ(c.scalar("SELECT count(*) FROM _bill_search").toInt(), 1) << "the triggers stand again";
    EXPECT_EQ(c.scalar("SELECT count(*) FROM _bill_line_search").toInt(), 1);
}

// The entry search is emptied whole too, and an empty book is searched through it.
TEST_F(LocalSchemaTest, ClearingEmptiesTheEntrySearch)
{
    auto& db = OfflineDatabase::instance();
    auto& c = db.connection();
    c.run("INSERT INTO _entry_links (business_id, id, part, at_ms, created_ms, paisas, got, owed, has_customer, has_supplier, link_kind, "
          "bank_notes, search_text) VALUES ('b1', 't1', 0, 0, 0, 100, 1, 0, 0, 0, 0, 0, ?)",
          {"ali\u0001rice\u0001100\u0001"});
    c.exec("INSERT INTO _entry_search_keys (business_id, id) VALUES ('b1', 't1')");
    // The search row takes its rowid from the key the table above gave the entry, so the key must
    // be inserted first.
    c.exec("INSERT INTO _entry_search (rowid, doc) SELECT key, 'ali rice' FROM _entry_search_keys");
    // Leaves the fill marked as stopped partway, after entry t1, so the done = 1 at the end can
    // only come from the clearing.
    c.exec("UPDATE _entry_search_fill SET done = 0, after_business = 'b1', after_id = 't1'");
    test::run(db.clearAllData());
    for (const char* table : {"_entry_links", "_entry_search", "_entry_search_keys"})
        EXPECT_EQ(c.scalar(QByteArray("SELECT count(*) FROM ") + table).toInt(), 0) << table;
    EXPECT_EQ(c.scalar("SELECT done FROM _entry_search_fill").toInt(), 1) << "an empty book is searched by its texts";
}

} // namespace
} // namespace tv
