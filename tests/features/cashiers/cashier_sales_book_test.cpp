// The bills the cashier reports count, read from a real file: the live bills of the active shop
// within a period, their nets as the bill's detail shows them, their lines, the texts they share,
// and the figures holder that reads them again on a change of the period, of the bill book or of
// the business, works out only what a change touches, one computation at a time, and never
// publishes figures begun before a later change.
#include "features/cashiers/services/cashier_sales_book.h"
#include "features/cashiers/state/cashier_allocation_notifier.h"
#include "features/cashiers/state/cashier_sales_figures.h"
#include "support/held_worker.h"
#include "support/local_bills.h"

#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/bill_book_relay.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/services/mirror_bill_cashier.h"
#include "support/held_gate.h"
#include "support/test_app.h"

#include <functional>
#include <map>
#include <mutex>

namespace tv {
namespace {

// Both the rows the fixture stores and the business it makes active use this id. The expected
// bills hold only while the two agree, because a bill under another business_id is left out of the
// read.
const QString kSalesShop = QStringLiteral("f0000000-0000-4000-8000-0000000000d7");

// The hour defaults to midnight, so a date alone marks the start of that local day, which is how
// the period cases write their day bounds.
QDateTime localAt(int y, int mo, int d, int h = 0) { return QDateTime(QDate(y, mo, d), QTime(h, 0), Qt::LocalTime); }

// Ali's bill of two lines (one named only by its product), a bill stored without its total, a
// return of Ali's bill, a bill whose returned line is already off its total, an older bill of
// Sana's, a deleted bill, another shop's bill and a bill whose paid amount is no number.
class CashierSalesBookTest : public test::AppTest {
protected:
    // Later tests depend on these exact amounts, stamps and names. Five bills can be read, S-1 to
    // S-5. S-6 is deleted, S-7 belongs to another shop and S-8 is counted as skipped. A bill added
    // here shifts the counts and nets expected throughout the tests below.
    void SetUp() override
    {
        AppTest::SetUp();
        // The reads that take context() are given no shop id, so the active business has to be set
        // before any of them starts.
        test::run(BusinessService::instance().setActiveBusinessId(kSalesShop));
        store("products", "p-milk", {{"business_id", kSalesShop}, {"name", "Milk 1L"}});
        bill("S-1", "2026-03-05T10:00:00.000", {{"total_amount", 500.0}, {"cashier_name", "Ali"}, {"cashier_slot", "Morning"}});
        line("S-1", "Tea", 2, 150, 300);
        line("S-1", " ", 1, 200, 200, "p-milk");
        // The trailing Z makes this the one stamp in UTC. With its total stored as zero, the net
        // has to come from the line and the bill's own adjustments: 300 - 20 discount + 10 tax =
        // 290.
        bill("S-2", "2026-03-05T09:00:00.000Z", {{"total_amount", 0.0}, {"discount", 20.0}, {"tax_amount", 10.0}, {"cashier_name", "Sana"}});
        line("S-2", "Rice", 3, 100, 300);
        // The return is a bill of its own with a negative total, tied to S-1 by
        // returned_from_invoice_id. It counts as one of Ali's three bills and brings his net down:
        // 500 - 200 + 400 = 700.
        bill("S-3", "2026-03-05T12:00:00.000", {{"total_amount", -200.0}, {"returned_from_invoice_id", "S-1"}, {"cashier_name", "Ali"}});
        bill("S-4", "2026-03-05T13:00:00.000", {{"total_amount", 400.0}, {"paid_amount", 400.0}, {"cashier_name", "Ali"}, {"payment_method", "Bank Transfer"}});
        line("S-4", "Tea", 3, 150, 450);
        // The lines add up to 450 - 50 = 400, which is already the stored total. Taking the
        // returned line off once more would give 350.
        line("S-4", "Tea", -1, 50, -50);
        bill("S-5", "2026-03-03T18:00:00.000", {{"total_amount", 75.5}, {"cashier_name", "Sana"}});
        bill("S-6", "2026-03-05T14:00:00.000");
        // The bill is stored first and then deleted, so the read has a deleted bill to pass over
        // rather than one that never existed.
        ASSERT_TRUE(test::run(OfflineRepository::instance().deleteLocal("invoices", "S-6")));
        bill("S-7", "2026-03-05T15:00:00.000", {{"business_id", "another-shop"}});
        // Text in a money column makes the bill unreadable. The read reports it in skipped and
        // still returns the other bills, and no expected list of bill numbers holds S-8.
        bill("S-8", "2026-03-05T16:00:00.000", {{"paid_amount", "a lot"}});
    }
    // The ASSERT ends only this helper, not the test that called it. A failed insert is reported
    // with its id, and the test then runs on without the row.
    static void store(const QString& table, const QString& id, QVariantMap row)
    {
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(table, id, std::move(row)))) << id.toStdString();
    }
    // The bill's id is its number.
    static void bill(const QString& number, const QString& createdAt, QVariantMap more = {})
    {
        QVariantMap row{{"business_id", kSalesShop}, {"invoice_number", number}, {"total_amount", 100.0}, {"status", "paid"},
                        {"payment_method", "cash"}, {"created_at", createdAt}};
        // Inserting one map into another replaces the values of keys already there, so a caller
        // can override any default. S-7 swaps the business_id this way, and S-2 its total_amount.
        row.insert(more);
        store("invoices", number, row);
    }
    static void line(const QString& bill, const QString& name, double quantity, double price, double total, const QString& product = {})
    {
        // The counter is shared by every test in the process and never starts over, so line ids
        // (l-1, l-2 and so on) don't repeat. Nothing should expect a particular line id.
        static int n = 0;
        QVariantMap row{{"invoice_id", bill}, {"product_name", name}, {"quantity", quantity}, {"unit_price", price}, {"total_price", total}};
        // The key is left out altogether when no product is given, so such a line has no
        // product_id rather than an empty one.
        if (!product.isEmpty())
            row.insert("product_id", product);
        store("invoice_items", QStringLiteral("l-%1").arg(++n), row);
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    // The order of the bills is kept, so comparing the result with a list also checks the sorting.
    static QStringList numbers(const CashierBills& bills)
    {
        QStringList out;
        for (const CashierBillRef& b : bills)
            out << b->invoiceNumber;
        return out;
    }
};

TEST_F(CashierSalesBookTest, ThePeriodsLiveBillsWithTheirLines)
{
    // S-2 is stamped in UTC: where it falls among the local stamps depends on the zone.
    const struct {
        const char* what;
        CashierPeriodBounds span;
        QStringList localNumbers;
        // Tells whether S-2 is expected in the span. It is checked by presence alone, apart from
        // the ordered list.
        bool utcBill;
        // Bills within the span that could not be read. S-8 is stamped 16:00 on 5 March, so it
        // counts only in the two spans that reach that hour.
        int skipped;
    } cases[] = {
        {"every live bill of the shop, newest first", {}, {"S-4", "S-3", "S-1", "S-5"}, true, 1},
        {"since a day's midnight: no end", {localAt(2026, 3, 5), std::nullopt}, {"S-4", "S-3", "S-1"}, true, 1},
        {"one picked day", {localAt(2026, 3, 3), localAt(2026, 3, 4)}, {"S-5"}, false, 0},
        {"from one instant to another within a day", {localAt(2026, 3, 5, 11), localAt(2026, 3, 5, 13)}, {"S-3"}, false, 0},
        {"no bill in it", {localAt(2026, 3, 6), std::nullopt}, {}, false, 0},
    };
    // The end of a span is exclusive: from 11:00 to 13:00 takes in S-3 at 12:00 but not S-4,
    // stamped exactly 13:00. In the same way a whole day runs from its midnight to the next one.
    for (const auto& c : cases) {
        const cashier_sales_book::BookRead read = cashier_sales_book::read(db(), kSalesShop, c.span);
        QStringList got = numbers(read.bills);
        // removeAll both counts S-2 and takes it out of the list, so this check has to come before
        // the ordered comparison below.
        EXPECT_EQ(got.removeAll("S-2"), c.utcBill ? 1 : 0) << c.what;
        EXPECT_EQ(got, c.localNumbers) << c.what;
        EXPECT_EQ(read.skipped, c.skipped) << c.what;
    }
}

// Two independent readings of the same file are set side by side: the light bills of the sales
// book and the full invoice models. A change to how either one nets a bill shows up here as a
// difference.
TEST_F(CashierSalesBookTest, EachBillCountsAtTheAmountItsDetailShows)
{
    const cashier_sales_book::BookRead read = cashier_sales_book::read(db(), kSalesShop, {});
    std::map<QString, CashierBillRef> byId;
    for (const CashierBillRef& b : read.bills)
        byId[b->id] = b;
    const QList<InvoiceModel> full = test::localBills();
    int compared = 0;
    for (const InvoiceModel& bill : full) {
        // The full models may include bills the sales book leaves out, so only bills found in both
        // are compared. Looking up with count first also keeps operator[] from adding a null bill
        // to the map.
        if (!byId.count(bill.id))
            continue;
        ++compared;
        EXPECT_EQ(byId[bill.id]->effectiveNetTotal, bill.effectiveNetTotal()) << bill.invoiceNumber.toStdString();
    }
    // Without this count the loop could pass having compared nothing, for example if the ids
    // stopped matching.
    EXPECT_EQ(compared, 5);
    EXPECT_EQ(byId["S-2"]->effectiveNetTotal, Money::fromPaisas(29'000)) << "a bill stored without its total nets its lines";
    EXPECT_EQ(byId["S-4"]->effectiveNetTotal, Money::fromPaisas(40'000));
    EXPECT_EQ(byId["S-5"]->effectiveNetTotal, Money::fromPaisas(7'550));
    EXPECT_TRUE(byId["S-3"]->isReturn());
    // billNet() gives the size of the return as a positive amount, 200, though the stored total is
    // -200. isReturn() is what tells the two kinds of bill apart.
    EXPECT_EQ(byId["S-3"]->billNet(), Money::fromPaisas(20'000));

    const CashierBill& ali = *byId["S-1"];
    ASSERT_EQ(ali.lines.size(), 2u);
    QStringList names{ali.lines[0].productName, ali.lines[1].productName};
    // The test does not fix an order for a bill's lines, so the names are sorted before they are
    // compared.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Milk 1L", "Tea"})) << "a line without a name shows its product's";
    EXPECT_EQ(ali.cashierSlot, "Morning");
    EXPECT_EQ(byId["S-4"]->paymentMethod, "Bank Transfer");
    EXPECT_EQ(byId["S-4"]->lines.size(), 2u);
    EXPECT_TRUE(ali.cashierName && byId["S-4"]->cashierName);
    // Comparing the constData() pointers checks that both bills share one text buffer. Equal names
    // held in separate copies would pass an ordinary comparison but fail this one.
    EXPECT_EQ(ali.cashierName->constData(), byId["S-4"]->cashierName->constData()) << "a repeated name is held once";
    EXPECT_EQ(ali.createdAt, localAt(2026, 3, 5, 10));
    EXPECT_EQ(ali.createdAt.timeSpec(), Qt::LocalTime);
}

// This overload gets no connection and no shop: it reads the active business and hands back an
// outcome that may carry an error. ok() is therefore asserted before value is used.
TEST_F(CashierSalesBookTest, TheActiveShopsBillsOnTheWorker)
{
    const QueryOutcome<cashier_sales_book::BookRead> read = test::run(cashier_sales_book::read(context(), CashierPeriodBounds{}));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.value->bills.size(), 5u);
    EXPECT_EQ(read.value->skipped, 1) << "the bill whose paid amount is no number";
}

TEST_F(CashierSalesBookTest, TheMirrorNamesTheCashierOfABillStoredWithoutOne)
{
    // S-5 came back from the backend without its cashier; the mirror still knows who sold S-1 and
    // S-5. A bill's own name wins; a null in the mirror fills nothing.
    bill("S-9", "2026-03-04T11:00:00.000");
    test::run(RetailCloudMirror::instance().saveDomain(
        kSalesShop, mirror_bill_cashier::kDomain,
        QJsonObject{{"S-1", QJsonObject{{"cashierName", "Zara"}}},
                    {"S-5", QJsonObject{{"cashierName", "Bilal"}, {"cashierSlot", "Evening"}, {"partyName", "Khalid"}}},
                    {"S-9", QJsonObject{{"cashierName", QJsonValue::Null}}}}));
    // The column is set to NULL straight in the file, after the fixture stored the name. S-5 then
    // has nothing of its own and takes name, slot and party from the mirror, while S-1 keeps Ali
    // over the mirror's Zara.
    db().run("UPDATE invoices SET cashier_name = NULL WHERE id = 'S-5'");
    const QueryOutcome<cashier_sales_book::BookRead> read = test::run(cashier_sales_book::read(context(), CashierPeriodBounds{}));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    std::map<QString, CashierBillRef> byNumber;
    for (const CashierBillRef& b : read.value->bills)
        byNumber[b->invoiceNumber] = b;
    ASSERT_TRUE(byNumber.count("S-1") && byNumber.count("S-5") && byNumber.count("S-9"));
    EXPECT_EQ(byNumber["S-1"]->cashierName, "Ali");
    EXPECT_EQ(byNumber["S-5"]->cashierName, "Bilal");
    EXPECT_EQ(byNumber["S-5"]->cashierSlot, "Evening");
    EXPECT_EQ(byNumber["S-5"]->partyName, "Khalid");
    EXPECT_EQ(byNumber["S-9"]->cashierName, std::nullopt);
    // So the reports count S-5 under Bilal, not the owner's counter.
    const QList<CashierSalesSummary> s = computeCashierSalesSummaries(read.value->bills, QList<CashierAllocationModel>{}, QStringLiteral("all"));
    const auto bilal = std::find_if(s.begin(), s.end(), [](const CashierSalesSummary& c) { return c.cashierName == "Bilal"; });
    ASSERT_NE(bilal, s.end());
    EXPECT_EQ(bilal->invoices.size(), 1u);
}

class CashierSalesFiguresTest : public CashierSalesBookTest {
protected:
    // Counts the bills inside the cashiers' summaries, not those in state().bills. The number
    // therefore follows the slot filter and is zero while the summaries are empty.
    static int billsOf(const CashierFiguresState& s)
    {
        int n = 0;
        for (const CashierSalesSummary& c : s.summaries)
            n += int(c.invoices.size());
        return n;
    }
    // Both days are included: picking 3 March as first and last still finds S-5, stamped 18:00
    // that day.
    static CashierPeriod picked(QDate first, QDate last) { return {QStringLiteral("custom"), CashierDateRange{first, last}}; }
    // What the invoice store does after each bill it stores or is told of.
    void tellBill(const QString& id) { context().service<BillBookRelay>().tell(id); }
    void publishRoster(QList<CashierAllocationModel> entries)
    {
        // The present state is copied and only its allocations are replaced, so the other fields
        // of the roster stay as they were.
        CashierAllocationState roster = cashierAllocationProvider(context().scope()).state();
        roster.allocations = std::move(entries);
        cashierAllocationProvider(context().scope()).setState(roster);
    }
    static bool holds(const CashierFiguresState& s, const QString& number)
    {
        // The bills are null while a new period or shop is being read. That counts as not holding
        // the bill, so the method can be polled inside waitUntil.
        if (!s.bills)
            return false;
        for (const CashierBillRef& b : *s.bills)
            if (b->invoiceNumber == number)
                return true;
        return false;
    }
};

// The computations a holder runs, as its hook sees them on the figures' thread; held at the gate
// while hold() is on.
class ComputationLog {
public:
    explicit ComputationLog(CashierSalesFigures& figures)
    {
        // The hook runs on the figures' thread while the test reads the log from its own, hence
        // the mutex. The gate is copied under the lock but waited for outside it. Waiting with the
        // lock held would block works(), which the test polls before it releases the gate, and
        // neither side could go on.
        figures.setBeforeCompute([this](const CashierFiguresWork& work) {
            std::shared_future<void> gate;
            {
                std::lock_guard lock(m_mutex);
                m_works.push_back(work);
                gate = m_gate;
            }
            if (gate.valid())
                gate.wait();
        });
        QObject::connect(&figures, &CashierSalesFigures::changed, &figures, [this] {
            std::lock_guard lock(m_mutex);
            // A change of period or slot publishes a loading state at once, before any
            // computation. Only a publish that follows a logged computation counts, or published()
            // would turn true too early.
            if (!m_works.empty())
                m_publishedAfter = true;
        });
    }
    std::vector<CashierFiguresWork> works()
    {
        std::lock_guard lock(m_mutex);
        return m_works;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_works.clear();
        m_publishedAfter = false;
    }
    // A computation ran and published since the last clear.
    bool published()
    {
        std::lock_guard lock(m_mutex);
        return m_publishedAfter;
    }
    // An empty future lifts the hold for later computations. One already waiting has its own copy
    // of the gate and goes on only when that gate is released.
    void hold(std::shared_future<void> gate)
    {
        std::lock_guard lock(m_mutex);
        m_gate = std::move(gate);
    }

private:
    std::mutex m_mutex;
    std::vector<CashierFiguresWork> m_works;
    bool m_publishedAfter = false;
    std::shared_future<void> m_gate;
};

// A store of the scope that has nothing to do with bills.
class UnrelatedStore : public StateNotifier<int> {
public:
    UnrelatedStore() : StateNotifier<int>(0) {}
};

TEST_F(CashierSalesFiguresTest, APeriodIsReadAgainAndAStaleReadIsDropped)
{
    CashierSalesFigures figures(context());
    figures.setPeriod({QStringLiteral("all")});
    ASSERT_TRUE(test::waitUntil([&] { return !figures.state().loading; }));
    EXPECT_FALSE(figures.state().failed);
    EXPECT_EQ(billsOf(figures.state()), 5);
    std::map<QString, Money> net;
    for (const CashierSalesSummary& s : figures.state().summaries)
        net[s.cashierName] = s.netSales;
    // Ali: 500 - 200 + 400 = 700, or 70'000 paisas. Sana: 290 + 75.50 = 365.50, or 36'550.
    EXPECT_EQ(net, (std::map<QString, Money>{{"Ali", Money::fromPaisas(70'000)}, {"Sana", Money::fromPaisas(36'550)}}));

    // Every state published from here on: none may show the bills of the period left behind.
    std::vector<int> published;
    QObject::connect(&figures, &CashierSalesFigures::changed, &figures, [&] {
        // Loading states are left out, so the list holds one bill count for each set of finished
        // figures.
        if (!figures.state().loading)
            published.push_back(billsOf(figures.state()));
    });
    {
        // With the database worker held, the read for 7d cannot finish before the period changes
        // again. Leaving the block lets the worker go on, with the first period already out of
        // date.
        test::HeldWorker held(context().service<OfflineDatabase>());
        figures.setPeriod({QStringLiteral("7d")});
        test::settle();
        EXPECT_TRUE(figures.state().loading) << "the new period's figures are not read yet";
        EXPECT_TRUE(figures.state().summaries.isEmpty()) << "no figure of the old period under the new one";
        figures.setPeriod(picked(QDate(2026, 3, 3), QDate(2026, 3, 3)));
    }
    ASSERT_TRUE(test::waitUntil([&] { return !figures.state().loading; }));
    // The wait ends at the first finished state. Settling afterwards gives a late result of the
    // dropped period time to show up as a second entry in the list.
    test::settle();
    EXPECT_EQ(published, std::vector<int>{1}) << "only the last period's figures are published";
    ASSERT_EQ(figures.state().summaries.size(), 1);
    EXPECT_EQ(figures.state().summaries[0].cashierName, "Sana");
    ASSERT_TRUE(figures.state().bills);
    EXPECT_EQ(figures.state().bills->size(), 1u);
}

TEST_F(CashierSalesFiguresTest, FollowsTheRosterTheFileAndTheTabsFilters)
{
    CashierSalesFigures figures(context());
    figures.setPeriod(picked(QDate(2026, 3, 1), QDate(2026, 3, 31)));
    ASSERT_TRUE(test::waitUntil([&] { return !figures.state().loading; }));
    EXPECT_TRUE(figures.state().tracking.isEmpty()) << "no tracking until the tab asks";
    EXPECT_FALSE(figures.state().comparison);

    // The name is given in lower case and still finds Ali's three bills, S-1, S-3 and S-4. The
    // comparison with Sana counts S-2 and S-5.
    figures.setTracking(QStringLiteral("ali"), QString());
    figures.setCompareCashier(QStringLiteral("Sana"));
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().comparison.has_value() && !figures.state().tracking.isEmpty(); }));
    int aliBills = 0;
    for (const WholeTrackingDateGroup& d : figures.state().tracking)
        aliBills += d.billCount;
    EXPECT_EQ(aliBills, 3);
    EXPECT_EQ(figures.state().comparison->cashierWork.billCount, 2);

    // A bill written and told by the invoice store, and a roster published: both are taken in.
    bill("S-9", "2026-03-06T10:00:00.000", {{"total_amount", 1000.0}, {"cashier_name", "Bilal"}});
    tellBill("S-9");
    CashierAllocationModel bilal;
    bilal.id = QStringLiteral("a-bilal");
    bilal.cashierName = QStringLiteral("Bilal");
    CashierAllocationState roster = cashierAllocationProvider(context().scope()).state();
    roster.allocations = {bilal};
    cashierAllocationProvider(context().scope()).setState(roster);
    // The new bill and the new roster may arrive in separate publishes, so the wait asks for both
    // in one state.
    ASSERT_TRUE(test::waitUntil([&] {
        const CashierFiguresState& s = figures.state();
        return s.allocations.size() == 1 && !s.summaries.isEmpty() && s.summaries[0].cashierName == "Bilal";
    })) << "the bill told since the last read, with the new roster";

    // S-1 is the only bill that carries the Morning slot, which leaves Ali with one bill out of
    // his three.
    figures.setSlotFilter(QStringLiteral("Morning"));
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().summaries.size() == 1; }));
    EXPECT_EQ(figures.state().summaries[0].cashierName, "Ali");
    EXPECT_EQ(figures.state().summaries[0].billCount, 1);
}

TEST_F(CashierSalesFiguresTest, BillsWrittenDuringAReadAreTakenInByTheReadAfterIt)
{
    CashierSalesFigures figures(context());
    figures.setPeriod({QStringLiteral("all")});
    ASSERT_TRUE(test::waitUntil([&] { return !figures.state().loading; }));
    {
        test::HeldWorker held(context().service<OfflineDatabase>());
        // A bill told starts a read that waits behind the held worker; two more come meanwhile.
        bill("S-10", "2026-03-06T10:00:00.000", {{"total_amount", 10.0}, {"cashier_name", "Zara"}});
        tellBill("S-10");
        // Settling here lets the read for S-10 be asked for before the next two bills exist. S-11
        // and S-12 are then told while that read is still waiting.
        test::settle();
        bill("S-11", "2026-03-06T11:00:00.000", {{"total_amount", 20.0}, {"cashier_name", "Zara"}});
        tellBill("S-11");
        bill("S-12", "2026-03-06T12:00:00.000", {{"total_amount", 30.0}, {"cashier_name", "Zara"}});
        tellBill("S-12");
        test::settle();
    }
    const auto zara = [&]() -> std::optional<CashierSalesSummary> {
        for (const CashierSalesSummary& s : figures.state().summaries)
            if (s.cashierName == "Zara")
                return s;
        return std::nullopt;
    };
    // The count is awaited rather than the end of loading, since the test does not say how many
    // reads it takes. The nets are 10 + 20 + 30 = 60, or 6'000 paisas, and the total is 5 + 3 = 8
    // bills.
    ASSERT_TRUE(test::waitUntil([&] { return zara() && zara()->billCount == 3; })) << "every bill written, however the reads fell";
    EXPECT_EQ(zara()->netSales, Money::fromPaisas(6'000));
    EXPECT_EQ(billsOf(figures.state()), 8);
}

TEST_F(CashierSalesFiguresTest, TheSlotChoicesComeFromEveryBillWhateverThePeriod)
{
    CashierSalesFigures figures(context());
    figures.setPeriod({QStringLiteral("today")});
    // Asking for the slot choices makes the holder keep every bill of the shop, not just the
    // period's. That is why the choices are filled although today has no bill, and why later
    // periods can be cut from the bills already held.
    figures.wantSlotOptions();
    ASSERT_TRUE(test::waitUntil([&] { return !figures.state().loading && !figures.state().slotOptions.isEmpty(); }));
    EXPECT_EQ(figures.state().slotOptions, (QStringList{"Morning", "Unscheduled / General"}));
    EXPECT_TRUE(figures.state().summaries.isEmpty()) << "no bill of today";

    ComputationLog log(figures);
    // What the first publish after a change shows: never the old figures under the new choice.
    std::optional<CashierFiguresState> first;
    QObject::connect(&figures, &CashierSalesFigures::changed, &figures, [&] {
        if (!first)
            first = figures.state();
    });
    figures.setPeriod(picked(QDate(2026, 3, 5), QDate(2026, 3, 5)));
    // Asserted with no wait in between: setPeriod has to publish the emptied state before it
    // returns.
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->loading && first->summaries.isEmpty() && !first->bills) << "the new period's figures are not in yet";
    ASSERT_TRUE(test::waitUntil([&] { return !figures.state().loading && !figures.state().summaries.isEmpty(); }));
    // S-1 to S-4 are of 5 March. S-5 is of the 3rd and falls outside.
    EXPECT_EQ(billsOf(figures.state()), 4) << "the period is applied to every bill held";
    ASSERT_TRUE(figures.state().bills);
    EXPECT_EQ(figures.state().bills->size(), 4u) << "the period's bills, not every stored one";
    EXPECT_EQ(figures.state().slotOptions.size(), 2);

    first.reset();
    figures.setSlotFilter(QStringLiteral("Morning"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->loading && first->summaries.isEmpty()) << "the slot's figures are not in yet";
    ASSERT_TRUE(test::waitUntil([&] { return !figures.state().loading && figures.state().summaries.size() == 1; }));
    EXPECT_EQ(figures.state().summaries[0].billCount, 1);
    test::settle();
    // Slots are resolved again when bills are read or the roster changes. Here neither happens,
    // since all the bills are already held.
    for (const CashierFiguresWork& w : log.works())
        EXPECT_FALSE(w.slotLabels) << "a period or a slot picked resolves no bill's slot again";

    // A roster published: the slots are resolved once, for the summaries and the choices alike.
    log.clear();
    CashierAllocationModel night;
    night.id = QStringLiteral("a-night");
    night.cashierName = QStringLiteral("Sana");
    night.slotName = QStringLiteral("Night");
    // This shift runs over midnight, its end being earlier in the day than its start. Its entry
    // brings the choices from two to three.
    night.startTime = QStringLiteral("22:00");
    night.endTime = QStringLiteral("06:00");
    publishRoster({night});
    ASSERT_TRUE(test::waitUntil([&] { return log.published() && figures.state().slotOptions.size() == 3; }));
    test::settle();
    // Fields not named in the initializer are false, and the whole list is compared. One
    // computation must do all three parts, with no tracking and no comparison.
    EXPECT_EQ(log.works(), (std::vector<CashierFiguresWork>{{.summaries = true, .slotOptions = true, .slotLabels = true}}));
}

// The cases run in order on one holder, and each leaves its change in place. The search stays
// "tea", the slot stays Morning and the roster keeps Ali, so reordering them changes what the
// later checks see.
TEST_F(CashierSalesFiguresTest, EachChangeWorksOutOnlyWhatItTouches)
{
    CashierSalesFigures figures(context());
    figures.setPeriod(picked(QDate(2026, 3, 1), QDate(2026, 3, 31)));
    figures.setTracking(std::nullopt, QString());
    figures.setCompareCashier(QStringLiteral("Sana"));
    ASSERT_TRUE(test::waitUntil([&] { return !figures.state().loading && figures.state().comparison && !figures.state().tracking.isEmpty(); }));
    test::settle();
    ComputationLog log(figures);
    CashierAllocationModel ali;
    ali.id = QStringLiteral("a-ali");
    ali.cashierName = QStringLiteral("Ali");
    const struct {
        const char* what;
        std::function<void()> change;
        CashierFiguresWork work;
    } cases[] = {
        {"a search typed", [&] { figures.setTracking(std::nullopt, QStringLiteral("tea")); }, {.tracking = true}},
        {"another cashier compared", [&] { figures.setCompareCashier(QStringLiteral("Ali")); }, {.comparison = true}},
        {"a slot picked", [&] { figures.setSlotFilter(QStringLiteral("Morning")); }, {.summaries = true}},
        {"the roster published", [&] { publishRoster({ali}); }, {.summaries = true, .slotLabels = true}},
        {"a bill told", [&] { tellBill("S-1"); }, {.summaries = true, .tracking = true, .comparison = true, .slotLabels = true}},
        {"another period", [&] { figures.setPeriod(picked(QDate(2026, 3, 5), QDate(2026, 3, 5))); },
         {.summaries = true, .tracking = true, .comparison = true, .slotLabels = true}},
    };
    for (const auto& c : cases) {
        log.clear();
        c.change();
        ASSERT_TRUE(test::waitUntil([&] { return log.published(); })) << c.what;
        // The wait ends at the first publish after a computation. Settling lets any extra
        // computation reach the log, so that the exact comparison below would catch it.
        test::settle();
        EXPECT_EQ(log.works(), std::vector<CashierFiguresWork>{c.work}) << c.what;
    }
    EXPECT_EQ(figures.state().summaries.size(), 1) << "Ali's Morning bill of the day";

    // Changes while a computation runs wait for it, all in one computation after it.
    log.clear();
    test::HeldGate* gate = nullptr;
    // The using line makes gate() callable from the test, which needs the future to hand to the
    // log.
    struct Gate : test::HeldGate {
        using HeldGate::gate;
    } held;
    gate = &held;
    log.hold(held.gate());
    figures.setTracking(std::nullopt, QStringLiteral("x"));
    // The hook logs a computation before it waits at the gate, so a size of one means that the
    // computation has begun and is being held.
    ASSERT_TRUE(test::waitUntil([&] { return log.works().size() == 1; }));
    figures.setTracking(std::nullopt, QStringLiteral("xy"));
    figures.setTracking(std::nullopt, QStringLiteral("xyz"));
    figures.setCompareCashier(QStringLiteral("Sana"));
    figures.setSlotFilter(std::nullopt);
    test::settle();
    EXPECT_EQ(log.works().size(), 1u) << "no second computation while one runs";
    // The hold is lifted before the release, so the computation that follows takes no gate at all.
    log.hold({});
    gate->release();
    ASSERT_TRUE(test::waitUntil([&] { return log.works().size() == 2 && !figures.state().loading && figures.state().comparison &&
                                              figures.state().comparison->cashierName == "Sana"; }));
    test::settle();
    const std::vector<CashierFiguresWork> works = log.works();
    ASSERT_EQ(works.size(), 2u);
    // Four changes end in one computation: the two searches as tracking, the cashier as comparison
    // and the slot as summaries. slotLabels stays false because neither the bills nor the roster
    // changed.
    EXPECT_EQ(works[1], (CashierFiguresWork{.summaries = true, .tracking = true, .comparison = true}));
    EXPECT_TRUE(figures.state().tracking.isEmpty()) << "no bill of the day matches \"xyz\"";
}

TEST_F(CashierSalesFiguresTest, TheBillsAreReadAgainOnlyWhenTheBillBookChanged)
{
    CashierSalesFigures figures(context());
    figures.setPeriod({QStringLiteral("all")});
    ASSERT_TRUE(test::waitUntil([&] { return !figures.state().loading; }));
    test::settle();
    ComputationLog log(figures);
    auto& other = context().scope().get<UnrelatedStore>([] { return new UnrelatedStore; });
    // Each read of new bills resolves their slots once: the log counts the reads.
    const auto reads = [&] {
        int n = 0;
        for (const CashierFiguresWork& w : log.works())
            n += w.slotLabels ? 1 : 0;
        return n;
    };

    // Another store's write: no read.
    store("products", "p-tea", {{"business_id", kSalesShop}, {"name", "Tea"}});
    // The store starts at 0, so this is a real change of state in the same scope, and the holder
    // must not answer it with a read.
    other.setState(1);
    test::settle();
    bill("S-20", "2026-03-07T10:00:00.000", {{"cashier_name", "Nida"}});
    tellBill("S-20");
    ASSERT_TRUE(test::waitUntil([&] { return holds(figures.state(), "S-20"); })) << "a bill the invoice store told of";
    test::settle();
    // The log was not cleared after the product and the unrelated store were changed, so a read
    // caused by either would make this two.
    EXPECT_EQ(reads(), 1) << "only the bill told read the bills again";

    // Bills pulled from another counter (or restored from a backup) reach the file without the store.
    log.clear();
    bill("S-21", "2026-03-07T11:00:00.000", {{"cashier_name", "Nida"}});
    // No tellBill here: the bill is only in the file, and the reload naming the invoice_items
    // table is what makes the holder read again.
    context().service<AppResetService>().reloadShowing({QStringLiteral("invoice_items")});
    ASSERT_TRUE(test::waitUntil([&] { return holds(figures.state(), "S-21"); })) << "bills pulled";
    test::settle();
    EXPECT_EQ(reads(), 1);
}

TEST_F(CashierSalesFiguresTest, ABusinessSwitchDropsTheBillsAndReadsTheNewShops)
{
    const QString otherShop = QStringLiteral("f0000000-0000-4000-8000-0000000000d8");
    bill("B-1", "2026-03-05T10:00:00.000", {{"business_id", otherShop}, {"total_amount", 900.0}, {"cashier_name", "Bano"}});
    CashierSalesFigures figures(context());
    figures.setPeriod({QStringLiteral("all")});
    figures.setTracking(std::nullopt, QString());
    ASSERT_TRUE(test::waitUntil([&] { return !figures.state().loading && !figures.state().tracking.isEmpty(); }));
    EXPECT_EQ(billsOf(figures.state()), 5);

    test::run(BusinessService::instance().setActiveBusinessId(otherShop));
    // The reset comes after the new business is active, so the reads it sets off find the new
    // shop's id.
    context().service<AppResetService>().resetAllProvidersForBusinessSwitch();
    // Checked straight after the reset without waiting: the old shop's figures must be gone by the
    // time the call returns, not when the new read arrives.
    EXPECT_TRUE(figures.state().loading);
    EXPECT_TRUE(figures.state().summaries.isEmpty() && figures.state().tracking.isEmpty() && !figures.state().bills)
        << "nothing of the shop left behind";
    ASSERT_TRUE(test::waitUntil([&] { return !figures.state().loading; }));
    ASSERT_EQ(figures.state().summaries.size(), 1);
    EXPECT_EQ(figures.state().summaries[0].cashierName, "Bano");
    EXPECT_EQ(figures.state().summaries[0].netSales, Money::fromPaisas(90'000));
    ASSERT_EQ(figures.state().tracking.size(), 1);
    EXPECT_EQ(figures.state().tracking[0].billCount, 1);
}

} // namespace
} // namespace tv
