// The payouts, distribution and profit accounts tabs inside the workspace: a payout disbursed
// from its tab shows at once on the payouts list and in the partner's profit account, and the
// three tabs' pictures on the demo book and on a book that never shared a profit.
#include "core/utils/async.h"
#include "core/widgets/labeled_field.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "features/partnerships/widgets/partnership_distribution_tab.h"
#include "features/partnerships/widgets/partnership_tab_states.h"
#include "features/partnerships/widgets/partnership_payouts_tab.h"
#include "features/partnerships/widgets/partnership_profit_accounts_tab.h"
#include "features/partnerships/widgets/payout_dialog_form.h"
#include "ui/features/partnerships/partnership_workspace_fixture.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace tv {
namespace {

// Drives the whole partnership workspace: picks a tab, waits for it to settle, clicks and types,
// then compares the widgets with the provider's state. The payout test reads the first partner's
// payable profit, disburses 1,000 of it through the dialog, and expects one more row on the list
// and 1,000 less in both the provider and the account card. The picture test renders the tabs on
// an empty book, then on the demo book, then in Urdu. Waits stand between the steps because
// loading, the dialog and the refresh finish in the event loop.
class PartnershipPayoutsWorkspaceTest : public test::PartnershipWorkspaceTest {};

TEST_F(PartnershipPayoutsWorkspaceTest, APayoutShowsOnItsListAndInTheProfitAccount)
{
    useDemoBook();
    PartnershipMainScreen& s = open(QSize(400, 800));
    pickTab(s, partnership_tabs::profitAccounts);
    ASSERT_TRUE(test::waitUntil([&] { return tabSettled(s, partnership_tabs::profitAccounts); }));
    ProfitAccountsNotifier& accounts = profitAccountsProvider(scope());
    ASSERT_TRUE(test::waitUntil([&] { return accounts.state().loaded(); }));
    // A copy, not a reference: the payout replaces the provider's state, and the old figures are
    // still needed for comparison.
    const PartnerProfitAccountRow first = accounts.state().value->first();
    const Money before = first.account.netProfitPayable;
    // More than 1,000 must be payable, so the payout fits and the rest stays above zero, where a
    // payable floored at zero could not hide a wrong subtraction.
    ASSERT_TRUE(before > Money::fromRupees(1000)) << "the demo leaves profit to pay";

    pickTab(s, partnership_tabs::payouts);
    auto* payouts = static_cast<PayoutsTab*>(s.tab(partnership_tabs::payouts));
    ASSERT_TRUE(test::waitUntil([&] { return payouts->pages()->shown() == PartnershipTabStates::content; }));
    // Counted only once the content page is up, and compared later as listed + 1, so the test does
    // not depend on how many payouts the demo has.
    const int listed = payouts->list()->payoutCount();
    payouts->disburseButton()->click();
    PayoutDialog* d = nullptr;
    // The single = is intended: each poll looks the dialog up again and leaves it in d once it
    // exists and is visible.
    ASSERT_TRUE(test::waitUntil([&] { return (d = s.findChild<PayoutDialog*>("payoutDialog")) && d->isVisible(); }));
    // The dialog has to open on the same partner whose account was read, or the available amount
    // below would be compared with somebody else's.
    ASSERT_EQ(d->partnerChoice()->currentData().toString(), first.partnerId);
    EXPECT_EQ(d->available(), before);
    QTest::keyClicks(d->amountField()->lineEdit(), "1000");
    d->saveButton()->click();
    // Waits for the dialog to leave the object tree, not just to hide; d must not be used after
    // this.
    ASSERT_TRUE(test::waitUntil([&] { return s.findChild<PayoutDialog*>("payoutDialog") == nullptr; }));

    // The test invalidates nothing itself, so the new row has to come from the save.
    ASSERT_TRUE(test::waitUntil([&] { return payouts->pages()->shown() == PartnershipTabStates::content && payouts->list()->payoutCount() == listed + 1; }));
    pickTab(s, partnership_tabs::profitAccounts);
    auto* tab = static_cast<ProfitAccountsTab*>(s.tab(partnership_tabs::profitAccounts));
    ASSERT_TRUE(test::waitUntil([&] { return accounts.state().loaded() && tabSettled(s, partnership_tabs::profitAccounts); }));
    EXPECT_EQ(accounts.state().value->first().account.netProfitPayable, before - Money::fromRupees(1000));
    EXPECT_EQ(test::labelText(tab->cards().first(), "profitAccountPayable"),
              partnership_amounts::wholeMoney(QStringLiteral("PKR"), before - Money::fromRupees(1000)));
}

TEST_F(PartnershipPayoutsWorkspaceTest, PicturesInTheWorkspace)
{
    // Captures the index by value, because the returned check is called after settledOn has
    // returned.
    const auto settledOn = [](int index) { return [index](PartnershipMainScreen& s) { return tabSettled(s, index); }; };
    // The empty pictures come first, since the demo book loaded further down brings rows with it.
    addBook();
    renderWorkspace(QStringLiteral("partnership_workspace_payouts_empty"), partnership_tabs::payouts, settledOn(partnership_tabs::payouts));
    renderWorkspace(QStringLiteral("partnership_workspace_distributions_empty"), partnership_tabs::profitDistribution,
                    settledOn(partnership_tabs::profitDistribution));
    useDemoBook();
    renderWorkspace(QStringLiteral("partnership_workspace_payouts"), partnership_tabs::payouts, settledOn(partnership_tabs::payouts));
    renderWorkspace(QStringLiteral("partnership_workspace_distributions"), partnership_tabs::profitDistribution,
                    settledOn(partnership_tabs::profitDistribution));
    renderWorkspace(QStringLiteral("partnership_workspace_profit_accounts"), partnership_tabs::profitAccounts,
                    settledOn(partnership_tabs::profitAccounts));
    test::chooseLanguage(QStringLiteral("ur"));
    renderWorkspace(QStringLiteral("partnership_workspace_payouts_urdu"), partnership_tabs::payouts, settledOn(partnership_tabs::payouts),
                    kUrduLooks);
    renderWorkspace(QStringLiteral("partnership_workspace_profit_accounts_urdu"), partnership_tabs::profitAccounts,
                    settledOn(partnership_tabs::profitAccounts), kUrduLooks);
}

} // namespace
} // namespace tv
