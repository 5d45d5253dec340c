// The desktop customer and supplier views: which party they open on, a selection that outlives a
// search, the keyboard path from a customer to a saved "YOU GAVE" with both panes following, and
// their pictures.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/widgets/spinner.h"
#include "features/parties/state/party_balances_notifier.h"
#include "core/routing/router_provider.h"
#include "core/widgets/breakpoint_page.h"
#include "core/widgets/router_view.h"
#include "features/customers/screens/customer_desk_pages.h"
#include "features/customers/screens/customer_ledger_pages.h"
#include "features/customers/screens/customer_pages.h"
#include "features/customers/state/customer_notifier.h"
#include "features/customers/widgets/desktop_customer_master_detail_view.h"
#include "features/entry_form/screens/entry_form_pages.h"
#include "features/ledger/state/transaction_notifier.h"
#include "core/widgets/buttons.h"
#include "features/parties/widgets/party_desk_entry_model.h"
#include "features/parties/widgets/party_desk_ledger_pane.h"
#include "features/parties/widgets/party_desk_list_model.h"
#include "features/parties/widgets/party_desk_list_pane.h"
#include "features/parties/widgets/party_desk_view.h"
#include "support/held_worker.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "features/suppliers/widgets/desktop_supplier_master_detail_view.h"
#include "support/ledger_listed.h"
#include "support/fake_plugins.h"
#include "features/parties/state/party_feed_notifier.h"
#include "ui/features/parties/long_ledger.h"
#include "ui/features/parties/reminder_fallback_check.h"
#include "ui/features/drawn_text.h"
#include "ui/features/screen_test.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Works offline on the test's own books. SetUp returns once the customers' list and the ledger are
// in, so that a test adds to a loaded list; a wait that fails there keeps the test's body from
// running.
class PartyDeskViewTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        ASSERT_TRUE(test::waitUntil([] { return !customersProvider().state().isLoading() && test::ledgerListed(); }));
    }
    // Returns the new customer's id, found by name in the notifier's list, so two customers of one
    // name in a test would give the first one's id. The opening balance is signed: 1500 is what
    // the customer owes, -2500 what is owed to the customer. The result is empty when the name is
    // not found.
    static QString add(const QString& name, const QString& phone, qint64 opening = 0, const QString& cnic = {})
    {
        CustomerNotifier::NewCustomer c{.name = name, .phone = phone, .openingBalance = Money::fromRupees(opening)};
        if (!cnic.isEmpty())
            c.cnic = cnic;
        EXPECT_TRUE(test::run(customersProvider().addCustomer(c)));
        for (const CustomerModel& m : customersProvider().state().listOrEmpty())
            if (m.name == name)
                return m.id.value_or(QString());
        return {};
    }
    // Names in row order as the pane's model holds them, after its search and its chips.
    static QStringList listed(const PartyDeskView& view)
    {
        QStringList out;
        for (int i = 0; i < view.listPane()->model()->rowCount(); ++i)
            out << view.listPane()->model()->party(i).name;
        return out;
    }
    // The first row that the model marks as selected, or -1 when the selected party is filtered
    // out or there is none.
    static int highlighted(const PartyDeskView& view)
    {
        PartyDeskListModel* m = view.listPane()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->data(m->index(i), PartyDeskListModel::SelectedRole).toBool())
                return i;
        return -1;
    }
};

// The customer's 450 entries of 10 rupees add up to 4,500. The balance reads so with the first
// page alone, which shows that it is not summed from the rows loaded so far.
TEST_F(PartyDeskViewTest, ALongLedgerComesAPageAtATimeAsTheListScrolls)
{
    const QString ali = add("Ali Raza", "0300-1234567");
    test::writeLongLedger(ali, 450);
    DesktopCustomerMasterDetailView view(ali);
    view.resize(1366, 768);
    view.show();
    QListView* entries = view.ledgerPane()->entries();
    ASSERT_TRUE(test::waitUntil([&] { return view.rightPane() == view.ledgerPane() && entries->model()->rowCount() > 0; }));
    EXPECT_EQ(entries->model()->rowCount(), PartyFeedNotifier::kPage) << "the first page only";
    EXPECT_EQ(view.ledgerPane()->balanceAmount()->text(), "Rs. 4,500");
    // The steps fit a page of 150 to 224 rows: two pages stay below 450 and the third ends it.
    // Each page needs its own scroll, since the rows just added move the bottom away.
    for (const int next : {2 * PartyFeedNotifier::kPage, 450}) {
        entries->scrollToBottom();
        ASSERT_TRUE(test::waitUntil([&] { return entries->model()->rowCount() == next; })) << entries->model()->rowCount();
    }
    // Rows run from the newest to the oldest, so row 449 is the first entry written and its
    // running balance is that one entry's 10 rupees.
    EXPECT_EQ(view.ledgerPane()->model()->row(449).runningBalance, Money::fromRupees(10)) << "the oldest entry's balance";
}

// Before the books' balances are read the desk neither prints a statement (its balance would be
// a made-up 0) nor answers a filter by balance with an empty list: it says the balance is loading
// and shows the list loading; once read, the filter lists who owes.
TEST_F(PartyDeskViewTest, BeforeTheBalancesAreReadNothingIsPrintedOrFilteredByThem)
{
    // One customer owes 500 and the other has no balance, so the filter has one row to keep and
    // one to drop.
    const QString ali = add("Ali Raza", "0300-1234567", 500);
    add("Bilal Ahmed", "0321-7654321");
    // A notifier that existed already might have its balances read, and the loading state below
    // could not be seen.
    ASSERT_FALSE(context().scope().contains<PartyBalancesNotifier>()) << "the desk asks for the balances first";
    DesktopCustomerMasterDetailView view(ali);
    view.resize(1366, 768);
    PartyDeskListPane* list = view.listPane();
    KitButton* receivable = nullptr;
    // The chip is found by the filter it stands for, so its place among the chips does not matter
    // here.
    for (KitButton* chip : list->chips())
        if (chip->property("tvPartyBookFilter").toInt() == int(PartyBookFilter::receivable))
            receivable = chip;
    ASSERT_NE(receivable, nullptr);
    {
        // The balances are read on the worker: held, they cannot come in before the checks.
        test::HeldWorker held(OfflineDatabase::instance());
        // The view is not shown yet, so the chip and the report are pressed with click() and the
        // pane is asked for its current body, not for what is visible. The worker is released
        // where this block ends, and the balances can come in after that.
        receivable->click();
        EXPECT_NE(list->shownBody()->findChild<Spinner*>(), nullptr) << "loading, not \"no customers\"";
        auto* report = view.findChild<QPushButton*>(QStringLiteral("deskReport"));
        ASSERT_NE(report, nullptr);
        report->click();
        EXPECT_EQ(SnackBar::lastText(), "The balance is still loading.");
    }

    view.show();
    // With the worker free the pane changes from the spinner to the list by itself; the chip is
    // not pressed again.
    ASSERT_TRUE(test::waitUntil([&] { return list->shownBody() == list->list(); }));
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->party(0).name, "Ali Raza") << "the one who owes";
}

// A ledger that could not be read says why and offers to read it again, instead of a spinner
// that never ends; read again, it shows.
TEST_F(PartyDeskViewTest, ALedgerThatCouldNotBeReadSaysSoAndIsReadAgain)
{
    const QString ali = add("Ali Raza", "0300-1234567", 500);
    SqliteConnection& db = context().service<OfflineDatabase>().connection();
    // With the table renamed the ledger's query fails, while the customer was stored before. The
    // table must have its name back before the retry is pressed, or the second read fails as well.
    db.run("ALTER TABLE transactions RENAME TO transactions_away");
    DesktopCustomerMasterDetailView view(ali);
    view.resize(1366, 768);
    view.show();
    auto* failed = test::namedChild(&view, "deskLedgerError");
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(test::waitUntil([&] { return view.rightPane() == failed; })) << "the spinner gives way to the failure";
    EXPECT_TRUE(test::labelText(&view, "deskLedgerErrorText").startsWith("The party's ledger could not be read"))
        << test::labelText(&view, "deskLedgerErrorText").toStdString();
    db.run("ALTER TABLE transactions_away RENAME TO transactions");
    auto* retry = test::namedChild<QPushButton>(&view, "deskLedgerRetry");
    ASSERT_NE(retry, nullptr);
    ASSERT_TRUE(retry->isVisible());
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return view.rightPane() == view.ledgerPane(); }));
    EXPECT_EQ(view.ledgerPane()->balanceAmount()->text(), "Rs. 500");
}

// Typing in a ledger's search reads the party's feed once the typing pauses, with the newest
// text, not once per keystroke.
TEST_F(PartyDeskViewTest, ALedgerSearchTypedQuicklyIsReadOnceForItsLastText)
{
    const QString ali = add("Ali Raza", "0300-1234567");
    test::writeLongLedger(ali, 30);
    DesktopCustomerMasterDetailView view(ali);
    view.resize(1366, 768);
    view.show();
    // The first read has to be over before the count starts, or its loading state could be counted
    // as a search.
    ASSERT_TRUE(test::waitUntil([&] { return view.rightPane() == view.ledgerPane() && view.ledgerPane()->entries()->model()->rowCount() > 0; }));
    auto* feed = view.findChild<PartyFeedNotifier*>();
    ASSERT_NE(feed, nullptr);
    int asked = 0;
    // A read passes through the loading state, so the changes seen while loading stand for the
    // reads asked for.
    QObject::connect(feed, &Notifier::changed, &view, [&] {
        if (feed->state().isLoading())
            ++asked;
    });
    // The event loop does not run between the four texts, so the pause cannot run out among them.
    // They leave one read waiting, for "1000".
    for (const char* typed : {"1", "10", "100", "1000"})
        view.ledgerPane()->searchField()->setText(QLatin1String(typed));
    EXPECT_EQ(asked, 0) << "a keystroke read the ledger before the typing paused";
    EXPECT_TRUE(feed->searchWaiting());
    // Both halves are needed: before the pause ends, the rows of the earlier read still count as
    // loaded.
    ASSERT_TRUE(test::waitUntil([&] { return !feed->searchWaiting() && feed->state().loaded(); }));
    EXPECT_EQ(asked, 1);
}

// The three customers cover the ways a balance can stand: Sara owes 1,500, Green Valley is owed
// 2,500 and Old Khata is even.
TEST_F(PartyDeskViewTest, OpensOnTheAskedPartyElseTheFirstListedAndKeepsItThroughSearches)
{
    const QString sara = add("Sara Cloth House", "0300-1234567", 1500);
    const QString green = add("Green Valley Store", "0321-7654321", -2500, "35202-9876543-1");
    add("Old Khata", "0333-0000000");
    ASSERT_TRUE(test::waitUntil([] { return customersProvider().state().listOrEmpty().size() == 3; }));

    struct Row {
        const char* what;
        std::optional<QString> initial;
        QString selected;
    };
    // The store lists the newest first.
    const Row rows[] = {{"from the list: the first listed", std::nullopt, customersProvider().state().listOrEmpty().first().id.value()},
                        {"from a ledger: that customer, not the first", sara, sara}};
    // Sara was added first and so is listed last: a desk that ignored the asked party would open
    // on another one and fail the second row.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        DesktopCustomerMasterDetailView view(r.initial);
        view.resize(1366, 768);
        view.show();
        test::settle();
        ASSERT_EQ(view.selectedId(), r.selected);
        EXPECT_TRUE(test::waitUntil([&] { return view.rightPane() == view.ledgerPane(); })) << "once its ledger is read";
    }

    DesktopCustomerMasterDetailView view(green);
    view.resize(1366, 768);
    view.show();
    ASSERT_TRUE(test::waitUntil([&] { return view.rightPane() == view.ledgerPane(); }));
    test::settle();
    EXPECT_EQ(view.ledgerPane()->balanceAmount()->text(), "Rs. 2,500");
    EXPECT_EQ(view.ledgerPane()->balanceLabel()->text(), "You Will Give");
    EXPECT_EQ(view.ledgerPane()->cnicChip()->text(), "CNIC: 35202-9876543-1");
    // The full figure is read from the property, so the check does not depend on how the label
    // fits it in.
    EXPECT_EQ(view.listPane()->giveTotal()->property("tvFullText").toString(), "Rs. 2,500");
    EXPECT_EQ(view.listPane()->getTotal()->property("tvFullText").toString(), "Rs. 1,500");
    ASSERT_EQ(view.ledgerPane()->model()->rowCount(), 1) << "the opening balance is its one entry";
    EXPECT_EQ(view.ledgerPane()->model()->row(0).transaction.notes, "Opening Balance");

    // A search that hides the selected customer keeps its ledger; no row is highlighted.
    QTest::keyClicks(view.listPane()->searchField(), "sara");
    EXPECT_EQ(listed(view), QStringList{"Sara Cloth House"});
    EXPECT_EQ(highlighted(view), -1);
    EXPECT_EQ(view.selectedId(), green);
    EXPECT_EQ(view.rightPane(), view.ledgerPane());
    EXPECT_TRUE(view.listPane()->clearButton()->isVisibleTo(&view));
    QTest::mouseClick(view.listPane()->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(view.listPane()->searchField()->text().isEmpty());
    EXPECT_FALSE(view.listPane()->clearButton()->isVisibleTo(&view));
    EXPECT_EQ(listed(view).size(), 3);

    // The CNIC is searched too; the chips narrow by what is owed which way.
    QTest::keyClicks(view.listPane()->searchField(), "9876543");
    // The digits lie between the dashes of 35202-9876543-1 and occur in none of the three phone
    // numbers, so the match has to come from the CNIC.
    EXPECT_EQ(listed(view), QStringList{"Green Valley Store"});
    view.listPane()->searchField()->clear();
    // The chips stand in the order all, receivable, payable. Old Khata, with a balance of 0, is in
    // neither of the last two.
    QTest::mouseClick(view.listPane()->chips()[1], Qt::LeftButton);
    EXPECT_EQ(listed(view), QStringList{"Sara Cloth House"}) << "Receivable";
    QTest::mouseClick(view.listPane()->chips()[2], Qt::LeftButton);
    EXPECT_EQ(listed(view), QStringList{"Green Valley Store"}) << "Payable";

    // The ledger search reads the notes as stored and the amount as "2500.0"; it outlives a
    // change of customer.
    QTest::mouseClick(view.listPane()->chips()[0], Qt::LeftButton);
    // The ledger's rows are read from the books.
    QTest::keyClicks(view.ledgerPane()->searchField(), "2500.0");
    EXPECT_TRUE(test::waitUntil([&] { return view.ledgerPane()->model()->rowCount() == 1; }));
    // Sara's one entry is 1500.0, which the kept query "2500.0" does not match, so her ledger
    // shows the empty text.
    view.select(sara);
    EXPECT_EQ(view.ledgerQuery(), "2500.0");
    EXPECT_TRUE(test::waitUntil([&] { return view.ledgerPane()->emptyLabel()->isVisibleTo(&view); }));
    EXPECT_EQ(view.ledgerPane()->model()->rowCount(), 0);
    EXPECT_EQ(view.ledgerPane()->emptyLabel()->text(), "No transaction entries found");
}

TEST_F(PartyDeskViewTest, NothingListedSelectsNothingUntilTheSearchIsCleared)
{
    // No supplier is added, so the list is empty from the start and the right pane has nobody to
    // show.
    DesktopSupplierMasterDetailView empty;
    empty.resize(1366, 768);
    empty.show();
    test::settle();
    // The list says it is empty once its read is in: on a busy machine that is after the settle.
    QLabel* none = nullptr;
    // The body is looked up again at each try, because the pane replaces it when its read comes
    // in.
    ASSERT_TRUE(test::waitUntil([&] { return (none = empty.listPane()->shownBody()->findChild<QLabel*>("deskNoParties")) != nullptr; }));
    EXPECT_EQ(none->text(), "No suppliers found");
    EXPECT_FALSE(empty.selectedId());
    EXPECT_EQ(empty.rightPane(), empty.emptyState());
    // The first look is drawn whole, before any change of theme.
    for (const char* icon : {"deskSearchIcon", "deskEmptyIcon"}) {
        const auto* label = empty.listPane()->findChild<QLabel*>(icon);
        ASSERT_TRUE(label) << icon;
        EXPECT_FALSE(label->pixmap().isNull()) << icon << " is drawn at once";
    }

    add("Ali", "0300-1111111");
    DesktopCustomerMasterDetailView view;
    // As a selection outlives a search, this one is typed before the desk is shown, while nobody
    // is selected.
    QTest::keyClicks(view.listPane()->searchField(), "nobody");
    view.resize(1366, 768);
    view.show();
    test::settle();
    EXPECT_FALSE(view.selectedId()) << "a search that leaves no one selects no one";
    EXPECT_EQ(view.rightPane(), view.emptyState());
    view.listPane()->searchField()->clear();
    // Clearing brings Ali back, and the desk, still without a selection, takes him.
    EXPECT_TRUE(test::waitUntil([&] { return view.selectedId().has_value(); })) << "cleared: the first listed";
}

// The customers are added with no opening balance, so the one entry and the 750 rupees found at
// the end come from the form.
TEST_F(PartyDeskViewTest, KeyboardOnlyYouGaveIsSavedAndBothPanesFollow)
{
    registerEntryFormPages();
    registerCustomerPages();
    registerCustomerLedgerPages();
    registerCustomerDeskPages();
    add("Sara Cloth House", "0300-1234567");
    add("Khalid Traders", "0321-7654321");
    ASSERT_TRUE(test::waitUntil([] { return customersProvider().state().listOrEmpty().size() == 2; }));

    RouterView router(routerProvider());
    router.resize(1366, 768);
    router.show();
    routerProvider().go("/customers");
    test::settle();
    auto* view = router.currentPage()->findChild<DesktopCustomerMasterDetailView*>();
    ASSERT_TRUE(view) << "the list route shows the desktop view at 1366 px";
    router.activateWindow();
    ASSERT_TRUE(test::waitUntil([&] { return view->selectedId().has_value(); }));

    // Select the second customer from the keyboard.
    QListView* list = view->listPane()->list();
    list->setFocus(Qt::TabFocusReason);
    // The starting row is set by hand so that Down lands on row 1.
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    // The id of whoever stands second, whatever the variable is called: the checks below compare
    // with the same row and do not rely on which of the two customers it is.
    const QString khalid = view->listPane()->model()->party(1).id;
    ASSERT_EQ(view->selectedId(), khalid);
    EXPECT_TRUE(test::waitUntil([&] { return view->ledgerPane()->nameLabel()->text() == view->listPane()->model()->party(1).name; }))
        << "the ledger shows once read";

    // Reaching the button by keyboard is part of what is tested; Space then presses it.
    ASSERT_TRUE(tabTo("deskYouGave", 40));
    QTest::keyClick(focused(), Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/add-transaction"; }));
    test::settle();
    // Nothing has been clicked or tabbed to in the form, so this works only while the form gives
    // its amount field the focus by itself.
    QTest::keyClicks(focused(), "750");
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/customers"; })) << "the save closes the form";
    ASSERT_TRUE(test::waitUntil([&] { return view->ledgerPane()->model()->rowCount() == 1; }));

    // The list page lives on beneath the form, which is why the view pointer taken before is still
    // good here and the selection is kept.
    EXPECT_EQ(view->selectedId(), khalid);
    EXPECT_EQ(view->ledgerPane()->balanceAmount()->text(), "Rs. 750");
    EXPECT_EQ(view->ledgerPane()->balanceLabel()->text(), "You Will Get");
    const LedgerRow& saved = view->ledgerPane()->model()->row(0);
    EXPECT_EQ(saved.transaction.subType, TransactionSubType::creditEntry);
    EXPECT_EQ(saved.transaction.customerId, khalid);
    // The list's balances are read apart from the ledger's rows: they follow when read.
    EXPECT_TRUE(test::waitUntil([&] {
        // The row is looked up at each try, as the list may be refreshed in between; a negative
        // result means the customer is not listed at that moment.
        const int row = view->listPane()->model()->rowOf(khalid);
        return row >= 0 && view->listPane()->model()->party(row).balance == Money::fromRupees(750);
    })) << "the list row follows";
    EXPECT_TRUE(test::waitUntil([&] { return view->listPane()->getTotal()->property("tvFullText").toString() == "Rs. 750"; }))
        << view->listPane()->getTotal()->property("tvFullText").toString().toStdString();
}

// Sends each kind of reminder twice: first with a launcher that accepts, then with one that
// refuses, where the dialog has to offer the same text to copy.
TEST_F(PartyDeskViewTest, AReminderNothingOnThePcTakesIsOfferedToCopy)
{
    add("Sara Cloth House", "0300-1234567", 1500);
    ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Madina Traders", .phone = "+92 321 7654321"})));
    ASSERT_TRUE(test::waitUntil([] { return !customersProvider().state().listOrEmpty().isEmpty() && !suppliersProvider().state().listOrEmpty().isEmpty(); }));
    auto& launcher = test::fakeUrlLauncher();

    struct Press {
        const char* what;
        bool customer;
        bool sms;
        const char* message;
        bool link;
    };
    // The words of the WhatsApp failure differ between the customers' and the suppliers' side, and
    // a link is offered for WhatsApp but not for SMS.
    const Press presses[] = {
        {"a customer's WhatsApp reminder", true, false, "Could not open WhatsApp. Please check if WhatsApp is installed.", true},
        {"a customer's SMS", true, true, "Could not open SMS application.", false},
        {"a supplier's WhatsApp update", false, false, "Could not open WhatsApp. Please ensure WhatsApp is installed.", true},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        std::unique_ptr<PartyDeskView> view;
        if (p.customer)
            view = std::make_unique<DesktopCustomerMasterDetailView>(std::nullopt);
        else
            view = std::make_unique<DesktopSupplierMasterDetailView>(std::nullopt);
        view->resize(1366, 768);
        view->show();
        ASSERT_TRUE(test::waitUntil([&] { return view->selectedId().has_value() && view->rightPane() == view->ledgerPane(); }));
        test::settle();
        QPushButton* button = p.sms ? view->ledgerPane()->smsButton() : view->ledgerPane()->whatsAppButton();
        ASSERT_TRUE(button && button->isVisible());

        // With an application for it, the reminder goes there and nothing else opens.
        launcher.refuse = false;
        launcher.launched.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return launcher.launched.size() == 1; }));
        test::settle();
        // A fallback dialog would be among the application's widgets whatever its parent, so the
        // search goes through that whole list.
        for (QWidget* w : QApplication::allWidgets())
            EXPECT_FALSE(qobject_cast<ReminderFallbackDialog*>(w) && w->isVisible());

        launcher.refuse = true;
        launcher.launched.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        ReminderFallbackDialog* dialog = test::openReminderFallback();
        ASSERT_TRUE(dialog) << "the user is told, not left with nothing";
        EXPECT_EQ(dialog->findChild<QLabel*>("reminderFailure")->text(), p.message);
        EXPECT_EQ(dialog->textBox()->toPlainText(), view->reminderText(!p.sms));
        EXPECT_EQ(dialog->linkBox() != nullptr, p.link);
        if (p.link) {
            // The launcher records refused attempts too. A WhatsApp reminder makes two, and the
            // second is the web address that the dialog shows.
            ASSERT_EQ(launcher.launched.size(), 2);
            EXPECT_EQ(dialog->linkBox()->text(), QString::fromLatin1(launcher.launched[1].toEncoded()));
            // Sara's 0300-1234567 and the supplier's +92 321 7654321 both turn into a number that
            // begins with 92.
            EXPECT_TRUE(dialog->linkBox()->text().startsWith("https://wa.me/92"));
        }
        // The dialog lies inside the window, its buttons on the card.
        const QRect card(dialog->panel()->mapTo(view.get(), QPoint()), dialog->panel()->size());
        EXPECT_TRUE(view->rect().contains(card));
        // The dialog for an SMS has no link to copy, so a button here can be null.
        for (KitButton* b : {dialog->copyTextButton(), dialog->copyLinkButton()})
            if (b) {
                EXPECT_TRUE(card.contains(QRect(b->mapTo(view.get(), QPoint()), b->size())));
            }
        test::expectCopies(*dialog);
        dialog->reject();
        test::settle();
    }
    // The launcher outlives this loop and must accept again after it.
    launcher.refuse = false;
}

// The column titles stand over the figures the rows paint, right to left as left to right: an
// amount ends where its title ends.
TEST_F(PartyDeskViewTest, ColumnTitlesStandOverTheirFigures)
{
    // A single credit entry of 2,500 makes the amount and the running balance the same figure, so
    // the row can hold it more than once.
    const QString green = add("Green Valley Store", "0321-7654321");
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction(
        {.amount = Money::fromRupees(2500), .customerId = green, .notes = QStringLiteral("Rice"), .subType = TransactionSubType::creditEntry})));
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        const bool rtl = direction == Qt::RightToLeft;
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        qApp->setLayoutDirection(direction);
        for (const int width : {1100, 1366}) {
            DesktopCustomerMasterDetailView view(green);
            view.resize(width, 768);
            view.show();
            PartyDeskLedgerPane* pane = view.ledgerPane();
            auto* list = pane->findChild<QListView*>(QStringLiteral("deskEntryList"));
            ASSERT_TRUE(list);
            // The ledger is read on the worker: wait for its rows, not for a number of turns.
            ASSERT_TRUE(test::waitUntil([&] { return list->model()->rowCount() > 0; }));
            test::settle();
            QWidget* viewport = list->viewport();
            // The row is painted by the list's own delegate into a page that records its texts and
            // their boxes, so the check has positions in numbers and reads no pixels.
            QStyleOptionViewItem option;
            option.initFrom(list);
            option.rect = list->visualRect(list->model()->index(0, 0));
            // The row is moved to the page's origin; its place in the pane comes back later
            // through the offset.
            option.rect.moveTo(0, 0);
            option.state = QStyle::State_Enabled;
            test::DrawnTextPage page(option.rect.size());
            {
                // The painter ends with this block, before the page is asked for its texts.
                QPainter painter(&page);
                list->itemDelegate()->paint(&painter, option, list->model()->index(0, 0));
            }
            const QList<test::DrawnRun> amount = page.runsWith(QStringLiteral("2,500"));
            ASSERT_FALSE(amount.isEmpty()) << width;
            const double offset = viewport->mapTo(pane, QPoint(0, 0)).x();
            // The third title is that of the column for what was given, where a credit entry
            // stands.
            QLabel* gave = pane->columnTitles().at(2);
            const QRect title(gave->mapTo(pane, QPoint(0, 0)), gave->size());
            // The title's text stands at its trailing edge, where the amount's figure ends.
            const Qt::Alignment shown = QStyle::visualAlignment(gave->layoutDirection(), gave->alignment());
            // visualAlignment has already turned the label's alignment into the side seen on the
            // screen, so right to left expects the left side.
            EXPECT_TRUE(shown & (rtl ? Qt::AlignLeft : Qt::AlignRight)) << width << " px: the title at its column's trailing edge";
            const double titleEnd = rtl ? title.left() : title.right();
            // One run ending within 6 px of the title's end is enough. A run whose right edge is
            // 300, with the viewport 20 px into the pane, ends at 320 and passes for a title end
            // from 314 to 326.
            bool under = false;
            for (const test::DrawnRun& run : amount)
                under = under || qAbs((rtl ? run.box.left() : run.box.right()) + offset - titleEnd) <= 6;
            EXPECT_TRUE(under) << width << " px: the amount ends where the title ends, at " << titleEnd;
        }
    }
    // The direction belongs to the application and would carry over into the next test.
    qApp->setLayoutDirection(Qt::LeftToRight);
}

TEST_F(PartyDeskViewTest, Pictures)
{
    // One customer who owes, one who is owed and one with neither a phone nor a balance give the
    // list three different rows to draw.
    add("Sara Cloth House", "0300-1234567", 1500, "35202-1234567-1");
    const QString green = add("Green Valley Store", "0321-7654321", -2500);
    add("Khalid Traders", "", 0);
    // Payments and credits alternate, at 400, 550, 700, 850, 1,000 and 1,150 rupees, so the
    // ledger's picture has both kinds of entry.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = Money::fromRupees(400 + 150 * i), .customerId = green,
                                                                      .notes = i % 2 ? QStringLiteral("Rice bags [Category:Sales]")
                                                                                     : QStringLiteral("Cash payment"),
                                                                      .subType = i % 2 ? TransactionSubType::creditEntry
                                                                                       : TransactionSubType::paymentReceived})));
    static constexpr Look looks[] = {
        {"en_1366", false, false, 1366, 768},      {"en_1366_dark", true, false, 1366, 768},
        {"ur_1366", false, true, 1366, 768},       {"en_1920", false, false, 1920, 1080},
        {"ur_1920_dark", true, true, 1920, 1080},
    };
    renderLooks("desk_customers", [green] { return new DesktopCustomerMasterDetailView(green); }, {}, looks);
    // No supplier is added in this test, so this is the empty desk.
    renderLooks("desk_suppliers_empty", [] { return new DesktopSupplierMasterDetailView(); }, {}, looks);
}

TEST_F(PartyDeskViewTest, ALedgerFitsBesideTheSidebarOfANarrowDesktopWindow)
{
    // Beside the frame's sidebar on a 1000 px window the list and an open ledger share 750 px
    // in either reading direction: the list narrows, the toolbar's buttons keep their icons and
    // say their names as tips, and the totals keep every digit.
    const QString green = add("Green Valley Store", "0321-7654321", -1247500);
    // An opening of -1,247,500 and a credit of 1,250,000 leave 2,500 to get, so the ledger's rows
    // carry seven digits while its balance is small.
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = Money::fromRupees(1250000), .customerId = green,
                                                                  .notes = QStringLiteral("Rice bags [Category:Sales]"),
                                                                  .subType = TransactionSubType::creditEntry})));
    struct Row {
        const char* what;
        int width;
        bool urdu;
        bool named; // the toolbar's buttons show their names
    };
    // Keep a left-to-right row last: the loop sets the application's direction and nothing after
    // it puts it back.
    const Row rows[] = {
        {"beside the sidebar of a 1000 px window", 750, false, false},
        {"beside the sidebar of a 1000 px window in Urdu", 750, true, false},
        {"at full screen", 1366, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The direction changes here, not the language, which is why the button is still called
        // "Report" in the Urdu row.
        qApp->setLayoutDirection(row.urdu ? Qt::RightToLeft : Qt::LeftToRight);
        DesktopCustomerMasterDetailView view(green);
        view.resize(row.width, 704);
        view.show();
        // The ledger shows once read from the books.
        ASSERT_TRUE(test::waitUntil([&] { return view.rightPane() == view.ledgerPane(); }));
        test::settle();
        test::settleLayout();
        EXPECT_EQ(view.width(), row.width) << "the desk takes the room the frame leaves it";
        // Two ways of losing digits are ruled out: a text shortened by the label, and a full one
        // wider than its room.
        for (QLabel* total : {view.listPane()->giveTotal(), view.listPane()->getTotal()}) {
            EXPECT_EQ(total->text(), total->property("tvFullText").toString()) << "a total is shown whole";
            EXPECT_LE(total->fontMetrics().horizontalAdvance(total->text()), total->contentsRect().width()) << total->text().toStdString();
        }
        QPushButton* report = view.ledgerPane()->reportButton();
        EXPECT_EQ(report->text().isEmpty(), !row.named);
        EXPECT_EQ(row.named ? report->text() : report->toolTip(), QStringLiteral("Report")) << "the button says what it does";
        test::expectSoundLayout(QString::fromLatin1(row.what), view);
    }
}

} // namespace
} // namespace tv
