// Bill files of expense records go only when their recycle-bin item leaves for good (its 30
// days over), never when the record came back, and never a file this application did not store
// in its own folders of this backend, nor one a record or another bin copy still uses.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "features/expenses/services/expense_bin_files.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>

namespace tv::expense_store_purge_test {
namespace {

const QString kBase = QStringLiteral("https://shop.example");

class ExpenseStorePurgeTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
        ASSERT_TRUE(test::waitUntil([this] { return bin().state().loaded(); }));
    }
    RecycleBinNotifier& bin() { return recycleBinProvider(context().scope()); }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    static QString own(const QString& name)
    {
        return kBase + "/storage/v1/object/public/attachments/tv_media/attachments/" + name;
    }
    test::FakeClock clock;
    QString business;
};

TEST_F(ExpenseStorePurgeTest, OnlyFilesOfOurOwnThatNothingElseUses)
{
    const QString used = own("still-used.jpg");
    db().run("INSERT INTO expense_entries (id, business_id, expense_account_id, amount, attachment_url, expense_date, created_at, _sync_status) "
             "VALUES ('live', ?, 'rent', 5, ?, '2026-03-01T10:00:00.000', '2026-03-01T10:00:00.000', 'synced')",
             {business, used});
    const QString otherCopy = own("in-another-copy.pdf");
    test::run(bin().addItem({.entityType = "expense", .title = "Expense: other", .originalData = QJsonObject{{"id", "x2"}, {"attachment_url", otherCopy}}}));
    struct Row {
        const char* what;
        QString url;
        bool removed;
    };
    const Row rows[] = {
        {"our upload", own("bill.jpg"), true},
        {"a file kept in the record", "data:image/png;base64,AAAA", false},
        {"another host's address of the same shape", "https://elsewhere.example/storage/v1/object/public/attachments/tv_media/attachments/bill.jpg", false},
        {"outside our folders", kBase + "/storage/v1/object/public/attachments/other/bill.jpg", false},
        {"a climb out of our folder", own("..%2F..%2Fother%2Fbill.jpg"), false},
        {"a file an entry still shows", used, false},
        {"a file another bin copy keeps", otherCopy, false},
        {"a local path", "/home/shop/bills/bill.jpg", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        RecycleBinItem entry;
        entry.id = "del_entry";
        entry.entityType = "expense";
        entry.originalData = QJsonObject{{"id", "e1"}, {"attachment_url", r.url}};
        EXPECT_EQ(expense_bin_files::toRemove(db(), entry, kBase), r.removed ? QStringList{r.url} : QStringList{});
        // The same file among an account's entries.
        RecycleBinItem account;
        account.id = "del_account";
        account.entityType = ExpenseAccountNotifier::kBinKind;
        account.originalData = QJsonObject{{"account", QJsonObject{{"id", "a1"}}},
                                           {"entries", QJsonArray{QJsonObject{{"id", "e1"}, {"attachment_url", r.url}}, QJsonObject{{"id", "e2"}}}}};
        EXPECT_EQ(expense_bin_files::toRemove(db(), account, kBase), r.removed ? QStringList{r.url} : QStringList{});
    }
    EXPECT_TRUE(RecycleBinPurgers::find("expense"));
    EXPECT_TRUE(RecycleBinPurgers::find(ExpenseAccountNotifier::kBinKind));
}

// An account's files are checked together: each kept by what still uses it, the rest removed.
TEST_F(ExpenseStorePurgeTest, AnAccountsFilesAreCheckedTogether)
{
    const QString used = own("still-used.jpg"), kept = own("kept.jpg"), gone = own("gone.jpg"), alsoGone = own("also-gone.pdf");
    db().run("INSERT INTO expense_entries (id, business_id, expense_account_id, amount, attachment_url, expense_date, created_at, _sync_status) "
             "VALUES ('live', ?, 'rent', 5, ?, '2026-03-01T10:00:00.000', '2026-03-01T10:00:00.000', 'synced')",
             {business, used});
    test::run(bin().addItem({.entityType = "expense", .title = "Expense: other", .originalData = QJsonObject{{"id", "x2"}, {"attachment_url", kept}}}));
    RecycleBinItem account;
    account.id = "del_account";
    account.entityType = ExpenseAccountNotifier::kBinKind;
    account.originalData = QJsonObject{{"account", QJsonObject{{"id", "a1"}}},
                                       {"entries", QJsonArray{QJsonObject{{"id", "e1"}, {"attachment_url", used}},
                                                              QJsonObject{{"id", "e2"}, {"attachment_url", kept}},
                                                              QJsonObject{{"id", "e3"}, {"attachment_url", gone}},
                                                              QJsonObject{{"id", "e4"}, {"attachment_url", alsoGone}},
                                                              QJsonObject{{"id", "e5"}, {"attachment_url", gone}}}}};
    EXPECT_EQ(expense_bin_files::toRemove(db(), account, kBase), (QStringList{gone, alsoGone}));
    db().run("UPDATE expense_entries SET _sync_status = 'pending_delete' WHERE id = 'live'");
    EXPECT_EQ(expense_bin_files::toRemove(db(), account, kBase), (QStringList{used, gone, alsoGone})) << "an entry waiting for its delete keeps nothing";
}

TEST_F(ExpenseStorePurgeTest, ThePurgeStepRunsOnlyForAnItemThatLeavesForGood)
{
    auto purged = std::make_shared<QStringList>();
    RecycleBinPurgers::add("purge_probe", [purged](AppContext&, RecycleBinItem item) -> QCoro::Task<> {
        purged->append(item.title);
        co_return;
    });
    RecycleBinRestorers::add("purge_probe", [](AppContext&, RecycleBinItem) -> QCoro::Task<RecycleBinRestore> { co_return RecycleBinRestore::done(); });
    test::run(bin().addItem({.entityType = "purge_probe", .title = "restored", .originalData = QJsonObject{{"id", "p1"}}}));
    ASSERT_TRUE(test::run(bin().restoreItem(bin().state().items.first().id)).restored);
    test::run(bin().addItem({.entityType = "purge_probe", .title = "expired", .originalData = QJsonObject{{"id", "p2"}}}));
    test::run(bin().purgeExpiredItems());
    EXPECT_TRUE(purged->isEmpty()) << "within its 30 days nothing goes";

    clock.advance(std::chrono::seconds(RecycleBinItem::kKeepSeconds + 1));
    test::run(bin().purgeExpiredItems());
    EXPECT_EQ(*purged, QStringList{"expired"});
    EXPECT_TRUE(bin().state().items.isEmpty());
    test::run(bin().purgeExpiredItems());
    EXPECT_EQ(purged->size(), 1) << "once";
}

} // namespace
} // namespace tv::expense_store_purge_test
