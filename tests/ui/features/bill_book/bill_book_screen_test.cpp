// The bill book: its cards in the store's order with their texts, the search, status and cashier
// filters driven through the widgets, the month total, the loading, empty, no-match and error
// states, a cashier device's own bills, the counter's "Bills" tab, the bottom strip, and its
// pictures on a phone and a shop PC, in English and in Urdu.
#include "app_main.h"
#include "core/app_context.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sync_engine.h"
#include "core/services/business_service.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/utils/clock.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/router_view.h"
#include "features/bill_book/screens/bill_book_pages.h"
#include "features/bill_book/screens/bill_book_screen.h"
#include "features/bill_book/state/bill_book_page_notifier.h"
#include "features/bill_book/widgets/bill_book_list_model.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/screens/pos_billing_screen.h"
#include "features/pos/state/invoice_notifier.h"
#include "l10n/currency_notifier.h"
#include "ui/features/chosen_language.h"
#include "support/local_bills.h"
#include "ui/features/drawn_text.h"
#include "ui/features/products/products_screen_fixture.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using namespace test;

// The id is derived from the number, so INV-0103 is stored as "bill-INV-0103", and a test can look
// a bill up again by that id. A paid bill has its whole total as paid amount; an unpaid or partial
// one has zero. The business id is left unset here, and keep() fills it in before the bill is
// stored.
InvoiceModel shopBill(const char* number, double total, InvoiceStatus status, std::optional<QString> cashier, const QDateTime& at)
{
    InvoiceModel bill;
    bill.id = QStringLiteral("bill-") + QLatin1String(number);
    bill.invoiceNumber = QLatin1String(number);
    bill.totalAmount = *Money::fromDouble(total);
    bill.paidAmount = status == InvoiceStatus::paid ? bill.totalAmount : Money{};
    bill.status = status;
    bill.cashierName = std::move(cashier);
    bill.createdAt = at;
    return bill;
}

// The bill store and the device session are shared by the whole process, so SetUp saves both and
// TearDown puts them back. A test fills the local book first, loads the store, opens the page and
// then waits with read() before looking at it. Figures checked before that wait could still belong
// to the previous query.
class BillBookScreenTest : public ProductsScreenTest<BillBookScreen> {
protected:
    void SetUp() override
    {
        ProductsScreenTest::SetUp();
        registerBillBookPages();
        // A load the store started earlier ends before the test hands it its bills.
        run(invoicesProvider().loadInvoices());
        // Saved after the load above has ended, so the state TearDown publishes again is a
        // finished one and not one caught halfway through loading.
        m_bills = invoicesProvider().state();
        m_session = DeviceSessionService::instance().session();
        // One reading of the clock serves both the bills' times and the texts expected for them,
        // so the two can't drift apart while the test runs.
        now = Clock::instance().now();
    }
    void TearDown() override
    {
        // The page goes first, so no open screen reacts when the session and the store's state are
        // put back.
        screen.reset();
        DeviceSessionService::instance().setSession(m_session);
        invoicesProvider().setState(m_bills);
        ProductsScreenTest::TearDown();
    }
    // Newest first, as the store publishes them: this month's three and one of last year.
    void holdShopBills()
    {
        // The list covers the cases the filters tell apart: the three statuses, a bill with no
        // cashier name, and one cashier spelled in two letter cases. Only last year's bill falls
        // outside the month.
        const QList<InvoiceModel> bills{
            shopBill("INV-0104", 1234.90, InvoiceStatus::paid, QStringLiteral("Bilal"), now.addSecs(-60)),
            shopBill("INV-0103", 99.60, InvoiceStatus::unpaid, std::nullopt, now.addSecs(-3600)),
            shopBill("INV-0102", 500, InvoiceStatus::partial, QStringLiteral("Counter 2"), now.addSecs(-7200)),
            shopBill("INV-0050", 700, InvoiceStatus::paid, QStringLiteral("COUNTER 2"), now.addYears(-1)),
        };
        for (const InvoiceModel& bill : bills)
            keep(bill);
        // keep() writes to the local book and nothing else. This load brings the rows into the
        // store, which then publishes them.
        run(invoicesProvider().loadInvoices());
    }
    // The bill in the shop's book, where the figures are read from.
    static void keep(InvoiceModel bill)
    {
        // The bill is taken by value because it is stamped here with the active business, while
        // the caller's copy stays as it was.
        bill.businessId = run(BusinessService::instance().getActiveBusinessId());
        // A failed ASSERT leaves this helper and marks the test as failed, but the calling test
        // carries on with its next line.
        ASSERT_TRUE(run(OfflineRepository::instance().upsertLocal("invoices", bill.id, bill.toJson().toVariantMap())));
    }
    // The one flag goes to both constructor arguments, so these tests see the page either with its
    // bar and bottom strip or without the two. The page has been read once by the time this
    // returns.
    void open(int width = 1366, int height = 768, bool appBar = true)
    {
        screen = std::make_unique<BillBookScreen>(appBar, appBar);
        screen->resize(width, height);
        screen->show();
        read();
    }
    // Waits for the page asked for (and the cashiers) to be read from the book.
    void read() const { readBy(*screen); }
    // Static, and given the book, so it also serves pages the fixture doesn't own, such as the one
    // inside the counter's tab. reading() is also true while typed text waits to be asked, so
    // calling this right after a keystroke waits for the delayed query too. The last settle() lets
    // the widgets take up the result.
    static void readBy(const BillBookScreen& book)
    {
        settle();
        EXPECT_TRUE(waitUntil([&book] { return !book.reading(); })) << "the page is read";
        settle();
    }
    QStringList listed() const
    {
        QStringList out;
        // data() without a role asks for the display role, which holds the bill number here.
        for (int row = 0; row < screen->listModel()->rowCount(); ++row)
            out << screen->listModel()->index(row).data().toString();
        return out;
    }
    template <typename T = QWidget>
    T* named(const char* name) const
    {
        // Gives null when no child has both this name and this type. Tests that use the result at
        // once therefore rely on the widget being there.
        return screen->findChild<T*>(QLatin1String(name));
    }
    // Picks the item as the keyboard does: from the first, one step down at a time.
    static void choose(QComboBox* box, const QString& text)
    {
        // Key presses make a combo box emit its activated signal, which setCurrentIndex() does
        // not, so the page is driven as a user drives it. The walk passes through the items before
        // the wanted one, selecting them on the way, so the caller has to read() before checking
        // the list. The count bound ends the loop when the text is missing, and the assertion then
        // reports it.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentText() != text; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentText(), text);
    }
    QString symbol() const { return currencyProvider().state().symbol(); }

    QDateTime now;
    InvoicesState m_bills;
    QVariantMap m_session;
};

TEST_F(BillBookScreenTest, TheCardsFollowTheStoresOrderWithTheirTexts)
{
    holdShopBills();
    open();
    ASSERT_EQ(screen->shown(), BillBookScreen::Shown::bills);
    EXPECT_EQ(listed(), (QStringList{"INV-0104", "INV-0103", "INV-0102", "INV-0050"}));
    BillBookListModel* m = screen->listModel();
    struct Card {
        int row;
        QString amount;
        QString status;
        bool paid;
    } const cards[] = {
        {0, symbol() + " 1234", "paid", true},
        {1, symbol() + " 99", "unpaid", false},
        {2, symbol() + " 500", "partial", false},
    };
    // Amounts are cut, not rounded: 99.60 shows as 99, not 100. A partly paid bill has its own
    // status text, but its paid role is false just like an unpaid bill's.
    for (const Card& c : cards) {
        const QModelIndex i = m->index(c.row);
        EXPECT_EQ(i.data(BillBookListModel::AmountRole).toString(), c.amount) << "row " << c.row << ": whole units cut toward zero";
        EXPECT_EQ(i.data(BillBookListModel::StatusRole).toString(), c.status) << "row " << c.row;
        EXPECT_EQ(i.data(BillBookListModel::PaidRole).toBool(), c.paid) << "row " << c.row;
    }
    // The time is shown in local time with English month names, so the expected text is built with
    // a fixed English locale and doesn't follow the machine's own.
    EXPECT_EQ(m->index(0).data(BillBookListModel::TimeRole).toString(),
              QLocale(QLocale::English).toString(now.addSecs(-60).toLocalTime(), "dd MMM yyyy \u2022 hh:mm AP"));
    // The month's sales leave last year's bill out; 1834.50 shows as 1834.
    EXPECT_EQ(named<QLabel>("billBookMonthTotal")->text(), symbol() + " 1834");
    // One view paints every card; the first ones sit in sight, one under the other.
    QListView* list = screen->list();
    EXPECT_TRUE(list->isVisible());
    const QRect first = list->visualRect(m->index(0));
    const QRect second = list->visualRect(m->index(1));
    EXPECT_TRUE(list->viewport()->rect().contains(first));
    // QRect::bottom() is top + height - 1, the last pixel row inside the rectangle. Adding 1 gives
    // the first row below it, so the cards touch without a gap or an overlap.
    EXPECT_EQ(second.top(), first.bottom() + 1);
    EXPECT_TRUE(screen->findChildren<QLabel*>().size() < 40) << "no widget per card";
}

// The delegate paints one card onto a device that records text runs and their boxes, so positions
// are compared as numbers and not as pixels. The page is opened anew for each direction, after the
// application's direction is set, so that its widgets are built with it.
TEST_F(BillBookScreenTest, ACardPaintsItsNumberTimeTotalAndStatusApartOnTheirSides)
{
    holdShopBills();
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const bool rtl = direction == Qt::RightToLeft;
        qApp->setLayoutDirection(direction);
        open(400, 800);
        QListView* list = screen->list();
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualRect(screen->listModel()->index(0));
        // Moved to the origin because the recording page is just as large as one card. At its
        // place in the list, a card further down would be painted outside it.
        option.rect.moveTo(0, 0);
        // Replaces the state flags initFrom() copied from the viewport, so focus or a mouse over
        // the list can't change what is painted.
        option.state = QStyle::State_Enabled;
        DrawnTextPage page(option.rect.size());
        {
            QPainter painter(&page);
            // As on the list's viewport, whose painter takes the widget's direction.
            painter.setLayoutDirection(list->viewport()->layoutDirection());
            list->itemDelegate()->paint(&painter, option, screen->listModel()->index(0));
        }
        const QString side = rtl ? "right-to-left" : "left-to-right";
        EXPECT_EQ(textOverlapFaults(page, QRectF(option.rect)), QStringList{}) << side.toStdString();
        const QList<DrawnRun> number = page.runsWith("INV-0104");
        const QList<DrawnRun> amount = page.runsWith("1234");
        // The model's status role gives "paid" in small letters; the capitals are added when the
        // card is painted.
        const QList<DrawnRun> pill = page.runsWith("PAID");
        ASSERT_EQ(number.size(), 1) << side.toStdString();
        ASSERT_EQ(amount.size(), 1) << side.toStdString();
        ASSERT_EQ(pill.size(), 1) << side.toStdString();
        EXPECT_FALSE(page.runsWith(symbol()).isEmpty());
        EXPECT_FALSE(number[0].box.intersects(amount[0].box)) << side.toStdString();
        if (rtl)
            EXPECT_GT(number[0].box.left(), amount[0].box.right()) << "the number leads on the right";
        else
            EXPECT_LT(number[0].box.right(), amount[0].box.left()) << "the number leads on the left";
        EXPECT_GT(pill[0].box.top(), amount[0].box.top()) << side.toStdString() << ": the pill under the total";
        screen.reset();
    }
    // The layout direction belongs to the application and outlives the page, so it is set back for
    // the tests that follow.
    qApp->setLayoutDirection(Qt::LeftToRight);
}

TEST_F(BillBookScreenTest, ACardOfABillReportedToFbrNamesTheCounterThatReportedIt)
{
    InvoiceModel reported = shopBill("INV-0201", 800, InvoiceStatus::paid, QStringLiteral("Bilal"), now.addSecs(-60));
    reported.invoiceMode = InvoiceMode::fbr;
    reported.fbrStatus = QStringLiteral("accepted");
    reported.fbrInvoiceNumber = QStringLiteral("IRN-100482-0201");
    reported.fbrReportedBy = QStringLiteral("Front Counter");
    // The copy needs its own id, or storing it would overwrite the first bill. It is dated a
    // minute earlier to land in row 1. It still carries "Front Counter" as its reporter, so the
    // empty role checked below comes from the bill's pending status and not from a missing name.
    InvoiceModel waiting = reported;
    waiting.id = QStringLiteral("bill-INV-0200");
    waiting.invoiceNumber = QStringLiteral("INV-0200");
    waiting.fbrStatus = QStringLiteral("pending_upload");
    waiting.fbrInvoiceNumber.reset();
    waiting.createdAt = reported.createdAt.addSecs(-60);
    keep(reported);
    keep(waiting);
    run(invoicesProvider().loadInvoices());
    // A phone's card has room for the name with a short word; a shop PC's for the whole sentence.
    const struct {
        int width;
        const char* words;
    } screens[] = {{400, "FBR"}, {1366, "Reported to FBR by"}};
    for (const auto& shown : screens)
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            const std::string side = std::to_string(shown.width) + (direction == Qt::RightToLeft ? " right-to-left" : " left-to-right");
            qApp->setLayoutDirection(direction);
            open(shown.width, 800);
            QListView* list = screen->list();
            EXPECT_EQ(screen->listModel()->index(0).data(BillBookListModel::FbrReporterRole).toString(), "Front Counter") << side;
            EXPECT_EQ(screen->listModel()->index(1).data(BillBookListModel::FbrReporterRole).toString(), "") << side;
            // Paints the card of one row and hands back the recorded page. The painter is ended by
            // hand because the page is examined and returned while the painter is still in scope.
            // The checks inside are EXPECTs, since an ASSERT can't be used in a function that
            // returns a value.
            const auto painted = [&](int row) {
                QStyleOptionViewItem option;
                option.initFrom(list->viewport());
                option.rect = list->visualRect(screen->listModel()->index(row));
                option.rect.moveTo(0, 0);
                option.state = QStyle::State_Enabled;
                auto page = std::make_unique<DrawnTextPage>(option.rect.size());
                QPainter painter(page.get());
                painter.setLayoutDirection(list->viewport()->layoutDirection());
                list->itemDelegate()->paint(&painter, option, screen->listModel()->index(row));
                painter.end();
                EXPECT_EQ(textOverlapFaults(*page, QRectF(option.rect)), QStringList{}) << side << " row " << row;
                return page;
            };
            const auto card = painted(0);
            const QList<DrawnRun> words = card->runsWith(shown.words);
            const QList<DrawnRun> name = card->runsWith("Front Counter");
            const QList<DrawnRun> number = card->runsWith("INV-0201");
            ASSERT_EQ(words.size(), 1) << side;
            ASSERT_EQ(name.size(), 1) << side << ": the whole name";
            ASSERT_EQ(number.size(), 1) << side;
            EXPECT_GT(words[0].box.top(), number[0].box.bottom()) << side << ": under the number and its time";
            EXPECT_TRUE(painted(1)->runsWith("FBR").isEmpty()) << side << ": a waiting bill names no one";
            screen.reset();
        }
    qApp->setLayoutDirection(Qt::LeftToRight);
}

TEST_F(BillBookScreenTest, TheSearchStatusAndCashierNarrowTheList)
{
    holdShopBills();
    open();
    auto* search = named<QLineEdit>("billBookSearch");
    EXPECT_EQ(search->placeholderText(), "Search or scan bill#, slip QR, customer...");
    // The leading # and the letter case don't count: "#inv-010" finds INV-0104, INV-0103 and
    // INV-0102, while INV-0050 doesn't contain it. searchText() still gives the text as typed,
    // with its #.
    QTest::keyClicks(search, "#inv-010");
    read();
    EXPECT_EQ(listed(), (QStringList{"INV-0104", "INV-0103", "INV-0102"}));
    EXPECT_EQ(screen->searchText(), "#inv-010");
    search->clear();
    // The search compares with the rounded total, although the card shows the cut one: 99.60 is
    // found as 100 but reads 99. No bill number in the book contains "100", so the match can come
    // from the amount alone.
    QTest::keyClicks(search, "100");
    read();
    EXPECT_EQ(listed(), QStringList{"INV-0103"}) << "99.60 is found as 100";
    search->clear();
    QTest::keyClicks(search, "nobody");
    read();
    EXPECT_EQ(screen->shown(), BillBookScreen::Shown::noMatch);
    EXPECT_TRUE(named<QLabel>("billBookNoMatchText")->isVisible());
    EXPECT_EQ(named<QLabel>("billBookNoMatchText")->text(), "No bills match your search.");
    search->clear();
    read();

    auto* status = named<QComboBox>("billBookStatus");
    // The three items are All, Paid and Unpaid. A partial bill has no item of its own and is left
    // out under Unpaid as well as under Paid.
    EXPECT_EQ(status->count(), 3);
    choose(status, "Unpaid");
    read();
    EXPECT_EQ(listed(), QStringList{"INV-0103"});
    choose(status, "Paid");
    read();
    EXPECT_EQ(listed(), (QStringList{"INV-0104", "INV-0050"})) << "the partly paid bill only under All";
    choose(status, "All");
    read();
    EXPECT_EQ(listed().size(), 4);

    auto* cashier = named<QComboBox>("billBookCashier");
    ASSERT_TRUE(cashier->isVisible());
    EXPECT_FALSE(named("billBookMyBills")->isVisible());
    QStringList items;
    for (int i = 0; i < cashier->count(); ++i)
        items << cashier->itemText(i);
    EXPECT_EQ(items, (QStringList{"All Cashiers", "Owner / Main Counter", "Bilal", "Counter 2"})) << "one item for every spelling";
    choose(cashier, "Counter 2");
    read();
    EXPECT_EQ(listed(), (QStringList{"INV-0102", "INV-0050"})) << "names match in any letter case";
    // This item stands for bills without a cashier name, which here is INV-0103.
    choose(cashier, "Owner / Main Counter");
    read();
    EXPECT_EQ(listed(), QStringList{"INV-0103"});
    // INV-0104 exists but is Bilal's, so with the owner's item still chosen the search finds
    // nothing.
    QTest::keyClicks(search, "0104");
    read();
    EXPECT_EQ(screen->shown(), BillBookScreen::Shown::noMatch) << "the filters hold together";
}

TEST_F(BillBookScreenTest, AScanNarrowsTheListAndLeavesTheBoxAlone)
{
    holdShopBills();
    open();
    auto* search = named<QLineEdit>("billBookSearch");
    QTest::keyClicks(search, "inv");
    // A scanned text takes the place of the typed one in the query. "inv" alone would match all
    // four bills, so a single row shows that the scan is what was asked.
    screen->setScanSearch("INV-0050");
    read();
    EXPECT_EQ(listed(), QStringList{"INV-0050"});
    EXPECT_EQ(search->text(), "inv") << "the box keeps its own text";
    EXPECT_EQ(screen->searchText(), "INV-0050");
}

TEST_F(BillBookScreenTest, ANewListIsShownAsTheStorePublishesIt)
{
    holdShopBills();
    open();
    // The search is chosen to match none of the four bills but to match INV-0200, which is added
    // next. The page has to go from no match to one row without the search being touched.
    QTest::keyClicks(named<QLineEdit>("billBookSearch"), "inv-02");
    read();
    EXPECT_EQ(screen->shown(), BillBookScreen::Shown::noMatch);
    QList<InvoiceModel> more = test::localBills();
    more.prepend(shopBill("INV-0200", 80, InvoiceStatus::paid, std::nullopt, now));
    keep(more.first());
    run(invoicesProvider().loadInvoices());
    read();
    EXPECT_EQ(listed(), QStringList{"INV-0200"}) << "the search runs over the new list";
    // Waited for separately, because read() covers the page and the cashiers but not the month
    // total. The new sum is 1834.50 + 80 = 1914.50, cut to 1914.
    EXPECT_TRUE(waitUntil([this] { return named<QLabel>("billBookMonthTotal")->text() == symbol() + " 1914"; }))
        << "the month is read again from the book";
}

TEST_F(BillBookScreenTest, ASearchTypedQuicklyAsksTheBookOnceForItsLastText)
{
    holdShopBills();
    open();
    int asked = 0;
    // Counts the changes that leave the page store loading, which stands for one question put to
    // the book. The arrival of the answer is a change too, but it is no longer loading and isn't
    // counted.
    QObject::connect(&screen->pageStore(), &Notifier::changed, screen.get(), [this, &asked] {
        if (screen->pageStore().state().isLoading())
            ++asked;
    });
    auto* search = named<QLineEdit>("billBookSearch");
    // setText() reports a change of text each time, but no events are processed between the calls,
    // so a delay timer can't fire inside the loop. All six texts fall within one pause.
    for (const char* typed : {"i", "in", "inv", "inv-", "inv-0", "inv-0104"})
        search->setText(QLatin1String(typed));
    EXPECT_EQ(asked, 0) << "a keystroke asked the book before the typing paused";
    EXPECT_TRUE(screen->reading()) << "the typed text waits to be asked";
    read();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(screen->pageStore().query().search, "inv-0104") << "the newest text is the one asked";
    EXPECT_EQ(listed(), QStringList{"INV-0104"});
}

TEST_F(BillBookScreenTest, TheSameBillsReadAgainLeaveTheListWhereItIs)
{
    holdShopBills();
    open();
    BillBookListModel* m = screen->listModel();
    int resets = 0;
    int repaints = 0;
    // A model reset makes a view drop its scroll position and selection, while dataChanged just
    // repaints the rows named. The two are counted apart to tell whether a new reading replaced
    // the list or updated it in place.
    QObject::connect(m, &QAbstractItemModel::modelReset, m, [&resets] { ++resets; });
    QObject::connect(m, &QAbstractItemModel::dataChanged, m, [&repaints] { ++repaints; });
    screen->pageStore().invalidate();
    read();
    EXPECT_EQ(resets, 0) << "the same rows came back and the list was reset";
    EXPECT_EQ(repaints, 0) << "nothing changed, nothing to repaint";

    // A bill changed in place repaints where it stands.
    InvoiceModel paid = test::localBill("bill-INV-0103").value_or(InvoiceModel{});
    ASSERT_FALSE(paid.id.isEmpty());
    paid.status = InvoiceStatus::paid;
    // Written to the book without loading the bill store, so it is the invalidate() below that
    // makes the page notice. The status changes but the order doesn't, which is why one repaint of
    // row 1 is expected and no reset.
    keep(paid);
    screen->pageStore().invalidate();
    read();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(m->index(1).data(BillBookListModel::StatusRole).toString(), "paid");
}

TEST_F(BillBookScreenTest, APullOfBillsReadsThePageAndTheCashiersOnce)
{
    holdShopBills();
    open();
    // The stores count their reads from the time they are made, so the counts so far are noted and
    // the differences compared.
    const int pages = screen->pageStore().reads();
    const int cashiers = screen->cashierStore().reads();
    // A bill another counter sold, merged as a pull merges it; the engine then tells of the bill
    // rows of the business it watches, and the bill store says they changed.
    keep(shopBill("INV-0105", 80, InvoiceStatus::paid, QStringLiteral("Sana"), now));
    // The row has to be in the book before this signal, because the listeners answer it by reading
    // the book. Both the engine and the bill store tell of the same change, and the two notices
    // must end in one read for each store.
    emit SyncEngine::instance().rowsPulled(SyncEngine::instance().watchedBusiness(), {InvoiceNotifier::kTable});
    read();
    EXPECT_EQ(listed().value(0), "INV-0105");
    EXPECT_TRUE(named<QComboBox>("billBookCashier")->findText("Sana") >= 0);
    EXPECT_EQ(screen->pageStore().reads() - pages, 1) << "the page read again more than once for one pull";
    EXPECT_EQ(screen->cashierStore().reads() - cashiers, 1) << "the cashiers read again more than once for one pull";
}

TEST_F(BillBookScreenTest, LoadingEmptyAndErrorStatesWithRetry)
{
    open();
    EXPECT_EQ(screen->shown(), BillBookScreen::Shown::noBills);
    EXPECT_EQ(named<QLabel>("billBookNoBillsText")->text(), "No bills logged yet.");
    EXPECT_TRUE(named<QLabel>("billBookNoBillsText")->isVisible());
    EXPECT_EQ(named<QLabel>("billBookMonthTotal")->text(), symbol() + " 0");

    BillBookPageNotifier& page = screen->pageStore();
    // A default state holds neither an answer nor an error, and the page shows that as loading,
    // not as an empty book.
    page.setState({});
    settle();
    EXPECT_EQ(screen->shown(), BillBookScreen::Shown::loading) << "nothing read yet";
    EXPECT_TRUE(named<QLabel>("billBookLoadingText")->isVisible());

    QueryState<BillBookPage> failed;
    failed.status = QueryState<BillBookPage>::Status::error;
    failed.error = QStringLiteral("offline");
    page.setState(failed);
    settle();
    EXPECT_EQ(screen->shown(), BillBookScreen::Shown::error);
    EXPECT_EQ(named<QLabel>("billBookErrorTitle")->text(), "Error loading bills");
    EXPECT_EQ(named<QLabel>("billBookErrorText")->text(), "Please check your connection and try again.");
    auto* retry = named<QPushButton>("billBookRetry");
    ASSERT_TRUE(retry && retry->isVisible());
    // The bills are stored before the click so that the read Retry starts has four rows to find.
    holdShopBills();
    retry->click();
    read();
    EXPECT_EQ(screen->shown(), BillBookScreen::Shown::bills) << "Retry reads the book again";
    EXPECT_EQ(listed().size(), 4);
}

TEST_F(BillBookScreenTest, ACashierDeviceListsItsOwnBillsUnderMyBills)
{
    open(400, 800);
    // The page's frame reads the device's session as it opens; the cashier's is in place after.
    DeviceSessionService::instance().setSession(
        {{"role", "cashier"}, {"permission_level", 5}, {"device_name", " Counter 2 "}, {"is_active", true}});
    ASSERT_TRUE(DeviceSessionService::instance().isCashier());
    holdShopBills();
    read();
    // The device name " Counter 2 " is matched without its outer spaces and in any letter case, so
    // it finds the bills of "Counter 2" and of "COUNTER 2". The bill without a cashier and Bilal's
    // stay out.
    EXPECT_EQ(listed(), (QStringList{"INV-0102", "INV-0050"}));
    EXPECT_TRUE(named("billBookMyBills")->isVisible());
    EXPECT_EQ(named<QLabel>("billBookMyBillsText")->text(), "My Bills");
    EXPECT_FALSE(named("billBookCashier")->isVisible());
    EXPECT_EQ(named<QLabel>("billBookMonthTotal")->text(), symbol() + " 1834") << "the month total covers every bill";
    EXPECT_FALSE(named("billBookBarReport")->isVisible()) << "the shop's report is the owner's";
}

TEST_F(BillBookScreenTest, TheCountersBillsTabIsTheBookWithoutBarAndStrip)
{
    holdShopBills();
    auto counter = std::make_unique<POSBillingScreen>();
    counter->resize(400, 800);
    counter->show();
    settle();
    counter->tabs()->setCurrentIndex(1);
    settle();
    auto* book = counter->findChild<BillBookScreen*>();
    ASSERT_TRUE(book && book->isVisible());
    readBy(*book);
    // Looked up by name and expected to be missing: in the tab the bar and the strip aren't built
    // at all, which is stricter than being hidden.
    EXPECT_FALSE(book->findChild<AppBar*>("billBookAppBar"));
    EXPECT_FALSE(book->findChild<QWidget*>("billBookBottomStrip"));
    auto* report = book->findChild<QToolButton*>("billBookRowReport");
    ASSERT_TRUE(report && report->isVisible()) << "the report sits at the end of the filter row";
    EXPECT_EQ(report->toolTip(), "Download PDF Report");
    auto* create = book->findChild<QPushButton*>("billBookCreateNewBill");
    ASSERT_TRUE(create && create->isVisible());
    EXPECT_TRUE(create->text().endsWith("CREATE NEW BILL"));
    EXPECT_EQ(book->shown(), BillBookScreen::Shown::bills);
    create->click();
    ASSERT_TRUE(waitUntil([] { return routerProvider().location() == "/create_new_bill"; }));
    // The counter stands on its own and not inside a RouterView, so the change of route leaves it
    // open and its layout can still be checked.
    expectSoundLayout("bill_book_counter_tab", *counter);
}

TEST_F(BillBookScreenTest, TheBottomStripAndTheBarLeadOn)
{
    registerPages();
    holdShopBills();
    RouterView view(routerProvider());
    view.resize(400, 800);
    view.show();
    struct Case {
        const char* button;
        const char* route;
    } const cases[] = {{"billBookNav_CASH", "/cash_book"}, {"billBookNav_STOCK", "/inventory"},
                       {"billBookNav_STAFF", "/staff_book"}, {"billBookNav_EXPENSE", "/expense_book"}};
    for (const Case& c : cases) {
        // The previous click led away from the page, so each round goes back first and looks the
        // page up again in the view. A pointer kept from the round before might belong to a page
        // already gone.
        routerProvider().go("/bill_book");
        settle();
        auto* book = qobject_cast<BillBookScreen*>(view.currentPage());
        ASSERT_TRUE(book) << c.button;
        auto* button = book->findChild<QToolButton*>(c.button);
        ASSERT_TRUE(button && button->isVisible()) << c.button;
        button->click();
        ASSERT_TRUE(waitUntil([&] { return routerProvider().location() == QLatin1String(c.route); })) << c.button;
    }
    routerProvider().go("/bill_book");
    settle();
    auto* book = qobject_cast<BillBookScreen*>(view.currentPage());
    ASSERT_TRUE(book);
    book->findChild<QToolButton*>("billBookNav_BILL")->click();
    settle();
    EXPECT_EQ(routerProvider().location(), "/bill_book") << "BILL is this page";
    EXPECT_EQ(book->findChild<AppBar*>("billBookAppBar")->titleLabel()->text(), "Bill Book");
    EXPECT_EQ(book->findChild<QToolButton*>("billBookBarScan")->toolTip(), "Scan Slip QR / Barcode");
    EXPECT_EQ(book->findChild<QToolButton*>("billBookBarReport")->toolTip(), "Download PDF Report");
    EXPECT_FALSE(book->findChild<QToolButton*>("billBookRowReport")) << "with the bar the report is in the bar";
    book->findChild<QPushButton*>("billBookCreateNewBill")->click();
    ASSERT_TRUE(waitUntil([] { return routerProvider().location() == "/create_new_bill"; }));
}

TEST_F(BillBookScreenTest, PicturesOnAPhoneAndAShopPcInEnglishAndUrdu)
{
    holdShopBills();
    // The newest bill was reported to FBR by the shop's front counter.
    QList<InvoiceModel> bills = test::localBills();
    bills[0].invoiceMode = InvoiceMode::fbr;
    bills[0].fbrStatus = QStringLiteral("accepted");
    bills[0].fbrReportedBy = QStringLiteral("Front Counter");
    keep(bills[0]);
    run(invoicesProvider().loadInvoices());
    auto build = [] { return new BillBookScreen(true, true); };
    // Called with the page to be pictured, so the picture is taken once its bills are read and not
    // while it is loading. The cast holds because both builders used here create a BillBookScreen.
    const auto readIn = [](QWidget& page) -> QWidget* {
        readBy(static_cast<BillBookScreen&>(page));
        return nullptr;
    };
    renderLooks("bill_book", build, readIn, kWindowLooks);
    // Without its bar and strip the page is pictured in the first look alone; the Urdu pictures
    // below take the second and the fourth.
    renderLooks("bill_book_tab", [] { return new BillBookScreen(false, false); }, readIn, std::span(kWindowLooks).subspan(0, 1));
    chooseLanguage("ur");
    renderLooks("bill_book_urdu", build, readIn, std::span(kWindowLooks).subspan(1, 1));
    renderLooks("bill_book_urdu", build, readIn, std::span(kWindowLooks).subspan(3, 1));
    // build() returns a bare pointer, so the unique_ptr takes over the page. It is built after the
    // language was chosen, and read before its texts are gathered so that the filled list is what
    // gets checked.
    std::unique_ptr<QWidget> urdu(build());
    urdu->resize(1366, 768);
    urdu->show();
    readBy(static_cast<BillBookScreen&>(*urdu));
    EXPECT_EQ(englishTextsShown(urdu.get()), QStringList{}) << "every text of the page speaks Urdu";
    // The page is closed before the language goes back to English, which later tests expect in the
    // texts they compare.
    urdu.reset();
    chooseLanguage("en");
}

} // namespace
} // namespace tv
