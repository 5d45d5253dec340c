// Where the expense book's records come from when a counter loads online: for one id, a row with
// local changes not yet pushed wins; else the backend's row (as the pull left it) wins over the
// mirror document's and over memory and the device's copy; the mirror only fills in what neither
// holds; a delete, queued here or listed in the document, is never undone; and a load pushes
// nothing and writes no document.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/expenses/services/expense_mirror.h"
#include "features/expenses/services/expense_storage.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "support/fake_mirror_transport.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>

namespace tv::expense_merge_test {
namespace {

// Sets up several competing versions of the same records and checks which one is listed after an
// online load. The fixture's helpers fill the sources: pulled writes backend rows into the local
// table, document places a mirror document in the fake cloud, and the storage service holds the
// device's copy. Preparation runs offline and in a fixed order, because each step changes what the
// next one finds. The load then happens online, and the list, the sync queue, the upload count and
// the device's copy are compared with what was there before.
class ExpenseMergeTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
        // The fake transport works on the fixture's cloud, where the test places documents and
        // counts uploads.
        context().service<RetailCloudMirror>().setTransport(std::make_unique<test::FakeMirrorTransport>(cloud));
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
    }
    ExpenseAccountNotifier& accounts() { return expenseAccountsProvider(context().scope()); }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    // Versions of one account differ by name alone, so the name shown tells which source won.
    QJsonObject account(const QString& id, const QString& name) const
    {
        return ExpenseAccountModel{.id = id, .businessId = business, .name = name, .createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0))}.toJson();
    }
    // The expense date and the creation time are fixed, so two calls with the same arguments give
    // the same record.
    QJsonObject entry(const QString& id, qint64 rupees) const
    {
        ExpenseEntryModel e;
        e.id = id;
        e.businessId = business;
        e.expenseAccountId = QStringLiteral("C");
        e.amount = Money::fromRupees(rupees);
        e.expenseDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
        e.createdAt = e.expenseDate;
        return e.toJson();
    }
    // What a pull leaves in the table: the backend's rows, by the one merge rule of pulls.
    void pulled(const QString& table, const QList<QJsonObject>& rows)
    {
        QList<QVariantMap> maps;
        for (const QJsonObject& r : rows)
            maps << r.toVariantMap();
        test::run(context().service<OfflineRepository>().bulkUpsertFromRemote(table, maps, business));
    }
    // Items and deleted ids are separate lists, so one id can be in both, as G is below.
    void document(const QString& domain, const QList<QJsonObject>& items, const QStringList& deleted)
    {
        QJsonArray list;
        for (const QJsonObject& i : items)
            list << i;
        const QJsonObject data{{"items", list}, {"deleted_ids", QJsonArray::fromStringList(deleted)}};
        cloud.objects.insert(RetailCloudMirror::storagePath(business, domain),
                             RetailCloudMirror::canonicalJson(QJsonObject{{"updated_at", "2026-03-05T10:00:00.000Z"}, {"data", data}}));
    }
    QString queuedOps(const QString& table, const QString& id)
    {
        // The operations are joined with commas, so a second queued change would show up as a
        // longer text. group_concat gives null when no row matches, and coalesce turns that into
        // the empty text the table expects.
        return db().scalar("SELECT coalesce(group_concat(operation, ','), '') FROM _sync_queue WHERE table_name = ? AND record_id = ?", {table, id}).toString();
    }

    test::FakeMirrorCloud cloud;
    QString business;
};

TEST_F(ExpenseMergeTest, TheVersionShownAndWhatIsPushed)
{
    struct Row {
        const char* id;
        const char* what;
        const char* shown; // nullptr: not listed
        const char* queued; // the changes waiting for the push, made before the load
    };
    // A letter's outcome follows from where the steps below put it. D, for example, is in the
    // table, in memory, in a later pull and in the document, but its queued edit keeps "D mine". H
    // is in the table and in the deleted ids with no queued change, so it goes.
    const Row rows[] = {
        {"A", "only in the device's copy", nullptr, ""},
        {"B", "only in memory: the table lost it to another counter's delete", nullptr, ""},
        {"C", "only in the local table, synced", "C local", ""},
        {"D", "a local change not yet pushed over the backend's, the mirror's and memory's", "D mine", "update"},
        {"E", "the backend's over the mirror's, memory's and the copy's", "E theirs", ""},
        {"F", "only in the mirror: filled in", "F mirror", ""},
        {"G", "in the mirror and its deleted ids", nullptr, ""},
        {"H", "synced here, deleted online", nullptr, ""},
        {"I", "changed here, deleted online: the local change wins", "I mine", "update"},
        {"J", "deleted offline, still on the backend and in the mirror", nullptr, "delete"},
    };
    const QString table = ExpenseAccountNotifier::kTable;
    // Memory: what an earlier load showed.
    pulled(table, {account("B", "B"), account("C", "C local"), account("D", "D old"), account("E", "E old"), account("H", "H local"),
                   account("I", "I local"), account("J", "J local")});
    // Still offline, so this load fills memory from the seven rows just pulled.
    test::run(accounts().loadAccounts());
    ASSERT_EQ(accounts().state().listOrEmpty().size(), 7);
    // Plain SQL goes around the notifier: memory still lists B and no delete is queued for it, as
    // when a pull has removed the row.
    db().run("DELETE FROM expense_accounts WHERE id = 'B'");
    ASSERT_TRUE(test::run(accounts().editAccount("D", "D mine", std::nullopt)));
    ASSERT_TRUE(test::run(accounts().editAccount("I", "I mine", std::nullopt)));
    ASSERT_TRUE(test::run(accounts().deleteAccount("J")));
    // Arrives after the local changes, and the order matters: E has none and takes the backend's
    // name, while D keeps the edit and J stays deleted.
    pulled(table, {account("D", "D theirs"), account("E", "E theirs"), account("J", "J theirs")});
    // A is put nowhere but in this copy, which shows that the copy alone can't bring a record
    // back.
    context().service<ExpenseStorage>().saveAccounts(
        business, {ExpenseAccountModel::fromJson(account("A", "A cached")).value(), ExpenseAccountModel::fromJson(account("E", "E cached")).value()});
    // Finishes the mirror work left by the edits before the document is placed, so that it can't
    // mix with the prepared document or with the uploads counted later.
    test::run(context().service<ExpenseMirror>().flush());
    document(ExpenseMirror::kAccountsDomain,
             {account("D", "D mirror"), account("E", "E mirror"), account("F", "F mirror"), account("G", "G mirror"), account("J", "J mirror")},
             {"G", "H", "I"});
    // Two entries the same way: one only the document holds, one deleted here before the push.
    const QString entries = ExpenseEntryNotifier::kTable;
    pulled(entries, {entry("e-gone", 40)});
    // Deleted offline, then offered again by the document below, which is the case J covers for
    // accounts.
    ASSERT_TRUE(test::run(expenseEntriesProvider(context().scope()).deleteEntry("e-gone")));
    test::run(context().service<ExpenseMirror>().flush());
    document(ExpenseMirror::kEntriesDomain, {entry("e-mirror", 25), entry("e-gone", 40)}, {});

    // Both counts are taken after the preparation and before going online, so a difference at the
    // end comes from the load.
    const int uploads = cloud.count("upload");
    const int queued = db().scalar("SELECT count(*) FROM _sync_queue").toInt();
    test::fakeConnectivity().set(true);
    test::run(accounts().loadAccounts());
    ExpenseEntryNotifier& entryStore = expenseEntriesProvider(context().scope());
    // F and e-mirror exist in the documents alone, so seeing both shows that the accounts and the
    // entries documents have been merged.
    ASSERT_TRUE(test::waitUntil([&] { return accounts().account("F") && entryStore.entry("e-mirror"); }));
    // Several checks below expect something to be absent, so late work must have had its chance to
    // run first.
    test::settle();

    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.id) + ": " + r.what);
        const std::optional<ExpenseAccountModel> shown = accounts().account(r.id);
        // Both sides become optionals, so one comparison covers the name shown and the case of not
        // being listed, where nullptr turns into nullopt.
        EXPECT_EQ(shown ? std::optional(shown->name) : std::nullopt, r.shown ? std::optional(QString(r.shown)) : std::nullopt);
        EXPECT_EQ(queuedOps(table, r.id), r.queued);
    }
    EXPECT_TRUE(entryStore.entry("e-mirror")) << "an entry only the document held";
    EXPECT_FALSE(entryStore.entry("e-gone")) << "an entry deleted here stays deleted";
    // Just the entries table is asked about here, so the delete made before the load appears once.
    EXPECT_EQ(queuedOps(entries, "e-gone"), "delete");
    EXPECT_EQ(queuedOps(entries, "e-mirror"), "");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _sync_queue").toInt(), queued) << "a load pushes nothing";
    EXPECT_EQ(cloud.count("upload"), uploads) << "a load writes no document";
    QStringList cached;
    for (const ExpenseAccountModel& a : context().service<ExpenseStorage>().loadAccounts(business))
        cached << a.id;
    // Sorted because the order of the copy is not what is being checked.
    std::sort(cached.begin(), cached.end());
    // A has dropped out and F has been added, so the copy saved earlier was replaced, not
    // extended.
    EXPECT_EQ(cached, (QStringList{"C", "D", "E", "F", "I"})) << "the device's copy is the table's list";
}

} // namespace
} // namespace tv::expense_merge_test
