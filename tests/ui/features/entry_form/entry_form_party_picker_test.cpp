// The entry form chooses its party through the party picker, by keyboard alone; money got from
// a customer into a bank account moves that account's balance, and a save reloads the accounts.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/widgets/router_view.h"
#include "features/banks/state/bank_balance_providers.h"
#include "features/banks/state/bank_figures_notifier.h"
#include "features/banks/state/bank_notifier.h"
#include "features/entry_form/screens/add_transaction_screen.h"
#include "features/entry_form/screens/entry_form_pages.h"
#include "features/entry_form/state/entry_form_notifier.h"
#include "features/entry_form/state/entry_form_saver.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/parties/widgets/party_selector_sheet.h"
#include "support/money_printer.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

namespace tv {
namespace {

// The tests run offline against pages opened through the router. Input goes to whichever widget
// has the focus, so a changed tab order or starting focus shows up here as a failure.
class EntryFormPartyPickerTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        registerEntryFormPages();
        test::fakeConnectivity().set(false);
        // Waiting for the first load to end keeps addMeezan() from racing it. A failed assertion
        // in SetUp makes the test framework skip the test's body.
        ASSERT_TRUE(test::waitUntil([] { return !bankAccountsProvider().state().isLoading(); }));
    }
    // The focus widget is looked up once per call, so the whole text goes to one widget even if
    // the focus moves meanwhile. Without an active window there is no focus widget, which is why
    // activateWindow() comes before the first typing.
    static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(QApplication::focusWidget(), key, mods); }

    // Sajid's payment of 500 opened from his ledger; Meezan Bank chosen in the picker by keyboard.
    static AddTransactionScreen* bankPaymentFromSajid(RouterView& view)
    {
        view.resize(1366, 768);
        view.show();
        routerProvider().go("/dashboard");
        // The lambda captures nothing and takes the map by value, so the coroutine's frame owns
        // what it needs after this function has moved on. It is started detached because the test
        // must go on while the push is still being awaited.
        auto pushed = [](QVariantMap extra) -> QCoro::Task<> { co_await routerProvider().push("/add-transaction", extra); };
        startDetached(pushed({{"customerId", "c0"}, {"customerName", "Sajid"}, {"initialSubType", "payment_received"}}));
        test::settle();
        auto* screen = qobject_cast<AddTransactionScreen*>(view.currentPage());
        // Null tells the caller that a step did not get where it should; both callers assert on
        // the result before using it.
        if (!screen)
            return nullptr;
        screen->activateWindow();
        type("500");
        // Three Tabs lead from the amount to the party field. The name check after them catches a
        // changed tab order here, before Space is sent to the wrong widget.
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "entryParty");
        press(Qt::Key_Space);
        test::settle();
        auto* picker = view.window()->findChild<PartySelectorSheet*>();
        // The keys below count from the picker's search field, so they must wait until a line edit
        // has the focus.
        if (!picker || !test::waitUntil([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }))
            return nullptr;
        press(Qt::Key_Tab);
        // Tab has moved from the search to the tab bar, where two steps right end on index 2, the
        // banks.
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        EXPECT_EQ(picker->tabBar()->currentIndex(), 2);
        // Back to the search field, since typing on the tab bar would not filter. "meezan" in
        // small letters finds "Meezan Bank", and Return picks it.
        press(Qt::Key_Tab, Qt::ShiftModifier);
        type("meezan");
        press(Qt::Key_Return);
        if (!test::waitUntil([&] { return screen->form().state().selectedBankId == QStringLiteral("meezan"); }))
            return nullptr;
        EXPECT_EQ(screen->form().state().selectedPartyType, "bank");
        test::settle();
        return screen;
    }
    // The opening balance of 1000 is the base of the figures below: 1500 after the payment of 500,
    // still 1000 when the save fails. The fixed id lets the tests ask for this account directly.
    static QCoro::Task<bool> addMeezan()
    {
        return bankAccountsProvider().addBank({.accountNumber = "PK36MEZN0001", .accountTitle = "Ali Raza", .bankCode = "MEZN",
                                               .bankName = "Meezan Bank", .id = QStringLiteral("meezan"),
                                               .openingBalance = Money::fromRupees(1000)});
    }
};

TEST_F(EntryFormPartyPickerTest, ABankChosenInThePickerTakesTheMoney)
{
    ASSERT_TRUE(test::run(addMeezan()));
    RouterView view(routerProvider());
    AddTransactionScreen* screen = bankPaymentFromSajid(view);
    ASSERT_TRUE(screen);

    // An account another screen stored meanwhile, without this store knowing yet.
    const QString business = test::run(BusinessService::instance().getActiveBusinessId());
    // insertLocal writes to the database without going through bankAccountsProvider. The store
    // therefore does not list askari yet, and finding it there after the save shows that the
    // accounts were read again.
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(
        "bank_accounts", "askari", {{"business_id", business}, {"bank_name", "Askari"}, {"cached_balance", 0.0}})));
    ASSERT_FALSE(bankAccountsProvider().account("askari"));

    screen->findChild<QWidget*>("entrySave")->setFocus();
    press(Qt::Key_Return);
    // A successful save leaves the form and returns to the page it was pushed on. The balance may
    // follow later, so it gets a wait of its own.
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; }));
    EXPECT_TRUE(test::waitUntil([] { return bankBalanceProvider(AppContext::current().scope(), "meezan").state() == Money::fromRupees(1500); }))
        << "the customer's payment went into the account";
    EXPECT_TRUE(test::waitUntil([] { return bankAccountsProvider().account("askari").has_value(); })) << "the save reloads the accounts";
    test::settle();
}

// The bank's movement and Sajid's ledger entry are one save: when the ledger cannot store its
// half, the bank keeps no movement either, and the form says it did not save.
TEST_F(EntryFormPartyPickerTest, ABankSaveWhoseLedgerHalfFailsKeepsNeither)
{
    ASSERT_TRUE(test::run(addMeezan()));
    RouterView view(routerProvider());
    AddTransactionScreen* screen = bankPaymentFromSajid(view);
    ASSERT_TRUE(screen);
    SqliteConnection& db = OfflineDatabase::instance().connection();
    // Counted before the save, so the check afterwards holds whatever rows adding the account may
    // have made.
    const int cashRows = db.scalar("SELECT count(*) FROM cash_entries").toInt();
    // Only Sajid's side fails: the bank's own row, and any copy of it, could be stored.
    for (const char* when : {"INSERT", "UPDATE"})
        db.run(QStringLiteral("CREATE TRIGGER stuck_%1 BEFORE %1 ON transactions WHEN NEW.customer_id = 'c0' "
                              "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")
                   .arg(QLatin1String(when))
                   .toUtf8());
    screen->findChild<QWidget*>("entrySave")->setFocus();
    press(Qt::Key_Return);
    // isSaving is also false before the save has begun, so it proves nothing alone; a message must
    // have appeared as well.
    ASSERT_TRUE(test::waitUntil([&] { return !screen->form().state().isSaving && !SnackBar::lastText().isEmpty(); }));
    // Both triggers abort writes to Sajid's rows, one on INSERT and one on UPDATE, so the entry
    // cannot get in by either way. They are dropped once the outcome is known, and nothing after
    // this point is held up by them.
    db.run("DROP TRIGGER stuck_INSERT");
    db.run("DROP TRIGGER stuck_UPDATE");
    EXPECT_NE(SnackBar::lastText(), EntryFormSaver::kSaved);
    EXPECT_EQ(view.currentPage(), screen) << "the form stays open with what was typed";
    EXPECT_EQ(db.scalar("SELECT count(*) FROM cash_entries").toInt(), cashRows) << "no bank movement without its ledger entry";
    EXPECT_EQ(db.scalar("SELECT count(*) FROM transactions WHERE customer_id = 'c0'").toInt(), 0);
    test::settle();
    // The figures must be loaded before the balance is read, or the comparison could meet a value
    // not worked out yet. The expected 1000 is the opening balance alone.
    EXPECT_TRUE(test::waitUntil([] { return bankFiguresProvider(AppContext::current().scope()).state().loaded(); }));
    EXPECT_EQ(bankBalanceProvider(AppContext::current().scope(), "meezan").state(), Money::fromRupees(1000));
}

// A refused cash-book entry tells its own reason, however an earlier ledger save failed.
TEST_F(EntryFormPartyPickerTest, AFailedCashBookSaveShowsItsOwnReason)
{
    SqliteConnection& db = OfflineDatabase::instance().connection();
    // Each table refuses inserts with a text of its own, so both kinds of save fail in the same
    // run and their reasons can be told apart.
    db.run("CREATE TRIGGER stuck_ledger BEFORE INSERT ON transactions BEGIN SELECT RAISE(ABORT, 'ledger trouble'); END");
    db.run("CREATE TRIGGER stuck_cash BEFORE INSERT ON cash_entries BEGIN SELECT RAISE(ABORT, 'cash book trouble'); END");
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    routerProvider().go("/dashboard");
    // Opens the form with the given arguments, enters 300, saves and waits for the outcome. It
    // answers null when the form did not open or no message came.
    const auto saveFrom = [&](QVariantMap extra) -> AddTransactionScreen* {
        auto pushed = [](QVariantMap extra) -> QCoro::Task<> { co_await routerProvider().push("/add-transaction", extra); };
        startDetached(pushed(extra));
        test::settle();
        auto* screen = qobject_cast<AddTransactionScreen*>(view.currentPage());
        if (!screen)
            return nullptr;
        screen->activateWindow();
        type("300");
        // Cleared before saving, or the wait below would end at once on the message left by the
        // previous save.
        SnackBar::clearLast();
        screen->findChild<QWidget*>("entrySave")->setFocus();
        press(Qt::Key_Return);
        if (!test::waitUntil([&] { return !screen->form().state().isSaving && !SnackBar::lastText().isEmpty(); }))
            return nullptr;
        return screen;
    };
    // With a customer the entry goes to the ledger; the later call names no party, so that one
    // goes to the cash book.
    AddTransactionScreen* ledger = saveFrom({{"customerId", "c0"}, {"customerName", "Sajid"}, {"initialSubType", "credit_entry"}});
    ASSERT_TRUE(ledger);
    ASSERT_EQ(SnackBar::lastText(), EntryFormSaver::failureMessage(TransactionNotifier::kNotSaved));
    // Leaves the first form, which stayed open after its refusal, so that the second save starts
    // from a form of its own.
    routerProvider().go("/dashboard");
    test::settle();

    AddTransactionScreen* cash = saveFrom({{"initialSubType", "payment_received"}});
    ASSERT_TRUE(cash);
    EXPECT_EQ(SnackBar::lastText(), EntryFormSaver::failureMessage(CashEntryNotifier::kNotSaved)) << "not the ledger's earlier reason";
    EXPECT_EQ(view.currentPage(), cash) << "the form stays open";
    db.run("DROP TRIGGER stuck_ledger");
    db.run("DROP TRIGGER stuck_cash");
    test::settle();
}

} // namespace
} // namespace tv
