// The inbox's file is opened off the window's thread: what comes while the open runs waits for
// it and is kept, and the bell shows no count before it has read the stored one.
#include "core/app_context.h"
#include "core/utils/async.h"
#include "features/notifications/models/app_notification_item.h"
#include "features/notifications/services/notification_storage_service.h"
#include "features/notifications/widgets/unread_bell_badge.h"
#include "support/test_app.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

#include <sqlite3.h>

namespace tv::test {
namespace {

class NotificationInboxOpenTest : public AppTest {
protected:
    void TearDown() override
    {
        bell.reset();
        settle();
        if (holder)
            sqlite3_close(holder);
        AppTest::TearDown();
    }
    QString inboxPath() const { return QDir(home()).filePath("notification_inbox.sqlite"); }
    // A raw connection of the test's own to the inbox file, as a second process would hold it.
    void openHolder()
    {
        ASSERT_EQ(sqlite3_open(inboxPath().toUtf8().constData(), &holder), SQLITE_OK);
    }
    void exec(const QByteArray& sql)
    {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(holder, sql.constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    }
    // The inbox of a device with nobody signed in, as an earlier run left it.
    void storeUnread(const QStringList& titles)
    {
        exec("CREATE TABLE inbox_items (owner TEXT NOT NULL, seq INTEGER NOT NULL, item TEXT NOT NULL, PRIMARY KEY (owner, seq))");
        exec("CREATE TABLE inbox_values (owner TEXT NOT NULL, name TEXT NOT NULL, value TEXT, PRIMARY KEY (owner, name))");
        exec("INSERT INTO inbox_values VALUES ('', 'list', '')");
        int seq = 0;
        for (const QString& t : titles) {
            AppNotificationItem item;
            item.id = "stored-" + t;
            item.title = t;
            item.body = "Body of " + t;
            item.timestamp = QDateTime::currentDateTimeUtc().addSecs(-3600 + 60 * ++seq);
            const QByteArray text = QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact);
            sqlite3_stmt* insert = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(holder, "INSERT INTO inbox_items VALUES ('', ?, ?)", -1, &insert, nullptr), SQLITE_OK);
            sqlite3_bind_int(insert, 1, seq);
            sqlite3_bind_text(insert, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_finalize(insert);
        }
    }
    int storedItems()
    {
        sqlite3* reader = nullptr;
        sqlite3_stmt* count = nullptr;
        int n = -1;
        if (sqlite3_open(inboxPath().toUtf8().constData(), &reader) == SQLITE_OK
            && sqlite3_prepare_v2(reader, "SELECT COUNT(*) FROM inbox_items", -1, &count, nullptr) == SQLITE_OK
            && sqlite3_step(count) == SQLITE_ROW)
            n = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
        sqlite3_close(reader);
        return n;
    }
    // The home's bell, which starts the inbox's read.
    QLabel* showBell()
    {
        bell = std::make_unique<QToolButton>();
        bell->setObjectName("homeBellButton");
        bell->resize(40, 40);
        auto* badge = new UnreadBellBadge(bell.get());
        bell->show();
        return badge;
    }
    // A notification arriving through the receiver's way in, its answer kept when it comes.
    struct Arrival {
        bool done = false;
        std::optional<AppNotificationItem> item;
    };
    std::shared_ptr<Arrival> arrive(const QString& title)
    {
        auto arrival = std::make_shared<Arrival>();
        startDetached([](std::shared_ptr<Arrival> a, QString t) -> QCoro::Task<> {
            QCoro::Task<std::optional<AppNotificationItem>> adding = NotificationStorageService::addNotification(t, "Body of " + t, "id-" + t);
            a->item = co_await std::move(adding);
            a->done = true;
        }(arrival, title));
        return arrival;
    }

    sqlite3* holder = nullptr;
    std::unique_ptr<QToolButton> bell;
};

TEST_F(NotificationInboxOpenTest, ANotificationDuringTheOpenIsKeptAndTheBellCountsOnlyWhatItRead)
{
    openHolder();
    storeUnread({"Stock", "Backup"});
    // Another holder of the file keeps the open waiting until the lock goes.
    exec("BEGIN EXCLUSIVE");
    QLabel* badge = showBell();
    const std::shared_ptr<Arrival> arrival = arrive("Payment");
    settle();
    EXPECT_FALSE(arrival->done) << "the add answered before the inbox it adds to was open";
    EXPECT_FALSE(badge->isVisible()) << "a count shown before the stored one was read: " << badge->text().toStdString();

    exec("ROLLBACK");
    sqlite3_close(holder);
    holder = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(arrival->done, 20000);
    ASSERT_TRUE(arrival->item.has_value()) << "the notification that came during the open was dropped";
    EXPECT_EQ(arrival->item->title, "Payment");
    QTRY_VERIFY_WITH_TIMEOUT(badge->isVisible() && badge->text() == "3", 20000);
    EXPECT_EQ(storedItems(), 3);
    const QList<AppNotificationItem> shown = run(NotificationStorageService::getNotifications());
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.front().title, "Payment");
}

TEST_F(NotificationInboxOpenTest, AFileThatCannotBeOpenedAnswersEveryWaiterWithNothing)
{
    // A folder where the file should be: the open fails on its thread.
    ASSERT_TRUE(QDir(home()).mkpath("notification_inbox.sqlite"));
    QLabel* badge = showBell();
    const std::shared_ptr<Arrival> first = arrive("Payment");
    const std::shared_ptr<Arrival> second = arrive("Stock");
    QTRY_VERIFY_WITH_TIMEOUT(first->done && second->done, 20000);
    EXPECT_FALSE(first->item.has_value());
    EXPECT_FALSE(second->item.has_value());
    EXPECT_TRUE(run(NotificationStorageService::getNotifications()).isEmpty());
    settle();
    EXPECT_FALSE(badge->isVisible());
}

} // namespace
} // namespace tv::test
