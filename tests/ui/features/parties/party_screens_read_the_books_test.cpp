// The party screens read balances from the books: opening any of them on a fresh start builds no
// list of the whole book (no in-memory ledger engine, no combined entry list, no cash book or
// expense list), however big the shop.
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/screens/customer_list_screen.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/parties/state/party_balances_notifier.h"
#include "features/parties/widgets/party_desk_view.h"
#include "features/parties/widgets/party_hub_tab_page.h"
#include "features/parties/widgets/party_selector_sheet.h"
#include "features/suppliers/screens/supplier_list_screen.h"
#include "ui/features/screen_test.h"

#include <memory>

namespace tv {
namespace {

// Builds one party screen per run and then checks that no store listing the whole book came into
// being on the way. kScreens pairs a name with a factory, and the parameterised test takes its
// entries one at a time, so a further screen is covered by adding an entry. The stores are looked
// at only after the balances have loaded and the screen has settled, since one made late counts
// too.
struct Opened {
    const char* what;
    std::function<QWidget*(ProviderScope& scope, QWidget* host)> open;
};

// The lambdas spell out QWidget* as their return type so that different screen classes fit one
// function type. The hub's tabs are given by index, 0 for customers and 1 for suppliers.
const Opened kScreens[] = {
    {"CustomerList", [](ProviderScope&, QWidget* host) -> QWidget* { return new CustomerListScreen(host); }},
    {"SupplierList", [](ProviderScope&, QWidget* host) -> QWidget* { return new SupplierListScreen(host); }},
    {"CustomerDesk", [](ProviderScope&, QWidget* host) -> QWidget* { return new PartyDeskView(PartyKind::customer, std::nullopt, {}, host); }},
    {"SupplierDesk", [](ProviderScope&, QWidget* host) -> QWidget* { return new PartyDeskView(PartyKind::supplier, std::nullopt, {}, host); }},
    {"HubCustomers", [](ProviderScope& scope, QWidget* host) -> QWidget* { return new PartyHubTabPage(scope, 0, host); }},
    {"HubSuppliers", [](ProviderScope& scope, QWidget* host) -> QWidget* { return new PartyHubTabPage(scope, 1, host); }},
    {"Picker", [](ProviderScope& scope, QWidget* host) -> QWidget* { return new PartySelectorSheet(scope, QColor(0x1B, 0x7A, 0x3A), host); }},
};

class PartyScreensReadTheBooksTest : public test::ScreenTest, public ::testing::WithParamInterface<Opened> {
protected:
    QWidget host;
};

TEST_P(PartyScreensReadTheBooksTest, OpeningBuildsNoListOfTheBook)
{
    test::fakeConnectivity().set(false);
    ProviderScope& scope = context().scope();
    host.resize(1366, 768);
    host.show();
    // The screen has both an owner here and a parent in host. Deleting a child takes it off its
    // parent, so host does not delete it a second time.
    std::unique_ptr<QWidget> screen(GetParam().open(scope, &host));
    screen->resize(host.size());
    screen->show();
    ASSERT_TRUE(test::waitUntil([&] { return partyBalancesProvider(scope).state().loaded(); }));
    test::settle();

    struct Store {
        const char* name;
        bool made;
    };
    // The ledger's notifier may exist, and what counts is whether it lists the whole book. The
    // other two are looked up with contains(), because asking their providers could make the very
    // store being tested for.
    const Store stores[] = {{"whole ledger", transactionsProvider(scope).listsWhole()},
                            {"cash book", scope.contains<CashEntryNotifier>()},
                            {"expenses", scope.contains<ExpenseEntryNotifier>()}};
    for (const Store& store : stores)
        EXPECT_FALSE(store.made) << store.name << " made by " << GetParam().what;
    // The screen goes first, while the host and the scope it was built on are still there.
    screen.reset();
}

// The name becomes part of the test's name, so it must be unique among the entries and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Screens, PartyScreensReadTheBooksTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Opened>& info) { return std::string(info.param.what); });

} // namespace
} // namespace tv
