// The partnership dashboard: its reads start only once it is on screen; its figures carry the
// partnership's currency and count the active partners only; the live settlement settles the
// month once (a double press, a second settlement, a cash entry made while the dialog is open),
// keeps its dialog open with the reason when it fails, and its pictures empty and loaded, at
// desktop and phone width and in Urdu.
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/capital_tx_tile.h"
#include "features/partnerships/models/payout_model.h"
#include "features/partnerships/widgets/partnership_dashboard_tab.h"
#include "features/partnerships/widgets/partnership_live_card.h"
#include "features/partnerships/widgets/partnership_settle_dialog.h"
#include "features/partnerships/widgets/partnership_tab_states.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "support/money_printer.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

#include <atomic>
#include <chrono>

namespace tv {
namespace {

using test::rs;

// Puts the dashboard tab on a page that answers the workspace's calls, writes a book through the
// repository or by SQL, and checks both the labels and the rows a settlement leaves. The providers
// belong to the fixture's scope and outlive a page; show() returns once they have answered.
// openSettle() and pressConfirm() take a settlement from the page through its dialog to the
// database, and shown() reads the result from whichever of the two is in front. The clock stands
// at 21 December 2026, which decides what counts as today and as this month.
const QString kBusiness = QStringLiteral("6a5b4c3d-2e1f-4a0b-9c8d-7e6f5a4b3c2d");

// The page the dashboard sits on, as the workspace gives it.
class DashboardPage : public QWidget, public PartnershipWorkspace {
public:
    // The partnership goes in before setOnScreen(), because going on screen is what starts the
    // reads and they need to know whose figures to fetch. With onScreen false the tab has its
    // partnership but has not begun to read.
    DashboardPage(ProviderScope& scope, const PartnershipModel& partnership, bool onScreen = true) : m_scope(scope)
    {
        setObjectName("dashboardTestPage");
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        tab = new PartnershipDashboardTab(*this, this);
        column->addWidget(tab);
        tab->setPartnership(partnership);
        tab->setOnScreen(onScreen);
    }
    QWidget* page() override { return this; }
    ProviderScope& scope() override { return m_scope; }
    QString businessName() const override { return QStringLiteral("Madina Store"); }
    bool periodLocked() const override { return true; }
    // Accepts either value and keeps neither: periodLocked() has a fixed answer on this page.
    bool setPeriodLocked(bool) override { return true; }
    bool isSeeding() const override { return false; }
    void seedDemoData() override {}
    void printPartnershipSummary() override {}

    PartnershipDashboardTab* tab = nullptr;

private:
    // Borrowed from the fixture, so the scope must outlive the page; TearDown drops the page first
    // for that reason.
    ProviderScope& m_scope;
};

// One partner for addPartners(), with the capital in rupees. The defaults give an active partner
// without an agreed share, which will do for proportional sharing; the tests with an agreement
// fill in profitShare.
struct Member {
    const char* name;
    qint64 capital;
    const char* status = "active";
    double profitShare = 0;
};

class PartnershipDashboardTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        db().run("INSERT INTO businesses (id, name) VALUES (?, 'Madina Store')", {kBusiness});
        test::run(BusinessService::instance().setActiveBusinessId(kBusiness));
        // Fatal on purpose: googletest skips the test body after a fatal failure in SetUp, so no
        // test runs on a book without its tables.
        ASSERT_TRUE(test::run(repo().ensureTablesCreated()).ok());
    }
    void TearDown() override
    {
        // The order counts. The page lets go of the scope while the scope still exists, then the
        // mirror is given time to settle, and only then does the base take down what both of them
        // use.
        m_page.reset();
        test::run(repo().mirror().settled());
        ScreenTest::TearDown();
    }

    ProviderScope& scope() { return context().scope(); }
    PartnershipRepository& repo() { return partnershipRepositoryProvider(scope()); }
    SqliteConnection& db() { return *test::run(context().service<OfflineDatabase>().database()); }
    qint64 count(const char* sql, const QVariantList& binds = {}) { return db().scalar(sql, binds).toLongLong(); }

    // The id is fixed, so a test holds one partnership at a time, and those that want another
    // delete the old row first. A failed write is reported with EXPECT_TRUE because the ASSERT
    // macros cannot be used in a function that returns a value.
    PartnershipModel addPartnership(const QString& currency = QStringLiteral("PKR"), const QString& sharing = QStringLiteral("proportional"),
                                    std::optional<QString> notes = std::nullopt)
    {
        PartnershipModel p;
        p.id = QStringLiteral("PSHIP_1");
        p.businessId = kBusiness;
        p.name = QStringLiteral("Madina Traders Partnership");
        p.code = QStringLiteral("PART-202612-001");
        p.currency = currency;
        p.financialYear = QStringLiteral("2026-2027");
        p.profitSharingMethod = sharing;
        p.notes = std::move(notes);
        p.startDate = clock.now();
        p.createdAt = clock.now();
        EXPECT_TRUE(test::run(repo().createPartnership(p)).ok());
        return p;
    }
    // Ids are PTR_ and the name, so the names must differ within a test, and a test can name a
    // partner's rows directly, as with PTR_Umar. The capital handed to createPartner becomes the
    // partner's opening movement. A failing ASSERT here leaves only this helper; the test itself
    // goes on.
    void addPartners(const PartnershipModel& ship, std::initializer_list<Member> members)
    {
        for (const Member& m : members) {
            PartnerModel p;
            p.id = QStringLiteral("PTR_%1").arg(QLatin1String(m.name));
            p.partnershipId = ship.id;
            p.businessId = kBusiness;
            p.code = p.id;
            p.fullName = QLatin1String(m.name);
            p.status = QLatin1String(m.status);
            p.profitSharePercent = m.profitShare;
            p.joiningDate = clock.now();
            p.createdAt = clock.now();
            ASSERT_TRUE(test::run(repo().createPartner(p, rs(m.capital))).ok());
        }
    }
    // Writes the row by SQL and not through cashEntryProvider. A test that already shows its page
    // therefore invalidates the live summary afterwards, or relies on confirm to read the month
    // again.
    void cash(const char* direction, double amount, const char* date)
    {
        db().run("INSERT INTO cash_entries (id, business_id, direction, amount, entry_date) VALUES (?, ?, ?, ?, ?)",
                 {QStringLiteral("CASH_%1").arg(++m_rows), kBusiness, QLatin1String(direction), amount, QLatin1String(date)});
    }
    // The month so far: 100,000 in and 40,000 out, 5,000 and 2,000 of it today.
    void aMonthOfCash()
    {
        // Both the earlier days and today hold one bare date and one full timestamp, so the sums
        // come out right only if either form is placed on its proper day.
        cash("cash_in", 95000, "2026-12-05");
        cash("cash_out", 38000, "2026-12-06T11:00:00.000");
        cash("cash_in", 5000, "2026-12-21T10:00:00.000");
        cash("cash_out", 2000, "2026-12-21");
    }

    // The dashboard shown with everything read.
    DashboardPage& show(const PartnershipModel& partnership)
    {
        // The page is kept in m_page because dialog(), openSettle(), shown() and TearDown all work
        // through it. A further call replaces the page before.
        m_page = std::make_unique<DashboardPage>(scope(), partnership);
        m_page->resize(1366, 768);
        m_page->show();
        EXPECT_TRUE(test::waitUntil([&] { return loaded(*m_page); }));
        return *m_page;
    }
    // Polled until all four reads have an answer. The summary must have content, while the recent
    // list may also be empty; the comparison with >= relies on empty and content coming after the
    // unfinished states in the enum. The live cash and the payouts are asked of their providers,
    // since a label could still show its first value.
    static bool loaded(DashboardPage& page)
    {
        auto* summary = test::namedChild<PartnershipTabStates>(&page, "dashboardSummary");
        auto* recent = test::namedChild<PartnershipTabStates>(&page, "dashboardRecent");
        const auto& live = liveCashSummaryProvider(page.scope()).state();
        const auto& payouts = payoutsListProvider(page.scope()).state();
        return summary && summary->shown() == PartnershipTabStates::content && recent && recent->shown() >= PartnershipTabStates::empty && live.loaded() && payouts.loaded();
    }
    PartnershipSettleDialog* dialog()
    {
        if (!m_page)
            return nullptr;
        // A closed dialog may stay among the page's children for a while, so only a visible one
        // counts as open.
        for (auto* d : m_page->findChildren<PartnershipSettleDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Call show() first: the button is looked up through m_page, which is not checked here.
    PartnershipSettleDialog* openSettle()
    {
        m_page->findChild<KitButton*>("liveSettleButton")->click();
        EXPECT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }));
        return dialog();
    }
    KitButton* confirm(PartnershipSettleDialog* d) { return d->findChild<KitButton*>("settleConfirmButton"); }
    // A label's whole text (an elided one's too), in the open dialog if there is one.
    QString shown(const char* name)
    {
        // While a dialog is open its labels are searched and the page's are not, so a figure of
        // the page has to be read before opening or after closing it. A label that is not found
        // gives a text with its name, so a mistyped name fails as a readable mismatch and not as a
        // crash.
        QWidget* root = dialog() ? static_cast<QWidget*>(dialog()) : m_page.get();
        auto* label = test::namedChild<QLabel>(root, name);
        return label ? test::textShownBy(label) : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    // The success message, once it is there.
    static bool saysSuccess(const char* text)
    {
        // Waited for, because the message may come only after the dialog has closed.
        return test::waitUntil([&] { return SnackBar::lastText() == QLatin1String(text); });
    }
    // Presses confirm and waits for the dialog to close or to say why it did not.
    void pressConfirm()
    {
        // A QPointer turns null when the dialog is deleted, so the wait below can ask about it at
        // any time without touching freed memory.
        QPointer<PartnershipSettleDialog> d = dialog();
        ASSERT_TRUE(d);
        confirm(d)->click();
        // An error line from an earlier press may still be visible, so it counts only once the
        // dialog is no longer running.
        EXPECT_TRUE(test::waitUntil([&] { return !d || !d->isVisible() || (!d->isRunning() && d->errorLine()->isVisible()); }));
    }

    // Made with the fixture, so it exists before SetUp runs. Rows stamped 15:30 and 16:00 lie
    // after this moment but on the same day, and the tests expect them to be counted.
    test::FakeClock clock{QDateTime(QDate(2026, 12, 21), QTime(15, 0))};
    std::unique_ptr<DashboardPage> m_page;
    // Numbers the cash rows for their ids. A value above zero also tells the refused settlement
    // test that the month's cash is already there.
    int m_rows = 0;
};

TEST_F(PartnershipDashboardTest, ItReadsNothingUntilItIsOnScreen)
{
    const PartnershipModel ship = addPartnership();
    DashboardPage page(scope(), ship, false);
    test::settle();
    // The four notifiers must still be absent after settle() and present straight after
    // setOnScreen(true), with no wait between, so they have to be made within that call. The scope
    // is asked whether they exist, because fetching one through its provider could be what creates
    // it.
    EXPECT_FALSE(scope().contains<LiveCashSummaryNotifier>());
    EXPECT_FALSE(scope().contains<PartnersListNotifier>());
    EXPECT_FALSE(scope().contains<CapitalLedgerNotifier>());
    EXPECT_FALSE(scope().contains<PayoutsListNotifier>());
    page.tab->setOnScreen(true);
    EXPECT_TRUE(scope().contains<LiveCashSummaryNotifier>());
    EXPECT_TRUE(scope().contains<PartnersListNotifier>());
    EXPECT_TRUE(scope().contains<CapitalLedgerNotifier>());
    EXPECT_TRUE(scope().contains<PayoutsListNotifier>());
    EXPECT_TRUE(test::waitUntil([&] { return loaded(page); }));
}

// The live summary reads on a cash entry only while the dashboard is on screen: off screen the
// entry is passed over, back on screen it is read once, and a destroyed dashboard follows no more.
TEST_F(PartnershipDashboardTest, TheLiveSummaryReadsOnCashOnlyWhileTheTabIsOnScreen)
{
    const PartnershipModel ship = addPartnership();
    auto page = std::make_unique<DashboardPage>(scope(), ship);
    EXPECT_TRUE(test::waitUntil([&] { return loaded(*page); }));
    LiveCashSummaryNotifier& live = liveCashSummaryProvider(scope());
    EXPECT_TRUE(live.followed());
    std::atomic<int> reads{0};
    // Set only after the page has loaded, so the first read is not counted and reads begins at
    // zero.
    live.setBeforeRead([&] { ++reads; });
    // Minus one paisa means that there is no figure yet. The month's cash in is not negative here,
    // so a state still loading cannot be mistaken for a real zero.
    const auto monthIn = [&] {
        const auto& state = live.state();
        return state.loaded() && state.value ? state.value->periodIn : Money::fromPaisas(-1);
    };
    // Goes through the notifier and not through cash(), because the live summary is meant to hear
    // of entries made this way.
    const auto write = [&](qint64 rupees) {
        CashEntryNotifier::NewCashEntry entry;
        entry.direction = CashDirection::cashIn;
        entry.amount = rs(rupees);
        entry.entryDate = clock.now();
        return test::run(cashEntryProvider(scope()).addCashEntry(entry));
    };
    // Long enough for a read wrongly asked for to have begun on a busy machine.
    const auto settleReads = [] { test::waitUntil([] { return false; }, std::chrono::milliseconds(300)); };

    ASSERT_TRUE(write(500));
    EXPECT_TRUE(test::waitUntil([&] { return monthIn() == rs(500); })) << monthIn().paisas();
    // The figure has arrived by now; the pause leaves room for a surplus read to show itself
    // before the reads are counted.
    settleReads();
    EXPECT_EQ(reads, 1) << "on screen: the entry is read";

    page->tab->setOnScreen(false);
    EXPECT_FALSE(live.followed());
    ASSERT_TRUE(write(300));
    settleReads();
    EXPECT_EQ(reads, 1) << "off screen: nothing read";
    EXPECT_EQ(monthIn(), rs(500));

    page->tab->setOnScreen(true);
    // The 500 from before and the 300 entered while off screen.
    EXPECT_TRUE(test::waitUntil([&] { return monthIn() == rs(800); })) << monthIn().paisas();
    settleReads();
    EXPECT_EQ(reads, 2) << "back on screen: one read for what moved meanwhile";

    page.reset();
    EXPECT_FALSE(live.followed());
    // The hook refers to the local counter, and the notifier lives on in the scope after the page
    // is gone. Left in place, it would write to a variable that no longer exists.
    live.setBeforeRead({});
}

// No cash this month: zeros in the partnership's own currency, the amber notice and no way to
// confirm; no partner and no movement yet.
TEST_F(PartnershipDashboardTest, AnEmptyBookShowsZerosInItsCurrencyAndOffersNoSettlement)
{
    show(addPartnership(QStringLiteral("USD")));
    EXPECT_EQ(shown("liveTodayIn"), "USD 0");
    EXPECT_EQ(shown("liveTodayOut"), "USD 0");
    EXPECT_EQ(shown("liveTodayProfit"), "USD 0");
    EXPECT_EQ(shown("liveNetProfit"), "USD 0.00");
    EXPECT_EQ(shown("dashboardCardValue0"), "0");
    EXPECT_EQ(shown("dashboardCardValue1"), "USD 0");
    EXPECT_EQ(shown("dashboardCardValue2"), "PROPORTIONAL");
    EXPECT_EQ(shown("dashboardCardValue3"), "USD 0");
    EXPECT_EQ(shown("dashboardFacts").remove(QChar(0x2066)).remove(QChar(0x2069)),
              "Financial Year: 2026-2027 • Code: PART-202612-001 • Currency: USD");
    EXPECT_FALSE(test::namedChild(m_page.get(), "dashboardNotes")->isVisibleTo(m_page.get())) << "no notes, no notes line";
    EXPECT_TRUE(test::namedChild(m_page.get(), "dashboardRecentEmpty")->isVisibleTo(m_page.get()));

    // The dialog opens even with nothing to settle; it is the notice and the disabled button that
    // stop a settlement.
    PartnershipSettleDialog* d = openSettle();
    ASSERT_TRUE(d);
    EXPECT_TRUE(test::namedChild(d, "settleNothingNotice")->isVisibleTo(d));
    EXPECT_FALSE(test::namedChild(d, "settleReserveField")->isVisibleTo(d));
    EXPECT_FALSE(test::namedChild(d, "settleAlreadySettled")->isVisibleTo(d)) << "nothing settled yet, no such row";
    EXPECT_EQ(shown("settleNetProfit"), "USD 0.00");
    EXPECT_FALSE(confirm(d)->isEnabled());
}

// 100,000 in and 40,000 out with a 10 % reserve: 60,000 net, 6,000 kept and 54,000 shared by the
// three active partners; the inactive one is neither counted nor paid. A second settlement that
// month finds nothing of the first one's reserve; new cash after it is settled, not refused as
// an overlap of the first period.
TEST_F(PartnershipDashboardTest, TheMonthIsSettledOnceAmongTheActivePartners)
{
    const PartnershipModel ship = addPartnership(QStringLiteral("PKR"), QStringLiteral("proportional"), QStringLiteral("Two shops in Saddar"));
    addPartners(ship, {{"Ali", 500000}, {"Bilal", 300000}, {"Sara", 200000}, {"Umar", 400000, "inactive"}});
    aMonthOfCash();
    show(ship);
    EXPECT_EQ(shown("dashboardCardValue0"), "3") << "active partners only";
    // All four openings, 500,000 + 300,000 + 200,000 + 400,000. Umar is left out of the number of
    // partners above, but his capital is still in the partnership and counts here.
    EXPECT_EQ(shown("dashboardCardValue1"), "PKR 1,400,000");
    EXPECT_EQ(shown("dashboardNotes"), "Two shops in Saddar");
    EXPECT_EQ(shown("liveTodayIn"), "PKR 5,000");
    EXPECT_EQ(shown("liveTodayOut"), "PKR 2,000");
    EXPECT_EQ(shown("liveTodayProfit"), "PKR 3,000");
    EXPECT_EQ(shown("liveNetProfit"), "PKR 60,000.00");

    ASSERT_TRUE(openSettle());
    EXPECT_EQ(shown("settleCashIn"), "PKR 100,000.00");
    EXPECT_EQ(shown("settleCashOut"), "PKR 40,000.00");
    EXPECT_EQ(shown("settleNetProfit"), "PKR 60,000.00");
    // The reserve field has not been touched, so these are its starting 10 percent: 6,000 of
    // 60,000.
    EXPECT_EQ(shown("settleReserved"), "PKR 6,000.00");
    EXPECT_EQ(shown("settleToDivide"), "PKR 54,000.00");
    EXPECT_TRUE(confirm(dialog())->isEnabled());
    pressConfirm();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(saysSuccess("Live profit of PKR 54,000.00 distributed to 3 partners successfully!")) << SnackBar::lastText().toStdString();

    const QList<QVariantMap> calcs = db().query("SELECT * FROM partnership_profit_calculations");
    ASSERT_EQ(calcs.size(), 1);
    const ProfitCalculationModel calc = ProfitCalculationModel::fromMap(calcs.first());
    EXPECT_TRUE(calc.id.startsWith("CALC_LIVE_")) << calc.id.toStdString();
    EXPECT_EQ(calc.status, "distributed");
    EXPECT_EQ(calc.periodTitle, "Live Period Settlement (21 Dec 2026)");
    EXPECT_EQ(calc.netProfitLoss(), rs(60000));
    EXPECT_EQ(calc.retainedProfitAmount(), rs(6000));
    EXPECT_EQ(calc.distributableProfit(), rs(54000));
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_distributions WHERE calculation_id = ?", {calc.id}), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_distributions WHERE partner_id = 'PTR_Umar'"), 0);
    // Nothing is invalidated by the test here; the settlement itself has to make the card and the
    // capital read again.
    EXPECT_TRUE(test::waitUntil([&] { return shown("liveNetProfit") == "PKR 0.00"; })) << "the card reads the month again";
    // 1,400,000 and the 54,000 that was shared. The 6,000 kept as a reserve is not credited to
    // anyone.
    EXPECT_TRUE(test::waitUntil([&] { return shown("dashboardCardValue1") == "PKR 1,454,000"; })) << "the partners' capital is credited";

    // The same month again: its reserve is not there to divide a second time.
    ASSERT_TRUE(openSettle());
    EXPECT_TRUE(test::namedChild(dialog(), "settleNothingNotice")->isVisibleTo(dialog()));
    // The whole net profit counts as settled, the 54,000 shared and the 6,000 kept. If only the
    // shared part did, the reserve would turn up as fresh profit and be divided again.
    EXPECT_EQ(shown("settleAlreadySettled"), "PKR 60,000.00");
    EXPECT_FALSE(confirm(dialog())->isEnabled());
    dialog()->reject();
    EXPECT_TRUE(test::waitUntil([&] { return dialog() == nullptr; }));

    // Cash that came in after it is settled by itself.
    cash("cash_in", 5000, "2026-12-21T16:00:00.000");
    liveCashSummaryProvider(scope()).invalidate();
    EXPECT_TRUE(test::waitUntil([&] { return shown("liveNetProfit") == "PKR 5,000.00"; }));
    SnackBar::clearLast();
    ASSERT_TRUE(openSettle());
    pressConfirm();
    ASSERT_EQ(dialog(), nullptr) << test::labelText(m_page.get(), "partnershipDialogError").toStdString();
    // The month now holds 65,000 net, of which 60,000 is settled. Of the 5,000 left, 10 percent or
    // 500 is kept and 4,500 is shared.
    EXPECT_TRUE(saysSuccess("Live profit of PKR 4,500.00 distributed to 3 partners successfully!")) << SnackBar::lastText().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_calculations WHERE status = 'distributed'"), 2);
}

// What the reserve field keeps and shares, as it is typed.
TEST_F(PartnershipDashboardTest, TheReserveAsTyped)
{
    const PartnershipModel ship = addPartnership();
    addPartners(ship, {{"Ali", 100000}});
    aMonthOfCash();
    show(ship);
    ASSERT_TRUE(openSettle());
    struct Case {
        const char* typed;
        const char* reserved;
        const char* toDivide;
    };
    // The net profit is 60,000 in each case. Text that is not a number and a number below zero
    // count as no reserve, and anything above 100 is held at 100, so 150 keeps all of it. Spaces
    // around the number are ignored and fractions allowed: 12.5 percent is 7,500, which leaves
    // 52,500.
    const Case cases[] = {
        {"10", "PKR 6,000.00", "PKR 54,000.00"}, {"", "PKR 0.00", "PKR 60,000.00"},     {"ten", "PKR 0.00", "PKR 60,000.00"},
        {"-5", "PKR 0.00", "PKR 60,000.00"},     {"150", "PKR 60,000.00", "PKR 0.00"}, {" 12.5 ", "PKR 7,500.00", "PKR 52,500.00"},
    };
    for (const Case& c : cases) {
        dialog()->reserveField()->setText(QLatin1String(c.typed));
        EXPECT_EQ(shown("settleReserved"), c.reserved) << c.typed;
        EXPECT_EQ(shown("settleToDivide"), c.toDivide) << c.typed;
    }
}

// Two presses before the first settlement has answered settle once.
TEST_F(PartnershipDashboardTest, ADoublePressSettlesOnce)
{
    const PartnershipModel ship = addPartnership();
    addPartners(ship, {{"Ali", 100000}, {"Bilal", 100000}});
    aMonthOfCash();
    show(ship);
    QPointer<PartnershipSettleDialog> d = openSettle();
    ASSERT_TRUE(d);
    confirm(d)->click();
    // The first press may already have finished and closed the dialog. The second is made only if
    // it is still there; the row counts below must hold either way.
    if (d && d->isVisible()) {
        EXPECT_FALSE(confirm(d)->isEnabled()) << "the button is off while it runs";
        confirm(d)->click();
    }
    EXPECT_TRUE(test::waitUntil([&] { return !d || !d->isVisible(); }));
    EXPECT_TRUE(saysSuccess("Live profit of PKR 54,000.00 distributed to 2 partners successfully!")) << SnackBar::lastText().toStdString();
    // The tables decide, since the message would read the same after a second settlement had
    // repeated the first.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_calculations"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_distributions"), 2);
}

// Confirming reads the month again: cash entered while the dialog was open is settled too.
TEST_F(PartnershipDashboardTest, ConfirmingSettlesTheFiguresOfThatMoment)
{
    const PartnershipModel ship = addPartnership();
    addPartners(ship, {{"Ali", 100000}});
    aMonthOfCash();
    show(ship);
    ASSERT_TRUE(openSettle());
    EXPECT_EQ(shown("settleNetProfit"), "PKR 60,000.00");
    // The open dialog still shows 60,000. Read again on confirm, the month has 110,000 in and
    // 40,000 out, so 70,000 net; 7,000 is kept and 63,000 shared.
    cash("cash_in", 10000, "2026-12-21T15:30:00.000");
    pressConfirm();
    ASSERT_EQ(dialog(), nullptr);
    EXPECT_TRUE(saysSuccess("Live profit of PKR 63,000.00 distributed to 1 partners successfully!")) << SnackBar::lastText().toStdString();
    const ProfitCalculationModel calc =
        ProfitCalculationModel::fromMap(db().query("SELECT * FROM partnership_profit_calculations").value(0));
    EXPECT_EQ(calc.revenue, rs(110000));
    EXPECT_EQ(calc.netProfitLoss(), rs(70000));
}

// Settled elsewhere while this dialog was open (another counter, another dialog): confirming
// finds nothing left, says so and settles nothing a second time.
TEST_F(PartnershipDashboardTest, ConfirmingAfterTheMonthWasSettledElsewhereSettlesNothing)
{
    const PartnershipModel ship = addPartnership();
    addPartners(ship, {{"Ali", 100000}, {"Bilal", 100000}});
    aMonthOfCash();
    show(ship);
    QPointer<PartnershipSettleDialog> open = openSettle();
    ASSERT_TRUE(open);
    // A second dialog on the same summary as the first, run directly without a click. It is not
    // shown by the test, so dialog() and shown() go on finding the first one, whose figures are
    // now out of date.
    PartnershipSettleDialog other(*m_page, ship, m_page->tab->liveCard()->summary(), nullptr);
    ASSERT_TRUE(test::run(other.run())) << other.errorLine()->text().toStdString();

    pressConfirm();
    // Both conditions are needed: the pointer says that the dialog was not deleted, isVisible()
    // that it was not closed.
    ASSERT_TRUE(open && open->isVisible()) << "the dialog stays open";
    EXPECT_EQ(open->errorLine()->text(), "Nothing is left to settle: this month's cash profit has been settled already.");
    EXPECT_TRUE(test::namedChild(open.data(), "settleNothingNotice")->isVisibleTo(open));
    EXPECT_EQ(shown("settleAlreadySettled"), "PKR 60,000.00") << "it shows the month as it is now";
    EXPECT_TRUE(test::waitUntil([&] { return !confirm(open)->isEnabled(); })) << "and offers nothing to confirm";
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_calculations"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_distributions"), 2);
}

// "Total Payouts Disbursed" adds every payout of the partnership whatever its status.
TEST_F(PartnershipDashboardTest, ThePayoutsCardAddsEveryPayout)
{
    const PartnershipModel ship = addPartnership();
    addPartners(ship, {{"Ali", 100000}});
    int n = 0;
    // Two payouts of 2,500 make 5,000 on the payouts card. The same 5,000 leaves the capital,
    // 100,000 down to 95,000, so the pending one is taken out as well.
    for (const char* status : {"approved", "pending"}) {
        PayoutModel payout;
        payout.id = QStringLiteral("PAY_%1").arg(++n);
        payout.partnershipId = ship.id;
        payout.partnerId = QStringLiteral("PTR_Ali");
        payout.partnerName = QStringLiteral("Ali");
        payout.businessId = kBusiness;
        payout.voucherNo = QStringLiteral("PAY-202612-%1").arg(n);
        payout.payoutType = QStringLiteral("capital_withdrawal");
        payout.amount = rs(2500);
        payout.status = QLatin1String(status);
        payout.payoutDate = clock.now();
        payout.createdAt = clock.now();
        const PartnershipWrite written = test::run(repo().recordPayout(payout));
        ASSERT_TRUE(written.ok()) << written.error.toStdString();
    }
    show(ship);
    EXPECT_EQ(shown("dashboardCardValue3"), "PKR 5,000");
    EXPECT_EQ(shown("dashboardCardValue1"), "PKR 95,000") << "the withdrawals came out of the capital";
}

// A settlement the book refuses keeps the dialog open and says why; no success is shown. The
// calculation it saved stays approved (and says so), and a second press settles that one
// rather than leaving a second calculation behind.
TEST_F(PartnershipDashboardTest, ARefusedSettlementKeepsTheDialogOpenWithItsReason)
{
    struct Case {
        const char* what;
        const char* sharing;
        std::initializer_list<Member> members;
        const char* reason;
    };
    // In the first case the agreed shares are 50 and 30, and the message has to name their sum,
    // 80. In the second the only partner is inactive, so there is nobody to share among.
    const Case cases[] = {
        {"agreed shares short of 100", "agreement", {{"Ali", 100000, "active", 50}, {"Bilal", 100000, "active", 30}}, "80"},
        {"no active partner", "proportional", {{"Ali", 100000, "inactive"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases run on one database and addPartnership() reuses its id, so what the case
        // before stored has to go first; a calculation left over would also spoil the counts
        // below.
        db().run("DELETE FROM partnership_profit_calculations");
        db().run("DELETE FROM partners");
        db().run("DELETE FROM partnerships");
        const PartnershipModel ship = addPartnership(QStringLiteral("PKR"), QLatin1String(c.sharing));
        addPartners(ship, c.members);
        // The cash is not deleted between the cases. Entered a second time, it would double the
        // month to 200,000 in and 80,000 out.
        if (m_rows == 0)
            aMonthOfCash();
        // Cleared so that an empty last text further down proves that this case announced no
        // success.
        SnackBar::clearLast();
        show(ship);
        ASSERT_TRUE(openSettle());
        pressConfirm();
        ASSERT_NE(dialog(), nullptr) << "the dialog stays open";
        const QString error = dialog()->errorLine()->text();
        EXPECT_TRUE(error.contains("was saved as approved but not distributed")) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_TRUE(confirm(dialog())->isEnabled()) << "it can be tried again";
        EXPECT_EQ(SnackBar::lastText(), QString());
        EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_calculations WHERE status = 'approved'"), 1);
        // The second press meets the same refusal. What matters is the count after it: still one
        // calculation.
        pressConfirm();
        EXPECT_NE(dialog(), nullptr);
        EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_calculations"), 1) << "the retry saves over its own calculation";
        dialog()->reject();
        EXPECT_TRUE(test::waitUntil([&] { return dialog() == nullptr; }));
        // The next round deletes the partnership that this page shows, so the page goes first.
        m_page.reset();
    }
}

// More than five movements: the five newest, in the ledger's order.
TEST_F(PartnershipDashboardTest, TheFiveNewestCapitalMovements)
{
    const PartnershipModel ship = addPartnership();
    addPartners(ship, {{"Ali", 1000}, {"Bilal", 2000}, {"Sara", 3000}, {"Umar", 4000}, {"Zain", 5000}, {"Hina", 6000}, {"Asad", 7000}});
    DashboardPage& page = show(ship);
    const auto& ledger = capitalLedgerProvider(scope()).state();
    // The seven movements are the partners' openings. The provider holds all of them, so the limit
    // of five tiles is the dashboard's own.
    ASSERT_TRUE(ledger.value && ledger.value->size() == 7);
    const QList<CapitalTxTile*> tiles = page.findChildren<CapitalTxTile*>();
    ASSERT_EQ(tiles.size(), 5);
    EXPECT_EQ(tiles.first()->objectName(), "dashboardRecentTile0");
}

TEST_F(PartnershipDashboardTest, PicturesEmptyAndLoadedAndInUrdu)
{
    const PartnershipModel empty = addPartnership();
    // Gives back a maker that renderLooks can call for each look. The partnership is copied into
    // it, so the maker does not depend on the object passed in here; the fixture is only referred
    // to.
    const auto build = [&](const PartnershipModel& ship) {
        return [&, ship] { return static_cast<QWidget*>(new DashboardPage(scope(), ship)); };
    };
    const auto ready = [](QWidget& page) -> QWidget* {
        EXPECT_TRUE(test::waitUntil([&] { return loaded(static_cast<DashboardPage&>(page)); }));
        return nullptr;
    };
    renderLooks(QStringLiteral("partnership_dashboard_empty"), build(empty), ready, kWindowLooks);

    db().run("DELETE FROM partnerships");
    const PartnershipModel ship = addPartnership(QStringLiteral("PKR"), QStringLiteral("agreement"), QStringLiteral("Two shops in Saddar"));
    addPartners(ship, {{"Ali Raza", 500000, "active", 50}, {"Bilal Ahmed", 300000, "active", 30}, {"Sara Khan", 200000, "active", 20}});
    aMonthOfCash();
    // The empty pictures have filled the providers, and the rows were since changed by SQL under
    // the same partnership id. Without these calls the loaded pictures could show the earlier
    // reads.
    liveCashSummaryProvider(scope()).invalidate();
    partnershipsListProvider(scope()).invalidate();
    selectedPartnershipProvider(scope()).invalidate();
    renderLooks(QStringLiteral("partnership_dashboard"), build(ship), ready, kWindowLooks);
    static constexpr Look kDark[] = {{"dark_phone", true, false, 400, 800}};
    renderLooks(QStringLiteral("partnership_dashboard"), build(ship), ready, kDark);

    test::chooseLanguage(QStringLiteral("ur"));
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("partnership_dashboard_urdu"), build(ship), ready, kUrdu);
    // The settle dialog over it, in Urdu.
    renderLooks(QStringLiteral("partnership_settle_urdu"), build(ship), [&](QWidget& page) -> QWidget* {
        ready(page);
        page.findChild<KitButton*>("liveSettleButton")->click();
        // Looked up on the page that was passed in. The fixture's dialog() searches m_page, which
        // this test does not set.
        QWidget* shownDialog = nullptr;
        EXPECT_TRUE(test::waitUntil([&] {
            for (auto* d : page.findChildren<PartnershipSettleDialog*>())
                if (d->isVisible())
                    shownDialog = d;
            return shownDialog != nullptr;
        }));
        return shownDialog;
    }, kUrdu);
    // Built while Urdu is still chosen, for a check of the texts and not for a picture.
    DashboardPage page(scope(), ship);
    page.resize(1366, 768);
    page.show();
    EXPECT_TRUE(test::waitUntil([&] { return loaded(page); }));
    // The movement tiles show the partners' names and the narrations as typed; their own words are
    // checked with the capital ledger.
    QStringList english = test::englishTextsShown(&page);
    // removeOne() takes off a single copy for each text a tile shows, so the same English text
    // elsewhere on the page is still reported.
    for (CapitalTxTile* tile : page.findChildren<CapitalTxTile*>())
        for (const QString& text : test::englishTextsShown(tile))
            english.removeOne(text);
    EXPECT_EQ(english, QStringList()) << english.join(" | ").toStdString();
    // The other tests compare English labels, so the language is put back.
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
