// How a backend answer enters a local table: a record deleted here does not come back from an
// older answer, and the whole table's answer sweeps what it lacks and nothing else.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/remote_merge.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_queue.h"
#include "core/offline/table_description.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>

namespace tv {
namespace {

using RemoteMergeTest = test::AppTest;

TEST_F(RemoteMergeTest, ARecordDeletedHereIsNotBroughtBackByAnOlderAnswer)
{
    SqliteConnection& c = OfflineDatabase::instance().connection();
    const QJsonArray answer{QJsonObject{{"id", "s1"}, {"business_id", "b1"}, {"name", "Green Mart"}, {"phone_number", "0321 7654321"}},
                            QJsonObject{{"id", "s2"}, {"business_id", "b1"}, {"name", "Madina Store"}, {"phone_number", "0300 1234567"}}};
    RemoteRows remote = remoteRowsFor(context(), TableSpecs::of("suppliers"), answer, "b1", true);

    // The delete of s1 was taken by the backend while the answer was on its way.
    rememberDeletedHere(c, "suppliers", "s1");
    const MergeOutcome merged = mergeRemoteRows(c, remote);
    EXPECT_EQ(merged.stored, 1);
    EXPECT_EQ(merged.kept, 1);
    EXPECT_EQ(c.scalar("SELECT group_concat(id) FROM suppliers").toString(), "s2");

    // Other tables' rows of the same id are not affected.
    rememberDeletedHere(c, "customers", "s2");
    EXPECT_EQ(mergeRemoteRows(c, remote).stored, 1);
}

// Two pulls within one moment (the clock stands still): the second still sweeps the row the
// first stored and it lacks, and keeps what it could not write and what waits to be sent.
TEST_F(RemoteMergeTest, TheWholeTablesAnswerSweepsWhatItLacksAndNothingElse)
{
    test::FakeClock clock;
    SqliteConnection& c = OfflineDatabase::instance().connection();
    const auto supplier = [](const char* id, const char* name) {
        return QJsonObject{{"id", id}, {"business_id", "b1"}, {"name", name}, {"phone_number", "0321 7654321"}};
    };
    const QJsonArray first{supplier("s1", "Green Mart"), supplier("s2", "Madina Store"), supplier("s3", "Old Shop")};
    ASSERT_EQ(mergeRemoteRows(c, remoteRowsFor(context(), TableSpecs::of("suppliers"), first, "b1", true)).stored, 3);
    c.run("INSERT INTO suppliers (id, business_id, name, phone_number, _sync_status) VALUES ('s4', 'b1', 'New here', '0300', 'pending_create')");
    c.run("INSERT INTO suppliers (id, business_id, name, phone_number) VALUES ('x1', 'b2', 'Another business', '0300')");

    // s1 comes with a column this file lacks and a nested value; s2 as a row the file refuses.
    QJsonObject wider = supplier("s1", "Green Mart Traders");
    wider.insert("region", "Punjab");
    wider.insert("tags", QJsonObject{{"vip", true}});
    QJsonObject refused = supplier("s2", "Madina Store");
    refused.insert("name", QJsonValue::Null);
    const MergeOutcome second = mergeRemoteRows(c, remoteRowsFor(context(), TableSpecs::of("suppliers"), QJsonArray{wider, refused}, "b1", true));
    EXPECT_EQ(second.stored, 1);
    EXPECT_EQ(second.refused, 1);
    EXPECT_EQ(second.swept, 1) << "only the row the answer lacks";
    EXPECT_EQ(c.scalar("SELECT group_concat(id || ':' || name, ', ') FROM (SELECT * FROM suppliers ORDER BY id)").toString(),
              "s1:Green Mart Traders, s2:Madina Store, s4:New here, x1:Another business");

    // s4 was sent and confirmed while the answer was on its way: an answer asked before it landed
    // does not take it away.
    c.run("UPDATE suppliers SET _sync_status = 'synced' WHERE id = 's4'");
    RemoteRows late = remoteRowsFor(context(), TableSpecs::of("suppliers"), QJsonArray{wider, supplier("s2", "Madina Store")}, "b1", true);
    late.changingWhenAsked = {"s4"};
    EXPECT_EQ(mergeRemoteRows(c, late).swept, 0);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM suppliers WHERE id = 's4'").toInt(), 1);
    const MergeOutcome next = mergeRemoteRows(c, remoteRowsFor(context(), TableSpecs::of("suppliers"), QJsonArray{wider, supplier("s2", "Madina Store")}, "b1", true));
    EXPECT_EQ(next.swept, 1) << "a later answer that still lacks it speaks for it";
}

// A record added here and confirmed while the whole table's answer was on its way is not in that
// answer: it is newer than the answer, not deleted on another counter.
TEST_F(RemoteMergeTest, ARecordAddedHereAfterTheAnswerWasAskedForIsNotSweptByIt)
{
    test::FakeClock clock;
    SqliteConnection& c = OfflineDatabase::instance().connection();
    const QJsonObject kept{{"id", "s1"}, {"business_id", "b1"}, {"name", "Green Mart"}, {"phone_number", "0321 7654321"}};
    RemoteRows late = remoteRowsFor(context(), TableSpecs::of("suppliers"), QJsonArray{kept}, "b1", true);
    late.askedAt = utcNowText();
    clock.advance(std::chrono::milliseconds(5));
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("suppliers", "s2", {{"business_id", "b1"}, {"name", "New here"}, {"phone_number", "0300"}})));
    // Sent and confirmed before the answer is merged: nothing of it waits any more.
    c.run("DELETE FROM _sync_queue");
    c.run("UPDATE suppliers SET _sync_status = 'synced' WHERE id = 's2'");

    EXPECT_EQ(mergeRemoteRows(c, late).swept, 0);
    EXPECT_EQ(c.scalar("SELECT group_concat(id) FROM (SELECT id FROM suppliers ORDER BY id)").toString(), "s1,s2");
    clock.advance(std::chrono::milliseconds(5));
    RemoteRows later = remoteRowsFor(context(), TableSpecs::of("suppliers"), QJsonArray{kept}, "b1", true);
    later.askedAt = utcNowText();
    EXPECT_EQ(mergeRemoteRows(c, later).swept, 1) << "an answer asked for after it was written and still lacking it speaks for it";
}

// An answer of rows stored here already writes only the rows that differ, each in its place (no
// delete and insert); a row replaced whole still loses the local values the answer lacks, and one
// found as it was is neither written nor swept.
TEST_F(RemoteMergeTest, AnAnswerWritesOnlyTheRowsThatDiffer)
{
    test::FakeClock clock;
    SqliteConnection& c = OfflineDatabase::instance().connection();
    const auto supplier = [](const char* id, const char* name) {
        return QJsonObject{{"id", id}, {"business_id", "b1"}, {"name", name}, {"phone_number", "0321 7654321"}, {"cached_balance", 0}};
    };
    const auto merge = [&](const QJsonArray& rows) { return mergeRemoteRows(c, remoteRowsFor(context(), TableSpecs::of("suppliers"), rows, "b1", true)); };
    ASSERT_EQ(merge({supplier("s1", "Green Mart"), supplier("s2", "Madina Store"), supplier("s3", "Old Shop")}).stored, 3);
    const auto cells = [&](const char* id) {
        return c.query("SELECT rowid, _local_updated_at, name, address FROM suppliers WHERE id = ?", {id}).value(0);
    };
    const QString first = cells("s1").value("_local_updated_at").toString();
    QHash<QString, qint64> rowids;
    for (const char* id : {"s1", "s2", "s3"})
        rowids.insert(id, cells(id).value("rowid").toLongLong());
    c.run("UPDATE suppliers SET address = 'Shop 4' WHERE id = 's3'");

    clock.advance(std::chrono::milliseconds(5));
    const MergeOutcome again = merge({supplier("s1", "Green Mart"), supplier("s2", "Madina Traders"), supplier("s3", "Old Shop")});
    EXPECT_EQ(again.stored, 3);
    EXPECT_EQ(again.unchanged, 1);
    EXPECT_EQ(again.swept, 0);
    struct Row {
        const char* id;
        bool written;
        const char* name;
    };
    const Row rows[] = {{"s1", false, "Green Mart"}, {"s2", true, "Madina Traders"}, {"s3", true, "Old Shop"}};
    for (const Row& r : rows) {
        const QVariantMap now = cells(r.id);
        EXPECT_EQ(now.value("rowid").toLongLong(), rowids.value(r.id)) << r.id << ": written in its place";
        EXPECT_EQ(now.value("_local_updated_at").toString() != first, r.written) << r.id;
        EXPECT_EQ(now.value("name").toString(), r.name) << r.id;
        EXPECT_TRUE(now.value("address").isNull()) << r.id << ": a column the answer lacks is left at its default";
    }
}

// An answer of thousands of rows, all stored as it has them but a few it lacks: every row it names
// stays, unwritten, and exactly the ones it lacks are swept (the answered ids are looked up among
// thousands, not a handful).
TEST_F(RemoteMergeTest, ABigAnswerFoundAsStoredKeepsWhatItNamesAndSweepsWhatItLacks)
{
    test::FakeClock clock;
    SqliteConnection& c = OfflineDatabase::instance().connection();
    constexpr int kRows = 5000;
    const auto supplier = [](int n) {
        return QJsonObject{{"id", QStringLiteral("0b3c9d4e-%1-4f1a-9c2d-supplier").arg(n, 5, 10, QLatin1Char('0'))}, {"business_id", "b1"},
                           {"name", QStringLiteral("Supplier %1").arg(n)}, {"phone_number", "0321 7654321"}, {"cached_balance", n}};
    };
    const auto merge = [&](const QJsonArray& rows) { return mergeRemoteRows(c, remoteRowsFor(context(), TableSpecs::of("suppliers"), rows, "b1", true)); };
    QJsonArray all, fewer;
    for (int n = 0; n < kRows; ++n) {
        all.append(supplier(n));
        if (n % 7 != 3)
            fewer.append(supplier(n));
    }
    ASSERT_EQ(merge(all).stored, kRows);
    clock.advance(std::chrono::milliseconds(5));
    const MergeOutcome again = merge(fewer);
    EXPECT_EQ(again.stored, int(fewer.size()));
    EXPECT_EQ(again.unchanged, int(fewer.size()));
    EXPECT_EQ(again.swept, kRows - int(fewer.size()));
    EXPECT_EQ(c.scalar("SELECT count(*) FROM suppliers WHERE business_id = 'b1'").toInt(), int(fewer.size()));
    EXPECT_EQ(c.scalar("SELECT count(*) FROM suppliers WHERE name IN ('Supplier 3', 'Supplier 10', 'Supplier 4994')").toInt(), 0);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM suppliers WHERE name IN ('Supplier 0', 'Supplier 4', 'Supplier 4999')").toInt(), 3);
}

// A row's id is stored as the answer gives it (a number as the column takes it), and a table whose pull
// hook gives a row another id stores the row under that one, never under the id it came with.
TEST_F(RemoteMergeTest, ARowIsStoredUnderTheIdItEndsWith)
{
    SqliteConnection& c = OfflineDatabase::instance().connection();
    const auto supplier = [](const QJsonValue& id, const char* name) {
        return QJsonObject{{"id", id}, {"business_id", "b1"}, {"name", name}, {"phone_number", "0321 7654321"}};
    };
    struct Case {
        const char* name;
        QJsonArray rows;
        TableSpec::RowAdjuster adjust;
        QStringList stored; // "id:type", in id order
    };
    const Case cases[] = {
        {"text and number ids", {supplier("s1", "Green Mart"), supplier(7, "Madina Store"), supplier("s2", "Old Shop")}, {},
         {"7:text", "s1:text", "s2:text"}},
        {"ids the pull hook changes",
         {supplier("s1", "Green Mart"), supplier("s2", "Madina Store")},
         [](QJsonObject& row) { row.insert("id", "moved-" + row.value("id").toString()); },
         {"moved-s1:text", "moved-s2:text"}},
    };
    for (const Case& t : cases) {
        c.run("DELETE FROM suppliers");
        RemoteRows remote = remoteRowsFor(context(), TableSpecs::of("suppliers"), t.rows, "b1", false);
        remote.adjust = t.adjust;
        EXPECT_EQ(mergeRemoteRows(c, remote).stored, t.rows.size()) << t.name;
        EXPECT_EQ(c.scalar("SELECT group_concat(id || ':' || typeof(id), ',') FROM (SELECT id FROM suppliers ORDER BY id)").toString(),
                  t.stored.join(',')) << t.name;
    }
}

// Every fate a stored row can meet in a whole answer, in one answer: found as answered (plain and
// non-ASCII ids), edited, refused, absent and synced (swept), or absent and kept for a reason of
// its own (pending, queued, on its way when asked, written since, another business's).
TEST_F(RemoteMergeTest, AWholeAnswerSweepsOnlyTheSyncedRowsItLacks)
{
    test::FakeClock clock;
    SqliteConnection& c = OfflineDatabase::instance().connection();
    const auto supplier = [](const QString& id, const char* name) {
        return QJsonObject{{"id", id}, {"business_id", "b1"}, {"name", name}, {"phone_number", "0321 7654321"}, {"cached_balance", 0}};
    };
    const QString shop = QStringLiteral("دکان-۱");
    const auto merge = [&](const QJsonArray& rows, const QString& askedAt = {}, const QStringList& changing = {}) {
        RemoteRows remote = remoteRowsFor(context(), TableSpecs::of("suppliers"), rows, "b1", true);
        remote.askedAt = askedAt;
        remote.changingWhenAsked = changing;
        return mergeRemoteRows(c, remote);
    };
    ASSERT_EQ(merge({supplier("same", "Green Mart"), supplier("edit", "Madina Store"), supplier("gone", "Old Shop"), supplier(shop, "Noor"),
                     supplier("refused", "Kept as it was")})
                  .stored,
              5);
    const auto insert = [&](const char* id, const char* business, const char* status, const QVariant& at) {
        c.run("INSERT INTO suppliers (id, business_id, name, phone_number, _sync_status, _local_updated_at) VALUES (?, ?, 'Here', '0300', ?, ?)",
              {id, business, status, at});
    };
    insert("never-stamped", "b1", "synced", QVariant());
    insert("pending", "b1", "pending_update", QVariant());
    insert("queued", "b1", "synced", QVariant());
    SyncQueue::instance().enqueue(SyncOperation::update, "queued", "suppliers", QVariantMap{{"name", "Here"}});
    insert("on-its-way", "b1", "synced", QVariant());
    insert("other-business", "b2", "synced", QVariant());
    clock.advance(std::chrono::milliseconds(5));
    const QString askedAt = utcNowText();
    clock.advance(std::chrono::milliseconds(5));
    insert("written-since", "b1", "synced", utcNowText());
    const QString firstStamp = c.scalar("SELECT _local_updated_at FROM suppliers WHERE id = 'same'").toString();

    QJsonObject refused = supplier("refused", "Kept as it was");
    refused.insert("name", QJsonValue::Null);
    const MergeOutcome second =
        merge({supplier("same", "Green Mart"), supplier("edit", "Madina Traders"), supplier(shop, "Noor"), refused}, askedAt, {"on-its-way"});
    EXPECT_EQ(second.unchanged, 2);
    EXPECT_EQ(second.refused, 1);
    EXPECT_EQ(second.swept, 2) << "gone, never-stamped";
    struct Fate {
        QString id;
        bool stays;
        const char* name;
    };
    const Fate fates[] = {{"same", true, "Green Mart"},     {"edit", true, "Madina Traders"}, {"gone", false, ""},
                          {shop, true, "Noor"},             {"refused", true, "Kept as it was"}, {"never-stamped", false, ""},
                          {"pending", true, "Here"},        {"queued", true, "Here"},         {"on-its-way", true, "Here"},
                          {"other-business", true, "Here"}, {"written-since", true, "Here"}};
    for (const Fate& f : fates) {
        EXPECT_EQ(c.scalar("SELECT count(*) FROM suppliers WHERE id = ?", {f.id}).toInt() == 1, f.stays) << f.id.toStdString();
        if (f.stays)
            EXPECT_EQ(c.scalar("SELECT name FROM suppliers WHERE id = ?", {f.id}).toString().toStdString(), f.name) << f.id.toStdString();
    }
    EXPECT_EQ(c.scalar("SELECT _local_updated_at FROM suppliers WHERE id = 'same'").toString(), firstStamp) << "found as answered, not written";
}

// A row with a change of its own not yet sent, and no queue entry left for it, is never written
// over: in the answer's business (kept, and not swept) or in another one the answer names.
TEST_F(RemoteMergeTest, ARowWithAChangeOfItsOwnIsNeverWrittenOver)
{
    SqliteConnection& c = OfflineDatabase::instance().connection();
    c.run("INSERT INTO suppliers (id, business_id, name, phone_number, _sync_status) VALUES "
          "('s1', 'b1', 'Mine in b1', '0300', 'pending_update'), ('s2', 'b2', 'Mine in b2', '0300', 'pending_update'), "
          "('s3', 'b1', 'Synced', '0300', 'synced')");
    const auto supplier = [](const char* id) {
        return QJsonObject{{"id", id}, {"business_id", "b1"}, {"name", "From the backend"}, {"phone_number", "0321 7654321"}};
    };
    const MergeOutcome merged =
        mergeRemoteRows(c, remoteRowsFor(context(), TableSpecs::of("suppliers"), QJsonArray{supplier("s1"), supplier("s2"), supplier("s4")}, "b1", true));
    EXPECT_GE(merged.kept, 1) << "s1";
    EXPECT_EQ(merged.swept, 1) << "s3";
    struct Row {
        const char* id;
        const char* business;
        const char* name;
    };
    const Row rows[] = {{"s1", "b1", "Mine in b1"}, {"s2", "b2", "Mine in b2"}, {"s4", "b1", "From the backend"}};
    for (const Row& r : rows) {
        const QVariantMap now = c.query("SELECT business_id, name, _sync_status FROM suppliers WHERE id = ?", {r.id}).value(0);
        EXPECT_EQ(now.value("business_id").toString().toStdString(), r.business) << r.id;
        EXPECT_EQ(now.value("name").toString().toStdString(), r.name) << r.id;
    }
    EXPECT_EQ(c.scalar("SELECT count(*) FROM suppliers WHERE id = 's3'").toInt(), 0);
}

// Replaced whole, a pulled row takes the place of a local one it clashes with on another key of
// the table, whether the pulled row is new here or written over one of its own id.
TEST_F(RemoteMergeTest, AWholeRowTakesThePlaceOfTheRowItClashesWith)
{
    SqliteConnection& c = OfflineDatabase::instance().connection();
    for (const char* row : {"('k1', 'b1', 'expense', 'Rent')", "('k2', 'b1', 'expense', 'Bills')", "('k4', 'b1', 'expense', 'Fuel')"})
        c.run(QByteArray("INSERT INTO custom_categories (id, business_id, category_type, name) VALUES ") + row);
    const auto category = [](const char* id, const char* name) {
        return QJsonObject{{"id", id}, {"business_id", "b1"}, {"category_type", "expense"}, {"name", name}};
    };
    RemoteRows remote;
    remote.table = "custom_categories";
    remote.rows = {category("k2", "Rent"), category("k5", "Fuel")};
    remote.rule = MergeRule::wholeRow;
    remote.stamp = mergeStamp();
    const MergeOutcome merged = mergeRemoteRows(c, remote);
    EXPECT_EQ(merged.stored, 2);
    EXPECT_EQ(merged.refused, 0);
    EXPECT_EQ(c.scalar("SELECT group_concat(id || ':' || name, ', ') FROM (SELECT * FROM custom_categories ORDER BY id)").toString(),
              "k2:Rent, k5:Fuel");
}

// The rows of a big shop's tables with a change waiting are found among the pending rows alone,
// not by reading every row of the business (300,000 rows: ~40 ms per merge); a bill's lines,
// merged without a business, not by reading every line of the file.
TEST_F(RemoteMergeTest, ThePendingRowsOfABigTableAreFoundByTheirOwnIndex)
{
    SqliteConnection& c = OfflineDatabase::instance().connection();
    for (const char* table : {"cash_entries", "customers", "invoices", "products", "stock_movements", "transactions", "vouchers",
                              "voucher_entries", "voucher_items", "invoice_items"}) {
        const bool ofBusiness = QByteArray(table) != "invoice_items";
        QStringList plan;
        for (const QVariantMap& r : c.query("EXPLAIN QUERY PLAN " + pendingRowsSql(c, QString::fromLatin1(table), ofBusiness),
                                            ofBusiness ? QVariantList{"b1"} : QVariantList{}))
            plan << r.value("detail").toString();
        const QString text = plan.join(" | ");
        EXPECT_TRUE(text.contains(QStringLiteral("idx_%1_pending").arg(QString::fromLatin1(table)))) << table << ": " << text.toStdString();
    }
}

// The daily check hands the merge the backend's answer of ids as it came: the business's synced
// rows it lacks leave; what waits to be sent, was changing or written since the question, and
// other businesses' rows stay.
TEST_F(RemoteMergeTest, TheChecksAnswerOfIdsSweepsTheSyncedRowsItLacks)
{
    test::FakeClock clock;
    SqliteConnection& c = OfflineDatabase::instance().connection();
    const auto insert = [&](const char* id, const char* business, const char* status, const QVariant& at) {
        c.run("INSERT INTO suppliers (id, business_id, name, phone_number, _sync_status, _local_updated_at) VALUES (?, ?, 'Here', '0300', ?, ?)",
              {id, business, status, at});
    };
    struct Fate {
        const char* id;
        const char* business;
        const char* status;
        bool onTheBackend;
        bool stays;
    };
    const Fate fates[] = {
        {"held", "b1", "synced", true, true},          {"12", "b1", "synced", true, true},
        {"gone", "b1", "synced", false, false},        {"unstamped-gone", "b1", "synced", false, false},
        {"pending", "b1", "pending_create", false, true}, {"queued", "b1", "synced", false, true},
        {"changing", "b1", "synced", false, true},     {"other-business", "b2", "synced", false, true},
    };
    QJsonArray present{QJsonObject{{"id", 12}}, QJsonObject{{"id", "not-here"}}, QJsonObject{{"name", "no id"}}};
    for (const Fate& f : fates) {
        insert(f.id, f.business, f.status, QByteArray(f.id) == "unstamped-gone" ? QVariant() : QVariant(utcNowText()));
        if (f.onTheBackend && QByteArray(f.id) != "12")
            present.append(QJsonObject{{"id", f.id}});
    }
    SyncQueue::instance().enqueue(SyncOperation::update, "queued", "suppliers", QVariantMap{{"name", "Here"}});
    clock.advance(std::chrono::milliseconds(5));
    RemoteRows remote;
    remote.table = "suppliers";
    remote.businessId = "b1";
    remote.present = present;
    remote.changingWhenAsked = {"changing"};
    remote.askedAt = utcNowText();
    clock.advance(std::chrono::milliseconds(5));
    insert("written-since", "b1", "synced", utcNowText());

    const MergeOutcome checked = mergeRemoteRows(c, remote);
    EXPECT_EQ(checked.swept, 2);
    EXPECT_EQ(checked.stored, 0) << "a check stores no row";
    for (const Fate& f : fates)
        EXPECT_EQ(c.scalar("SELECT count(*) FROM suppliers WHERE id = ?", {f.id}).toInt() == 1, f.stays) << f.id;
    EXPECT_EQ(c.scalar("SELECT count(*) FROM suppliers WHERE id = 'written-since'").toInt(), 1);
}

} // namespace
} // namespace tv
