// The partnership workspace's frame: reached from the sidebar; the app bar, picker and tab area
// for a business with none, one and two partnerships; the create dialog (a blank name refused
// where it is typed, a failure said in the dialog, a double press creating once); the strip's
// arrows within their ends; tabs made only when first shown; the demo action showing the demo
// business; the summary statement printed or its failure said; and the pictures of every tab.
#include "app_main.h"
#include "core/routing/router_provider.h"
#include "core/services/preferences.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/router_view.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "features/partnerships/data/partnership_periods.h"
#include "features/partnerships/widgets/partnership_dialog.h"
#include "features/partnerships/widgets/partnership_empty_view.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/shell/widgets/desktop_sidebar.h"
#include "l10n/translate.h"
#include "support/pdf_tools.h"
#include "ui/features/partnerships/partnership_workspace_fixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using test::settle;
using test::waitUntil;

// Gives the full text, not the shortened one on screen, so comparisons do not depend on the
// window's width. A hidden subtitle gives an empty string, so a wait on this checks that the line
// is shown and what it says in one go.
QString shownSubtitle(PartnershipMainScreen& s)
{
    // The cast is unchecked: it holds as long as the page builds its subtitle as an ElidedLabel.
    auto* subtitle = static_cast<ElidedLabel*>(s.subtitle());
    return subtitle->isVisibleTo(&s) ? subtitle->fullText() : QString();
}

class PartnershipWorkspaceFrameTest : public test::PartnershipWorkspaceTest {
protected:
    // Marks the partnership list as stale so that it is read again. A test that writes a
    // partnership through repo() while the page is open calls this and then waits for the page to
    // follow.
    void reload() { partnershipsListProvider(scope()).invalidate(); }
    // Counts the rows of every business straight from the table, past the repository and the
    // providers, so a stored partnership can be told from a shown one.
    qint64 partnershipRows() { return db().scalar("SELECT COUNT(*) FROM partnerships").toLongLong(); }
    // Looks under the fixture's screen, so open() must have run first. A dialog that was closed
    // can still be a child of the page, which is why hidden ones are passed over; null means that
    // none is open.
    PartnershipDialog* createDialog()
    {
        for (auto* d : screen->findChildren<PartnershipDialog*>("partnershipCreateDialog"))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Returns null, with a failed expectation, when the dialog does not show in time, so callers
    // check the pointer before using it.
    PartnershipDialog* openCreateDialog()
    {
        screen->createButton()->click();
        EXPECT_TRUE(waitUntil([&] { return createDialog() != nullptr; }));
        return createDialog();
    }
    // Null when the dialog has no field of that name. The tests use the result directly, so a
    // renamed field stops them here.
    static LabeledField* field(PartnershipDialog* d, const char* name) { return d->findChild<LabeledField*>(QLatin1String(name)); }
};

TEST_F(PartnershipWorkspaceFrameTest, TheSidebarsPartnershipEntryOpensTheWorkspace)
{
    registerPages();
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    // Starts on another page, so that it is the click on the entry, and not the starting route,
    // that leads to the workspace.
    routerProvider().go(QStringLiteral("/customers"));
    DesktopLayoutScaffold* frame = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Looked up anew on every poll, because the current page may be missing or replaced while
        // the route changes. Once the wait succeeds, frame points into the page that is then
        // current.
        frame = view.currentPage() ? view.currentPage()->findChild<DesktopLayoutScaffold*>() : nullptr;
        return frame && frame->isFramed();
    }));
    QPushButton* entry = frame->sidebar()->entryButton("Partnership");
    ASSERT_NE(entry, nullptr);
    entry->click();
    settle();
    EXPECT_EQ(routerProvider().location(), "/partnership");
    QWidget* page = view.currentPage();
    // The routed page may be the workspace itself or a page that holds it, and both are accepted.
    auto* workspace = qobject_cast<PartnershipMainScreen*>(page);
    if (!workspace && page)
        workspace = page->findChild<PartnershipMainScreen*>();
    ASSERT_NE(workspace, nullptr) << "the route shows the workspace, not the later-version page";
    ASSERT_TRUE(waitUntilShown(*workspace));
    // The test stores no partnership, so the page settles on its empty view.
    EXPECT_EQ(workspace->area(), PartnershipMainScreen::emptyArea);
    EXPECT_FALSE(workspace->findChild<QToolButton*>("partnershipBack")->isVisibleTo(workspace)) << "the frame's sidebar leads back";
}

// One page lives through the whole test while the book grows under it, so each step starts from
// the state the step before left: the tab shown, the tabs made and the partnership chosen.
TEST_F(PartnershipWorkspaceFrameTest, TheAppBarAndTabAreaFollowNoneOneAndTwoPartnerships)
{
    PartnershipMainScreen& s = open();
    // None: the empty view under a strip whose chips still move, no picker, nothing under the title.
    EXPECT_EQ(s.area(), PartnershipMainScreen::emptyArea);
    EXPECT_FALSE(s.picker()->isVisibleTo(&s));
    EXPECT_EQ(shownSubtitle(s), "");
    EXPECT_EQ(test::labelText(s.emptyView(), "partnershipEmptyTitle"), "No Business Partnership Found");
    pickTab(s, partnership_tabs::payouts);
    EXPECT_EQ(s.strip()->current(), partnership_tabs::payouts);
    EXPECT_TRUE(s.strip()->chip(partnership_tabs::payouts)->isChecked());
    EXPECT_FALSE(s.strip()->chip(partnership_tabs::dashboard)->isChecked());
    for (int i = 0; i < partnership_tabs::count; ++i)
        EXPECT_EQ(s.tab(i), nullptr) << "no partnership, no tab made: " << i;
    EXPECT_EQ(s.strip()->chip(partnership_tabs::profitLoss)->accessibleName(), "Profit & Loss");
    EXPECT_EQ(s.strip()->chip(partnership_tabs::profitLoss)->text(), "Profit && Loss") << "the ampersand shown, not read as a shortcut";
    // Back to the dashboard before the first partnership exists. The tab shown when the list
    // arrives is the one that is made, and the next step expects that to be the dashboard.
    pickTab(s, partnership_tabs::dashboard);

    // One: its name and code under the title, still no picker.
    const PartnershipModel older = addPartnership(QStringLiteral("Alpha Traders"), 5);
    reload();
    ASSERT_TRUE(waitUntil([&] { return shownSubtitle(s) == older.name + " • " + older.code; })) << shownSubtitle(s).toStdString();
    EXPECT_EQ(s.area(), PartnershipMainScreen::tabsArea);
    EXPECT_FALSE(s.picker()->isVisibleTo(&s));
    ASSERT_NE(s.tab(partnership_tabs::dashboard), nullptr);
    EXPECT_EQ(s.tab(partnership_tabs::dashboard)->partnership().id, older.id);

    // Two, none chosen: the picker lists them newest first and shows the newest, as the tabs do.
    const PartnershipModel newer = addPartnership(QStringLiteral("Beta Foods"), 0);
    reload();
    // Both conditions are awaited together, since the list is read again after reload() returns
    // and the picker is hidden until there is a choice to make.
    ASSERT_TRUE(waitUntil([&] { return s.picker()->isVisibleTo(&s) && s.picker()->count() == 2; }));
    EXPECT_EQ(s.picker()->itemText(0), newer.name);
    EXPECT_EQ(s.picker()->itemText(1), older.name);
    EXPECT_EQ(s.picker()->currentIndex(), 0);
    ASSERT_TRUE(waitUntil([&] { return shownSubtitle(s) == newer.name + " • " + newer.code; }));

    // Choosing the older one switches the title and every tab made, and keeps the tab shown.
    pickTab(s, partnership_tabs::partners);
    // Qt sends activated for a user's choice and not for setCurrentIndex, so the signal is emitted
    // by hand. Row 1 is the older partnership: made 5 days back, it comes after the one made
    // today.
    emit s.picker()->activated(1);
    ASSERT_TRUE(waitUntil([&] { return shownSubtitle(s) == older.name + " • " + older.code; }));
    ASSERT_TRUE(waitUntil([&] { return s.tab(partnership_tabs::partners) && s.tab(partnership_tabs::partners)->partnership().id == older.id; }));
    // The dashboard is not the tab on screen here; a hidden tab that was already made has to
    // follow the choice too.
    EXPECT_EQ(s.tab(partnership_tabs::dashboard)->partnership().id, older.id);
    EXPECT_EQ(s.currentTab(), partnership_tabs::partners);
    EXPECT_EQ(s.picker()->currentIndex(), 1);
    EXPECT_EQ(selectedPartnershipIdProvider(scope()).state(), older.id);

    // A chosen id the list does not hold (another business's): the first, in the picker and the tabs.
    selectedPartnershipIdProvider(scope()).select(QStringLiteral("PSHIP_of_another_business"));
    // The id matches no row, so the page falls back to row 0, which is the newer partnership. The
    // older one was shown just before, so the change of subtitle proves the fallback.
    ASSERT_TRUE(waitUntil([&] { return shownSubtitle(s) == newer.name + " • " + newer.code; }));
    EXPECT_EQ(s.picker()->currentIndex(), 0);
    EXPECT_EQ(s.tab(partnership_tabs::partners)->partnership().id, newer.id);
}

TEST_F(PartnershipWorkspaceFrameTest, TheCreateDialogRefusesABlankNameSaysAFailureAndCreatesOnce)
{
    // The one row stored beforehand is the base for the counts below: 1 after a refused save, 2
    // after the one that succeeds.
    const PartnershipModel first = addPartnership(QStringLiteral("Alpha Traders"), 5);
    PartnershipMainScreen& s = open();
    ASSERT_EQ(s.area(), PartnershipMainScreen::tabsArea);
    // Leaves the dashboard, so that the last checks can tell a tab that was kept from a page that
    // went back to its first tab.
    pickTab(s, partnership_tabs::capitalLedger);
    PartnershipDialog* d = openCreateDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->titleLabel()->text(), "Create Partnership");
    // No business of that id in the business list: the proposed business name is the default.
    EXPECT_EQ(field(d, "partnershipCreateBusinessName")->text(), "My Business");
    auto* profit = d->findChild<QComboBox*>("partnershipCreateProfitMethod");
    auto* loss = d->findChild<QComboBox*>("partnershipCreateLossMethod");
    EXPECT_EQ(profit->itemText(1), "Method B — Agreement-Based");
    EXPECT_EQ(loss->count(), 3);

    // A name of spaces: refused under the field, the dialog open, nothing stored.
    field(d, "partnershipCreateName")->setText(QStringLiteral("   "));
    d->saveButton()->click();
    settle();
    // The same pointer is compared, not just that some dialog is open: the refusal keeps this
    // dialog and what was typed in it.
    EXPECT_EQ(createDialog(), d);
    EXPECT_EQ(field(d, "partnershipCreateName")->error(), "Enter the partnership's name.");
    EXPECT_EQ(partnershipRows(), 1);

    // The store refuses: the dialog stays open with the reason, and nothing new is selected.
    db().run("CREATE TRIGGER refuse_partnership BEFORE INSERT ON partnerships BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    field(d, "partnershipCreateName")->setText(QStringLiteral("Gamma Steel"));
    EXPECT_EQ(field(d, "partnershipCreateName")->error(), "") << "a name typed clears the message";
    d->saveButton()->click();
    // Waits for the attempt to end as well as for the message. The trigger is dropped further
    // down, and a save still running by then could get through.
    ASSERT_TRUE(waitUntil([&] { return !d->isRunning() && d->errorLine()->isVisibleTo(d); }));
    EXPECT_EQ(createDialog(), d);
    EXPECT_TRUE(d->errorLine()->text().contains("disk is full")) << d->errorLine()->text().toStdString();
    EXPECT_EQ(partnershipRows(), 1);
    EXPECT_EQ(shownSubtitle(s), first.name + " • " + first.code);
    // With the trigger gone the same dialog can save. The name Gamma Steel is still in its field
    // and is not typed again.
    db().run("DROP TRIGGER refuse_partnership");

    // Two presses make one partnership; an empty business name is kept.
    field(d, "partnershipCreateBusinessName")->setText(QString());
    // Index 2 is the last of the three loss methods and is stored as "equal". The profit method is
    // left alone, so its stored value shows the default, "proportional".
    loss->setCurrentIndex(2);
    d->saveButton()->click();
    // No events are processed between the two presses, so the second arrives before anything the
    // first one left to the event loop. The row count of 2 below shows that it added nothing.
    d->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return createDialog() == nullptr; }));
    EXPECT_EQ(partnershipRows(), 2);
    // Found by name because the id is generated while saving. With no such row, value(0) gives an
    // empty map, and the checks on the id and the methods fail without a crash.
    const QVariantMap made = db().query("SELECT id, business_name, loss_sharing_method, profit_sharing_method, currency FROM partnerships "
                                      "WHERE name = 'Gamma Steel'")
                                 .value(0);
    EXPECT_EQ(made.value("business_name").toString(), "");
    EXPECT_EQ(made.value("loss_sharing_method").toString(), "equal");
    EXPECT_EQ(made.value("profit_sharing_method").toString(), "proportional");
    EXPECT_TRUE(made.value("id").toString().startsWith("PSHIP_"));
    // The new one is shown, on the tab that was shown.
    EXPECT_EQ(selectedPartnershipIdProvider(scope()).state(), made.value("id").toString());
    // The code is generated too, so only its beginning can be compared.
    ASSERT_TRUE(waitUntil([&] { return shownSubtitle(s).startsWith("Gamma Steel • PART-"); })) << shownSubtitle(s).toStdString();
    EXPECT_EQ(s.currentTab(), partnership_tabs::capitalLedger);
    EXPECT_EQ(s.tab(partnership_tabs::capitalLedger)->partnership().name, "Gamma Steel");
}

TEST_F(PartnershipWorkspaceFrameTest, TheBusinessNameAndThePeriodLockAreReadOnOpening)
{
    const struct {
        const char* what;
        // The id given to the single business in the list; the active id stays the fixture's
        // business in every case.
        const char* listedId; // "" for the active business
        const char* listedName;
        const char* expected;
    } cases[] = {
        {"the active business's name", "", "Madina Traders", "Madina Traders"},
        {"an empty name", "", "  ", "My Business"},
        {"the active business not listed", "another-business", "Other Shop", "My Business"},
    };
    // Every round opens a new page, because the business name is read on opening. open() replaces
    // the page of the round before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Business b;
        // An empty listedId is the active business. With "another-business" the list holds no
        // entry for the active id, so no name is found and "My Business" is expected.
        b.id = *c.listedId ? QString::fromLatin1(c.listedId) : business;
        b.name = QString::fromLatin1(c.listedName);
        // Sets the whole state by hand, so the list holds exactly this one business, whatever is
        // stored in the book.
        businessProvider().setState(BusinessState{.businesses = {b}, .activeBusinessId = business});
        PartnershipMainScreen& s = open();
        EXPECT_TRUE(waitUntil([&] { return s.businessName() == QLatin1String(c.expected); })) << s.businessName().toStdString();
        PartnershipDialog* d = openCreateDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(field(d, "partnershipCreateBusinessName")->text(), c.expected) << "the name a new partnership is proposed";
        // The dialog is closed and its events are handled before the next round replaces the page
        // under it.
        d->reject();
        settle();
    }

    // Never set: locked. Turned off, it is stored and the next opening reads it.
    PartnershipMainScreen& s = open();
    EXPECT_TRUE(s.periodLocked());
    s.setPeriodLocked(false);
    EXPECT_FALSE(s.periodLocked());
    EXPECT_FALSE(partnership_periods::periodLocked());
    // open() destroys the page that s refers to, so s must not be used from here on. The new page
    // has to get its unlocked state from what was stored.
    EXPECT_FALSE(open().periodLocked());
    EXPECT_TRUE(open().setPeriodLocked(true));
    EXPECT_TRUE(partnership_periods::periodLocked());

    // A lock that cannot be stored holds for this opening and is answered, not said: the
    // settings tab that asked says it once.
    const QString file = Preferences::instance().filePath();
    // Also proves that the file was there, so the settings written above really went to this path.
    ASSERT_TRUE(QFile::remove(file));
    // A directory now stands where the file belongs, so writing the file fails while the path
    // itself still exists.
    ASSERT_TRUE(QDir().mkpath(file));
    PartnershipMainScreen& unstored = open();
    // Forgets earlier messages, so that an empty text below means this call said nothing.
    SnackBar::clearLast();
    EXPECT_FALSE(unstored.setPeriodLocked(false));
    EXPECT_FALSE(unstored.periodLocked());
    EXPECT_EQ(SnackBar::lastText(), QString());
    // Gives the path back to the preferences. The checks since the directory was made do not stop
    // the test, so this runs even when one of them fails.
    ASSERT_TRUE(QDir(file).removeRecursively());
}

TEST_F(PartnershipWorkspaceFrameTest, TheStripArrowsSlideWithinTheirEndsAndNeverChangeTheTab)
{
    PartnershipMainScreen& s = open(QSize(400, 800));
    QScrollBar* bar = s.strip()->rowScrollBar();
    // Guarantees that the first two presses on the next arrow are full steps, so that 260 and 520
    // are not cut short by the end of the row.
    ASSERT_GT(bar->maximum(), 2 * PartnershipCategoryStrip::kSlideStep) << "twelve chips do not fit on a phone";
    const int end = bar->maximum();
    // Played in order, each press starting where the last one stopped. With an end of 1400 the bar
    // goes 0, 260, 520, 780, 1040, 1300, 1400, 1400 and back to 1140. Seven presses forward cover
    // at most 1820, so a longer row needs more entries before the one that expects the end.
    const struct {
        const char* press;
        int expected;
    } presses[] = {
        {"partnershipStripPrevious", 0},  // at the start: stays
        {"partnershipStripNext", 260},
        {"partnershipStripNext", std::min(520, end)},
        {"partnershipStripNext", std::min(780, end)},
        {"partnershipStripNext", std::min(1040, end)},
        {"partnershipStripNext", std::min(1300, end)},
        {"partnershipStripNext", std::min(1560, end)},
        {"partnershipStripNext", end},  // past the end: stops there
        {"partnershipStripPrevious", end - 260},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.press);
        s.findChild<QToolButton*>(QLatin1String(p.press))->click();
        // The value is polled, as the slide need not be over when click() returns.
        EXPECT_TRUE(waitUntil([&] { return bar->value() == p.expected; })) << bar->value() << " != " << p.expected;
        EXPECT_EQ(s.currentTab(), partnership_tabs::dashboard);
    }
}

TEST_F(PartnershipWorkspaceFrameTest, TabsAreMadeWhenFirstShownAndFollowThePartnership)
{
    const PartnershipModel older = addBook(QStringLiteral("Alpha Traders"), 5);
    PartnershipMainScreen& s = open();
    ASSERT_NE(s.tab(partnership_tabs::dashboard), nullptr);
    EXPECT_TRUE(s.tab(partnership_tabs::dashboard)->isOnScreen());
    for (int i = 1; i < partnership_tabs::count; ++i)
        EXPECT_EQ(s.tab(i), nullptr) << "never shown, never made: " << i;
    // Looks at the scope itself: the notifier is in it once something has asked for it, so its
    // absence shows that opening the page did not.
    EXPECT_FALSE(scope().contains<AuditLogsNotifier>()) << "the audit rows are read only for their tab";

    pickTab(s, partnership_tabs::auditLogs);
    ASSERT_NE(s.tab(partnership_tabs::auditLogs), nullptr);
    EXPECT_EQ(s.tab(partnership_tabs::auditLogs)->objectName(), "auditLogsTab");
    EXPECT_TRUE(s.tab(partnership_tabs::auditLogs)->isOnScreen());
    EXPECT_FALSE(s.tab(partnership_tabs::dashboard)->isOnScreen());
    EXPECT_EQ(s.tab(partnership_tabs::auditLogs)->partnership().id, older.id);
    // Kept to compare after switching away and back: a tab made a second time would have another
    // address.
    PartnershipTab* made = s.tab(partnership_tabs::auditLogs);
    pickTab(s, partnership_tabs::dashboard);
    pickTab(s, partnership_tabs::auditLogs);
    EXPECT_EQ(s.tab(partnership_tabs::auditLogs), made) << "made once";

    // A partnership made elsewhere and chosen: every tab made shows it.
    const PartnershipModel newer = addPartnership(QStringLiteral("Beta Foods"), 0);
    // Chosen before the page's list holds it. The id can be matched to a row only after the
    // reload, which is why the wait comes after both calls.
    selectedPartnershipIdProvider(scope()).select(newer.id);
    reload();
    ASSERT_TRUE(waitUntil([&] { return made->partnership().id == newer.id; }));
    EXPECT_EQ(s.tab(partnership_tabs::dashboard)->partnership().id, newer.id);

    // Every opening starts at the dashboard; the chosen partnership stays.
    screen.reset();
    // The old page is gone, and s, made and the tabs with it. The choice outlives it because it is
    // kept by a provider in the scope, not by the page.
    PartnershipMainScreen& again = open();
    EXPECT_EQ(again.currentTab(), partnership_tabs::dashboard);
    EXPECT_TRUE(again.strip()->chip(partnership_tabs::dashboard)->isChecked());
    EXPECT_EQ(shownSubtitle(again), newer.name + " • " + newer.code);
}

// Both answers are given on one page, cancel first: it must leave the live business and the empty
// view as they were, which is the state the loading round starts from.
TEST_F(PartnershipWorkspaceFrameTest, TheDemoActionShowsTheDemoBusinessAndClearsItsFlagEitherWay)
{
    const QString live = business;
    const struct {
        const char* answer;
        bool loads;
    } cases[] = {{"demoPartnershipCancel", false}, {"demoPartnershipLoad", true}};
    PartnershipMainScreen& s = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        s.demoButton()->click();
        settle();
        // The flag is already set while the question is open, before an answer is given, so a
        // cancel has to clear it just as a load does.
        EXPECT_TRUE(s.isSeeding());
        EXPECT_FALSE(s.demoButton()->isEnabled());
        EXPECT_TRUE(s.findChild<Spinner*>("partnershipDemoSpinner")->isVisibleTo(&s));
        EXPECT_TRUE(s.emptyView()->findChild<QPushButton*>("partnershipEmptyDemo")->isEnabled()) << "the empty view's button stays on";
        AppDialog* ask = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            ask = s.findChild<AppDialog*>("demoPartnershipDialog");
            return ask && ask->isVisible();
        }));
        ask->findChild<QPushButton*>(c.answer)->click();
        ASSERT_TRUE(waitUntil([&] { return !s.isSeeding(); }));
        EXPECT_TRUE(s.demoButton()->isEnabled());
        EXPECT_FALSE(s.findChild<Spinner*>("partnershipDemoSpinner")->isVisibleTo(&s));
        // Asked of the service, because the fixture's own business member is not changed by what
        // the page does.
        const QString active = test::run(BusinessService::instance().getActiveBusinessId());
        if (!c.loads) {
            EXPECT_EQ(active, live);
            EXPECT_EQ(s.area(), PartnershipMainScreen::emptyArea);
            continue;
        }
        EXPECT_NE(active, live) << "the app shows the demo business";
        const std::optional<QString> chosen = selectedPartnershipIdProvider(scope()).state();
        ASSERT_TRUE(chosen.has_value());
        // The end of seeding does not mean that the new business's list has been read, so the tab
        // area and the subtitle are awaited separately.
        ASSERT_TRUE(waitUntil([&] { return s.area() == PartnershipMainScreen::tabsArea && shownSubtitle(s).contains(" • "); }));
        ASSERT_NE(s.tab(partnership_tabs::dashboard), nullptr) << "tabs made anew on the demo business's book";
        EXPECT_EQ(s.tab(partnership_tabs::dashboard)->partnership().id, *chosen);
        EXPECT_EQ(s.tab(partnership_tabs::dashboard)->partnership().businessId, active);
    }
}

TEST_F(PartnershipWorkspaceFrameTest, TheSummaryStatementGoesToThePrintDialogOrSaysWhyNot)
{
    const PartnershipModel p = addBook();
    PartnershipMainScreen& s = open();
    ASSERT_EQ(s.area(), PartnershipMainScreen::tabsArea);
    s.printButton()->click();
    ASSERT_TRUE(waitUntil([&] { return printing().jobs.size() == 1; }));
    EXPECT_EQ(printing().jobs[0].jobName, p.code + "_Summary_Statement");
    // When no text can be had from the PDF, the content checks are skipped and the checks on the
    // job still count.
    if (const std::optional<QString> text = test::foldedPdfText(printing().jobs[0].pdf)) {
        // Collapses runs of white space, so a name broken over two lines in the PDF is still
        // found.
        const QString plain = text->simplified();
        // The figure is the book's whole capital: 60,000 + 40,000 + 20,000 opening, then 2 x 5,000
        // and 1 x 2,500 invested, which makes 132,500.
        for (const char* shown : {"Ahmed Khan", "Bilal Hussain", "Sana Iqbal", "132500.00"})
            EXPECT_TRUE(plain.contains(QLatin1String(shown))) << shown << " in: " << plain.toStdString();
    }

    // No print service: nothing printed, and the page says so.
    printing().jobs.clear();
    // A plain QObject takes the printing plugin's place. Until the fake is back, printing() must
    // not be called, since it dereferences what the registry finds as a FakePrinting.
    PluginRegistry::instance().registerPlugin(plugin_names::printing, new QObject);
    SnackBar::clearLast();
    // Called directly instead of through the button, to get the result as well as the message.
    EXPECT_FALSE(test::run(s.printSummary()));
    EXPECT_TRUE(SnackBar::lastText().startsWith("The summary statement was not printed: ")) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    // Puts a working fake back for what runs later; the fixture's SetUp reaches its job list
    // through printing().
    PluginRegistry::instance().registerPlugin(plugin_names::printing, new test::FakePrinting);
}

// Having nothing to print is not treated as a failure: the answer is false as in the failing case,
// but no message is shown.
TEST_F(PartnershipWorkspaceFrameTest, APrintWithNoPartnershipDoesNothing)
{
    PartnershipMainScreen& s = open();
    SnackBar::clearLast();
    EXPECT_FALSE(test::run(s.printSummary()));
    EXPECT_TRUE(printing().jobs.isEmpty());
    EXPECT_EQ(SnackBar::lastText(), "");
}

TEST_F(PartnershipWorkspaceFrameTest, PicturesOfTheWorkspaceWithoutAPartnershipInEnglishAndUrdu)
{
    auto none = [](PartnershipMainScreen& s) { return s.area() == PartnershipMainScreen::emptyArea; };
    renderWorkspace(QStringLiteral("partnership_workspace_none"), partnership_tabs::dashboard, none);
    test::chooseLanguage(QStringLiteral("ur"));
    renderWorkspace(QStringLiteral("partnership_workspace_none_urdu"), partnership_tabs::dashboard, none, kUrduLooks);
    test::chooseLanguage(QStringLiteral("ur"));
    // Every text of the frame is in Urdu: the app bar, the chips and the empty view.
    PartnershipMainScreen& s = open();
    EXPECT_EQ(s.layoutDirection(), Qt::RightToLeft);
    // Comparing lists, not a count, makes a failure name the texts left in English.
    EXPECT_EQ(test::englishTextsShown(&s), QStringList());
    EXPECT_EQ(s.strip()->chip(partnership_tabs::auditLogs)->text(), translate(QStringLiteral("Audit Logs")));
    // Needed beside the check above, which would also hold if translate() gave the English text
    // back.
    EXPECT_NE(s.strip()->chip(partnership_tabs::auditLogs)->text(), "Audit Logs");
    // The create dialog too.
    s.createButton()->click();
    PartnershipDialog* d = nullptr;
    // The assignment inside the condition is meant: d keeps the dialog found by the last poll for
    // the checks that follow.
    ASSERT_TRUE(waitUntil([&] { return (d = s.findChild<PartnershipDialog*>("partnershipCreateDialog")) && d->isVisible(); }));
    EXPECT_EQ(d->layoutDirection(), Qt::RightToLeft);
    QStringList english = test::englishTextsShown(d);
    english.removeAll(QStringLiteral("My Business")); // the business's name, as stored
    EXPECT_EQ(english, QStringList());
}

TEST_F(PartnershipWorkspaceFrameTest, PicturesOfEveryTabOfAnEmptyPartnership)
{
    addPartnership(QStringLiteral("Alpha Traders"));
    // The tab number is padded to two digits, so tab 3 gives partnership_tab03_empty and the
    // pictures sort in tab order.
    for (int tab = 0; tab < partnership_tabs::count; ++tab)
        renderWorkspace(QStringLiteral("partnership_tab%1_empty").arg(tab, 2, 10, QLatin1Char('0')), tab,
                        [tab](PartnershipMainScreen& s) { return tabSettled(s, tab); });
}

TEST_F(PartnershipWorkspaceFrameTest, PicturesOfEveryTabOfALoadedBookInEnglishAndUrdu)
{
    ASSERT_FALSE(useDemoBook().isEmpty());
    // Must come after useDemoBook(), which changes the business that addBook() writes to. Two
    // partnerships in the same business are what makes the picker show.
    addBook(QStringLiteral("Second Partnership"), 400);
    // Builds the ready check for one tab. The inner lambda takes the number by value, because it
    // is used after this call has returned.
    auto loaded = [](int tab) {
        return [tab](PartnershipMainScreen& s) { return tabSettled(s, tab) && s.picker()->isVisibleTo(&s); };
    };
    for (int tab = 0; tab < partnership_tabs::count; ++tab)
        renderWorkspace(QStringLiteral("partnership_tab%1_loaded").arg(tab, 2, 10, QLatin1Char('0')), tab, loaded(tab));
    // Switched once the English pictures are done; the Urdu ones have names of their own and do
    // not overwrite them. TearDown goes back to English.
    test::chooseLanguage(QStringLiteral("ur"));
    for (int tab = 0; tab < partnership_tabs::count; ++tab)
        renderWorkspace(QStringLiteral("partnership_tab%1_loaded_urdu").arg(tab, 2, 10, QLatin1Char('0')), tab, loaded(tab), kUrduLooks);
}

} // namespace
} // namespace tv
