// The inbox store on its own (nobody signed in): the deleted-id record keeps its newest 500 when a
// list of items is recorded, and a deleted id never comes back.
#include "features/notifications/services/notification_storage_service.h"
#include "support/test_app.h"

namespace tv::test {
namespace {

class NotificationInboxStoreTest : public AppTest {
protected:
    // Whether the add stored or found an item (run() of an optional result would fold an empty one).
    static bool added(const QString& title, const QString& body, const QString& id)
    {
        return run([](QString t, QString b, QString i) -> QCoro::Task<bool> {
            QCoro::Task<std::optional<AppNotificationItem>> adding = NotificationStorageService::addNotification(t, b, i);
            const std::optional<AppNotificationItem> item = co_await std::move(adding);
            co_return item.has_value();
        }(title, body, id));
    }
};

TEST_F(NotificationInboxStoreTest, RecordingAListKeepsTheNewest500DeletedIds)
{
    // 499 single deletes, then Clear all over two stored items: 501 ids through the list path.
    for (int i = 0; i < 499; ++i)
        run(NotificationStorageService::deleteNotification(QStringLiteral("old_%1").arg(i)));
    ASSERT_TRUE(added(QStringLiteral("First"), QStringLiteral("a"), QStringLiteral("new_0")));
    ASSERT_TRUE(added(QStringLiteral("Second"), QStringLiteral("b"), QStringLiteral("new_1")));
    run(NotificationStorageService::clearAll());

    const QSet<QString> deleted = run(NotificationStorageService::getDeletedIds());
    EXPECT_EQ(deleted.size(), 500);
    EXPECT_FALSE(deleted.contains(QStringLiteral("old_0"))) << "the oldest id stays past the cap";
    EXPECT_TRUE(deleted.contains(QStringLiteral("old_1")));
    EXPECT_TRUE(deleted.contains(QStringLiteral("new_0")) && deleted.contains(QStringLiteral("new_1")));
    EXPECT_FALSE(added(QStringLiteral("Again"), QStringLiteral("c"), QStringLiteral("new_1")))
        << "a deleted id was stored again";

    // The record survives the next start.
    restartApp();
    EXPECT_EQ(run(NotificationStorageService::getDeletedIds()), deleted);
}

} // namespace
} // namespace tv::test
