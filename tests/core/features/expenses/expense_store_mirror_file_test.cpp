// The mirror document of the expense entries never carries a bill file still kept in the entry
// (a data address of megabytes that other counters would plant as the entry's file): the entry
// is there without it until the upload's address is written in.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/expenses/services/expense_mirror.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "support/fake_mirror_transport.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>

namespace tv::expense_store_mirror_file_test {
namespace {

class ExpenseStoreMirrorFileTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
        context().service<RetailCloudMirror>().setTransport(std::make_unique<test::FakeMirrorTransport>(cloud));
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
    }
    QJsonObject documented(const QString& id)
    {
        const QJsonObject doc = test::run(context().service<RetailCloudMirror>().loadDomain(business, ExpenseMirror::kEntriesDomain, false)).toObject();
        for (const QJsonValue& v : doc.value("items").toArray())
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        return {};
    }
    test::FakeMirrorCloud cloud;
    QString business;
};

TEST_F(ExpenseStoreMirrorFileTest, AKeptFileStaysOutOfTheDocument)
{
    ExpenseAccountNotifier& accounts = expenseAccountsProvider(context().scope());
    ASSERT_TRUE(test::waitUntil([&] { return accounts.state().loaded(); }));
    ASSERT_TRUE(test::run(accounts.addAccount(QStringLiteral("Rent"), std::nullopt)));
    const QString rent = accounts.state().listOrEmpty().first().id;
    ExpenseEntryNotifier& entries = expenseEntriesProvider(context().scope());
    const QString kept = QStringLiteral("data:image/png;base64,") + QString(QByteArray(4096, 'A'));
    ASSERT_TRUE(test::run(entries.addEntry(rent, QStringLiteral("Rent"), std::nullopt, QDateTime(QDate(2026, 3, 2), QTime(10, 0)), Money::fromRupees(80),
                                           std::nullopt, kept)));
    SqliteConnection& db = context().service<OfflineDatabase>().connection();
    const QString id = db.scalar("SELECT id FROM expense_entries ORDER BY rowid DESC LIMIT 1").toString();
    test::run(context().service<ExpenseMirror>().flush());
    const QJsonObject before = documented(id);
    ASSERT_FALSE(before.isEmpty()) << "the entry is in the document";
    EXPECT_FALSE(before.contains("attachment_url")) << "without its kept file";
    EXPECT_EQ(before.value("amount").toDouble(), 80);

    // Once the address replaced the file, the entry's next rewrite carries it.
    db.run("UPDATE expense_entries SET attachment_url = 'https://files/rent.png' WHERE id = ?", {id});
    context().service<ExpenseMirror>().changed(business, ExpenseEntryNotifier::kTable, {id});
    test::run(context().service<ExpenseMirror>().flush());
    EXPECT_EQ(documented(id).value("attachment_url").toString(), "https://files/rent.png");
}

} // namespace
} // namespace tv::expense_store_mirror_file_test
