// The operator console's frame: the side panel from 900 px and the drawer below, the operator's
// initial and name, the maintenance badge, the overview's figures, fields kept across views, the
// sign-in guard and Exit to App, and its pictures in both palettes.
#include "console_test_fixture.h"

#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/widgets/router_view.h"
#include "features/admin/screens/admin_pages.h"
#include "features/admin/screens/dashboard_view.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using namespace test;

// Adds readers for what the overview shows. Both go through m_console, so a console has to be open
// before they are called.
class ConsoleFrameTest : public ConsoleTest {
protected:
    // Returns a marker text when the card is missing, so the comparison that follows fails with a
    // readable value instead of crashing on a null pointer.
    QString statValue(const char* card) const
    {
        auto* c = m_console->findChild<QWidget*>(QLatin1String(card));
        return c ? labelText(c, "statValue") : QStringLiteral("<no card>");
    }
    // Counts only tiles in the view now shown, and of those only the visible ones, since
    // findChildren also returns hidden widgets.
    int visibleTiles() const
    {
        int n = 0;
        for (auto* tile : m_console->shownView()->findChildren<QWidget*>("merchantTile"))
            n += tile->isVisible() ? 1 : 0;
        return n;
    }
};

TEST_F(ConsoleFrameTest, WideWindowsShowTheSidePanelAndNarrowOnesTheDrawer)
{
    struct Row {
        int width;
        int height;
        bool wide;
    };
    // 900 and 899 sit on the two sides of the width at which the panel gives way to the drawer;
    // 1366 and 400 are well inside each range.
    for (const Row& r : {Row{1366, 768, true}, Row{900, 700, true}, Row{899, 700, false}, Row{400, 800, false}}) {
        SCOPED_TRACE(r.width);
        AdminDashboardScreen& console = openConsole(r.width, r.height);
        auto* side = console.findChild<QWidget*>("consoleSidePanel");
        auto* menu = console.findChild<QToolButton*>("consoleMenuButton");
        ASSERT_TRUE(side && menu);
        EXPECT_EQ(console.isWide(), r.wide);
        EXPECT_EQ(side->isVisible(), r.wide) << "the panel stands beside the body only on wide windows";
        EXPECT_EQ(menu->isVisible(), !r.wide);
        const QRect body = console.findChild<QWidget*>("consoleMain")->geometry();
        EXPECT_EQ(body.left(), r.wide ? AdminDashboardScreen::kSidePanelWidth : 0);
        // QRect::right() is left + width - 1, so a body that reaches the edge of a 1366 px window
        // ends at 1365.
        EXPECT_EQ(body.right(), r.width - 1) << "the body reaches the window's right edge";
        // Every action of the app bar stays inside the window.
        for (const char* name : {"paletteToggle", "webAdminButton", "refreshButton", "bellButton", "operatorAvatar"}) {
            auto* w = console.findChild<QWidget*>(QLatin1String(name));
            ASSERT_TRUE(w) << name;
            // Mapped into the console's coordinates first, because a widget's own geometry is
            // relative to its direct parent and could not be compared with the console's rect.
            const QRect shown(w->mapTo(&console, QPoint(0, 0)), w->size());
            EXPECT_TRUE(console.rect().contains(shown)) << name << " is cut at " << r.width << " px";
        }
        // The rest of the pass is about the drawer, which a wide window does not use.
        if (r.wide)
            continue;
        menu->click();
        settle();
        EXPECT_TRUE(console.isDrawerOpen());
        EXPECT_TRUE(side->isVisible());
        // On the 400 px window the drawer may be at most 344 px wide, on the 899 px one at most
        // 843.
        EXPECT_LE(side->width(), r.width - 56) << "the drawer leaves a strip of the page to tap away";
        // The entry is found by the number in its object name and has to lead to settings, so a
        // change in the numbering shows up in the last check of the pass.
        console.findChild<QPushButton*>("consoleNav_10")->click();
        settle();
        EXPECT_FALSE(console.isDrawerOpen()) << "picking an entry closes the drawer";
        EXPECT_FALSE(side->isVisible());
        EXPECT_EQ(console.selectedView(), admin::ConsoleViewIndex::settings);
    }
}

TEST_F(ConsoleFrameTest, TheOverviewCountsTheStoresMerchantsPromotionsAndState)
{
    struct Row {
        const char* what;
        QList<AdminMerchant> merchants;
        bool maintenance;
        const char* total;
        const char* active;
        const char* volume;
        const char* status;
        int tiles;
    };
    // Tiles stop at three although there are five merchants, while two merchants give two. The
    // blocked merchant is left out of the active figure but stays in the total.
    const Row rows[] = {
        {"no merchants", {}, false, "0", "0", "Rs 0", "Healthy", 0},
        {"five, one blocked", fiveMerchants(), false, "5", "4", "Rs 12.5K", "Healthy", 3},
        {"maintenance on", fiveMerchants().mid(0, 2), true, "2", "1", "Rs 7.5K", "Maintenance", 2},
    };
    // One console serves all the rows, so the passes also prove that the figures follow a change
    // of state rather than being read once at opening.
    AdminDashboardScreen& console = openConsole();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Works on a copy of the current state, so fields not set here keep their values, and
        // setState then puts all the changes in together.
        AdminState s = adminProvider().state();
        s.merchants = r.merchants;
        s.maintenanceMode = r.maintenance;
        s.promos = {AdminPromo{.id = "P1", .active = true}, AdminPromo{.id = "P2", .active = true}, AdminPromo{.id = "P3", .active = false}};
        s.referralStats.totalReferrals = 6;
        s.referralStats.totalRewardsPaid = Money::fromRupees(200);
        adminProvider().setState(s);
        // Lets the console take in the new state before its labels are read.
        settle();
        EXPECT_EQ(statValue("statTotalMerchants"), r.total);
        EXPECT_EQ(statValue("statActiveMerchants"), r.active);
        EXPECT_EQ(statValue("statLedgerVolume"), r.volume);
        EXPECT_EQ(statValue("statActivePromos"), "2") << "two of the three promotions are active";
        EXPECT_EQ(statValue("statDeletedVault"), "0");
        EXPECT_EQ(statValue("statSystemStatus"), r.status);
        EXPECT_EQ(statValue("statTotalReferrals"), "6");
        EXPECT_EQ(statValue("statReferralBonus"), "Rs 200");
        // The button carries the full number of merchants, not the number of tiles: five merchants
        // give "View All (5)" above three tiles.
        EXPECT_EQ(console.findChild<QPushButton*>("viewAllMerchants")->text(), QStringLiteral("View All (%1)").arg(r.merchants.size()));
        EXPECT_EQ(visibleTiles(), r.tiles);
        EXPECT_EQ(console.findChild<QWidget*>("maintenanceBadge")->isVisible(), r.maintenance);
        // The text is checked in every row, as the badge is only hidden, not removed, while
        // maintenance is off.
        EXPECT_EQ(labelText(&console, "maintenanceBadgeText"), "MAINTENANCE");
    }
    console.findChild<QPushButton*>("viewAllMerchants")->click();
    EXPECT_EQ(console.selectedView(), admin::ConsoleViewIndex::merchants);
}

TEST_F(ConsoleFrameTest, CompactFiguresUseThousandsAndMillions)
{
    struct Row {
        double value;
        const char* text;
    };
    // These values keep three significant figures and drop trailing zeros: 1234 gives 1.23K and
    // 150000 gives 150K. 999.6 would round to 1000, so it moves up to 1K, and a negative value
    // keeps its sign.
    for (const Row& r : {Row{0, "0"}, Row{950, "950"}, Row{999.6, "1K"}, Row{1234, "1.23K"}, Row{12500, "12.5K"}, Row{150000, "150K"},
                         Row{2500000, "2.5M"}, Row{-12500, "-12.5K"}}) {
        EXPECT_EQ(admin::consoleCompactNumber(r.value), r.text) << r.value;
    }
}

TEST_F(ConsoleFrameTest, TheAvatarAndPanelShowTheOperatorOrTheirStandIns)
{
    struct Row {
        const char* name;
        const char* initial;
        const char* panel;
    };
    AdminDashboardScreen& console = openConsole();
    // An empty name falls back to fixed texts. Otherwise the avatar shows the first letter in
    // upper case, so ahmed gives A, while the panel keeps the name as it was typed.
    for (const Row& r : {Row{"", "SA", "Talvoro Admin"}, Row{"ahmed", "A", "ahmed"}, Row{"Zara Khan", "Z", "Zara Khan"}}) {
        SCOPED_TRACE(r.name);
        // The name is written straight into the console's fields; fieldsChanged() then has the
        // avatar and the panel show it.
        console.fields().operatorName = QString::fromUtf8(r.name);
        console.fieldsChanged();
        EXPECT_EQ(console.findChild<QPushButton*>("operatorAvatar")->text(), r.initial);
        EXPECT_EQ(labelText(&console, "sideOperatorName"), r.panel);
    }
    console.findChild<QPushButton*>("operatorAvatar")->click();
    EXPECT_EQ(console.selectedView(), admin::ConsoleViewIndex::adminCredentials);
    console.findChild<QToolButton*>("bellButton")->click();
    EXPECT_EQ(console.selectedView(), admin::ConsoleViewIndex::pushNotifications);
}

TEST_F(ConsoleFrameTest, SwitchingViewsKeepsFieldsPaletteAndTheBuiltView)
{
    showMerchants(fiveMerchants());
    AdminDashboardScreen& console = openConsole();
    auto* toggle = console.findChild<QToolButton*>("paletteToggle");
    // The tooltip names the palette a click would lead to, not the one in use.
    EXPECT_EQ(toggle->toolTip(), "Switch to Dark Mode");
    toggle->click();
    EXPECT_TRUE(console.palette().dark);
    EXPECT_EQ(toggle->toolTip(), "Switch to Light Mode");

    console.selectView(admin::ConsoleViewIndex::merchants);
    // Kept for comparison: the same pointer after several switches shows that the view was not
    // built again.
    QWidget* merchants = console.shownView();
    auto* search = merchants->findChild<QLineEdit*>("merchantSearch");
    ASSERT_TRUE(search);
    QTest::keyClicks(search, "chai");
    // Written directly rather than typed, to check that a field no widget was used for also lasts
    // through the switches.
    console.fields().pushTitle = QStringLiteral("Eid offer");
    console.selectView(admin::ConsoleViewIndex::settings);
    console.selectView(admin::ConsoleViewIndex(42));
    EXPECT_EQ(console.selectedView(), admin::ConsoleViewIndex::dashboard) << "an unknown index shows the dashboard";
    console.selectView(admin::ConsoleViewIndex::merchants);
    EXPECT_EQ(console.shownView(), merchants) << "a view is built once and kept";
    EXPECT_EQ(search->text(), "chai");
    // The query is held both by the line edit and by the console's fields, and the two must agree.
    EXPECT_EQ(console.fields().merchantQuery, "chai");
    EXPECT_EQ(console.fields().pushTitle, "Eid offer");
    EXPECT_TRUE(console.palette().dark);
    // A view still to come shows an empty body rather than failing.
    console.selectView(admin::ConsoleViewIndex::auditLogs);
    ASSERT_TRUE(console.shownView());
}

TEST_F(ConsoleFrameTest, WithoutAnOperatorSignInTheSignInPageShows)
{
    // Must come before the router goes to the console, so that the guard finds no operator signed
    // in.
    operator_session::end();
    // The admin routes have to be registered before the router is sent to one of them.
    registerAdminPages();
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    routerProvider().go(QStringLiteral("/admin/dashboard"));
    // Polled, because the redirect may come after go() has returned.
    ASSERT_TRUE(waitUntil([] { return routerProvider().location() == QLatin1String("/admin/login"); }));
    EXPECT_EQ(routerProvider().stack().size(), 1) << "the sign-in page replaces the console";
}

TEST_F(ConsoleFrameTest, ExitToAppEndsTheOperatorSignIn)
{
    registerAdminPages();
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    routerProvider().go(QStringLiteral("/admin/dashboard"));
    settle();
    // Here the router makes the page, not openConsole, so it is fetched from the view; the cast
    // gives null if the guard put another page there.
    auto* console = qobject_cast<AdminDashboardScreen*>(view.currentPage());
    ASSERT_TRUE(console);
    EXPECT_FALSE(console->isGuarded());
    console->findChild<QPushButton*>("exitToAppButton")->click();
    settle();
    EXPECT_FALSE(operator_session::signedIn());
    EXPECT_EQ(routerProvider().location(), "/dashboard");
    // A single entry on the stack means that stepping back cannot lead to the console again.
    EXPECT_EQ(routerProvider().stack().size(), 1);
    // Back to the console without a new sign-in: the sign-in page again.
    routerProvider().go(QStringLiteral("/admin/dashboard"));
    ASSERT_TRUE(waitUntil([] { return routerProvider().location() == QLatin1String("/admin/login"); }));
}

TEST_F(ConsoleFrameTest, PicturesInBothPalettes)
{
    showMerchants(fiveMerchants());
    struct Row {
        const char* name;
        int width;
        int height;
        bool dark;
        admin::ConsoleViewIndex view;
        bool drawer;
    };
    // Between them the rows cover three views, both palettes and two window sizes, with one open
    // drawer; not every combination is drawn.
    const Row rows[] = {
        {"console_dashboard_light_desktop", 1366, 768, false, admin::ConsoleViewIndex::dashboard, false},
        {"console_dashboard_dark_desktop", 1366, 768, true, admin::ConsoleViewIndex::dashboard, false},
        {"console_dashboard_light_phone", 400, 800, false, admin::ConsoleViewIndex::dashboard, false},
        {"console_drawer_dark_phone", 400, 800, true, admin::ConsoleViewIndex::dashboard, true},
        {"console_merchants_light_desktop", 1366, 768, false, admin::ConsoleViewIndex::merchants, false},
        {"console_merchants_dark_phone", 400, 800, true, admin::ConsoleViewIndex::merchants, false},
        {"console_settings_light_phone", 400, 800, false, admin::ConsoleViewIndex::settings, false},
        {"console_settings_dark_desktop", 1366, 768, true, admin::ConsoleViewIndex::settings, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        AdminDashboardScreen& console = openConsole(r.width, r.height);
        // The button flips the palette rather than setting it, so a dark row counts on openConsole
        // giving a light console each time.
        if (r.dark)
            console.findChild<QToolButton*>("paletteToggle")->click();
        console.selectView(r.view);
        // Done after the view is chosen, since picking an entry closes the drawer.
        if (r.drawer)
            console.setDrawerOpen(true);
        settle();
        // The layout has to come to rest before it is measured and drawn, or sizes that hold only
        // for a moment could be reported as faults.
        settleLayout();
        reportFaults(QString::fromLatin1(r.name), layoutFaults(console));
        // An empty result means that no picture was made. The picture is not compared with a
        // stored one here, so a change in looks alone does not fail the test.
        EXPECT_FALSE(renderPng(console, QString::fromLatin1(r.name), r.width, r.height).isEmpty());
    }
}

} // namespace
} // namespace tv
