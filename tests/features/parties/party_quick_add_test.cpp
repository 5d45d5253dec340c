// The picker's inline adds reach the stores with the record's id made beforehand, and their
// answers read as the picker says them.
#include "core/services/device_session_service.h"
#include "features/banks/state/bank_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/parties/services/party_quick_add.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/locale_notifier.h"
#include "support/money_printer.h"
#include "support/test_app.h"

namespace tv {
namespace {

// Adds a customer, a supplier and a bank account through PartyQuickAdd::save and compares the
// outcome it returns with what the matching store then holds. The fixture runs with connectivity
// set to false and starts a test once all three stores have finished loading. Both tests later
// swap the device session for a viewer's, because a refusal must bring back the store's reason
// instead of a record. The locale test repeats add and refusal in three languages.
class PartyQuickAddSaveTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        // The tests read these stores' state straight after a save, so none of them may still be
        // loading; the assertion ends the set-up if the wait fails.
        ASSERT_TRUE(test::waitUntil([] { return !customersProvider().state().isLoading() && !suppliersProvider().state().isLoading()
                                                && !bankAccountsProvider().state().isLoading(); }));
    }
};

TEST_F(PartyQuickAddSaveTest, EachKindReachesItsStore)
{
    ProviderScope& scope = context().scope();
    // The padding is deliberate: name and phone must arrive trimmed, a CNIC of one blank must
    // become no CNIC at all, and "-500" must keep its sign.
    const QuickAddOutcome c = test::run(PartyQuickAdd::save(scope, {.kind = PickerTab::customers, .name = " Ali Raza ", .phone = " 0300 1234567 ",
                                                                    .cnic = " ", .openingBalance = "-500"}));
    ASSERT_TRUE(c.added);
    EXPECT_EQ(c.message, "Customer \"Ali Raza\" added and selected!");
    EXPECT_EQ(c.type, "customer");
    // Reading first() relies on the new record leading the list; the id check below would fail if
    // another record stood there.
    const CustomerModel stored = customersProvider().state().listOrEmpty().first();
    EXPECT_EQ(stored.id, c.id) << "the id handed back is the stored record's";
    EXPECT_EQ(stored.phoneNumber, "0300 1234567");
    EXPECT_EQ(stored.cnic, std::nullopt) << "a blank CNIC is left out";
    EXPECT_EQ(stored.cachedBalance, Money::fromRupees(-500));

    // The thousands comma makes "1,000" unreadable as an amount. The supplier is still added, with
    // a balance of zero, not refused.
    const QuickAddOutcome s = test::run(PartyQuickAdd::save(scope, {.kind = PickerTab::suppliers, .name = "Madina", .openingBalance = "1,000"}));
    ASSERT_TRUE(s.added);
    EXPECT_EQ(suppliersProvider().state().listOrEmpty().first().cachedBalance, Money()) << "an unreadable amount counts as 0";

    // No opening balance is given, so zero is expected. The bank code is derived from the name:
    // "City Bank" becomes "CITY_BANK".
    const QuickAddOutcome b = test::run(PartyQuickAdd::save(scope, {.kind = PickerTab::banks, .name = "City Bank", .accountTitle = " Shop ",
                                                                    .accountNumber = " PK12 "}));
    ASSERT_TRUE(b.added);
    EXPECT_EQ(b.message, "Bank \"City Bank\" added and selected!");
    const auto account = bankAccountsProvider().account(b.id);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->bankCode, "CITY_BANK");
    EXPECT_EQ(account->accountTitle, "Shop");
    EXPECT_EQ(account->accountNumber, "PK12");
    EXPECT_EQ(account->cachedBalance, Money());

    // The adds above need the session they started with, so the switch to a viewer comes after
    // them, and whatever follows is refused.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
    const QuickAddOutcome refused = test::run(PartyQuickAdd::save(scope, {.kind = PickerTab::banks, .name = "UBL"}));
    EXPECT_FALSE(refused.added);
    EXPECT_EQ(refused.message, BankNotifier::kAddRefused) << "the store's own reason";
    const QuickAddOutcome refusedCustomer = test::run(PartyQuickAdd::save(scope, {.kind = PickerTab::customers, .name = "Zara"}));
    EXPECT_EQ(refusedCustomer.message, CustomerNotifier::kAddRefused);
}

// The picker's answers read in the chosen language; the typed name stays as typed.
TEST_F(PartyQuickAddSaveTest, AnswersReadInTheChosenLanguage)
{
    struct Case {
        const char* locale;
        const char* missingCustomer;
        const char* missingBank;
        const char* added;
        const char* refused;
    };
    const Case cases[] = {
        {"ur", "گاہک کا نام ضروری ہے", "بینک کا نام ضروری ہے", "سپلائر \"Madina\" شامل اور منتخب ہو گیا!", "اجازت نہیں: شامل کرنے کی اجازت نہیں۔"},
        {"ur_roman", "Gahak ka naam zaroori hai", "Bank ka naam zaroori hai", "Supplier (Maal Dene Wala) \"Madina\" shamil aur muntakhib ho gaya!",
         "Ijazat nahi: Shamil karne ki ijazat nahi."},
        {"en", "Customer name is required", "Bank name is required", "Supplier \"Madina\" added and selected!", "Permission denied: Add not allowed."},
    };
    // Numbers the passes, giving the phones 301, 302 and 303, so that three suppliers named Madina
    // differ in their phone.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // The change of locale has to finish before any message is asked for, since the texts
        // follow the current language.
        test::run(localeProvider().setLocale(QString::fromLatin1(c.locale)));
        // A name of blanks only counts as missing, just like the name left unset for the bank
        // below.
        EXPECT_EQ(PartyQuickAdd::missingName({.kind = PickerTab::customers, .name = "  "}), QString::fromUtf8(c.missingCustomer));
        EXPECT_EQ(PartyQuickAdd::missingName({.kind = PickerTab::banks}), QString::fromUtf8(c.missingBank));
        const QuickAddOutcome s = test::run(PartyQuickAdd::save(context().scope(), {.kind = PickerTab::suppliers, .name = "Madina",
                                                                                     .phone = QString::number(300 + ++n)}));
        ASSERT_TRUE(s.added);
        EXPECT_EQ(s.message, QString::fromUtf8(c.added));
        // Kept so that it can be put back after the refusal; without it the next pass would add
        // its supplier as a viewer and stop at ASSERT_TRUE(s.added).
        const QVariantMap owner = DeviceSessionService::instance().session();
        DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
        const QuickAddOutcome refused = test::run(PartyQuickAdd::save(context().scope(), {.kind = PickerTab::customers, .name = "Zara"}));
        DeviceSessionService::instance().setSession(owner);
        EXPECT_FALSE(refused.added);
        EXPECT_EQ(refused.message, QString::fromUtf8(c.refused)) << "the store's reason, in the language shown";
    }
}

} // namespace
} // namespace tv
