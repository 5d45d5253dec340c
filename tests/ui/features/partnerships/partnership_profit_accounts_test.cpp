// The profit distribution and profit accounts tabs: every distribution row newest first with
// two decimals, each partner's account in whole units (never a negative payable), in the
// partnership's currency, and the accounts of all partners read once per change of the book,
// not once per card or per rebuild.
#include "features/partnerships/widgets/partnership_distribution_tab.h"
#include "features/partnerships/widgets/partnership_tab_states.h"
#include "features/partnerships/widgets/partnership_profit_accounts_tab.h"
#include "support/qt_text_printer.h"
#include "ui/features/chosen_language.h"
#include "ui/features/partnerships/payout_tabs_fixture.h"

#include <sqlite3.h>

namespace tv {
namespace {

// The statements a connection starts that read the distribution rows, while it is counted.
class DistributionReads {
public:
    // SQLite keeps the address of this object as the callback's context, so the counter must not
    // be copied or moved. A connection has one trace callback at a time: a second counter on the
    // same connection would replace the first, so their lifetimes must not overlap.
    explicit DistributionReads(SqliteConnection& c) : m_c(c) { sqlite3_trace_v2(c.raw(), SQLITE_TRACE_STMT, &add, this); }
    // An empty mask and a null callback switch tracing off, so SQLite cannot call into a counter
    // that is gone. The connection has to outlive the counter.
    ~DistributionReads() { sqlite3_trace_v2(m_c.raw(), 0, nullptr, nullptr); }
    DistributionReads(const DistributionReads&) = delete;
    int count() const { return m_count; }

private:
    // Static because SQLite takes a plain C function; the object comes back through the second
    // argument. For this event the third argument is the prepared statement that is starting.
    static int add(unsigned, void* self, void* statement, void*)
    {
        // Matches the table name anywhere in the SQL text, so an insert into the table counts as
        // well. Rows must be added before a counter is made, or they would be counted as reads.
        if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))).contains("partnership_profit_distributions"))
            ++static_cast<DistributionReads*>(self)->m_count;
        return 0;
    }
    SqliteConnection& m_c;
    int m_count = 0;
};

// Fixture with one partnership, up to four partners and a workspace to show a tab in. Tests either
// fill it with addBook or add their own rows, then show a tab, wait for its providers and compare
// the texts on the cards.
class PartnershipProfitAccountsTest : public test::PayoutTabsTest {
protected:
    // Ali: 27,000 credited, 7,000 paid. Sara, inactive: 18,000 credited. Zain: paid 8,000 against
    // 5,000 credited. Hina joined after the last distribution and has no phone.
    void addBook(const QString& currency = QStringLiteral("USD"))
    {
        partnership = addPartnership(currency);
        // The order of adding matters: the tests expect the codes PTR-T-001 to PTR-T-004 and the
        // cards in this same order.
        ali = addPartner(partnership, QStringLiteral("Ali"), Money::fromRupees(100000));
        sara = addPartner(partnership, QStringLiteral("Sara"), Money::fromRupees(60000), QStringLiteral("inactive"));
        zain = addPartner(partnership, QStringLiteral("Zain"), Money::fromRupees(40000));
        hina = addPartner(partnership, QStringLiteral("Hina"), Money::fromRupees(10000), QStringLiteral("active"), std::nullopt);
        const QDateTime november(QDate(2026, 11, 30), QTime(18, 0));
        // Ali's and Sara's rows are one 45,000 profit split 60 to 40: 27,000 and 18,000, a minute
        // apart. Zain's 5,000 is dated 30 days earlier, on 31 October, as the full share of its
        // own distribution.
        addShare(partnership, ali, Money::fromRupees(27000), november, 60);
        addShare(partnership, sara, Money::fromRupees(18000), november.addSecs(-60), 40);
        addShare(partnership, zain, Money::fromRupees(5000), november.addDays(-30), 100);
        addPayoutRow(partnership, ali, Money::fromRupees(7000), "profit_payout", std::nullopt, november.addDays(1));
        addPayoutRow(partnership, zain, Money::fromRupees(8000), "profit_payout", std::nullopt, november.addDays(1));
    }

    // The texts expected on one account card, exactly as shown, with currency and thousands
    // separators.
    struct Account {
        const char* name;
        const char* code;
        const char* credited;
        const char* withdrawn;
        const char* payable;
    };
    // A failed ASSERT here leaves only this helper, not the test that called it.
    static void expectAccounts(ProfitAccountsTab* tab, std::span<const Account> expected)
    {
        const QList<QWidget*> cards = tab->cards();
        // Must stop on a mismatch, because the loop uses the card's index to read expected.
        ASSERT_EQ(cards.size(), qsizetype(expected.size()));
        for (qsizetype i = 0; i < cards.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(test::textShownBy(test::namedChild(cards[i], "profitAccountName")), expected[i].name);
            EXPECT_EQ(test::textShownBy(test::namedChild(cards[i], "profitAccountCode")), expected[i].code);
            EXPECT_EQ(test::labelText(cards[i], "profitAccountCredited"), expected[i].credited);
            EXPECT_EQ(test::labelText(cards[i], "profitAccountWithdrawn"), expected[i].withdrawn);
            EXPECT_EQ(test::labelText(cards[i], "profitAccountPayable"), expected[i].payable);
        }
    }

    PartnershipModel partnership;
    PartnerModel ali, sara, zain, hina;
    // Made while the fixture is being constructed, after its base class and before a test body
    // runs, and destroyed before the base class.
    std::unique_ptr<test::StandInWorkspace> shown = page();
};

TEST_F(PartnershipProfitAccountsTest, TheDistributionTabListsEveryRowNewestFirst)
{
    partnership = addPartnership(QStringLiteral("USD"));
    ali = addPartner(partnership, QStringLiteral("Ali"), Money::fromRupees(100000));
    sara = addPartner(partnership, QStringLiteral("Sara"), Money::fromRupees(60000));
    // Shown before any distribution exists, so the same tab is seen going from its empty text to a
    // filled list.
    auto* tab = shown->showTab<ProfitDistributionTab>(partnership);
    ASSERT_TRUE(test::waitUntil([&] { return tab->pages()->emptyLabel()->isVisible(); }));
    EXPECT_EQ(tab->pages()->emptyLabel()->text(), "No profit distributions recorded yet.");

    // Two posted calculations for two partners: four rows by their date, not grouped by calculation.
    const QDate day(2026, 11, 1);
    // The dates go in as 1, 30, 15 and 10 November. Neither insertion order nor its reverse gives
    // the expected 30, 15, 10, 1, so only sorting by date passes.
    addShare(partnership, ali, Money::fromRupees(12000), QDateTime(day, QTime(9, 0)), 62.5);
    // 1,800,050 paisas are 18,000.50 rupees, which shows that the decimals are kept. This row also
    // names its method, while the others take the helper's default.
    addShare(partnership, sara, Money::fromPaisas(1800050), QDateTime(day.addDays(29), QTime(9, 0)), 37.5, "agreement");
    addShare(partnership, ali, Money::fromRupees(27000), QDateTime(day.addDays(14), QTime(9, 0)), 60);
    addShare(partnership, sara, Money::fromRupees(8000), QDateTime(day.addDays(9), QTime(9, 0)), 40);
    // The rows were written straight to the database, so the provider is told to read again.
    distributionsListProvider(shown->scope()).invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return tab->pages()->shown() == PartnershipTabStates::content; }));
    test::settle();

    struct Row {
        const char* name;
        const char* detail;
        const char* amount;
        const char* date;
    };
    // The percentage has one decimal even when whole, as in 60.0%, and the method is in capitals
    // although it was stored as "agreement".
    const Row expected[] = {
        {"Sara", "Method: AGREEMENT • Share: 37.5%", "USD 18,000.50", "30 Nov 2026"},
        {"Ali", "Method: PROPORTIONAL • Share: 60.0%", "USD 27,000.00", "15 Nov 2026"},
        {"Sara", "Method: PROPORTIONAL • Share: 40.0%", "USD 8,000.00", "10 Nov 2026"},
        {"Ali", "Method: PROPORTIONAL • Share: 62.5%", "USD 12,000.00", "01 Nov 2026"},
    };
    const QList<QWidget*> cards = tab->list()->shownCards();
    ASSERT_EQ(cards.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(test::textShownBy(test::namedChild(cards[i], "distributionCardName")), expected[i].name);
        EXPECT_EQ(test::textShownBy(test::namedChild(cards[i], "distributionCardDetail")), expected[i].detail);
        EXPECT_EQ(test::labelText(cards[i], "distributionCardAmount"), expected[i].amount);
        EXPECT_EQ(test::labelText(cards[i], "distributionCardDate"), expected[i].date);
    }
}

TEST_F(PartnershipProfitAccountsTest, EachPartnerHasAnAccountInWholeUnits)
{
    addBook();
    auto* tab = shown->showTab<ProfitAccountsTab>(partnership);
    // The cards come from the partners and the figures from the accounts, which load separately.
    // Four cards on the content page could still be showing zeros, so the wait also asks for
    // loaded accounts.
    ASSERT_TRUE(test::waitUntil([&] {
        return tab->pages()->shown() == PartnershipTabStates::content && profitAccountsProvider(shown->scope()).state().loaded() && tab->cards().size() == 4;
    }));
    // Payable is credited less withdrawn: 27,000 - 7,000 = 20,000 for Ali. Zain's 5,000 - 8,000
    // would be -3,000 and is shown as 0.
    const Account expected[] = {
        {"Ali", "PTR-T-001 • 0300-1234567", "USD 27,000", "USD 7,000", "USD 20,000"},
        {"Sara", "PTR-T-002 • 0300-1234567", "USD 18,000", "USD 0", "USD 18,000"},  // inactive, still listed
        {"Zain", "PTR-T-003 • 0300-1234567", "USD 5,000", "USD 8,000", "USD 0"},     // paid more than credited: 0, not negative
        {"Hina", "PTR-T-004 • ", "USD 0", "USD 0", "USD 0"},                         // joined later; no phone: nothing after the bullet
    };
    expectAccounts(tab, expected);
}

TEST_F(PartnershipProfitAccountsTest, NeverDistributedShowsZerosForEveryPartner)
{
    partnership = addPartnership(QStringLiteral("PKR"));
    addPartner(partnership, QStringLiteral("Ali"), Money::fromRupees(100000));
    // Sara comes in with a zero amount and must still get a card.
    addPartner(partnership, QStringLiteral("Sara"), Money());
    auto* tab = shown->showTab<ProfitAccountsTab>(partnership);
    ASSERT_TRUE(test::waitUntil([&] {
        return tab->pages()->shown() == PartnershipTabStates::content && profitAccountsProvider(shown->scope()).state().loaded() && tab->cards().size() == 2;
    }));
    const Account expected[] = {
        {"Ali", "PTR-T-001 • 0300-1234567", "PKR 0", "PKR 0", "PKR 0"},
        {"Sara", "PTR-T-002 • 0300-1234567", "PKR 0", "PKR 0", "PKR 0"},
    };
    expectAccounts(tab, expected);

    // No partners: an empty list, no text.
    PartnershipModel none = partnership;
    // A copy of the first partnership under its own id, to which no partner is added.
    none.id = QStringLiteral("PSHIP_NONE");
    none.createdAt = none.createdAt.addSecs(3600);
    PartnershipRepository::insertRow(db(), QStringLiteral("partnerships"), none.toMap());
    // The row has to be in the database before it is selected and read again. The tab gets its
    // partnership separately through setPartnership, so both must name the same one.
    selectedPartnershipIdProvider(shown->scope()).select(none.id);
    selectedPartnershipProvider(shown->scope()).invalidate();
    tab->setPartnership(none);
    // With no partners this tab stays on its content page with no cards, unlike the distribution
    // tab, which changes to an empty text.
    ASSERT_TRUE(test::waitUntil([&] { return tab->pages()->shown() == PartnershipTabStates::content && tab->cards().isEmpty(); }));
}

TEST_F(PartnershipProfitAccountsTest, FailedReadsShowTheEmptyTextAndZeros)
{
    addBook();
    // Dropped after addBook, which needs the table to insert its shares. Reads of the
    // distributions now fail, while the partners can still be listed.
    db().run("DROP TABLE partnership_profit_distributions");
    auto* distributions = shown->showTab<ProfitDistributionTab>(partnership);
    ASSERT_TRUE(test::waitUntil([&] { return distributions->pages()->emptyLabel()->isVisible(); }));
    EXPECT_EQ(distributions->pages()->emptyLabel()->text(), "No profit distributions recorded yet.");
    // The text on screen is the same as for a book without distributions; only the status proves
    // that the read failed.
    ASSERT_EQ(distributionsListProvider(shown->scope()).state().status, DistributionsListNotifier::State::Status::error);

    auto* accounts = shown->showTab<ProfitAccountsTab>(partnership);
    // Four cards still appear because the partners load normally. Waiting for the error status
    // makes sure the zeros below are what is left after the failure, not a view of accounts still
    // loading.
    ASSERT_TRUE(test::waitUntil([&] {
        return accounts->cards().size() == 4 && profitAccountsProvider(shown->scope()).state().status == ProfitAccountsNotifier::State::Status::error;
    }));
    // Withdrawn is 0 even for Ali and Zain, whose payouts are still stored: when the read fails,
    // none of the account's figures are shown.
    const Account expected[] = {
        {"Ali", "PTR-T-001 • 0300-1234567", "USD 0", "USD 0", "USD 0"},
        {"Sara", "PTR-T-002 • 0300-1234567", "USD 0", "USD 0", "USD 0"},
        {"Zain", "PTR-T-003 • 0300-1234567", "USD 0", "USD 0", "USD 0"},
        {"Hina", "PTR-T-004 • ", "USD 0", "USD 0", "USD 0"},
    };
    expectAccounts(accounts, expected);
}

TEST_F(PartnershipProfitAccountsTest, TheAccountsAreReadOncePerChangeNotPerCard)
{
    addBook();
    // How many statements one read takes is measured, not written down, so the test holds if the
    // repository splits or joins its queries.
    int oneRead = 0;
    {
        // Lives in its own block so that its destructor, which turns tracing off, runs before the
        // next counter is registered on the same connection.
        DistributionReads reads(db());
        ASSERT_TRUE(test::run(repo().getProfitAccounts(partnership.id)).ok());
        oneRead = reads.count();
    }
    // Guards the comparisons below: if no statement named the table, they would all compare 0 with
    // 0 and pass without proving anything.
    ASSERT_GT(oneRead, 0);

    // Made before the tab is shown, so that the first load is counted too.
    DistributionReads reads(db());
    auto* tab = shown->showTab<ProfitAccountsTab>(partnership);
    ProfitAccountsNotifier& accounts = profitAccountsProvider(shown->scope());
    PartnersListNotifier& partners = partnersListProvider(shown->scope());
    // Needs both providers and the cards, and is used again after each invalidate, where either
    // provider may be the one reading.
    const auto settled = [&] { return accounts.state().loaded() && partners.state().loaded() && tab->cards().size() == 4; };
    ASSERT_TRUE(test::waitUntil(settled));
    EXPECT_EQ(reads.count(), oneRead) << "the four cards come from one read of all accounts";

    // Rebuilding the cards (the partners read again, another look, a wider window) reads nothing.
    partners.invalidate();
    ASSERT_TRUE(test::waitUntil(settled));
    useTheme(true);
    shown->resize(1366, 768);
    // Lets the work set off by the new look and size run, so that a read it caused would show in
    // the count.
    test::settle();
    useTheme(false);
    EXPECT_EQ(reads.count(), oneRead);

    // A change of the book (a payout, a distribution) reads the accounts once more.
    accounts.invalidate();
    ASSERT_TRUE(test::waitUntil(settled));
    // The counter runs on from the first load, so one more read makes twice oneRead. If one read
    // took one statement, the count would go from 1 to 2; a read per card would already have given
    // 4 at the first check.
    EXPECT_EQ(reads.count(), 2 * oneRead);
}

TEST_F(PartnershipProfitAccountsTest, Pictures)
{
    addBook(QStringLiteral("PKR"));
    // A second row for Ali, which brings the distribution list in the pictures to four rows.
    addShare(partnership, ali, Money::fromRupees(12000), QDateTime(QDate(2026, 10, 31), QTime(18, 0)), 60);
    PartnershipModel empty = partnership;
    empty.id = QStringLiteral("PSHIP_EMPTY");
    empty.createdAt = empty.createdAt.addSecs(-3600);
    PartnershipRepository::insertRow(db(), QStringLiteral("partnerships"), empty.toMap());
    // Gives the partnership without distributions one partner, so the picture of zeros has a card
    // to show.
    addPartner(empty, QStringLiteral("Bilal Ahmed Qureshi"), Money::fromRupees(250000));
    // The pictures build their own windows, so the fixture's workspace is released first; shown is
    // null from here on.
    shown.reset();

    const auto build = [] { return new test::StandInWorkspace; };
    // Turns a way of showing a tab and a partnership into the step that prepares a freshly built
    // window. Both are captured by value because the step runs after tabOf has returned.
    const auto tabOf = [](auto makeTab, const PartnershipModel& p) {
        return [makeTab, p](QWidget& window) -> QWidget* {
            // Holds only because build makes nothing but StandInWorkspace windows.
            auto& workspace = static_cast<test::StandInWorkspace&>(window);
            // Selected before the tab is made, so the providers it starts already read for this
            // partnership.
            selectedPartnershipIdProvider(workspace.scope()).select(p.id);
            auto* pages = makeTab(workspace, p);
            // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns
            // void.
            EXPECT_TRUE(test::waitUntil([&] {
                // Any page but loading will do, because the same wait serves the filled pictures
                // and the empty ones.
                return pages->shown() != PartnershipTabStates::loading && profitAccountsProvider(workspace.scope()).state().loaded() &&
                       !distributionsListProvider(workspace.scope()).state().isLoading();
            }));
            return nullptr;
        };
    };
    const auto distributions = [](test::StandInWorkspace& w, const PartnershipModel& p) { return w.showTab<ProfitDistributionTab>(p)->pages(); };
    const auto accounts = [](test::StandInWorkspace& w, const PartnershipModel& p) {
        profitAccountsProvider(w.scope());
        distributionsListProvider(w.scope());
        return w.showTab<ProfitAccountsTab>(p)->pages();
    };
    renderLooks(QStringLiteral("partnership_distributions"), build, tabOf(distributions, partnership), kWindowLooks);
    renderLooks(QStringLiteral("partnership_distributions_empty"), build, tabOf(distributions, empty), kWindowLooks);
    renderLooks(QStringLiteral("partnership_profit_accounts"), build, tabOf(accounts, partnership), kWindowLooks);
    renderLooks(QStringLiteral("partnership_profit_accounts_zeros"), build, tabOf(accounts, empty), kWindowLooks);

    // Chosen before the Urdu windows are built, so their texts are in Urdu from the start.
    test::chooseLanguage(QStringLiteral("ur"));
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("partnership_distributions_urdu"), build, tabOf(distributions, partnership), kUrdu);
    renderLooks(QStringLiteral("partnership_profit_accounts_urdu"), build, tabOf(accounts, partnership), kUrdu);
    // The renders above compare no text in this test, so a live workspace is opened to check two
    // captions word for word.
    test::StandInWorkspace workspace;
    workspace.resize(400, 800);
    workspace.show();
    selectedPartnershipIdProvider(workspace.scope()).select(partnership.id);
    auto* tab = workspace.showTab<ProfitAccountsTab>(partnership);
    // The cards are enough to wait for here: the captions do not depend on the figures being
    // loaded.
    ASSERT_TRUE(test::waitUntil([&] { return tab->cards().size() == 4; }));
    EXPECT_EQ(test::labelText(tab->cards().first(), "profitAccountCreditedCaption"), u"کل جمع شدہ منافع"_qs);
    EXPECT_EQ(test::labelText(tab->cards().first(), "profitAccountPayableCaption"), u"قابلِ ادائیگی خالص بقایا"_qs);
    // Back to English, the language in which the other tests write their expected texts.
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
