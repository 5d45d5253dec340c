// The all-entries page as a user drives it: search (after the typing pause), the party filter
// and the date range change the list, its running balances and the summary; a row opens the
// entry's detail and a change there reloads; both report buttons hand the listed rows to the
// ledger book; the page picks its form by the window's width; and its pictures.
#include "core/app_context.h"
#include "core/documents/report_theme.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/ledger/party_link_helper.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/bidi_text.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "core/widgets/router_view.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/screens/all_transactions_pages.h"
#include "features/ledger/screens/all_transactions_screen.h"
#include "core/services/app_reset_service.h"
#include "features/ledger/data/all_entries_rows.h"
#include "features/ledger/data/entry_search.h"
#include "features/ledger/state/entry_search_fill.h"
#include "features/ledger/state/all_entries_notifier.h"
#include "features/ledger/state/all_entries_reader.h"
#include "features/parties/services/linked_party_resolver.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/ledger/widgets/all_transactions_model.h"
#include "features/ledger/widgets/all_transactions_row_delegate.h"
#include "features/ledger/widgets/all_transactions_view.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "l10n/locale_notifier.h"
#include "support/ledger_listed.h"
#include "support/test_paths.h"
#include "ui/features/drawn_text.h"
#include "ui/features/screen_test.h"

#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtPdf/QPdfDocument>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string_view>

namespace tv {
namespace {

// Drives the all-entries view over the app's own stores and database and checks its labels, rows,
// reports and pictures. A test enters its entries through the stores (fillBook, add) or straight
// into the table (storeBigBook), shows a view, and waits with read until the view's filter is
// answered before it looks. Tests on long books turn the held rows into strings and compare them
// with the same rows worked out in memory from the whole book. Stores, locale and layout direction
// are shared by the whole program, so the two tests that set the locale set English again at their
// end.
PdfPreviewDialog* shownPreview()
{
    // allWidgets also gives dialogs that are closed but not yet deleted, hence the test for
    // visibility.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = qobject_cast<PdfPreviewDialog*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// Joins the text of the pages in order, with a line break after each, so a phrase can be looked
// for without knowing its page. A document without pages gives an empty string.
QString pdfText(PdfPreviewDialog& preview)
{
    QString text;
    for (int page = 0; page < preview.document()->pageCount(); ++page)
        text += preview.document()->getAllText(page).text() + u'\n';
    return text;
}

// The fixture starts offline, with the stores' first lists loaded. Its helpers write through the
// app's own providers or its own database connection, so a view under test sees what they write as
// it would see a user's work.
class AllTransactionsViewTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
        test::fakeConnectivity().set(false);
        // The first loads must be over before a test writes: addCustomer and addSupplier look up
        // the new id in the store's list. The assert ends the set-up if the lists do not arrive in
        // time.
        ASSERT_TRUE(test::waitUntil([] {
            return !customersProvider().state().isLoading() && !suppliersProvider().state().isLoading()
                && test::ledgerListed();
        }));
    }

    // The store's add gives back no id, so the new row is found by its name: names within one test
    // must differ, or the first match is returned. When nothing matches, the empty string goes
    // back and the test runs on.
    QString addCustomer(const QString& name)
    {
        EXPECT_TRUE(test::run(customersProvider().addCustomer({.name = name, .phone = QStringLiteral("0300 1234567")})));
        for (const CustomerModel& c : customersProvider().state().listOrEmpty())
            if (c.name == name)
                return *c.id;
        return {};
    }
    QString addSupplier(const QString& name)
    {
        EXPECT_TRUE(test::run(suppliersProvider().addSupplier({.name = name, .phone = QStringLiteral("0321 7654321")})));
        for (const SupplierModel& s : suppliersProvider().state().listOrEmpty())
            if (s.name == name)
                return *s.id;
        return {};
    }
    // Dates count back from today, always at 10:00, so windows such as the report's 30 days hold
    // on whatever day the test runs. An entry with neither customer nor supplier is a cash entry.
    // The assert inside leaves just this helper, not the test that called it.
    void add(qint64 rupees, TransactionSubType subType, int daysAgo, std::optional<QString> customer = {},
             std::optional<QString> supplier = {}, std::optional<QString> notes = {})
    {
        const QDateTime when = QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(10, 0));
        ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = Money::fromRupees(rupees),
                                                                     .customerId = customer,
                                                                     .supplierId = supplier,
                                                                     .notes = notes,
                                                                     .subType = subType,
                                                                     .date = when})));
    }
    // Ali and Khalid buy on credit and pay; Shop Two supplies; one cash sale went by JazzCash.
    void fillBook()
    {
        // Given: 1,500 + 700 + 2,000 = 4,200. Got: 1,000 + 400 = 1,400. The balance after each
        // entry, oldest first, is -1,500, -500, -1,200, -3,200 and -2,800. The tests below expect
        // these figures, so a change here changes them too.
        const QString ali = addCustomer(QStringLiteral("Ali"));
        const QString khalid = addCustomer(QStringLiteral("Khalid"));
        const QString shop = addSupplier(QStringLiteral("Shop Two"));
        add(1500, TransactionSubType::creditEntry, 40, ali, {}, QStringLiteral("rice 10 kg"));
        add(1000, TransactionSubType::paymentReceived, 20, ali);
        add(700, TransactionSubType::creditEntry, 10, khalid);
        add(2000, TransactionSubType::debitEntry, 5, {}, shop, QStringLiteral("flour"));
        add(400, TransactionSubType::paymentReceived, 2, {}, {}, QStringLiteral("JazzCash sale"));
        test::settle();
    }
    // The net as it reads: the amount, then the side under it.
    static QString netText(const AllTransactionsView& view)
    {
        return view.netBalanceLabel()->text() + QStringLiteral(" \u2014 ") + view.netSideLabel()->text();
    }
    // Waits for the view's rows under its filter to be read from the file.
    static void read(const AllTransactionsView& view)
    {
        // A wait that runs out is recorded as a failure but does not stop the test, since the
        // macro is an EXPECT.
        EXPECT_TRUE(test::waitUntil([&] { return view.listed(); })) << "the entries are read";
        test::settle();
    }
    // `count` cash sales and credits, big-0 the newest, a minute apart, noted by `note`; stored
    // in the file as another device's rows arrive, past every store.
    void storeBigBook(int count, const std::function<QString(int)>& note)
    {
        // Row i is placed count - i minutes after the start, so a higher number is an older entry,
        // and with no filter big-i is row i of the list. Its amount is 100 + i rupees, even
        // numbers given and odd ones got.
        const QDateTime start(QDate(2025, 1, 1), QTime(9, 0));
        const QString business = test::run(BusinessService::instance().getActiveBusinessId());
        // One transaction around all the inserts: the rows appear together, and thousands of them
        // do not each pay for a commit of their own.
        db().exec("BEGIN");
        for (int i = 0; i < count; ++i) {
            TransactionModel t;
            t.id = QStringLiteral("big-%1").arg(i);
            t.businessId = business;
            t.amount = Money::fromRupees(100 + i);
            t.subType = i % 2 ? TransactionSubType::paymentReceived : TransactionSubType::creditEntry;
            // The type is derived from the sub-type, so the two cannot disagree in the stored row.
            t.type = typeOf(t.subType);
            t.transactionDate = start.addSecs(qint64(count - i) * 60);
            t.notes = note(i);
            // The column names and the values both come from this map, which keeps its keys
            // sorted, so the two lists line up and each question mark gets its own column's value.
            const QVariantMap row = t.toRow();
            db().run(("INSERT INTO transactions (" + row.keys().join(", ") + ") VALUES (" + QStringList(row.size(), QStringLiteral("?")).join(", ")
                      + ")").toUtf8(),
                     row.values());
        }
        db().exec("COMMIT");
    }
    // The app's own connection, not a second one: what a test writes or breaks through it is what
    // the app works on.
    static SqliteConnection& db() { return *test::run(AppContext::current().service<OfflineDatabase>().database()); }
    // Asks for the name of each row down to the last, so it suits the five-entry book, not a long
    // one that is held in part.
    static QStringList names(const AllTransactionsView& view)
    {
        QStringList out;
        for (int i = 0; i < view.ledger().rowCount(); ++i)
            out << view.ledger().partyNameAt(i);
        return out;
    }
};

TEST_F(AllTransactionsViewTest, FiltersChangeTheListTheRunningBalanceAndTheSummary)
{
    fillBook();
    AllTransactionsView view(true);
    view.resize(900, 760);
    view.show();
    read(view);
    ASSERT_EQ(view.model()->rowCount(), 5);
    EXPECT_EQ(view.entriesLabel()->text(), QStringLiteral("Entries\n5"));
    // The supplier's debit is money given, as its own ledger lists it.
    EXPECT_EQ(view.gaveLabel()->text(), QStringLiteral("Rs. 4,200"));
    EXPECT_EQ(view.gotLabel()->text(), QStringLiteral("Rs. 1,400"));
    // Ali owes 500 and Khalid 700, and the 2,000 given to the supplier counts as owed too: 3,200.
    // The cash sale of 400 is in the money got but belongs to no party, so it lowers neither this
    // figure nor the net.
    EXPECT_EQ(view.receivableLabel()->text(), QStringLiteral("Rs. 3,200"));
    EXPECT_EQ(view.payableLabel()->text(), QStringLiteral("Rs. 0"));
    EXPECT_EQ(netText(view), QStringLiteral("Rs. 3,200 \u2014 You will get"));
    EXPECT_FALSE(view.headerBar()->isVisible()) << "the desktop frame has its own title";

    // One filter and what the view shows under it. The search text and the start date may be
    // empty; party 0 leaves the drop-down unfiltered. The chip and the net differ where cash is
    // listed, because cash moves the running balance and not the net.
    struct Row {
        const char* what;
        QString search;
        int party; // index in the drop-down
        std::optional<QDate> start;
        QStringList names;  // newest first
        QString chip;       // the newest row's balance chip
        QString net;
        bool netGreen;
    };
    const QDate today = QDate::currentDate();
    // Customers: -1,500 + 1,000 - 700 = -1,200. From twelve days ago: -700 - 2,000 + 400 = -2,300
    // on the chip, while the net leaves out the cash and reads 2,700. The row with the start date
    // stays last, since the checks after the loop look at that date's button.
    const QList<Row> table{
        {"customers", {}, 1, std::nullopt, {"Khalid", "Ali", "Ali"}, "Bal. -Rs.1,200", "Rs. 1,200 \u2014 You will get", true},
        {"suppliers", {}, 2, std::nullopt, {"Shop Two"}, "Bal. -Rs.2,000", "Rs. 2,000 \u2014 You will get", true},
        {"banks: JazzCash in the notes", {}, 3, std::nullopt, {"JazzCash sale"}, "Bal. Rs.400", "Rs. 0 \u2014 Settled", true},
        {"cash: no party at all", {}, 4, std::nullopt, {"JazzCash sale"}, "Bal. Rs.400", "Rs. 0 \u2014 Settled", true},
        {"search by amount text", QStringLiteral("500"), 0, std::nullopt, {"Ali"}, "Bal. -Rs.1,500", "Rs. 1,500 \u2014 You will get", true},
        {"search by name, any case", QStringLiteral("KHAL"), 0, std::nullopt, {"Khalid"}, "Bal. -Rs.700", "Rs. 700 \u2014 You will get", true},
        {"a start date begins the balance at its first row", {}, 0, today.addDays(-12), {"JazzCash sale", "Shop Two", "Khalid"},
         "Bal. -Rs.2,300", "Rs. 2,700 \u2014 You will get", true},
    };
    for (const Row& row : table) {
        // The view is used again for each row, so the dates and the text of the row before must go
        // first. The party index is set on each round anyway.
        view.clearDates();
        view.searchField()->setFocus();
        // Selecting all and pressing Backspace empties the field as a user would; typing an empty
        // search text afterwards adds nothing.
        view.searchField()->selectAll();
        QTest::keyClick(view.searchField(), Qt::Key_Backspace);
        QTest::keyClicks(view.searchField(), row.search);
        view.partyFilter()->setCurrentIndex(row.party);
        if (row.start)
            view.setStartDate(row.start);
        // Applies the text at once instead of waiting for the typing pause, which has a test of
        // its own.
        view.applySearchNow();
        read(view);
        EXPECT_EQ(names(view), row.names) << row.what;
        // The next lines read row 0, so an empty list must end the test here.
        ASSERT_GT(view.ledger().rowCount(), 0) << row.what;
        // The chip's figure is set apart to keep its order inside Urdu text.
        EXPECT_EQ(AllTransactionsRowDelegate::balanceChip(QStringLiteral("Rs."), view.ledger().runningBalanceAt(0).paisas()),
                  QStringLiteral("Bal. ") + bidi_text::leftToRight(row.chip.mid(5)))
            << row.what;
        EXPECT_EQ(netText(view), row.net) << row.what;
        // The side's colour is looked for by name in the label's style sheet. A settled net takes
        // the same colour as money to get.
        EXPECT_EQ(view.netBalanceLabel()->styleSheet().contains(AllTransactionsModel::kGot.name()), row.netGreen) << row.what;
    }

    // The start date's button shows the day, and the clear mark takes the gap's place.
    EXPECT_EQ(view.startButton()->text(), QLocale(QLocale::English).toString(today.addDays(-12), QStringLiteral("dd MMM yyyy")));
    EXPECT_TRUE(view.clearDatesButton()->isVisible());
    QTest::mouseClick(view.clearDatesButton(), Qt::LeftButton);
    read(view);
    EXPECT_EQ(view.startButton()->text(), QStringLiteral("Start Date"));
    EXPECT_FALSE(view.clearDatesButton()->isVisible());
}

TEST_F(AllTransactionsViewTest, SearchWaitsForTheTypingPause)
{
    fillBook();
    AllTransactionsView view(true);
    view.show();
    read(view);
    view.searchField()->setFocus();
    QTest::keyClicks(view.searchField(), QStringLiteral("shop"));
    // applySearchNow is not called in this test, so the filter can start by the view's own pause
    // alone. All five rows must still be there right after the last key.
    EXPECT_EQ(view.model()->rowCount(), 5) << "nothing is filtered while the user is typing";
    EXPECT_TRUE(test::waitUntil([&] { return view.model()->rowCount() == 1; }));
    EXPECT_EQ(names(view), QStringList{QStringLiteral("Shop Two")});
}

// A big book is held a stretch at a time around the rows on screen: a search made before the
// first answer lists every match, a scroll to the end reads the oldest rows with their running
// balances, and the rows held stay a few screens' worth.
TEST_F(AllTransactionsViewTest, ABigBookIsHeldAroundTheRowsOnScreenAndKeepsASearchMadeMeanwhile)
{
    // Newest first; every seventh a sale of rice.
    const int count = 6000;
    // Counted while the rows are made. From 0 to 5,999 there are 858 multiples of seven, the last
    // being 5,999 itself.
    int rice = 0;
    storeBigBook(count, [&rice](int i) {
        rice += i % 7 == 0;
        return i % 7 == 0 ? QStringLiteral("Rice %1 kg").arg(i) : QStringLiteral("sale");
    });
    AllTransactionsView view(false);
    view.resize(420, 800);
    view.show();
    // Searched before the book is read: the list waits for the search's rows.
    view.searchField()->setText(QStringLiteral("rice"));
    // The search replaces a first read that has not been answered yet. An answer for the
    // unfiltered book arriving late would show 6,000 rows here instead of 858.
    view.applySearchNow();
    read(view);
    ASSERT_EQ(view.ledger().rowCount(), rice);
    EXPECT_EQ(view.ledger().partyNameAt(0), QStringLiteral("Rice 0 kg")) << "a cash sale is named by its note";
    EXPECT_EQ(view.entriesLabel()->text(), QStringLiteral("Entries\n%1").arg(rice));
    // Held rows and listed rows are two numbers: rowCount covers the whole search, while the page
    // carries just a stretch of it. A row outside the stretch must be asked for with heldAt before
    // its entry is read.
    const qsizetype held = view.ledger().page()->page.rows.size();
    EXPECT_LE(held, 2 * AllEntriesNotifier::kAround + 20) << "a stretch around the screen, not the book";
    EXPECT_FALSE(view.ledger().heldAt(rice - 1));
    // The newest row's balance is what the listed rows got less what they gave; the oldest one's its own amount.
    EXPECT_EQ(view.ledger().runningBalanceAt(0), view.ledger().totalGot() - view.ledger().totalGave());
    view.list()->scrollToBottom();
    // Scrolling starts a new read, so the wait asks for both: the last row held and no read still
    // going on.
    ASSERT_TRUE(test::waitUntil([&] { return view.ledger().heldAt(rice - 1) && !view.entriesNotifier().state().isLoading(); }));
    // Rows count the sales of rice, newest first, so row 857 is entry 857 * 7 = 5,999. Its number
    // is odd, so it was money got, and its balance is plus its own amount of 6,099.
    const int oldest = (rice - 1) * 7;
    EXPECT_EQ(view.ledger().partyNameAt(rice - 1), QStringLiteral("Rice %1 kg").arg(oldest));
    const TransactionModel& last = view.ledger().transactionAt(rice - 1);
    EXPECT_EQ(view.ledger().runningBalanceAt(rice - 1), view.ledger().isYouGotAt(rice - 1) ? last.amount : -last.amount);
    EXPECT_FALSE(view.ledger().heldAt(0)) << "the stretch moved with the screen";
    EXPECT_LE(view.ledger().page()->page.rows.size(), 2 * AllEntriesNotifier::kAround + 20);
    view.searchField()->clear();
    view.applySearchNow();
    read(view);
    // Clearing the search goes back from the end of one list to the top of another: the count is
    // the whole book's again and the first row is the newest entry.
    EXPECT_EQ(view.ledger().rowCount(), count);
    EXPECT_EQ(view.ledger().transactionAt(0).id, QStringLiteral("big-0"));
    EXPECT_EQ(view.ledger().partyNameAt(1), QStringLiteral("sale"));
}

// The in-memory list over the whole book as the file holds it now, under the view's filter: the
// yardstick each held row of the view is compared with, by id, names, note, side and balance.
QStringList inMemoryRows(const AllEntriesFilter& filter, int from, int to)
{
    // Reads the file afresh at each call, so a caller that polls sees writes as they land, also
    // those made through another connection.
    SqliteConnection& c = *test::run(AppContext::current().service<OfflineDatabase>().database());
    const QString business = test::run(BusinessService::instance().getActiveBusinessId());
    const all_entries_rows::Book book = all_entries_rows::read(c, business);
    AllEntriesLedger::Names names;
    for (const auto& [id, name] : book.customers)
        names.customers.insert(id, name);
    for (const auto& [id, name] : book.suppliers)
        names.suppliers.insert(id, name);
    AllEntriesLedger ledger;
    // Each entry's party is worked out from the customers and suppliers read in the same call, not
    // from the stores' lists, which may be older than the file.
    ledger.setEntries(book.entries, names, [&](const TransactionModel& t) {
        return LinkedPartyResolver::forTransaction(t, {}, book.customers, book.suppliers);
    });
    ledger.setFilter(filter);
    QStringList out;
    // The end is cut to the list's length, and a start past it gives no rows. A line ends in the
    // side and then the balance in paisas with its own sign: a got row at minus 120 rupees ends in
    // +-12000.
    for (int i = from; i < std::min(to, ledger.rowCount()); ++i)
        out << ledger.transactionAt(i).id + u'|' + ledger.partyNameAt(i) + u'|' + ledger.noteLineAt(i) + u'|'
                   + (ledger.isYouGotAt(i) ? u'+' : u'-') + QString::number(ledger.runningBalanceAt(i).paisas());
    // The total comes last, so two lists with the same rows on screen but different lengths still
    // compare as different.
    out << QString::number(ledger.rowCount());
    return out;
}

// Builds its lines exactly as inMemoryRows does; the two formats must change together. A row
// outside the held stretch becomes the words not held, which match no line of the other list, so a
// page that lags behind fails the comparison instead of reading a missing entry.
QStringList heldRows(const AllTransactionsView& view, int from, int to)
{
    const AllEntriesListed& l = view.ledger();
    QStringList out;
    for (int i = from; i < std::min(to, l.rowCount()); ++i)
        out << (l.heldAt(i) ? l.transactionAt(i).id + u'|' + l.partyNameAt(i) + u'|' + l.noteLineAt(i) + u'|' + (l.isYouGotAt(i) ? u'+' : u'-')
                                  + QString::number(l.runningBalanceAt(i).paisas())
                            : QStringLiteral("not held"));
    out << QString::number(l.rowCount());
    return out;
}

// A search shows its newest rows as soon as they are read, its figures and balances coming after
// them: meanwhile each figure says it is coming, never the last filter's figure nor a zero.
TEST_F(AllTransactionsViewTest, ASearchShowsItsRowsBeforeItsFiguresAndNoFigureOfTheLastFilter)
{
    const int count = 2000;
    storeBigBook(count, [](int i) { return i % 3 == 0 ? QStringLiteral("Rice %1 kg").arg(i) : QStringLiteral("sale %1").arg(i); });
    AllTransactionsView view(false);
    view.resize(420, 800);
    view.show();
    read(view);
    const QString everything = view.entriesLabel()->text();
    ASSERT_EQ(everything, QStringLiteral("Entries\n%1").arg(count));
    const QString allGot = view.gotLabel()->text();
    // What the screen said at one change signal. The labels are copied as text because the next
    // signal changes them.
    struct Seen {
        bool known;
        int rows;
        QString entries;
        QString got;
    };
    QList<Seen> seen;
    // The labels are read inside the signal, so a figure shown for a moment and replaced soon
    // after is caught as well. Connected after the first read, so the list begins with the search.
    QObject::connect(&view.entriesNotifier(), &Notifier::changed, &view, [&] {
        const std::optional<AllEntriesPage>& page = view.ledger().page();
        // Signals that still carry the page of the old filter are left out: the old figures are
        // right for that page.
        if (page && page->filter.searchText == QStringLiteral("rice"))
            seen.append({view.ledger().figuresKnown(), view.ledger().rowCount(), view.entriesLabel()->text(), view.gotLabel()->text()});
    });
    view.searchField()->setText(QStringLiteral("rice"));
    view.applySearchNow();
    read(view);
    // Division rounded up: of 0 to 1,999 the multiples of three are 667, which is 2,002 / 3.
    const int rice = (count + 2) / 3;
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_FALSE(seen.front().known) << "the rows came first";
    EXPECT_GT(seen.front().rows, 0);
    // The early page counts just the rows it brought, so its row count is not yet the search's
    // total. That is why the entries label must show the ellipsis and not this number.
    EXPECT_LT(seen.front().rows, rice) << "a screen's few, not the whole search";
    for (const Seen& s : seen) {
        // Signals with known figures are free to show them; the waiting ones must show the
        // ellipsis in both labels.
        if (s.known)
            continue;
        EXPECT_EQ(s.entries, QStringLiteral("Entries\n\u2026")) << "not " << everything.toStdString();
        EXPECT_EQ(s.got, QStringLiteral("\u2026")) << "not " << allGot.toStdString();
    }
    EXPECT_TRUE(seen.back().known);
    EXPECT_EQ(view.entriesLabel()->text(), QStringLiteral("Entries\n%1").arg(rice));
    EXPECT_EQ(view.ledger().rowCount(), rice);
    EXPECT_EQ(view.ledger().runningBalanceAt(0), view.ledger().totalGot() - view.ledger().totalGave());
    // The figures matching each other is not enough, so the first 50 rows are also held against
    // the list worked out from the whole book.
    EXPECT_EQ(heldRows(view, 0, 50), inMemoryRows({.searchText = QStringLiteral("rice")}, 0, 50));
}

// A letter typed while the last search's figures are read stops that read in the middle of its
// SQL: the new text's first rows come next, then its own figures, and nothing of the stopped
// read is ever shown. The reader's hook holds the first figures read until it is stopped.
TEST_F(AllTransactionsViewTest, AFiguresReadOvertakenByANewSearchShowsNothingAndTheNewRowsComeFirst)
{
    const int count = 2000;
    storeBigBook(count, [](int i) { return i % 3 == 0 ? QStringLiteral("Rice %1 kg").arg(i) : QStringLiteral("sale %1").arg(i); });
    AllTransactionsView view(false);
    view.resize(420, 800);
    view.show();
    read(view);
    // The hook sleeps inside a read while the test goes on typing, so the two run on different
    // threads and all they share is atomic.
    std::atomic_bool holding = false;
    std::atomic_bool unwanted = false;
    std::atomic_bool wentOn = false;
    // The address of the wanted check tells one read from another. It is compared and never
    // followed, so it does not matter that the read may be gone by then.
    std::atomic<const void*> heldRead = nullptr;
    AllEntriesReader::setCheckHook([&](const char* what, const AllEntriesReader::Wanted& wanted) {
        // Checks of other kinds, such as those made while the first rows are read, pass straight
        // through; holding them would keep the new search's rows back.
        if (std::string_view(what) != "figures")
            return;
        // From the second call on nothing is held. A call from the held read itself is a fault if
        // that read is no longer wanted, and calls from later reads pass.
        if (heldRead.load()) {
            // A check of the held read after it was no longer wanted: it went on instead of stopping.
            wentOn = wentOn || (heldRead.load() == &wanted && !wanted());
            return;
        }
        // The read is noted before holding is set, because the test moves on as soon as it sees
        // holding.
        heldRead = &wanted;
        holding = true;
        // Bounded, so a read that never stops ends the test rather than hangs it.
        for (int waited = 0; wanted() && waited < 20000; ++waited)
            QThread::msleep(1);
        // The wait ends in one of two ways: the read was no longer wanted, which gives true, or
        // 20,000 sleeps of a millisecond ran out, which gives false and fails the check below.
        unwanted = !wanted();
        holding = false;
    });
    struct Seen {
        QString text;
        bool known;
    };
    QList<Seen> seen;
    // Looks at the notifier's own page, so a page of the stopped read would be noticed even if the
    // view never drew it.
    QObject::connect(&view.entriesNotifier(), &Notifier::changed, &view, [&] {
        if (const AllEntriesPage* page = view.entriesNotifier().page())
            seen.append({page->filter.searchText, page->known});
    });
    view.searchField()->setText(QStringLiteral("rice"));
    view.applySearchNow();
    // The second search must come while the first one's figures are held. Typed earlier, it would
    // overtake the read of the rows instead, which is another case.
    ASSERT_TRUE(test::waitUntil([&] { return holding.load(); })) << "the figures of \"rice\" are being read";
    view.searchField()->setText(QStringLiteral("sale"));
    view.applySearchNow();
    read(view);
    // The hook belongs to the class, not to this view, and refers to variables of this test, so it
    // is taken off before they go.
    AllEntriesReader::setCheckHook({});
    EXPECT_TRUE(unwanted) << "the figures read of \"rice\" was held until the new text was asked";
    EXPECT_FALSE(wentOn) << "the figures read of \"rice\" stopped as soon as it was not wanted";
    for (const Seen& s : seen)
        EXPECT_FALSE(s.text == QStringLiteral("rice") && s.known) << "a figure of the stopped read was shown";
    // Finds the first page of the new text among all signals: it must carry rows without figures.
    // Pages of the old text before it are allowed as long as their figures are unknown.
    const auto firstSale = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.text == QStringLiteral("sale"); });
    ASSERT_NE(firstSale, seen.end());
    EXPECT_FALSE(firstSale->known) << "the new text's first rows came before its figures";
    // 2,000 entries less 667 of rice leave 1,333.
    const int sales = count - (count + 2) / 3;
    EXPECT_EQ(view.entriesLabel()->text(), QStringLiteral("Entries\n%1").arg(sales));
    EXPECT_EQ(heldRows(view, 0, 50), inMemoryRows({.searchText = QStringLiteral("sale")}, 0, 50));
    // The stopped read left the reader's connection as it found it: the same search reads whole again.
    view.searchField()->setText(QStringLiteral("rice"));
    view.applySearchNow();
    read(view);
    EXPECT_EQ(heldRows(view, 0, 50), inMemoryRows({.searchText = QStringLiteral("rice")}, 0, 50));
}

// A file whose decisions were kept before their search texts: the list fills the texts on the
// worker once it reads, searching the decisions themselves meanwhile, and through the texts once
// they hold every entry, with the same rows.
TEST_F(AllTransactionsViewTest, TheListFillsTheSearchTextsOfAKeptBookAndFindsTheSameRows)
{
    const int count = 3000;
    storeBigBook(count, [](int i) { return i % 7 == 0 ? QStringLiteral("Rice %1 kg").arg(i) : QStringLiteral("sale"); });
    {
        // A first view makes the file's decisions and starts the search texts, then goes away, so
        // that the next lines can take the texts alone out again.
        AllTransactionsView first(false);
        first.show();
        read(first);
    }
    // A fill still running would write into the tables while they are being emptied, so its end is
    // awaited first.
    ASSERT_TRUE(test::waitUntil([] { return !entry_search_fill::running(); }));
    // Empties the texts and their keys and sets the fill's progress back to its start. Emptying
    // the tables alone would leave it marked as done, and nothing would be filled again.
    db().exec("DELETE FROM _entry_search; DELETE FROM _entry_search_keys; UPDATE _entry_search_fill SET done = 0, after_business = NULL, after_id = NULL");
    const QString business = test::run(BusinessService::instance().getActiveBusinessId());
    AllTransactionsView view(false);
    view.resize(420, 800);
    view.show();
    view.searchField()->setText(QStringLiteral("rice 7"));
    view.applySearchNow();
    read(view);
    // These rows are kept as the yardstick for the later search through the texts: both ways of
    // searching must give the same lines, balances included.
    const QStringList scanned = heldRows(view, 0, 50);
    EXPECT_EQ(scanned, inMemoryRows({.searchText = QStringLiteral("rice 7")}, 0, 50));
    ASSERT_TRUE(test::waitUntil([] { return entry_search::filled(db()) && !entry_search_fill::running(); })) << "the list filled the texts";
    // One key for each stored entry. Fewer would let a search through the texts miss entries.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _entry_search_keys").toInt(), count);
    // An empty answer here would mean that the texts cannot serve this search, and the comparison
    // below would then prove nothing about them.
    ASSERT_TRUE(entry_search::candidates(db(), business, QStringLiteral("rice 7"))) << "the search now narrows through the texts";
    // Another text goes in between, so that going back to the first one changes the filter and is
    // read anew rather than answered by the page already on screen.
    view.searchField()->setText(QStringLiteral("rice 70"));
    view.applySearchNow();
    read(view);
    view.searchField()->setText(QStringLiteral("rice 7"));
    view.applySearchNow();
    read(view);
    EXPECT_EQ(heldRows(view, 0, 50), scanned);
}

// A page held in the middle of a long book follows the book: an edit and a delete through the
// store, and rows pulled from the backend (an older entry, another's amount changed inside the
// page), each read again into the rows on screen, which stay what the whole book lists there,
// under no filter and under a search.
TEST_F(AllTransactionsViewTest, AHeldPageFollowsEditsDeletesAndPullsAsTheWholeBookListsIt)
{
    // Of the 900 entries 180 are rice. Without a filter the row number is the entry's number, so
    // the entries 452 and 455 lie among the eight rows compared from row 450.
    storeBigBook(900, [](int i) { return i % 5 == 0 ? QStringLiteral("rice %1").arg(i) : QStringLiteral("sale"); });
    // The store's list, read before the rows came past it, takes them as a pull's reload would.
    test::run(transactionsProvider().loadTransactions());
    AllTransactionsView view(true);
    view.resize(900, 760);
    view.show();
    read(view);
    // A change made to the book and its name for failure messages. The steps build on each other
    // and are applied once.
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const QString file = db().path();
    const QString business = test::run(BusinessService::instance().getActiveBusinessId());
    const QList<Step> steps{
        {"as read", [] {}},
        {"an entry in the page edited through the store", [] {
             // Entry 452 was a plain sale. Its new note makes it match the later search for rice,
             // so the edit changes what both lists hold. A failed assert in here leaves the step,
             // not the test.
             const std::optional<TransactionModel> e = transactionsProvider().storedEntry(QStringLiteral("big-452"));
             ASSERT_TRUE(e);
             TransactionNotifier::EntryEdit edit{
                 .id = e->id, .amount = Money::fromRupees(77777), .subType = e->subType, .notes = QStringLiteral("rice edited"), .date = e->transactionDate};
             ASSERT_TRUE(test::run(transactionsProvider().updateTransaction(edit)));
         }},
        {"an entry in the page deleted through the store", [] { ASSERT_TRUE(test::run(transactionsProvider().deleteTransaction(QStringLiteral("big-455")))); }},
        {"pulled: an older entry, and another's amount inside the page", [&] {
             {
                 // A connection of its own writes as a pull does, behind the back of the stores.
                 // It is closed at the end of the block, before the reload reads the file.
                 SqliteConnection other(file);
                 TransactionModel t;
                 t.id = QStringLiteral("pulled-old");
                 t.businessId = business;
                 t.amount = Money::fromRupees(5000);
                 t.subType = TransactionSubType::paymentReceived;
                 t.type = typeOf(t.subType);
                 // Older than the first entry of the big book, so it goes to the very end of the
                 // list. Balances run from the oldest entry up, so its 5,000 raises the balance of
                 // each row on screen.
                 t.transactionDate = QDateTime(QDate(2024, 6, 1), QTime(9, 0));
                 t.notes = QStringLiteral("rice old");
                 const QVariantMap row = t.toRow();
                 other.run(("INSERT INTO transactions (" + row.keys().join(", ") + ") VALUES (" + QStringList(row.size(), QStringLiteral("?")).join(", ") + ")")
                               .toUtf8(),
                           row.values());
                 // Entry 460 is older than the compared rows and not among them, but its amount is
                 // part of their running balances. A page that refreshed its visible entries alone
                 // would show wrong balances.
                 other.run("UPDATE transactions SET amount = 12.5 WHERE id = 'big-460'");
             }
             // The other connection tells no store of its rows. Naming the table here is what
             // makes the screens read it again.
             AppResetService::instance().reloadShowing({QStringLiteral("transactions")});
         }},
    };
    for (const QString& search : {QString(), QStringLiteral("rice")}) {
        view.searchField()->setText(search);
        view.applySearchNow();
        read(view);
        // About the middle of each list: 450 of 900 entries, 90 of 180 sales of rice.
        const int middle = search.isEmpty() ? 450 : 90;
        view.list()->scrollTo(view.model()->index(middle, 0), QAbstractItemView::PositionAtTop);
        ASSERT_TRUE(test::waitUntil([&] { return view.ledger().heldAt(middle + 5) && view.listed(); })) << search.toStdString();
        // The top row is held just when the middle lies within kAround rows of it, so the expected
        // value follows the constant instead of assuming one outcome.
        EXPECT_EQ(view.ledger().heldAt(0), middle <= AllEntriesNotifier::kAround) << "the page is around the screen";
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.what) + " / search \"" + search.toStdString() + "\"");
            // The edits are already in the file when the second search begins, and applying them
            // again would fail, as entry 455 is gone. That search therefore checks its page as
            // read, over the changed book.
            if (!search.isEmpty() && QByteArray(step.what) != "as read")
                continue;
            step.apply();
            QStringList want;
            ASSERT_TRUE(test::waitUntil([&] {
                // Worked out again at each poll with the view's own filter, so both sides catch up
                // with the write. The last value stays outside the lambda for the failure message.
                want = inMemoryRows(view.entriesNotifier().filter(), middle, middle + 8);
                return view.listed() && heldRows(view, middle, middle + 8) == want;
            })) << heldRows(view, middle, middle + 8).join(u'\n').toStdString() << "\nwanted\n" << want.join(u'\n').toStdString();
        }
    }
}

// A file that keeps no decisions yet shows its newest entries at once, as the whole book lists
// them, while it makes them; its figures, running balances, a row's detail and its report wait
// for the book's figures. A file that keeps them answers with a page of the book at once, and a
// read again keeps the page on screen until the next one comes.
TEST_F(AllTransactionsViewTest, ALongBookShowsItsNewestEntriesFirstWhileTheFileMakesItsDecisions)
{
    // Longer than the first stretch by 150, so the stretch and the whole book cannot be taken for
    // each other by their counts.
    const int count = AllEntriesNotifier::kFirstStretch + 150;
    storeBigBook(count, [](int) { return QStringLiteral("sale"); });
    struct Seen {
        bool known;
        QStringList ids;
        QString entries, got, net;
        bool listShown;
    };
    // Copies what the view shows at this moment. The ids stop at the first row not held, since a
    // known page may count more rows than it carries. isVisibleTo asks about the list within the
    // view, whether or not the view itself is on screen.
    const auto seenOf = [](const AllTransactionsView& view) {
        Seen s{view.ledger().figuresKnown(), {}, view.entriesLabel()->text(), view.gotLabel()->text(), view.netBalanceLabel()->text(),
               view.list()->isVisibleTo(&view)};
        for (int i = 0; i < view.ledger().rowCount() && view.ledger().heldAt(i); ++i)
            s.ids << view.ledger().transactionAt(i).id;
        return s;
    };
    QStringList refusals;
    QList<Seen> seen;
    {
        AllTransactionsView view(true);
        view.resize(900, 760);
        // Connected before the view is shown, so the first page is not missed. Signals without a
        // page are those of the reading state and are left out.
        QObject::connect(&view.entriesNotifier(), &Notifier::changed, &view, [&] {
            if (!view.entriesNotifier().page())
                return;
            seen.append(seenOf(view));
            // Tries the report and the row while the newest stretch is on screen without figures.
            // This has to happen inside the signal: by the time the read has ended the figures are
            // known and both would open.
            if (seen.size() == 1 && !view.ledger().figuresKnown()) {
                for (const auto& open : std::initializer_list<std::function<void()>>{[&] { view.openReport(false); }, [&] { view.openRow(0); }}) {
                    // Clears the last message first, so that a text left by the attempt before
                    // cannot pass for a refusal of this one.
                    SnackBar::clearLast();
                    open();
                    refusals << SnackBar::lastText();
                }
            }
        });
        view.show();
        read(view);
        ASSERT_GE(seen.size(), 2);
        const Seen& first = seen.front();
        const Seen& last = seen.back();
        ASSERT_FALSE(first.known) << "the newest stretch comes first";
        ASSERT_TRUE(last.known);
        EXPECT_EQ(first.ids.size(), AllEntriesNotifier::kFirstStretch);
        // The first page must be a plain beginning of the last one. A stretch in another order
        // would make rows jump when the full page replaces it.
        EXPECT_TRUE(first.ids == last.ids.mid(0, first.ids.size())) << "the whole book's first entries, in its order";
        EXPECT_TRUE(first.listShown);
        EXPECT_EQ(first.entries, QStringLiteral("Entries\n\u2026")) << "no count of the stretch as the book's";
        EXPECT_EQ(first.got, QStringLiteral("\u2026"));
        EXPECT_EQ(first.net, QStringLiteral("\u2026"));
        EXPECT_EQ(last.entries, QStringLiteral("Entries\n%1").arg(count));
        EXPECT_NE(last.got, QStringLiteral("\u2026"));
        // One refusal from the report and one from the row, in the same words.
        EXPECT_EQ(refusals, QStringList(2, QStringLiteral("The entries are still being read")));
        EXPECT_EQ(shownPreview(), nullptr) << "no report of the stretch";
    }
    // The file has its decisions now, so a new view over it starts from the other state.
    seen.clear();
    AllTransactionsView view(true);
    view.resize(900, 760);
    QObject::connect(&view.entriesNotifier(), &Notifier::changed, &view, [&] {
        if (view.entriesNotifier().page())
            seen.append(seenOf(view));
    });
    view.show();
    read(view);
    // Asks for a second read of an unchanged book: the signals of that read are recorded as well,
    // and none may fall back to a page without figures.
    view.entriesNotifier().invalidate();
    read(view);
    ASSERT_FALSE(seen.isEmpty());
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.known) << "the file keeps its decisions: no stretch";
        EXPECT_EQ(s.entries, QStringLiteral("Entries\n%1").arg(count));
    }
}

// The list is read from the books on the worker: it needs no store's list, says it is reading
// before its first answer (never Rs. 0), and a failed read offers its retry.
TEST_F(AllTransactionsViewTest, TheListIsReadFromTheBooksSaysWhenItIsReadingAndRetriesAFailedRead)
{
    fillBook();
    // The stores hold no list: what is listed comes from the file.
    transactionsProvider().setState(TransactionState::data({}));
    AllTransactionsView view(true);
    view.resize(900, 760);
    view.show();
    // No wait between show and these checks, so they see the view before its first answer.
    EXPECT_EQ(view.netBalanceLabel()->text(), QStringLiteral("\u2026")) << "no figure before it is read";
    EXPECT_EQ(view.receivableLabel()->text(), QStringLiteral("\u2026"));
    EXPECT_EQ(view.entriesLabel()->text(), QStringLiteral("Entries\n\u2026"));
    EXPECT_FALSE(view.emptyLabel()->isVisible()) << "an unread book is not an empty one";
    EXPECT_TRUE(view.unreadLabel()->isVisible());
    EXPECT_EQ(view.unreadLabel()->text(), QStringLiteral("Loading\u2026"));
    EXPECT_FALSE(view.retryButton()->isVisible());
    read(view);
    EXPECT_EQ(view.model()->rowCount(), 5);
    EXPECT_EQ(view.receivableLabel()->text(), QStringLiteral("Rs. 3,200"));
    EXPECT_EQ(netText(view), QStringLiteral("Rs. 3,200 \u2014 You will get"));

    // A write through the ledger store reads the list again.
    add(90, TransactionSubType::creditEntry, 1, {}, {}, QStringLiteral("tea"));
    // The test asks for no reload: the sixth row must come from the store's change alone.
    ASSERT_TRUE(test::waitUntil([&] { return view.model()->rowCount() == 6; }));

    // A read that fails keeps no figure it did not read, and its retry reads again.
    db().exec("ALTER TABLE expense_entries RENAME TO expense_entries_away");
    // With expense_entries renamed, the read's SQL names a table that is not there, so this second
    // view's first read fails. The view above has read its rows already.
    AllTransactionsView failing(true);
    failing.resize(900, 760);
    failing.show();
    ASSERT_TRUE(test::waitUntil([&] { return failing.retryButton()->isVisible(); }));
    EXPECT_EQ(failing.unreadLabel()->text(), QStringLiteral("The entries could not be read."));
    // A dash stands for a figure that could not be read, the ellipsis for one still coming, so a
    // failure does not look like endless loading.
    EXPECT_EQ(failing.netBalanceLabel()->text(), QStringLiteral("\u2014"));
    EXPECT_EQ(failing.gotLabel()->text(), QStringLiteral("\u2014"));
    // The table gets its name back before the click, since the retry runs the same read again.
    db().exec("ALTER TABLE expense_entries_away RENAME TO expense_entries");
    QTest::mouseClick(failing.retryButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return failing.model()->rowCount() == 6; }));
    EXPECT_FALSE(failing.retryButton()->isVisible());
    EXPECT_TRUE(failing.list()->isVisible());
}

// A list out of sight (under an entry's detail) leaves the shared database worker to the screens
// shown: a write meanwhile is read once it shows again, once.
TEST_F(AllTransactionsViewTest, AHiddenListReadsAWriteWhenItShowsAgain)
{
    fillBook();
    AllTransactionsView view(true);
    view.resize(900, 760);
    view.show();
    read(view);
    // The newest entries come first and the whole book after them: hidden once it is all in.
    ASSERT_TRUE(test::waitUntil([&] { return view.listed(); }));
    test::settle();
    // A read sends more than one change, so a signal adds one just when the state is loading. That
    // counts reads begun and not signals.
    int reads = 0;
    QObject::connect(&view.entriesNotifier(), &Notifier::changed, &view, [&] { reads += view.entriesNotifier().state().isLoading(); });
    // Hidden after the count is connected and the first read is over, so a read counted from here
    // on belongs to the two writes.
    view.hide();
    add(90, TransactionSubType::creditEntry, 1, {}, {}, QStringLiteral("tea"));
    add(60, TransactionSubType::creditEntry, 1, {}, {}, QStringLiteral("milk"));
    test::settle();
    EXPECT_EQ(reads, 0) << "nothing is read while no one sees it";
    // The old five rows stay in place while hidden; the list is out of date until it shows again.
    EXPECT_EQ(view.model()->rowCount(), 5);
    view.show();
    ASSERT_TRUE(test::waitUntil([&] { return view.model()->rowCount() == 7; }));
    test::settle();
    // Two writes mark the list as stale twice, but showing it reads once: 5 + 2 = 7 rows from a
    // single read.
    EXPECT_EQ(reads, 1) << "both writes in one read";
}

TEST_F(AllTransactionsViewTest, EmptyBookSaysSoWithZeroFigures)
{
    AllTransactionsView view(false);
    view.resize(400, 800);
    view.show();
    // An empty book still needs its read: the empty text and the zeros appear after an answer,
    // while an unread book shows the ellipsis.
    read(view);
    EXPECT_TRUE(view.emptyLabel()->isVisible());
    EXPECT_EQ(view.emptyLabel()->text(), QStringLiteral("No transactions found"));
    EXPECT_EQ(view.entriesLabel()->text(), QStringLiteral("Entries\n0"));
    EXPECT_EQ(netText(view), QStringLiteral("Rs. 0 \u2014 Settled"));
    EXPECT_TRUE(view.netBalanceLabel()->styleSheet().contains(AllTransactionsModel::kGot.name()));
    // Both report buttons stay usable with nothing listed.
    EXPECT_TRUE(view.pdfButton()->isEnabled());
    EXPECT_TRUE(view.printButton()->isEnabled());
    EXPECT_TRUE(view.headerBar()->isVisible());
    EXPECT_EQ(view.headerBar()->titleLabel()->text(), QStringLiteral("All Transactions"));
}

TEST_F(AllTransactionsViewTest, ReportButtonsHandTheListedRowsToTheLedgerBook)
{
    fillBook();
    AllTransactionsView view(true);
    view.resize(1000, 760);
    view.show();
    read(view);
    // A row sets either the tool button or the kit button and leaves the other null, because the
    // two report buttons are of different classes.
    struct Row {
        const char* what;
        QToolButton* tool;
        KitButton* button;
        QString snack;
        bool hasOldEntry;
    };
    // The rice sold to Ali is 40 days old, so it is in the PDF, which starts at the oldest listed
    // row, and not in the print of the last 30 days. The flour of five days ago is in both.
    const QList<Row> table{
        {"PDF: from the oldest listed row", nullptr, view.pdfButton(), QStringLiteral("Downloading Ledger Book PDF..."), true},
        {"print: the last 30 days only", view.printButton(), nullptr, QStringLiteral("Opening Print Preview..."), false},
    };
    for (const Row& row : table) {
        if (row.tool)
            QTest::mouseClick(row.tool, Qt::LeftButton);
        else
            QTest::mouseClick(row.button, Qt::LeftButton);
        // The message is checked straight after the click, before the wait for the preview, as the
        // report is still being made then.
        EXPECT_EQ(SnackBar::lastText(), row.snack) << row.what;
        ASSERT_TRUE(test::waitUntil([] { return shownPreview() != nullptr; })) << row.what;
        // The preview deletes itself once closed: hold it by a guarded pointer.
        QPointer<PdfPreviewDialog> preview = shownPreview();
        EXPECT_EQ(preview->fileName(), QStringLiteral("LedgerBook_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                                           + QStringLiteral(".pdf"));
        const QString text = pdfText(*preview);
        EXPECT_TRUE(text.contains(QStringLiteral("Ledger Book Report"))) << row.what;
        EXPECT_TRUE(text.contains(QStringLiteral("Shop Two (flour)"))) << row.what;
        EXPECT_EQ(text.contains(QStringLiteral("Ali (rice 10 kg)")), row.hasOldEntry) << row.what;
        preview->close();
        // Both the progress and the preview must be gone before the next button is tried, or
        // shownPreview would find the old dialog and its text would be checked again.
        EXPECT_TRUE(test::waitUntil([&] { return !view.reportProgress()->isVisible(); })) << row.what;
        EXPECT_TRUE(test::waitUntil([&] { return preview.isNull(); })) << row.what;
    }
}

TEST_F(AllTransactionsViewTest, ASuppliersOpeningPayableIsShownApartOnScreenAndInTheBook)
{
    // Owed to the supplier from the opening: 15,000. Owed by Ali: 6,200 - 1,250 = 4,950. The net
    // is 15,000 - 4,950 = 10,050 on the side to give.
    const QString ali = addCustomer(QStringLiteral("Ali"));
    const QString shop = addSupplier(QStringLiteral("Shop Two"));
    add(15000, TransactionSubType::creditEntry, 30, {}, shop, TransactionModel::kOpeningBalance);
    add(6200, TransactionSubType::creditEntry, 20, ali, {}, QStringLiteral("rice"));
    add(1250, TransactionSubType::paymentReceived, 10, ali);
    test::settle();
    AllTransactionsView view(true);
    view.resize(1000, 760);
    view.show();
    read(view);
    EXPECT_EQ(view.gaveLabel()->text(), QStringLiteral("Rs. 6,200")) << "the payable is not money given";
    EXPECT_EQ(view.receivableLabel()->text(), QStringLiteral("Rs. 4,950"));
    EXPECT_EQ(view.payableLabel()->text(), QStringLiteral("Rs. 15,000"));
    EXPECT_EQ(view.netBalanceLabel()->text(), QStringLiteral("Rs. 10,050"));
    EXPECT_EQ(view.netSideLabel()->text(), QStringLiteral("You will give"));
    EXPECT_TRUE(view.netBalanceLabel()->styleSheet().contains(AllTransactionsModel::kGave.name()));

    QTest::mouseClick(view.pdfButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([] { return shownPreview() != nullptr; }));
    QPointer<PdfPreviewDialog> preview = shownPreview();
    // The text drawn in a PDF comes back with line breaks and spaces of its own. Folding them into
    // single spaces lets a heading and its figure be found as one phrase.
    const QString text = pdfText(*preview).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Receivable Rs. 4,950"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Payable Rs. 15,000"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Rs. 10,050 \u2014 You will give"))) << text.toStdString();
    // 21,200 is 15,000 + 6,200, the total given if the opening payable were counted in.
    EXPECT_FALSE(text.contains(QStringLiteral("21,200"))) << "the payable is not counted as given";
    preview->close();
    EXPECT_TRUE(test::waitUntil([&] { return preview.isNull(); }));
}

TEST_F(AllTransactionsViewTest, ARowOpensItsEntryAndOnlyAChangeThereReloads)
{
    fillBook();
    QVariantMap opened;
    // A plain widget takes the place of the detail page and keeps the arguments it was opened
    // with, so the test sees exactly what the list hands over.
    PageRegistry::instance().add(QStringLiteral("TransactionDetailScreen"), [&opened](const QVariantMap& args) {
        opened = args;
        return new QWidget;
    });
    registerAllTransactionsPages();
    RouterView router(routerProvider());
    router.resize(1000, 760);
    router.show();
    routerProvider().go(QStringLiteral("/all-transactions"));
    test::settle();
    // The router's page may hold the screen as a child or be the screen itself, so the child is
    // looked for first and the page is cast otherwise.
    auto* screen = qobject_cast<AllTransactionsScreen*>(router.currentPage()->findChild<AllTransactionsScreen*>()
                                                            ? router.currentPage()->findChild<AllTransactionsScreen*>()
                                                            : router.currentPage());
    ASSERT_NE(screen, nullptr);
    AllTransactionsView* view = screen->view();
    read(*view);
    ASSERT_EQ(view->model()->rowCount(), 5);

    // Keyboard: the list takes the focus, Enter opens the current row (the newest entry).
    view->list()->setFocus();
    // Row 1 is the second newest entry, the supplier's, so opening the wrong row would show in the
    // name below.
    view->list()->setCurrentIndex(view->model()->index(1, 0));
    QTest::keyClick(view->list(), Qt::Key_Return);
    test::settle();
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.value("partyName").toString(), QStringLiteral("Shop Two"));
    // The balance travels in rupees and is the one at that row, without the newer cash sale:
    // -1,500 + 1,000 - 700 - 2,000 = -3,200.
    EXPECT_DOUBLE_EQ(opened.value("runningBalance").toDouble(), -3200.0);
    // The entry crosses the route as a map, so it is built back through the model's own reader: an
    // argument the model cannot read would fail here.
    const auto entry = TransactionModel::fromJson(QJsonObject::fromVariantMap(opened.value("transaction").toMap()));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->amount, Money::fromRupees(2000));

    // Back without a change: nothing reads the list again.
    int reloads = 0;
    QObject::connect(&view->entriesNotifier(), &Notifier::changed, view, [&] { ++reloads; });
    // Popping without a result tells the list that nothing changed. The later pop with true is
    // what asks for a new read.
    routerProvider().pop();
    test::settle();
    EXPECT_EQ(reloads, 0);

    // Back after a change: the list is read again.
    view = qobject_cast<AllTransactionsScreen*>(router.currentPage()->findChild<AllTransactionsScreen*>()
                                                    ? router.currentPage()->findChild<AllTransactionsScreen*>()
                                                    : router.currentPage())->view();
    view->openRow(0);
    test::settle();
    routerProvider().pop(true);
    EXPECT_TRUE(test::waitUntil([&] { return reloads > 0; }));
}

TEST_F(AllTransactionsViewTest, WindowOf850IsTheDesktopFormAnd849TheMobileOne)
{
    // The two widths on either side of the switch: 850 is already the desktop form, so the limit
    // itself belongs to it.
    for (const auto& [width, desktop] : {std::pair{850, true}, std::pair{849, false}}) {
        AllTransactionsScreen screen;
        screen.resize(width, 760);
        screen.show();
        test::settle();
        EXPECT_EQ(screen.view()->isDesktop(), desktop) << width;
        EXPECT_EQ(screen.view()->headerBar()->isVisible(), !desktop) << width;
    }
}

TEST_F(AllTransactionsViewTest, ColumnHeadingsStandOverTheirColumnsInBothDirections)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        AllTransactionsScreen screen;
        // The direction is set on the screen and not on the application, so nothing needs to be
        // set back after the loop.
        screen.setLayoutDirection(direction);
        screen.resize(1366, 768);
        screen.show();
        test::settle();
        auto* entries = screen.findChild<QLabel*>("columnEntries");
        auto* gave = screen.findChild<QLabel*>("columnGave");
        auto* got = screen.findChild<QLabel*>("columnGot");
        // findChild gives null for a name that is not there, and the lines below follow these
        // pointers.
        ASSERT_TRUE(entries && gave && got);
        const bool rtl = direction == Qt::RightToLeft;
        // The rows paint the amounts at their column's trailing edge, mirrored in Urdu.
        EXPECT_EQ(bool(got->alignment() & Qt::AlignLeft), rtl) << rtl;
        EXPECT_EQ(bool(gave->alignment() & Qt::AlignLeft), rtl) << rtl;
        // The entries column is the leading one, so its text turns to the right in Urdu while the
        // amounts turn to the left.
        EXPECT_EQ(bool(entries->alignment() & Qt::AlignRight), rtl) << rtl;
        EXPECT_EQ(bool(screen.findChild<QLabel*>("entriesCount")->alignment() & Qt::AlignRight), rtl) << rtl;
        // Left-to-right, the got column lies right of the gave column, so the comparison is false;
        // mirrored, it is true.
        EXPECT_EQ(got->x() < gave->x(), rtl) << "You Got is the outermost column on the trailing side";
    }
}

TEST_F(AllTransactionsViewTest, UrduRowsKeepFiguresInOrderCutNotesAtTheirEndAndSignTheBalance)
{
    const QString ali = addCustomer(QStringLiteral("Ali"));
    add(1200, TransactionSubType::creditEntry, 1, ali, {},
        QStringLiteral("ادھار، اگلے مہینے کے چاول، چینی اور گھی کے حساب میں جمع کی گئی ہے اور رسید بعد میں دی جائے گی"));
    test::settle();
    // Language and direction are both set before the view is made, so it is built in Urdu from the
    // start.
    test::run(localeProvider().setLocale("ur"));
    qApp->setLayoutDirection(Qt::RightToLeft);
    AllTransactionsView view(false);
    read(view);
    QListView* list = view.list();
    ASSERT_TRUE(list);
    ASSERT_EQ(view.model()->rowCount(), 1);
    ASSERT_TRUE(view.ledger().runningBalanceAt(0).isNegative()) << "more given than got runs below zero, the chip in red";
    // One narrow width, where the long note has to be cut, and one wide row, as both forms use the
    // same delegate.
    for (const int width : {400, 900}) {
        const std::string what = "a row " + std::to_string(width) + " px wide";
        // The view is never shown, so the row is painted by hand: the option takes the list's font
        // and palette, then the size, direction and state a visible row would have.
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = QRect(0, 0, width, AllTransactionsRowDelegate::kRowHeight);
        option.direction = Qt::RightToLeft;
        option.state = QStyle::State_Enabled;
        test::DrawnTextPage page(option.rect.size());
        {
            // The painter lives in a block of its own, so painting has ended before the page's
            // recorded text is read.
            QPainter painter(&page);
            list->itemDelegate()->paint(&painter, option, list->model()->index(0, 0));
        }
        // Compared with an empty string rather than tested for emptiness, so that a failure prints
        // the faults themselves.
        EXPECT_EQ(test::textOverlapFaults(page, option.rect).join(u"; ").toStdString(), "") << what;
        EXPECT_EQ(test::rightToLeftCutFaults(page).join(u"; ").toStdString(), "") << what << ": the Urdu note is cut at its end";
        EXPECT_TRUE(page.drawnWithMinus(QStringLiteral("Rs.1,200"))) << what << ": the red chip carries its minus too";
        // The amount and the balance are both 1,200 here, so two runs must hold it. A figure split
        // by the right-to-left text would not be found whole.
        EXPECT_EQ(page.runsWith(QStringLiteral("1,200")).size(), 2) << what << ": the amount and the chip, each whole";
    }
    test::run(localeProvider().setLocale("en"));
}

TEST_F(AllTransactionsViewTest, Pictures)
{
    fillBook();
    // A cash entry whose party is written in its notes alone: a customer's name without an id. It
    // puts an Urdu name into the English pictures as well.
    add(250, TransactionSubType::creditEntry, 1, {}, {},
        PartyLinkHelper::buildNotesWithPartyTag(QStringLiteral("چاول"), {LinkedPartyInfo::kCustomer, QString(), QStringLiteral("محمد علی")}));
    test::settle();
    // After the name come dark, Urdu, width and height. The desktop looks are above the 850 at
    // which the screen changes its form, the phone ones below it.
    const Look looks[] = {
        {"en_light_desktop", false, false, 1366, 768}, {"en_dark_desktop", true, false, 1366, 768},
        {"ur_light_desktop", false, true, 1366, 768},  {"ur_dark_phone", true, true, 400, 800},
        {"en_light_phone", false, false, 400, 800},
    };
    renderLooks(
        QStringLiteral("all_transactions"), [] { return new AllTransactionsScreen; },
        [](QWidget& screen) -> QWidget* {
            // Each picture has a new screen, so each must wait for its own read, or it would show
            // the loading state.
            read(*static_cast<AllTransactionsScreen&>(screen).view());
            return nullptr;
        },
        looks);
}

// The list under a search read through the trigram texts, in each look.
TEST_F(AllTransactionsViewTest, PicturesOfASearch)
{
    fillBook();
    add(250, TransactionSubType::creditEntry, 1, {}, {},
        PartyLinkHelper::buildNotesWithPartyTag(QStringLiteral("چاول"), {LinkedPartyInfo::kCustomer, QString(), QStringLiteral("محمد علی")}));
    test::settle();
    const Look looks[] = {{"en_light_desktop", false, false, 1366, 768}, {"ur_light_desktop", false, true, 1366, 768}, {"ur_dark_phone", true, true, 400, 800}};
    renderLooks(
        QStringLiteral("all_transactions_search"), [] { return new AllTransactionsScreen; },
        [](QWidget& screen) -> QWidget* {
            AllTransactionsView& view = *static_cast<AllTransactionsScreen&>(screen).view();
            read(view);
            view.searchField()->setText(QStringLiteral("محمد"));
            view.applySearchNow();
            read(view);
            // The searched name stands just in the tag of the cash entry's notes, so one row shows
            // that the search reaches the tag.
            EXPECT_EQ(view.ledger().rowCount(), 1);
            return nullptr;
        },
        looks);
    // Checked after the pictures: the search texts must have been filled by the views shown above,
    // since nothing else in this test asks for them.
    EXPECT_TRUE(entry_search::filled(db()));
}

// In Urdu the view's own words, its snack bar and its ledger book read Urdu; names and notes stay
// as written.
TEST_F(AllTransactionsViewTest, TheViewItsSnackAndItsBookSpeakUrdu)
{
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    fillBook();
    AllTransactionsView view(false);
    view.resize(400, 800);
    view.show();
    read(view);
    EXPECT_EQ(view.headerBar()->titleLabel()->text(), QStringLiteral("تمام لین دین"));
    // The label holds the heading, a line break and the count, so just its beginning is compared
    // and the number is left to the other tests.
    EXPECT_TRUE(view.entriesLabel()->text().startsWith(QStringLiteral("اندراجات\n"))) << view.entriesLabel()->text().toStdString();
    EXPECT_EQ(view.searchField()->placeholderText(), QStringLiteral("اندراجات تلاش کریں"));
    const struct {
        const char* name;
        QString shown;
    } labels[] = {{"columnEntries", QStringLiteral("اندراجات")}, {"columnGave", QStringLiteral("آپ نے دیے")}, {"columnGot", QStringLiteral("آپ کو ملے")}};
    // The labels are found by object name, which stays the same in both languages. A missing one
    // would be a null pointer here.
    for (const auto& l : labels)
        EXPECT_EQ(view.findChild<QLabel*>(QLatin1String(l.name))->text(), l.shown) << l.name;
    EXPECT_EQ(view.findChild<QPushButton*>("startDateButton")->text(), QStringLiteral("شروع کی تاریخ"));
    EXPECT_EQ(view.findChild<QPushButton*>("profitLossButton")->text(), QStringLiteral("نفع و نقصان رپورٹ"));
    // The interface's words change with the language, a party's name does not.
    EXPECT_TRUE(names(view).contains(QStringLiteral("Shop Two")));

    QTest::mouseClick(view.pdfButton(), Qt::LeftButton);
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("کھاتہ بک PDF ڈاؤن لوڈ ہو رہی ہے..."));
    ASSERT_TRUE(test::waitUntil([] { return shownPreview() != nullptr; }));
    QPointer<PdfPreviewDialog> preview = shownPreview();
    // A PDF may give Arabic letters back in their joined shapes. This normal form folds such
    // shapes into the plain letters.
    const QString text = pdfText(*preview).normalized(QString::NormalizationForm_KC);
    // Two English headings of the book must be gone, while the Latin text checked next is the
    // user's own and must stay.
    EXPECT_FALSE(text.contains(QStringLiteral("Ledger Book Report")));
    EXPECT_FALSE(text.contains(QStringLiteral("Total Entries")));
    EXPECT_TRUE(text.contains(QStringLiteral("Shop Two (flour)"))) << "the user's words as written";
    preview->close();
    EXPECT_TRUE(test::waitUntil([&] { return preview.isNull(); }));
    // The locale belongs to the whole program, so a test that ran after this one in Urdu would not
    // find its English labels.
    test::run(localeProvider().setLocale(QStringLiteral("en")));
}

} // namespace
} // namespace tv
