/*
 * Checks what a backup document holds and what a restore does to the rows already on the device.
 * Documents are built in memory by the fixture's helpers or made by the service itself, then
 * restored straight through the service or, where the user has a say, through the notifier and a
 * picked file. Shop A is the active business in these tests, so incoming rows are expected under
 * its id, while rows of shops B and C must stay where they are. The results are read back from the
 * tables, from the sync queue and from the counts in the restore's outcome.
 */
#include "backup_fixture.h"

#include "core/utils/notice_log.h"
#include "features/backup/models/backup_error.h"
#include "features/backup/models/backup_format.h"
#include "features/backup/state/backup_notifier.h"
#include "l10n/locale_notifier.h"

#include "core/platform/plugin_registry.h"
#include "support/damaged_file.h"
#include "support/fake_plugins.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>

namespace tv {
namespace {

using test::kShopA;
using test::kShopB;
using test::kShopC;

class BackupRestoreTest : public test::BackupTest {
protected:
    // A document of shop B as another device would have made it.
    static QJsonObject documentOfShopB(QJsonArray customers) { return documentOfShop(kShopB, customers); }
    // Puts in each known table as an empty array first, then replaces businesses and customers, so
    // the document has its full set of tables. The total counts the one business row as well: two
    // customers give 3.
    static QJsonObject documentOfShop(const QString& business, QJsonArray customers)
    {
        QJsonObject tables;
        for (const QString& t : backup_format::tables())
            tables.insert(t, QJsonArray());
        tables.insert("businesses", QJsonArray{QJsonObject{{"id", business}, {"name", "Karachi Traders"}, {"_sync_status", "synced"}}});
        tables.insert("customers", customers);
        return {{"app", "Talvoro"}, {"version", "1.0.0"}, {"backup_version", 2}, {"created_at", "2026-01-12T10:00:00.000Z"},
                {"business_id", business}, {"total_records", 1 + customers.size()}, {"tables", tables}};
    }
    // The row names shop B as its owner whatever document it is put into; tests that need another
    // owner, or none, change business_id afterwards. The default stamp of 12 January is what local
    // stamps are compared with.
    static QJsonObject customerRow(const QString& id, const QString& name, const QString& stamp = "2026-01-12T09:00:00.000000Z")
    {
        return {{"id", id}, {"business_id", kShopB}, {"name", name}, {"phone_number", "0321"}, {"_sync_status", "synced"}, {"_local_updated_at", stamp}};
    }
    // Runs the restore to its end on the calling thread. A BackupError passes through to the
    // caller, which the tests of refused documents rely on.
    static RestoreOutcome restore(const QJsonObject& document) { return test::run(service().restoreFromBackupPayload(document)); }
};

TEST_F(BackupRestoreTest, DocumentOfABusinessWithOnlyItsOwnRow)
{
    // Shop B has a row and a customer of its own, so a total of 1 shows that only the active shop
    // A was gathered.
    addBusiness(kShopA, "Lahore Store");
    addBusiness(kShopB, "Karachi Traders");
    addCustomer("c-b", kShopB, "Khalid");
    const BackupSnapshot snapshot = test::run(service().generateBackupPayload());
    const QJsonObject doc = documentOf(snapshot);
    EXPECT_EQ(doc.value("total_records").toInt(), 1);
    EXPECT_EQ(doc.value("app").toString(), "Talvoro");
    EXPECT_EQ(doc.value("backup_version").toInt(), 2);
    EXPECT_EQ(doc.value("business_id").toString(), kShopA);
    EXPECT_TRUE(doc.value("created_at").toString().endsWith('Z'));
    const QJsonObject tables = doc.value("tables").toObject();
    EXPECT_EQ(tables.size(), 38);
    // A missing table would also read as an empty array here; the count of 38 above is what
    // catches one left out.
    for (const QString& t : backup_format::tables())
        EXPECT_EQ(tables.value(t).toArray().size(), t == "businesses" ? 1 : 0) << qPrintable(t);
    EXPECT_EQ(tables.value("businesses").toArray().at(0).toObject().value("_sync_status").toString(), "synced") << "sync columns travel too";

    // The members stand in the document's own order, which a JSON object of Qt would not keep.
    QList<qsizetype> at;
    // The raw bytes are searched, with the quotes included so that a name is matched whole.
    for (const char* m : {"\"app\"", "\"version\"", "\"backup_version\"", "\"created_at\"", "\"business_id\"", "\"total_records\"", "\"tables\""})
        at << snapshot.json.indexOf(m);
    // A member that is not found gives -1. With the first position at 0 or above, a later -1 would
    // break the ascending order, so this one check also proves that the members are all there.
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && at.first() >= 0) << snapshot.json.left(200).constData();
    EXPECT_LT(snapshot.json.indexOf("\"businesses\""), snapshot.json.indexOf("\"voucher_audit_logs\""));
}

// Each case spoils one thing in a document that is otherwise good. After each refusal the
// customers table must still hold just c-1 and the queue must be empty, so the cases do not affect
// one another.
TEST_F(BackupRestoreTest, DocumentsThatAreNotOursWriteNothing)
{
    addCustomer("c-1", kShopA, "Ali");
    const QJsonObject good = documentOfShopB({customerRow("c-2", "Khalid")});
    auto without = [&](const char* key) {
        QJsonObject d = good;
        d.remove(QLatin1String(key));
        return d;
    };
    auto with = [&](const char* key, const QJsonValue& v) {
        QJsonObject d = good;
        d.insert(QLatin1String(key), v);
        return d;
    };
    // The spoiled row c-3 comes after the sound row c-4. If rows were written as they were read,
    // c-4 would remain in the table and the count below would be 2 instead of 1.
    auto withValue = [&](const QString& column, const QJsonValue& value) {
        QJsonObject row = customerRow("c-3", "Sana");
        row.insert(column, value);
        QJsonObject d = good;
        // The tables are read out as a copy, so the changed object has to be inserted again to
        // reach the document.
        QJsonObject tables = d.value("tables").toObject();
        tables.insert("customers", QJsonArray{customerRow("c-4", "Bilal"), row});
        d.insert("tables", tables);
        return d;
    };
    struct Case {
        const char* label;
        QJsonObject document;
        const char* error;
    } cases[] = {
        {"no tables", without("tables"), "Invalid backup data format: missing tables"},
        {"tables not an object", with("tables", QJsonArray()), "Invalid backup data format: missing tables"},
        {"another app", with("app", "Khata Book"), "This file is not a Talvoro backup."},
        {"no app", without("app"), "This file is not a Talvoro backup."},
        {"newer backup version", with("backup_version", 3), "cannot read (backup version 3)"},
        {"backup version as text", with("backup_version", "2"), "cannot read (backup version unknown)"},
        {"unknown column", withValue("loyalty_tier", "x"), "The backup's table customers has a column this app does not know: loyalty_tier"},
        {"column that is SQL", withValue("name) VALUES ('x'); DROP TABLE customers; --", "x"), "has a column this app does not know"},
        // Values that do not fit their column: each is named, and nothing is written.
        {"an amount that is text", withValue("cached_balance", "abc"), "the cached_balance of record c-3 is not a number"},
        {"a limit that is NaN", withValue("credit_limit", "NaN"), "the credit_limit of record c-3 is not a number"},
        {"an absurd amount", withValue("cached_balance", 1e308), "far larger than any a shop keeps"},
        {"a name of 200,000 characters", withValue("name", QString(200000, QLatin1Char('a'))), "the name of record c-3 is longer than 100000 characters"},
        {"a date that is none", withValue("created_at", "next Tuesday"), "the created_at of record c-3 is not a date"},
        {"a flag that is neither", withValue("is_archived", 7), "the is_archived of record c-3 is neither yes nor no"},
    };
    for (const Case& c : cases) {
        try {
            restore(c.document);
            // Reached only when no exception came; without it, a document wrongly accepted would
            // pass in silence.
            ADD_FAILURE() << c.label << ": restored";
        } catch (const BackupError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(c.error))) << c.label << ": " << e.what();
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 1) << c.label;
        EXPECT_EQ(count("SELECT COUNT(*) FROM _sync_queue"), 0) << c.label;
        EXPECT_EQ(cell("customers", "c-1", "business_id"), kShopA) << c.label << ": no move of other rows either";
    }

    // Broken JSON has to go in as bytes, because the payload entry takes an object that is already
    // parsed.
    try {
        test::run(service().restoreFromBackupBytes("{\"app\": \"Talvoro\", "));
        ADD_FAILURE() << "broken JSON restored";
    } catch (const BackupError& e) {
        EXPECT_TRUE(e.text().startsWith("The backup file is damaged or incomplete")) << e.what();
    }
}

// Covers a move between shops: the rows of shop B's backup take on shop A's id and are queued as
// new records, so the backend learns of them under their new owner.
TEST_F(BackupRestoreTest, AnotherBusinessesBackupComesInAsQueuedRowsOfTheActiveOne)
{
    const RestoreOutcome out = restore(documentOfShopB({customerRow("c-1", "Khalid"), customerRow("c-2", "Sana")}));
    // The document counts 3 records, but its businesses row is not written, which leaves the 2
    // customers.
    EXPECT_EQ(out.added, 2);
    EXPECT_EQ(out.updated, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM businesses WHERE id = ?", {kShopB}), 0) << "the active business keeps its own row";
    for (const char* id : {"c-1", "c-2"}) {
        EXPECT_EQ(cell("customers", id, "business_id"), kShopA) << id;
        EXPECT_EQ(cell("customers", id, "_sync_status"), "pending_create") << id;
        // An insert matches the pending_create status above: to the backend these are new records.
        const auto item = queued("customers", id);
        ASSERT_TRUE(item.has_value()) << id << ": a restored row must reach the backend";
        EXPECT_EQ(item->operation, SyncOperation::insert);
        EXPECT_EQ(item->payload->value("business_id").toString(), kShopA);
        EXPECT_FALSE(item->payload->contains("_sync_status")) << "sync columns are never sent";
    }

    // After the first restore both rows are pending_create, so the second one finds unsent local
    // work and leaves it alone: still 2 rows and 2 queue entries, not 4.
    const RestoreOutcome again = restore(documentOfShopB({customerRow("c-1", "Khalid"), customerRow("c-2", "Sana")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 2) << "a second restore never duplicates";
    EXPECT_EQ(count("SELECT COUNT(*) FROM _sync_queue"), 2);
    EXPECT_EQ(again.keptLocal, 2) << "the unsent rows of the first restore are not overwritten";
}

// A backup row replaces a local one only when the local row is synced and the backup's stamp is
// later. Equal stamps, unsent changes or deletions, and a backup row without a stamp leave the
// local row in place.
TEST_F(BackupRestoreTest, NewerAndUnsentLocalRowsAreKept)
{
    struct Case {
        const char* id;
        QString localStamp;
        QString localStatus;
        QString backupStamp;
        // With 10 January here and 12 January in the backup the row is replaced; with 14 January
        // here it stays. The two pending rows are older than the backup as well, so it is their
        // status alone that keeps them.
        bool replaced;
    } cases[] = {
        {"older-synced", "2026-01-10T08:00:00.000000Z", "synced", "2026-01-12T09:00:00.000000Z", true},
        {"newer-synced", "2026-01-14T08:00:00.000000Z", "synced", "2026-01-12T09:00:00.000000Z", false},
        {"same-time", "2026-01-12T09:00:00.000000Z", "synced", "2026-01-12T09:00:00.000000Z", false},
        {"older-but-pending", "2026-01-10T08:00:00.000000Z", "pending_update", "2026-01-12T09:00:00.000000Z", false},
        {"older-pending-delete", "2026-01-10T08:00:00.000000Z", "pending_delete", "2026-01-12T09:00:00.000000Z", false},
        {"backup-without-time", "2026-01-10T08:00:00.000000Z", "synced", "", false},
    };
    QJsonArray rows;
    for (const Case& c : cases) {
        addCustomer(c.id, kShopA, "local");
        // Status and stamp are set by hand after the insert, so each row stands in exactly the
        // state its case describes.
        db().run("UPDATE customers SET _sync_status = ?, _local_updated_at = ? WHERE id = ?", {c.localStatus, c.localStamp, QString::fromLatin1(c.id)});
        rows.append(customerRow(c.id, "from backup", c.backupStamp));
    }
    const RestoreOutcome out = restore(documentOfShopB(rows));
    int replaced = 0;
    for (const Case& c : cases) {
        // The flag adds 1 or 0. One of the six cases is replaced, so the checks after the loop
        // expect 1 updated and 5 kept.
        replaced += c.replaced;
        EXPECT_EQ(cell("customers", c.id, "name"), c.replaced ? "from backup" : "local") << c.id;
        if (c.replaced) {
            EXPECT_EQ(cell("customers", c.id, "_sync_status"), "pending_update") << c.id << ": the backend knows the record";
            const auto item = queued("customers", c.id);
            ASSERT_TRUE(item.has_value()) << c.id;
            EXPECT_EQ(item->operation, SyncOperation::update) << c.id;
            EXPECT_EQ(item->payload->value("name").toString(), "from backup") << c.id;
        } else {
            // A kept row must keep its status too: a pending one turned to synced would lose its
            // place as unsent work.
            EXPECT_EQ(cell("customers", c.id, "_sync_status"), c.localStatus) << c.id;
        }
    }
    EXPECT_EQ(out.updated, replaced) << "every replaced record was already on this device";
    EXPECT_EQ(out.added, 0);
    EXPECT_EQ(out.keptLocal, int(std::size(cases)) - replaced);
}

TEST_F(BackupRestoreTest, TablesWithoutSyncColumnsAndWithoutLocalTables)
{
    // A table kept without sync columns, as voucher audit rows were before they travelled.
    for (const char* drop : {"ALTER TABLE voucher_audit_logs DROP COLUMN _sync_status", "ALTER TABLE voucher_audit_logs DROP COLUMN _local_updated_at"})
        db().exec(drop);
    // The table's columns were changed just above, so the remembered layout is dropped before the
    // restore looks at the table.
    db().forgetLayout();
    QJsonObject doc = documentOfShopB({});
    QJsonObject tables = doc.value("tables").toObject();
    tables.insert("voucher_audit_logs", QJsonArray{QJsonObject{{"id", "log-1"}, {"voucher_id", "v-1"}, {"business_id", kShopB},
                                                               {"action", "created"}, {"timestamp", "2026-01-12T09:00:00Z"}}});
    tables.insert("staff", QJsonArray{QJsonObject{{"id", "s-1"}, {"name", "Imran"}}});
    // Two broken entries of different kinds: an object that lacks its id, and a bare number where
    // a row should be. They are counted as skipped and do not stop the log entry from being
    // written.
    tables.insert("suppliers", QJsonArray{QJsonObject{{"name", "no id"}}, QJsonValue(7)});
    doc.insert("tables", tables);

    const RestoreOutcome out = restore(doc);
    EXPECT_EQ(out.written(), 1);
    EXPECT_EQ(out.skipped, 3) << "a table this device does not keep, a row without id, an element that is no row";
    // Even without sync columns the row is moved to the active business, like rows of other
    // tables.
    EXPECT_EQ(cell("voucher_audit_logs", "log-1", "business_id"), kShopA);
    EXPECT_FALSE(queued("voucher_audit_logs", "log-1").has_value()) << "the table never travels through the queue";
}

TEST_F(BackupRestoreTest, ARestoreLeavesOtherBusinessesRowsTheirs)
{
    addCustomer("c-old", kShopC, "Left behind");
    addCustomer("c-b-local", kShopB, "Of the backup's business");
    // Its stamp of 1 January is older than the backup's 12 January and it is synced, so by time
    // alone the backup would win. Only its owner, shop C, keeps it from being replaced.
    addCustomer("c-shared", kShopC, "Shop C's own", "2026-01-01T08:00:00.000000Z");
    db().run("INSERT INTO suppliers (id, business_id, name, phone_number, _sync_status) VALUES ('s-other', ?, 'Other', '2', 'synced')", {kShopC});

    BackupNotifier& notifier = backupProvider();
    test::run(notifier.load());
    // The backup holds a newer copy of a record that shop C keeps here.
    const RestoreOutcome out = restore(documentOfShopB({customerRow("c-new", "Sana"), customerRow("c-shared", "From the backup")}));

    struct Row {
        const char* table;
        const char* id;
        QString business;
        QString name;
    } rows[] = {
        {"customers", "c-old", kShopC, "Left behind"},
        {"customers", "c-b-local", kShopB, "Of the backup's business"},
        {"customers", "c-shared", kShopC, "Shop C's own"},
        {"suppliers", "s-other", kShopC, "Other"},
        {"customers", "c-new", kShopA, "Sana"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(cell(r.table, r.id, "business_id"), r.business) << r.id;
        EXPECT_EQ(cell(r.table, r.id, "name"), r.name) << r.id;
    }
    // Status and queue are checked as well as the values, because a row marked as changed would be
    // sent even with its old content.
    for (const char* id : {"c-old", "c-b-local", "c-shared"}) {
        EXPECT_EQ(cell("customers", id, "_sync_status"), "synced") << id;
        EXPECT_FALSE(queued("customers", id).has_value()) << id << ": nothing of another business is sent";
    }
    EXPECT_EQ(out.written(), 1);
    EXPECT_EQ(out.otherBusiness, 1);
    EXPECT_TRUE(out.unowned.isEmpty());
}

// Rows that name no owner are stored only when the backup is of the active business, and even then
// they keep a blank business_id until adoptUnownedRows is called. From another shop's backup they
// are skipped, since nothing tells whose they are.
TEST_F(BackupRestoreTest, RowsWithoutABusinessJoinOnlyFromABackupOfThisBusinessAndOnlyWhenAsked)
{
    struct Case {
        const char* what;
        QString backupOf;
        bool taken; // stored, waiting for the user's word
    } cases[] = {
        {"a backup of this business", kShopA, true},
        {"a backup of another business", kShopB, false},
    };
    auto* picker = PluginRegistry::instance().get<test::FakeFileSelector>(plugin_names::fileSelector);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    BackupNotifier& notifier = backupProvider();
    EXPECT_FALSE(test::run(notifier.adoptUnownedRows())) << "nothing restored, nothing to add";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use the same ids, so rows and queue entries of the first are cleared;
        // otherwise the second would meet them as unsent local work.
        db().run("DELETE FROM customers");
        db().run("DELETE FROM _sync_queue");
        // A row with a blank owner that was here before the restore. It shows that adoption goes
        // by the ids the restore brought, not by a search for blank owners.
        db().run("INSERT INTO customers (id, business_id, name, phone_number, _sync_status) VALUES ('c-stray', '', 'Stray', '1', 'synced')");
        addCustomer("c-kept", kShopA, "Kept", "2026-01-01T08:00:00.000000Z");
        // The backup's copy is newer, with 12 January against 1 January, but its owner is blank.
        // The local owner must survive, and the row counts neither as unowned nor as skipped.
        QJsonObject kept = customerRow("c-kept", "Kept, newer");
        kept.insert("business_id", "");
        // No owner comes in two forms, a missing member here and an empty text in c-blank; both
        // have to be treated alike.
        QJsonObject nobody = customerRow("c-nobody", "Nobody's");
        nobody.remove("business_id");
        QJsonObject blank = customerRow("c-blank", "Blank");
        blank.insert("business_id", "");
        QJsonObject own = customerRow("c-own", "Own");
        own.insert("business_id", c.backupOf);
        // The business id in the file name gives each case a file of its own.
        const QString path = QDir(folder.path()).filePath(QStringLiteral("%1.json").arg(c.backupOf));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(documentOfShop(c.backupOf, {nobody, blank, own, kept})).toJson());
        // The file is closed before the import, so its whole content is on disk when it is read.
        file.close();

        picker->nextAnswers = {path};
        ASSERT_TRUE(test::run(notifier.importFromFile()));
        ASSERT_TRUE(notifier.state().lastRestore.has_value());
        // A reference into the notifier's state, so it is read only before adoptUnownedRows runs.
        const RestoreOutcome& out = *notifier.state().lastRestore;
        EXPECT_EQ(cell("customers", "c-own", "business_id"), kShopA);
        EXPECT_EQ(cell("customers", "c-kept", "business_id"), kShopA) << "a record of this business never loses it";
        if (!c.taken) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE id IN ('c-nobody', 'c-blank')"), 0);
            EXPECT_EQ(out.skipped, 2);
            EXPECT_TRUE(out.unowned.isEmpty());
            // The skipped rows were not stored, so there is nothing to adopt and the call returns
            // false.
            EXPECT_FALSE(test::run(notifier.adoptUnownedRows()));
            continue;
        }
        QStringList ids = out.unowned.value("customers");
        // The document lists c-nobody before c-blank; sorting makes the comparison independent of
        // the order in which the ids were gathered.
        ids.sort();
        EXPECT_EQ(ids, (QStringList{"c-blank", "c-nobody"}));
        EXPECT_EQ(out.unownedCount(), 2);
        EXPECT_TRUE(notifier.state().message->contains("2 restored records belong to no business")) << notifier.state().message->toStdString();
        for (const char* id : {"c-nobody", "c-blank"})
            EXPECT_TRUE(cell("customers", id, "business_id").isEmpty()) << id << ": not before the user agrees";

        // The user agreed.
        ASSERT_TRUE(test::run(notifier.adoptUnownedRows()));
        EXPECT_EQ(notifier.state().message, "Added 2 records to this business.");
        for (const char* id : {"c-nobody", "c-blank"}) {
            EXPECT_EQ(cell("customers", id, "business_id"), kShopA) << id;
            // Adoption must also queue the rows, and with the new owner in the payload, or the
            // backend would receive them without one.
            const auto item = queued("customers", id);
            ASSERT_TRUE(item.has_value()) << id;
            EXPECT_EQ(item->payload->value("business_id").toString(), kShopA) << id;
        }
        EXPECT_TRUE(cell("customers", "c-stray", "business_id").isEmpty()) << "a row the backup did not bring stays as it was";
        EXPECT_FALSE(test::run(notifier.adoptUnownedRows())) << "added once";
    }
}

// Takes a snapshot, wipes the customers and restores them from the same bytes, which checks that
// what the service writes is also what it can read.
TEST_F(BackupRestoreTest, ARoundTripReportsProgressAndQueuesEveryRow)
{
    addBusiness(kShopA, "Lahore Store");
    for (int i = 0; i < 30; ++i)
        addCustomer(QStringLiteral("c-%1").arg(i), kShopA, QStringLiteral("Customer %1").arg(i));
    QList<BackupProgress> seen;
    const BackupSnapshot snapshot = test::run(service().generateBackupPayload([&](const BackupProgress& p) { seen << p; }));
    // The 30 customers and the one business row make 31.
    ASSERT_EQ(snapshot.totalRecords, 31);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), (BackupProgress{"Generating local database snapshot...", 31, 31}));

    // The snapshot is a value held by the test, so it outlives the restart and the restore starts
    // from a fresh app.
    test::AppTest::restartApp();
    db().run("DELETE FROM customers");
    useBusiness(kShopA);
    seen.clear();
    const RestoreOutcome out = test::run(service().restoreFromBackupBytes(snapshot.json, [&](const BackupProgress& p) { seen << p; }));
    // One less than the snapshot's 31, because the active business keeps its own row. The queue
    // holds the same 30.
    EXPECT_EQ(out.written(), 30);
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE business_id = ?", {kShopA}), 30);
    EXPECT_EQ(SyncQueue::instance().getPendingCount(), 30);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last().stage, "Restoring backup...");
}

// With the data file not in use, restored rows would vanish at the close: nothing is restored.
TEST_F(BackupRestoreTest, NothingIsRestoredWhereItWouldNotBeKept)
{
    // The context goes first and pending work is settled, so the data file is no longer in use
    // when it is replaced. The new context below then starts with the damaged file in place.
    m_context.reset();
    test::settle();
    QFile::remove(home() + "/talvoro_offline.db");
    ASSERT_TRUE(test::writeDamagedDataFile(home() + "/talvoro_offline.db"));
    m_context = std::make_unique<AppContext>(home());
    useBusiness(kShopA);
    db();
    // The condition this test is about; with a data file in normal use the refusal below would not
    // be expected.
    ASSERT_FALSE(OfflineDatabase::instance().isPersistent());
    try {
        restore(documentOfShopB({customerRow("c-1", "Khalid")}));
        ADD_FAILURE() << "restored";
    } catch (const BackupError& e) {
        EXPECT_EQ(e.text(), "The data file could not be opened, so a backup restored now would not be kept: nothing was restored.");
    }
    // The refusal comes before the first write, so the temporary data is untouched too.
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 0);
}

// What a restore and the adoption of its rows report is said in the language chosen.
TEST_F(BackupRestoreTest, ItsReportsSpeakUrdu)
{
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    auto* picker = PluginRegistry::instance().get<test::FakeFileSelector>(plugin_names::fileSelector);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    BackupNotifier& notifier = backupProvider();
    db().run("DELETE FROM customers");
    // One row with shop A as its owner and one without. Both are stored, so the message counts 2
    // added, and the second sentence counts the 1 that belongs to no business.
    QJsonObject own = customerRow("c-own", "Own");
    own.insert("business_id", kShopA);
    QJsonObject nobody = customerRow("c-nobody", "Nobody's");
    nobody.remove("business_id");
    const QString path = QDir(folder.path()).filePath(QStringLiteral("%1.json").arg(kShopA));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(documentOfShop(kShopA, {own, nobody})).toJson());
    file.close();
    picker->nextAnswers = {path};
    ASSERT_TRUE(test::run(notifier.importFromFile()));
    ASSERT_TRUE(notifier.state().message);
    const QString restored = *notifier.state().message;
    EXPECT_TRUE(restored.contains(QStringLiteral("بیک اپ فائل بحال ہو گئی! 2 ریکارڈ شامل ہوئے، 0 تازہ ہوئے۔"))) << restored.toStdString();
    EXPECT_TRUE(restored.contains(QStringLiteral("1 بحال شدہ ریکارڈ کسی کاروبار کے نہیں"))) << restored.toStdString();
    // The message is put together from more than one sentence; an English word here would show a
    // part left untranslated.
    EXPECT_FALSE(restored.contains(QStringLiteral("records"))) << restored.toStdString();
    ASSERT_TRUE(test::run(notifier.adoptUnownedRows()));
    EXPECT_EQ(notifier.state().message, QStringLiteral("1 ریکارڈ اس کاروبار میں شامل ہو گئے۔"));
    // English is set again because later tests compare with English texts.
    test::run(localeProvider().setLocale(QStringLiteral("en")));
}

} // namespace
} // namespace tv
