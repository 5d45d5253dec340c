// The owner's cashier hub: the cashier device's page in its place, the roster cards that say when
// a PIN was set and never its digits, the roster actions only on the owner's own device, the
// removal questions, and its pictures with the three tabs.
#include "app_main.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/router_view.h"
#include "features/cashiers/screens/cashier_dashboard_screen.h"
#include "features/cashiers/state/cashier_allocation_notifier.h"
#include "features/cashiers/state/cashier_sales_figures.h"
#include "features/cashiers/widgets/cashier_hub_card.h"
#include "features/cashiers/widgets/cashier_hub_card_list.h"
#include "features/cashiers/widgets/cashier_hub_detail_panel.h"
#include "features/cashiers/widgets/cashier_hub_detail_sheet.h"
#include "features/cashiers/widgets/cashier_hub_figure_chip.h"
#include "features/cashiers/widgets/cashier_hub_header.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/shell/widgets/desktop_sidebar.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QTabBar>

namespace tv {
namespace {

// Tests put their roster and device role straight into the shared provider and session, then build
// the screen and read it through its accessors. No bill is ever added, so figures stay at zero,
// and a test that never calls becomeDevice runs as the owner.
class CashierDashboardScreenTest : public test::ScreenTest {
protected:
    // Slot name, times and PIN fields keep the model's defaults unless the caller sets them. A
    // card for such an entry reads "Morning Shift (08:00 AM - 04:00 PM)", which the card test
    // expects for Sara.
    static CashierAllocationModel entry(const char* id, const char* name, const char* counter, bool active = true)
    {
        CashierAllocationModel e;
        e.id = QString::fromLatin1(id);
        e.businessId = QStringLiteral("b0");
        e.cashierName = QString::fromUtf8(name);
        e.counterName = QString::fromUtf8(counter);
        e.isActive = active;
        return e;
    }
    // Replaces the whole allocation state rather than adding to it, so a second call drops the
    // earlier roster. It can also be called while a screen is open, and the screen then follows
    // the new list.
    void useRoster(QList<CashierAllocationModel> allocations, QSet<QString> deleted = {})
    {
        CashierAllocationState state;
        state.allocations = std::move(allocations);
        state.deletedCashierNames = std::move(deleted);
        state.loaded = true;
        cashierAllocationProvider().setState(state);
    }
    // Sara with a PIN issued on 5 March (an entry stored before PINs left the roster still carries
    // its digits), Bilal stopped, Khalid on the evening slot.
    void useShopRoster()
    {
        CashierAllocationModel sara = entry("r1", "Sara", "Counter 1");
        // These digits are what the card test searches for in every shown text; without them in
        // the entry, that search could never fail.
        sara.pinCode = QStringLiteral("4821");
        sara.pinGeneratedAt = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
        // The one inactive entry, which gives the header its "Active: 2" and "Stopped: 1" and
        // gives Bilal's card the badge, the struck-out name and the restore button.
        CashierAllocationModel bilal = entry("r2", "Bilal", "Counter 2", false);
        bilal.pinGeneratedAt = QDateTime(QDate(2026, 2, 1), QTime(9, 0));
        // No PIN date is set here, so this is the entry whose chip must read "No PIN yet". Its own
        // slot and times also differ from the defaults the other two use.
        CashierAllocationModel khalid = entry("r3", "Khalid Mehmood", "Counter 3");
        khalid.slotName = QStringLiteral("Evening Shift");
        khalid.startTime = QStringLiteral("16:00");
        khalid.endTime = QStringLiteral("23:00");
        useRoster({sara, bilal, khalid});
    }
    // Sets the role in both places it is kept: the cached preference and the live session. The
    // preference is written before the preload so that the preload finds the new value. Call this
    // before openHub, so that the screen is built for that role. Nothing here switches the device
    // back to the owner.
    void becomeDevice(const char* role, int level)
    {
        context().preferences().setValue("cached_device_role", QString::fromLatin1(role));
        test::run(DeviceSessionService::preloadCachedRole());
        context().service<DeviceSessionService>().setSession({{"role", role}, {"permission_level", level}, {"device_name", "Counter 2"}});
    }
    // The default size is wide enough for the detail panel to stand beside the cards. The screen
    // has no parent, so the returned pointer owns it, and events are settled before the caller
    // reads anything.
    std::unique_ptr<CashierDashboardScreen> openHub(int width = 1366, int height = 768)
    {
        auto screen = std::make_unique<CashierDashboardScreen>();
        screen->resize(width, height);
        screen->show();
        test::settle();
        return screen;
    }
    // A figure chip's caption and bold value as read, without the marks that keep the value
    // left to right in an Urdu line.
    static QString plain(const QLabel* chip)
    {
        // The chip's text is HTML, so a document parses it to drop the tags and decode entities
        // before the comparison.
        QTextDocument doc;
        doc.setHtml(chip->text());
        // U+2066 and U+2069 are the invisible directional isolate marks. They are ordinary
        // characters to the document and survive toPlainText, so an exact match such as "Total
        // Bills: 0" would fail with them left in.
        return doc.toPlainText().remove(QChar(0x2066)).remove(QChar(0x2069));
    }
    // Visibility is judged relative to root, so a widget inside a hidden parent is left out even
    // if it is not hidden itself. The root's own text is not collected.
    static QStringList shownTexts(QWidget* root)
    {
        QStringList texts;
        for (QWidget* w : root->findChildren<QWidget*>())
            if (w->isVisibleTo(root))
                texts << test::textShownBy(w);
        return texts;
    }
};

TEST_F(CashierDashboardScreenTest, TheSidebarsCashierHubOpensTheHub)
{
    registerPages();
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    // Starting on another page makes the later location check prove that the click moved the
    // router.
    routerProvider().go(QStringLiteral("/customers"));
    DesktopLayoutScaffold* frame = nullptr;
    // The page and its frame may not be ready straight after go, so each try looks up the current
    // page afresh instead of keeping a pointer from an earlier one.
    ASSERT_TRUE(test::waitUntil([&] {
        frame = view.currentPage() ? view.currentPage()->findChild<DesktopLayoutScaffold*>() : nullptr;
        return frame && frame->isFramed();
    }));
    QPushButton* hubEntry = frame->sidebar()->entryButton("Cashier Hub");
    ASSERT_NE(hubEntry, nullptr);
    hubEntry->click();
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/cashier-dashboard");
    QWidget* page = view.currentPage();
    // The routed page may be the hub itself or a wrapper around it, so both are tried. The null
    // check on page lets a missing page fail at the assertion below instead of crashing.
    auto* hub = qobject_cast<CashierDashboardScreen*>(page);
    if (!hub && page)
        hub = page->findChild<CashierDashboardScreen*>();
    ASSERT_NE(hub, nullptr) << "the route shows the hub, not a stand-in";
    EXPECT_FALSE(hub->isPosOnlyPage());
}

TEST_F(CashierDashboardScreenTest, ACashierDeviceGetsOnlyThePosPage)
{
    becomeDevice("cashier", 5);
    // The roster is filled on purpose: with an empty one, the checks that no card or name appears
    // would pass for the wrong reason.
    useShopRoster();
    auto screen = openHub();
    ASSERT_TRUE(screen->isPosOnlyPage());
    EXPECT_EQ(test::labelText(screen.get(), "cashierHubPosOnlyTitle"), "POS Only Access");
    EXPECT_EQ(test::labelText(screen.get(), "cashierHubPosOnlyText"), "Cashier Dashboard is reserved for the Business Owner.");
    // Nothing of the roster or of the figures is built.
    EXPECT_EQ(screen->header(), nullptr);
    EXPECT_EQ(screen->findChild<CashierHubCard*>(), nullptr);
    // Looks beyond the card type, so a name or counter leaking through some other label is caught
    // too.
    for (const QString& text : shownTexts(screen.get()))
        EXPECT_FALSE(text.contains("Sara") || text.contains("Counter 1")) << text.toStdString();
    auto* back = test::namedChild<KitButton>(screen.get(), "cashierHubReturnToPos");
    ASSERT_NE(back, nullptr);
    // No router view is open in this test, so the tap is judged by the router's location alone.
    back->click();
    EXPECT_EQ(routerProvider().location(), "/pos");
}

TEST_F(CashierDashboardScreenTest, CardsSayWhenThePinWasSetNeverItsDigits)
{
    useShopRoster();
    auto screen = openHub();
    ASSERT_FALSE(screen->isPosOnlyPage());
    // The names come in roster order, and a stopped cashier keeps his place in the list.
    EXPECT_EQ(screen->cashierNames(), (QStringList{"Sara", "Bilal", "Khalid Mehmood"}));
    CashierHubCard* sara = screen->cardList()->cardOf("Sara");
    ASSERT_NE(sara, nullptr);
    EXPECT_EQ(sara->pinChip()->text(), "PIN set 05 Mar 2026");
    EXPECT_EQ(sara->detailLine()->fullText(), "Counter 1 \u2022 Morning Shift (08:00 AM - 04:00 PM)");
    EXPECT_EQ(sara->newPinButton()->text(), "Generate New PIN");
    // isHidden reads the badge's own flag, so the result does not depend on whether the card
    // around it is on screen.
    EXPECT_TRUE(sara->badge()->isHidden());
    CashierHubCard* bilal = screen->cardList()->cardOf("Bilal");
    ASSERT_NE(bilal, nullptr);
    EXPECT_EQ(bilal->badge()->text(), "STOPPED");
    EXPECT_TRUE(bilal->nameLabel()->font().strikeOut());
    EXPECT_EQ(bilal->accessButton()->text(), "Restore Access");
    EXPECT_EQ(screen->cardList()->cardOf("Khalid Mehmood")->pinChip()->text(), "No PIN yet");
    // Sara and Khalid make the two active ones and Bilal the one stopped. No owner code is set up
    // in this test, which is why the line asks for a sync.
    EXPECT_EQ(test::labelText(screen->header(), "cashierHubOwnerLine"), "Owner Code: Sync Required  \u2022  Active: 2  \u2022  Stopped: 1");

    // The first card is the detail panel's until another is tapped.
    EXPECT_EQ(screen->detailPanel()->titleLabel()->text(), "Sara \u2014 Detailed Progress (Today)");
    EXPECT_EQ(screen->detailPanel()->subtitleLabel()->text(),
              "Counter 1 \u2022 Morning Shift (08:00 AM - 04:00 PM) \u2022 PIN set 05 Mar 2026");
    // The click is sent to the card itself at a point near its top, so none of its buttons
    // receives it.
    QTest::mouseClick(bilal, Qt::LeftButton, {}, QPoint(200, 20));
    EXPECT_EQ(screen->detailPanel()->cashierName(), "Bilal");
    EXPECT_TRUE(screen->detailPanel()->subtitleLabel()->text().endsWith(" \u2022 ACCESS STOPPED"));
    for (const QString& text : shownTexts(screen.get()))
        EXPECT_FALSE(text.contains("4821")) << text.toStdString();
}

TEST_F(CashierDashboardScreenTest, WithoutBillsEveryFigureIsZeroAndTheComparisonIsTheOwnersCounter)
{
    useRoster({});
    auto screen = openHub();
    EXPECT_TRUE(screen->cards().isEmpty());
    EXPECT_EQ(test::labelText(screen.get(), "cashierHubEmptyTitle"), "No cashiers allocated or billed yet.");
    EXPECT_TRUE(test::namedChild(screen.get(), "cashierHubEmptyTitle")->isVisibleTo(screen.get()));
    EXPECT_FALSE(screen->header()->allPdfButton()->isEnabled());
    // The figures load asynchronously, so the chips are read only once loading has ended.
    ASSERT_TRUE(test::waitUntil([&] { return !screen->figures()->state().loading; }));
    EXPECT_EQ(plain(screen->header()->storeNetChip()), "Store Net (Today): Rs. 0");
    EXPECT_EQ(plain(screen->header()->totalBillsChip()), "Total Bills: 0");
    // With no cards to choose from and nothing picked, the comparison falls back to the owner's
    // counter.
    EXPECT_EQ(cashierCompareChoice(screen->cards(), std::nullopt), "Owner / Main Counter");

    // The roster arrives while the screen is already open, so the cards and the panel must appear
    // without reopening it.
    useShopRoster();
    ASSERT_EQ(screen->cards().size(), 3);
    const CashierHubDetailPanel* panel = screen->detailPanel();
    EXPECT_EQ(panel->figure("Net Sales"), "Rs. 0");
    // The store's net is zero too, so the share must come out as a plain zero rather than the
    // result of a division by zero.
    EXPECT_EQ(panel->figure("Store Share"), "0.0%");
    EXPECT_EQ(panel->figure("Returns"), "Rs. 0");
    EXPECT_FALSE(panel->pdfButton()->isEnabled());
    EXPECT_EQ(screen->cardList()->cardOf("Sara")->shareLabel()->text(), "0 bills \u2022 0% share");
}

TEST_F(CashierDashboardScreenTest, RosterActionsOnlyOnTheOwnersOwnDevice)
{
    useShopRoster();
    struct Case {
        const char* device;
        const char* role;
        int level;
        bool actions;
    };
    // The owner's row must come first, because becomeDevice changes the session for the passes
    // after it.
    const Case cases[] = {{"the owner's own device", "owner", 5, true}, {"a manager's linked device", "manager", 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // The owner's row leaves the session as the fixture starts it, so its role and level are
        // never applied.
        if (QLatin1String(c.role) != QLatin1String("owner"))
            becomeDevice(c.role, c.level);
        // Confirms the session really is in the state the row describes before any button is
        // judged by it.
        ASSERT_EQ(DeviceSessionService::instance().isOwner(), c.actions);
        auto screen = openHub();
        // A manager still gets the full hub, unlike a cashier device; only the actions are
        // withheld.
        ASSERT_FALSE(screen->isPosOnlyPage());
        CashierHubCard* sara = screen->cardList()->cardOf("Sara");
        ASSERT_NE(sara, nullptr);
        EXPECT_EQ(sara->newPinButton()->isVisibleTo(sara), c.actions);
        EXPECT_EQ(sara->accessButton()->isVisibleTo(sara), c.actions);
        EXPECT_EQ(sara->removeButton()->isVisibleTo(sara), c.actions);
        EXPECT_EQ(screen->header()->allocateButton()->isVisibleTo(screen->header()), c.actions);
        EXPECT_EQ(screen->detailPanel()->counterButton()->isVisibleTo(screen->detailPanel()), c.actions);
        EXPECT_EQ(screen->detailPanel()->newPinButton()->isVisibleTo(screen->detailPanel()), c.actions);
        // The PIN the owner sees is theirs: even "when it was set" is all a card shows elsewhere.
        EXPECT_EQ(sara->pinChip()->text(), "PIN set 05 Mar 2026");
    }
}

TEST_F(CashierDashboardScreenTest, OnAPhoneATappedCardOpensItsDetailAsASheet)
{
    useShopRoster();
    // The screen gets a real parent window because the sheet is looked for among the window's
    // children. The window also owns the screen and deletes it.
    QWidget window;
    window.resize(400, 800);
    auto* screen = new CashierDashboardScreen(&window);
    screen->resize(400, 800);
    window.show();
    test::settle();
    EXPECT_FALSE(screen->detailPanel()->isVisibleTo(screen)) << "the cards stand alone on a phone";
    CashierHubCard* khalid = screen->cardList()->cardOf("Khalid Mehmood");
    ASSERT_NE(khalid, nullptr);
    QTest::mouseClick(khalid, Qt::LeftButton, {}, QPoint(150, 20));
    CashierHubDetailSheet* sheet = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        sheet = window.findChild<CashierHubDetailSheet*>();
        return sheet && sheet->isVisible();
    }));
    EXPECT_EQ(sheet->panelView()->titleLabel()->text(), "Khalid Mehmood \u2014 Detailed Progress (Today)");
    // 90 % of 800 is 720, so a floor of 700 leaves 20 pixels of slack for layout.
    EXPECT_GE(sheet->panel()->height(), 700) << "90 % of the window";
    // Closes the sheet before the window on the stack is destroyed.
    sheet->reject();
}

TEST_F(CashierDashboardScreenTest, PeriodChipsAndThePickedRange)
{
    useShopRoster();
    auto screen = openHub();
    const QList<KitButton*>& chips = screen->header()->rangeChips();
    ASSERT_EQ(chips.size(), 3);
    // The chips are taken by position: the third is all time and the first, tapped further down,
    // is today.
    chips[2]->click();
    EXPECT_EQ(screen->period().rangeKey, "all");
    ASSERT_TRUE(test::waitUntil([&] { return !screen->figures()->state().loading; }));
    EXPECT_EQ(plain(screen->header()->storeNetChip()), "Store Net (All Time): Rs. 0");
    // The range is set directly, without going through a date picker. Both ends fall in 2025, and
    // the label writes the year once, after the second date.
    screen->setCustomRange(CashierDateRange{QDate(2025, 3, 5), QDate(2025, 3, 12)});
    EXPECT_EQ(screen->header()->dateChip()->text(), "05 Mar - 12 Mar 2025");
    EXPECT_EQ(screen->detailPanel()->titleLabel()->text(), "Sara \u2014 Detailed Progress (05 Mar - 12 Mar 2025)");
    // Another chip shows its period and the date chip its caption again; the range is kept for the next pick.
    chips[0]->click();
    EXPECT_EQ(screen->header()->dateChip()->text(), "Pick Dates");
    EXPECT_EQ(screen->period().rangeKey, "today");
    // A stored range does not mean it is in use: rangeKey is "today" here while customRange still
    // holds 5 to 12 March.
    ASSERT_TRUE(screen->period().customRange.has_value());
    EXPECT_EQ(screen->period().customRange->first, QDate(2025, 3, 5));
}

TEST_F(CashierDashboardScreenTest, PicturesOfTheThreeTabs)
{
    useShopRoster();
    for (int tab = 0; tab < 3; ++tab) {
        // The cast relies on the factory passed to renderLooks below making this very screen type.
        // The tab index is captured by value, and events are settled so the picture shows the
        // chosen tab.
        const auto onTab = [tab](QWidget& screen) -> QWidget* {
            static_cast<CashierDashboardScreen&>(screen).tabBar()->setCurrentIndex(tab);
            test::settle();
            return nullptr;
        };
        // The tab index goes into the name, giving cashier_hub_tab0 to cashier_hub_tab2, so one
        // tab's pictures do not overwrite another's.
        renderLooks(QStringLiteral("cashier_hub_tab%1").arg(tab), [] { return new CashierDashboardScreen; }, onTab, kWindowLooks);
    }
    // The language is chosen before the screens are created, so they are built with Urdu text from
    // the start.
    test::chooseLanguage(QStringLiteral("ur"));
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("cashier_hub_urdu"), [] { return new CashierDashboardScreen; }, {}, kUrdu);
    // The language outlives the screens, so it is put back for whatever runs next, since other
    // tests compare English text.
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
