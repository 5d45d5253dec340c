// The bills the cashier reports count, read from a real file: the live bills of the active shop
// within a period, their nets as the bill's detail shows them, their lines, the texts they share,
// and the figures holder that reads them again on a change of the period, of the file or of the
// roster, never publishing a read begun before a later change.
#include "features/cashiers/services/cashier_sales_book.h"
#include "features/cashiers/state/cashier_allocation_notifier.h"
#include "features/cashiers/state/cashier_sales_figures.h"
#include "support/held_worker.h"
#include "support/local_bills.h"

#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/services/business_service.h"
#include "support/test_app.h"

#include <map>

namespace tv {
namespace {

const QString kSalesShop = QStringLiteral("f0000000-0000-4000-8000-0000000000d7");

QDateTime localAt(int y, int mo, int d, int h = 0) { return QDateTime(QDate(y, mo, d), QTime(h, 0), Qt::LocalTime); }

// Ali's bill of two lines (one named only by its product), a bill stored without its total, a
// return of Ali's bill, a bill whose returned line is already off its total, an older bill of
// Sana's, a deleted bill, another shop's bill and a bill whose paid amount is no number.
class CashierSalesBookTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::run(BusinessService::instance().setActiveBusinessId(kSalesShop));
        store("products", "p-milk", {{"business_id", kSalesShop}, {"name", "Milk 1L"}});
        bill("S-1", "2026-03-05T10:00:00.000", {{"total_amount", 500.0}, {"cashier_name", "Ali"}, {"cashier_slot", "Morning"}});
        line("S-1", "Tea", 2, 150, 300);
        line("S-1", " ", 1, 200, 200, "p-milk");
        bill("S-2", "2026-03-05T09:00:00.000Z", {{"total_amount", 0.0}, {"discount", 20.0}, {"tax_amount", 10.0}, {"cashier_name", "Sana"}});
        line("S-2", "Rice", 3, 100, 300);
        bill("S-3", "2026-03-05T12:00:00.000", {{"total_amount", -200.0}, {"returned_from_invoice_id", "S-1"}, {"cashier_name", "Ali"}});
        bill("S-4", "2026-03-05T13:00:00.000", {{"total_amount", 400.0}, {"paid_amount", 400.0}, {"cashier_name", "Ali"}, {"payment_method", "Bank Transfer"}});
        line("S-4", "Tea", 3, 150, 450);
        line("S-4", "Tea", -1, 50, -50);
        bill("S-5", "2026-03-03T18:00:00.000", {{"total_amount", 75.5}, {"cashier_name", "Sana"}});
        bill("S-6", "2026-03-05T14:00:00.000");
        ASSERT_TRUE(test::run(OfflineRepository::instance().deleteLocal("invoices", "S-6")));
        bill("S-7", "2026-03-05T15:00:00.000", {{"business_id", "another-shop"}});
        bill("S-8", "2026-03-05T16:00:00.000", {{"paid_amount", "a lot"}});
    }
    static void store(const QString& table, const QString& id, QVariantMap row)
    {
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(table, id, std::move(row)))) << id.toStdString();
    }
    // The bill's id is its number.
    static void bill(const QString& number, const QString& createdAt, QVariantMap more = {})
    {
        QVariantMap row{{"business_id", kSalesShop}, {"invoice_number", number}, {"total_amount", 100.0}, {"status", "paid"},
                        {"payment_method", "cash"}, {"created_at", createdAt}};
        row.insert(more);
        store("invoices", number, row);
    }
    static void line(const QString& bill, const QString& name, double quantity, double price, double total, const QString& product = {})
    {
        static int n = 0;
        QVariantMap row{{"invoice_id", bill}, {"product_name", name}, {"quantity", quantity}, {"unit_price", price}, {"total_price", total}};
        if (!product.isEmpty())
            row.insert("product_id", product);
        store("invoice_items", QStringLiteral("l-%1").arg(++n), row);
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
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
        bool utcBill;
        int skipped;
    } cases[] = {
        {"every live bill of the shop, newest first", {}, {"S-4", "S-3", "S-1", "S-5"}, true, 1},
        {"since a day's midnight: no end", {localAt(2026, 3, 5), std::nullopt}, {"S-4", "S-3", "S-1"}, true, 1},
        {"one picked day", {localAt(2026, 3, 3), localAt(2026, 3, 4)}, {"S-5"}, false, 0},
        {"from one instant to another within a day", {localAt(2026, 3, 5, 11), localAt(2026, 3, 5, 13)}, {"S-3"}, false, 0},
        {"no bill in it", {localAt(2026, 3, 6), std::nullopt}, {}, false, 0},
    };
    for (const auto& c : cases) {
        const cashier_sales_book::BookRead read = cashier_sales_book::read(db(), kSalesShop, c.span);
        QStringList got = numbers(read.bills);
        EXPECT_EQ(got.removeAll("S-2"), c.utcBill ? 1 : 0) << c.what;
        EXPECT_EQ(got, c.localNumbers) << c.what;
        EXPECT_EQ(read.skipped, c.skipped) << c.what;
    }
}

TEST_F(CashierSalesBookTest, EachBillCountsAtTheAmountItsDetailShows)
{
    const cashier_sales_book::BookRead read = cashier_sales_book::read(db(), kSalesShop, {});
    std::map<QString, CashierBillRef> byId;
    for (const CashierBillRef& b : read.bills)
        byId[b->id] = b;
    const QList<InvoiceModel> full = test::localBills();
    int compared = 0;
    for (const InvoiceModel& bill : full) {
        if (!byId.count(bill.id))
            continue;
        ++compared;
        EXPECT_EQ(byId[bill.id]->effectiveNetTotal, bill.effectiveNetTotal()) << bill.invoiceNumber.toStdString();
    }
    EXPECT_EQ(compared, 5);
    EXPECT_EQ(byId["S-2"]->effectiveNetTotal, Money::fromPaisas(29'000)) << "a bill stored without its total nets its lines";
    EXPECT_EQ(byId["S-4"]->effectiveNetTotal, Money::fromPaisas(40'000));
    EXPECT_EQ(byId["S-5"]->effectiveNetTotal, Money::fromPaisas(7'550));
    EXPECT_TRUE(byId["S-3"]->isReturn());
    EXPECT_EQ(byId["S-3"]->billNet(), Money::fromPaisas(20'000));

    const CashierBill& ali = *byId["S-1"];
    ASSERT_EQ(ali.lines.size(), 2u);
    QStringList names{ali.lines[0].productName, ali.lines[1].productName};
    names.sort();
    EXPECT_EQ(names, (QStringList{"Milk 1L", "Tea"})) << "a line without a name shows its product's";
    EXPECT_EQ(ali.cashierSlot, "Morning");
    EXPECT_EQ(byId["S-4"]->paymentMethod, "Bank Transfer");
    EXPECT_EQ(byId["S-4"]->lines.size(), 2u);
    EXPECT_TRUE(ali.cashierName && byId["S-4"]->cashierName);
    EXPECT_EQ(ali.cashierName->constData(), byId["S-4"]->cashierName->constData()) << "a repeated name is held once";
    EXPECT_EQ(ali.createdAt, localAt(2026, 3, 5, 10));
    EXPECT_EQ(ali.createdAt.timeSpec(), Qt::LocalTime);
}

TEST_F(CashierSalesBookTest, TheActiveShopsBillsOnTheWorker)
{
    const QueryOutcome<cashier_sales_book::BookRead> read = test::run(cashier_sales_book::read(context(), CashierPeriodBounds{}));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.value->bills.size(), 5u);
    EXPECT_EQ(read.value->skipped, 1) << "the bill whose paid amount is no number";
}

class CashierSalesFiguresTest : public CashierSalesBookTest {
protected:
    static int billsOf(const CashierFiguresState& s)
    {
        int n = 0;
        for (const CashierSalesSummary& c : s.summaries)
            n += int(c.invoices.size());
        return n;
    }
    static CashierPeriod picked(QDate first, QDate last) { return {QStringLiteral("custom"), CashierDateRange{first, last}}; }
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
    EXPECT_EQ(net, (std::map<QString, Money>{{"Ali", Money::fromPaisas(70'000)}, {"Sana", Money::fromPaisas(36'550)}}));

    // Every state published from here on: none may show the bills of the period left behind.
    std::vector<int> published;
    QObject::connect(&figures, &CashierSalesFigures::changed, &figures, [&] {
        if (!figures.state().loading)
            published.push_back(billsOf(figures.state()));
    });
    {
        test::HeldWorker held(context().service<OfflineDatabase>());
        figures.setPeriod({QStringLiteral("7d")});
        test::settle();
        EXPECT_TRUE(figures.state().loading) << "the new period's figures are not read yet";
        EXPECT_TRUE(figures.state().summaries.isEmpty()) << "no figure of the old period under the new one";
        figures.setPeriod(picked(QDate(2026, 3, 3), QDate(2026, 3, 3)));
    }
    ASSERT_TRUE(test::waitUntil([&] { return !figures.state().loading; }));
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

    figures.setTracking(QStringLiteral("ali"), QString());
    figures.setCompareCashier(QStringLiteral("Sana"));
    ASSERT_TRUE(test::waitUntil([&] { return figures.state().comparison.has_value() && !figures.state().tracking.isEmpty(); }));
    int aliBills = 0;
    for (const WholeTrackingDateGroup& d : figures.state().tracking)
        aliBills += d.billCount;
    EXPECT_EQ(aliBills, 3);
    EXPECT_EQ(figures.state().comparison->cashierWork.billCount, 2);

    // A bill written and a roster published: both are taken in.
    bill("S-9", "2026-03-06T10:00:00.000", {{"total_amount", 1000.0}, {"cashier_name", "Bilal"}});
    CashierAllocationModel bilal;
    bilal.id = QStringLiteral("a-bilal");
    bilal.cashierName = QStringLiteral("Bilal");
    CashierAllocationState roster = cashierAllocationProvider(context().scope()).state();
    roster.allocations = {bilal};
    cashierAllocationProvider(context().scope()).setState(roster);
    ASSERT_TRUE(test::waitUntil([&] {
        const CashierFiguresState& s = figures.state();
        return s.allocations.size() == 1 && !s.summaries.isEmpty() && s.summaries[0].cashierName == "Bilal";
    })) << "the bill written since the last read, with the new roster";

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
    CashierAllocationNotifier& roster = cashierAllocationProvider(context().scope());
    {
        test::HeldWorker held(context().service<OfflineDatabase>());
        // A write and a publish start a read that waits behind the held worker; two more come meanwhile.
        bill("S-10", "2026-03-06T10:00:00.000", {{"total_amount", 10.0}, {"cashier_name", "Zara"}});
        roster.setState(roster.state());
        test::settle();
        bill("S-11", "2026-03-06T11:00:00.000", {{"total_amount", 20.0}, {"cashier_name", "Zara"}});
        roster.setState(roster.state());
        bill("S-12", "2026-03-06T12:00:00.000", {{"total_amount", 30.0}, {"cashier_name", "Zara"}});
        roster.setState(roster.state());
        test::settle();
    }
    const auto zara = [&]() -> std::optional<CashierSalesSummary> {
        for (const CashierSalesSummary& s : figures.state().summaries)
            if (s.cashierName == "Zara")
                return s;
        return std::nullopt;
    };
    ASSERT_TRUE(test::waitUntil([&] { return zara() && zara()->billCount == 3; })) << "every bill written, however the reads fell";
    EXPECT_EQ(zara()->netSales, Money::fromPaisas(6'000));
    EXPECT_EQ(billsOf(figures.state()), 8);
}

TEST_F(CashierSalesFiguresTest, TheSlotChoicesComeFromEveryBillWhateverThePeriod)
{
    CashierSalesFigures figures(context());
    figures.setPeriod({QStringLiteral("today")});
    figures.wantSlotOptions();
    ASSERT_TRUE(test::waitUntil([&] { return !figures.state().loading && !figures.state().slotOptions.isEmpty(); }));
    EXPECT_EQ(figures.state().slotOptions, (QStringList{"Morning", "Unscheduled / General"}));
    EXPECT_TRUE(figures.state().summaries.isEmpty()) << "no bill of today";

    figures.setPeriod(picked(QDate(2026, 3, 5), QDate(2026, 3, 5)));
    ASSERT_TRUE(test::waitUntil([&] { return !figures.state().summaries.isEmpty(); }));
    EXPECT_EQ(billsOf(figures.state()), 4) << "the period is applied to every bill held";
    EXPECT_EQ(figures.state().slotOptions.size(), 2);
}

} // namespace
} // namespace tv
