// Restores from the recycle bin: an account with its entries comes back in one local transaction
// (a failure leaves nothing half back), and a copy whose delete reached the backend comes back
// under the one id every counter derives from it, so restoring it twice (here, or on two counters
// before either hears of the other) makes one record.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/expenses/state/expense_restore.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>

namespace tv::expense_store_restore_test {
namespace {

class ExpenseStoreRestoreTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
        test::run(context().service<BusinessService>().getActiveBusinessId());
    }
    ExpenseAccountNotifier& accounts()
    {
        auto& s = expenseAccountsProvider(context().scope());
        EXPECT_TRUE(test::waitUntil([&s] { return s.state().loaded(); }));
        return s;
    }
    ExpenseEntryNotifier& entries() { return expenseEntriesProvider(context().scope()); }
    RecycleBinNotifier& bin()
    {
        auto& b = recycleBinProvider(context().scope());
        EXPECT_TRUE(test::waitUntil([&b] { return b.state().loaded(); }));
        return b;
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    QString scalar(const QByteArray& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds).toString(); }
    QString fileState()
    {
        return scalar("SELECT (SELECT group_concat(id || ':' || coalesce(_sync_status, '') || ':' || expense_account_id, ',') FROM expense_entries) || '|' || "
                      "(SELECT group_concat(id || ':' || coalesce(_sync_status, ''), ',') FROM expense_accounts) || '|' || "
                      "(SELECT count(*) FROM recycle_bin_items) || '|' || "
                      "(SELECT group_concat(table_name || ':' || record_id || ':' || operation, ',') FROM _sync_queue)");
    }
    // An account of two entries, all of it sent to the backend.
    void sentBook()
    {
        ASSERT_TRUE(test::run(accounts().addAccount(QStringLiteral("Rent"), std::nullopt)));
        rent = accounts().state().listOrEmpty().first().id;
        for (const qint64 rupees : {100, 200}) {
            ASSERT_TRUE(test::run(entries().addEntry(rent, QStringLiteral("Rent"), QStringLiteral("March [Type:cash_out]"),
                                                     QDateTime(QDate(2026, 3, 10), QTime(11, 0)), Money::fromRupees(rupees), QStringLiteral("cust-1"),
                                                     QStringLiteral("https://files/march.jpg"))));
            ids << scalar("SELECT id FROM expense_entries ORDER BY rowid DESC LIMIT 1");
        }
        db().run("UPDATE expense_entries SET _sync_status = 'synced'");
        db().run("UPDATE expense_accounts SET _sync_status = 'synced'");
        db().run("DELETE FROM _sync_queue");
        bin();
    }
    // What the push does once the backend took the deletes: the rows and their queued deletes go.
    void deletesSent()
    {
        db().run("DELETE FROM _sync_queue WHERE operation = 'delete'");
        db().run("DELETE FROM expense_entries WHERE _sync_status = 'pending_delete'");
        db().run("DELETE FROM expense_accounts WHERE _sync_status = 'pending_delete'");
    }
    RecycleBinItem onlyItem()
    {
        test::settle();
        EXPECT_EQ(bin().state().items.size(), 1);
        return bin().state().items.value(0);
    }
    int count(const QByteArray& sql) { return scalar(sql).toInt(); }
    QString rent;
    QStringList ids;
};

TEST_F(ExpenseStoreRestoreTest, AnAccountComesBackWholeOrNotAtAll)
{
    sentBook();
    ASSERT_TRUE(test::run(accounts().deleteAccount(rent)));
    // Raised inside the restore, as a full disk or a damaged page would, after the account's part.
    struct Row {
        const char* what;
        bool sent;
        QByteArray when;
    };
    const Row rows[] = {
        {"the second entry's delete cannot be taken back", false,
         "BEFORE UPDATE ON expense_entries WHEN OLD._sync_status = 'pending_delete' AND NEW._sync_status <> 'pending_delete' AND OLD.amount = 200"},
        {"the second entry cannot be stored again", true, "BEFORE INSERT ON expense_entries WHEN NEW.amount = 200"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const RecycleBinItem item = onlyItem();
        if (r.sent)
            deletesSent();
        const QString before = fileState();
        db().exec("CREATE TEMP TRIGGER refuse " + r.when + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const RecycleBinRestore refused = test::run(bin().restoreItem(item.id));
        EXPECT_FALSE(refused.restored);
        EXPECT_FALSE(refused.reason.isEmpty()) << "the store says why";
        EXPECT_EQ(fileState(), before) << "nothing of it back, every delete still waiting as it was";
        EXPECT_FALSE(accounts().account(rent));
        EXPECT_EQ(bin().state().items.size(), 1) << "the bin keeps its copy";
        db().exec("DROP TRIGGER temp.refuse");

        const RecycleBinRestore back = test::run(bin().restoreItem(item.id));
        ASSERT_TRUE(back.restored) << back.reason.toStdString();
        const QString account = r.sent ? expense_restore::restoredIdOf(rent) : rent;
        EXPECT_TRUE(accounts().account(account));
        EXPECT_EQ(count("SELECT count(*) FROM expense_entries WHERE coalesce(_sync_status, '') <> 'pending_delete' AND expense_account_id = '" +
                        account.toUtf8() + "'"),
                  2);
        if (!r.sent) {
            EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue"), "0") << "the withdrawn deletes leave nothing to send";
            // Once more, its delete reaching the backend before the second restore.
            ASSERT_TRUE(test::run(accounts().deleteAccount(rent)));
            test::settle();
        }
    }
}

TEST_F(ExpenseStoreRestoreTest, ACopyRestoredTwiceIsOneRecord)
{
    sentBook();
    const QJsonObject entryCopy = entries().binCopyOf(*entries().entry(ids.first()));
    ASSERT_TRUE(test::run(accounts().deleteAccount(rent)));
    const RecycleBinItem item = onlyItem();
    deletesSent();
    const QString again = expense_restore::restoredIdOf(rent);

    // The same copy restored twice (the second as another counter would, after the first's rows
    // were pulled in): the same ids both times, so one account of two entries.
    ASSERT_TRUE(test::run(bin().restoreItem(item.id)).restored);
    const QString after = fileState();
    const ExpenseAccountModel account = ExpenseAccountModel::fromJson(item.originalData.value("account").toObject()).value();
    QList<ExpenseEntryModel> kept;
    for (const QJsonValue& v : item.originalData.value("entries").toArray())
        kept << ExpenseEntryModel::fromJson(v.toObject()).value();
    ASSERT_TRUE(test::run(accounts().restoreAccount(account, kept)));
    EXPECT_EQ(fileState(), after) << "the second restore finds it back and writes nothing";
    EXPECT_EQ(count("SELECT count(*) FROM expense_accounts"), 1);
    EXPECT_EQ(accounts().account(again)->name, "Rent");
    for (const QString& id : ids) {
        const std::optional<ExpenseEntryModel> e = entries().entry(expense_restore::restoredIdOf(id));
        ASSERT_TRUE(e) << "under the id derived from its own";
        EXPECT_EQ(e->expenseAccountId, again);
        EXPECT_EQ(e->partyId, "cust-1");
        EXPECT_EQ(e->attachmentUrl, "https://files/march.jpg");
    }
    EXPECT_EQ(count("SELECT count(*) FROM expense_entries"), 2);

    // A single entry's older copy (deleted before the account) finds its account under the
    // derived id, and comes back once however often it is restored.
    ExpenseEntryModel single = ExpenseEntryModel::fromJson(entryCopy).value();
    ASSERT_TRUE(test::run(entries().deleteEntry(expense_restore::restoredIdOf(ids.first()))));
    deletesSent();
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(test::run(entries().restoreEntry(single))) << entries().lastError().value_or(QString()).toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM expense_entries WHERE amount = 100"), 1);
    EXPECT_EQ(entries().entry(expense_restore::restoredIdOf(ids.first()))->expenseAccountId, again);
}

} // namespace
} // namespace tv::expense_store_restore_test
