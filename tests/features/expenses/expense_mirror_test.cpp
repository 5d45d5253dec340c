// The expense book's mirror documents follow every stored change: a change whose rewrite never ran
// (the app closed first) still reaches its document on the next start, and two rewrites of one
// document never drop each other's changes.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "features/expenses/services/expense_mirror.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "support/fake_mirror_transport.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>

namespace tv::expense_mirror_test {
namespace {

class ExpenseMirrorTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        start();
    }
    void start()
    {
        test::fakeConnectivity().set(false);
        DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
        context().service<RetailCloudMirror>().setTransport(std::make_unique<test::FakeMirrorTransport>(cloud));
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    ExpenseMirror& mirror() { return context().service<ExpenseMirror>(); }
    void pulled(const QString& table, const QJsonObject& row)
    {
        test::run(context().service<OfflineRepository>().bulkUpsertFromRemote(table, {row.toVariantMap()}, business));
    }
    QJsonObject entry(const QString& id) const
    {
        ExpenseEntryModel e;
        e.id = id;
        e.businessId = business;
        e.expenseAccountId = QStringLiteral("acc");
        e.amount = Money::fromRupees(120);
        e.expenseDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
        e.createdAt = e.expenseDate;
        return e.toJson();
    }
    QJsonObject document(const QString& domain)
    {
        return test::run(context().service<RetailCloudMirror>().loadDomain(business, domain, false)).toObject();
    }
    static QStringList idsIn(const QJsonObject& doc, const QString& list)
    {
        QStringList out;
        for (const QJsonValue& v : doc.value(list).toArray())
            out << (v.isObject() ? v.toObject().value("id").toString() : v.toString());
        return out;
    }
    int waiting() { return db().scalar("SELECT count(*) FROM _expense_mirror_waiting").toInt(); }

    test::FakeMirrorCloud cloud;
    QString business;
};

TEST_F(ExpenseMirrorTest, AChangeWhoseRewriteNeverRanReachesTheDocumentAfterTheNextStart)
{
    pulled(ExpenseAccountNotifier::kTable,
           ExpenseAccountModel{.id = "acc", .businessId = business, .name = "Rent", .createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0))}.toJson());
    pulled(ExpenseEntryNotifier::kTable, entry("gone"));
    ExpenseEntryNotifier& entries = expenseEntriesProvider(context().scope());
    ASSERT_TRUE(test::run(entries.deleteEntry("gone")));
    ASSERT_TRUE(test::run(entries.addEntry("acc", QString("Rent"), std::nullopt, QDateTime(), Money::fromRupees(50), std::nullopt, std::nullopt)));
    if (mirror().saved() > 0)
        GTEST_SKIP() << "the rewrite ran before the restart could come first";
    // The app closes before the document's rewrite: the ids are kept in the changes' own
    // transactions, not only in memory.
    EXPECT_EQ(waiting(), 2);
    restartApp();
    start();
    EXPECT_EQ(waiting(), 2);

    // The start's load finds them and writes them with no other change to prompt it.
    test::run(expenseAccountsProvider(context().scope()).loadAccounts());
    ASSERT_TRUE(test::waitUntil([&] { return mirror().saved() > 0 && waiting() == 0; }));
    const QJsonObject doc = document(ExpenseMirror::kEntriesDomain);
    EXPECT_TRUE(idsIn(doc, "deleted_ids").contains("gone"));
    EXPECT_FALSE(idsIn(doc, "items").contains("gone"));
    EXPECT_EQ(idsIn(doc, "items").size(), 1) << "the added entry";
}

TEST_F(ExpenseMirrorTest, AFailedRewriteKeepsItsIdsForTheNext)
{
    pulled(ExpenseEntryNotifier::kTable, entry("gone"));
    ASSERT_TRUE(test::run(expenseEntriesProvider(context().scope()).deleteEntry("gone")));
    // A file that cannot be read makes the rewrite throw before it saves anything.
    db().run("ALTER TABLE expense_entries RENAME TO expense_entries_away");
    test::run(mirror().flush());
    db().run("ALTER TABLE expense_entries_away RENAME TO expense_entries");
    EXPECT_EQ(mirror().saved(), 0);
    EXPECT_EQ(waiting(), 1);
    test::run(mirror().flush());
    EXPECT_TRUE(idsIn(document(ExpenseMirror::kEntriesDomain), "deleted_ids").contains("gone"));
    EXPECT_EQ(waiting(), 0);
}

TEST_F(ExpenseMirrorTest, ARewriteTheAppClosesUnderEndsQuietlyAndTheNextRunWritesIt)
{
    pulled(ExpenseEntryNotifier::kTable, entry("gone"));
    ASSERT_TRUE(test::run(expenseEntriesProvider(context().scope()).deleteEntry("gone")));
    // A second document waits behind it.
    mirror().changed(business, ExpenseAccountNotifier::kTable, {"acc-gone"});
    // Closed while the first rewrite merges its document off the window's thread: the flush
    // resumes into a gone context and must touch nothing of it.
    startDetached(mirror().flush());
    restartApp();
    test::settle();
    start();
    EXPECT_EQ(waiting(), 1) << "not saved, still kept";
    test::run(mirror().flush());
    EXPECT_TRUE(idsIn(document(ExpenseMirror::kEntriesDomain), "deleted_ids").contains("gone"));
}

TEST_F(ExpenseMirrorTest, OneRewriteOfADocumentAtATime)
{
    // Two flushes, the second started while the first is still merging the document it read.
    mirror().changed(business, ExpenseEntryNotifier::kTable, {"first"});
    QCoro::Task<> one = mirror().flush();
    mirror().changed(business, ExpenseEntryNotifier::kTable, {"second"});
    QCoro::Task<> two = mirror().flush();
    test::run(std::move(one));
    test::run(std::move(two));
    const QStringList deleted = idsIn(document(ExpenseMirror::kEntriesDomain), "deleted_ids");
    EXPECT_TRUE(deleted.contains("first")) << deleted.join(',').toStdString();
    EXPECT_TRUE(deleted.contains("second")) << deleted.join(',').toStdString();
}

} // namespace
} // namespace tv::expense_mirror_test
