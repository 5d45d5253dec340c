// The home at "/dashboard": which layout a width gets, a cashier sent on to the counter, its
// figures loading and then read without a store of the books, and the operator's announcements
// offered once a run on either layout.
#include "mobile_home_fixture.h"

#include "core/offline/sqlite_connection.h"
#include "core/providers/device_permission_notifier.h"
#include "core/widgets/elided_label.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/dashboard/state/home_figures_notifier.h"
#include "features/dashboard/widgets/desktop_dashboard_view.h"
#include "features/dashboard/widgets/desktop_sales_chart.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/dashboard/widgets/home_announcement_popup.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/suppliers/state/supplier_notifier.h"

#include <QtCore/QPointer>
#include <QtCore/QSemaphore>
#include <QtCore/QHash>

#include <array>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

#include <functional>
#include <optional>
#include <utility>

namespace tv {
namespace {

// Each test opens a DashboardScreen at a chosen width, acts on it through its widgets or the app's
// providers, and reads the result back from widgets found by object name and from the router. The
// open screen is held in the inherited `screen`, and rounds over several widths or cases drop it
// with screen.reset() so the next round builds a new one. Provider state and the run's values
// outlive the screen, so tests call restartApp() where the pop-up must be offered afresh, and put
// back the permissions and read hooks they change.
class DashboardScreenTest : public test::HomeTest {
protected:
    // Settles first, so a pop-up opened by work still queued is seen. Null means either no screen
    // or no pop-up on it, so callers assert before using the result.
    HomeAnnouncementPopup* popup()
    {
        test::settle();
        return screen ? screen->announcementPopup() : nullptr;
    }
    // Settles again after the reject, so the closing is done before a caller drops the screen.
    // With no pop-up up it does nothing.
    void closePopup()
    {
        if (HomeAnnouncementPopup* p = popup()) {
            p->reject();
            test::settle();
        }
    }
};

TEST_F(DashboardScreenTest, TheWidthChoosesTheLayoutAndBothLiveOn)
{
    // 849 and 850 stand on either side of the limit: 849 still gives the phone home, 850 already
    // the desktop one.
    DashboardScreen& home = openHome(849);
    EXPECT_EQ(home.shown(), DashboardScreen::Shown::mobile);
    MobileHomeView* phone = home.mobileHome();
    ASSERT_TRUE(phone);
    EXPECT_TRUE(phone->isVisible());
    // The layout not needed yet is not made at all, rather than made and hidden.
    EXPECT_FALSE(home.desktopFrame());

    home.resize(850, 800);
    test::settle();
    EXPECT_EQ(home.shown(), DashboardScreen::Shown::desktop);
    DesktopLayoutScaffold* frame = home.desktopFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isFramed());
    EXPECT_EQ(frame->currentRoute(), "/dashboard");
    EXPECT_TRUE(qobject_cast<DesktopDashboardView*>(frame->child()));
    EXPECT_FALSE(phone->isVisible());

    // resize() is held to a widget's minimum size, so a wide layout whose minimum still counted
    // while hidden would leave the screen wider than 600.
    home.resize(600, 800);
    test::settle();
    EXPECT_EQ(home.width(), 600) << "the wide layout does not hold the window at its own width";
    EXPECT_EQ(home.mobileHome(), phone) << "the same phone home, its state kept";
    EXPECT_TRUE(phone->isVisible());
    home.resize(1366, 768);
    test::settle();
    // The same pointer as before shows the desktop frame was kept through the narrow spell, not
    // built again.
    EXPECT_EQ(home.desktopFrame(), frame);
}

TEST_F(DashboardScreenTest, ACashierDeviceSeesNeitherHomeAndLandsOnTheCounter)
{
    for (const int width : {400, 1366}) {
        SCOPED_TRACE(width);
        // The round before ended on the counter; without going back here the wait for "/pos" below
        // would be met at once and prove nothing.
        routerProvider().go("/dashboard");
        // The present state is copied and only the role fields are changed, and this happens
        // before the screen opens, so its first choice of layout already sees a cashier.
        DevicePermissionState cashier = devicePermissionProvider().state();
        cashier.isOwner = false;
        cashier.role = "Cashier";
        devicePermissionProvider().setState(cashier);
        DashboardScreen& home = openHome(width);
        EXPECT_EQ(home.shown(), DashboardScreen::Shown::cashier);
        EXPECT_FALSE(home.mobileHome());
        EXPECT_FALSE(home.desktopFrame());
        ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/pos"; }));
        // The permissions live in a provider, not in the screen, so dropping the screen would
        // leave the device a cashier's.
        devicePermissionProvider().resetToOwnerDefault();
        screen.reset();
    }
}

// Until its figures are read neither home shows a zero as if it were the business's: each card,
// the newest entries and the chart say they are loading; once read the figures stand there, and
// no store of the books was made for them.
TEST_F(DashboardScreenTest, UntilTheFiguresAreReadNoCardShowsAZero)
{
    // A window width and the object names of the labels that must read as loading there and later
    // hold a figure. The order of the names is the order of the joined text in a failure.
    struct Layout {
        int width;
        QStringList amounts;
    };
    const Layout layouts[] = {
        {400, {"homeGetAmount", "homeGiveAmount", "homeSmallAmount1", "homeSmallAmount2", "homeSmallAmount3"}},
        {1366, {"moneyAmount_receivable", "moneyAmount_payable", "moneyAmount_received", "moneyAmount_todaySales", "moneyAmount_todayDebits",
                "heroTodaySales", "salesTotal", "quickValue_sales", "quickValue_purchase", "quickValue_profit", "quickValue_parties"}},
    };
    const QString loading = QStringLiteral("Loading\u2026");
    // The worker holds each layout's reads until the test lets them go; the gates outlive reads
    // still queued when a layout is done.
    std::array<QSemaphore, std::size(layouts)> gates;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.width);
        ProviderScope& scope = AppContext::current().scope();
        // The loop takes each layout by reference, so the pointer difference is its index: 0 for
        // 400, 1 for 1366. With a copy the subtraction would mean nothing.
        QSemaphore& open = gates[&layout - layouts];
        HomeFiguresNotifier& figures = homeFiguresProvider(scope);
        // A new semaphore has no permits, so acquire() blocks the read until the release further
        // down. The hook is set before invalidate(), so a read that brings about is held too.
        figures.setBeforeRead([&open] { open.acquire(); });
        // Figures kept from an earlier round would otherwise stand on the cards at once, and the
        // loading state would not be seen at the second width.
        figures.setState({});
        figures.invalidate();
        openHome(layout.width);
        // An elided label is asked for its full text, since what it paints may be cut short. A
        // label that is missing gives "<no name>" in its place, so a renamed one shows in the
        // failure instead of crashing the test.
        const auto texts = [&] {
            QStringList out;
            for (const QString& name : layout.amounts) {
                const auto* elided = screen->findChild<ElidedLabel*>(name);
                const auto* label = screen->findChild<QLabel*>(name);
                out << (elided ? elided->fullText() : label ? label->text() : QStringLiteral("<no %1>").arg(name));
            }
            return out;
        };
        // Compared as one string so a failure prints all the cards together; at 400 the expected
        // text is "Loading…" five times over, joined by bars.
        EXPECT_EQ(texts().join(" | ").toStdString(), QStringList(layout.amounts.size(), loading).join(" | ").toStdString());
        // Goes over all labels, not just the listed ones, so a zero on a card the list leaves out
        // is caught as well. The prefix match takes in "Rs. 0.00" too.
        for (const QLabel* label : screen->findChildren<QLabel*>())
            EXPECT_FALSE(label->isVisibleTo(screen.get()) && label->text().startsWith(QStringLiteral("Rs. 0"))) << label->objectName().toStdString();
        // The newest entries and the chart are looked for on the wide layout alone.
        if (layout.width > 850) {
            EXPECT_NE(test::namedChild(screen.get(), "recentLoading"), nullptr);
            EXPECT_EQ(test::namedChild(screen.get(), "recentEmpty"), nullptr) << "not read is not none";
            ASSERT_TRUE(screen->findChild<DesktopSalesChart*>());
            EXPECT_TRUE(screen->findChild<DesktopSalesChart*>()->isLoading());
            EXPECT_EQ(screen->findChild<ElidedLabel*>(QStringLiteral("moneySub_received"))->fullText(), QStringLiteral("Cash Inflow"))
                << "neither today's nor all time's, unread";
        }

        // Each read takes one permit, so a hundred let the held read go and leave plenty for reads
        // that follow in this round.
        open.release(100);
        // The list is matched by whole entries, so a single card still reading "Loading…" keeps
        // the wait going.
        EXPECT_TRUE(test::waitUntil([&] { return !texts().contains(loading); })) << texts().join(" | ").toStdString();
        EXPECT_TRUE(texts().contains(QStringLiteral("Rs. 0"))) << "an empty shop's figures, read";
        if (layout.width > 850)
            EXPECT_NE(test::namedChild(screen.get(), "recentEmpty"), nullptr);
        // A readable name for the failure text, and whether the scope holds that notifier.
        struct Store {
            const char* name;
            bool made;
        };
        // Asked only after the figures have arrived, so a store made either by opening the home or
        // by reading its figures would show here.
        const Store stores[] = {{"bills", scope.contains<InvoiceNotifier>()},       {"ledger", scope.contains<TransactionNotifier>()},
                                {"cash book", scope.contains<CashEntryNotifier>()},  {"customers", scope.contains<CustomerNotifier>()},
                                {"suppliers", scope.contains<SupplierNotifier>()},   {"products", scope.contains<ProductNotifier>()},
                                {"expenses", scope.contains<ExpenseEntryNotifier>()}};
        for (const Store& store : stores)
            EXPECT_FALSE(store.made) << store.name << " store made by the home";
        // The hook refers to a semaphore local to this test, so it is taken off before that
        // semaphore goes away.
        figures.setBeforeRead({});
        screen.reset();
    }
}

// A read of the figures that fails leaves neither home saying "Loading…" for good: the cards show
// no figure, a notice says the figures could not be read, and its button reads them again.
TEST_F(DashboardScreenTest, AReadOfTheFiguresThatFailsSaysSoAndIsTriedAgain)
{
    const struct Layout {
        int width;
        QStringList amounts;
    } layouts[] = {
        {400, {"homeGetAmount", "homeGiveAmount", "homeSmallAmount1", "homeSmallAmount2", "homeSmallAmount3"}},
        {1366, {"moneyAmount_receivable", "moneyAmount_payable", "moneyAmount_todaySales", "heroTodaySales", "salesTotal", "quickValue_profit"}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.width);
        HomeFiguresNotifier& figures = homeFiguresProvider(AppContext::current().scope());
        // The hook throws before the read proper begins, so the failure comes on every try while
        // it is set and needs no broken database.
        figures.setBeforeRead([] { throw SqliteError("database is locked"); });
        figures.setState({});
        figures.invalidate();
        openHome(layout.width);
        const auto texts = [&] {
            QStringList out;
            for (const QString& name : layout.amounts) {
                const auto* elided = screen->findChild<ElidedLabel*>(name);
                const auto* label = screen->findChild<QLabel*>(name);
                out << (elided ? elided->fullText() : label ? label->text() : QStringLiteral("<no %1>").arg(name));
            }
            return out;
        };
        // Looked up anew on each call. A notice that is absent and one that is there but hidden
        // both give null, so the home may do either.
        const auto notice = [&] {
            auto* w = screen->findChild<QWidget*>(QStringLiteral("homeFiguresFailed"));
            return w && w->isVisibleTo(screen.get()) ? w : nullptr;
        };
        ASSERT_TRUE(test::waitUntil([&] { return notice() != nullptr; })) << "no word of the failed read: " << texts().join(" | ").toStdString();
        test::settle();
        // A dash, not "Rs. 0", so a failed read cannot be taken for an empty shop; at 400 that is
        // five dashes.
        EXPECT_EQ(texts().join(" | ").toStdString(), QStringList(layout.amounts.size(), QStringLiteral("\u2014")).join(" | ").toStdString());
        if (layout.width > 850) {
            // The entries and the chart must leave their loading state as well, though they got no
            // figures.
            EXPECT_EQ(test::namedChild(screen.get(), "recentLoading"), nullptr);
            EXPECT_FALSE(screen->findChild<DesktopSalesChart*>()->isLoading());
        }

        // Taken off before the click, or the retry would fail the same way as the first read.
        figures.setBeforeRead({});
        auto* retry = notice()->findChild<QPushButton*>(QStringLiteral("homeFiguresRetry"));
        ASSERT_TRUE(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        // Here the zero is right: it is a figure really read, from a shop with no entries. One
        // card showing it ends the wait.
        EXPECT_TRUE(test::waitUntil([&] { return texts().contains(QStringLiteral("Rs. 0")); })) << texts().join(" | ").toStdString();
        EXPECT_EQ(notice(), nullptr) << "the notice stays after the figures were read";
        screen.reset();
    }
}

TEST_F(DashboardScreenTest, AnnouncementsPopUpForTheWindowTheyTarget)
{
    // The announcements' targets as configured, and those expected on show, in the same order. At
    // 800 the home still has its phone layout, whose limit is 850, yet desktop and web
    // announcements are expected: a target is matched by a width limit of its own, above 700 and
    // no higher than 800.
    const struct Case {
        int width;
        std::vector<const char*> targets;
        std::vector<const char*> shown;
    } cases[] = {
        {800, {"mobile", "desktop", "web", "all"}, {"desktop", "web", "all"}},
        {700, {"mobile", "desktop", "web", "all"}, {"mobile", "all"}},
        {1366, {"desktop", "tablet"}, {"desktop", "tablet"}},
        {700, {"desktop", "web"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The pop-up is offered once a run, so each case needs a run of its own.
        restartApp();
        QJsonArray list;
        // The target serves as the id too, so a card's key, such as "ann_web", tells which target
        // let it through.
        for (const char* t : c.targets)
            list.append(announcement(QString::fromLatin1(t), QString::fromLatin1(t)));
        // An inactive announcement goes into each case and must be neither counted nor shown. In
        // the last case nothing else could be offered either, so no pop-up may open.
        list.append(QJsonObject{{"id", "old"}, {"title", "Old news"}, {"active", false}});
        configure({{"announcements", list}});
        openHome(c.width);
        HomeAnnouncementPopup* p = popup();
        if (c.shown.empty()) {
            EXPECT_FALSE(p);
            continue;
        }
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->count(), int(c.shown.size()));
        QStringList seen;
        // The pop-up is asked for one card at a time, and the key is read from the card widget
        // after each turn.
        for (int i = 0; i < p->count(); ++i) {
            p->showCard(i);
            seen << p->findChild<QWidget*>("announcementCard")->property("cardKey").toString();
        }
        QStringList expected;
        for (const char* s : c.shown)
            expected << QStringLiteral("ann_") + QString::fromLatin1(s);
        // Comparing lists checks the order too: at 800 it must be ann_desktop, ann_web, ann_all.
        EXPECT_EQ(seen, expected);
        closePopup();
        screen.reset();
    }
}

TEST_F(DashboardScreenTest, ThePopUpShowsOnceARunWhateverComesLater)
{
    // The second announcement has the bare title "Announcements" and no message, for the check
    // further down that such a title stays hidden.
    configure({{"announcements", QJsonArray{announcement("a1", "all"), announcement("a2", "all", "Announcements", "")}}});
    openHome(400);
    HomeAnnouncementPopup* p = popup();
    ASSERT_TRUE(p);
    // Three ways through the cards: the outlined button reads Next until the last.
    EXPECT_EQ(p->secondaryButton()->text(), "Next");
    EXPECT_TRUE(p->findChild<QWidget*>("announcementStrip")->isVisible());
    EXPECT_EQ(p->findChild<QLabel*>("announcementPosition")->text(), "1 of 2");
    // The cards do not wrap round: the first has nothing before it, and the last, below, nothing
    // after.
    EXPECT_FALSE(p->prevButton()->isEnabled());
    QTest::mouseClick(p->secondaryButton(), Qt::LeftButton);
    EXPECT_EQ(p->currentIndex(), 1);
    EXPECT_EQ(p->secondaryButton()->text(), "Dismiss");
    EXPECT_FALSE(p->nextButton()->isEnabled());
    EXPECT_FALSE(p->findChild<QLabel*>("announcementTitle")->isVisible()) << "\"Announcements\" is no title";
    // The same button that moved on from the first card closes the pop-up from the last one.
    QTest::mouseClick(p->secondaryButton(), Qt::LeftButton);
    test::settle();
    EXPECT_FALSE(screen->announcementPopup());
    EXPECT_FALSE(screen->isPopupOpen());

    // a3 has not been seen yet, so its staying away shows that the limit is kept for the run, not
    // for each announcement.
    configure({{"announcements", QJsonArray{announcement("a3", "all", "New stock")}}});
    EXPECT_FALSE(popup()) << "closed once, no pop-up again this run";
    screen.reset();
    openHome(1366);
    EXPECT_FALSE(popup()) << "nor on another home of the same run";
    screen.reset();

    // The very announcement refused above is offered after the restart, so only the run stood in
    // its way.
    restartApp();
    configure({{"announcements", QJsonArray{announcement("a3", "all", "New stock")}}});
    openHome(1366);
    p = popup();
    ASSERT_TRUE(p) << "the next run offers them again, over the desktop home too";
    EXPECT_FALSE(p->findChild<QWidget*>("announcementStrip")->isVisible()) << "one card: no pager";
    EXPECT_EQ(p->secondaryButton()->text(), "Dismiss");
    QTest::mouseClick(p->closeButton(), Qt::LeftButton);
    test::settle();
    // The mark is kept in the run's values, outside the screen, which is how a second home in the
    // same run knows of it.
    EXPECT_TRUE(homeRunValues().announcementShown);
}

TEST_F(DashboardScreenTest, AFlingOverTheCardTurnsIt)
{
    configure({{"announcements", QJsonArray{announcement("a1", "all"), announcement("a2", "all"), announcement("a3", "all")}}});
    openHome(400);
    HomeAnnouncementPopup* p = popup();
    ASSERT_TRUE(p);
    QWidget* card = p->findChild<QWidget*>("announcementCard");
    // Sends a press and a release with no move between them, so the pop-up has only the two points
    // to judge by.
    const auto fling = [&](int fromX, int toX) {
        const int y = card->height() / 2;
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(fromX, y));
        QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(toX, y));
        test::settle();
    };
    // Ten pixels in from either edge keep both ends on the card, so a fling covers the card's
    // width less twenty.
    const int right = card->width() - 10;
    fling(right, 10);
    EXPECT_EQ(p->currentIndex(), 1) << "to the left: the next card";
    // From card 1 the first of these reaches 2, the last of three; the second has nowhere to go.
    fling(right, 10);
    fling(right, 10);
    EXPECT_EQ(p->currentIndex(), 2) << "not past the last";
    fling(10, right);
    EXPECT_EQ(p->currentIndex(), 1) << "to the right: the one before";
    // Ten pixels to the right, far too short to count; were it taken for a fling, the index would
    // fall to 0.
    fling(100, 110);
    EXPECT_EQ(p->currentIndex(), 1) << "a tap is no fling";
}

TEST_F(DashboardScreenTest, TheAnnouncementButtonClosesAndFollowsItsLink)
{
    // A known starting place, since the depth of the stack is checked at the end.
    routerProvider().go("/dashboard");
    QJsonObject a = announcement("a1", "all");
    a.insert("buttonText", "See plans");
    // The blanks are there on purpose: "  /reports  " must reach the router as "/reports".
    a.insert("buttonLink", "  /reports  ");
    configure({{"announcements", QJsonArray{a}}});
    openHome(400);
    HomeAnnouncementPopup* p = popup();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->actionButton()->isVisible());
    EXPECT_EQ(p->actionButton()->text(), "See plans");
    QTest::mouseClick(p->actionButton(), Qt::LeftButton);
    test::settle();
    EXPECT_FALSE(screen->announcementPopup());
    EXPECT_TRUE(test::waitUntil([] { return routerProvider().location() == "/reports"; })) << "the trimmed link is pushed";
    // The reports page lies over the home instead of replacing it, so going back returns to
    // "/dashboard".
    EXPECT_EQ(routerProvider().stack().size(), 2);
}

TEST_F(DashboardScreenTest, APictureAloneMayTakeMostOfTheScreenAndOneThatFailsTakesNoRoom)
{
    // As large as the 400 by 800 window it is shown in, so only the pop-up's own limits keep it
    // from filling the screen.
    const QString tall = pictureAddress(Qt::darkCyan, QSize(400, 800));
    // The bounds are for the picture's height on screen. The least for a picture alone, 281, is
    // one more than the most allowed above text, 280, so the two cases cannot pass with the same
    // height. The title "Announcements" and a message of blanks both count as no text, which is
    // what makes the first picture stand alone.
    const struct Case {
        const char* what;
        QString title;
        QString message;
        QString image;
        int leastHeight;
        int mostHeight; // 0: no picture shown
    } cases[] = {
        {"the picture alone", QStringLiteral("Announcements"), QStringLiteral("  "), tall, 281, 544},
        {"a picture above text", QStringLiteral("Eid offer"), QStringLiteral("Half price."), tall, 100, 280},
        {"a picture that cannot be drawn", QStringLiteral("Eid offer"), QStringLiteral("Half price."),
         QStringLiteral("data:image/png;base64,bm90IGEgcGljdHVyZQ=="), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartApp();
        QJsonObject a = announcement("a1", "all", c.title, c.message);
        a.insert("imageUrl", c.image);
        configure({{"announcements", QJsonArray{a}}});
        openHome(400, 800);
        HomeAnnouncementPopup* p = popup();
        ASSERT_TRUE(p);
        auto* image = p->findChild<QLabel*>("announcementImage");
        EXPECT_EQ(p->findChild<QLabel*>("announcementTitle")->isVisible(), c.title != "Announcements");
        // A picture that fails must be hidden, not left as an empty space, while the text of its
        // card still shows.
        if (c.mostHeight == 0) {
            EXPECT_FALSE(image->isVisible());
        } else {
            ASSERT_TRUE(image->isVisible());
            EXPECT_GE(image->height(), c.leastHeight);
            EXPECT_LE(image->height(), c.mostHeight);
        }
        // The panel's position is relative to its parent, so its corner is mapped into the
        // screen's coordinates before the two rectangles are compared.
        EXPECT_TRUE(screen->rect().contains(QRect(p->panel()->mapTo(screen.get(), QPoint()), p->panel()->size()))) << "the card fits the window: " << p->panel()->geometry().y() << "," << p->panel()->height() << " in " << p->height() << " img " << image->height();
        closePopup();
        screen.reset();
    }
}

TEST_F(DashboardScreenTest, AHomeNotOnShowOpensNoPopUp)
{
    openHome(400);
    // Hidden before the announcements arrive, so they meet a home that is alive but not on show.
    screen->hide();
    configure({{"announcements", QJsonArray{announcement("a1", "all")}}});
    test::settle();
    EXPECT_FALSE(screen->announcementPopup());
    EXPECT_FALSE(screen->isPopupOpen());
    screen->show();
    // The same announcement comes again with the home visible, and now it opens: the try while
    // hidden did not use up the run's one showing.
    configure({{"announcements", QJsonArray{announcement("a1", "all")}}});
    EXPECT_TRUE(popup());
}

TEST_F(DashboardScreenTest, ADeviceTheOwnerLoggedOutIsSignedOutAndTold)
{
    // Signed in first, so that the sign-out checked below is a real change.
    signIn(owner());
    routerProvider().go("/dashboard");
    openHome(400);
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // The signal is raised directly, with the text the dialog must repeat.
    emit DeviceKickoutEvents::instance().kickedOut(DeviceKickoutEvents::kText);
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/login"; }));
    EXPECT_FALSE(authProvider().state().isAuthenticated) << "signed out before anything is asked";
    QDialog* told = nullptr;
    // The dialog is looked for on each pass, and the one found is kept in `told` for the checks
    // after the wait. It is found under the dashboard screen although the route is already
    // "/login", as the test still holds that screen.
    ASSERT_TRUE(test::waitUntil([&] {
        told = screen->findChild<QDialog*>("deviceLoggedOutDialog");
        return told && told->isVisible();
    }));
    EXPECT_EQ(test::labelText(told, "deviceLoggedOutMessage"), DeviceKickoutEvents::kText);
    // A tap outside or Escape does not close it; "OK" does.
    QTest::keyClick(told, Qt::Key_Escape);
    // Gives a close set off by Escape time to take effect, so the check after it means something.
    test::settle();
    ASSERT_TRUE(told->isVisible());
    QTest::mouseClick(told->findChild<QPushButton*>("deviceLoggedOutOk"), Qt::LeftButton);
    // Waits until the dialog can no longer be found, which asks for more than its being hidden: it
    // must be gone from the screen.
    EXPECT_TRUE(test::waitUntil([&] { return !screen->findChild<QDialog*>("deviceLoggedOutDialog"); }));
    EXPECT_EQ(routerProvider().location(), "/login");
}

// Watches the widgets under one screen: which were moved to another parent while widgets were
// already in them, and how many times those there from the start were styled again.
class RestyleWatch : public QObject {
public:
    // Notes the widgets already under the screen, then filters events for the whole application,
    // since widgets made later could not each be given a filter beforehand. findChildren() leaves
    // out the screen itself, so a restyle of the screen alone is not counted.
    explicit RestyleWatch(QWidget* under) : m_under(under)
    {
        for (QWidget* w : under->findChildren<QWidget*>())
            m_there.insert(w, w);
        qApp->installEventFilter(this);
    }
    ~RestyleWatch() override { qApp->removeEventFilter(this); }
    // One entry for each move, as class and object name, so a widget moved twice is listed twice.
    QStringList moved;
    int restyled = 0;

    // Sees the events of the whole application and returns false on each path, so it only counts
    // and holds nothing back.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        // Passes over objects that are not widgets and widgets outside the screen. The guarded
        // pointer turns null if the screen is deleted first, and then nothing is counted.
        if (!w || !m_under || (w != m_under && !m_under->isAncestorOf(w)))
            return false;
        // A widget made meanwhile is styled as it is made, even at the place of one deleted since.
        if (event->type() == QEvent::StyleChange && m_there.value(w))
            ++restyled;
        // The event comes after the parent has changed, so a move into the screen is judged by the
        // new place. A widget with none inside it is left out, as moving it restyles no others
        // along with it.
        if (event->type() == QEvent::ParentChange && w->findChild<QWidget*>())
            moved << QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
        return false;
    }

private:
    QPointer<QWidget> m_under;
    // Keyed by address, with a guarded pointer as the value that turns null when the widget is
    // deleted. A lookup therefore gives null both for an address not noted and for one taken over
    // by a newer widget.
    QHash<QWidget*, QPointer<QWidget>> m_there;
};

// Every widget under a style sheet is styled again whenever it moves and whenever a sheet over it
// is set: the desktop home, two hundred widgets and more, is made where it stays, and refreshing
// the frame and the figures with nothing changed styles none of it again.
TEST_F(DashboardScreenTest, TheDesktopHomeIsMadeWhereItStaysAndARefreshRestylesNothing)
{
    // Built by hand rather than with openHome(), so the watch is in place before the screen is
    // first shown; sized first, so the wide layout is the one chosen.
    screen = std::make_unique<DashboardScreen>();
    screen->resize(1366, 768);
    {
        // This watch lives only to the end of the block, so its filter is off before the second
        // one is put on.
        RestyleWatch watch(screen.get());
        screen->show();
        test::settle();
        ASSERT_EQ(screen->shown(), DashboardScreen::Shown::desktop);
        EXPECT_EQ(watch.moved.join(QStringLiteral(", ")).toStdString(), "") << "moved with their widgets in them";
    }
    // The first arrival of the figures is a true change and may restyle widgets, so the count
    // starts only once they are in and settled.
    ASSERT_TRUE(test::waitUntil([&] { return homeFiguresProvider(AppContext::current().scope()).state().value.has_value(); }));
    test::settle();
    RestyleWatch watch(screen.get());
    // What the frame and the home hear when a store they follow says it changed.
    emit businessProvider().changed();
    emit homeFiguresProvider(AppContext::current().scope()).changed();
    // Lets any refresh the two signals have queued run before the count is read.
    test::settle();
    EXPECT_EQ(watch.restyled, 0) << "widgets styled again by a refresh that changed nothing";
}

TEST_F(DashboardScreenTest, Pictures)
{
    configure({{"announcements", QJsonArray{announcement("a1", "all"), announcement("a2", "all")}}});
    for (const int width : {400, 1366}) {
        restartApp();
        configure({{"announcements", QJsonArray{announcement("a1", "all", "Ramadan offer", "Every SMS pack is half price until Eid."),
                                                announcement("a2", "all")}}});
        DashboardScreen& home = openHome(width, width > 800 ? 768 : 800);
        HomeAnnouncementPopup* p = popup();
        ASSERT_TRUE(p);
        // The layout must have come to rest before it is checked and drawn, with the pop-up still
        // open over the home.
        test::settleLayout();
        // The width in the name keeps the two pictures apart: home_announcement_400 and
        // home_announcement_1366.
        const QString name = QStringLiteral("home_announcement_%1").arg(width);
        test::expectSoundLayout(name, home);
        test::renderPng(home, name, width, width > 800 ? 768 : 800);
        closePopup();
        screen.reset();
    }
}

} // namespace
} // namespace tv
