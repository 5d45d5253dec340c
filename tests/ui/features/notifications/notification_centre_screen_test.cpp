// The notification centre and the bells' unread count, fed from the inbox's state as the store
// publishes it.
#include "app_main.h"
#include "core/utils/clock.h"
#include "core/widgets/app_dialog.h"
#include "features/notifications/screens/notification_center_screen.h"
#include "features/notifications/services/notification_inbox_file.h"
#include "features/notifications/state/user_notifications_notifier.h"
#include "features/notifications/widgets/notification_card.h"
#include "features/notifications/widgets/unread_bell_badge.h"
#include "features/shell/widgets/desktop_header.h"
#include "support/fake_clock.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QToolButton>

namespace tv::test {
namespace {

AppNotificationItem centreItem(const char* id, const char* title, QDateTime time, bool read)
{
    AppNotificationItem item;
    item.id = QString::fromLatin1(id);
    item.title = QString::fromLatin1(title);
    item.body = QStringLiteral("Body of ") + item.title;
    item.timestamp = time;
    item.isRead = read;
    return item;
}

class NotificationCentreTest : public ScreenTest {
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
        userNotificationsProvider().setState({});
        settle();
        chooseLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QLocale::English));
        Clock::setInstance(nullptr);
        ScreenTest::TearDown();
    }
    // Newest first, as the store lists them: two unread, one read.
    void putInbox()
    {
        const QDateTime now = clock.now();
        const QList<AppNotificationItem> items{centreItem("n3", "Eid sale", now.addSecs(-30), false),
                                               centreItem("n2", "New rates", now.addSecs(-59 * 60), false),
                                               centreItem("n1", "Welcome", now.addDays(-3), true)};
        // Stored as well: opening the centre reloads the list from the inbox.
        ASSERT_TRUE(context().service<NotificationInboxFile>().saveList(QString(), items));
        userNotificationsProvider().setState(items);
    }
    NotificationCenterScreen& open(int width = 400, int height = 760)
    {
        screen = std::make_unique<NotificationCenterScreen>();
        screen->resize(width, height);
        screen->show();
        settle();
        return *screen;
    }
    QList<NotificationCard*> cards() const
    {
        QList<NotificationCard*> shown;
        for (auto* c : screen->findChildren<NotificationCard*>())
            if (c->isVisibleTo(screen.get()))
                shown << c;
        std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        return shown;
    }
    bool shows(const char* name) const { return namedChild(screen.get(), name) && namedChild(screen.get(), name)->isVisibleTo(screen.get()); }

    FakeClock clock;
    std::unique_ptr<NotificationCenterScreen> screen;
};

TEST_F(NotificationCentreTest, ListsTheInboxNewestFirstWithItsReadStateAndFollowsEveryChange)
{
    putInbox();
    open();
    auto list = cards();
    ASSERT_EQ(list.size(), 3);
    QStringList order;
    for (auto* c : list)
        order << c->notificationId() + (c->isUnread() ? "*" : "");
    EXPECT_EQ(order, QStringList({"n3*", "n2*", "n1"}));
    EXPECT_EQ(labelText(list[0], "notificationTime"), "Just now");
    EXPECT_EQ(labelText(list[1], "notificationTime"), "59m ago");
    EXPECT_TRUE(namedChild(list[0], "markReadButton"));
    EXPECT_FALSE(namedChild(list[2], "markReadButton")) << "a read card offers only the bin";
    EXPECT_EQ(labelText(screen.get(), "unreadChip"), "2 new");
    EXPECT_TRUE(shows("markAllReadButton"));
    EXPECT_TRUE(shows("clearAllButton"));

    // What the store publishes next is what the centre shows: all read, then nothing.
    auto all = userNotificationsProvider().state();
    for (auto& item : all)
        item = item.readCopy();
    userNotificationsProvider().setState(all);
    settle();
    EXPECT_FALSE(shows("unreadChip"));
    EXPECT_FALSE(shows("markAllReadButton")) << "nothing left to mark";
    EXPECT_TRUE(shows("clearAllButton"));
    userNotificationsProvider().setState({});
    settle();
    EXPECT_TRUE(cards().isEmpty());
    EXPECT_FALSE(shows("clearAllButton"));
    EXPECT_EQ(labelText(screen.get(), "emptyHeading"), "No Notifications Yet");
}

TEST_F(NotificationCentreTest, ClearAllAsksFirstAndCancelKeepsEverything)
{
    putInbox();
    open();
    namedChild<QToolButton>(screen.get(), "clearAllButton")->click();
    auto* dialog = screen->findChild<AppDialog*>("clearAllDialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->titleLabel()->text(), "Clear All Notifications?");
    EXPECT_EQ(labelText(dialog, "clearAllText"), "Are you sure you want to delete all notifications? This cannot be undone.");
    namedChild<QPushButton>(dialog, "clearAllCancel")->click();
    settle();
    EXPECT_EQ(userNotificationsProvider().state().size(), 3);
    EXPECT_EQ(cards().size(), 3);
}

TEST_F(NotificationCentreTest, ASwipeTowardTheStartEdgeFarEnoughDeletesAndAShortOneSnapsBack)
{
    putInbox();
    open();
    NotificationCard* card = cards().first();
    QStringList asked;
    QObject::connect(card, &NotificationCard::deleteRequested, card, [&](const QString& id) { asked << id; });
    const int y = card->height() / 2;
    const auto drag = [&](int from, int to) {
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(from, y));
        QTest::mouseMove(card, QPoint((from + to) / 2, y));
        QTest::mouseMove(card, QPoint(to, y));
        QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(to, y));
    };
    drag(card->width() - 20, card->width() - 60);
    EXPECT_TRUE(asked.isEmpty()) << "a short pull snaps back";
    drag(card->width() - 60, card->width() - 20);
    EXPECT_TRUE(asked.isEmpty()) << "toward the end edge nothing happens";
    drag(card->width() - 10, 20);
    EXPECT_EQ(asked, QStringList{"n3"});
    EXPECT_EQ(card->swipeOffset(), 0);
}

TEST_F(NotificationCentreTest, BothBellsCarryTheUnreadCountAndHideItAtNone)
{
    DesktopHeader header(std::nullopt);
    header.resize(1200, DesktopHeader::kHeight);
    header.show();
    QToolButton homeBell;
    homeBell.setObjectName("homeBellButton");
    homeBell.resize(40, 40);
    new UnreadBellBadge(&homeBell);
    homeBell.show();
    settle();
    auto* deskBadge = header.findChild<QLabel*>("notificationsButtonBadge");
    auto* homeBadge = homeBell.findChild<QLabel*>("homeBellButtonBadge");
    ASSERT_TRUE(deskBadge && homeBadge);
    EXPECT_FALSE(deskBadge->isVisible());
    EXPECT_FALSE(homeBadge->isVisible());

    putInbox();
    for (QLabel* badge : {deskBadge, homeBadge}) {
        EXPECT_TRUE(badge->isVisible()) << badge->objectName().toStdString();
        EXPECT_EQ(badge->text(), "2");
        EXPECT_TRUE(badge->parentWidget()->rect().contains(badge->geometry())) << "on the bell";
    }
    auto items = userNotificationsProvider().state();
    items[0] = items[0].readCopy();
    userNotificationsProvider().setState(items);
    EXPECT_EQ(deskBadge->text(), "1");
    EXPECT_EQ(homeBadge->text(), "1");
    items.removeAt(1);
    userNotificationsProvider().setState(items);
    EXPECT_FALSE(deskBadge->isVisible());
    EXPECT_FALSE(homeBadge->isVisible());
}

TEST_F(NotificationCentreTest, FitsItsWindowInEnglishAndUrdu)
{
    for (const char* language : {"en", "ur"}) {
        chooseLanguage(QString::fromLatin1(language));
        for (const QSize size : {QSize(1366, 768), QSize(400, 760)}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(size.width()));
            putInbox();
            open(size.width(), size.height());
            const auto list = cards();
            ASSERT_EQ(list.size(), 3);
            for (auto* card : list) {
                const QRect onScreen(card->mapTo(screen.get(), QPoint(0, 0)), card->size());
                EXPECT_TRUE(screen->rect().contains(onScreen)) << "card inside the window";
            }
            if (QString::fromLatin1(language) == "ur") {
                EXPECT_EQ(labelText(list[0], "notificationTime"), u"ابھی ابھی"_qs);
                EXPECT_EQ(labelText(list[1], "notificationTime"), u"59 منٹ پہلے"_qs);
                EXPECT_EQ(labelText(screen.get(), "unreadChip"), u"2 نئی"_qs);
                EXPECT_TRUE(englishTextsShown(screen.get()).isEmpty()) << englishTextsShown(screen.get()).join(" | ").toStdString();
                // The bell stands at the start edge, which is on the right in Urdu.
                auto* bell = namedChild(list[0], "notificationBell");
                EXPECT_GT(bell->mapTo(list[0], QPoint(0, 0)).x(), list[0]->width() / 2);
            }
            renderPng(*screen, QStringLiteral("notification_centre_%1_%2").arg(QLatin1String(language)).arg(size.width()), size.width(), size.height());
        }
    }
}

} // namespace
} // namespace tv::test
