// The entry form as a keyboard user drives it: the Tab order of the short and the detailed form,
// Enter saving (with a pending sum settled), Escape leaving without a write, the back arrow
// folding a new entry to the short form; and its pictures.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/widgets/router_view.h"
#include "features/entry_form/screens/add_transaction_screen.h"
#include "features/entry_form/screens/entry_form_pages.h"
#include "features/entry_form/state/entry_form_notifier.h"
#include "features/entry_form/state/entry_form_saver.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/products/state/product_notifier.h"
#include "support/ledger_listed.h"
#include "ui/features/screen_test.h"

#include <QtCore/QFile>

#include <algorithm>
#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Tests here open the form through a RouterView, or build the bare screen where just its layout or
// look matters. They find the form's widgets by object name, drive them with real key and mouse
// events, and judge a save by three results: the route, the last snack bar text and the rows read
// back from the offline repository. Renaming an object name such as "entryParty" makes findChild
// return null, so the names are part of what these tests hold fixed.
class AddTransactionScreenTest : public test::ScreenTest {
protected:
    // The base set-up comes first, then the form's pages are registered. openOver depends on this:
    // it pushes "/add-transaction" by path and expects the page shown to be an
    // AddTransactionScreen.
    void SetUp() override
    {
        ScreenTest::SetUp();
        registerEntryFormPages();
    }
    // Lets one row of a table-driven test start without what the row before it left. The test
    // framework still runs SetUp before the body and TearDown after it, so the extra pair keeps
    // the calls balanced: set up, tear down, set up, tear down. In the row loops the view is
    // declared after this call, so the previous row's view is already gone when the world is torn
    // down.
    void freshWorld()
    {
        TearDown();
        SetUp();
    }
    QString businessId() { return test::run(BusinessService::instance().getActiveBusinessId()); }
    // Reads the active business's rows through the repository instead of a store's in-memory list,
    // so an expectation on them is about what was written and not about what a screen happens to
    // show.
    QList<QVariantMap> stored(const QString& table)
    {
        QList<QVariantMap> out;
        for (const LocalRow& r : test::run(OfflineRepository::instance().getAll(table, businessId())))
            out << r.toMap();
        return out;
    }
    // The form pushed over the dashboard, as a customer's ledger opens it.
    AddTransactionScreen* openOver(RouterView& view, const QVariantMap& extra)
    {
        // The width of 400 is one of the phone sizes used in the layout test; tests that need
        // another size build the screen themselves.
        view.resize(400, 800);
        view.show();
        // Puts the dashboard beneath the form first, so that closing the form leads back to
        // "/dashboard". The tests wait for exactly that location as their sign that the form has
        // closed.
        routerProvider().go("/dashboard");
        // The map is a by-value parameter because a coroutine keeps its parameters in its own
        // frame. A captured map would live in this local lambda object and be gone when openOver
        // returns, while the detached push may still be pending.
        auto pushed = [](QVariantMap extra) -> QCoro::Task<> { co_await routerProvider().push("/add-transaction", extra); };
        startDetached(pushed(extra));
        test::settle();
        // The cast gives null when the push ended on another page, so callers assert the result
        // before using it.
        auto* screen = qobject_cast<AddTransactionScreen*>(view.currentPage());
        // QApplication::focusWidget() reports a widget of the active window, so without the
        // activation the key helpers below would have no target.
        if (screen)
            screen->activateWindow();
        return screen;
    }
    // The sub type decides the column the form opens for: "payment_received" gives the title YOU
    // GOT, "credit_entry" gives YOU GAVE.
    static QVariantMap fromCustomer(const char* subType)
    {
        return {{"customerId", "c0"}, {"customerName", "Sajid"}, {"initialSubType", subType}};
    }
    // Gives an empty name when nothing has the focus, so lost focus shows up as a readable
    // mismatch in the list of stops.
    static QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // Tab from the focused widget, naming each stop.
    static QStringList tabStops(int count)
    {
        QStringList stops;
        for (int i = 0; i < count; ++i) {
            // The focused widget is looked up again on each pass because the Tab before it moved
            // the focus. The list holds the places arrived at, not the starting one: from the
            // amount, tabStops(1) gives just "entryCategory".
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            stops << focusName();
        }
        return stops;
    }
    // The text goes to whatever has the focus at the moment of the call, so these two helpers work
    // from where the last Tab, click or setFocus left off. A widget must have the focus already.
    static void type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text)); }
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
};

// The Tab order is walked in pieces so that text can be typed at the stops on the way. One pass
// therefore checks both the order and that each typed value ends up in the stored row.
TEST_F(AddTransactionScreenTest, DetailedFormByKeyboardTabsInOrderAndEnterSaves)
{
    RouterView view(routerProvider());
    AddTransactionScreen* screen = openOver(view, fromCustomer("payment_received"));
    ASSERT_TRUE(screen);
    // The date is formatted with an English locale because the title is expected in English
    // whatever the system's own locale is.
    EXPECT_EQ(screen->titleLabel()->text(), "YOU GOT - " + QLocale(QLocale::English).toString(QDate::currentDate(), "ddd, d MMM yyyy"))
        << "a customer's entry is named by its column";
    EXPECT_EQ(screen->findChild<QPushButton*>("entryParty")->text(), "Sajid") << "the ledger's own party is named";
    EXPECT_TRUE(screen->detailedForm()->isVisibleTo(screen)) << "a new entry opens detailed";
    EXPECT_EQ(focusName(), "amountField") << "the amount takes the keys first";

    // No equals key is sent, so 100 waits as the left side of the sum and 50 is the number in the
    // field. The stored amount can be 150 only if saving works out the sum first.
    type("100+50");
    EXPECT_EQ(tabStops(1), QStringList{"entryCategory"});
    EXPECT_EQ(tabStops(1), QStringList{"entryNote"});
    type("Rice");
    // These four stops start from the note and end on the bill number, which is why the 12 typed
    // next lands there.
    EXPECT_EQ(tabStops(4), (QStringList{"entryParty", "entryTime", "entryAttachment", "entryBillNo"}));
    type("12");
    EXPECT_EQ(tabStops(1), QStringList{"entrySave"}) << "the short form's cards are skipped while hidden";
    // Steps back from SAVE to the bill number, so that Return is pressed inside a text field.
    // Pressed on the button, it would not show that Enter saves from a field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_Return);
    // Saving runs asynchronously, so the test waits for the route to change before it looks at the
    // snack bar or the rows.
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; })) << "a save closes the form";
    EXPECT_EQ(SnackBar::lastText(), "Saved!");
    const QList<QVariantMap> entries = stored("transactions");
    // Asserted and not just expected, since the lines below index the first row.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].value("amount").toDouble(), 150.0) << "the pending sum is settled at SAVE";
    EXPECT_EQ(entries[0].value("customer_id").toString(), "c0");
    EXPECT_EQ(entries[0].value("sub_type").toString(), "payment_received");
    // Three inputs share the one notes column: the note, then the bill number in round brackets,
    // then the category in square ones. Nobody picked "Sales" here; it is what a payment received
    // carries when the category is left alone.
    EXPECT_EQ(entries[0].value("notes").toString(), "Rice (Bill No: 12) [Category:Sales]");
    EXPECT_EQ(entries[0].value("payment_method").toString(), "cash");
    test::settle();
}

// The ledger and the cash book took the save as it was stored: neither is read again whole
// after it (a row written behind both stores' backs stays out of their lists).
TEST_F(AddTransactionScreenTest, ASaveReadsNeitherTheLedgerNorTheCashBookAgain)
{
    // Both lists must have finished their first load before the rows below are slipped in. A first
    // load that came later would read them too, and the test would fail without any reload after
    // the save.
    ASSERT_TRUE(test::waitUntil([] { return test::ledgerListed() && test::cashListed(); }));
    SqliteConnection& file = OfflineDatabase::instance().connection();
    const QString business = businessId();
    // Plain SQL on the connection goes past the repository and the stores, so nothing tells them
    // about the row. It carries the active business's id, so a full read of that business would
    // find it; its absence from the list then means that no such read took place.
    file.run("INSERT INTO transactions (id, business_id, amount, type, sub_type, transaction_date, created_at) "
             "VALUES ('unseen', ?, 5, 'credit', 'credit_entry', '2026-01-05T10:00:00.000Z', '2026-01-05T10:00:00.000Z')",
             {business});
    file.run("INSERT INTO cash_entries (id, business_id, direction, amount, entry_date) VALUES ('unseen', ?, 'cash_in', 5, '2026-01-05')",
             {business});

    RouterView view(routerProvider());
    ASSERT_TRUE(openOver(view, fromCustomer("payment_received")));
    type("150");
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; })) << "a save closes the form";
    EXPECT_EQ(SnackBar::lastText(), "Saved!");
    // One save puts one entry in the ledger and one copy in the cash book. The lists may catch up
    // after the route has changed, hence a wait of their own.
    ASSERT_TRUE(test::waitUntil([] { return transactionsProvider().state().entries.size() == 1 && cashEntryProvider().state().entries.size() == 1; }))
        << "both stores show what the save wrote";
    // The absence of a reload has no condition to wait for, so a fixed pause gives a late one time
    // to bring in the "unseen" rows.
    QTest::qWait(300); // nothing more is to happen
    test::settle();
    EXPECT_TRUE(std::none_of(transactionsProvider().state().entries.cbegin(), transactionsProvider().state().entries.cend(),
                            [](const TransactionModel& t) { return t.id == "unseen"; }))
        << "the ledger was read again after the save";
    EXPECT_TRUE(std::none_of(cashEntryProvider().state().entries.cbegin(), cashEntryProvider().state().entries.cend(),
                            [](const CashEntryModel& c) { return c.id == "unseen"; }))
        << "the cash book was read again after the save";
    EXPECT_EQ(transactionsProvider().state().entries.size(), 1);
}

// Sajid's YOU GAVE of 07:11 PM in "Expense" with two item lines, edited from his ledger (which
// hands the form its cash-book copy too): the form shows the entry as stored, and a save with
// one line removed keeps the rest, the moment and the category, and brings back only the goods
// of the line removed.
TEST_F(AddTransactionScreenTest, AnEditShowsTheEntryAsStoredAndKeepsWhatWasNotTouched)
{
    // The draft is added without an id of the test's choosing, so the product is found again by
    // its name in the store's list. The names used must therefore differ. Both return statements
    // need the same type, because the lambda's return type is deduced from them.
    const auto addProduct = [](const char* name, double stock) {
        ProductModel draft = ProductNotifier::draft();
        draft.name = QString::fromUtf8(name);
        draft.sellingPrice = Money::fromRupees(100);
        draft.stockQuantity = stock;
        EXPECT_TRUE(test::run(productsProvider().addProduct(draft)));
        for (const ProductModel& p : productsProvider().state().products)
            if (p.name == draft.name)
                return p.id;
        return QString();
    };
    const QString rice = addProduct("Rice", 8);
    const QString oil = addProduct("Oil", 4);
    const TransactionItem riceLine{.productId = rice, .name = "Rice", .quantity = 2, .rate = Money::fromRupees(150)};
    const TransactionItem oilLine{.productId = oil, .name = "Oil", .quantity = 1, .rate = Money::fromRupees(500)};
    // The form shows the time to the minute, as 7:11 PM. The 42 seconds are there so that a save
    // which rebuilt the moment from the shown text would store a different value and be noticed.
    const QDateTime at(QDate(2026, 2, 1), QTime(19, 11, 42));
    // The amount agrees with the lines: 2 x 150 + 1 x 500 = 800. The lines travel as text in the
    // description, and the chosen id "e1" is the key under which both the ledger entry and its
    // cash-book copy are fetched below.
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = Money::fromRupees(800), .customerId = "c0",
                                                                  .notes = "Tea [Category:Expense]", .customId = "e1",
                                                                  .subType = TransactionSubType::creditEntry,
                                                                  .description = TransactionItem::itemsText({riceLine, oilLine}),
                                                                  .date = at})));
    const std::optional<TransactionModel> entry = transactionsProvider().storedEntry("e1");
    ASSERT_TRUE(entry);
    // The cash book finds its copy in the file by its key, whether or not its list holds it.
    const std::optional<CashEntryModel> copy = cashEntryProvider().entry("e1");
    ASSERT_TRUE(copy) << "the cash book holds its copy";
    // Kept as the stored text before the edit, so the later comparison does not depend on how a
    // date is formatted or which time zone applies.
    const QString storedDate = stored("transactions").value(0).value("transaction_date").toString();

    RouterView view(routerProvider());
    AddTransactionScreen* screen = openOver(view, {{"customerId", "c0"}, {"customerName", "Sajid"},
                                                   {"editTransaction", QVariant::fromValue(*entry)},
                                                   {"editCashEntry", QVariant::fromValue(*copy)}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->titleLabel()->text(), "YOU GAVE - Sun, 1 Feb 2026");
    // U+2066 and U+2069 are Unicode's left-to-right isolate and its closing mark. They keep the
    // time in reading order inside right-to-left text and are part of the button's text, so a
    // comparison with the bare time would fail.
    EXPECT_EQ(screen->findChild<QPushButton*>("entryTime")->text(), QChar(0x2066) + QStringLiteral("7:11 PM") + QChar(0x2069));
    EXPECT_EQ(screen->findChild<QPushButton*>("entryCategory")->text(), "Expense");
    EXPECT_EQ(screen->findChild<QPushButton*>("entryParty")->text(), "Sajid");
    // The stored notes are "Tea [Category:Expense]". The bracketed part goes to the category
    // button, and the note field shows what remains.
    EXPECT_EQ(screen->findChild<QLineEdit*>("entryNote")->text(), "Tea");
    QStringList lines;
    for (const QLabel* line : screen->findChildren<QLabel*>("entryItemLine"))
        lines << line->text();
    EXPECT_EQ(lines, (QStringList{"Rice (2 x Rs 150)", "Oil (1 x Rs 500)"}));

    // The buttons are expected in the same order as the lines above, which makes index 1 the oil
    // line. The count is asserted first because of that index.
    QList<QToolButton*> removes = screen->findChildren<QToolButton*>("entryRemoveItem");
    ASSERT_EQ(removes.size(), 2);
    QTest::mouseClick(removes[1], Qt::LeftButton);
    // Lets the removal reach the form before SAVE is clicked, so that the save works with the one
    // line left.
    test::settle();
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    // On a timeout the last snack bar text is printed, which tells why the form stayed open.
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; })) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastText(), "Saved!");
    const QList<QVariantMap> entries = stored("transactions");
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].value("transaction_date").toString(), storedDate) << "the moment is kept to the second";
    EXPECT_EQ(entries[0].value("notes").toString(), "Tea [Category:Expense]");
    EXPECT_EQ(entries[0].value("sub_type").toString(), "credit_entry");
    // The description is rewritten from the lines left, so it equals the text of the rice line
    // alone.
    EXPECT_EQ(entries[0].value("description").toString(), TransactionItem::itemsText({riceLine}));
    // The amount follows the remaining line: 800 less the 500 for oil, which is 2 x 150 = 300.
    EXPECT_EQ(entries[0].value("amount").toDouble(), 300.0);
    test::settle();
    // Both stocks are compared with the numbers given at the start, rice 8 and oil 4. Saving the
    // rice line of 2 again must not take 2 more, so rice stays at 8. The removed oil line held 1,
    // so oil goes from 4 to 5.
    EXPECT_EQ(productsProvider().productById(rice)->stockQuantity, 8) << "the kept line moves nothing again";
    EXPECT_EQ(productsProvider().productById(oil)->stockQuantity, 5) << "the removed line's goods come back";
}

// Both rows type an amount before leaving. Without one there would be nothing worth saving, and an
// empty table would prove little.
TEST_F(AddTransactionScreenTest, ShortFormByKeyboardAndLeavingWithoutASave)
{
    struct Row {
        const char* what;
        bool viaBackArrowTwice;
    };
    for (const Row row : {Row{"Escape leaves at once", false}, Row{"the back arrow folds, then leaves", true}}) {
        SCOPED_TRACE(row.what);
        freshWorld();
        RouterView view(routerProvider());
        AddTransactionScreen* screen = openOver(view, fromCustomer("credit_entry"));
        ASSERT_TRUE(screen);
        type("75");
        if (row.viaBackArrowTwice) {
            // The first click only swaps the two forms inside the same screen: the route is
            // unchanged and the screen pointer stays good for the second click.
            QTest::mouseClick(screen->findChild<QWidget*>("entryFormBack"), Qt::LeftButton);
            EXPECT_TRUE(screen->shortForm()->isVisibleTo(screen));
            EXPECT_FALSE(screen->detailedForm()->isVisibleTo(screen));
            EXPECT_EQ(routerProvider().location(), "/add-transaction") << "the first back arrow stays";
            // The stops are counted from the amount, so the focus is put there by hand and does
            // not depend on where folding the form left it.
            screen->findChild<QLineEdit*>("amountField")->setFocus();
            // SAVE comes straight after the short form's two cards, so the hidden detailed fields
            // take no Tab stop.
            EXPECT_EQ(tabStops(3), (QStringList{"entryAddItems", "entryAddDetails", "entrySave"}));
            QTest::mouseClick(screen->findChild<QWidget*>("entryFormBack"), Qt::LeftButton);
        } else {
            // Unlike the arrow, Escape does not fold the detailed form first: one press leaves the
            // screen.
            press(Qt::Key_Escape);
        }
        ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; }));
        EXPECT_TRUE(stored("transactions").isEmpty()) << "leaving writes nothing";
        test::settle();
    }
}

// Each row must be refused with its own message, an error snack bar, an unchanged route and an
// empty table. Checking these together shows that a refusal neither closes the form nor writes
// part of an entry.
TEST_F(AddTransactionScreenTest, EnterWithoutAmountOrRightTellsWhyAndStays)
{
    struct Row {
        const char* what;
        const char* amount;
        bool canAdd;
        const char* message;
    };
    // The first two rows reach the same message by different ways. An empty text sends no keys at
    // all, while "5-8=" works out to -3, a number that is present but below zero.
    const Row rows[] = {
        {"no amount", "", true, "Pehle amount enter karein"},
        {"a sum below zero", "5-8=", true, "Pehle amount enter karein"},
        {"no add right", "40", false, "Permission denied: You do not have permission to add entries."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        freshWorld();
        if (!row.canAdd) {
            // The session and the stored flag are set before the form opens, so it runs under the
            // restricted role from the start. The assertion on canAdd() makes sure the row really
            // tests the missing right and not a set-up that failed to take it away.
            DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
            test::fakeSecureStorage().values.insert("is_sub_device", "true");
            ASSERT_FALSE(DeviceSessionService::instance().canAdd());
        }
        RouterView view(routerProvider());
        AddTransactionScreen* screen = openOver(view, fromCustomer("credit_entry"));
        ASSERT_TRUE(screen);
        type(row.amount);
        // Qt reports the Enter key of the number pad as Key_Enter and the main one as Key_Return.
        // Other tests here press Return, so both keys are covered.
        press(Qt::Key_Enter);
        // isSaving is false before the attempt begins as well as after it ends. The snack bar text
        // is what tells the two apart.
        ASSERT_TRUE(test::waitUntil([&] { return !screen->form().state().isSaving && !SnackBar::lastText().isEmpty(); }));
        EXPECT_EQ(SnackBar::lastText(), QString::fromUtf8(row.message));
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        EXPECT_EQ(routerProvider().location(), "/add-transaction");
        EXPECT_TRUE(stored("transactions").isEmpty());
        test::settle();
    }
}

TEST_F(AddTransactionScreenTest, AttachmentsArePickedCheckedAndRemovedWithoutLosingTheNotes)
{
    // Without a backend the photo stays on the form as a data URI.
    RouterView view(routerProvider());
    AddTransactionScreen* screen = openOver(view, fromCustomer("credit_entry"));
    ASSERT_TRUE(screen);
    // The same button serves the picks that follow, so one pointer is enough for this first form;
    // its text is the sign of which file is attached.
    auto* box = screen->findChild<QPushButton*>("entryAttachment");
    EXPECT_EQ(box->text(), "PDF/Photos");
    // The answer has to be queued before the click, because the click is what asks for a file.
    fileSelector().nextAnswers = {writePhoto()};
    QTest::mouseClick(box, Qt::LeftButton);
    // Taking the photo is asynchronous; the label and the uploading flag mean something only after
    // the state holds an attachment.
    ASSERT_TRUE(test::waitUntil([&] { return screen->form().state().attachmentUrl.has_value(); }));
    EXPECT_TRUE(screen->form().state().attachmentUrl->startsWith("data:image/png;base64,"));
    EXPECT_EQ(box->text(), "shop.png");
    EXPECT_FALSE(screen->form().state().isUploading);

    // A PDF over 2 MB is refused before anything is uploaded; one of exactly 2 MB is taken.
    for (const qint64 size : {qint64(2097153), qint64(2097152)}) {
        const QString path = home() + QStringLiteral("/bill_%1.pdf").arg(size);
        QFile pdf(path);
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        // The header line is 9 bytes long, so size - 9 filler bytes make the file exactly as long
        // as wanted. 2 x 1024 x 1024 is 2097152: the larger file is one byte over the limit, the
        // other sits right on it. The file is closed before the pick so that its full length is on
        // disk.
        pdf.write(QByteArray("%PDF-1.4\n") + QByteArray(size - 9, 'x'));
        pdf.close();
        // The wait below ends at the first non-empty text. A message left from the step before
        // would end it at once.
        SnackBar::clearLast();
        fileSelector().nextAnswers = {path};
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return !SnackBar::lastText().isEmpty(); }));
        // The order of the two sizes matters: the refused file comes first, while the photo is
        // still attached, so its name on the button shows that a refusal leaves the earlier
        // attachment in place. The accepted file then replaces it.
        if (size > 2097152) {
            EXPECT_EQ(SnackBar::lastText(), "PDF must be smaller than 2MB");
            EXPECT_EQ(box->text(), "shop.png") << "the photo stays";
        } else {
            EXPECT_EQ(box->text(), QStringLiteral("bill_%1.pdf").arg(size));
        }
    }
    test::settle();

    // An edited entry's own file: removing it leaves the stored entry and its notes alone; the
    // save writes the entry without it.
    freshWorld();
    // The entry is built by hand, stored under its own id and then given to the form as the entry
    // to edit. Because the ids agree, the save has to change that row; a second row would fail the
    // size checks.
    TransactionModel entry;
    entry.id = "t1";
    entry.customerId = "c0";
    entry.amount = Money::fromRupees(300);
    entry.subType = TransactionSubType::creditEntry;
    entry.notes = "Rent (Bill No: 77) [Category:Expense]";
    entry.attachmentUrl = "data:image/png;base64,AAAA";
    entry.transactionDate = QDateTime(QDate(2026, 2, 1), QTime(9, 5));
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = entry.amount, .customerId = entry.customerId,
                                                                  .notes = entry.notes, .customId = entry.id,
                                                                  .subType = entry.subType, .date = entry.transactionDate,
                                                                  .attachmentUrl = entry.attachmentUrl})));
    RouterView editView(routerProvider());
    // This is a second form in a second view, so the widgets are looked up afresh below; the
    // button kept from the first form does not belong to it.
    screen = openOver(editView, {{"customerId", "c0"}, {"customerName", "Sajid"}, {"editTransaction", QVariant::fromValue(entry)}});
    ASSERT_TRUE(screen);
    // The stored entry carries a data URI and no file name, so the button has a general text where
    // a freshly picked file shows its own name.
    EXPECT_EQ(screen->findChild<QPushButton*>("entryAttachment")->text(), "Photo Attached");
    QTest::mouseClick(screen->findChild<QWidget*>("entryRemoveAttachment"), Qt::LeftButton);
    EXPECT_EQ(SnackBar::lastText(), "Image has been removed");
    EXPECT_EQ(screen->findChild<QPushButton*>("entryAttachment")->text(), "PDF/Photos");
    test::settle();
    // Read after the screen has settled, so a removal that wrote to the table at once would be
    // seen here.
    QList<QVariantMap> rows = stored("transactions");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("attachment_url").toString(), "data:image/png;base64,AAAA") << "nothing written before the save";
    EXPECT_EQ(rows[0].value("notes").toString(), "Rent (Bill No: 77) [Category:Expense]");
    screen->save();
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; }));
    rows = stored("transactions");
    ASSERT_EQ(rows.size(), 1);
    // A null and an empty text both read as empty, so either way of storing "no attachment"
    // passes.
    EXPECT_TRUE(rows[0].value("attachment_url").toString().isEmpty());
    EXPECT_EQ(rows[0].value("notes").toString(), "Rent (Bill No: 77) [Category:Expense]") << "the notes survive the removal";
    test::settle();
}

// The two stages lie on either side of the write. Before it nothing is stored, and the user must
// be able to try again. After it the entry exists, and reporting an error would invite a second
// save and a duplicate.
TEST_F(AddTransactionScreenTest, ASaveThatThrowsStaysOpenBeforeTheWriteAndCountsAsSavedAfterIt)
{
    struct Row {
        const char* what;
        EntryFormSaver::Stage failsAt;
        bool saved;
    };
    const Row rows[] = {
        {"a failure before the entry is written", EntryFormSaver::Stage::beforeWrite, false},
        {"a failure once the entry is written", EntryFormSaver::Stage::afterWrite, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        freshWorld();
        // The probe is set on the saver class and not on this form, so it stays in force until it
        // is replaced. It throws at the row's stage and lets the other one pass.
        EntryFormSaver::setStageProbe([&row](EntryFormSaver::Stage stage) {
            if (stage == row.failsAt)
                throw std::runtime_error("disk is full");
        });
        RouterView view(routerProvider());
        AddTransactionScreen* screen = openOver(view, fromCustomer("credit_entry"));
        ASSERT_TRUE(screen);
        type("90");
        press(Qt::Key_Enter);
        if (row.saved) {
            ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; }));
            EXPECT_EQ(SnackBar::lastText(), "Saved!") << "a stored entry is never reported as unsaved";
            EXPECT_EQ(stored("transactions").size(), 1);
        } else {
            // The form does not close in this case, so the end of the attempt is read from the
            // saving flag together with the error text.
            ASSERT_TRUE(test::waitUntil([&] { return !screen->form().state().isSaving && !SnackBar::lastText().isEmpty(); }));
            EXPECT_EQ(SnackBar::lastText(), "Failed to save: disk is full");
            EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
            EXPECT_EQ(routerProvider().location(), "/add-transaction") << "the form stays open with what was typed";
            // The typed amount and an enabled SAVE together are what make a second attempt
            // possible without typing again.
            EXPECT_EQ(screen->form().state().keypad.amountText(), "90");
            EXPECT_TRUE(screen->saveButton()->isEnabled());
            EXPECT_TRUE(stored("transactions").isEmpty());
        }
        // Taken off before the pass ends, so that the next row and later tests save undisturbed.
        // The old probe also holds a reference to this test's rows and must not be called after
        // them.
        EntryFormSaver::setStageProbe({});
        test::settle();
    }
}

// Each size is checked twice: first that SAVE and the main inputs can be seen whole, then that the
// keypad is where that size calls for. A layout change that gives the keypad more room can pass
// the second check and still fail the first.
TEST_F(AddTransactionScreenTest, SaveIsInSightWithoutScrollingOnADesktopWindow)
{
    // The keypad under the form where there is room for it, beside the form on a wide window,
    // folded away (and opened from the bar) where it would cover the form.
    enum class Keypad { under, beside, folded };
    struct Row {
        const char* what;
        int width;
        int height;
        bool detailed;
        int lines;
        Keypad keypad;
    };
    // The rows pin down two limits. Widths 850 and 849 stand on either side of the point where the
    // keypad moves from beside the form to under it. The two phones share the width 400, and the
    // height of 640 against 800 decides whether the keypad folds.
    const Row rows[] = {
        {"detailed form with two lines at 1366x768", 1366, 768, true, 2, Keypad::beside},
        {"detailed form without lines at 1366x768", 1366, 768, true, 0, Keypad::beside},
        {"short form at 1366x768", 1366, 768, false, 0, Keypad::beside},
        {"detailed form at the breakpoint", 850, 768, true, 0, Keypad::beside},
        {"detailed form just under the breakpoint", 849, 768, true, 0, Keypad::under},
        {"detailed form on a short phone", 400, 640, true, 0, Keypad::folded},
        {"detailed form on a phone", 400, 800, true, 1, Keypad::under},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Built directly, without a router, because the test needs the screen at an exact size and
        // saves nothing.
        AddTransactionScreen screen(EntryFormParams{.initialSubType = TransactionSubType::paymentReceived, .customerId = "c0",
                                                    .customerName = "Sajid"});
        // The lines make the form taller and also swap the amount field for the lines' total,
        // which is why the check on the amount below picks its widget by the number of lines.
        for (int i = 0; i < row.lines; ++i)
            screen.form().addItem(TransactionItem{.productId = {}, .name = QStringLiteral("Basmati %1").arg(i), .quantity = 2,
                                                  .rate = Money::fromRupees(99)});
        screen.form().setShowDetails(row.detailed);
        screen.resize(row.width, row.height);
        screen.show();
        test::settle();
        test::settleLayout();
        // Whole on the window, no part scrolled away or covered by the keypad.
        auto expectInSight = [&screen](QWidget* w, const char* name) {
            // A failed assertion here leaves just the lambda and not the test, so the remaining
            // widgets are still checked.
            ASSERT_TRUE(w) << name;
            // The widgets sit at different depths, so their positions are brought into the
            // screen's own coordinates before they are compared.
            const QRect inScreen(w->mapTo(&screen, QPoint(0, 0)), w->size());
            EXPECT_TRUE(w->isVisible()) << name << " is shown";
            EXPECT_TRUE(screen.rect().contains(inScreen)) << name << " lies inside the window";
            // The visible region is clipped by the widget's parents, a scroll area's viewport
            // among them. A widget that is half scrolled away can still lie inside the window's
            // rectangle, and this size check is what catches it.
            EXPECT_EQ(w->visibleRegion().boundingRect().size(), w->size()) << "no part of " << name << " is scrolled out of sight";
            const QWidget* band = screen.keypadBand();
            // A folded keypad covers nothing, so its geometry is left out of the comparison.
            if (band->isVisible()) {
                EXPECT_FALSE(QRect(band->mapTo(&screen, QPoint(0, 0)), band->size()).intersects(inScreen)) << "the keypad covers " << name;
            }
        };
        expectInSight(screen.saveButton(), "SAVE");
        expectInSight(screen.findChild<QWidget*>(row.lines > 0 ? "amountItemsTotal" : "amountField"), "the amount");
        if (row.detailed) {
            expectInSight(screen.findChild<QWidget*>("entryCategory"), "the category");
            expectInSight(screen.findChild<QWidget*>("entryNote"), "the note");
            expectInSight(screen.findChild<QWidget*>("entryParty"), "the party");
        }

        QWidget* band = screen.keypadBand();
        switch (row.keypad) {
        case Keypad::beside: {
            EXPECT_TRUE(band->isVisible()) << "the keypad docks beside the form";
            EXPECT_FALSE(screen.keypadToggle()->isVisible()) << "a docked keypad needs no opener";
            const QRect form(screen.saveButton()->mapTo(&screen, QPoint(0, 0)), screen.saveButton()->size());
            const QRect keypad(band->mapTo(&screen, QPoint(0, 0)), band->size());
            // Either side is accepted, so the check does not depend on the reading direction.
            EXPECT_TRUE(keypad.left() >= form.right() || keypad.right() <= form.left()) << "beside the form, not under it";
            break;
        }
        case Keypad::under:
            EXPECT_TRUE(band->isVisible()) << "the keypad is under the form";
            // The top of the keypad must be at or below the first pixel row after SAVE.
            EXPECT_GE(band->mapTo(&screen, QPoint(0, 0)).y(), screen.saveButton()->mapTo(&screen, QPoint(0, 0)).y() + screen.saveButton()->height());
            break;
        case Keypad::folded:
            EXPECT_FALSE(band->isVisible()) << "the keypad waits until the user opens it";
            ASSERT_TRUE(screen.keypadToggle()->isVisible()) << "the bar offers the keypad";
            QTest::mouseClick(screen.keypadToggle(), Qt::LeftButton);
            test::settleLayout();
            EXPECT_TRUE(band->isVisible()) << "a click on the bar's keypad button opens it";
            // One more pixel of height is enough to make the form lay itself out again while it
            // remains a short phone. Without the user's choice being remembered, that would fold
            // the keypad once more.
            screen.resize(row.width, row.height + 1);
            test::settleLayout();
            EXPECT_TRUE(band->isVisible()) << "the keypad the user opened stays open";
            QTest::mouseClick(screen.keypadToggle(), Qt::LeftButton);
            test::settleLayout();
            EXPECT_FALSE(band->isVisible()) << "a second click folds it again";
            break;
        }
        test::expectSoundLayout(QString::fromLatin1(row.what), screen);
    }
}

TEST_F(AddTransactionScreenTest, TheAmountsDigitsAreNeverCut)
{
    // The widest amounts the keypad takes, and an item lines' total as wide, on a phone and on
    // a desktop: the digits shrink until they fit the card.
    struct Row {
        const char* what;
        int width;
        bool items;
    };
    const Row rows[] = {
        {"typed on a phone", 400, false},
        {"typed on a desktop", 1366, false},
        {"item lines' total on a phone", 400, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AddTransactionScreen screen(EntryFormParams{.initialSubType = TransactionSubType::paymentReceived, .customerId = "c0",
                                                    .customerName = "Sajid"});
        screen.resize(row.width, 800);
        screen.show();
        test::settle();
        // Both ways give a very wide text. The lines come to 1000 x 9,876,543,210 =
        // 9,876,543,210,000 rupees; the typed number has 13 digits, a point and 2 decimals, 16
        // characters in all.
        if (row.items) {
            screen.form().addItem(TransactionItem{.productId = {}, .name = QStringLiteral("Gold"), .quantity = 1000,
                                                  .rate = Money::fromRupees(9'876'543'210)});
        } else {
            for (const char* key : {"9", "8", "7", "6", "5", "4", "3", "2", "1", "0", "1", "2", "3", ".", "4", "5"})
                screen.form().pressKey(key);
        }
        test::settleLayout();
        QWidget* shown = row.items ? screen.findChild<QWidget*>("amountItemsTotal") : screen.findChild<QWidget*>("amountField");
        ASSERT_TRUE(shown && shown->isVisible());
        const QString text = row.items ? qobject_cast<QLabel*>(shown)->text() : qobject_cast<QLineEdit*>(shown)->text();
        // Guards the measurement below: if some keys were refused, a short text would fit easily
        // and the test would pass without testing anything.
        ASSERT_GE(text.size(), 15) << "a long amount: " << text.toStdString();
        // Measured with the font the widget has now, so any shrinking already done counts, and
        // against the room inside its margins.
        EXPECT_LE(QFontMetrics(shown->font()).horizontalAdvance(text), shown->contentsRect().width())
            << text.toStdString() << " fits its " << shown->width() << " px";
        test::expectSoundLayout(QString::fromLatin1(row.what), screen);
    }
}

TEST_F(AddTransactionScreenTest, PicturesOfTheShortAndTheDetailedForm)
{
    // The form keeps its own light look; the dark pictures show it inside a dark application.
    static constexpr Look looks[] = {
        {"en_phone", false, false, 400, 800},          {"ur_phone_dark", true, true, 400, 800},
        {"en_desktop_dark", true, false, 1366, 768},   {"ur_desktop", false, true, 1366, 768},
    };
    for (const bool detailed : {true, false}) {
        // The builder makes a new screen, so a picture does not inherit the state of another one.
        renderLooks(
            detailed ? "entry_form_detailed" : "entry_form_short",
            [detailed] {
                auto* screen = new AddTransactionScreen(EntryFormParams{.initialSubType = detailed ? TransactionSubType::paymentReceived
                                                                                                   : TransactionSubType::creditEntry,
                                                                        .customerId = "c0", .customerName = "Sajid"});
                // The amount goes in through the form's state and not through the keyboard, so the
                // pictures do not depend on which window has the focus.
                screen->form().pressKey("1");
                screen->form().pressKey("5");
                screen->form().pressKey("0");
                screen->form().setNote("Rice");
                // With a line present the card shows the lines' total, 2.5 x 99 = 247.50, in place
                // of the typed 150. The short form has no line and shows the 150 itself.
                if (detailed)
                    screen->form().addItem(TransactionItem{.productId = {}, .name = "Basmati", .quantity = 2.5, .rate = Money::fromRupees(99)});
                screen->form().setShowDetails(detailed);
                return screen;
            },
            {}, looks);
    }
}

} // namespace
} // namespace tv
