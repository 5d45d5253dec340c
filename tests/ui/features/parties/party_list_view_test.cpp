// The party hub's list rows as drawn, in English and in Urdu (mirrored), and what a tap opens.
#include "core/services/device_session_service.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/parties/state/party_list_notifiers.h"
#include "features/parties/widgets/linked_party_badge.h"
#include "features/parties/widgets/party_list_model.h"
#include "features/parties/widgets/party_list_view.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/locale_notifier.h"
#include "ui/features/screen_test.h"
#include "support/party_balances_wait.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListView>

namespace tv {
namespace {

// Fills the party hub with two customers, two suppliers and a bank, sorted by highest amount, and
// checks the rows that PartyListView shows for them. The view is built on a filtered provider, so
// the tests change the language or the search through providers and watch the same view follow.
// The badges for linked parties are tested on their own, with made-up parties.
class PartyListViewTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        ASSERT_TRUE(test::waitUntil([] { return !customersProvider().state().isLoading() && !suppliersProvider().state().isLoading(); }));
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali Raza", .phone = "0300 1234567", .openingBalance = Money::fromRupees(12500)})));
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Khalid Mehmood", .phone = "0321 7654321", .openingBalance = Money::fromRupees(-800)})));
        ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Madina Traders", .phone = "042 35761234", .openingBalance = Money::fromRupees(45000)})));
        ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Green Mart", .phone = "", .openingBalance = Money()})));
        // The parties' balances are worked out after they are added, and the order by amount
        // depends on them.
        ASSERT_TRUE(test::waitForPartyBalances(context().scope()));
        // The bank is put straight into the provider's state, without being saved first.
        bankPartiesProvider(context().scope()).setState({BankParty{"b1", "biz", "Meezan Bank", "0123-4567890", "MEZN", {}, {}, Money::fromRupees(70250)}});
        // Sort and search are kept per list, so the key here must be the same "All" that the
        // test's view uses.
        partySortTypeProvider(context().scope(), "All").setState(PartySortType::highAmount);
    }
    // Reads the model at the moment of the call, in the order shown, so it can be called again
    // after a search changes.
    QStringList shownNames(PartyListView& view)
    {
        QStringList names;
        for (int i = 0; i < view.model()->rowCount(); ++i)
            names.append(view.model()->item(i).name);
        return names;
    }
};

TEST_F(PartyListViewTest, RowsInEnglishAndUrdu)
{
    PartyListView view(filteredPartiesProvider(context().scope(), "All"));
    // The order goes by size without the sign: 70250, 45000, 12500, 800, 0. By signed value,
    // Khalid's -800 would come after Green Mart's 0.
    EXPECT_EQ(shownNames(view), (QStringList{"Meezan Bank", "Madina Traders", "Ali Raza", "Khalid Mehmood", "Green Mart"}));
    // A copy: the model's rows are replaced whenever a store it follows publishes again.
    const UnifiedPartyItem supplier = view.model()->item(1);
    EXPECT_EQ(PartyListView::amountText(supplier), "Rs. 45,000");
    EXPECT_EQ(PartyListView::balanceMeaning(supplier), "You will give");
    // A customer's balance of -800 and a supplier's of 45000 both mean that the shop owes, so the
    // words depend on the kind of party as well as the sign.
    EXPECT_EQ(PartyListView::balanceMeaning(view.model()->item(3)), "You will give") << "the shop owes Khalid";
    EXPECT_EQ(PartyListView::balanceMeaning(view.model()->item(4)), "Settled");
    test::expectSoundLayout("party_list_en", view);
    test::renderPng(view, "party_list_en", 720, 420);

    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    EXPECT_EQ(view.layoutDirection(), Qt::RightToLeft);
    // The item was copied before the language changed, so the words must be chosen at the call and
    // not stored in the item.
    EXPECT_NE(PartyListView::balanceMeaning(supplier), "You will give") << "translated";
    test::expectSoundLayout("party_list_ur", view);
    test::renderPng(view, "party_list_ur", 720, 420);
    test::run(localeProvider().setLocale(QStringLiteral("en")));

    // A search narrows the rows on the same model; a tap opens the party.
    partySearchQueryProvider(context().scope(), "All").setState("raza");
    EXPECT_EQ(shownNames(view), (QStringList{"Ali Raza"}));
    view.resize(720, 420);
    // The view needs a size and must be shown before visualRect can tell where the row lies.
    view.show();
    QSignalSpy chosen(&view, &PartyListView::partyChosen);
    const QRect first = view.list()->visualRect(view.model()->index(0));
    // The click goes to the viewport, because an item view takes its mouse events there and
    // visualRect is measured in the viewport's coordinates.
    QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_TRUE(chosen[0][0].toString().startsWith("/customers/"));
    partySearchQueryProvider(context().scope(), "All").setState("nobody");
    // The view itself is on screen, so a list that is not visible must have been hidden on
    // purpose.
    EXPECT_FALSE(view.list()->isVisible()) << "an empty list says so instead";
    partySearchQueryProvider(context().scope(), "All").setState("");
}

} // namespace
} // namespace tv

namespace tv {
namespace {

// Checks that a badge answers a click only when it was given an action, then draws the kinds of
// party side by side.
TEST_F(PartyListViewTest, LinkedPartyBadges)
{
    int taps = 0;
    LinkedPartyBadge inert({LinkedPartyInfo::kSupplier, "s1", "Madina Traders"}, false);
    LinkedPartyBadge tappable({LinkedPartyInfo::kCustomer, "c1", "Ali Raza"}, false, 13, [&] { ++taps; });
    // The 13 passed to the constructor gives an icon of 15, two pixels more.
    EXPECT_EQ(tappable.iconSize(), 15);
    for (LinkedPartyBadge* badge : {&inert, &tappable}) {
        badge->resize(badge->sizeHint());
        badge->show();
        QTest::mouseClick(badge, Qt::LeftButton, {}, badge->rect().center());
    }
    EXPECT_EQ(taps, 1) << "only the badge with an action answers a tap";

    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    // The bank and the staff member have no id, so the row also covers badges with nothing to link
    // to. Adding the badges to the layout makes the row their parent, and it destroys them.
    for (const LinkedPartyInfo& p : {LinkedPartyInfo{"customer", "c", "Ali Raza"}, LinkedPartyInfo{"supplier", "s", "Madina Traders"},
                                     LinkedPartyInfo{"bank", std::nullopt, "Meezan Bank"}, LinkedPartyInfo::cashBook(),
                                     LinkedPartyInfo{"staff", std::nullopt, "Bilal"}})
        layout->addWidget(new LinkedPartyBadge(p, false));
    layout->addStretch();
    test::expectSoundLayout("linked_party_badges", row);
    test::renderPng(row, "linked_party_badges", 640, 48);
}

} // namespace
} // namespace tv
