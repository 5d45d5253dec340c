// The desktop frame as the owner meets it: where it shows, where its sidebar leads, the account
// menu, the business sheet, the drawer's backup, the search and a scanner typing into any page.
#include "app_main.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/providers/device_permission_notifier.h"
#include "core/providers/signed_in_user_notifier.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/placeholder_page.h"
#include "core/widgets/router_view.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/state/auth_notifier.h"
#include "features/business/state/business_notifier.h"
#include "features/shell/screens/search_results_model.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/shell/screens/search_screen.h"
#include "features/printer/services/receipt_qr_helper.h"
#include "features/shell/services/scan_catalog.h"
#include "features/shell/state/search_feed_entries.h"
#include "features/shell/state/search_sources.h"
#include "features/shell/widgets/app_drawer.h"
#include "features/shell/widgets/business_edit_dialog.h"
#include "features/shell/widgets/business_selection_sheet.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "features/shell/widgets/coming_later_page.h"
#include "features/shell/widgets/desktop_header.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/shell/widgets/desktop_sidebar.h"
#include "features/shell/widgets/sidebar_entry_button.h"
#include "core/theme/theme_notifier.h"
#include "l10n/app_locale.h"
#include "l10n/locale_notifier.h"
#include "support/ledger_listed.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "support/render_png.h"
#include "support/test_app.h"
#include "talvoro_app.h"
#include "ui/features/layout_faults.h"

#include <QtCore/QUuid>
#include <QtCore/QVariantAnimation>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// A catalogue of one product and one bill, standing in for the product and POS stores.
class FakeCatalog final : public ScanCatalog {
public:
    // Constant answers: the catalogue has its products from the start, and findBusiness() below
    // finishes at once because there is no store to look in. A test can therefore scan without
    // loading stock first.
    bool hasProducts() const override { return true; }
    QCoro::Task<> findBusiness() override { co_return; }
    // Codes match whole and exactly. Anything else, such as ZZ-404 or #INV-1042, gives nullopt,
    // which is how the scan tests reach the bill and the not-found outcomes.
    std::optional<ScannedProduct> resolveScannedCode(const QString& code) const override
    {
        if (code == QLatin1String("8964000123456") || code == QLatin1String("INV-7"))
            return ScannedProduct{"p1", "Sugar 1kg", {}};
        // A name made of markup, so TypedNamesShowAsTypedNeverAsMarkup can see whether the snack
        // bar would read it as rich text.
        if (code == QLatin1String("8964000999999"))
            return ScannedProduct{"p2", "<u>Rice</u> <img src=x>", {}};
        return std::nullopt;
    }
    // Notes the call instead of filling a cart and reports success. The message argument is never
    // written, so a caller sees no failure text from here.
    bool addToCart(const ScannedProduct& p, double quantity, QString*) override
    {
        added.append({p.name, quantity});
        return true;
    }
    // The one bill is built anew for each call, and the real ReceiptQrHelper decides whether the
    // code names it. With "#INV-1042" it answers the bill INV-1042; with "ZZ-404" it answers none.
    QCoro::Task<std::optional<InvoiceModel>> billForSlip(QString code) override
    {
        InvoiceModel bill;
        bill.id = "i1";
        bill.invoiceNumber = "INV-1042";
        bill.totalAmount = Money::fromRupees(1250);
        co_return ReceiptQrHelper().findMatchingInvoice(code, {bill});
    }
    // What addToCart() was given, in the order of the scans: product name and quantity. Tests read
    // it to tell a scan that reached the cart from one that did not.
    QList<std::pair<QString, double>> added;
};

// One catalogue for the whole test program, built on first use. What it recorded outlives a test,
// which is why SetUp() empties its list.
FakeCatalog& fakeCatalog()
{
    static FakeCatalog c;
    return c;
}

// Tests run in one of two ways: framedPage() builds a single page standing alone, while startApp()
// builds the whole application, whose own view follows the router. With a page alone, a change of
// route moves the router but leaves the page on show.
class DesktopFrameTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The clock is a member of the fixture and the global holds its address, so TearDown() has
        // to put the global back to null before the fixture is destroyed.
        Clock::setInstance(&clock);
        registerPages();
        DesktopLayoutScaffold::setMultiDeviceOpener({}); // the application's opener; each test sets its own
        KitTheme::apply(isDarkProvider()); // the look the root view gives every page
        fakeCatalog().added.clear();
        // The factory ignores the scope it is handed and gives the shared fake, so pages built
        // after this line resolve their scans against it.
        ScanCatalog::install([](ProviderScope&) -> ScanCatalog& { return fakeCatalog(); });
        // Without this, a check of lastText() could be met by a message an earlier test left
        // behind.
        SnackBar::clearLast();
    }
    void TearDown() override
    {
        ScanCatalog::install(nullptr);
        DesktopLayoutScaffold::setMultiDeviceOpener({});
        // The widgets go before the clock is taken away and before the base closes down, so
        // nothing still on screen outlives what it was built on.
        page.reset();
        root.reset();
        // The layout direction belongs to the whole process. A test that chose Urdu could
        // otherwise leave the next one mirrored.
        qApp->setLayoutDirection(Qt::LeftToRight);
        Clock::setInstance(nullptr);
        AppTest::TearDown();
    }
    // Every routed page is built now; the centre's route stands in as a page still to come.
    static void standInForTheCentre()
    {
        // Registers the name again with a maker that gives the placeholder. It has to run before
        // framedPage() asks for the page, since the registry's entry is read when the page is
        // created.
        PageRegistry::instance().add("NotificationCenterScreen",
                                     [](const QVariantMap& a) { return PageRegistry::instance().createPlaceholder("NotificationCenterScreen", a); });
    }
    // The page a route shows, built and shown at that size.
    DesktopLayoutScaffold& framedPage(const char* pageName, int width = 1366, int height = 768, QVariantMap args = {})
    {
        // The new page is built while the previous one still exists, and the old one is deleted
        // right after. Pointers and references taken from an earlier framedPage() are therefore
        // dead once this returns; copy values out first.
        page.reset(PageRegistry::instance().create(QString::fromLatin1(pageName), args));
        page->resize(width, height);
        page->show();
        test::settle();
        auto* scaffold = page->findChild<DesktopLayoutScaffold*>();
        EXPECT_TRUE(scaffold);
        return *scaffold;
    }
    void scan(const QString& code)
    {
        // The keys go where a keyboard's would: to the focused widget, or to the page when nothing
        // has the focus. The target is picked once, so the closing Return reaches the same widget
        // as the code even if the focus has moved meanwhile.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : page.get();
        QTest::keyClicks(target, code);
        QTest::keyClick(target, Qt::Key_Return);
        test::settle();
    }
    // Until the sidebar's highlight has faded to the page on show.
    static void waitForHighlight(QWidget& app)
    {
        // The sidebars are looked up again at each poll, because a change of page can bring a new
        // one and drop the old. With no sidebar at all the condition holds at once.
        EXPECT_TRUE(test::waitUntil([&] {
            const auto frames = app.findChildren<DesktopSidebar*>();
            return std::none_of(frames.begin(), frames.end(), [](const DesktopSidebar* s) { return s->isAnimating(); });
        }));
    }
    TalvoroApp& startApp(int width, int height)
    {
        // As with framedPage(), a window still held here would live until the new one is built, so
        // a test that starts the application twice resets root first.
        root = std::make_unique<TalvoroApp>();
        root->resize(width, height);
        root->show();
        return *root;
    }

    // Declared ahead of the widgets, so it is destroyed after them: members go in reverse order.
    test::FakeClock clock;
    std::unique_ptr<QWidget> page;
    std::unique_ptr<TalvoroApp> root;
};

// Checks both sides of the limit on one page by resizing it: 849 pixels gives the bare page, 850
// the frame. This also shows that the frame follows a resize and is not settled once when the page
// is built.
TEST_F(DesktopFrameTest, TheFrameShowsFrom850PixelsAndNeverOnACashierDevice)
{
    standInForTheCentre();
    auto& frame = framedPage("NotificationCenterScreen", 849);
    auto* body = page->findChild<ComingLaterPage*>();
    ASSERT_TRUE(body);
    EXPECT_FALSE(frame.isFramed());
    EXPECT_FALSE(frame.sidebar()->isVisible());
    EXPECT_TRUE(body->ownBar()->isVisible()) << "the bare page keeps a bar of its own";
    EXPECT_FALSE(body->leadingGoesBack()) << "nothing to go back to: the arrow opens the drawer instead";

    page->resize(850, 768);
    test::settle();
    EXPECT_TRUE(frame.isFramed());
    EXPECT_TRUE(frame.sidebar()->isVisible());
    EXPECT_TRUE(frame.header()->isVisible());
    // The page's own bar and the frame's header take turns: the bar goes when the header comes, so
    // the title is not shown twice.
    EXPECT_FALSE(body->ownBar()->isVisible());
    EXPECT_EQ(frame.header()->titleLabel()->text(), "Notifications");
    EXPECT_EQ(body->findChild<QLabel*>("comingLaterNote")->text(), "Coming in a later version");
    EXPECT_TRUE(frame.capturesScans());

    // A copy of the state is changed and handed back whole, so the fields not named here keep
    // their values.
    DevicePermissionState cashier = devicePermissionProvider().state();
    cashier.isOwner = false;
    cashier.role = "cashier";
    devicePermissionProvider().setState(cashier);
    // At 1366 pixels the width alone would give the frame, so its absence below comes from the
    // cashier role.
    page->resize(1366, 768);
    test::settle();
    EXPECT_FALSE(frame.isFramed());
    EXPECT_FALSE(frame.capturesScans()) << "no barcode capture without the frame";
}

TEST_F(DesktopFrameTest, SidebarEntriesGoToTheirRoutesAndTheLitOneStays)
{
    // The router is set before the page is built, so that the page and the location agree on which
    // entry is lit.
    routerProvider().go("/customers");
    auto& frame = framedPage("CustomerListScreen");
    QPushButton* customers = frame.sidebar()->entryButton("Customers");
    ASSERT_TRUE(customers);
    EXPECT_TRUE(customers->property("tvHighlighted").toBool());
    // The route is compared whole, query included: "Banks / Accounts" has to arrive at its tab and
    // not merely at /party.
    const struct {
        const char* label;
        const char* route;
    } rows[] = {{"Stock Book", "/inventory"}, {"Banks / Accounts", "/party?tab=banks"}, {"Backup", "/backup"}, {"Help & Support", "/help-support"}};
    for (const auto& r : rows) {
        // Back to the same start for each row, so a click that did nothing leaves /customers
        // behind and fails the comparison instead of passing on the previous row's route.
        routerProvider().go("/customers");
        QPushButton* b = frame.sidebar()->entryButton(r.label);
        ASSERT_TRUE(b) << r.label;
        b->click();
        EXPECT_EQ(routerProvider().location(), r.route) << r.label;
    }
    // The query is a marker. Had the click navigated, the location would have become the entry's
    // plain route and "from=here" would be gone.
    routerProvider().go("/customers?from=here");
    customers->click();
    EXPECT_EQ(routerProvider().location(), "/customers?from=here") << "the page on show is not opened again";
}

// Each page has its own sidebar; the user's place in a long list stays where it was left.
TEST_F(DesktopFrameTest, TheSidebarKeepsItsScrollPlaceFromPageToPage)
{
    // Gives null when the sidebar has no scroll area, so a missing one fails an assertion in the
    // test.
    auto scrollOf = [](DesktopLayoutScaffold& frame) {
        auto* area = frame.sidebar()->findChild<QScrollArea*>("sidebarScroll");
        return area ? area->verticalScrollBar() : nullptr;
    };
    QScrollBar* first = scrollOf(framedPage("CustomerListScreen", 1366, 500));
    ASSERT_TRUE(first);
    // A guard for the test itself: if everything fitted, the maximum would be 0 and the comparison
    // of places below would pass without proving anything.
    ASSERT_GT(first->maximum(), 0) << "a short window scrolls the sidebar";
    first->setValue(first->maximum());
    // Kept as a number because the next framedPage() deletes the page that owns this scroll bar.
    const int place = first->value();

    QScrollBar* next = scrollOf(framedPage("CustomerListScreen", 1366, 500));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->value(), place) << "the next page's sidebar opens where the last one was left";
    // Scrolling back to the top and opening a third page shows that the last place is carried
    // over, not the furthest one reached.
    next->setValue(0);
    EXPECT_EQ(scrollOf(framedPage("CustomerListScreen", 1366, 500))->value(), 0);
}

// Two things are told apart here: the tvHighlighted property, which flips at once, and
// highlight(), which runs between 0 and 1 with the animation.
TEST_F(DesktopFrameTest, TheHighlightFadesFromTheEntryOnShowToTheNewOne)
{
    auto& frame = framedPage("CustomerListScreen");
    // Looked up by label at each use. A missing entry stays null through the cast, so the
    // assertion below catches it.
    auto entry = [&frame](const char* label) { return static_cast<SidebarEntryButton*>(frame.sidebar()->entryButton(label)); };
    ASSERT_TRUE(entry("Customers"));
    EXPECT_FALSE(frame.sidebar()->isAnimating()) << "the first frame shows its highlight at once";
    EXPECT_EQ(entry("Customers")->highlight(), 1.0);

    // The route is set on the frame itself, so the same sidebar lives on and can fade from one
    // entry to the other.
    frame.setCurrentRoute("/inventory");
    EXPECT_TRUE(entry("Stock Book")->property("tvHighlighted").toBool()) << "the entry knows at once";
    EXPECT_FALSE(entry("Customers")->property("tvHighlighted").toBool());
    ASSERT_TRUE(frame.sidebar()->isAnimating());
    // Held halfway, both entries show part of the look.
    for (SidebarEntryButton* b : {entry("Stock Book"), entry("Customers")}) {
        // Paused before the time is set, so the animation stands still at half its length however
        // slow the machine is. The checks ask for a value strictly between 0 and 1 and not for
        // 0.5, so they do not depend on the easing curve.
        b->highlightAnimation()->pause();
        b->highlightAnimation()->setCurrentTime(SidebarEntryButton::kHighlightMs / 2);
    }
    EXPECT_GT(entry("Stock Book")->highlight(), 0.0);
    EXPECT_LT(entry("Stock Book")->highlight(), 1.0);
    EXPECT_GT(entry("Customers")->highlight(), 0.0);
    EXPECT_LT(entry("Customers")->highlight(), 1.0);
    test::expectSoundLayout("sidebar_highlight_midway", *page);
    test::renderPng(*page, "sidebar_highlight_midway", 1366, 768);
    // A paused animation does not end by itself. Both must run again or the wait for the end of
    // the fade would time out.
    for (SidebarEntryButton* b : {entry("Stock Book"), entry("Customers")})
        b->highlightAnimation()->resume();
    ASSERT_TRUE(test::waitUntil([&] { return !frame.sidebar()->isAnimating(); }));
    EXPECT_EQ(entry("Stock Book")->highlight(), 1.0);
    EXPECT_EQ(entry("Customers")->highlight(), 0.0);
    test::expectSoundLayout("sidebar_highlight_end", *page);
    test::renderPng(*page, "sidebar_highlight_end", 1366, 768);

    // Serves two checks: the counter's route switches the capture off, and it leaves POS Billing
    // as the lit entry, from which the next page's sidebar is expected to start.
    frame.setCurrentRoute("/pos");
    EXPECT_FALSE(frame.capturesScans()) << "the counter reads the scanner itself";

    // The next page's sidebar starts where this one ended and fades to its own entry.
    auto& next = framedPage("CashBookScreen");
    auto* cash = static_cast<SidebarEntryButton*>(next.sidebar()->entryButton("Cash Book"));
    auto* pos = static_cast<SidebarEntryButton*>(next.sidebar()->entryButton("POS Billing"));
    ASSERT_TRUE(cash && pos);
    EXPECT_TRUE(cash->property("tvHighlighted").toBool());
    // A sidebar just built would have nothing to fade from on its own. That it is animating shows
    // the lit entry was carried over from the page before.
    EXPECT_TRUE(next.sidebar()->isAnimating());
    ASSERT_TRUE(test::waitUntil([&] { return !next.sidebar()->isAnimating(); }));
    EXPECT_EQ(cash->highlight(), 1.0);
    EXPECT_EQ(pos->highlight(), 0.0);
}

TEST_F(DesktopFrameTest, ANonOwnerSeesNeitherOwnerEntriesNorASwitchableCard)
{
    auto& frame = framedPage("CustomerListScreen");
    // SetUp() cleared the opener, so the entry is missing here whatever the role is.
    EXPECT_FALSE(frame.sidebar()->entryButton("Multi-Device Sync")) << "hidden while no sheet can open";
    // With an opener in place, the entry's absence in the loop below can be laid to the role and
    // no longer to the missing sheet.
    DesktopLayoutScaffold::setMultiDeviceOpener([](QWidget*) {});
    DevicePermissionState editor = devicePermissionProvider().state();
    editor.isOwner = false;
    editor.role = "editor";
    editor.permissionLevel = 3;
    devicePermissionProvider().setState(editor);
    for (const char* hidden : {"Cashier Hub", "Multi-Device Sync", "Backup"})
        EXPECT_FALSE(frame.sidebar()->entryButton(hidden)) << hidden;
    EXPECT_EQ(frame.sidebar()->businessCardSubtitle()->text(), "Role: Editor");
    // The account menu offers Multi-Device to every device that sees the frame.
    // Backups are the owner's, as in the sidebar.
    const auto offered = [&frame] {
        // Collects the ids of the entries on offer, in menu order. Entries that carry no data are
        // passed over, and a hidden action does not count. An action's visibility is its own
        // property, so the list can be read after the menu has closed.
        QStringList values;
        for (QAction* a : frame.header()->accountMenu()->actions())
            if (a->data().isValid() && a->isVisible())
                values << a->data().toString();
        return values;
    };
    // The menu is opened anew after each change of role, so that what is read belongs to the
    // current state, and closed at once so that the popup does not hold the input.
    frame.header()->openAccountMenu();
    frame.header()->accountMenu()->hide();
    EXPECT_EQ(offered(), (QStringList{"edit_profile", "multi_device", "switch_biz", "settings", "logout"}));
    // Only the owner flag changes; the role stays "editor" and the level 3. The "backup" entry
    // that appears is therefore tied to ownership and not to the role's name.
    editor.isOwner = true;
    devicePermissionProvider().setState(editor);
    frame.header()->openAccountMenu();
    frame.header()->accountMenu()->hide();
    EXPECT_EQ(offered(), (QStringList{"edit_profile", "multi_device", "switch_biz", "settings", "backup", "logout"}));
}

// The language is chosen in the running app, from the account menu; the choice is remembered.
TEST_F(DesktopFrameTest, TheAccountMenuChoosesTheLanguage)
{
    // Takes the menu from the frame it is handed. Each framedPage() deletes the earlier page with
    // its menu, so the pointer is good only until the next one is built.
    const auto languageMenu = [this](DesktopLayoutScaffold& frame) {
        QMenu* menu = frame.header()->accountMenu()->findChild<QMenu*>("languageMenu");
        EXPECT_TRUE(menu);
        return menu;
    };
    struct Case {
        const char* name;
        const char* stored;
        const char* menuTitle; // the entry's own name once the pages are built again
    };
    // Each case picks another language than the one before it, so each trigger is a real change.
    // The third column is read after the change, in the language just chosen.
    const Case cases[] = {{"اردو (Urdu)", "ur", "زبان"}, {"Roman Urdu", "ur_roman", "Zubaan"}, {"English", "en", "Language"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        QMenu* menu = languageMenu(framedPage("DashboardScreen"));
        ASSERT_TRUE(menu);
        QStringList names;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            names << a->text();
            // Found by its text, which works in each round because the three names are the same
            // whatever language the application is in.
            if (a->text() == QString::fromUtf8(c.name))
                chosen = a;
        }
        EXPECT_EQ(names, (QStringList{"English", QStringLiteral("اردو (Urdu)"), "Roman Urdu"})) << "each named so its readers find it";
        ASSERT_TRUE(chosen);
        chosen->trigger();
        // The choice takes effect asynchronously. The state is awaited first and the events are
        // then let through, before the stored code and the message are read.
        ASSERT_TRUE(test::waitUntil([&] { return codeOf(localeProvider().state()) == QLatin1String(c.stored); }));
        test::settle();
        EXPECT_EQ(test::fakeSecureStorage().values.value("selected_language_code"), c.stored);
        // Only the end is compared: the words before the language's name may themselves be
        // translated.
        EXPECT_TRUE(SnackBar::lastText().endsWith(QString::fromUtf8(c.name))) << SnackBar::lastText().toStdString();
        QMenu* rebuilt = languageMenu(framedPage("DashboardScreen"));
        ASSERT_TRUE(rebuilt);
        EXPECT_EQ(rebuilt->title(), QString::fromUtf8(c.menuTitle));
        // Compares both ways, so it fails when the chosen language is unticked and also when
        // another one is ticked.
        for (QAction* a : rebuilt->actions())
            EXPECT_EQ(a->isChecked(), a->data() == QLatin1String(c.stored)) << a->text().toStdString();
    }
}

TEST_F(DesktopFrameTest, TheHeaderGreetsWhoIsSignedIn)
{
    auto& frame = framedPage("DashboardScreen");
    // Nobody has been published as signed in yet, so the header falls back to a general name.
    EXPECT_TRUE(frame.header()->titleLabel()->text().startsWith("Welcome Back, Business Owner"));
    signedInUserProvider().publish(SignedInUser{"u1", "", "03001234567", "sana@shop.pk"});
    EXPECT_TRUE(frame.header()->titleLabel()->text().startsWith("Welcome Back, sana")) << "the e-mail's name part";
    EXPECT_EQ(frame.header()->subtitleLabel()->text(), "Talvoro") << "no business yet";

    // The starting look is read and not assumed. If it was dark, the click makes it light, and the
    // tip has to offer dark again: it names the look a further click would bring.
    const bool dark = isDarkProvider();
    frame.header()->themeButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return isDarkProvider() != dark; }));
    EXPECT_EQ(frame.header()->themeButton()->toolTip(), dark ? "Switch to Dark Mode" : "Switch to Light Mode");
}

TEST_F(DesktopFrameTest, LogoutAsksAndOnlyAYesSignsOut)
{
    auto& auth = authProvider();
    // The provider loads its own state at start. Setting a session before that has ended could see
    // it overwritten.
    ASSERT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
    const UserProfile owner{.id = "7d0f3c2e-1b7a-4f51-9a0e-3c1d2b4a5e6f", .fullName = "Sana Tariq", .email = "sana@shop.pk"};
    auth.setState(AuthState{}.copyWith({.isAuthenticated = true, .currentUser = owner}));
    routerProvider().go("/settings");
    auto& frame = framedPage("SettingsScreen");
    // Goes through the whole dialogue once: finds the entry by its id, opens the question and
    // presses the named button.
    const auto answer = [&](const char* button) {
        QAction* logout = nullptr;
        for (QAction* a : frame.header()->accountMenu()->actions())
            if (a->data() == "logout")
                logout = a;
        ASSERT_TRUE(logout);
        logout->trigger();
        test::settle();
        auto* dialog = page->findChild<QDialog*>("logoutDialog");
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->findChild<QLabel*>() != nullptr);
        dialog->findChild<QPushButton*>(button)->click();
        // The dialog may be deleted as it closes, so it is looked up by name again instead of
        // through the old pointer. Gone and merely hidden both count as closed.
        ASSERT_TRUE(test::waitUntil([&] { return !page->findChild<QDialog*>("logoutDialog") || !page->findChild<QDialog*>("logoutDialog")->isVisible(); }));
        test::settle();
    };
    // Cancel comes first, because the yes ends the session that the second half of the test still
    // needs.
    answer("logoutCancelButton");
    EXPECT_TRUE(authProvider().state().currentUser) << "Cancel keeps the session";
    EXPECT_EQ(routerProvider().location(), "/settings");
    answer("logoutConfirmButton");
    // Signing out finishes later than the dialog closes, so the route is awaited before the
    // session is checked.
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/login"; }));
    EXPECT_FALSE(authProvider().state().currentUser);
}

TEST_F(DesktopFrameTest, LogoutWithUnsentChangesSaysHowManyAndNeverDropsThem)
{
    auto& auth = authProvider();
    ASSERT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
    const UserProfile owner{.id = "7d0f3c2e-1b7a-4f51-9a0e-3c1d2b4a5e6f", .fullName = "Sana Tariq", .email = "sana@shop.pk"};
    auth.setState(AuthState{}.copyWith({.isAuthenticated = true, .currentUser = owner}));
    // Two local inserts make two changes waiting to be sent, the number the dialog's text and the
    // final count are held to.
    for (const char* name : {"Ali", "Khalid"})
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(
            "customers", QUuid::createUuid().toString(QUuid::WithoutBraces), QVariantMap{{"business_id", "b1"}, {"name", name}, {"phone_number", "0300"}})));
    routerProvider().go("/settings");
    auto& frame = framedPage("SettingsScreen");
    for (QAction* a : frame.header()->accountMenu()->actions())
        if (a->data() == "logout")
            a->trigger();
    // Returns the dialog of that name that is on show. A closed one can still be a child of the
    // page, and a second of the same name may have opened, so the first match alone would not do.
    const auto shown = [&](const char* name) -> QDialog* {
        for (auto* d : page->findChildren<QDialog*>(name))
            if (d->isVisible())
                return d;
        return nullptr;
    };
    ASSERT_TRUE(test::waitUntil([&] { return shown("logoutDialog"); }));
    EXPECT_EQ(shown("logoutDialog")->findChild<QLabel*>("logoutText")->text(), "Are you sure you want to logout from this device?");
    shown("logoutDialog")->findChild<QPushButton*>("logoutConfirmButton")->click();
    // No server to send them to: the count is named, and only syncing or staying are offered.
    ASSERT_TRUE(test::waitUntil([&] { return shown("unsyncedLogoutDialog"); }));
    QDialog* dialog = shown("unsyncedLogoutDialog");
    EXPECT_EQ(dialog->findChild<QLabel*>("unsyncedLogoutText")->text(),
              "2 changes have not been synced yet. Sync them before you logout, so they are not lost.");
    // Sorted before comparing, since the order in which children are found follows how the dialog
    // was built. The full list is compared, so an extra button that would log out regardless fails
    // here.
    QStringList buttons;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        buttons << b->text();
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Cancel", "Sync now"}));
    dialog->findChild<QPushButton*>("unsyncedSyncNowButton")->click();
    // The failed sync brings a new dialog under the same name. The comparison with the old pointer
    // is what tells it from the one just answered.
    ASSERT_TRUE(test::waitUntil([&] { return shown("unsyncedLogoutDialog") && shown("unsyncedLogoutDialog") != dialog; }));
    dialog = shown("unsyncedLogoutDialog");
    EXPECT_TRUE(dialog->findChild<QLabel*>("unsyncedLogoutText")->text().endsWith("The last sync did not finish. Check the connection and try again."));
    dialog->findChild<QPushButton*>("unsyncedCancelButton")->click();
    ASSERT_TRUE(test::waitUntil([&] { return !shown("unsyncedLogoutDialog"); }));
    test::settle();
    EXPECT_TRUE(authProvider().state().currentUser);
    EXPECT_EQ(routerProvider().location(), "/settings");
    // Checks the queue and the table separately: the changes must still be waiting to be sent, and
    // the rows themselves must still be in the database.
    EXPECT_EQ(SyncEngine::instance().unsyncedCount(), 2);
    EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM customers").toInt(), 2) << "the rows are still here";
}

TEST_F(DesktopFrameTest, AScannedProductGoesToTheCartAndThePosCounterOpens)
{
    routerProvider().go("/customers");
    framedPage("CustomerListScreen");
    // With the focus on the page itself the keys do not land in some field of it, where they would
    // be taken as typing.
    page->setFocus();
    // The number before the star is the quantity: "3*8964000123456" is expected to look up
    // 8964000123456 and to add 3 of Sugar 1kg in a single call.
    scan("3*8964000123456");
    ASSERT_EQ(fakeCatalog().added.size(), 1);
    EXPECT_EQ(fakeCatalog().added[0], (std::pair<QString, double>{"Sugar 1kg", 3}));
    EXPECT_EQ(routerProvider().location(), "/pos");
    EXPECT_EQ(SnackBar::lastText(), "Scanned Sugar 1kg — Added to POS Cart!");
}

// Three scans that must not fill the cart: a code nobody knows, a bill's number, and a product's
// code typed into a text field.
TEST_F(DesktopFrameTest, UnknownCodesAndBillsAndTypingInFields)
{
    routerProvider().go("/customers");
    framedPage("CustomerListScreen");
    page->setFocus();
    scan("ZZ-404");
    EXPECT_EQ(SnackBar::lastText(), "Scanned \"ZZ-404\" — not found in Stock Book or Bill Book.");
    EXPECT_EQ(routerProvider().location(), "/customers") << "the user stays where they are";
    // The bar may be missing, and then the assertion below fails instead of the lookup crashing.
    auto* add = SnackBar::current() ? SnackBar::current()->findChild<QPushButton*>("snackBarAction") : nullptr;
    ASSERT_TRUE(add);
    add->click();
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/inventory/add");
    // The scanned code travels with the route, so the new product's form can start with it.
    EXPECT_EQ(routerProvider().stack().last().extra.toMap().value("initialBarcode"), "ZZ-404");

    // The add button moved the router, so the next scan starts again from a known route and a
    // fresh page.
    routerProvider().go("/customers");
    framedPage("CustomerListScreen");
    page->setFocus();
    scan("#INV-1042");
    // A bill number opens the scanned-slip sheet, whose open action shows the bill.
    QDialog* slip = nullptr;
    // The assignment inside the condition keeps the sheet found by the last poll for the checks
    // below. The search starts from the window, since the sheet need not be a child of the page.
    ASSERT_TRUE(test::waitUntil([&] { return (slip = page->window()->findChild<QDialog*>("scannedSlipSheet")) != nullptr; }));
    EXPECT_EQ(slip->findChild<QLabel*>("slipVerdict")->text(), "Matched Bill Record in Bill Book");
    EXPECT_TRUE(fakeCatalog().added.isEmpty());
    auto* openBill = slip->findChild<QPushButton*>("slipOpenButton");
    ASSERT_TRUE(openBill);
    openBill->click();
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/bill_preview"; }));
    EXPECT_EQ(routerProvider().stack().last().extra.toMap().value("billNo"), "INV-1042");
    EXPECT_EQ(routerProvider().stack().last().extra.toMap().value("isExistingInvoice"), true);

    // With the keys in a text field they are the user's.
    standInForTheCentre();
    routerProvider().go("/notifications");
    framedPage("NotificationCenterScreen");
    // The field is placed inside the framed page, where the frame would otherwise take the scan.
    auto* field = new QLineEdit(page->findChild<ComingLaterPage*>());
    field->show();
    field->setFocus();
    SnackBar::clearLast();
    // A product the catalogue knows, so an empty cart means the capture stood aside and not that
    // the code was unknown.
    scan("8964000123456");
    EXPECT_TRUE(fakeCatalog().added.isEmpty());
    EXPECT_EQ(field->text(), "8964000123456");
}

TEST_F(DesktopFrameTest, PagesThatReadTheScannerThemselvesHaveNoCapture)
{
    for (const char* name : {"POSBillingScreen", "BillBookScreen", "BarcodeStudioScreen"}) {
        auto& frame = framedPage(name);
        // The frame is there at this width, so the missing capture below is due to the page and
        // not to a missing frame.
        EXPECT_TRUE(frame.isFramed()) << name;
        EXPECT_FALSE(frame.capturesScans()) << name;
        page->setFocus();
        // Scanned with the focus on the page and a known code: with a capture in place this would
        // have reached the cart, as in the test of the scanned product.
        scan("8964000123456");
        EXPECT_TRUE(fakeCatalog().added.isEmpty()) << name;
    }
}

TEST_F(DesktopFrameTest, TypedNamesShowAsTypedNeverAsMarkup)
{
    // Every shown label that holds the name reads it as plain text; at least one shows it.
    const auto expectShownAsTyped = [](QWidget& where, const QString& name, const char* what) {
        // Counts the labels that show the name, so a place that shows it nowhere fails instead of
        // passing with nothing checked. The text must hold the name unaltered, and the format must
        // be plain, because a QLabel's default format guesses and would read tags as markup.
        int shown = 0;
        for (QLabel* label : where.window()->findChildren<QLabel*>()) {
            if (!label->isVisible() || !label->text().contains(name))
                continue;
            ++shown;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << what << ": " << label->objectName().toStdString();
        }
        EXPECT_GT(shown, 0) << what << ": no label shows the name";
    };

    const QString business = QStringLiteral("<b>Ali</b> Store");
    ASSERT_TRUE(test::run(businessProvider().addBusiness({.name = business})));
    ASSERT_TRUE(test::run(businessProvider().addBusiness({.name = "Khalid Traders"})));
    test::run(businessProvider().loadBusinesses());
    const QList<Business> list = businessProvider().state().businesses;
    // The order of the list is not relied on: whichever of the two has the marked-up name is
    // taken.
    const Business shop = list[0].name == business ? list[0] : list[1];
    // Made active so that the sidebar's card shows this name. The customers load again for the
    // business, which is why the next line waits before one is added.
    test::run(businessProvider().switchBusiness(shop.id));
    ASSERT_TRUE(test::waitUntil([] { return !customersProvider().state().isLoading(); }));
    const QString customer = QStringLiteral("<img src=x> Khalid");
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = customer, .phone = "0300-1234567"})));
    // Just one customer has been added to this business, so the first is the one with the
    // marked-up name.
    const QString customerId = *customersProvider().state().listOrEmpty().first().id;

    framedPage("CustomerListScreen");
    expectShownAsTyped(*page, business, "the sidebar's business");
    auto* sheet = BusinessSelectionSheet::show(page.get());
    // The sheet may delete itself when it closes. The QPointer then turns null, so the later
    // checks do not touch a dead widget.
    QPointer<BusinessSelectionSheet> alive(sheet);
    ASSERT_TRUE(test::waitUntil([&] { return alive && alive->tiles().size() == 2; }));
    expectShownAsTyped(*sheet, business, "the business sheet");
    sheet->showOptions(shop);
    test::settle();
    auto* options = page->findChild<QDialog*>("businessOptionsSheet");
    ASSERT_TRUE(options);
    options->findChild<QPushButton*>("deleteBusinessOption")->click();
    test::settle();
    auto* confirm = page->findChild<QDialog*>("deleteBusinessDialog");
    ASSERT_TRUE(confirm);
    expectShownAsTyped(*confirm, business, "the delete confirmation");
    // Answered with no, so the business stays and its name can still be shown by the pages that
    // follow.
    confirm->reject();
    test::settle();
    // The sheet is closed before the scan, so that the keys go to the page and not to a dialog
    // above it.
    if (alive)
        alive->reject();
    test::settle();

    page->setFocus();
    scan("8964000999999");
    ASSERT_TRUE(SnackBar::current());
    expectShownAsTyped(*SnackBar::current(), "<u>Rice</u> <img src=x>", "a scanned product");
    SnackBar::dismiss();

    // Built directly and not through framedPage(), which would also demand a frame of the page.
    // The customer's id is passed as the route would pass it.
    page.reset(PageRegistry::instance().create("CustomerDetailScreen", {{"customerId", customerId}}));
    ASSERT_TRUE(page);
    page->resize(1366, 768);
    page->show();
    test::settle();
    expectShownAsTyped(*page, customer, "the customer's ledger");
}

TEST_F(DesktopFrameTest, TheBusinessSheetSwitchesTheActiveBusiness)
{
    ASSERT_TRUE(test::run(businessProvider().addBusiness({.name = "Corner Store"})));
    ASSERT_TRUE(test::run(businessProvider().addBusiness({.name = "Khalid Traders"})));
    test::run(businessProvider().loadBusinesses());
    const QList<Business> list = businessProvider().state().businesses;
    ASSERT_EQ(list.size(), 2);
    framedPage("CustomerListScreen");
    auto* sheet = BusinessSelectionSheet::show(page.get());
    QPointer<BusinessSelectionSheet> alive(sheet);
    // The tiles arrive after the sheet opens. Waiting for both makes the picture and the choice
    // below work on the full list.
    ASSERT_TRUE(test::waitUntil([&] { return alive && alive->tiles().size() == 2; }));
    test::expectSoundLayout("business_sheet", *page);
    test::renderPng(*page, "business_sheet", 1366, 768);
    sheet->showOptions(list[0]);
    test::settle();
    auto* options = page->findChild<QDialog*>("businessOptionsSheet");
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->findChild<QPushButton*>("deleteBusinessOption")) << "two businesses: one may go";
    test::expectSoundLayout("business_options", *page);
    test::renderPng(*page, "business_options", 1366, 768);
    options->reject();
    test::settle();
    // Takes the business that is not active, whichever that is, so the switch is a real change and
    // the checks after it cannot pass by standing still.
    const Business other = list[0].id == businessProvider().state().activeBusinessId ? list[1] : list[0];
    test::run(sheet->chooseBusiness(other.id));
    EXPECT_EQ(businessProvider().state().activeBusinessId, other.id);
    // Checked in two places: the state the pages read, and the id the business service answers
    // with.
    EXPECT_EQ(test::run(BusinessService::instance().getActiveBusinessId()), other.id);
    EXPECT_TRUE(test::waitUntil([&] { return !alive || !alive->isVisible(); })) << "the sheet closes after the switch";
}

TEST_F(DesktopFrameTest, EditingABusinessNeedsANameAndKeepsTheLogoUnlessRemoved)
{
    ASSERT_TRUE(test::run(businessProvider().addBusiness({.name = "Corner Store", .address = "Anarkali"})));
    test::run(businessProvider().loadBusinesses());
    const Business shop = businessProvider().state().businesses.first();
    framedPage("CustomerListScreen");
    // A QPointer, because a save that succeeds closes the dialog and may delete it, while the test
    // goes on to ask whether it is still there.
    QPointer<BusinessEditDialog> dialog = BusinessEditDialog::show(page.get(), shop);
    test::settle();
    // The business starts with no logo: the button offers an upload and there is nothing to
    // remove.
    EXPECT_EQ(dialog->logoButton()->text(), "Upload Logo");
    EXPECT_FALSE(dialog->removeButton()->isVisible());
    // These bytes only have to be there; no picture is decoded for the check. The choice turns the
    // button into a change, and the removal below must then win over it.
    dialog->choosePicture(QByteArray("\x89PNG-bytes"));
    EXPECT_EQ(dialog->logoButton()->text(), "Change Logo");
    dialog->chooseRemoval();
    EXPECT_FALSE(dialog->hasLogo());
    test::expectSoundLayout("business_edit_dialog", *page);
    test::renderPng(*page, "business_edit_dialog", 1366, 768);

    // Nothing but blanks has to count as no name. The dialog stays open with the store unchanged,
    // so the user can put it right.
    dialog->nameField()->setText("   ");
    test::run(dialog->save());
    ASSERT_TRUE(dialog) << "a blank name saves nothing";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(businessProvider().state().businesses.first().name, "Corner Store");

    // The outer blanks are cut while the inner ones and the ampersand stay: "  Corner Store & Sons
    // " is stored as "Corner Store & Sons".
    dialog->nameField()->setText("  Corner Store & Sons ");
    dialog->phoneField()->setText("03001112223");
    test::run(dialog->save());
    test::settle();
    EXPECT_TRUE(!dialog || !dialog->isVisible()) << "closed once the store took it";
    const Business saved = businessProvider().state().businesses.first();
    EXPECT_EQ(saved.name, "Corner Store & Sons");
    EXPECT_EQ(saved.phone, QString("03001112223"));
    // The address was not touched in the dialog, so the save has to carry the old one over.
    EXPECT_EQ(saved.address, "Anarkali");
    EXPECT_FALSE(saved.logoUrl) << "removal chosen: no logo";
}

TEST_F(DesktopFrameTest, TheDrawerTranslatesItsModulesAndClosesBeforeItActs)
{
    // Chosen before the page and its drawer are built, so their labels are made in Urdu from the
    // start.
    test::run(localeProvider().setLocale("ur"));
    // 600 pixels is below the frame's limit of 850, which gives the phone layout that the drawer
    // belongs to.
    framedPage("CustomerListScreen", 600, 800);
    auto* drawer = AppDrawer::open(page.get());
    test::settle();
    // The rows are found by their English label in any language; what they show must differ from
    // it. A label left untranslated would read the same and fail.
    for (const char* label : {"Party", "Bills", "Settings", "Change Business", "Backup Data", "Rate App", "Share App"}) {
        QPushButton* b = drawer->row(label);
        ASSERT_TRUE(b) << label;
        EXPECT_NE(b->text().trimmed(), QString::fromLatin1(label)) << label << " reads " << b->text().toStdString();
    }
    // Set before the click, because the drawer may be deleted as it closes.
    QPointer<AppDrawer> alive(drawer);
    drawer->row("Change Business")->click();
    test::settle();
    EXPECT_TRUE(!alive || !alive->isVisible()) << "the drawer closed";
    // The sheet belongs to the page and not to the drawer, so it stays when the drawer is gone.
    auto* sheet = page->findChild<BusinessSelectionSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    sheet->reject();
    test::settle();

    // "Bills" goes on top of the page that opened the drawer, so Back returns to it.
    routerProvider().go("/customers");
    AppDrawer::open(page.get())->row("Bills")->click();
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/bill_book");
    EXPECT_TRUE(routerProvider().canPop());
}

TEST_F(DesktopFrameTest, BackupDataSaysWhatReallyHappened)
{
    const QVariantMap row{{"business_id", "b1"}, {"name", "Khalid"}, {"phone_number", "03001112223"}};
    // One row written on the device alone gives one change waiting, hence the singular "1 change"
    // in the message.
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("customers", "c1", row)));
    framedPage("CustomerListScreen", 600, 800);
    // Taken by position, then checked by label: if the entries are reordered, the test stops here
    // instead of running another entry's action.
    const DrawerEntry backup = drawerEntries()[9];
    ASSERT_EQ(backup.label, "Backup Data");
    // Runs the entry's action directly and waits for it to end, so the message read next is the
    // final one.
    test::run(AppDrawer::runEntry(page.get(), backup));
    EXPECT_EQ(SnackBar::lastText(), "Offline: 1 change will sync when you are back online.")
        << "no backend here: nothing was synced, and the drawer says so";
}

TEST_F(DesktopFrameTest, SearchFindsCustomersAndEntriesAsTheUserTypes)
{
    // Handed straight to the search, without the customer store. The entry for c7 below therefore
    // has no customer to name.
    searchSourcesProvider().publishCustomers(QList<SearchCustomer>{{"c1", "Corner Store", "03001234567"}, {"c2", "Ali Raza", "03215550199"}});
    const QDateTime day(QDate(2024, 3, 5), QTime(12, 0));
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction(
        {.amount = Money::fromRupees(50), .customerId = QStringLiteral("c7"), .subType = TransactionSubType::paymentReceived, .date = day})));
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = Money::fromRupees(1500), .customerId = QStringLiteral("c1"),
                                                                 .notes = QStringLiteral("sugar"), .subType = TransactionSubType::creditEntry, .date = day})));
    SearchScreen screen;
    screen.resize(600, 800);
    screen.show();
    EXPECT_EQ(screen.messageText(), "Search Business Registry");
    // "50" meets Ali Raza by his phone, 03215550199, and both entries by their amounts, 1500 and
    // 50. With a heading over each group that makes five rows. Corner Store's 03001234567 does not
    // hold it.
    QTest::keyClicks(screen.field(), "50");
    ASSERT_TRUE(test::waitUntil([&] { return screen.areEntriesCurrent(); }));
    ASSERT_EQ(screen.model()->rowCount(), 5);
    QList<SearchRow> rows;
    for (int i = 0; i < 5; ++i)
        rows.append(screen.model()->rowAt(i));
    EXPECT_EQ(rows[0].title, "Customers");
    EXPECT_EQ(rows[1].title, "Ali Raza");
    EXPECT_EQ(rows[2].title, "Transactions");
    // Both entries carry the same date; the one saved last is expected first.
    EXPECT_EQ(rows[3].trailing, "+Rs. 1500");
    EXPECT_EQ(rows[4].title, "Unknown") << "its customer is not in the list";
    EXPECT_EQ(rows[4].subtitle, "05/03/24") << "no notes: the date";
    test::expectSoundLayout("search_results", screen);
    test::renderPng(screen, "search_results", 600, 800);
    // Row 1 is Ali Raza, as row 0 is the heading, so his own page c2 must open.
    screen.activateRow(1);
    EXPECT_EQ(routerProvider().location(), "/customers/c2");

    screen.field()->clear();
    QTest::keyClicks(screen.field(), "xyz");
    ASSERT_TRUE(test::waitUntil([&] { return screen.areEntriesCurrent(); }));
    EXPECT_EQ(screen.messageText(), "No matches found for \"xyz\"");
    // Clearing brings back the opening prompt at once, with no answer to wait for.
    screen.clearButton()->click();
    EXPECT_EQ(screen.messageText(), "Search Business Registry");
}

// The entries are searched in the file, not in the ledger store's list: an entry stored there by
// another path (a pull) is found, notes with case ignored or the amount in whole rupees, newest
// first and at most the search's limit; the answer for the last text typed is the one shown.
TEST_F(DesktopFrameTest, SearchFindsEntriesInTheFile)
{
    // The ledger has to finish its own load before the rows are written behind its back. Otherwise
    // it could pick them up, and the search would no longer be shown to read the file.
    ASSERT_TRUE(test::waitUntil([] { return test::ledgerListed(); }));
    const QString business = test::run(BusinessService::instance().getActiveBusinessId());
    SqliteConnection& file = OfflineDatabase::instance().connection();
    const QByteArray insert = "INSERT INTO transactions (id, business_id, amount, type, sub_type, notes, transaction_date, _sync_status) "
                              "VALUES (?, ?, ?, 'credit', 'credit_entry', ?, ?, ?)";
    // Twenty rows more than the limit, a minute apart, so the highest number is the newest. With
    // the highest at 219 the limit comes to 200, and rows 0 to 19 are the ones left out.
    for (int i = 0; i < EntrySearchNotifier::kLimit + 20; ++i)
        file.run(insert, {QString("rice-%1").arg(i), business, 10.0, QString("Rice bag %1").arg(i),
                          QDateTime(QDate(2025, 1, 1), QTime(0, 0)).addSecs(i * 60).toUTC().toString(Qt::ISODateWithMs), "synced"});
    file.run(insert, {"ghee", business, 1234.5, "Desi GHEE", "2025-02-01T10:00:00.000Z", "synced"});
    // This row and the next must not be found: one is waiting to be deleted, the other belongs to
    // another business. Both hold "ghee" and are newer than the right match, so either would
    // change the count and take the first place.
    file.run(insert, {"leaving", business, 99.0, "ghee to delete", "2025-02-02T10:00:00.000Z", "pending_delete"});
    file.run(insert, {"elsewhere", "another-business", 99.0, "ghee elsewhere", "2025-02-02T10:00:00.000Z", "synced"});
    ASSERT_FALSE(transactionsProvider().entry("ghee")) << "the fixture: the store's list does not hold it";

    SearchScreen screen;
    struct Row {
        const char* typed;
        // The entries expected without their heading; the list shows one row more, or none at all
        // when nothing is found.
        int entries;          // rows found
        const char* newest;   // the first row's notes
    };
    const Row rows[] = {
        {"ghee", 1, "Desi GHEE"},
        {"1235", 1, "Desi GHEE"}, // Rs 1,234.50 in whole rupees
        {"rice bag", EntrySearchNotifier::kLimit, "Rice bag 219"},
        {"rice bag 7", 11, "Rice bag 79"}, // 7 and 70 to 79
        {"butter", 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        screen.field()->clear();
        // Typed a key at a time: each keystroke asks, and only the last text's answer shows.
        QTest::keyClicks(screen.field(), QString::fromUtf8(r.typed));
        ASSERT_TRUE(test::waitUntil([&] { return screen.areEntriesCurrent(); }));
        // Lets late answers to the earlier keystrokes arrive, so one that wrongly replaced the
        // last answer would show in the checks.
        test::settle();
        const int shown = screen.model()->rowCount();
        // "rice bag" finds 220 rows, is cut to 200 and shows 201 with the heading. "butter" finds
        // none, and then no heading is shown either.
        EXPECT_EQ(shown, r.entries == 0 ? 0 : r.entries + 1);
        if (r.entries > 0)
            EXPECT_EQ(screen.model()->rowAt(1).subtitle, QString::fromUtf8(r.newest));
    }
}

TEST_F(DesktopFrameTest, TheSearchPageFindsWhatTheCustomerAndLedgerStoresHold)
{
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Corner Store", .phone = "03001234567"})));
    const QString corner = *customersProvider().state().listOrEmpty().first().id;
    TransactionNotifier::NewEntry sugar;
    sugar.amount = Money::fromRupees(1500);
    sugar.customerId = corner;
    sugar.notes = QStringLiteral("sugar");
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction(sugar)));

    // The whole application is started here, so the search gets its customers and entries from the
    // stores themselves and not from lists published by the test.
    auto& app = startApp(600, 800);
    routerProvider().go("/search");
    test::settle();
    auto* screen = qobject_cast<SearchScreen*>(app.routerView().currentPage());
    ASSERT_TRUE(screen);
    // The customers are indexed after the page opens. Typing waits for that, so the first answer
    // is made from the full list.
    ASSERT_TRUE(test::waitUntil([&] { return screen->isIndexCurrent(); }));
    QTest::keyClicks(screen->field(), "sugar");
    ASSERT_TRUE(test::waitUntil([&] { return screen->areEntriesCurrent(); }));
    ASSERT_EQ(screen->model()->rowCount(), 2) << "the heading and the entry";
    // The entry is titled with its customer's name, which shows that the two stores were joined by
    // the customer's id. "Corner Store" itself does not match the typed text.
    EXPECT_EQ(screen->model()->rowAt(1).title, "Corner Store");

    // A customer added while the page is open is found without opening it again.
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Sugar Mills", .phone = "03215550199"})));
    // The new customer makes the index out of date. The text is typed again only once it has
    // caught up.
    ASSERT_TRUE(test::waitUntil([&] { return screen->isIndexCurrent(); }));
    screen->field()->clear();
    QTest::keyClicks(screen->field(), "sugar");
    ASSERT_TRUE(test::waitUntil([&] { return screen->areEntriesCurrent(); }));
    EXPECT_EQ(screen->model()->rowCount(), 4) << "both headings, the customer and the entry";

    // An entry saved while the page is open is found by the same text.
    sugar.notes = QStringLiteral("more sugar");
    // The same customer and amount with other notes. The text in the field is left alone, so the
    // fifth row can only come from a search the page started by itself.
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction(sugar)));
    ASSERT_TRUE(test::waitUntil([&] { return screen->model()->rowCount() == 5; })) << "the ledger's change searches the file again";
}

TEST_F(DesktopFrameTest, LongListsAreIndexedOffTheScreenAndThenAnswer)
{
    QList<SearchCustomer> many;
    // Each customer gets a number of eleven digits: 42 is filled up to seven and gives
    // 03000000042.
    for (int i = 0; i < 8000; ++i)
        many.append({QString("c%1").arg(i), QString("Customer %1").arg(i), QString("0300%1").arg(i, 7, 10, QChar('0'))});
    // The one match stands last, behind 8000 others, so it is found only when the list has been
    // indexed to its end.
    many.append({QString("khalid"), QString("Khalid's Ghee"), QString("03219876543")});
    searchSourcesProvider().publishCustomers(many);
    SearchScreen screen;
    ASSERT_TRUE(test::waitUntil([&] { return screen.isIndexCurrent(); }));
    QTest::keyClicks(screen.field(), "ghee");
    ASSERT_TRUE(test::waitUntil([&] { return screen.areEntriesCurrent(); }));
    ASSERT_EQ(screen.model()->rowCount(), 2);
    EXPECT_EQ(screen.model()->rowAt(1).title, "Khalid's Ghee");
}

TEST_F(DesktopFrameTest, Pictures)
{
    // The name and the business are set before the first window, so the header and the sidebar's
    // card have real text in both languages.
    signedInUserProvider().publish(SignedInUser{"u1", "Sana Tariq", "03001234567", "sana@shop.pk"});
    ASSERT_TRUE(test::run(businessProvider().addBusiness({.name = "Corner Store"})));
    test::run(businessProvider().loadBusinesses());
    for (const char* lang : {"en", "ur"}) {
        // The language is chosen before the window is built, so the whole window is made in it,
        // mirrored for Urdu.
        test::run(localeProvider().setLocale(lang));
        auto& app = startApp(1366, 768);
        app.activateWindow();
        // The window must be the active one before the pictures, as it is for a user; focus does
        // not settle in an inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
        routerProvider().go("/dashboard");
        test::settle();
        test::expectSoundLayout(QStringLiteral("frame_dashboard_%1").arg(lang), app);
        test::renderPng(app, QStringLiteral("frame_dashboard_%1").arg(lang), 1366, 768);
        routerProvider().go("/cash_book");
        test::settle();
        // Moving from the dashboard fades the highlight. Without the wait the picture would catch
        // it part of the way and differ from run to run.
        waitForHighlight(app);
        test::expectSoundLayout(QStringLiteral("frame_cash_book_%1").arg(lang), app);
        test::renderPng(app, QStringLiteral("frame_cash_book_%1").arg(lang), 1366, 768);
        if (auto* frame = app.findChild<DesktopLayoutScaffold*>()) {
            frame->header()->openAccountMenu();
            test::settle();
            test::expectSoundLayout(QStringLiteral("frame_account_menu_%1").arg(lang), *frame->header()->accountMenu());
            // The menu is a window of its own and would be missing from the application's picture,
            // so it is checked and saved by itself.
            test::renderPng(*frame->header()->accountMenu(), QStringLiteral("frame_account_menu_%1").arg(lang), 260, 260);
            frame->header()->accountMenu()->hide();
            // The window is the user's again once its menu closes.
            app.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
        }
        test::run(themeProvider().changeTheme(ThemeType::light));
        // The condition is never true, so this is a plain wait of 400 milliseconds that keeps the
        // events running; its answer is not used.
        test::waitUntil([] { return false; }, std::chrono::milliseconds(400)); // the old look's fade-out
        test::expectSoundLayout(QStringLiteral("frame_cash_book_light_%1").arg(lang), app);
        test::renderPng(app, QStringLiteral("frame_cash_book_light_%1").arg(lang), 1366, 768);
        // Back to dark for the phone pictures and for the next language, so both rounds show the
        // same looks.
        test::run(themeProvider().changeTheme(ThemeType::dark));
        test::waitUntil([] { return false; }, std::chrono::milliseconds(400));
        // The desktop frame holds the window at its own least width until the phone layout
        // replaces it; then the window can narrow on.
        root->resize(600, 900);
        test::settle();
        root->resize(600, 900);
        test::expectSoundLayout(QStringLiteral("phone_cash_book_%1").arg(lang), app);
        test::renderPng(app, QStringLiteral("phone_cash_book_%1").arg(lang), 600, 900);
        // Opened on the application's window and not on a page, so the drawer covers the whole
        // width of the phone layout.
        AppDrawer::open(&app);
        test::settle();
        test::expectSoundLayout(QStringLiteral("phone_drawer_%1").arg(lang), app);
        test::renderPng(app, QStringLiteral("phone_drawer_%1").arg(lang), 600, 900);
        // The window goes before the next round starts another, since startApp() would otherwise
        // build the new one beside it. The app reference above is dead from here on.
        root.reset();
        test::settle();
    }
}

} // namespace
} // namespace tv
