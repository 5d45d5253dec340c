// The party hub as a user drives it: the tab a route opens, each tab's own search, the filter
// sheet acting at once, the frame at 850 px, parties picked for the statement, and all of it by
// keyboard alone; and its pictures.
#include "core/routing/router_provider.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/router_view.h"
#include "features/banks/state/bank_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/parties/screens/party_pages.h"
#include "features/parties/screens/party_screen.h"
#include "features/parties/state/party_list_notifiers.h"
#include "features/parties/widgets/party_filter_sheet.h"
#include "features/parties/widgets/party_hub_tab_page.h"
#include "features/parties/widgets/party_list_model.h"
#include "features/parties/widgets/party_list_view.h"
#include "features/parties/widgets/party_pdf_settings_sheet.h"
#include "features/parties/widgets/party_report_actions.h"
#include "features/parties/widgets/party_selection_sheet.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/shell/widgets/desktop_header.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/locale_notifier.h"
#include "support/fake_plugins.h"
#include "support/pdf_tools.h"
#include "support/render_png.h"
#include "core/documents/report_theme.h"
#include "core/platform/plugin_registry.h"
#include "core/widgets/snack_bar.h"
#include "ui/features/screen_test.h"
#include "support/party_balances_wait.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Drives the party hub through the router, with clicks and keys sent to its widgets, over a small
// set of customers, suppliers and banks. SetUp() registers the pages, fills the stores and resets
// the search, filter and sort of the three list tabs; open() then sends a RouterView to a location
// and hands back the hub page. Those settings live in providers keyed by tab name, apart from the
// widgets, so a test can read them back after switching tabs. Sheets are looked up by type with
// openSheet() once they are on screen.
class PartyScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        registerPartyPages();
        test::fakeConnectivity().set(false);
        // Both lists must have finished loading before the adds, and the tests below count on just
        // the three customers and two suppliers added here.
        ASSERT_TRUE(test::waitUntil([] { return !customersProvider().state().isLoading() && !suppliersProvider().state().isLoading(); }));
        // For a customer a positive balance is money to get and a negative one money to give: the
        // reports show 12,500 as Get and 800 as Give. Bilal Ahmed, at zero, is the settled case.
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali Raza", .phone = "0300 1234567", .openingBalance = Money::fromRupees(12500)})));
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Khalid Mehmood", .phone = "0321 7654321", .openingBalance = Money::fromRupees(-800)})));
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Bilal Ahmed", .phone = "0333 5551234", .openingBalance = Money()})));
        // For a supplier the sign reads the other way round: 45,000 makes Madina Traders payable,
        // and -2,000 makes Green Mart receivable.
        ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Madina Traders", .phone = "042 35761234", .openingBalance = Money::fromRupees(45000)})));
        ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Green Mart", .phone = "042 35769999", .openingBalance = Money::fromRupees(-2000)})));
        // An add finishing does not mean that the balances have been read, and the filters,
        // amounts and reports depend on them.
        ASSERT_TRUE(test::waitForPartyBalances(context().scope()));
        BankNotifier& banks = bankAccountsProvider(context().scope());
        ASSERT_TRUE(test::waitUntil([&] { return !banks.state().isLoading(); }));
        ASSERT_TRUE(test::run(banks.addBank({.accountNumber = "0123-4567890", .accountTitle = "Ali Raza", .bankCode = "MEZN",
                                             .bankName = "Meezan Bank", .openingBalance = Money::fromRupees(70250)})));
        ASSERT_TRUE(test::run(banks.addBank({.accountNumber = "0987-654321", .accountTitle = "Ali Raza", .bankCode = "HB",
                                             .bankName = "Habib Bank", .openingBalance = Money::fromRupees(-50)})));
        // The providers are keyed by these names, while routes and tabPage() use indexes. All
        // Transactions has no search bar and is not reset.
        for (const char* tab : {"Customers", "Suppliers", "Banks"}) {
            partySearchQueryProvider(context().scope(), tab).setState({});
            partyFilterTypeProvider(context().scope(), tab).setState(PartyFilterType::all);
            partySortTypeProvider(context().scope(), tab).setState(PartySortType::nameAZ);
        }
    }
    // Gives null when the page shown is not the hub, which is why callers assert on the result.
    // One view can be opened again and again with other locations and sizes; settle() lets the
    // route take effect before the current page is read.
    PartyScreen* open(RouterView& view, const QString& location, int width = 1366, int height = 768)
    {
        view.resize(width, height);
        view.show();
        routerProvider().go(location);
        test::settle();
        auto* screen = qobject_cast<PartyScreen*>(view.currentPage());
        // Focus checks and press() go through QApplication::focusWidget(), which needs an active
        // window.
        if (screen)
            screen->activateWindow();
        return screen;
    }
    // Reads the model row by row after search, filter and sort, so comparing the result checks the
    // order as well as the contents.
    static QStringList names(PartyHubTabPage* page)
    {
        QStringList out;
        for (int i = 0; i < page->list()->model()->rowCount(); ++i)
            out << page->list()->model()->item(i).name;
        return out;
    }
    // findChild() does not consider the widget it is called on, so a second pass looks for a T
    // that is itself a top-level window. Hidden sheets are passed over, and null means that none
    // was found showing.
    template <typename T>
    static T* openSheet()
    {
        test::settle();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = w->findChild<T*>(); t && t->isVisible())
                return t;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
                return t;
        return nullptr;
    }
    static QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // The key goes to the widget holding the focus at that moment, so a run of presses follows the
    // focus as it moves. Some widget must have it.
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(QApplication::focusWidget(), key, mods); }
};

TEST_F(PartyScreenTest, RouteOpensItsTabAndTheFrameFollowsTheTab)
{
    // A tab can be given by name in any case or by index. Numbers out of range go to the nearest
    // end, 7 to 3 and -2 to 0, and a word that names no tab opens the first. Only the banks tab
    // has a frame route of its own.
    struct Row {
        const char* location;
        int tab;
        QString frameRoute;
    };
    const Row rows[] = {
        {"/party", 0, "/party"},           {"/party?tab=BANKS", 2, "/party?tab=banks"}, {"/party?tab=1", 1, "/party"},
        {"/party?tab=7", 3, "/party"},     {"/party?tab=-2", 0, "/party"},             {"/party?tab=abc", 0, "/party"},
    };
    RouterView view(routerProvider());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.location);
        PartyScreen* screen = open(view, r.location);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->currentTab(), r.tab);
        EXPECT_EQ(screen->frame()->currentRoute(), r.frameRoute);
        EXPECT_EQ(screen->searchBar()->isVisible(), r.tab != 3) << "no search on All Transactions";
    }
    PartyScreen* screen = open(view, "/party");
    // Here the tab changes through the bar, without a new route, and the frame's route and title
    // have to follow all the same.
    screen->tabBar()->setCurrentIndex(2);
    EXPECT_EQ(screen->frame()->currentRoute(), "/party?tab=banks");
    EXPECT_EQ(screen->frame()->header()->titleLabel()->text(), "Bank Accounts & Wallets");
    screen->tabBar()->setCurrentIndex(1);
    EXPECT_EQ(screen->frame()->header()->titleLabel()->text(), "Party Ledger");
}

TEST_F(PartyScreenTest, FrameFromEightHundredFiftyPixels)
{
    RouterView view(routerProvider());
    struct Row {
        int width;
        bool framed;
    };
    // The two widths stand on either side of the limit, and the same view is reopened at the
    // second, so the frame must also go away on a page shown before.
    for (const Row r : {Row{850, true}, Row{849, false}}) {
        SCOPED_TRACE(r.width);
        PartyScreen* screen = open(view, "/party", r.width, 700);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->frame()->isFramed(), r.framed);
        // The app bar's back button and the frame take turns: at either width just one of them is
        // there.
        EXPECT_EQ(screen->appBar()->findChild<QToolButton*>("appBarBack")->isVisible(), !r.framed);
    }
}

TEST_F(PartyScreenTest, EachTabKeepsItsSearchAndAnEmptyResultShowsTheHints)
{
    RouterView view(routerProvider());
    PartyScreen* screen = open(view, "/party");
    ASSERT_TRUE(screen);
    PartyHubTabPage* customers = screen->tabPage(0);
    // SetUp() chose sorting by name, so Bilal Ahmed stands second though he was added last.
    EXPECT_EQ(names(customers), QStringList({"Ali Raza", "Bilal Ahmed", "Khalid Mehmood"}));
    QTest::keyClicks(screen->searchField(), "zzz");
    EXPECT_TRUE(names(customers).isEmpty());
    EXPECT_TRUE(customers->emptyState()->isVisible());
    QStringList hints;
    // Labels without text are skipped, which leaves the three hints in the order findChildren()
    // meets them.
    for (QLabel* l : customers->emptyState()->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            hints << l->text();
    EXPECT_EQ(hints, QStringList({"1- Add customers", "2- Add entries & maintain khata", "3- Send payment reminders"}));

    screen->tabBar()->setCurrentIndex(1);
    EXPECT_EQ(screen->searchField()->text(), "") << "the suppliers' own search";
    // Typed in lower case on purpose: "mart" has to find "Green Mart".
    QTest::keyClicks(screen->searchField(), "mart");
    EXPECT_EQ(names(screen->tabPage(1)), QStringList{"Green Mart"});
    // Passing through the tab without a search must not lose the customers' text, which is
    // expected again on the way back.
    screen->tabBar()->setCurrentIndex(3);
    EXPECT_FALSE(screen->searchBar()->isVisible());
    screen->tabBar()->setCurrentIndex(0);
    EXPECT_EQ(screen->searchField()->text(), "zzz");
    // The field shows the customers' text again by now, so the suppliers' query is read from its
    // provider.
    EXPECT_EQ(partySearchQueryProvider(context().scope(), "Suppliers").state(), "mart");
}

TEST_F(PartyScreenTest, FilterAndSortApplyBeforeTheSheetCloses)
{
    RouterView view(routerProvider());
    PartyScreen* screen = open(view, "/party?tab=1");
    ASSERT_TRUE(screen);
    screen->openFilterSheet();
    auto* sheet = openSheet<PartyFilterSheet>();
    ASSERT_TRUE(sheet);
    struct Row {
        const char* what;
        // chip and sort are enum values used as indexes into filterChips() and sortRows(), so the
        // sheet must lay both out in the order of the enums.
        int chip; // PartyFilterType
        int sort; // PartySortType
        QStringList names;
    };
    // The cases run on one open sheet, so each starts from the choices the one before it left and
    // has to set both a filter and a sort. For the last, 2,000 against 45,000 puts Green Mart
    // first.
    const Row rows[] = {
        {"payable: the suppliers the business owes", int(PartyFilterType::payable), int(PartySortType::nameAZ), {"Madina Traders"}},
        {"receivable", int(PartyFilterType::receivable), int(PartySortType::nameAZ), {"Green Mart"}},
        {"good: never a supplier", int(PartyFilterType::good), int(PartySortType::nameAZ), {}},
        {"all by name Z-A", int(PartyFilterType::all), int(PartySortType::nameZA), {"Madina Traders", "Green Mart"}},
        {"all, least amount first", int(PartyFilterType::all), int(PartySortType::lowAmount), {"Green Mart", "Madina Traders"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QTest::mouseClick(sheet->filterChips()[r.chip], Qt::LeftButton);
        // A radio button answers to clicks on its indicator and text, not on the empty rest of a
        // wide row, so the click lands 8 px from the left edge.
        QTest::mouseClick(sheet->sortRows()[r.sort], Qt::LeftButton, {}, QPoint(8, sheet->sortRows()[r.sort]->height() / 2));
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(names(screen->tabPage(1)), r.names);
        EXPECT_EQ(sheet->filterChips()[r.chip]->kind(), ButtonKind::filled) << "the chosen chip is highlighted";
        EXPECT_TRUE(sheet->sortRows()[r.sort]->isChecked());
    }
    // The sheet closes and goes: it is looked at only while it is still there.
    const QPointer<PartyFilterSheet> kept(sheet);
    QTest::mouseClick(sheet->viewResult(), Qt::LeftButton);
    test::settle();
    EXPECT_TRUE(!kept || !kept->isVisible());
}

TEST_F(PartyScreenTest, SelectionKeepsHiddenPicksAndHandsOnTheListOrder)
{
    QList<UnifiedPartyItem> generated;
    int calls = 0;
    // The sheet is built directly, without the router or the hub. The callback counts its calls
    // besides keeping the items, so handing the list on twice would be noticed.
    PartySelectionSheet sheet(context().scope(), "Customers", [&](QList<UnifiedPartyItem> items) {
        generated = std::move(items);
        ++calls;
    });
    sheet.resize(560, 700);
    sheet.show();
    test::settle();
    EXPECT_EQ(sheet.generate()->text(), "Generate Report (0)");
    EXPECT_FALSE(sheet.generate()->isEnabled());
    EXPECT_EQ(sheet.selectAll()->text(), "Select All");

    // One customer of three matches; Select All is then pressed with the other two out of sight,
    // to show that it works on the whole list.
    QTest::keyClicks(sheet.search(), "khalid");
    EXPECT_EQ(sheet.visibleIds().size(), 1);
    QTest::mouseClick(sheet.selectAll(), Qt::LeftButton);
    EXPECT_EQ(sheet.selectedIds().size(), 3) << "hidden parties too";
    EXPECT_EQ(sheet.selectAll()->text(), "Deselect All");
    QTest::mouseClick(sheet.selectAll(), Qt::LeftButton);
    EXPECT_TRUE(sheet.selectedIds().isEmpty());

    // Pick two, then narrow the search so one is hidden: both are still handed on.
    sheet.search()->clear();
    const QStringList ids = sheet.visibleIds();
    // ids is indexed at 0 and 2 below, so a shorter list has to stop the test here.
    ASSERT_EQ(ids.size(), 3);
    // The last row is picked before the first. If the items were handed on in the order of
    // picking, ids[2] would come first and the check below would fail.
    sheet.toggle(ids[2]);
    sheet.toggle(ids[0]);
    // This leaves Ali Raza, ids[0], in view and hides the other pick, yet the count has to stay at
    // 2.
    QTest::keyClicks(sheet.search(), "raza");
    EXPECT_EQ(sheet.visibleIds().size(), 1);
    EXPECT_EQ(sheet.countLabel()->text(), "2 selected");
    QTest::mouseClick(sheet.generate(), Qt::LeftButton);
    ASSERT_EQ(calls, 1);
    ASSERT_EQ(generated.size(), 2);
    EXPECT_EQ(generated[0].id, ids[0]) << "in the list's order";
    EXPECT_EQ(generated[1].id, ids[2]);

    // setText() replaces "raza" in one go, where keyClicks() would type after it.
    sheet.search()->setText("nobody");
    EXPECT_FALSE(sheet.noneFound()->isHidden());
    EXPECT_TRUE(sheet.rows()->isHidden());
    // The first item is Ali Raza, whose 12,500 to receive is written here without a symbol or
    // separator.
    EXPECT_EQ(PartySelectionSheet::amountText(generated[0]), "12500 Get");
}

TEST_F(PartyScreenTest, KeyboardOnlySearchOpenAPartyAndPickPartiesForTheStatement)
{
    RouterView view(routerProvider());
    PartyScreen* screen = open(view, "/party");
    ASSERT_TRUE(screen);
    // The focus arrives some time after the page does, and keys sent earlier would go to another
    // widget or to none.
    ASSERT_TRUE(test::waitUntil([&] { return focusName() == "partySearch"; })) << "the page opens with the keys in its search";
    QTest::keyClicks(QApplication::focusWidget(), "khalid");
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "partyFilterButton");
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "partyPdfButton");
    // On to the list: the one row left, opened with Enter.
    QListView* list = screen->tabPage(0)->list()->list();
    // Tab is pressed until the list has the focus, at most six times, so other stops on the way do
    // not matter; the assertion after the loop catches a list that cannot be reached.
    for (int i = 0; i < 6 && QApplication::focusWidget() != list; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
    press(Qt::Key_Down);
    // Return acts on the current row. If Down has left none, Home moves to the first.
    if (!list->currentIndex().isValid())
        press(Qt::Key_Home);
    press(Qt::Key_Return);
    test::settle();
    // The customer's id was not chosen by the test, so only the start of the route is compared.
    EXPECT_TRUE(routerProvider().location().startsWith("/customers/")) << routerProvider().location().toStdString();
    routerProvider().pop();
    test::settle();

    // The PDF icon by keyboard: the chooser, then the selection sheet.
    screen = qobject_cast<PartyScreen*>(view.currentPage());
    // The page is taken from the view anew after pop(), as the pointer held before another page
    // opened need not be the one showing now.
    ASSERT_TRUE(screen);
    screen->pdfButton()->setFocus();
    press(Qt::Key_Space);
    auto* chooser = openSheet<PartyPdfSettingsSheet>();
    ASSERT_TRUE(chooser);
    // The third option is the one that leads on to the selection sheet awaited below.
    for (int i = 0; i < 8 && QApplication::focusWidget() != chooser->options()[2]; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), chooser->options()[2]) << focusName().toStdString();
    press(Qt::Key_Return);
    auto* picker = openSheet<PartySelectionSheet>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->visibleIds().size(), 1) << "the hub's search still narrows the tab's list";
    picker->rows()->setFocus();
    press(Qt::Key_Down);
    // Space toggles the current row. The search from the start of the test has left one row, so it
    // can only be Khalid Mehmood's.
    press(Qt::Key_Space);
    EXPECT_EQ(picker->selectedIds().size(), 1);
    EXPECT_TRUE(picker->generate()->isEnabled());
    // Escape may delete the picker, after which a plain pointer could not be looked at. The
    // QPointer turns null instead, and either gone or hidden will do.
    QPointer<PartySelectionSheet> closing(picker);
    press(Qt::Key_Escape);
    test::settle();
    EXPECT_TRUE(!closing || !closing->isVisible());
}

TEST_F(PartyScreenTest, ReportsReachThePrintDialog)
{
    RouterView view(routerProvider());
    PartyScreen* screen = open(view, "/party");
    ASSERT_TRUE(screen);
    auto& printing = *PluginRegistry::instance().get<test::FakePrinting>(plugin_names::printing);
    // Emptied so that jobs 0 and 1 below are the two reports of this test, in that order.
    printing.jobs.clear();

    party_reports::startBasicSummary(screen, context().scope(), "Customers", "Customers");
    // The summary is only started by the call above, so its job is waited for, with up to 30
    // seconds to make the PDF. The detailed report further down is run to its end and its job is
    // there at once.
    ASSERT_TRUE(test::waitUntil([&] { return printing.jobs.size() == 1; }, std::chrono::seconds(30)));
    EXPECT_EQ(printing.jobs[0].jobName, "Talvoro_Customers.pdf");
    EXPECT_TRUE(printing.jobs[0].printer.isEmpty()) << "through the dialog";
    // The wording is checked only when text could be read out of the PDF; the number of jobs and
    // their names are checked in either case.
    if (const auto text = test::foldedPdfText(printing.jobs[0].pdf)) {
        EXPECT_TRUE(text->contains("Rs. 12,500 (Get)")) << text->toStdString();
        EXPECT_TRUE(text->contains("Rs. 800 (Give)"));
        EXPECT_TRUE(text->contains("Bilal Ahmed")) << "a settled customer is one of the chosen list";
        EXPECT_TRUE(text->contains("Rs. 0"));
    }

    const QList<UnifiedPartyItem> customers = filteredPartiesProvider(context().scope(), "Customers").state();
    test::run(party_reports::runDetailedReport(screen, context().scope(), customers, std::nullopt));
    ASSERT_EQ(printing.jobs.size(), 2);
    const QString today = formatReportDate(QDate::currentDate());
    // With nullopt as the last argument, the range in the file name runs from 01 Jan 2000 to
    // today.
    EXPECT_EQ(printing.jobs[1].jobName, QStringLiteral("ComprehensiveReport_01 Jan 2000_") + today + QStringLiteral(".pdf"));
    if (const auto text = test::foldedPdfText(printing.jobs[1].pdf)) {
        // Opening balances stored without entries: each statement's one row ends at its balance.
        EXPECT_TRUE(text->contains("Net Balance: Rs. 12,500 \u2014 You will get")) << text->toStdString();
        // Amounts carry no minus in the statement: 12,500 to get is written Dr, and the -800
        // becomes 800 Cr.
        EXPECT_TRUE(text->contains("Rs. 12,500 Dr"));
        EXPECT_TRUE(text->contains("Net Balance: Rs. 800 \u2014 You will give"));
        EXPECT_TRUE(text->contains("Rs. 800 Cr"));
        EXPECT_FALSE(text->contains("Bilal Ahmed")) << "no entries and a zero balance";
    }
    // Neither report may have put up a message on its way to the print dialog.
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
}

TEST_F(PartyScreenTest, Pictures)
{
    RouterView view(routerProvider());
    struct Shot {
        const char* name;
        const char* location;
        bool dark;
        const char* locale;
        int width;
    };
    // The names spell out tab, theme and language. The last one, at 420 px, lies below the 850 px
    // limit and so shows the hub without its frame.
    const Shot shots[] = {
        {"party_hub_customers_light_en", "/party", false, "en", 1366},
        {"party_hub_suppliers_dark_en", "/party?tab=1", true, "en", 1366},
        {"party_hub_banks_light_ur", "/party?tab=banks", false, "ur", 1366},
        {"party_hub_customers_dark_ur_narrow", "/party", true, "ur", 420},
    };
    for (const Shot& s : shots) {
        // Theme and language are set before open(), whose settle() gives the page time to take
        // them up before it is drawn.
        useTheme(s.dark);
        test::run(localeProvider().setLocale(QString::fromLatin1(s.locale)));
        PartyScreen* screen = open(view, s.location, s.width, 768);
        ASSERT_TRUE(screen);
        test::expectSoundLayout(s.name, view);
        test::renderPng(view, s.name, s.width, 768);
    }
    // The chooser's picture is named light and English, so the settings left by the last shot are
    // undone first.
    test::run(localeProvider().setLocale(QStringLiteral("en")));
    useTheme(false);
    PartyScreen* screen = open(view, "/party");
    screen->openReportChooser();
    auto* chooser = openSheet<PartyPdfSettingsSheet>();
    ASSERT_TRUE(chooser);
    // A fixed start date keeps that field of the picture the same from run to run.
    chooser->setFromDate(QDate(2026, 3, 1));
    test::expectSoundLayout("party_report_chooser_light_en", *chooser->window());
    // The sheet's own window is drawn, not the hub's view.
    test::renderPng(*chooser->window(), "party_report_chooser_light_en", 1366, 768);
    // The chooser is closed and settled while the hub it belongs to is still alive.
    chooser->reject();
    test::settle();
}

} // namespace
} // namespace tv
