// An expense entry's bill file picked offline: the entries' mirror document leaves the kept file
// out, and once the file is uploaded the document carries its address (never the data address).
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/entity_media_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/expenses/services/expense_mirror.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "support/two_counter_test.h"

#include <QtCore/QBuffer>
#include <QtCore/QJsonArray>
#include <QtGui/QImage>

namespace tv {
namespace {

class ExpenseStoreUploadTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("expensefile", "Expense Files");
    }
    QJsonObject documented(const QString& id)
    {
        test::run(AppContext::current().service<ExpenseMirror>().flush());
        const QJsonObject doc =
            test::run(AppContext::current().service<RetailCloudMirror>().loadDomain(business, ExpenseMirror::kEntriesDomain, false)).toObject();
        for (const QJsonValue& v : doc.value("items").toArray())
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        return {};
    }
};

TEST_F(ExpenseStoreUploadTest, TheDocumentCarriesTheUploadedAddressNeverTheKeptFile)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    openCounterB();
    counterA->makeCurrent();
    ExpenseAccountNotifier& accounts = expenseAccountsProvider(AppContext::current().scope());
    ASSERT_TRUE(test::waitUntil([&] { return accounts.state().loaded(); }));
    ASSERT_TRUE(test::run(accounts.addAccount("Rent", std::nullopt)));
    const QString rent = accounts.state().listOrEmpty().first().id;
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(QColor(0xC6, 0x28, 0x28));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QString kept = media_paths::dataUri("image/png", bytes);

    goOnline(false);
    counterA->makeCurrent();
    ASSERT_TRUE(test::run(expenseEntriesProvider().addEntry(rent, QString("Rent"), QString("May [Type:cash_out]"), QDateTime(QDate(2026, 5, 2), QTime(9, 0)),
                                                            Money::fromRupees(75), std::nullopt, kept)));
    SqliteConnection& db = OfflineDatabase::instance().connection();
    const QString id = db.scalar("SELECT id FROM expense_entries WHERE attachment_url = ?", {kept}).toString();
    ASSERT_FALSE(id.isEmpty());
    goOnline(true);
    counterA->makeCurrent();
    const QJsonObject before = documented(id);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_FALSE(before.value("attachment_url").toString().startsWith("data:")) << "a kept file is left out";

    pushHere();
    ASSERT_TRUE(test::waitUntil([&] { return !db.scalar("SELECT attachment_url FROM expense_entries WHERE id = ?", {id}).toString().startsWith("data:"); }));
    const QString sent = db.scalar("SELECT attachment_url FROM expense_entries WHERE id = ?", {id}).toString();
    ASSERT_TRUE(sent.contains("/storage/v1/object/public/attachments/")) << sent.toStdString();
    EXPECT_EQ(documented(id).value("attachment_url").toString(), sent) << "the upload's address is written into the document";
}

} // namespace
} // namespace tv
