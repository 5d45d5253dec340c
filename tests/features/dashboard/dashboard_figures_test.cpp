// The home's own figures: the month's purchases and expenses from a small fixture, a sale made
// through the bill store counted once in the chart, and the figures read in two halves side by
// side, again after a store's write, with an overtaken answer dropped.
#include "core/services/app_reset_service.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/side_reader.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/providers/device_permission_notifier.h"
#include "features/dashboard/data/home_figures_rows.h"
#include "features/dashboard/services/dashboard_chart_helper.h"
#include "features/dashboard/services/dashboard_figures_calculator.h"
#include "features/dashboard/state/home_figures_notifier.h"

#include "features/cashbook/models/cash_entry_model.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/expenses/models/expense_entry_model.h"
#include "features/ledger/models/transaction_model.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

#include "core/utils/clock.h"
#include "features/dashboard/dashboard_fixed_zone.h"
#include "support/fake_clock.h"
#include "support/local_bills.h"
#include "support/money_printer.h"
#include "support/test_app.h"
#include "support/products_listed.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSemaphore>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace tv::dashboard_figures_test {
namespace {

using test::rs;

QDateTime local(int y, int m, int d, int h = 10, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::LocalTime);
}

TransactionModel entry(QString id, TransactionSubType sub, qint64 rupees, QDateTime at, std::optional<QString> supplier = {},
                       std::optional<QString> customer = {})
{
    TransactionModel t;
    t.id = std::move(id);
    t.subType = sub;
    t.type = typeOf(sub);
    t.amount = rs(rupees);
    t.transactionDate = at;
    t.supplierId = std::move(supplier);
    t.customerId = std::move(customer);
    return t;
}

CashEntryModel cash(QString id, CashDirection dir, qint64 rupees, QDateTime at, std::optional<QString> category)
{
    CashEntryModel c;
    c.id = std::move(id);
    c.direction = dir;
    c.amount = rs(rupees);
    c.entryDate = at;
    c.category = std::move(category);
    return c;
}

ExpenseEntryModel expense(qint64 rupees, QDateTime at)
{
    ExpenseEntryModel e;
    e.id = QStringLiteral("x%1").arg(rupees);
    e.amount = rs(rupees);
    e.expenseDate = at;
    return e;
}

TEST(DashboardFiguresTest, TheMonthsPurchasesAndExpenses)
{
    test::DashboardFixedZone zone("PKT-5");
    const QDateTime now = local(2026, 12, 17, 15, 0);
    const QString supplier = QStringLiteral("s1");
    const QList<TransactionModel> ledger{
        // Goods got from a supplier: what the business owes them goes up.
        entry("got", TransactionSubType::creditEntry, 900, local(2026, 12, 3), supplier),
        entry("last-month", TransactionSubType::creditEntry, 100, local(2026, 11, 30, 23, 59, 59, 999), supplier),
        // Paying the supplier is no purchase, nor is its cash-book copy.
        entry("paid", TransactionSubType::debitEntry, 300, local(2026, 12, 4), supplier),
        // A customer's credit entry is a sale.
        entry("sold", TransactionSubType::creditEntry, 500, local(2026, 12, 4), {}, QStringLiteral("c1")),
    };
    const QList<CashEntryModel> cashBook{
        cash("bought", CashDirection::cashOut, 200, local(2026, 12, 5), "Purchase"),
        cash("paid", CashDirection::cashOut, 300, local(2026, 12, 4), "Purchase"),
        cash("in", CashDirection::cashIn, 40, local(2026, 12, 5), "Purchase"),
        cash("first", CashDirection::cashOut, 10, local(2026, 12, 1, 0, 0), " purchase "),
        cash("next-year", CashDirection::cashOut, 10, local(2027, 1, 1, 0, 0), "Purchase"),
        cash("spent", CashDirection::cashOut, 70, local(2026, 12, 5), "Expense"),
    };
    EXPECT_EQ(dashboard_figures::monthPurchases(ledger, cashBook, now), rs(900 + 200 + 10));

    const QList<ExpenseEntryModel> expenses{
        expense(50, local(2026, 12, 17)), expense(70, local(2026, 12, 1, 0, 0)), expense(30, local(2026, 11, 30, 23, 59, 59, 999)),
        // 19:00 UTC on the 30th is midnight of the 1st here.
        expense(20, QDateTime(QDate(2026, 11, 30), QTime(19, 0), Qt::UTC))};
    EXPECT_EQ(dashboard_figures::monthExpenses(expenses, now), rs(50 + 70 + 20));

}

class DashboardFiguresStoreTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        ASSERT_TRUE(test::waitUntil([] {
            return test::productsListed() && invoicesProvider().state().loaded() && !customersProvider().state().isLoading();
        }));
        ProductModel p = ProductNotifier::draft();
        p.name = QStringLiteral("Chai");
        p.stockQuantity = 100;
        ASSERT_TRUE(test::run(productsProvider().addProduct(p)));
        chai = productsProvider().state().list().first().id;
    }

    NewSale sale(double quantity)
    {
        NewSale s;
        SaleLine l;
        l.productId = chai;
        l.productName = QStringLiteral("Chai");
        l.quantity = quantity;
        l.unitPrice = rs(50);
        s.items = {l};
        s.totalAmount = s.subtotal = s.paidAmount = l.lineTotal();
        return s;
    }
    bool create(NewSale s) { return test::run(invoicesProvider().createInvoice(std::move(s))); }
    QString business() { return test::run(BusinessService::instance().getActiveBusinessId()); }

    QString chai;
};

// The sale's voucher writes the cash taken into the cash book under "Sales" and a credit sale
// into the customer's ledger as a credit entry; the chart counts each sale once, as its bill,
// even under a bill number that carries no "INV-".
TEST_F(DashboardFiguresStoreTest, ASaleMadeAtTheCounterCountsOnceInTheChart)
{
    ASSERT_TRUE(create(sale(3)));
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223"})));
    const QString ali = *customersProvider().state().listOrEmpty().first().id;
    NewSale credit = sale(4);
    credit.billNumber = QStringLiteral("A-17");
    credit.customerId = ali;
    credit.paymentMethod = QStringLiteral("Credit");
    credit.status = QStringLiteral("unpaid");
    credit.paidAmount = Money();
    ASSERT_TRUE(create(credit));
    test::run(cashEntryProvider().loadEntries());
    test::run(transactionsProvider().loadTransactions());

    const QList<InvoiceModel> bills = test::localBills();
    const QList<CashEntryModel> cashBook = cashEntryProvider().state().entries;
    const QList<TransactionModel> ledger = transactionsProvider().state().entries;
    ASSERT_EQ(bills.size(), 2);
    // The copies are there to be left out.
    const auto cashSale = std::find_if(cashBook.begin(), cashBook.end(), [](const CashEntryModel& c) {
        return c.isCashIn() && c.category == QStringLiteral("Sales") && c.amount == rs(150);
    });
    ASSERT_NE(cashSale, cashBook.end());
    const auto owed = std::find_if(ledger.begin(), ledger.end(), [&ali](const TransactionModel& t) {
        return t.subType == TransactionSubType::creditEntry && t.customerId == ali && t.amount == rs(200);
    });
    ASSERT_NE(owed, ledger.end());
    // Neither names its bill in words a phrase would catch: they are known by the bill they name.
    EXPECT_TRUE(std::any_of(bills.begin(), bills.end(), [](const InvoiceModel& b) { return b.invoiceNumber == QStringLiteral("A-17"); }));
    EXPECT_FALSE(owed->notes.value_or(QString()).contains(QStringLiteral("inv-"), Qt::CaseInsensitive)) << owed->notes->toStdString();
    EXPECT_FALSE(cashSale->description.value_or(QString()).contains(QStringLiteral("cash sale"), Qt::CaseInsensitive));

    const QDateTime now = Clock::instance().now();
    const DashboardChartSeries s = DashboardChartHelper::computeSalesOverviewSeries(bills, ledger, cashBook, DashboardChartHelper::kThisMonth, now);
    EXPECT_EQ(s.total, rs(150 + 200));

    // A bill deleted and put back from the recycle bin books its sale again, under a voucher
    // number of its own: still one sale.
    QList<RecycleBinNotifier::NewItem> binned;
    invoicesProvider().setRecycleBin([&binned](RecycleBinNotifier::NewItem item, const QString&) {
        binned.append(item);
        return LocalUnitOfWork{};
    });
    const InvoiceModel cashBill = *std::find_if(bills.begin(), bills.end(), [](const InvoiceModel& b) { return b.invoiceNumber != "A-17"; });
    ASSERT_TRUE(test::run(invoicesProvider().deleteInvoice(cashBill.id)));
    ASSERT_EQ(binned.size(), 1);
    ASSERT_TRUE(test::run(invoicesProvider().restoreInvoice(binned.first().originalData)));
    test::run(cashEntryProvider().loadEntries());
    test::run(transactionsProvider().loadTransactions());
    const QList<CashEntryModel> afterRestore = cashEntryProvider().state().entries;
    ASSERT_TRUE(std::any_of(afterRestore.begin(), afterRestore.end(), [](const CashEntryModel& c) {
        return c.description.value_or(QString()).contains(QStringLiteral("-R1"));
    })) << "the restored sale's cash is in the cash book again";
    EXPECT_EQ(DashboardChartHelper::computeSalesOverviewSeries(test::localBills(), transactionsProvider().state().entries,
                                                               afterRestore, DashboardChartHelper::kThisMonth, now)
                  .total,
              rs(150 + 200));

    // A sale of the cash book's own beside them still counts.
    QList<CashEntryModel> withOwn = cashBook;
    CashEntryModel own = cash("own", CashDirection::cashIn, 70, now, "Sales");
    withOwn.prepend(own);
    EXPECT_EQ(DashboardChartHelper::computeSalesOverviewSeries(bills, ledger, withOwn, DashboardChartHelper::kThisMonth, now).total,
              rs(150 + 200 + 70));
}

// Holds the reads on the worker until released.
struct WorkerGate {
    std::atomic<int> entered{0};
    std::atomic<QThread*> thread{nullptr};
    QSemaphore open;
    std::function<void()> hook()
    {
        return [this] {
            thread = QThread::currentThread();
            entered.fetch_add(1);
            open.acquire();
        };
    }
};

TEST_F(DashboardFiguresStoreTest, TheFiguresAreReadOnAWorkerAndFollowTheStoresAndThePeriod)
{
    WorkerGate gate;
    HomeFiguresNotifier figures(context().scope());
    figures.setBeforeRead(gate.hook());
    figures.invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return gate.entered >= 1; }));
    // Nothing read yet is no figure, not a zero.
    EXPECT_TRUE(figures.state().isLoading());
    EXPECT_FALSE(figures.state().value) << "no figure before the first read";
    gate.open.release(100);
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded(); }));
    EXPECT_NE(gate.thread.load(), QCoreApplication::instance()->thread());
    EXPECT_EQ(figures.state().value->period, DashboardChartHelper::kThisMonth);
    EXPECT_EQ(figures.state().value->series.labels.size(), 6);
    EXPECT_EQ(figures.state().value->todaySales, rs(0));

    // A sale through the bill store moves the chart, the month and the day.
    ASSERT_TRUE(create(sale(3)));
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded() && figures.state().value->todaySales == rs(150); }));
    EXPECT_EQ(figures.state().value->monthSales, rs(150));
    EXPECT_EQ(figures.state().value->series.total, rs(150));
    EXPECT_EQ(figures.state().value->yesterdaySales, rs(0));
    // A customer added through a store opened after the figures counts too.
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223"})));
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded() && figures.state().value->customers == 1; }));

    figures.setPeriod(DashboardChartHelper::kThisYear);
    EXPECT_EQ(figures.period(), DashboardChartHelper::kThisYear);
    // The month's figures stay shown while the year's are read.
    EXPECT_EQ(figures.state().value->period, DashboardChartHelper::kThisMonth);
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded() && figures.state().value->period == DashboardChartHelper::kThisYear; }));
    EXPECT_EQ(figures.state().value->series.labels.size(), 12);
    EXPECT_EQ(figures.state().value->series.total, rs(150));
    EXPECT_EQ(figures.state().value->monthSales, rs(150));
}

// The database worker has one thread: once a home has shown the figures, a store publishing
// while no home shows them (a book loading in blocks for its own screen) reads nothing on the
// worker; the next home reads what moved meanwhile.
TEST_F(DashboardFiguresStoreTest, WhileNoHomeShowsThemTheFiguresWaitForTheNextOne)
{
    HomeFiguresNotifier figures(context().scope());
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded(); }));
    figures.follow();
    figures.unfollow();
    int reads = 0;
    QObject::connect(&figures, &Notifier::changed, [&] { reads += figures.state().isLoading(); });
    test::run(customersProvider().loadCustomers());
    test::run(invoicesProvider().loadInvoices());
    test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(reads, 0) << "read while no home shows the figures";

    figures.follow();
    EXPECT_TRUE(test::waitUntil([&] { return reads == 1 && figures.state().loaded(); })) << "read once for what moved meanwhile";
    // Followed, a store's publication is read.
    test::run(customersProvider().loadCustomers());
    EXPECT_TRUE(test::waitUntil([&] { return reads == 2 && figures.state().loaded(); }));
}

// A cashier's counter never shows the home: the figures kept through the unlock read nothing
// for the counter's sales or the pulls, and a home that follows reads what moved meanwhile.
TEST_F(DashboardFiguresStoreTest, ACashiersCounterReadsNoFiguresNoHomeShows)
{
    DevicePermissionState cashier = devicePermissionProvider().state();
    cashier.isOwner = false;
    cashier.role = QStringLiteral("cashier");
    devicePermissionProvider().setState(cashier);
    HomeFiguresNotifier figures(context().scope());
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded(); }));
    int reads = 0;
    QObject::connect(&figures, &Notifier::changed, [&] { reads += figures.state().isLoading(); });
    test::run(customersProvider().loadCustomers());
    test::run(invoicesProvider().loadInvoices());
    AppResetService::instance().reloadShowing({QStringLiteral("invoices"), QStringLiteral("transactions")});
    test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(reads, 0) << "read for a home no one shows";
    figures.follow();
    EXPECT_TRUE(test::waitUntil([&] { return reads == 1 && figures.state().loaded(); })) << "read once for what moved meanwhile";
    figures.unfollow();
    devicePermissionProvider().resetToOwnerDefault();
}

TEST_F(DashboardFiguresStoreTest, AnAnswerOvertakenByANewerRequestIsDropped)
{
    WorkerGate gate;
    HomeFiguresNotifier figures(context().scope());
    figures.setBeforeRead(gate.hook());
    figures.invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return gate.entered >= 1; }));
    QStringList published;
    QObject::connect(&figures, &Notifier::changed, [&] {
        if (figures.state().value)
            published << figures.state().value->period;
    });
    // Asked while the first is out: the first one's figures, of the month, never show.
    figures.setPeriod(DashboardChartHelper::kLast7Days);
    gate.open.release(100);
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded(); }));
    EXPECT_EQ(figures.state().value->period, DashboardChartHelper::kLast7Days);
    EXPECT_EQ(figures.state().value->series.labels.size(), 7);
    EXPECT_FALSE(published.contains(DashboardChartHelper::kThisMonth)) << published.join(", ").toStdString();
}

TEST_F(DashboardFiguresStoreTest, ANotifierGoneBeforeItsAnswerLandsIsLeftAlone)
{
    WorkerGate gate;
    auto figures = std::make_unique<HomeFiguresNotifier>(context().scope());
    figures->setBeforeRead(gate.hook());
    figures->invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return gate.entered >= 1; }));
    figures.reset();
    gate.open.release(100);
    // The answers of the reads already asked for land on nothing; a store change afterwards
    // reaches no dead notifier either.
    test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
    const int entered = gate.entered;
    ASSERT_TRUE(create(sale(1)));
    test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(gate.entered.load(), entered);
}


// The figures' two halves run side by side, each on a thread of its own: the ledger's on the
// database worker, the sales' on the home's own reader. Neither is shown before the other is in;
// the one answer published is the books' whole read.
TEST_F(DashboardFiguresStoreTest, TheTwoHalvesAreReadSideBySideAndPublishedOnceBothAreIn)
{
    // A figure in each half: a cash sale (the chart, the day, the money received) and a customer.
    ASSERT_TRUE(create(sale(3)));
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223"})));
    const test::FakeClock clock(Clock::instance().now());
    HomeFiguresNotifier figures(context().scope());
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded(); }));

    struct Gate {
        std::atomic<int> ledger{0};
        std::atomic<int> sales{0};
        std::atomic<QThread*> ledgerThread{nullptr};
        std::atomic<QThread*> salesThread{nullptr};
        QSemaphore salesOpen;
    };
    // Outlives a read still held when the test ends.
    auto gate = std::make_shared<Gate>();
    figures.setBeforeHalf([gate](HomeFiguresNotifier::Half half) {
        if (half == HomeFiguresNotifier::Half::ledger) {
            gate->ledgerThread = QThread::currentThread();
            ++gate->ledger;
            return;
        }
        gate->salesThread = QThread::currentThread();
        ++gate->sales;
        gate->salesOpen.acquire();
    });
    QList<HomeFigures> published;
    QObject::connect(&figures, &Notifier::changed, [&] {
        if (figures.state().loaded())
            published << *figures.state().value;
    });
    figures.invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return gate->ledger == 1 && gate->sales == 1; })) << "the halves were not read side by side";
    EXPECT_NE(gate->ledgerThread.load(), gate->salesThread.load());
    // The worker has one thread: a job after the ledger's half runs once that half is done.
    test::run(DatabaseWorker::run(OfflineDatabase::instance(), [](SqliteConnection&) { return 0; }));
    test::settle();
    EXPECT_TRUE(figures.state().isLoading()) << "published with the sales half still out";
    EXPECT_TRUE(published.isEmpty());

    gate->salesOpen.release(100);
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded(); }));
    ASSERT_EQ(published.size(), 1);
    const HomeFigures whole =
        home_figures_rows::read(OfflineDatabase::instance().connection(), business(), DashboardChartHelper::kThisMonth, clock.now());
    EXPECT_TRUE(published.first() == whole);
    EXPECT_EQ(published.first().todaySales, rs(150));
    EXPECT_EQ(published.first().ledger.todayReceived, rs(150));
    EXPECT_EQ(published.first().customers, 1);
}

// A half that fails fails the read: its notice says why, and the figures shown before stay
// whole, never the other half's new figures beside the old ones of the half that failed.
TEST_F(DashboardFiguresStoreTest, AHalfThatFailsFailsTheReadAndLeavesNoHalfShown)
{
    for (const HomeFiguresNotifier::Half failing : {HomeFiguresNotifier::Half::ledger, HomeFiguresNotifier::Half::sales}) {
        SCOPED_TRACE(failing == HomeFiguresNotifier::Half::ledger ? "the ledger's half" : "the sales' half");
        HomeFiguresNotifier figures(context().scope());
        ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded(); }));
        const HomeFigures before = *figures.state().value;
        figures.setBeforeHalf([failing](HomeFiguresNotifier::Half half) {
            if (half == failing)
                throw SqliteError("disk I/O error");
        });
        QList<HomeFigures> shown;
        QObject::connect(&figures, &Notifier::changed, [&] {
            if (figures.state().value)
                shown << *figures.state().value;
        });
        // A sale moves both halves: the day's sales and the money received.
        ASSERT_TRUE(create(sale(1)));
        figures.invalidate();
        QString why;
        ASSERT_TRUE(test::waitUntil([&] {
            why = figures.state().error.value_or(QString());
            return figures.state().status == QueryState<HomeFigures>::Status::error;
        }));
        EXPECT_EQ(why, QStringLiteral("The home's figures could not be read: disk I/O error"));
        // The reads the sale's stores asked for fail the same way.
        test::settle();
        ASSERT_TRUE(test::waitUntil([&] { return !figures.state().isLoading(); }));
        for (const HomeFigures& f : shown)
            EXPECT_TRUE(f == before) << "figures other than those read before were shown";

        figures.setBeforeHalf({});
        figures.invalidate();
        ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded(); }));
        EXPECT_EQ(figures.state().value->todaySales, before.todaySales + rs(50));
        EXPECT_EQ(figures.state().value->ledger.todayReceived, before.ledger.todayReceived + rs(50));
    }
}

// The sales half's connection is the home's own: held while a home follows the figures, let go
// when none does, and closed before the window's connection at the end, a read still out let
// finish first. Closing after it would change the file behind the stamp the window's close
// took, and the next start would check every page of the file again.
TEST_F(DashboardFiguresStoreTest, TheSideConnectionIsHeldOnlyWhileAHomeFollowsAndClosedBeforeTheWindows)
{
    // A start that checked the file, so the next one checks only a file that changed since.
    restartApp();
    test::run(OfflineDatabase::instance().database());
    HomeFiguresNotifier& figures = homeFiguresProvider(context().scope());
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded(); }));
    EXPECT_TRUE(test::waitUntil([&] { return !figures.holdsSideConnection(); })) << "held for figures read ahead, no home shown";
    figures.follow();
    figures.invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded(); }));
    EXPECT_TRUE(figures.holdsSideConnection()) << "let go while a home follows";
    figures.unfollow();
    EXPECT_TRUE(test::waitUntil([&] { return !figures.holdsSideConnection(); })) << "held with no home shown";

    figures.follow();
    OfflineDatabase::instance().connection().run("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('c9', ?, 'Ali', '0300')",
                                                 {business()});
    auto held = std::make_shared<QSemaphore>();
    auto entered = std::make_shared<std::atomic<bool>>(false);
    figures.setBeforeHalf([held, entered](HomeFiguresNotifier::Half half) {
        if (half == HomeFiguresNotifier::Half::sales) {
            *entered = true;
            held->acquire();
        }
    });
    figures.invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return entered->load(); }));
    // The ledger's half is over too: only the home's own connection is in use at the end.
    test::run(DatabaseWorker::run(OfflineDatabase::instance(), [](SqliteConnection&) { return 0; }));
    std::thread letGo([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        held->release();
    });
    const int open = SideReader::connectionsOpen();
    restartApp();
    EXPECT_EQ(SideReader::connectionsOpen(), open - 1) << "the home's connection outlived the window's";
    letGo.join();
    test::run(OfflineDatabase::instance().database());
    EXPECT_EQ(OfflineDatabase::instance().fileChecksRun(), 0) << "the file changed after the window's connection closed";
}


// An unlock resets every store without a switch: figures that provably still hold (same
// business, same day, no write into the file since their read) come back at once with no read;
// anything else reads again, and until then no figure of before the reset shows.
TEST_F(DashboardFiguresStoreTest, AResetKeepsTheFiguresOnlyWhileNothingMovedSinceTheirRead)
{
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223"})));
    const QDateTime lastMinute(Clock::instance().now().date(), QTime(23, 59), Qt::LocalTime);
    test::FakeClock lateClock(lastMinute);
    const auto switchReset = [] { AppResetService::instance().resetAllProvidersForBusinessSwitch(); };
    const struct {
        const char* name;
        std::function<void()> between;
        qint64 customersAfter;
        bool kept;
        std::function<void()> reset;
        bool late = false;
    } cases[] = {
        {"nothing between", {}, 1, true, switchReset},
        {"the day turned", [&] { lateClock.advance(std::chrono::minutes(2)); }, 1, false, switchReset, true},
        {"a row written into the file behind the stores",
         [] { OfflineDatabase::instance().connection().exec("UPDATE customers SET _sync_status = 'pending_delete'"); }, 0, false, switchReset},
        {"another business active",
         [] { test::run(BusinessService::instance().setActiveBusinessId(QStringLiteral("7d6c1b8e-2f3a-4c5d-9e8f-0a1b2c3d4e5f"))); }, 0, false,
         switchReset},
        {"a sign-out", {}, 0, false, [] { AppResetService::instance().clearAllAppData(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.late)
            Clock::setInstance(&lateClock);
        WorkerGate gate;
        gate.open.release(1000);
        HomeFiguresNotifier figures(context().scope());
        figures.setBeforeRead(gate.hook());
        figures.invalidate();
        ASSERT_TRUE(test::waitUntil([&] { return gate.entered >= 1 && figures.state().loaded(); }));
        const int before = gate.entered;
        bool oldShown = false;
        QObject::connect(&figures, &Notifier::changed, [&] { oldShown |= !c.kept && figures.state().value && gate.entered == before; });
        if (c.between)
            c.between();
        c.reset();
        ASSERT_TRUE(test::waitUntil([&] { return figures.state().loaded(); }, std::chrono::seconds(15)));
        EXPECT_EQ(gate.entered > before, !c.kept) << "read again";
        EXPECT_FALSE(oldShown) << "a figure of before the reset shown while it did not hold";
        EXPECT_EQ(figures.state().value->customers, c.customersAfter);
        if (c.late)
            Clock::setInstance(nullptr);
    }
}

} // namespace
} // namespace tv::dashboard_figures_test
