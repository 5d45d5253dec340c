// The customer and supplier ledgers as a user drives them: an entry added from the keyboard
// shows in the balance and the list, reminders open WhatsApp or SMS with the encoded number and
// text, the supplier's delete does what its confirmation says; and their pictures.
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/router_view.h"
#include "features/customers/screens/customer_detail_screen.h"
#include "features/customers/screens/customer_ledger_pages.h"
#include "features/customers/state/customer_notifier.h"
#include "features/entry_form/screens/entry_form_pages.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/parties/services/party_reminder.h"
#include "features/parties/state/party_feed_notifier.h"
#include "features/parties/widgets/ledger_book_handoff.h"
#include "features/parties/widgets/ledger_filter_sheet.h"
#include "features/parties/widgets/reminder_fallback_dialog.h"
#include "features/parties/widgets/party_ledger_rows_model.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/suppliers/screens/supplier_detail_screen.h"
#include "features/suppliers/screens/supplier_ledger_pages.h"
#include "features/suppliers/screens/supplier_list_screen.h"
#include "features/suppliers/screens/supplier_pages.h"
#include "features/parties/widgets/party_book_model.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/locale_notifier.h"
#include "core/documents/report_painter.h"
#include "support/ledger_listed.h"
#include "ui/features/parties/long_ledger.h"
#include "ui/features/parties/reminder_fallback_check.h"
#include "ui/features/screen_test.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Each screen test seeds one customer who owes Rs. 12500 and one supplier who is owed Rs. 45000,
// puts a ledger page in a RouterView and works it with keys, clicks or the screen's own methods.
// Results are read back from the screen's labels, its rows model and the providers behind it.
// Saves, reads and page changes finish later, so a check on changed data first waits with
// test::waitUntil. Tests of the report button swap in a renderer that keeps the request instead of
// drawing it, and the book figures for a supplier are checked on plain data without a screen.
class PartyLedgerScreenTest : public test::ScreenTest {
protected:
    // The pages are registered before any test pushes a route to them, and the parties are added
    // only once both lists have finished loading. A failed ASSERT here returns before the ids are
    // read.
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        registerEntryFormPages();
        registerCustomerLedgerPages();
        registerSupplierLedgerPages();
        ASSERT_TRUE(test::waitUntil([] { return !customersProvider().state().isLoading() && !suppliersProvider().state().isLoading(); }));
        ASSERT_TRUE(test::run(customersProvider().addCustomer(
            {.name = "Ali Raza", .phone = "0300-1234567", .cnic = "35202-1234567-1", .openingBalance = Money::fromRupees(12500)})));
        ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Madina Traders", .phone = "+92 321 7654321", .openingBalance = Money::fromRupees(45000)})));
        // Taking first() is enough to find the id because one customer and one supplier have been
        // added by now. A test that adds further parties has to look them up by name instead.
        customerId = *customersProvider().state().listOrEmpty().first().id;
        supplierId = *suppliersProvider().state().listOrEmpty().first().id;
    }
    void TearDown() override
    {
        // The renderers the tests install capture a local variable by reference, and that variable
        // is gone once the test body ends. Clearing the renderer here also covers a test that an
        // ASSERT ended early.
        setLedgerBookRenderer({});
        ScreenTest::TearDown();
    }
    // Goes to /dashboard first so that the pushed ledger has a page beneath it to return to; the
    // supplier's delete test expects to land there. Returns null when no page is current or it
    // holds no such Screen, so callers assert the result. The wait for rows is not checked here,
    // which leaves a late or empty ledger to fail in the caller's own expectations.
    template <typename Screen>
    Screen* open(RouterView& view, const QString& location, int width = 420)
    {
        view.resize(width, 820);
        view.show();
        routerProvider().go("/dashboard");
        startDetached(routerProvider().push(location));
        test::settle();
        Screen* screen = view.currentPage() ? view.currentPage()->findChild<Screen*>() : nullptr;
        if (screen) {
            // QApplication::focusWidget() answers for the active window only, and the keyboard
            // tests send their keys to that widget.
            screen->activateWindow();
            test::waitUntil([&] { return screen->rowsModel()->rowCount() > 0; });
        }
        return screen;
    }
    // Sends the key to whatever holds the focus, as a real keyboard does, so a wrong tab order
    // shows up as a failure. Something must have the focus before it is called.
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // Gives an empty string while nothing has the focus, so it can be polled during a page change.
    static QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    QString customerId;
    QString supplierId;
};

// Follows one entry through the form and back: Rs. 750 given to a customer who owes 12500 must
// leave 13250 in the label, in the newest row and in the books. The search and the sort order are
// then tried on the same two rows.
TEST_F(PartyLedgerScreenTest, KeyboardEntryFromTheLedgerUpdatesBalanceAndList)
{
    RouterView view(routerProvider());
    auto* screen = open<CustomerDetailScreen>(view, "/customers/" + customerId);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->appBar()->titleLabel()->text(), "Ali Raza");
    // The ledger's balance label has no thousands separator, unlike the supplier list's total and
    // the reminder text, so the expected strings differ in form between these tests.
    EXPECT_EQ(screen->balanceLabel()->text(), "Rs. 12500");
    EXPECT_EQ(screen->captionLabel()->text(), "You will get");
    EXPECT_EQ(screen->cnicChip()->text(), "35202-1234567-1");
    EXPECT_EQ(screen->rowsModel()->rowCount(), 1) << "the opening balance";

    // From the search field the keys reach YOU GAVE past the filter and the list.
    screen->searchField()->setFocus();
    QStringList stops;
    // Exactly three tabs are pressed and each stop is recorded, so an extra, missing or reordered
    // focus stop makes the list comparison fail.
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Tab);
        stops << focusName();
    }
    EXPECT_EQ(stops, (QStringList{"ledgerFilter", "ledgerEntries", "ledgerYouGave"}));
    EXPECT_EQ(screen->gaveButton()->text(), "YOU GAVE Rs.");
    // Space presses the focused button, which keeps the mouse out of this path.
    press(Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/add-transaction"; }));
    test::settle();
    // The route changes before the form has taken the focus. Typing without this wait could send
    // the digits to another widget.
    ASSERT_TRUE(test::waitUntil([] { return focusName() == "amountField"; }));
    QTest::keyClicks(QApplication::focusWidget(), "750");
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return routerProvider().location() == "/customers/" + customerId; })) << "the save goes back";
    // The screen pointer from before the form was opened is still used: the ledger page stays
    // alive under the pushed form and has to refresh itself after the save.
    ASSERT_TRUE(test::waitUntil([&] { return screen->balanceLabel()->text() == "Rs. 13250"; })) << screen->balanceLabel()->text().toStdString();
    ASSERT_EQ(screen->rowsModel()->rowCount(), 2);
    // The form dates an entry to the minute, so it may sort under an opening row of the same minute.
    const int added = screen->rowsModel()->row(0).transaction.amount == Money::fromRupees(750) ? 0 : 1;
    EXPECT_EQ(screen->rowsModel()->row(added).transaction.amount, Money::fromRupees(750));
    EXPECT_EQ(screen->rowsModel()->row(added).transaction.subType, TransactionSubType::creditEntry);
    // The running balance follows the listed order, so the top row shows 12500 + 750 = 13250
    // whichever of the two entries is on top.
    EXPECT_EQ(screen->rowsModel()->row(0).runningBalance, Money::fromRupees(13250)) << "the newest row ends at the balance";
    EXPECT_TRUE(screen->rowsModel()->gaveSide(added));

    // A search that finds nothing says so; the filter lights only for dates or an order.
    // The rows of a query are read from the books.
    screen->searchField()->setText("nothing like this");
    EXPECT_TRUE(test::waitUntil([&] { return screen->emptyLabel()->isVisible(); }));
    // Search text alone must leave the filter button unlit; the sort order set further down must
    // light it.
    EXPECT_FALSE(screen->filterButton()->property("tvHighlighted").toBool());
    screen->searchField()->clear();
    ASSERT_TRUE(test::waitUntil([&] { return screen->rowsModel()->rowCount() == 2; }));
    // Remembers the id of the top row under the default order. With two rows, sorting oldest first
    // must move that same entry to index 1.
    const QString newestFirst = screen->rowsModel()->row(0).transaction.id;
    screen->setQuery({.sort = LedgerSort::oldest});
    EXPECT_TRUE(screen->filterButton()->property("tvHighlighted").toBool());
    // The reordered rows arrive after setQuery returns, so the condition is polled. Checking the
    // count first keeps row(1) from being read while there are fewer rows.
    EXPECT_TRUE(test::waitUntil([&] { return screen->rowsModel()->rowCount() == 2 && screen->rowsModel()->row(1).transaction.id == newestFirst; }));
    // Lets pending work run while the RouterView still exists, before the end of the test destroys
    // it.
    test::settle();
}

// Starts one level higher than the customer's test, at the supplier list, and ends there again, so
// a payment is checked in three places: the ledger's balance, the stored entry and the list's
// total.
TEST_F(PartyLedgerScreenTest, SupplierListToLedgerToAPaymentByKeyboardOnly)
{
    registerSupplierPages();
    RouterView view(routerProvider());
    view.resize(420, 820);
    view.show();
    routerProvider().go("/suppliers");
    test::settle();
    auto* list = view.currentPage()->findChild<SupplierListScreen*>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(test::waitUntil([&] { return list->model()->rowCount() == 1; }));
    EXPECT_EQ(list->giveTotalLabel()->text(), "Rs. 45,000");
    list->activateWindow();
    list->list()->setFocus();
    // Return opens the current item, so focus on the list is not enough; an index has to be made
    // current as well.
    list->list()->setCurrentIndex(list->model()->index(0));
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return routerProvider().location() == "/suppliers/" + supplierId; }));
    test::settle();
    auto* ledger = view.currentPage()->findChild<SupplierDetailScreen*>();
    ASSERT_TRUE(ledger);
    ASSERT_TRUE(test::waitUntil([&] { return ledger->balanceLabel()->text() == "Rs. 45000"; })) << ledger->balanceLabel()->text().toStdString();

    // Paying the supplier: YOU GAVE lowers what the business owes.
    ledger->searchField()->setFocus();
    // Stops as soon as the button is reached and gives up after three tabs. The exact stops are
    // pinned by the customer's test, while this one needs only that the button can be reached,
    // which the ASSERT below settles.
    for (int i = 0; i < 3 && focusName() != "ledgerYouGave"; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "ledgerYouGave");
    press(Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/add-transaction"; }));
    test::settle();
    ASSERT_TRUE(test::waitUntil([] { return focusName() == "amountField"; }));
    QTest::keyClicks(QApplication::focusWidget(), "750");
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return routerProvider().location() == "/suppliers/" + supplierId; })) << "the save goes back";
    // 45000 owed less the 750 paid leaves 44250. The same button raises the balance in a
    // customer's ledger.
    ASSERT_TRUE(test::waitUntil([&] { return ledger->balanceLabel()->text() == "Rs. 44250"; })) << ledger->balanceLabel()->text().toStdString();
    // The screen's label and the provider's list of entries are filled by separate reads, so a
    // correct label does not prove that the list is ready.
    ASSERT_TRUE(test::waitUntil([] { return test::ledgerListed(); }));
    // A copy held in a local keeps both iterators on the same list, and keeps the found entry
    // valid if the provider publishes a new state.
    const QList<TransactionModel> entries = transactionsProvider().state().entries;
    // The amount identifies the payment, since the opening entries are 12500 and 45000.
    const auto paid = std::find_if(entries.begin(), entries.end(), [](const TransactionModel& t) { return t.amount == Money::fromRupees(750); });
    ASSERT_NE(paid, entries.end());
    EXPECT_EQ(paid->subType, TransactionSubType::debitEntry);
    EXPECT_EQ(paid->supplierId, supplierId);

    routerProvider().pop();
    test::settle();
    // The list page was kept under the ledger, so its old pointer still holds and its total must
    // have followed the payment: 45,000 - 750 = 44,250.
    ASSERT_TRUE(test::waitUntil([&] { return list->giveTotalLabel()->text() == "Rs. 44,250"; })) << list->giveTotalLabel()->text().toStdString();
}

// Pairs both kinds of party with four entry types, then checks how the supplier's screen words and
// colours its balance.
TEST_F(PartyLedgerScreenTest, SidesOfTheMoneyPerKindOfParty)
{
    using S = TransactionSubType;
    struct Row {
        PartyKind kind;
        S subType;
        bool gave;
    };
    // The two halves are exact opposites: each type that stands on the gave side for a customer
    // stands on the got side for a supplier, and the reverse. A change to one half needs the
    // matching look at the other.
    const Row rows[] = {
        {PartyKind::customer, S::creditEntry, true},   {PartyKind::customer, S::paymentGiven, true},
        {PartyKind::customer, S::paymentReceived, false}, {PartyKind::customer, S::debitEntry, false},
        // A supplier's payments stand where they move the balance beside them.
        {PartyKind::supplier, S::debitEntry, true},    {PartyKind::supplier, S::paymentGiven, false},
        {PartyKind::supplier, S::creditEntry, false},  {PartyKind::supplier, S::paymentReceived, true},
    };
    for (const Row& row : rows) {
        LedgerRow listed;
        listed.transaction.subType = row.subType;
        listed.transaction.amount = Money::fromRupees(100);
        // The kind of party is fixed when the model is built, so each case gets its own model,
        // filled with a single row and no screen.
        PartyLedgerRowsModel model(row.kind);
        model.setRows({listed}, {});
        // The kind and the stored name of the type are printed because all the cases share this
        // one expectation.
        EXPECT_EQ(model.gaveSide(0), row.gave) << int(row.kind) << " " << toStoredText(row.subType).toStdString();
    }

    // The supplier's balance reads the other way round: what the shop owes is red "You will give".
    RouterView view(routerProvider());
    auto* supplier = open<SupplierDetailScreen>(view, "/suppliers/" + supplierId);
    ASSERT_TRUE(supplier);
    // The amount carries no sign although the shop is the debtor here; the caption and the red
    // colour tell the direction.
    EXPECT_EQ(supplier->balanceLabel()->text(), "Rs. 45000");
    EXPECT_EQ(supplier->captionLabel()->text(), "You will give");
    EXPECT_TRUE(supplier->balanceLabel()->styleSheet().contains("#dc2626"));
    EXPECT_EQ(supplier->gotButton()->text(), "YOU GOT Rs.");
    test::settle();
}

// The fake launcher records each address it is asked to open, so the tests compare addresses. The
// cases run from a successful launch through refusal to reminders that must not be sent at all,
// and the record is cleared before each so that sizes and indexes start from zero.
TEST_F(PartyLedgerScreenTest, RemindersOpenWhatsAppOrSmsWithEncodedNumberAndText)
{
    RouterView view(routerProvider());
    auto* screen = open<CustomerDetailScreen>(view, "/customers/" + customerId);
    ASSERT_TRUE(screen);
    auto& launcher = test::fakeUrlLauncher();
    // The expected text comes from the screen's own reminderText, so this checks the encoding and
    // the address rather than the wording. The argument true gives the WhatsApp text, false the
    // SMS text.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(screen->reminderText(true)));

    launcher.launched.clear();
    test::run(screen->openWhatsApp());
    ASSERT_EQ(launcher.launched.size(), 1);
    // For WhatsApp the stored 0300-1234567 loses its dash and its leading 0 becomes 92, giving
    // 923001234567. The SMS address further down keeps the number as it was stored.
    EXPECT_EQ(QString::fromLatin1(launcher.launched[0].toEncoded()), "whatsapp://send?phone=923001234567&text=" + encoded);
    // The asterisks are WhatsApp's marks for bold text.
    EXPECT_TRUE(screen->reminderText(true).contains("*Rs. 12,500*"));

    // Without WhatsApp the web page is tried, then the user is told and offered the text and the
    // link to copy.
    launcher.launched.clear();
    // A refused address is still recorded, which is how both attempts can be counted: the
    // application first, the web page second.
    launcher.refuse = true;
    test::run(screen->openWhatsApp());
    ASSERT_EQ(launcher.launched.size(), 2);
    EXPECT_TRUE(launcher.launched[1].toString().startsWith("https://wa.me/923001234567?text=")) << launcher.launched[1].toString().toStdString();
    ReminderFallbackDialog* dialog = test::openReminderFallback();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QLabel*>("reminderFailure")->text(), "Could not open WhatsApp. Please check if WhatsApp is installed.");
    EXPECT_EQ(dialog->textBox()->toPlainText(), screen->reminderText(true));
    ASSERT_TRUE(dialog->linkBox());
    // The box must show the encoded form of the address that was tried last, so that a copied link
    // works when pasted elsewhere.
    EXPECT_EQ(dialog->linkBox()->text(), QString::fromLatin1(launcher.launched[1].toEncoded()));
    test::expectCopies(*dialog);
    // The dialog is closed and the events are run before the SMS case looks for its own dialog, so
    // that the search cannot find this one.
    dialog->reject();
    test::settle();

    // No SMS application either: the text alone, there is no link for it.
    launcher.launched.clear();
    test::run(screen->openSms());
    dialog = test::openReminderFallback();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QLabel*>("reminderFailure")->text(), "Could not open SMS application.");
    EXPECT_EQ(dialog->textBox()->toPlainText(), screen->reminderText(false));
    EXPECT_FALSE(dialog->linkBox());
    EXPECT_FALSE(dialog->copyLinkButton());
    dialog->reject();
    test::settle();
    // Launches succeed again from here on; otherwise the SMS case below would bring up the
    // fallback dialog.
    launcher.refuse = false;

    launcher.launched.clear();
    test::run(screen->openSms());
    ASSERT_EQ(launcher.launched.size(), 1);
    EXPECT_EQ(QString::fromLatin1(launcher.launched[0].toEncoded()),
              "sms:0300-1234567?body=" + QString::fromLatin1(QUrl::toPercentEncoding(screen->reminderText(false))));

    // The reminder speaks the interface's language.
    test::run(localeProvider().setLocale("ur"));
    EXPECT_TRUE(screen->reminderText(false).startsWith(u"محترم Ali Raza"));
    // Back to English, because the messages compared below are English strings.
    test::run(localeProvider().setLocale("en"));

    // A phone without digits opens nothing.
    auto* supplier = [&] {
        test::run(suppliersProvider().addSupplier({.name = "No Phone", .phone = "--"}));
        for (const SupplierModel& s : suppliersProvider().state().listOrEmpty())
            if (s.name == "No Phone")
                return new SupplierDetailScreen(*s.id);
        return static_cast<SupplierDetailScreen*>(nullptr);
    }();
    ASSERT_TRUE(supplier);
    launcher.launched.clear();
    test::run(supplier->openWhatsApp());
    EXPECT_TRUE(launcher.launched.isEmpty());
    EXPECT_EQ(SnackBar::lastText(), "Supplier phone number is missing or empty.");
    delete supplier;
    test::settle();

    // A reminder names the balance: none goes out before it is read (it said Rs. 0).
    test::run(suppliersProvider().addSupplier({.name = "Fresh Ledger", .phone = "0300-7654321"}));
    QString freshId;
    for (const SupplierModel& s : suppliersProvider().state().listOrEmpty())
        if (s.name == "Fresh Ledger")
            freshId = *s.id;
    // This supplier's phone is usable, so the unread balance is the one reason left for the
    // reminder to be held back. The ASSERT that follows makes sure the balance really is unread at
    // this point.
    auto* fresh = new SupplierDetailScreen(freshId);
    ASSERT_FALSE(fresh->feed().state().value) << "read before the screen was shown";
    launcher.launched.clear();
    test::run(fresh->openWhatsApp());
    EXPECT_TRUE(launcher.launched.isEmpty());
    EXPECT_EQ(SnackBar::lastText(), "The balance is still loading.");
    delete fresh;
    test::settle();
}

// Runs the same dialog twice, first cancelled and then confirmed, and holds the outcome against
// the dialog's own text: the entries stay, and the supplier goes to the recycle bin only on a yes.
TEST_F(PartyLedgerScreenTest, SupplierDeleteDoesWhatItsConfirmationSays)
{
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction(
        {.amount = Money::fromRupees(3000), .supplierId = supplierId, .notes = "cement", .subType = TransactionSubType::creditEntry})));
    ASSERT_TRUE(test::waitUntil([] { return test::ledgerListed(); }));
    // Reads the provider afresh on each call, so it can be used before and after the delete. The
    // expected 2 are the opening balance, which is an entry of its own, and the cement.
    const auto entriesOfSupplier = [&] {
        int n = 0;
        for (const TransactionModel& t : transactionsProvider().state().entries)
            n += t.supplierId == supplierId;
        return n;
    };
    ASSERT_EQ(entriesOfSupplier(), 2);

    struct Row {
        const char* what;
        bool confirm;
    };
    // The cancel case has to come first, since the confirmed delete removes the supplier that both
    // passes open.
    for (const Row row : {Row{"cancel keeps everything", false}, Row{"delete", true}}) {
        SCOPED_TRACE(row.what);
        RouterView view(routerProvider());
        auto* screen = open<SupplierDetailScreen>(view, "/suppliers/" + supplierId);
        ASSERT_TRUE(screen);
        // Started without waiting for its end, because the task is held up by the dialog that the
        // code below has yet to find and answer.
        startDetached(screen->confirmDelete());
        test::settle();
        AppDialog* dialog = nullptr;
        // The dialog is searched for among all widgets by name. The visibility test passes over a
        // closed dialog of the earlier pass that may not have been destroyed yet.
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "supplierDeleteConfirm" && w->isVisible())
                dialog = qobject_cast<AppDialog*>(w);
        ASSERT_TRUE(dialog);
        // Says what happens: the business's recycle bin keeps the supplier, its entries stay.
        EXPECT_EQ(dialog->findChild<QLabel*>("supplierDeleteText")->text(),
                  "Delete this supplier? Their entries stay in your books, and a copy of the supplier's details is kept in the recycle bin "
                  "for 30 days.");
        if (row.confirm)
            QTest::mouseClick(dialog->findChild<KitButton*>("supplierDeleteYes"), Qt::LeftButton);
        else
            dialog->reject();
        // For a cancel this waits for something that must not happen, so running out of time is
        // the expected result and 300 ms keeps it short. A real delete gets up to 5 seconds.
        const bool gone = test::waitUntil([&] { return suppliersProvider().state().listOrEmpty().size() == 0; }, std::chrono::milliseconds(row.confirm ? 5000 : 300));
        EXPECT_EQ(gone, row.confirm);
        // What the text promises: the entries stay, the supplier waits in the recycle bin.
        EXPECT_EQ(entriesOfSupplier(), 2);
        if (row.confirm) {
            ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; })) << "the ledger closes";
            // The bin's list fills separately from the route change, so it needs its own wait.
            ASSERT_TRUE(test::waitUntil([] { return !recycleBinProvider().state().items.isEmpty(); }));
            EXPECT_EQ(recycleBinProvider().state().items.first().entityType, "supplier");
        } else {
            EXPECT_EQ(routerProvider().location(), "/suppliers/" + supplierId);
        }
        test::settle();
    }
}

// Writes 450 entries on top of the opening balance to check that the list reads them in pages,
// that a request for more is not lost during a reload, and that the report is not limited to what
// has been scrolled into view.
TEST_F(PartyLedgerScreenTest, ALongLedgerComesAPageAtATimeAndItsReportTakesEveryListedRow)
{
    std::optional<LedgerReportRequest> handed;
    // Stands in for the real renderer and keeps the request. The co_return makes the lambda a
    // coroutine, as its Task return type needs.
    setLedgerBookRenderer([&](QWidget*, LedgerReportRequest request, QByteArray) -> QCoro::Task<> {
        handed = std::move(request);
        co_return;
    });
    constexpr int kEntries = 450;
    // Written before the screen opens, so that its first read already meets the long ledger.
    test::writeLongLedger(customerId, kEntries);
    RouterView view(routerProvider());
    auto* screen = open<CustomerDetailScreen>(view, "/customers/" + customerId);
    ASSERT_TRUE(screen);
    // The opening 12500 plus 450 entries of Rs. 10 makes 17000. The balance must be complete
    // although only one page of rows has been read.
    ASSERT_TRUE(test::waitUntil([&] { return screen->balanceLabel()->text() == "Rs. 17000"; })) << screen->balanceLabel()->text().toStdString();
    const int total = kEntries + 1; // and the opening balance's row
    EXPECT_EQ(screen->rowsModel()->rowCount(), PartyFeedNotifier::kPage) << "the first page only";
    EXPECT_EQ(screen->rowsModel()->row(0).runningBalance, Money::fromRupees(17000)) << "the newest row ends at the balance";

    // Asked for while a read of changed books still runs, the next page comes with the next read.
    screen->feed().invalidate();
    // Confirms that the reload is still running; without that, the showMore below would test the
    // ordinary case instead.
    ASSERT_TRUE(screen->feed().state().isLoading());
    screen->feed().showMore();
    ASSERT_TRUE(test::waitUntil([&] { return screen->rowsModel()->rowCount() == 2 * PartyFeedNotifier::kPage; }))
        << screen->rowsModel()->rowCount();

    // Scrolled to the end, the list asks for the next page, its rows below the held ones.
    for (int shown = 2 * PartyFeedNotifier::kPage; shown < total; shown = std::min(total, shown + PartyFeedNotifier::kPage)) {
        screen->list()->scrollToBottom();
        const int next = std::min(total, shown + PartyFeedNotifier::kPage);
        ASSERT_TRUE(test::waitUntil([&] { return screen->rowsModel()->rowCount() == next; })) << screen->rowsModel()->rowCount();
    }
    // The written entries are older than the opening row, so the last row is the first Rs. 10 and
    // its running balance holds nothing else.
    EXPECT_EQ(screen->rowsModel()->row(total - 1).runningBalance, Money::fromRupees(10)) << "the oldest entry, under the opening row of today";

    // The report takes every row the query lists, not only those read so far.
    screen->searchField()->setText("entry 4");
    // The sum is 1 + 10 + 50 = 61. It depends on numbering from 0, since an "entry 450" would also
    // match and make 62. The opening row drops out.
    ASSERT_TRUE(test::waitUntil([&] { return screen->rowsModel()->rowCount() == 61; })) << "entry 4, 40-49, 400-449";
    QTest::mouseClick(screen->findChild<QToolButton*>("ledgerReport"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return handed.has_value(); }));
    EXPECT_EQ(handed->rows.size(), 61);
}

// Checks what a customer's report request contains for a search, and then what the ledger book
// makes of that request.
TEST_F(PartyLedgerScreenTest, ReportHandsTheListedRowsOver)
{
    std::optional<LedgerReportRequest> handed;
    setLedgerBookRenderer([&](QWidget*, LedgerReportRequest request, QByteArray) -> QCoro::Task<> {
        handed = std::move(request);
        co_return;
    });
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction(
        {.amount = Money::fromRupees(200), .customerId = customerId, .notes = "tea", .subType = TransactionSubType::paymentReceived})));
    RouterView view(routerProvider());
    auto* screen = open<CustomerDetailScreen>(view, "/customers/" + customerId);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(test::waitUntil([&] { return screen->rowsModel()->rowCount() == 2; }));
    screen->searchField()->setText("tea");
    // The click follows the typing with no wait for the list to narrow, so the request has to
    // honour the search text even if the screen still holds both rows.
    QTest::mouseClick(screen->findChild<QToolButton*>("ledgerReport"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return handed.has_value(); }));
    ASSERT_EQ(handed->rows.size(), 1) << "only what the list shows";
    // The note is joined to the party's name in brackets, so in the book the row can be told from
    // others of the same party.
    EXPECT_EQ(handed->rows[0].partyName, "Ali Raza (tea)");
    EXPECT_EQ(handed->title, "Ali Raza (Customer)");
    EXPECT_EQ(handed->currencySymbol, "Rs.");
    const QList<LedgerBookEntry> book = ledgerBookEntries(*handed);
    ASSERT_EQ(book.size(), 1);
    EXPECT_EQ(book[0].isYouGot, true) << "money got, as the ledger lists it";
    ASSERT_TRUE(book[0].runningBalance);
    EXPECT_EQ(*book[0].runningBalance, handed->rows[0].row.runningBalance) << "a customer's balance is what he owes";
    const LedgerBookPosition position = ledgerBookPosition(*handed);
    EXPECT_TRUE(position.oneParty);
    EXPECT_EQ(position.net(), handed->rows[0].row.runningBalance);
    test::settle();
}

// Needs no screen or fixture: the request is built by hand and passed to the functions that turn
// it into book entries and a closing position.
TEST(LedgerBookHandoffTest, ASuppliersBookTakesTheLedgersColumnsAndStatesWhatIsOwed)
{
    // The shop owes its supplier 1,000; a same-person customer entry lowers that by 300.
    const auto listed = [](TransactionSubType sub, qint64 rupees, qint64 running, bool merged) {
        // The running balance is given by the caller, not worked out, so the rows passed in must
        // agree with one another. The merged flag marks an entry that comes from the same person's
        // customer side, and it also decides how countedIn counts the amount.
        LedgerRow row;
        row.transaction.subType = sub;
        row.transaction.amount = Money::fromRupees(rupees);
        row.runningBalance = Money::fromRupees(running);
        row.counted = countedIn(sub, row.transaction.amount, merged);
        row.merged = merged;
        return LedgerReportRow{row, QStringLiteral("Mart")};
    };
    LedgerReportRequest request;
    request.kind = PartyKind::supplier;
    // Newest first, so the figures read from the bottom up: 800 on credit, plus a payment of 200
    // makes 1000, less the merged 300 leaves 700.
    request.rows = {listed(TransactionSubType::creditEntry, 300, 700, true), listed(TransactionSubType::paymentGiven, 200, 1000, false),
                    listed(TransactionSubType::creditEntry, 800, 800, false)};
    request.balance = Money::fromRupees(700);
    const QList<LedgerBookEntry> book = ledgerBookEntries(request);
    ASSERT_EQ(book.size(), 3);
    // The first and last rows are both credit entries and still stand on opposite sides; the
    // merged flag alone makes the difference.
    EXPECT_EQ(book[0].isYouGot, false) << "the customer side's credit lowers what the shop owes: given";
    EXPECT_EQ(book[1].isYouGot, true) << "a payment that raises what the shop owes stands with the credits";
    EXPECT_EQ(book[2].isYouGot, true);
    // The supplier's ledger counts a debt of the shop as positive, while the book counts money
    // owed to the shop as positive, so 700 becomes -700.
    EXPECT_EQ(book[0].runningBalance, Money::fromRupees(-700)) << "owed by the shop, not to it";
    const LedgerBookPosition position = ledgerBookPosition(request);
    EXPECT_EQ(position.payable, Money::fromRupees(700));
    EXPECT_EQ(position.receivable, Money());
    // The amount is printed without a sign, and the words after it tell who owes.
    EXPECT_EQ(ledgerBookBalance(QStringLiteral("Rs."), position.net()), QStringLiteral("Rs. 700 \u2014 You will give"));
}

// Mostly draws images to be looked at, so few results are asserted. The two entries carry a
// category tag and a party tag in their notes, to bring such rows into the customer's pictures.
TEST_F(PartyLedgerScreenTest, Pictures)
{
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction(
        {.amount = Money::fromRupees(2500), .customerId = customerId, .notes = "Sugar 10 kg [Category:Sales]",
         .subType = TransactionSubType::creditEntry})));
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction(
        {.amount = Money::fromRupees(4000), .customerId = customerId,
         .notes = QString("Paid via bank [Party:supplier:%1:Madina Traders]").arg(supplierId),
         .subType = TransactionSubType::paymentReceived})));
    const auto build = [&]() -> QWidget* { return buildCustomerLedgerPage({{"customerId", customerId}}); };
    const auto prepare = [](QWidget& page) -> QWidget* {
        auto* screen = page.findChild<CustomerDetailScreen*>();
        // The three rows are the opening balance and the two entries added above. Drawing earlier
        // could picture a ledger that is still loading.
        test::waitUntil([&] { return screen->rowsModel()->rowCount() == 3; });
        // Nothing was opened over the page, so there is no other widget to name; the filter
        // sheet's version below returns the sheet it opened.
        return nullptr;
    };
    for (const bool urdu : {false, true}) {
        test::run(localeProvider().setLocale(urdu ? "ur" : "en"));
        const Look looks[] = {{"phone", false, urdu, 420, 820}, {"phone_dark", true, urdu, 420, 820},
                              {"desktop", false, urdu, 1366, 768}, {"desktop_dark", true, urdu, 1366, 768}};
        renderLooks(QString("customer_ledger_") + (urdu ? "ur" : "en"), build, prepare, looks);
    }
    // The remaining pictures and the statement are made in English, so the language must not stay
    // on Urdu after the loop.
    test::run(localeProvider().setLocale("en"));
    renderLooks("supplier_ledger", [&]() -> QWidget* { return buildSupplierLedgerPage({{"supplierId", supplierId}}); },
                {}, std::span<const Look>(kLooks).first(2));
    renderLooks("ledger_filter_sheet", build, [](QWidget& page) -> QWidget* {
        auto* screen = page.findChild<CustomerDetailScreen*>();
        // Preset with a start date and an order other than the default, so that the picture shows
        // a filter in use. The screen is the parent and owns the sheet.
        auto* sheet = new LedgerFilterSheet({.startDate = QDate(2024, 3, 1), .sort = LedgerSort::highest}, screen);
        sheet->open();
        return sheet;
    }, std::span<const Look>(kLooks).first(2));

    // The statement of the listed rows, as the ledger hands it to the ledger book.
    auto* screen = new CustomerDetailScreen(customerId);
    test::waitUntil([&] { return screen->rowsModel()->rowCount() == 3; });
    std::optional<LedgerReportRequest> handed;
    setLedgerBookRenderer([&](QWidget*, LedgerReportRequest request, QByteArray) -> QCoro::Task<> {
        handed = std::move(request);
        co_return;
    });
    QTest::mouseClick(screen->findChild<QToolButton*>("ledgerReport"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return handed.has_value(); }));
    const ReportDateRange range{handed->periodStart, handed->periodEnd};
    const ReportDocument doc = test::run(buildLedgerBookPdfDoc(handed->businessName, handed->currencySymbol, range,
                                                               ledgerBookEntries(*handed), {.customTitle = handed->title}));
    QLabel stub;
    // The tiny stub image is drawn for its path alone: its folder is where the pictures go, and
    // the PDF is put beside them.
    QFile pdf(QFileInfo(test::renderPng(stub, "customer_statement_stub", 10, 10)).dir().filePath("customer_statement.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(ReportPainter::toPdf(doc));
    pdf.close();
    delete screen;

    // The reminders as they reach the customer, in each language.
    QStringList texts;
    // The same balance and names go through each language, so the three texts can be compared one
    // under the other in a single picture.
    for (const ReminderLanguage language : {ReminderLanguage::english, ReminderLanguage::romanUrdu, ReminderLanguage::urdu})
        texts << PartyReminder::forCustomer({.partyName = "Ali Raza", .businessName = "Green Mart", .currencySymbol = "Rs.",
                                             .balance = Money::fromRupees(12500)},
                                            ReminderForm::whatsApp, language);
    QLabel preview(texts.join("\n\n————\n\n"));
    preview.setMargin(16);
    preview.setWordWrap(true);
    test::renderPng(preview, "reminder_preview", 420, 900);
}

} // namespace
} // namespace tv
