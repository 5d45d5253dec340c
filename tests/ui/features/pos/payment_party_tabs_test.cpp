// The payment screen's "Credit" and "Partial" tabs inside a bare PaymentDraft: who is listed by
// the filter and the search, how a tap chooses the bill's party, the quick add of a customer and
// of a supplier through their stores, the partial split with its posting, cash in hand against a
// bank account, and the pictures in English, in Urdu and at phone width.
#include "features/pos/widgets/payment_credit_tab.h"
#include "features/pos/widgets/payment_draft.h"
#include "features/pos/widgets/payment_partial_tab.h"
#include "features/pos/widgets/payment_party_add_dialog.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_session_service.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/banks/state/bank_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"
#include "ui/features/pos/counter_cart_fixture.h"

#include <QtCore/QUuid>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <array>
#include <type_traits>

namespace tv::test {
namespace {

// Runs the credit and partial tabs against the real customer, supplier and bank stores and one
// payment draft, using simulated clicks and typing. Most tests seed the stores, call show() to
// build a tab over a new draft, act on widgets found by object name, and compare the visible rows
// and texts with the draft. The quick adds are followed further, into the SQLite tables and the
// sync queue. Both tabs read and write the same draft, so parties, search and amount chosen on one
// have to appear on the other.
class PaymentPartyTabsTest : public CounterCartTest {
protected:
    void SetUp() override
    {
        CounterCartTest::SetUp();
        // Both stores must have finished loading before a test seeds or counts parties. A failure
        // here is fatal, and GoogleTest then skips the test body.
        ASSERT_TRUE(waitUntil([] { return !customersProvider().state().isLoading() && !suppliersProvider().state().isLoading(); }));
    }
    void TearDown() override
    {
        draft.reset();
        CounterCartTest::TearDown();
    }

    // Three customers and two suppliers, each store listing its newest first.
    static void seedParties()
    {
        // Bilal is added first and so is listed last. He has no phone and a negative balance, for
        // the "No phone" and "-250" checks; the two "sara" names in different case and in
        // different stores let one search hit both lists.
        ASSERT_TRUE(run(customersProvider().addCustomer({.name = "Bilal", .openingBalance = Money::fromRupees(-250)})));
        ASSERT_TRUE(run(customersProvider().addCustomer({.name = "sara traders", .phone = "0321 4445566"})));
        ASSERT_TRUE(run(customersProvider().addCustomer({.name = "Khalid Mehmood", .phone = "0300 1112223", .openingBalance = Money::fromRupees(500)})));
        ASSERT_TRUE(run(suppliersProvider().addSupplier({.name = "Sara Foods", .phone = "0345 9990001"})));
        ASSERT_TRUE(run(suppliersProvider().addSupplier({.name = "Hamza Distributor", .phone = "0333 7778889"})));
        settle();
    }
    // One account with a balance and one without, so the picker's labels can be checked with
    // "20000" and with "0". Both numbers begin with 0, which has to survive as text.
    static void seedBanks()
    {
        ASSERT_TRUE(run(bankAccountsProvider().addBank({.accountNumber = "0012345", .accountTitle = "Shop", .bankName = "Meezan Bank",
                                                         .openingBalance = Money::fromRupees(20000)})));
        ASSERT_TRUE(run(bankAccountsProvider().addBank({.accountNumber = "0345111", .accountTitle = "Shop", .bankName = "JazzCash"})));
        settle();
    }

    // The tab in a window of that size, on a draft of that total.
    template <typename Tab>
    Tab* show(Money total, int width = 1366, int height = 768)
    {
        QWidget& w = window(width, height);
        draft = std::make_unique<PaymentDraft>(total);
        // The frame names the tab shown; the refusals are those of this tab.
        const PaymentTab shownTab = std::is_same_v<Tab, PaymentCreditTab> ? PaymentTab::credit : PaymentTab::partial;
        // Set before the tab is built, so the tab never sees a draft that names another tab.
        draft->change([shownTab](PaymentChoice& c) { c.tab = shownTab; });
        auto* tab = new Tab(draft.get(), &w);
        auto* box = new QVBoxLayout(&w);
        box->addWidget(tab);
        settle();
        return tab;
    }
    // A reference into the live draft: calling it again after a click shows the new choice.
    const PaymentChoice& choice() const { return draft->choice(); }
    // "-" stands for "nobody chosen", which lets the tests compare both parties as plain text
    // without checking an optional first.
    QString customerName() const { return choice().customer ? choice().customer->name : QStringLiteral("-"); }
    QString supplierName() const { return choice().supplier ? choice().supplier->name : QStringLiteral("-"); }

    // The names of the visible rows of that name, top to bottom.
    QStringList rows(const char* name) const
    {
        QStringList names;
        // isVisibleTo(host) asks whether the row would show if the host did, so the result does
        // not depend on the state of the window itself.
        for (auto* row : host->findChildren<QPushButton*>(QLatin1String(name)))
            if (row->isVisibleTo(host.get()))
                names << row->accessibleName();
        return names;
    }
    // Returns the first visible row whose accessible name is exactly the party's name, or null.
    // Tests look a row up again after a tap rather than reuse an earlier pointer.
    QPushButton* row(const char* name, const QString& party) const
    {
        for (auto* r : host->findChildren<QPushButton*>(QLatin1String(name)))
            if (r->isVisibleTo(host.get()) && r->accessibleName() == party)
                return r;
        return nullptr;
    }
    // A null button is recorded as a failure and not clicked. The assertion leaves only this
    // helper, so the test itself carries on.
    void click(QAbstractButton* button)
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    void clickNamed(const char* name) { click(find<QAbstractButton>(name)); }
    // Selects and deletes the old text, then types the new one with key events so that the
    // handlers for typing run. For an empty text the Backspace does all the work, since keyClicks
    // then sends nothing.
    static void retype(LabeledField* field, const QString& text)
    {
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), text);
        settle();
    }
    // For a missing button it returns a text such as "<no creditFilterAll>", so a failed
    // comparison says which name was not found.
    QString buttonText(const char* name) const
    {
        auto* b = find<QAbstractButton>(name);
        return b ? b->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    // A widget that does not exist counts as not shown, so tests need not know whether a tab hides
    // a part or removes it.
    bool shown(const char* name) const
    {
        auto* w = find<QWidget>(name);
        return w && w->isVisibleTo(host.get());
    }
    PaymentPartyAddDialog* addDialog() { return waitForDialog<PaymentPartyAddDialog>("paymentPartyAddDialog"); }
    // Waits until the dialog is gone or hidden, and returns false if that does not happen in time.
    bool addDialogClosed() const
    {
        return waitUntil([this] {
            auto* d = find<PaymentPartyAddDialog>("paymentPartyAddDialog");
            return !d || !d->isVisible();
        });
    }
    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    // Counts the rows of a table past the store. The table name goes into the SQL unquoted, so
    // pass only fixed names.
    static int stored(const char* table) { return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt(); }
    // Puts the currency sign and a blank in front, as the tabs print amounts.
    static QString money(const char* amount) { return symbol() + u' ' + QLatin1String(amount); }

    // Owned by the test and not by the window; the tabs receive it as a plain pointer.
    std::unique_ptr<PaymentDraft> draft;
};

// ---- The credit tab's list and choices.

TEST_F(PaymentPartyTabsTest, TheFilterAndTheSearchListPartiesInAnyCaseByNameOrPhoneWhileTheChipsCountEveryone)
{
    seedParties();
    show<PaymentCreditTab>(Money::fromPaisas(109350));
    // Each case sets both the chip and the search, because the two persist in the draft from one
    // case to the next. "4445" and "0333" match phone numbers only, and "khalid m" matches across
    // the blank between two words.
    const struct {
        const char* chip;
        const char* search;
        QStringList customers, suppliers;
    } cases[] = {
        {"creditFilterAll", "", {"Khalid Mehmood", "sara traders", "Bilal"}, {"Hamza Distributor", "Sara Foods"}},
        {"creditFilterAll", "SARA", {"sara traders"}, {"Sara Foods"}},
        {"creditFilterCustomers", "sara", {"sara traders"}, {}},
        {"creditFilterSuppliers", "Sara", {}, {"Sara Foods"}},
        {"creditFilterAll", "4445", {"sara traders"}, {}},
        {"creditFilterAll", "0333", {}, {"Hamza Distributor"}},
        {"creditFilterAll", "khalid m", {"Khalid Mehmood"}, {}},
        // Not trimmed: a trailing blank is looked for too.
        {"creditFilterAll", "mehmood ", {}, {}},
        {"creditFilterSuppliers", "", {}, {"Hamza Distributor", "Sara Foods"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chip) + " '" + c.search + "'");
        clickNamed(c.chip);
        retype(find<LabeledField>("creditSearch"), QString::fromUtf8(c.search));
        // The draft holds the search as typed, including the trailing blank of "mehmood ".
        EXPECT_EQ(choice().partySearch, QString::fromUtf8(c.search));
        EXPECT_EQ(rows("creditCustomerRow"), c.customers);
        EXPECT_EQ(rows("creditSupplierRow"), c.suppliers);
        // Three customers and two suppliers make 5, whatever is typed or filtered.
        EXPECT_EQ(buttonText("creditFilterAll"), "All (5)") << "the chips count the whole lists";
        EXPECT_EQ(buttonText("creditFilterCustomers"), "Customers (3)");
        EXPECT_EQ(buttonText("creditFilterSuppliers"), "Suppliers (2)");
        // A section's heading disappears with its last row and, unlike the chips, counts only the
        // rows that are listed.
        EXPECT_EQ(shown("creditCustomersHeader"), !c.customers.isEmpty());
        if (!c.customers.isEmpty()) {
            EXPECT_EQ(text("creditCustomersHeader"), QStringLiteral("CUSTOMERS (%1)").arg(c.customers.size()));
        }
        if (!c.suppliers.isEmpty()) {
            EXPECT_EQ(text("creditSuppliersHeader"), QStringLiteral("SUPPLIERS (%1)").arg(c.suppliers.size()));
        }
        EXPECT_EQ(shown("creditEmpty"), c.customers.isEmpty() && c.suppliers.isEmpty());
    }
    // The last case left the supplier chip on, and the draft stores that filter as 2.
    EXPECT_EQ(choice().partyFilter, 2);
    // Back to everyone with an empty search, or the customers' rows checked next would not be
    // listed.
    clickNamed("creditFilterAll");
    retype(find<LabeledField>("creditSearch"), QString());

    // A row: the phone or "No phone", and the balance to no decimals, tinted by its sign.
    QPushButton* bilal = row("creditCustomerRow", "Bilal");
    ASSERT_NE(bilal, nullptr);
    EXPECT_EQ(bilal->findChild<ElidedLabel*>("partyRowPhone")->fullText(), "No phone");
    EXPECT_EQ(bilal->findChild<QLabel*>("partyRowAvatar")->text(), "B");
    EXPECT_EQ(bilal->findChild<QLabel*>("partyRowBalance")->text(), money("-250"));
    EXPECT_EQ(row("creditCustomerRow", "Khalid Mehmood")->findChild<QLabel*>("partyRowBalance")->text(), money("500"));
    EXPECT_EQ(row("creditCustomerRow", "Khalid Mehmood")->findChild<QLabel*>("partyRowCaption")->text(), "Balance");
}

// Taps customers and suppliers in turn, so each tap has to remove a party of the other kind as
// well as set its own.
TEST_F(PaymentPartyTabsTest, ATapChoosesOnePartyAndTheCardShowsItWithTheAmountToCredit)
{
    seedParties();
    show<PaymentCreditTab>(Money::fromPaisas(109350));
    EXPECT_FALSE(shown("creditPartyCard"));
    // In the customer and supplier columns "-" means that this kind must be empty after the tap.
    const struct {
        const char* rowName;
        const char* party;
        const char* customer;
        const char* supplier;
        const char* letter;
        const char* badge;
    } taps[] = {
        {"creditCustomerRow", "Khalid Mehmood", "Khalid Mehmood", "-", "C", "Customer"},
        {"creditSupplierRow", "Hamza Distributor", "-", "Hamza Distributor", "S", "Supplier"},
        {"creditCustomerRow", "sara traders", "sara traders", "-", "C", "Customer"},
        {"creditSupplierRow", "Sara Foods", "-", "Sara Foods", "S", "Supplier"},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.party);
        click(row(t.rowName, QString::fromUtf8(t.party)));
        EXPECT_EQ(customerName(), t.customer);
        EXPECT_EQ(supplierName(), t.supplier);
        EXPECT_TRUE(shown("creditPartyCard"));
        EXPECT_EQ(text("creditPartyAvatar"), t.letter);
        EXPECT_EQ(text("creditPartyName"), t.party);
        EXPECT_EQ(text("creditPartyBadge"), t.badge);
        // The total of 109350 paisas prints as 1093.50; the rows round balances to whole rupees,
        // but the amount of the bill may not lose its paisas.
        EXPECT_EQ(text("creditPartyAmount"), "Amount to credit: " + money("1093.50")) << "what is credited to the paisa";
        // Looked up again, so the check mark is sought on the row as it is listed after the tap.
        QPushButton* chosen = row(t.rowName, QString::fromUtf8(t.party));
        ASSERT_NE(chosen, nullptr);
        EXPECT_NE(chosen->findChild<QLabel*>("partyRowCheck"), nullptr) << "the chosen row carries the check";
        // Counts the marks across the whole window, which catches one left behind on the row
        // chosen earlier.
        EXPECT_EQ(host->findChildren<QLabel*>("partyRowCheck").size(), 1) << "and only it";
    }
    // With a party chosen, a credit bill has nothing left that would stop it.
    EXPECT_EQ(payment_bill::refusal(choice()), std::nullopt);
    clickNamed("creditPartyClear");
    EXPECT_EQ(customerName(), "-");
    EXPECT_EQ(supplierName(), "-");
    EXPECT_FALSE(shown("creditPartyCard"));
    EXPECT_EQ(host->findChildren<QLabel*>("partyRowCheck").size(), 0);
}

// Nobody is seeded, so the same empty state is seen first without a search and then with one.
TEST_F(PaymentPartyTabsTest, NobodyListedShowsTheEmptyStateWhoseButtonsStartFromTheSearch)
{
    show<PaymentCreditTab>(Money::fromRupees(500));
    EXPECT_EQ(text("creditEmptyTitle"), "No contacts found") << "stores without parties";
    EXPECT_EQ(buttonText("creditEmptyAddCustomer"), "New Customer");
    EXPECT_EQ(buttonText("creditEmptyAddSupplier"), "New Supplier");
    EXPECT_EQ(buttonText("creditFilterAll"), "All (0)");
    retype(find<LabeledField>("creditSearch"), QStringLiteral("Zubair "));
    // The trailing blank appears inside the quotes: the texts repeat the search exactly as typed.
    EXPECT_EQ(text("creditEmptyTitle"), "No results for \"Zubair \"");
    EXPECT_EQ(text("creditEmptyLine"), "Add a new customer or supplier directly to your database:");
    EXPECT_EQ(buttonText("creditEmptyAddCustomer"), "Add \"Zubair \" as Customer");
    EXPECT_EQ(buttonText("creditEmptyAddSupplier"), "Add \"Zubair \" as Supplier");
}

// ---- The quick adds.

TEST_F(PaymentPartyTabsTest, AQuickAddedCustomerIsStoredQueuedAndTheBillsPartyAtOnce)
{
    seedParties();
    show<PaymentCreditTab>(Money::fromRupees(800));
    // A supplier is chosen first, so that the new customer can be seen to replace it.
    click(row("creditSupplierRow", "Hamza Distributor"));
    // Matches nobody, which brings up the empty state whose button hands this text to the dialog.
    retype(find<LabeledField>("creditSearch"), QStringLiteral("Zubair Ahmed"));
    clickNamed("creditEmptyAddCustomer");
    PaymentPartyAddDialog* d = addDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->titleLabel()->text(), "Add New Customer");
    EXPECT_EQ(d->panel()->width(), PaymentPartyAddDialog::kWidth);
    EXPECT_TRUE(textsShown(d).contains("Save to database & select for invoice"));
    EXPECT_EQ(d->nameField()->text(), "Zubair Ahmed") << "the search is the name";
    EXPECT_FALSE(d->nameField()->lineEdit()->hasFocus()) << "a name handed in keeps its place; the phone is next";
    EXPECT_TRUE(d->phoneField()->lineEdit()->hasFocus());
    ASSERT_NE(d->cnicField(), nullptr);
    EXPECT_EQ(d->cnicField()->lineEdit()->placeholderText(), "e.g. 35202-xxxxxxx-x");
    EXPECT_EQ(d->confirmButton()->text(), "SAVE TO DATABASE");
    EXPECT_EQ(d->cancelButton()->text(), "CANCEL");
    const int before = stored("customers");

    // Typed into whatever has the focus, which the check above showed to be the phone field. The
    // blanks around the number must be gone when it is stored.
    QTest::keyClicks(focused(), QStringLiteral(" 0312 5556667 "));
    retype(d->cnicField(), QStringLiteral("35202-1234567-1"));
    retype(d->addressField(), QStringLiteral(" Anarkali, Lahore "));
    retype(d->openingBalanceField(), QStringLiteral("1500.50"));
    // Seen when the store publishes the new customer, before the dialog has its answer.
    std::optional<std::array<bool, 4>> whileSaving;
    // Only the first notification is recorded, since later ones may arrive when saving is over.
    // The array holds, in order: saving, busy ring, cancel enabled, dismissible.
    QMetaObject::Connection watch = QObject::connect(&customersProvider(), &Notifier::changed, d, [&] {
        if (!whileSaving)
            whileSaving = {d->isSaving(), d->confirmButton()->isBusy(), d->cancelButton()->isEnabled(), d->isDismissible()};
    });
    QTest::keyClick(d->openingBalanceField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(addDialogClosed()) << "Enter saves";
    QObject::disconnect(watch);
    settle();
    // Fails if the store never announced a change; without it the next line would read an empty
    // optional.
    ASSERT_TRUE(whileSaving.has_value());
    EXPECT_EQ(*whileSaving, (std::array<bool, 4>{true, true, false, false})) << "saving, a ring on the save button, cancel and Esc wait";

    ASSERT_TRUE(choice().customer.has_value());
    // A reference into the draft, valid for these checks because nothing below changes the choice.
    const CustomerModel& c = *choice().customer;
    EXPECT_EQ(supplierName(), "-") << "the new customer is the only party";
    ASSERT_TRUE(c.id.has_value());
    EXPECT_EQ(QUuid::fromString(*c.id).version(), QUuid::Random);
    EXPECT_EQ(c.name, "Zubair Ahmed");
    EXPECT_EQ(c.phoneNumber, "0312 5556667");
    EXPECT_EQ(c.cnic.value_or(QString()), "35202-1234567-1");
    EXPECT_EQ(c.address.value_or(QString()), "Anarkali, Lahore");
    // 1500.50 rupees are 150050 paisas, so the half rupee was kept.
    EXPECT_EQ(c.cachedBalance, Money::fromPaisas(150050));
    EXPECT_FALSE(c.businessId.isEmpty()) << "the customer as the store holds it, in the shop";
    EXPECT_EQ(stored("customers"), before + 1);
    EXPECT_EQ(scalar("SELECT name FROM customers WHERE id = '" + *c.id + "'"), "Zubair Ahmed");
    // Exactly one queue entry for the new id: the add is neither left out nor queued twice.
    EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'customers' AND record_id = '" + *c.id + "'"), "1");
    EXPECT_EQ(SnackBar::lastText(), "Customer \"Zubair Ahmed\" added to database and selected!");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    EXPECT_EQ(text("creditPartyName"), "Zubair Ahmed");
    // The search "Zubair Ahmed" is still in force, so the new customer is the one row that
    // matches.
    EXPECT_EQ(rows("creditCustomerRow"), QStringList{"Zubair Ahmed"}) << "listed by the store at once";
}

// Tries a blank name, then an unreadable balance, then valid input in the same open dialog. The
// first two must change neither the table nor the bill.
TEST_F(PaymentPartyTabsTest, AQuickAddedSupplierNeedsANameAndAnOpeningBalanceThatIsAnAmount)
{
    seedParties();
    show<PaymentCreditTab>(Money::fromRupees(800));
    // A customer is chosen beforehand: it has to survive the failed attempts and give way only to
    // the supplier that is really added.
    click(row("creditCustomerRow", "Khalid Mehmood"));
    clickNamed("creditAddSupplier");
    PaymentPartyAddDialog* d = addDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->titleLabel()->text(), "Add New Supplier");
    EXPECT_EQ(d->cnicField(), nullptr) << "a supplier has no CNIC field";
    EXPECT_TRUE(d->nameField()->lineEdit()->hasFocus()) << "no name handed in: the name is typed first";
    EXPECT_EQ(d->addressField()->lineEdit()->placeholderText(), "e.g. Factory Area, Lahore");
    const int before = stored("suppliers");

    // Clears the last message, so the one checked below must come from this attempt.
    SnackBar::clearLast();
    // Three blanks count as no name.
    QTest::keyClicks(focused(), QStringLiteral("   "));
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(SnackBar::lastText(), "Please enter supplier name");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(stored("suppliers"), before);

    retype(d->nameField(), QStringLiteral("Noor Traders"));
    retype(d->openingBalanceField(), QStringLiteral("12,00x"));
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    settle();
    // The complaint appears at the field itself. This is stricter than the add-bank dialog, where
    // letters in the opening balance count as 0.
    EXPECT_EQ(d->openingBalanceField()->error(), "Enter the opening balance as an amount, e.g. 1500 or -250")
        << "an amount that can't be read is not stored as 0";
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(stored("suppliers"), before);
    EXPECT_EQ(customerName(), "Khalid Mehmood") << "the bill's party is untouched";

    retype(d->openingBalanceField(), QStringLiteral("-1200"));
    // Key_Enter is the keypad's key, a different code from Key_Return; both have to save.
    QTest::keyClick(d->openingBalanceField()->lineEdit(), Qt::Key_Enter);
    ASSERT_TRUE(addDialogClosed());
    settle();
    ASSERT_TRUE(choice().supplier.has_value());
    EXPECT_EQ(customerName(), "-");
    const SupplierModel& s = *choice().supplier;
    EXPECT_EQ(s.name, "Noor Traders");
    EXPECT_EQ(s.cachedBalance, Money::fromRupees(-1200)) << "a negative opening balance is kept as typed";
    ASSERT_TRUE(s.id.has_value());
    EXPECT_EQ(stored("suppliers"), before + 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'suppliers' AND record_id = '" + *s.id + "'"), "1");
    EXPECT_EQ(SnackBar::lastText(), "Supplier \"Noor Traders\" added to database and selected!");
    EXPECT_EQ(text("creditPartyAvatar"), "S");
    EXPECT_EQ(text("creditPartyBadge"), "Supplier");
}

// Takes away the right to add and tries both kinds of party, since each goes through its own
// store.
TEST_F(PaymentPartyTabsTest, ARefusalOfTheStoreIsSaidInTheDialogAndLeavesTheBillAsItWas)
{
    seedParties();
    show<PaymentCreditTab>(Money::fromRupees(800));
    click(row("creditSupplierRow", "Sara Foods"));
    // Done after the seeding and the tap, because the seeding itself needs the right to add.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
    for (const char* button : {"creditAddCustomer", "creditAddSupplier"}) {
        SCOPED_TRACE(button);
        // Both tables are counted on each round, so a record written to the wrong one would be
        // noticed too.
        const int customers = stored("customers"), suppliers = stored("suppliers");
        clickNamed(button);
        PaymentPartyAddDialog* d = addDialog();
        ASSERT_NE(d, nullptr);
        retype(d->nameField(), QStringLiteral("Danish"));
        retype(d->phoneField(), QStringLiteral("0300 0001112"));
        QTest::keyClick(d->phoneField()->lineEdit(), Qt::Key_Return);
        // "Not saving" is also true before a save begins, so the visible refusal is what shows
        // that the store has answered.
        waitUntil([d] { return !d->isSaving() && d->refusalLabel()->isVisible(); });
        EXPECT_TRUE(d->isVisible()) << "the dialog stays with what was typed";
        EXPECT_EQ(d->refusalLabel()->text(), "Permission denied: Add not allowed.");
        EXPECT_EQ(d->nameField()->text(), "Danish");
        EXPECT_EQ(d->phoneField()->text(), "0300 0001112");
        EXPECT_TRUE(d->confirmButton()->isEnabled());
        EXPECT_EQ(stored("customers"), customers);
        EXPECT_EQ(stored("suppliers"), suppliers);
        // The dialog has to close before the next round, which waits for a dialog of the same
        // name.
        QTest::keyClick(d->nameField()->lineEdit(), Qt::Key_Escape);
        ASSERT_TRUE(addDialogClosed()) << "Esc cancels";
        settle();
        EXPECT_EQ(supplierName(), "Sara Foods") << "the bill's party is untouched";
        EXPECT_EQ(customerName(), "-");
    }
}

// Opens the dialog twice, for a customer left with Esc and for a supplier left with Cancel, and
// checks at the end that neither had any effect.
TEST_F(PaymentPartyTabsTest, EscOrCancelClosesTheQuickAddWithoutEffectAndAClickBesideItDoesNot)
{
    show<PaymentCreditTab>(Money::fromRupees(800));
    clickNamed("creditAddCustomer");
    PaymentPartyAddDialog* d = addDialog();
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(focused(), QStringLiteral("Imran"));
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3));
    settle();
    EXPECT_TRUE(d->isVisible()) << "a click beside the dialog keeps what was typed";
    QTest::keyClick(focused(), Qt::Key_Escape);
    ASSERT_TRUE(addDialogClosed());
    clickNamed("creditAddSupplier");
    d = addDialog();
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(focused(), QStringLiteral("Imran Bros"));
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(addDialogClosed());
    settle();
    // No parties were seeded, so empty tables prove that neither name was stored.
    EXPECT_EQ(stored("customers"), 0);
    EXPECT_EQ(stored("suppliers"), 0);
    EXPECT_EQ(customerName(), "-");
    EXPECT_EQ(supplierName(), "-");
}

// ---- The partial tab.

TEST_F(PaymentPartyTabsTest, ThePartialSplitAndItsPostingFollowTheAmountTyped)
{
    // No party is chosen, so the posting keeps the general words "Customer Account" throughout.
    show<PaymentPartialTab>(Money::fromRupees(1000));
    // The text is trimmed and read as an amount, and "abc" counts as 0. The rest due never falls
    // below 0: with 1500 typed on a bill of 1000 the debits are 1500 + 0 against a credit of 1000,
    // which is the one unbalanced case.
    const struct {
        const char* typed;
        const char* paid;
        const char* due;
        bool balanced;
    } cases[] = {
        {"", "0.00", "1000.00", true},      {"0", "0.00", "1000.00", true},     {"250", "250.00", "750.00", true},
        {" 999.5 ", "999.50", "0.50", true}, {"1000", "1000.00", "0.00", true}, {"1500", "1500.00", "0.00", false},
        {"abc", "0.00", "1000.00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        retype(find<LabeledField>("partialAmount"), QString::fromUtf8(c.typed));
        // The draft keeps the raw text, such as " 999.5 ", while the lines below show the amount
        // read from it, 999.50.
        EXPECT_EQ(choice().partialAmount, QString::fromUtf8(c.typed));
        EXPECT_EQ(text("partialTotal"), money("1000.00"));
        EXPECT_EQ(text("partialPaid"), money(c.paid));
        EXPECT_EQ(text("partialDue"), money(c.due));
        EXPECT_EQ(text("partialPostingAccount"), "• Dr. Cash in Hand : " + money(c.paid));
        EXPECT_EQ(text("partialPostingParty"), "• Dr. Customer Account : " + money(c.due));
        EXPECT_EQ(text("partialPostingSales"), "• Cr. Sales Account : " + money("1000.00"));
        EXPECT_EQ(text("partialPostingBalanced"), c.balanced ? QStringLiteral("Total Debit = Total Credit (Balanced)")
                                                             : QStringLiteral("Not balanced: the amount paid now is more than the bill"));
    }
    // The clear button has to empty both the draft and the field, not just one of them.
    clickNamed("partialAmountClear");
    EXPECT_EQ(choice().partialAmount, "");
    EXPECT_EQ(find<LabeledField>("partialAmount")->text(), "");
}

TEST_F(PaymentPartyTabsTest, TheQuickSharesFillTheAmountInWholeRupees)
{
    // A total of 999 does not divide evenly, so rounding shows: 25% is 249.75 and gives 250, 50%
    // is 499.50 and gives 500, 75% is 749.25 and gives 749. The rest is the total less the rounded
    // share, for example 999 − 250 = 749.
    show<PaymentPartialTab>(Money::fromRupees(999));
    const struct {
        const char* button;
        const char* amount;
        const char* due;
    } shares[] = {{"partialShare25", "250", "749.00"}, {"partialShare50", "500", "499.00"}, {"partialShare75", "749", "250.00"}};
    for (const auto& s : shares) {
        SCOPED_TRACE(s.button);
        clickNamed(s.button);
        EXPECT_EQ(find<LabeledField>("partialAmount")->text(), s.amount);
        EXPECT_EQ(choice().partialAmount, s.amount);
        EXPECT_EQ(text("partialDue"), money(s.due));
    }
}

// Walks one bill from cash to bank without accounts, to bank with accounts, and back to cash,
// checking the posting line and the refusal on the way.
TEST_F(PaymentPartyTabsTest, ThePaidPartGoesIntoCashOrIntoTheBankAccountChosen)
{
    seedParties();
    show<PaymentPartialTab>(Money::fromRupees(1000));
    click(row("partialCustomerRow", "Khalid Mehmood"));
    retype(find<LabeledField>("partialAmount"), QStringLiteral("400"));
    EXPECT_EQ(choice().partialAccount, "cash");
    EXPECT_FALSE(shown("partialNoBanks"));
    EXPECT_FALSE(shown("partialBankRow"));
    EXPECT_EQ(payment_bill::refusal(choice()), std::nullopt) << "cash needs no account";

    clickNamed("partialBank");
    EXPECT_EQ(choice().partialAccount, "bank");
    EXPECT_TRUE(shown("partialNoBanks")) << "no accounts in the shop";
    EXPECT_EQ(text("partialNoBanksNotice"), "No bank accounts found in database.");
    EXPECT_EQ(buttonText("partialAddBank"), "Add Bank");
    EXPECT_FALSE(shown("partialBankRow"));
    // With no account chosen yet the posting says just "Bank Account"; the bank's own name takes
    // its place further down.
    EXPECT_EQ(text("partialPostingAccount"), "• Dr. Bank Account : " + money("400.00"));
    // Choosing "bank" without an account blocks the bill, although customer and amount are already
    // given.
    EXPECT_EQ(payment_bill::refusal(choice()), payment_bill::Refusal::partialNoBank);

    // Seeded while the tab is open, so the notice has to give way to the picker as the store
    // changes.
    seedBanks();
    EXPECT_FALSE(shown("partialNoBanks"));
    ASSERT_TRUE(shown("partialBankRow"));
    auto* picker = find<QComboBox>("partialBankPicker");
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->count(), 2);
    EXPECT_EQ(picker->currentIndex(), -1) << "nothing chosen for the cashier";
    // The label joins bank name, number and the balance without decimals.
    const int meezan = picker->findText("Meezan Bank - 0012345 (" + money("20000") + ")");
    ASSERT_GE(meezan, 0);
    EXPECT_GE(picker->findText("JazzCash - 0345111 (" + money("0") + ")"), 0);
    picker->setFocus();
    // Setting the index from code does not make a QComboBox emit activated(), which stands for a
    // choice by the user. That is why the signal is sent by hand on the next line.
    picker->setCurrentIndex(meezan);
    emit picker->activated(meezan);
    settle();
    ASSERT_TRUE(choice().bank.has_value());
    EXPECT_EQ(choice().bank->bankName, "Meezan Bank");
    // The picker is looked up again rather than taken from the old pointer, and it must still show
    // the account after the draft has changed.
    EXPECT_EQ(find<QComboBox>("partialBankPicker")->currentText(), "Meezan Bank - 0012345 (" + money("20000") + ")");
    EXPECT_EQ(text("partialPostingAccount"), "• Dr. Meezan Bank : " + money("400.00"));
    EXPECT_EQ(payment_bill::refusal(choice()), std::nullopt);

    clickNamed("partialCash");
    EXPECT_EQ(choice().partialAccount, "cash");
    EXPECT_FALSE(shown("partialBankRow"));
    EXPECT_EQ(text("partialPostingAccount"), "• Dr. Cash in Hand : " + money("400.00"));
}

// Puts both tabs side by side on one draft, which show() cannot do, to see what they share and
// where they differ.
TEST_F(PaymentPartyTabsTest, TheCustomerOnThePartialTabIsTheCreditTabsAndLeavesASupplierBe)
{
    seedParties();
    QWidget& w = window();
    draft = std::make_unique<PaymentDraft>(Money::fromRupees(1000));
    // The draft names the partial tab, so the refusal below follows the partial tab's rules
    // although the credit tab is on screen too.
    draft->change([](PaymentChoice& c) { c.tab = PaymentTab::partial; });
    auto* credit = new PaymentCreditTab(draft.get(), &w);
    auto* partial = new PaymentPartialTab(draft.get(), &w);
    auto* box = new QHBoxLayout(&w);
    box->addWidget(credit);
    box->addWidget(partial);
    settle();

    click(row("creditSupplierRow", "Hamza Distributor"));
    EXPECT_TRUE(shown("partialSearch")) << "a supplier is not shown on the partial tab";
    // The supplier is in the draft, but this tab names only customers, so the posting stays
    // general.
    EXPECT_EQ(text("partialPostingParty"), "• Dr. Customer Account : " + money("1000.00"));
    retype(find<LabeledField>("partialAmount"), QStringLiteral("300"));
    EXPECT_EQ(payment_bill::refusal(choice()), std::nullopt) << "the supplier takes the rest";

    retype(find<LabeledField>("partialSearch"), QStringLiteral("SARA"));
    EXPECT_EQ(find<LabeledField>("creditSearch")->text(), "SARA") << "one search for both tabs";
    EXPECT_EQ(rows("partialCustomerRow"), QStringList{"sara traders"});
    click(row("partialCustomerRow", "sara traders"));
    EXPECT_EQ(customerName(), "sara traders");
    // This differs from the credit tab, where tapping a customer removes the supplier. Here both
    // can stand in the draft together.
    EXPECT_EQ(supplierName(), "Hamza Distributor") << "the partial tab's customer leaves the supplier be";
    EXPECT_TRUE(shown("partialCustomerCard"));
    EXPECT_FALSE(shown("partialSearch"));
    EXPECT_EQ(text("partialCustomerName"), "sara traders");
    EXPECT_EQ(text("partialCustomerBalance"), "Current Balance: " + money("0.00"));
    // 300 of the 1,000 is paid now, which leaves 700 on the customer's account.
    EXPECT_EQ(text("partialPostingParty"), "• Dr. sara traders : " + money("700.00"));
    EXPECT_EQ(text("creditPartyName"), "sara traders") << "the credit tab's card shows the same customer";

    clickNamed("partialCustomerClear");
    EXPECT_EQ(customerName(), "-");
    EXPECT_EQ(supplierName(), "Hamza Distributor") << "the card's close clears the customer only";

    // Works only because clearing the customer brought the search field back in place of the card.
    retype(find<LabeledField>("partialSearch"), QStringLiteral("Yasir"));
    EXPECT_EQ(buttonText("partialEmptyAddCustomer"), "Add \"Yasir\" to Database");
    clickNamed("partialEmptyAddCustomer");
    PaymentPartyAddDialog* d = addDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->nameField()->text(), "Yasir");
    // Return in the phone field saves; the name alone is enough, since the other fields are left
    // empty.
    QTest::keyClick(d->phoneField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(addDialogClosed());
    settle();
    EXPECT_EQ(customerName(), "Yasir");
    // An added customer removes the supplier, unlike a customer tapped on this tab.
    EXPECT_EQ(supplierName(), "-") << "a customer added is the bill's only party";
    EXPECT_EQ(text("partialPostingParty"), "• Dr. Yasir : " + money("700.00"));
}

// ---- Pictures.

TEST_F(PaymentPartyTabsTest, PicturesShowBothTabsAndTheDialogWholeAndMirroredInUrdu)
{
    // Seeded before any page is built, because the pages read the stores while they are being
    // made.
    seedParties();
    seedBanks();
    host.reset();
    // Turns a function that makes a tab into one that builds a whole page. Each call gives a new
    // page that owns its draft and tab; whoever calls it owns the page.
    const auto holder = [](auto makeTab) {
        return [makeTab] {
            auto* page = new QWidget;
            auto* bill = new PaymentDraft(Money::fromPaisas(109350), page);
            auto* box = new QVBoxLayout(page);
            box->addWidget(makeTab(bill, page));
            return page;
        };
    };
    const auto credit = holder([](PaymentDraft* bill, QWidget* page) -> QWidget* {
        // front() needs a list that is not empty. The newest customer comes first, so this is
        // Khalid Mehmood, whose name is checked further down.
        bill->change([](PaymentChoice& c) { c.customer = customersProvider().state().listOrEmpty().front(); });
        return new PaymentCreditTab(bill, page);
    });
    const auto partial = holder([](PaymentDraft* bill, QWidget* page) -> QWidget* {
        // The bank account is selected but no bank is chosen, so the pictures show the picker
        // still open for a choice.
        bill->change([](PaymentChoice& c) {
            c.partialAmount = QStringLiteral("500");
            c.partialAccount = PaymentChoice::kBankAccount;
        });
        return new PaymentPartialTab(bill, page);
    });
    // Opens the dialog over the given page, lets it settle and returns it, so that the picture is
    // taken with the dialog in place.
    const auto dialog = [](QWidget& w) -> QWidget* {
        auto* d = new PaymentPartyAddDialog(PaymentPartyAddDialog::Kind::customer, QStringLiteral("Zubair"), &w);
        d->open();
        settle();
        return d;
    };
    renderLooks("payment_credit_tab", credit, {}, kWindowLooks);
    renderLooks("payment_partial_tab", partial, {}, kWindowLooks);
    // The dialog does not need a tab behind it, so an empty widget serves as its page.
    renderLooks("payment_party_add_dialog", [] { return new QWidget; }, dialog, kWindowLooks);

    // From here on the same builders are used again, and the pages they make come up in Urdu.
    chooseLanguage(QStringLiteral("ur"));
    const Look urdu[] = {{"ur_phone_urdu", false, true, 400, 800}, {"ur_desktop_urdu", false, true, 1366, 768}};
    renderLooks("payment_credit_tab", credit, {}, urdu);
    renderLooks("payment_partial_tab", partial, {}, urdu);
    renderLooks("payment_party_add_dialog", [] { return new QWidget; }, dialog, urdu);

    // The tabs' own texts in Urdu; the names the shop typed stay as typed.
    std::unique_ptr<QWidget> page(credit());
    page->resize(400, 800);
    page->show();
    settle();
    // The count of 3 + 2 = 5 is placed into the translated text, so this also checks that the
    // number gets through the translation.
    EXPECT_EQ(page->findChild<QPushButton*>("creditFilterAll")->text(), "سب (5)");
    EXPECT_EQ(page->findChild<QLabel*>("creditPartyBadge")->text(), translate(QStringLiteral("Customer")));
    EXPECT_EQ(page->findChild<QLabel*>("creditPartyName")->text(), "Khalid Mehmood");
    // Builds the partial page first and then deletes the credit page, which takes its own draft
    // with it.
    page.reset(partial());
    page->resize(400, 800);
    page->show();
    settle();
    EXPECT_EQ(page->findChild<QLabel*>("partialPostingBalanced")->text(), "کل بنام = کل جمع (متوازن)");
    // The summary can be required to hold no English at all, because neither a customer nor a bank
    // is chosen and so no typed name appears in it.
    EXPECT_TRUE(englishTextsShown(page->findChild<QWidget*>("partialSummary")).isEmpty())
        << englishTextsShown(page->findChild<QWidget*>("partialSummary")).join(" | ").toStdString();
    // Puts English back for the tests that compare English texts.
    chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv::test
