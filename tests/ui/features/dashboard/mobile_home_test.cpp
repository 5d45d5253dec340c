// The phone home: the header, the maintenance notice, the five money cards as the books stand,
// the grids and their routes, the marks on modules still to come, the bottom bar, the refresh
// that stands in for pulling down, and its pictures in English and Urdu.
#include "mobile_home_fixture.h"

#include "features/customers/state/customer_notifier.h"
#include "features/dashboard/state/home_figures_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "features/dashboard/widgets/mobile_home_banner_slider.h"
#include "features/dashboard/widgets/mobile_home_tile.h"
#include "features/dashboard/widgets/home_modules.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/shell/widgets/app_drawer.h"
#include "features/shell/widgets/business_selection_sheet.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"

#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// The helpers below drive the app through its providers and read the result back from the home by
// object name. customer() gives the id that entry() needs, and entry() writes to the books and
// lets events run, so a test can go on to read the cards.
class MobileHomeTest : public test::HomeTest {
protected:
    // Adds the customer, then looks the id up by name, because the add is checked here just for
    // success. The first match wins, so a test should use a name once. A name not found gives an
    // empty id. EXPECT stands here since ASSERT returns without a value and can't be used in a
    // function that returns one.
    static QString customer(const QString& name)
    {
        EXPECT_TRUE(test::run(customersProvider().addCustomer({.name = name, .phone = QStringLiteral("0300-1234567")})));
        for (const CustomerModel& m : customersProvider().state().listOrEmpty())
            if (m.name == name)
                return m.id.value_or(QString());
        return {};
    }
    // Amounts are in paisas, a hundred to the rupee: 123460 is Rs. 1,234.60. Leaving the date out
    // passes an empty optional on to the notifier. A failed ASSERT leaves this helper but not the
    // test that called it, so the test's later checks still run.
    static void entry(const QString& customerId, qint64 paisas, TransactionSubType kind, std::optional<QDateTime> date = {})
    {
        ASSERT_TRUE(test::run(transactionsProvider().addTransaction(
            {.amount = Money::fromPaisas(paisas), .customerId = customerId, .subType = kind, .date = date})));
        test::settle();
    }
    QString shown(const char* name) { return test::labelText(&mobile(), name); }
    // A widget that isn't found counts as hidden. isVisibleTo asks about the widget and its
    // parents up to the home, so the answer doesn't depend on the window above being shown.
    bool visible(const char* name)
    {
        QWidget* w = mobile().findChild<QWidget*>(QLatin1String(name));
        return w && w->isVisibleTo(&mobile());
    }
    // What the tiles hold, in the grid's order of the cells, row by row.
    static int columnsOf(QWidget* grid)
    {
        // The cast is unchecked, so the widget passed in must be laid out by a QGridLayout.
        auto* layout = static_cast<QGridLayout*>(grid->layout());
        int columns = 0;
        for (int i = 0; i < layout->count(); ++i) {
            int row, column, rs, cs;
            layout->getItemPosition(i, &row, &column, &rs, &cs);
            // Column indexes start at 0, so a tile in column 2 makes the count 3. The spans are
            // fetched because the call requires them, but they play no part: a tile is counted by
            // its first column.
            columns = std::max(columns, column + 1);
        }
        return columns;
    }
};

// Starts with no business, where the header falls back to the app's name and motto, then adds one
// and expects the same two labels to change in the open home.
TEST_F(MobileHomeTest, TheHeaderNamesTheBusinessOrTheApp)
{
    openHome(400);
    EXPECT_EQ(shown("homeBusinessName"), "TALVORO");
    EXPECT_EQ(shown("homeBusinessType"), "Your Business, Simplified");
    QTest::mouseClick(mobile().findChild<QPushButton*>("homeBusinessBlock"), Qt::LeftButton);
    test::settle();
    // The list is kept in a variable because allWidgets() returns a new list at each call; begin()
    // and end() taken from two calls would not belong together. Searching all widgets finds the
    // sheet whatever its parent is.
    auto sheets = QApplication::allWidgets();
    const bool opened = std::any_of(sheets.begin(), sheets.end(), [](QWidget* w) { return qobject_cast<BusinessSelectionSheet*>(w) && w->isVisible(); });
    EXPECT_TRUE(opened) << "the switcher opens without a business too";
    // The sheet is closed before the business is added, so the rest of the test works on the bare
    // home.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* s = qobject_cast<BusinessSelectionSheet*>(w))
            s->reject();
    test::settle();

    ASSERT_TRUE(test::run(businessProvider().addBusiness({.name = "Madina Store", .businessType = "Grocery"})));
    test::settle();
    // The name is shown in capitals while the type keeps its own case.
    EXPECT_EQ(shown("homeBusinessName"), "MADINA STORE");
    EXPECT_EQ(shown("homeBusinessType"), "Grocery");

    QTest::mouseClick(mobile().findChild<QToolButton*>("homeMenuButton"), Qt::LeftButton);
    test::settle();
    const auto all = QApplication::allWidgets();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](QWidget* w) { return qobject_cast<AppDrawer*>(w) && w->isVisible(); }))
        << "the menu button opens the drawer";
}

TEST_F(MobileHomeTest, TheMaintenanceNoticeStandsUnderTheHeaderOnlyWhileOn)
{
    // The notice is switched on before the home opens. The banner is there to give the position
    // check below something to compare with.
    configure({{"maintenance_mode", true}, {"banners", QJsonArray{banner("b1", true, pictureAddress(Qt::blue))}}});
    openHome(400);
    QWidget* notice = mobile().maintenanceNotice();
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(shown("homeMaintenanceTitle"), "Maintenance Mode Active");
    EXPECT_EQ(shown("homeMaintenanceNote"), "Some features may be temporarily unavailable.");
    // The widgets may have different parents, so their own y() values can't be compared. Mapping
    // each origin to the home puts them in one coordinate system.
    const auto top = [&](QWidget* w) { return w->mapTo(&mobile(), QPoint()).y(); };
    QWidget* header = mobile().findChild<QWidget*>("homeHeader");
    // Top plus height minus one is the header's last row of pixels. With a header at 0 and 60
    // high, that is 59, so a notice starting at 60 passes and one overlapping by a pixel fails.
    EXPECT_GT(top(notice), top(header) + header->height() - 1);
    EXPECT_LT(top(notice) + notice->height(), top(mobile().bannerSlider())) << "between the header and the banners";

    configure({{"maintenance_mode", false}});
    test::settle();
    EXPECT_FALSE(notice->isVisible());
    // A hidden notice inside a visible wrapper could still leave the wrapper's margins as a gap,
    // so the wrapper has to be hidden as well.
    EXPECT_FALSE(notice->parentWidget()->isVisible()) << "nothing left in its place";
}

// Walks one customer's account from empty books to an advance and checks the cards after each
// entry. The steps build on one another: moving or dropping one changes the figures expected from
// all later ones.
TEST_F(MobileHomeTest, TheMoneyCardsFollowTheBooks)
{
    openHome(400);
    const QString ali = customer("Ali");
    // Taken from the fixture's clock, so that one payment counts towards the totals but not
    // towards today's collection.
    const QDateTime yesterday = clock.now().addDays(-1);
    // One entry in the books and what the cards should show after it. The give label, the give
    // caption and the labels of the second and third small cards are the same throughout, so they
    // are checked in the loop and have no field here.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* getLabel;
        const char* getAmount;
        const char* getCaption;
        const char* note; // "" when hidden
        const char* giveAmount;
        const char* small1Label;
        const char* small1Amount;
        const char* todaySales;
    };
    // The balance runs 1,234.60, then 234.60 after 1,000, then 34.60 after 200, then nothing. At
    // zero the first card turns from what is owed to all that was received: 1,000 + 200 + 34.60 =
    // 1,234.60, shown as 1,235. The first small card shows the total until something is received
    // today, then today's part: 200, and later 234.60, shown as 235. The last debit of 999.40
    // moves the customer into advance, which fills the payable card with 999 and leaves the
    // received figures alone.
    const Step steps[] = {
        {"empty books", [] {}, "Total Received", "Rs. 0", "Total Received", "", "Rs. 0", "Total Received", "Rs. 0", "Rs. 0"},
        {"credit of 1234.60 today", [&] { entry(ali, 123460, TransactionSubType::creditEntry); }, "Total Receivable", "Rs. 1,235",
         "You will get", "", "Rs. 0", "Total Received", "Rs. 0", "Rs. 1,235"},
        {"1000 received yesterday", [&] { entry(ali, 100000, TransactionSubType::paymentReceived, yesterday); }, "Total Receivable",
         "Rs. 235", "You will get", "Recvd: Rs.1,000", "Rs. 0", "Total Received", "Rs. 1,000", "Rs. 1,235"},
        {"200 received today", [&] { entry(ali, 20000, TransactionSubType::paymentReceived); }, "Total Receivable", "Rs. 35",
         "You will get", "Recvd: Rs.1,200", "Rs. 0", "Today Collection", "Rs. 200", "Rs. 1,235"},
        {"settled with 34.60", [&] { entry(ali, 3460, TransactionSubType::paymentReceived); }, "Total Received", "Rs. 1,235",
         "Total Received", "", "Rs. 0", "Today Collection", "Rs. 235", "Rs. 1,235"},
        {"999.40 given: an advance", [&] { entry(ali, 99940, TransactionSubType::debitEntry); }, "Total Received", "Rs. 1,235",
         "Total Received", "", "Rs. 999", "Today Collection", "Rs. 235", "Rs. 1,235"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        // The cards are read from the books on the worker: they follow a moment later.
        EXPECT_TRUE(test::waitUntil([&] {
            // Waits for the four amounts and the note together, since a single matching figure
            // could be left over from the step before. If the wait runs out, the checks after it
            // tell which card is wrong. An empty note starts with the terminating zero, so the
            // comparison reads as "should be hidden".
            return shown("homeGetAmount") == QLatin1String(s.getAmount) && shown("homeGiveAmount") == QLatin1String(s.giveAmount)
                && shown("homeSmallAmount1") == QLatin1String(s.small1Amount) && shown("homeSmallAmount2") == QLatin1String(s.todaySales)
                && visible("homeGetNote") == (*s.note != 0);
        }));
        EXPECT_EQ(shown("homeGetLabel"), s.getLabel);
        EXPECT_EQ(shown("homeGetAmount"), s.getAmount);
        EXPECT_EQ(shown("homeGetCaption"), s.getCaption);
        EXPECT_EQ(visible("homeGetNote"), *s.note != 0);
        // The text is compared just for steps that expect a note; a hidden note has no expected
        // wording in the table.
        if (*s.note) {
            EXPECT_EQ(shown("homeGetNote"), s.note);
        }
        EXPECT_EQ(shown("homeGiveLabel"), "Total Payable");
        EXPECT_EQ(shown("homeGiveAmount"), s.giveAmount);
        EXPECT_EQ(shown("homeGiveCaption"), "You will give");
        EXPECT_EQ(shown("homeSmallLabel1"), s.small1Label);
        EXPECT_EQ(shown("homeSmallAmount1"), s.small1Amount);
        EXPECT_EQ(shown("homeSmallLabel2"), "Today Sales");
        EXPECT_EQ(shown("homeSmallAmount2"), s.todaySales);
        EXPECT_EQ(shown("homeSmallLabel3"), "Today Debits");
    }
    // The third small card's amount isn't part of the wait inside the loop, so it gets a wait of
    // its own. It shows the 999.40 debit of the last step, rounded to 999.
    ASSERT_TRUE(test::waitUntil([&] { return shown("homeSmallAmount3") == QLatin1String("Rs. 999"); }));
}

TEST_F(MobileHomeTest, AmountsReadAsWholeGroupedUnits)
{
    // Rounds to the nearest rupee, with a half going up: 1,234.60 gives 1,235, 999.40 gives 999
    // and 50 paisas give 1. Thousands are grouped, and a minus sign goes between the unit and the
    // digits.
    const struct {
        qint64 paisas;
        const char* text;
    } cases[] = {{123460, "Rs. 1,235"}, {99940, "Rs. 999"}, {0, "Rs. 0"}, {1250000, "Rs. 12,500"}, {50, "Rs. 1"}, {-250000, "Rs. -2,500"}};
    for (const auto& c : cases)
        EXPECT_EQ(mobile_home::moneyText("Rs.", Money::fromPaisas(c.paisas)), c.text) << c.paisas;
}

TEST_F(MobileHomeTest, GridsHaveThreeColumnsBelow600AndFourFrom600)
{
    // 599 and 600 lie on the two sides of the change; 400 and 849 show that the column count and
    // tile shape hold further away from it. The last value is the width of a module tile divided
    // by its height.
    for (const auto& [width, columns, moduleRatio] : {std::tuple{599, 3, 0.95}, std::tuple{600, 4, 1.15}, std::tuple{400, 3, 0.95}, std::tuple{849, 4, 1.15}}) {
        SCOPED_TRACE(width);
        openHome(width);
        EXPECT_EQ(columnsOf(mobile().findChild<QWidget*>("homeModulesGrid")), columns);
        EXPECT_EQ(columnsOf(mobile().findChild<QWidget*>("homeToolsGrid")), columns);
        MobileHomeTile* party = mobile().tile("Party");
        MobileHomeTile* card = mobile().tile("Business Card");
        // Pixel sizes are whole numbers, so the ratio can't be met exactly. The tolerance still
        // separates the two shapes: 0.95 allows up to 1.03, while 1.15 starts at 1.07. The tool
        // tiles keep 1.35 at each of these widths.
        EXPECT_NEAR(double(party->width()) / party->height(), moduleRatio, 0.08);
        EXPECT_NEAR(double(card->width()) / card->height(), 1.35, 0.1);
        // The screen goes before the next width opens, and the tile pointers taken above must not
        // be used after this.
        screen.reset();
    }
}

// Fixes the order of both grids and the bar by their labels, then clicks through them. Tiles and
// bar items with a route must change the location; the four tools without one must leave it at the
// home.
TEST_F(MobileHomeTest, TilesAndBarItemsOpenTheirPagesAndSheetsStayOnTheHome)
{
    openHome(400);
    QStringList modules;
    for (MobileHomeTile* t : mobile().moduleTiles())
        modules << t->englishLabel();
    EXPECT_EQ(modules, (QStringList{"Party", "Cash", "Stock", "Bills", "Staff", "Expense"}));
    QStringList tools;
    for (MobileHomeTile* t : mobile().toolTiles())
        tools << t->englishLabel();
    EXPECT_EQ(tools, (QStringList{"Business Card", "Calculator", "Distributor", "Installments", "Vouchers", "Cash Counter", "QR Generator"}));

    const struct {
        const char* tile;
        const char* route;
    } routes[] = {{"Party", "/party"}, {"Cash", "/cash_book"}, {"Stock", "/inventory"}, {"Bills", "/pos"}, {"Staff", "/staff_book"},
                  {"Expense", "/expense_book"}, {"Distributor", "/suppliers"}, {"Installments", "/installments"}, {"Vouchers", "/vouchers"}};
    for (const auto& r : routes) {
        SCOPED_TRACE(r.tile);
        // Going back to the home first makes each click start from a stack of one page. A size of
        // 2 afterwards then shows that the page was pushed over the home and did not replace it.
        routerProvider().go("/dashboard");
        QTest::mouseClick(mobile().tile(QString::fromLatin1(r.tile)), Qt::LeftButton);
        EXPECT_TRUE(test::waitUntil([&] { return routerProvider().location() == QLatin1String(r.route); })) << routerProvider().location().toStdString();
        EXPECT_EQ(routerProvider().stack().size(), 2) << "opened on top of the home";
    }
    // The null entry is Home itself: clicking it must leave the location at /dashboard.
    const char* barRoutes[] = {nullptr, "/reports", "/pos", "/money", "/more"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        routerProvider().go("/dashboard");
        QTest::mouseClick(mobile().barItem(i), Qt::LeftButton);
        test::settle();
        EXPECT_EQ(routerProvider().location(), barRoutes[i] ? QString::fromLatin1(barRoutes[i]) : QStringLiteral("/dashboard"));
        // The other bar items open pages on top, so the home underneath goes on marking its own
        // item, index 0.
        EXPECT_EQ(mobile().selectedBarItem(), 0) << "Home stays the selected item";
    }
    QStringList bar;
    for (int i = 0; i < 5; ++i)
        bar << mobile().barItem(i)->text();
    EXPECT_EQ(bar, (QStringList{"Home", "Reports", "POS", "Wallet", "More"}));

    // The tools open over the home and leave the route alone.
    for (const char* tool : {"Business Card", "Calculator", "Cash Counter", "QR Generator"}) {
        SCOPED_TRACE(tool);
        routerProvider().go("/dashboard");
        SnackBar::clearLast();
        QTest::mouseClick(mobile().tile(QString::fromLatin1(tool)), Qt::LeftButton);
        test::settle();
        EXPECT_EQ(routerProvider().location(), "/dashboard");
        EXPECT_EQ(routerProvider().stack().size(), 1);
        bool overlaid = false;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* overlay = qobject_cast<QDialog*>(w); overlay && overlay->isVisible())
                overlaid = true;
        // For Business Card no visible dialog is demanded; it is held to the unchanged route and
        // stack. The other three must show one.
        EXPECT_TRUE(overlaid || QLatin1String(tool) == QLatin1String("Business Card")) << "the tool opens over the home";
        // Open dialogs are closed after each tool. One left open would satisfy the visibility
        // check of the next tool, even if that tool opened nothing.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* overlay = qobject_cast<QDialog*>(w); overlay && overlay->isVisible())
                overlay->reject();
        test::settle();
    }
}

TEST_F(MobileHomeTest, ModulesNotBuiltYetAreMarkedSoon)
{
    openHome(400);
    for (MobileHomeTile* t : mobile().moduleTiles() + mobile().toolTiles()) {
        SCOPED_TRACE(t->englishLabel().toStdString());
        const QString route = t->property("route").toString();
        // A tile with a route is ready when homeRouteReady says so. A tile without one opens a
        // sheet or dialog and is recognised by its English label, so a new tool of that kind has
        // to be added to this list, or the test will expect a mark on it.
        const bool ready = route.isEmpty() ? t->englishLabel() == "Business Card" || t->englishLabel() == "QR Generator" || t->englishLabel() == "Cash Counter"
                                              || t->englishLabel() == "Calculator" : homeRouteReady(route);
        EXPECT_EQ(t->soonMark() != nullptr, !ready);
        EXPECT_TRUE(t->isEnabled()) << "still clickable";
        if (t->soonMark()) {
            EXPECT_TRUE(t->soonMark()->isVisible());
            EXPECT_EQ(t->soonMark()->text(), "Soon");
        }
    }
    // The loop takes its expectation from homeRouteReady, so it would agree with a wrong answer
    // there. These lines state the outcome for four tiles outright.
    EXPECT_FALSE(mobile().tile("Calculator")->soonMark());
    EXPECT_FALSE(mobile().tile("Cash Counter")->soonMark());
    EXPECT_FALSE(mobile().tile("Bills")->soonMark()) << "the counter is built";
    EXPECT_FALSE(mobile().tile("Installments")->soonMark()) << "the installments ledger is built";
}

// Pulling down reads the operator's configuration and the home's figures again, and loads no
// store of the books for it.
TEST_F(MobileHomeTest, TheRefreshButtonAndF5ReadTheFiguresAgain)
{
    openHome(400);
    HomeFiguresNotifier& figures = homeFiguresProvider(AppContext::current().scope());
    // The first load has to be over before the counters are connected, or its changes would be
    // counted as the refresh's own.
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded(); }));
    QToolButton* refresh = mobile().findChild<QToolButton*>("homeRefreshButton");
    ASSERT_TRUE(refresh);
    int finished = 0;
    // Passing the home as the context object ties the connection to its lifetime, so the lambda
    // can't run after the home is gone.
    QObject::connect(&mobile(), &MobileHomeView::refreshFinished, &mobile(), [&] { ++finished; });
    int reads = 0;
    // isLoading() adds 1 when a change is announced during a load and 0 otherwise, so a count
    // above zero means the figures went through a new read and weren't just announced again.
    QObject::connect(&figures, &Notifier::changed, &mobile(), [&] { reads += figures.state().isLoading(); });
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return finished == 1; }));
    EXPECT_GT(reads, 0);
    // Checked right after the finish signal arrives, which ties the end of the refresh to the
    // figures being there.
    EXPECT_TRUE(figures.state().loaded()) << "done when the figures are in";
    EXPECT_TRUE(refresh->isEnabled());
    // Qt matches shortcuts against the active window, so the key is sent once the screen has
    // become active.
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    QTest::keyClick(screen.get(), Qt::Key_F5);
    EXPECT_TRUE(test::waitUntil([&] { return finished == 2; })) << "F5 does what pulling down does";
    ProviderScope& scope = AppContext::current().scope();
    // This test adds no customer or entry, as the other tests do, because that would bring in the
    // very stores whose absence is checked here.
    EXPECT_FALSE(scope.contains<CustomerNotifier>() || scope.contains<TransactionNotifier>() || scope.contains<SupplierNotifier>())
        << "a store of the books made";
}

// Draws the home with a business, figures, notice and banners all present, in both languages at
// two widths, and then once in the dark theme.
TEST_F(MobileHomeTest, Pictures)
{
    ASSERT_TRUE(test::run(businessProvider().addBusiness({.name = "Madina Store", .businessType = "Grocery & General Store"})));
    const QString ali = customer("Ali Raza");
    // 12,500 on credit less 3,000 received leaves 9,500 owed, which keeps the first card on "Total
    // Receivable", the label the Urdu checks compare.
    entry(ali, 1250000, TransactionSubType::creditEntry);
    entry(ali, 300000, TransactionSubType::paymentReceived);
    configure({{"maintenance_mode", true},
               {"banners", QJsonArray{banner("b1", true, pictureAddress(QColor(0x25, 0x63, 0xEB), QSize(316, 100))),
                                      banner("b2", true, pictureAddress(QColor(0x10, 0xB9, 0x81), QSize(316, 100)))}}});
    // Keyed by width. English has to come first in the loop below: the Urdu pass reads these
    // snapshots, and a missing key would give it an empty one to compare with.
    QHash<int, test::LayoutSnapshot> english;
    for (const char* lang : {"en", "ur"}) {
        test::chooseLanguage(QString::fromLatin1(lang));
        for (const int width : {400, 800}) {
            const QString name = QStringLiteral("mobile_home_%1_%2").arg(QLatin1String(lang)).arg(width);
            SCOPED_TRACE(name.toStdString());
            DashboardScreen& home = openHome(width, 1400);
            // Both widths must still get the phone home and not another layout of the dashboard.
            EXPECT_EQ(home.shown(), DashboardScreen::Shown::mobile);
            if (QLatin1String(lang) == QLatin1String("ur")) {
                EXPECT_EQ(home.layoutDirection(), Qt::RightToLeft);
                EXPECT_EQ(shown("homeGetLabel"), translate(QStringLiteral("Total Receivable")));
                // The comparison with translate() would also hold if that gave the English text
                // back, so the label must differ from the English as well.
                EXPECT_NE(shown("homeGetLabel"), "Total Receivable");
                EXPECT_NE(mobile().barItem(0)->text(), "Home");
                EXPECT_EQ(test::englishTextsShown(&home), QStringList()) << "only the shop's own names and the operator's notice stay as given";
                // The menu button sits at the start of the reading side: on the right.
                QWidget* menu = mobile().findChild<QWidget*>("homeMenuButton");
                // Mapped to the whole screen, the button's left edge must lie past the middle:
                // beyond 200 at width 400.
                EXPECT_GT(menu->mapTo(&home, QPoint()).x(), width / 2);
            }
            test::expectSoundLayout(name, home);
            test::renderPng(home, name, width, 1400);
            if (QLatin1String(lang) == QLatin1String("en"))
                english[width] = test::snapshotLayout(home);
            else
                test::reportFaults(name, test::mirrorFaults(english[width], test::snapshotLayout(home)));
            screen.reset();
        }
    }
    // Back to English before the dark picture, which is an English one, and so that the language
    // chosen here doesn't carry over.
    test::chooseLanguage("en");
    useTheme(true);
    DashboardScreen& dark = openHome(400, 1400);
    test::expectSoundLayout("mobile_home_en_400_dark", dark);
    test::renderPng(dark, "mobile_home_en_400_dark", 400, 1400);
    screen.reset();
    // The theme is put back after the screen is gone, so what runs next starts in the light one.
    useTheme(false);
}

} // namespace
} // namespace tv
