// The notification centre over the real inbox store: each action of the centre changes what is
// stored, and the centre and both bells show the store's answer at once.
#include "app_main.h"
#include "core/utils/clock.h"
#include "core/widgets/app_dialog.h"
#include "features/notifications/screens/notification_center_screen.h"
#include "features/notifications/services/notification_inbox_file.h"
#include "features/notifications/services/notification_storage_service.h"
#include "features/notifications/state/user_notifications_notifier.h"
#include "features/notifications/widgets/notification_card.h"
#include "features/notifications/widgets/unread_bell_badge.h"
#include "features/shell/widgets/desktop_header.h"
#include "support/fake_clock.h"
#include "ui/features/screen_test.h"

#include <QtGui/QWheelEvent>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv::test {
namespace {

class NotificationCentreStoreTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Clock::setInstance(&clock);
        registerPages();
    }
    void TearDown() override
    {
        screen.reset();
        header.reset();
        homeBell.reset();
        settle();
        Clock::setInstance(nullptr);
        ScreenTest::TearDown();
    }

    // Stored through the receiver's way in, a minute apart: the last added is the newest.
    void add(const QStringList& titles)
    {
        for (const QString& t : titles) {
            clock.advance(std::chrono::minutes(1));
            ASSERT_TRUE(run(NotificationStorageService::addNotification(t, "Body of " + t, "id-" + t)).has_value()) << t.toStdString();
        }
    }
    void open()
    {
        header = std::make_unique<DesktopHeader>(std::nullopt);
        header->resize(1200, DesktopHeader::kHeight);
        header->show();
        homeBell = std::make_unique<QToolButton>();
        homeBell->setObjectName("homeBellButton");
        homeBell->resize(40, 40);
        new UnreadBellBadge(homeBell.get());
        homeBell->show();
        screen = std::make_unique<NotificationCenterScreen>();
        screen->resize(400, 760);
        screen->show();
        settle();
    }
    // Both bells' counts, "" when hidden; they must agree.
    QString bells() const
    {
        auto* desk = header->findChild<QLabel*>("notificationsButtonBadge");
        auto* home = homeBell->findChild<QLabel*>("homeBellButtonBadge");
        if (!desk || !home)
            return "<no badge>";
        const QString a = desk->isVisible() ? desk->text() : QString();
        const QString b = home->isVisible() ? home->text() : QString();
        return a == b ? a : a + " / " + b;
    }
    // The cards after the centre's rebuild: the replaced ones go on the next turn of the loop.
    QList<NotificationCard*> cards() const
    {
        settle();
        QList<NotificationCard*> shown;
        for (auto* c : screen->findChildren<NotificationCard*>())
            if (c->isVisibleTo(screen.get()))
                shown << c;
        std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        return shown;
    }
    NotificationCard* card(const QString& id) const
    {
        for (auto* c : cards())
            if (c->notificationId() == id)
                return c;
        return nullptr;
    }
    // "id*" for unread, as the store answers them, newest first.
    static QStringList stored()
    {
        QStringList out;
        for (const AppNotificationItem& i : run(NotificationStorageService::getNotifications()))
            out << i.id + (i.isRead ? "" : "*");
        return out;
    }
    QStringList shown() const
    {
        QStringList out;
        for (auto* c : cards())
            out << c->notificationId() + (c->isUnread() ? "*" : "");
        return out;
    }

    FakeClock clock;
    std::unique_ptr<DesktopHeader> header;
    std::unique_ptr<QToolButton> homeBell;
    std::unique_ptr<NotificationCenterScreen> screen;
};

TEST_F(NotificationCentreStoreTest, MarkingReadByButtonTapOrAllIsStoredAndTheBellsFollowAtOnce)
{
    add({"a", "b", "c"});
    open();
    ASSERT_TRUE(waitUntil([&] { return shown() == QStringList({"id-c*", "id-b*", "id-a*"}); })) << shown().join(",").toStdString();
    EXPECT_EQ(bells(), "3");

    namedChild<QPushButton>(card("id-c"), "markReadButton")->click();
    ASSERT_TRUE(waitUntil([&] { return bells() == "2"; })) << bells().toStdString();
    EXPECT_EQ(stored(), QStringList({"id-c", "id-b*", "id-a*"}));
    EXPECT_EQ(shown(), stored());
    EXPECT_EQ(labelText(screen.get(), "unreadChip"), "2 new");

    NotificationCard* b = card("id-b");
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 3, b->height() / 3));
    ASSERT_TRUE(waitUntil([&] { return bells() == "1"; })) << "a tap on an unread card marks it read";
    EXPECT_EQ(stored(), QStringList({"id-c", "id-b", "id-a*"}));
    // A tap on a read card changes nothing.
    NotificationCard* c = card("id-c");
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() / 3, c->height() / 3));
    settle();
    EXPECT_EQ(stored(), QStringList({"id-c", "id-b", "id-a*"}));

    SnackBar::clearLast();
    namedChild<QToolButton>(screen.get(), "markAllReadButton")->click();
    ASSERT_TRUE(waitUntil([&] { return SnackBar::lastText() == "All notifications marked as read"; })) << SnackBar::lastText().toStdString();
    EXPECT_EQ(bells(), "");
    EXPECT_EQ(stored(), QStringList({"id-c", "id-b", "id-a"}));
    EXPECT_EQ(shown(), stored());
    EXPECT_FALSE(namedChild(screen.get(), "unreadChip")->isVisibleTo(screen.get()));
    EXPECT_FALSE(namedChild(screen.get(), "markAllReadButton")->isVisibleTo(screen.get()));
}

TEST_F(NotificationCentreStoreTest, TheBinAndAConfirmedClearAllRemoveFromTheStoreAndTheBells)
{
    add({"a", "b", "c"});
    run(NotificationStorageService::markAsRead("id-a"));
    open();
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 3; }));
    EXPECT_EQ(bells(), "2");

    namedChild<QToolButton>(card("id-c"), "deleteNotificationButton")->click();
    ASSERT_TRUE(waitUntil([&] { return bells() == "1"; }));
    EXPECT_EQ(stored(), QStringList({"id-b*", "id-a"}));
    EXPECT_EQ(shown(), stored());
    EXPECT_TRUE(run(NotificationStorageService::getDeletedIds()).contains("id-c"));
    // Sent again, the deleted one stays away.
    EXPECT_FALSE(run(NotificationStorageService::addNotification("c", "Body of c", "id-c")).has_value());

    namedChild<QToolButton>(screen.get(), "clearAllButton")->click();
    auto* dialog = screen->findChild<AppDialog*>("clearAllDialog");
    ASSERT_TRUE(dialog);
    namedChild<QPushButton>(dialog, "clearAllConfirm")->click();
    ASSERT_TRUE(waitUntil([&] { return cards().isEmpty() && bells().isEmpty(); }));
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(labelText(screen.get(), "emptyHeading"), "No Notifications Yet");
    EXPECT_TRUE(run(NotificationStorageService::getClearedAt()).has_value());
}

TEST_F(NotificationCentreStoreTest, PullingTheListDownReloadsTheInbox)
{
    add({"a"});
    open();
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 1; }));
    // Written behind the centre's back, as another window of the app would: only a reload shows it.
    AppNotificationItem later;
    later.id = "id-later";
    later.title = "Later";
    later.body = "Came while the list was open";
    later.timestamp = clock.now();
    auto items = run(NotificationStorageService::getNotifications());
    items.prepend(later);
    ASSERT_TRUE(context().service<NotificationInboxFile>().saveList(QString(), items));
    settle();
    ASSERT_EQ(cards().size(), 1);

    auto* viewport = screen->findChild<QScrollArea*>("notificationList")->viewport();
    for (int i = 0; i < 4; ++i) {
        QWheelEvent wheel(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 2; })) << "the pull never reloaded the list";
    EXPECT_EQ(shown(), QStringList({"id-later*", "id-a*"}));
    EXPECT_EQ(bells(), "2");
}

TEST_F(NotificationCentreStoreTest, OneNotificationStoredTwiceShowsAsOneCardAndCountsOnce)
{
    // The same title and body under two ids 5 minutes apart (a pull and a push of one sending),
    // beside one that is 11 minutes from its twin.
    const auto item = [&](const char* id, const char* title, int minutesAgo) {
        AppNotificationItem i;
        i.id = QString::fromLatin1(id);
        i.title = QString::fromLatin1(title);
        i.body = "Eid timings";
        i.timestamp = clock.now().addSecs(-60 * minutesAgo);
        return i;
    };
    ASSERT_TRUE(context().service<NotificationInboxFile>().saveList(
        QString(), {item("twin-2", "Closed on Eid", 1), item("twin-1", "Closed on Eid", 6), item("apart", "Rates", 20),
                    item("apart-old", "Rates", 31)}));
    open();
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 3; })) << shown().join(",").toStdString();
    EXPECT_EQ(shown(), QStringList({"twin-2*", "apart*", "apart-old*"}));
    EXPECT_EQ(labelText(screen.get(), "unreadChip"), "3 new");
    EXPECT_EQ(bells(), "3") << "the bell counts a card the centre shows once twice";

    namedChild<QPushButton>(card("twin-2"), "markReadButton")->click();
    ASSERT_TRUE(waitUntil([&] { return bells() == "2"; })) << bells().toStdString();
    EXPECT_EQ(shown(), QStringList({"twin-2", "apart*", "apart-old*"}));

    namedChild<QToolButton>(card("twin-2"), "deleteNotificationButton")->click();
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 2; })) << "the deleted card came back as its twin: " << shown().join(",").toStdString() << " stored " << stored().join(",").toStdString();
    EXPECT_EQ(shown(), QStringList({"apart*", "apart-old*"}));
    EXPECT_EQ(bells(), "2");
}

} // namespace
} // namespace tv::test
