/*
 * Resolves locations through a real AppRouter over the application's route table and compares the
 * outcome: the kind, the page name and the arguments the page would receive. Every test builds its
 * own Table, so the route memory starts empty and nothing carries over between tests. Within one
 * test the calls share that memory, and the detail route test relies on their order, because a
 * later call without an extra is answered from an earlier one. Data for a page comes from the
 * path, the query or the QVariant extra. The expectations separate three outcomes that are easy to
 * confuse: a default value, a fallback page and an error.
 */
#include "core/routing/app_router.h"
#include "core/routing/route_table.h"
#include "support/test_app.h"

#include <QtCore/QDateTime>

namespace tv {
namespace {

// A router over the real table, without redirect.
struct Table {
    // Must stay declared before router: members are initialised in declaration order, and the
    // router's initialiser already passes the memory on.
    RouteMemory memory;
    AppRouter router{appRoutes(memory)};
    // Leaving out the extra passes an invalid QVariant, which is how these tests express a
    // navigation that brings no data.
    RouteResolution at(const QString& location, const QVariant& extra = {}) { return router.resolve(location, extra); }
    // Drops the kind and the arguments, so it suits checks where only the chosen page matters. Use
    // at() when an error or a missing route has to be told apart from a page.
    QString page(const QString& location, const QVariant& extra = {}) { return at(location, extra).page.page; }
};

struct PageCase {
    const char* location;
    const char* page;
};

// Resolves every location without an extra, so pages that normally get data must also build from
// their defaults or move to a fallback page.
TEST(RouteTableTest, EveryPathBuildsItsPage)
{
    // Fixed paths and id patterns overlap here: /customers/add must give AddCustomerScreen
    // although /customers/c-17 shows that the same position also accepts an id. If the id pattern
    // won, "add" would open the customer detail page. The same holds for /banks/add beside
    // /banks/42.
    const PageCase cases[] = {
        {"/notifications", "NotificationCenterScreen"}, {"/", "SplashScreen"}, {"/add-business", "AddBusinessScreen"},
        {"/onboarding", "OnboardingScreen"}, {"/login", "LoginScreen"}, {"/signup", "SignupScreen"},
        {"/verify-email-otp", "EmailOtpScreen"}, {"/account-blocked", "AccountBlockedScreen"}, {"/verify-otp", "OtpScreen"},
        {"/pin-setup", "PinSetupScreen"}, {"/pin-unlock", "PinUnlockScreen"}, {"/dashboard", "DashboardScreen"},
        {"/customers", "CustomerListScreen"}, {"/customers/add", "AddCustomerScreen"},
        {"/customers/c-17", "CustomerDetailScreen"}, {"/party", "PartyScreen"}, {"/all-transactions", "AllTransactionsScreen"},
        {"/banks/add", "AddBankScreen"}, {"/banks/42", "BankDetailScreen"}, {"/vouchers", "VoucherListScreen"},
        {"/vouchers/entry", "VoucherEntryScreen"}, {"/vouchers/detail/v1", "VoucherDetailScreen"},
        {"/vouchers/reports", "VoucherReportsScreen"}, {"/partnership", "PartnershipMainScreen"}, {"/cash_book", "CashBookScreen"},
        {"/voice-entry", "VoiceEntryScreen"}, {"/add-transaction", "AddTransactionScreen"}, {"/pos", "POSBillingScreen"},
        {"/cart_checkout", "CartCheckoutScreen"}, {"/pos_payment", "POSPaymentScreen"}, {"/bill_book", "BillBookScreen"},
        {"/create_new_bill", "CreateNewBillScreen"}, {"/inventory", "InventoryScreen"}, {"/inventory/add", "AddInventoryScreen"},
        {"/inventory/bulk-entry", "QuickStockEntryScreen"}, {"/barcode-studio", "BarcodeStudioScreen"},
        {"/pos-settings", "PosSettingsScreen"}, {"/printer-studio", "PrinterStudioScreen"},
        {"/cashier-dashboard", "CashierDashboardScreen"}, {"/staff_book", "StaffBookScreen"}, {"/staff_book/add", "AddStaffScreen"},
        {"/staff_book/detail/s9", "StaffDetailScreen"}, {"/expense_book", "ExpenseBookScreen"}, {"/suppliers", "SupplierListScreen"},
        {"/suppliers/s-1", "SupplierDetailScreen"}, {"/reports", "ReportsScreen"}, {"/reports/tax", "TaxReportScreen"},
        {"/reports/profit_loss", "ProfitLossScreen"}, {"/search", "SearchScreen"}, {"/analytics", "AnalyticsScreen"},
        {"/money", "MoneyScreen"}, {"/more", "MoreScreen"}, {"/settings", "SettingsScreen"}, {"/fbr-settings", "FbrSettingsScreen"},
        {"/help-support", "HelpSupportScreen"}, {"/about-us", "AboutUsScreen"}, {"/backup", "BackupScreen"},
        {"/admin", "AdminLoginScreen"}, {"/admin/login", "AdminLoginScreen"}, {"/admin/dashboard", "AdminDashboardScreen"},
        {"/installments", "InstallmentsScreen"}, {"/reminders", "RemindersScreen"},
        // No data: the detail routes fall back to the dashboard.
        {"/bank-detail", "DashboardScreen"}, {"/customer-detail", "DashboardScreen"}, {"/supplier-detail", "DashboardScreen"},
        {"/cash-entry-detail", "DashboardScreen"}, {"/transaction-detail", "DashboardScreen"},
        {"/customers/transaction-detail", "DashboardScreen"},
        {"/bill_preview", "POSBillingScreen"}, {"/staff_book/salary_slip_preview", "StaffBookScreen"},
    };
    // One table can serve all rows because none of them passes an extra, so no row leaves a map
    // behind that a later detail route could show.
    Table t;
    for (const auto& c : cases) {
        const auto r = t.at(QString::fromLatin1(c.location));
        // Printing the router's error text beside the location shows why a builder failed, where
        // the page comparison alone would only show a wrong name.
        EXPECT_EQ(r.kind, RouteResolution::Kind::page) << c.location << ": " << r.error.toStdString();
        EXPECT_EQ(r.page.page, QString::fromLatin1(c.page)) << c.location;
    }
}

// Covers a path without a route, a path with one segment too many and prefixes that lack their id.
// An id fills exactly one segment, so /customers/c-17 resolves but /customers/a/b does not, and
// /banks is no page although /banks/add and /banks/42 are.
TEST(RouteTableTest, UnknownPathsAreNotFound)
{
    Table t;
    for (const char* loc : {"/nowhere", "/customers/a/b", "/banks", "/vouchers/detail", "/staff_book/detail"})
        EXPECT_EQ(t.at(QString::fromLatin1(loc)).kind, RouteResolution::Kind::notFound) << loc;
}

TEST(RouteTableTest, PathIdsAndPartyTabQuery)
{
    Table t;
    // The last path segment reaches the page under an argument name that differs from route to
    // route, so renaming one of these keys in the table breaks the page that reads it.
    EXPECT_EQ(t.at("/banks/42").page.args.value("bankId"), "42");
    EXPECT_EQ(t.at("/customers/c-17").page.args.value("customerId"), "c-17");
    EXPECT_EQ(t.at("/staff_book/detail/s9").page.args.value("staffId"), "s9");
    EXPECT_EQ(t.at("/vouchers/detail/v1").page.args.value("voucherId"), "v1");

    // The tab may be given by name in either case or by index: BANKS and banks both give 2, and
    // the text 1 gives 1. A missing, empty or unknown tab ends at 0 and is not an error.
    const std::pair<const char*, int> tabs[] = {{"/party?tab=BANKS", 2}, {"/party?tab=banks", 2}, {"/party?tab=1", 1},
                                                {"/party", 0},           {"/party?tab=x", 0},     {"/party?tab=", 0}};
    for (const auto& [loc, tab] : tabs)
        EXPECT_EQ(t.at(QString::fromLatin1(loc)).page.args.value("initialTab").toInt(), tab) << loc;
}

TEST(RouteTableTest, SimpleExtrasAndTheirDefaults)
{
    Table t;
    EXPECT_EQ(t.at("/add-business", QVariantMap{{"isFirstBusiness", true}}).page.args.value("isFirstBusiness"), true);
    // An extra that is not a map is ignored here, so the flag takes its default and the page still
    // builds.
    EXPECT_EQ(t.at("/add-business", QStringLiteral("yes")).page.args.value("isFirstBusiness"), false);

    const auto otp = t.at("/verify-email-otp", QVariantMap{{"email", "ali@shop.pk"}, {"isForgotPin", true}}).page.args;
    EXPECT_EQ(otp.value("email"), "ali@shop.pk");
    EXPECT_EQ(otp.value("isForgotPin"), true);
    // A flag missing from the map arrives as false and is not left out, so the page can read all
    // of them without checking.
    EXPECT_EQ(otp.value("isSignup"), false);
    // This route takes the address either inside a map or as bare text.
    EXPECT_EQ(t.at("/verify-email-otp", QStringLiteral("k@shop.pk")).page.args.value("email"), "k@shop.pk");
    EXPECT_EQ(t.at("/verify-email-otp").page.args.value("email"), "");

    EXPECT_EQ(t.at("/verify-otp", QStringLiteral("03001234567")).page.args.value("mobileNumber"), "03001234567");
    EXPECT_EQ(t.at("/verify-otp").page.args.value("mobileNumber"), "");
    // A missing number becomes empty text, but a number of the wrong type is an error. The integer
    // is not converted, so callers have to pass the mobile number as text.
    EXPECT_EQ(t.at("/verify-otp", 3001234567LL).kind, RouteResolution::Kind::error);

    EXPECT_EQ(t.at("/pin-setup", QVariantMap{{"isReset", true}}).page.args.value("isReset"), true);
    // QVariant would convert the text "true" to a true bool, so this holds only while the builder
    // checks the type before it reads the value.
    EXPECT_EQ(t.at("/pin-setup", QVariantMap{{"isReset", "true"}}).page.args.value("isReset"), false) << "only exactly true";

    const auto blocked = t.at("/account-blocked", QVariantMap{{"email", "a@b.pk"}}).page.args;
    EXPECT_EQ(blocked.value("email"), "a@b.pk");
    // An absent mobile number is left out of the arguments altogether, unlike the email of
    // /verify-email-otp, which becomes empty text.
    EXPECT_FALSE(blocked.contains("mobile"));

    // Comparing the whole PageRequest also proves that no argument besides bankId is passed.
    EXPECT_EQ(t.at("/bank-detail", QStringLiteral("b1")).page, (PageRequest{"BankDetailScreen", {{"bankId", "b1"}}}));
    EXPECT_EQ(t.at("/customer-detail", QVariantMap{{"customerId", "c1"}}).page.args.value("customerId"), "c1");
    // An empty id counts as no id and leads to the dashboard, just as a missing extra does.
    EXPECT_EQ(t.page("/supplier-detail", QVariantMap{{"supplierId", ""}}), "DashboardScreen");

    // Both bars are switched on although the caller passed nothing.
    const auto bills = t.at("/bill_book").page.args;
    EXPECT_EQ(bills.value("showAppBar"), true);
    EXPECT_EQ(bills.value("showBottomBar"), true);
}

// The amount must already be a double. Nothing is converted, so 1250.5 passes while the integer
// 1250 and the text "1250" are errors; a caller with a whole amount has to pass 1250.0. Only a
// missing extra is accepted as 0.
TEST(RouteTableTest, PosPaymentTakesOnlyARealNumber)
{
    Table t;
    EXPECT_EQ(t.at("/pos_payment", 1250.5).page.args.value("amount").toDouble(), 1250.5);
    EXPECT_EQ(t.at("/pos_payment").page.args.value("amount").toDouble(), 0.0);
    EXPECT_EQ(t.at("/pos_payment", 1250).kind, RouteResolution::Kind::error) << "a whole number fails";
    EXPECT_EQ(t.at("/pos_payment", QStringLiteral("1250")).kind, RouteResolution::Kind::error);
}

TEST(RouteTableTest, AddTransactionReadsItsMap)
{
    Table t;
    // Text instead of a map gives no arguments at all, while the empty map on the next line
    // already brings in the defaults.
    EXPECT_TRUE(t.at("/add-transaction", QStringLiteral("x")).page.args.isEmpty());
    EXPECT_EQ(t.at("/add-transaction", QVariantMap{}).page.args.value("initialSubType"), "credit_entry");
    // isCredit chooses the sub type only when none is named: false gives debit_entry, and the
    // following case shows a named payment_given winning over the same false.
    EXPECT_EQ(t.at("/add-transaction", QVariantMap{{"isCredit", false}}).page.args.value("initialSubType"), "debit_entry");
    EXPECT_EQ(t.at("/add-transaction", QVariantMap{{"initialSubType", "payment_given"}, {"isCredit", false}})
                  .page.args.value("initialSubType"),
              "payment_given");

    // With the party type bank, the general party fields also fill the bank fields: b7 becomes
    // both bankId and linkedPartyId, and HBL both bankName and displayName.
    const auto bank = t.at("/add-transaction", QVariantMap{{"partyType", "bank"}, {"partyId", "b7"}, {"partyName", "HBL"}}).page.args;
    EXPECT_EQ(bank.value("bankId"), "b7");
    EXPECT_EQ(bank.value("bankName"), "HBL");
    EXPECT_EQ(bank.value("linkedPartyId"), "b7") << "the linked party falls back to the bank";
    EXPECT_EQ(bank.value("displayName"), "HBL");

    // The supplier's name goes before the party's when both are given, so the order in which the
    // builder tries the names matters.
    const auto names = t.at("/add-transaction", QVariantMap{{"supplierName", "Khalid"}, {"partyName", "Ali"}}).page.args;
    EXPECT_EQ(names.value("displayName"), "Khalid");
    const auto edit = t.at("/add-transaction", QVariantMap{{"editTransaction", QVariantMap{{"id", "t1"}}}}).page.args;
    EXPECT_EQ(edit.value("editTransaction").toMap().value("id"), "t1");
}

// A builder that can't work with its extra must end as a resolution of kind error, so the caller
// of resolve still gets an answer it can show.
TEST(RouteTableTest, FailingBuildersAreErrors)
{
    Table t;
    const auto noMap = t.at("/add_expense_entry");
    EXPECT_EQ(noMap.kind, RouteResolution::Kind::error);
    EXPECT_EQ(noMap.error, "Missing account extra for /add_expense_entry");
    // A map alone is not enough: without the account in it the route fails just as it does without
    // any extra.
    EXPECT_EQ(t.at("/add_expense_entry", QVariantMap{{"isCashIn", true}}).kind, RouteResolution::Kind::error);
    EXPECT_EQ(t.at("/staff_book/salary_slip_generator").kind, RouteResolution::Kind::error);
    // Without an extra this route falls back to StaffBookScreen, but a map it can't build a slip
    // from is an error and not a fallback.
    EXPECT_EQ(t.at("/staff_book/salary_slip_preview", QVariantMap{{"present", 3}}).kind, RouteResolution::Kind::error);
}

TEST(RouteTableTest, BillPreviewDefaultsAndTypes)
{
    Table t;
    // Three elements go in and two come out. The first lacks a quantity and gets 1, the text is
    // dropped, and the empty map is kept and filled with defaults, which is why it shows up as
    // Product.
    const auto a = t.at("/bill_preview", QVariantMap{{"items", QVariantList{QVariantMap{{"name", "Chai"}, {"rate", 50}},
                                                                             QStringLiteral("junk"), QVariantMap{}}}})
                       .page.args;
    EXPECT_EQ(a.value("billNo"), "1");
    EXPECT_EQ(a.value("paymentMethod"), "Cash");
    EXPECT_EQ(a.value("invoiceMode"), "normal");
    EXPECT_EQ(a.value("total").toDouble(), 0.0);
    EXPECT_EQ(a.value("isFromPos"), false);
    // Leaving the key out lets the page tell an unknown payment from a payment of 0.
    EXPECT_FALSE(a.contains("paidAmount")) << "stays absent";
    const auto items = a.value("items").toList();
    // Has to be an ASSERT, because the lines below index the list and would read past its end if
    // it were shorter.
    ASSERT_EQ(items.size(), 2) << "the text element is dropped";
    EXPECT_EQ(items[0].toMap().value("name"), "Chai");
    EXPECT_EQ(items[0].toMap().value("quantity").toDouble(), 1.0);
    EXPECT_EQ(items[0].toMap().value("rate").toDouble(), 50.0);
    EXPECT_EQ(items[1].toMap().value("name"), "Product");

    // Types are checked and not converted: a numeric billNo and a textual total both fail. The one
    // leniency is that a total may be a whole number, so 100 becomes 100.0, which /pos_payment
    // would refuse.
    EXPECT_EQ(t.at("/bill_preview", QVariantMap{{"billNo", 12}}).kind, RouteResolution::Kind::error);
    EXPECT_EQ(t.at("/bill_preview", QVariantMap{{"total", "100"}}).kind, RouteResolution::Kind::error);
    EXPECT_EQ(t.at("/bill_preview", QVariantMap{{"total", 100}}).page.args.value("total").toDouble(), 100.0);
    // Bare text is an error here, although the same route without an extra falls back to
    // POSBillingScreen.
    EXPECT_EQ(t.at("/bill_preview", QStringLiteral("12")).kind, RouteResolution::Kind::error);
}

TEST(RouteTableTest, DetailRoutesRememberTheirLastMap)
{
    Table t;
    // The balance is a whole number on purpose: the route has to accept it and deliver 250.0. No
    // linked party is given, which matters for the check on that key below.
    const QVariantMap first{{"transaction", QVariantMap{{"id", "t1"}}}, {"partyName", "Ali"}, {"runningBalance", 250}};
    const auto shown = t.at("/transaction-detail", first).page;
    EXPECT_EQ(shown.page, "TransactionDetailScreen");
    EXPECT_EQ(shown.args.value("partyName"), "Ali");
    EXPECT_EQ(shown.args.value("runningBalance").toDouble(), 250.0);
    // The key is present even though the extra had no linked party. The child route further down
    // leaves it out, so the two routes build different arguments from one remembered map.
    EXPECT_TRUE(shown.args.contains("linkedParty"));

    // Rebuilt without an extra, by either of the two transaction routes.
    EXPECT_EQ(t.at("/transaction-detail").page.args.value("transaction").toMap().value("id"), "t1");
    // This route was never given a map itself; it finds the one that /transaction-detail stored.
    const auto child = t.at("/customers/transaction-detail").page;
    EXPECT_EQ(child.page, "TransactionDetailScreen");
    EXPECT_FALSE(child.args.contains("linkedParty"));

    // The cash-entry memory is its own.
    EXPECT_EQ(t.page("/cash-entry-detail"), "DashboardScreen");
    const QVariantMap cash{{"entry", QVariantMap{{"id", "e1"}}}, {"linkedParty", QVariantMap{{"type", "customer"}, {"name", "Ali"}}}};
    const auto entry = t.at("/cash-entry-detail", cash).page;
    EXPECT_EQ(entry.page, "CashEntryDetailScreen");
    // The name is not borrowed from the linked party, so it stays Unknown although that party is
    // called Ali.
    EXPECT_EQ(entry.args.value("partyName"), "Unknown");
    EXPECT_EQ(entry.args.value("linkedParty").toMap().value("type"), "customer");
    // A linked party without an id keeps the field absent and doesn't gain an empty one.
    EXPECT_FALSE(entry.args.value("linkedParty").toMap().contains("id"));

    // The memory steps in only when no extra is given. A map without a transaction leads to the
    // dashboard even though t1 was remembered earlier in this test.
    EXPECT_EQ(t.page("/transaction-detail", QVariantMap{{"partyName", "no record"}}), "DashboardScreen");
}

} // namespace
} // namespace tv
