// The inbox store on its own (nobody signed in): the deleted-id record keeps its newest 500 when a
// list of items is recorded, and a deleted id never comes back.
#include "features/notifications/services/notification_storage_service.h"
#include "support/test_app.h"

#include <functional>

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

// What the list shows after each step, kept from step to step, equals what another start works
// out from the stored file at that moment.
TEST_F(NotificationInboxStoreTest, TheListShownAlwaysMatchesTheStoredInbox)
{
    const auto shown = [] {
        QStringList out;
        for (const AppNotificationItem& item : run(NotificationStorageService::getNotifications()))
            out.append(item.id + (item.isRead ? QStringLiteral("+read") : QString()));
        return out;
    };
    const std::function<void()> steps[] = {
        [] { added(QStringLiteral("Eid offer"), QStringLiteral("Stock up"), QStringLiteral("a")); },
        [] { added(QStringLiteral("New rates"), QStringLiteral("From Monday"), QStringLiteral("b")); },
        [] { run(NotificationStorageService::markAsRead(QStringLiteral("a"))); },
        // The same title and body again: answered by the first, nothing stored.
        [] { added(QStringLiteral(" EID OFFER "), QStringLiteral("stock up"), QStringLiteral("c")); },
        [] { added(QStringLiteral("Maintenance"), QStringLiteral("Tonight"), QStringLiteral("d")); },
        [] { run(NotificationStorageService::deleteNotification(QStringLiteral("b"))); },
        [] { added(QStringLiteral("New rates"), QStringLiteral("From Monday"), QStringLiteral("b")); },
        [] { run(NotificationStorageService::markAllAsRead()); },
        [] { added(QStringLiteral("Late notice"), QStringLiteral("x"), QStringLiteral("e")); },
        [] { run(NotificationStorageService::clearAll()); },
    };
    int step = 0;
    for (const auto& next : steps) {
        next();
        const QStringList live = shown();
        {
            AppContext fresh(home());
            fresh.makeCurrent();
            EXPECT_EQ(shown(), live) << "after step " << step;
        }
        context().makeCurrent();
        ++step;
    }
    added(QStringLiteral("After the clear"), QStringLiteral("y"), QStringLiteral("f"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("f")});
}

} // namespace
} // namespace tv::test
