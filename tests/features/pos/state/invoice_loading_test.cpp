// The invoice store's first pass and the book it writes: the local book read with its lines (as the
// pages read it), a bad row that hides only itself, the business switch, the screens told on
// notices of changed bills, the cashier details laid over the bills and the month's sales total.
#include "features/pos/services/invoice_cashier_meta.h"
#include "features/pos/state/invoice_notifier.h"

#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/notice_log.h"
#include "support/fake_plugins.h"
#include "support/local_bills.h"
#include "support/money_printer.h"
#include "support/qt_text_printer.h"
#include "support/test_app.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>

namespace tv {
namespace {

// The loading tests write rows straight into the offline tables, run the store's pass to its end
// and then compare what the local book or the store's signals give. They work with connectivity
// switched off and under a chosen active business, and the rows go in before the pass that should
// find them. Tests of a business switch reset the store and set the new business before loading
// again. The remaining tests need no database: they hand built InvoiceModel values to the cashier
// overlay and to the monthly total.
const QString kBillShop = QStringLiteral("f0000000-0000-4000-8000-0000000000f1");
const QString kOtherShop = QStringLiteral("f0000000-0000-4000-8000-0000000000f2");

// The order of the bills is kept, so one comparison checks both which bills were read and how they
// were sorted.
QStringList billNumbers(const QList<InvoiceModel>& bills)
{
    QStringList out;
    for (const InvoiceModel& b : bills)
        out << b.invoiceNumber;
    return out;
}

// Unset items give an empty list, and a line whose name is still unset shows as "?", so a name
// that was not filled in stays visible in a failure.
QStringList lineNames(const InvoiceModel& bill)
{
    QStringList out;
    for (const InvoiceItemModel& l : bill.items.value_or(QList<InvoiceItemModel>()))
        out << l.productName.value_or(QStringLiteral("?"));
    return out;
}

// The condition never holds, so waitUntil runs for the whole span; its result carries no meaning
// here and is dropped.
void pause(std::chrono::milliseconds span)
{
    test::waitUntil([] { return false; }, span);
}

class InvoiceLoadingTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Connectivity goes off before the business is set, so that the switch and the loads after
        // it already run offline.
        test::fakeConnectivity().set(false);
        test::run(BusinessService::instance().setActiveBusinessId(kBillShop));
    }
    void TearDown() override
    {
        // The fake is shared between tests, so the connection is put back for the next one.
        test::fakeConnectivity().set(true);
        AppTest::TearDown();
    }

    // The assertion ends just this helper, not the calling test: a failed insert is reported with
    // its table and id, and the test body goes on.
    static void store(const QString& table, const QString& id, QVariantMap row)
    {
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(table, id, std::move(row)))) << table.toStdString() << " " << id.toStdString();
    }
    static void bill(const QString& id, const QString& number, const QString& createdAt, const QString& business = kBillShop,
                     QVariantMap more = {})
    {
        QVariantMap row{{"business_id", business}, {"invoice_number", number}, {"total_amount", 100.0}, {"status", "paid"},
                        {"created_at", createdAt}};
        // Keys in the extra map replace the defaults above, which is how a test turns the total of
        // 100.0 into the text "lots".
        row.insert(more);
        store("invoices", id, row);
    }
    // The name is a QVariant so that a test can store a null one, and an empty product id is
    // stored as null and not as empty text.
    static void line(const QString& id, const QString& billId, const QVariant& name, int sortOrder, const QString& productId = {})
    {
        store("invoice_items", id,
              {{"invoice_id", billId}, {"product_name", name}, {"product_id", productId.isEmpty() ? QVariant() : QVariant(productId)},
               {"sort_order", sortOrder}, {"quantity", 1.0}, {"unit_price", 50.0}, {"total_price", 50.0}});
    }
    // Waits until the pass has ended, so a caller can look at the store straight away. The rows it
    // should find must be stored before this call.
    static InvoiceNotifier& loaded()
    {
        InvoiceNotifier& s = invoicesProvider();
        test::run(s.loadInvoices());
        return s;
    }
};

TEST_F(InvoiceLoadingTest, TheLocalBookShowsNewestFirstWithItsLinesInOrder)
{
    store("products", "p-chai", {{"business_id", kBillShop}, {"name", "Chai Patti 500g"}, {"selling_price", 450.0}});
    bill("b-old", "INV-1", "2026-03-01T09:00:00.000");
    bill("b-new", "INV-2", "2026-03-02T09:00:00.000");
    // Written last but dated between the other two, so the expected INV-2, INV-3, INV-1 matches
    // neither the order of writing nor its reverse.
    bill("b-mid", "INV-3", "2026-03-01T18:00:00.000");
    // The lines go in with sort orders 2, 0, 1, so reading them in the order of writing would put
    // Rusk first and fail.
    line("l-2", "b-new", "Rusk", 2);
    line("l-0", "b-new", QVariant(), 0, "p-chai");
    line("l-1", "b-new", "   ", 1, "p-chai");
    line("l-own", "b-old", "Old name", 0, "p-chai");
    bill("b-gone", "INV-4", "2026-03-03T09:00:00.000");
    line("l-gone", "b-gone", "Sugar", 0);
    // The deleted bill is newer than the three that stay, and the other shop's bill is newer
    // still; either would head the list if it slipped through.
    ASSERT_TRUE(test::run(OfflineRepository::instance().deleteLocal("invoices", "b-gone")));
    bill("b-shop2", "INV-9", "2026-03-04T09:00:00.000", kOtherShop);

    loaded();
    const QList<InvoiceModel> bills = test::localBills();
    ASSERT_EQ(billNumbers(bills), (QStringList{"INV-2", "INV-3", "INV-1"})) << "newest first; deleted and other shops' bills out";
    EXPECT_EQ(lineNames(bills[0]), (QStringList{"Chai Patti 500g", "Chai Patti 500g", "Rusk"}))
        << "sort order; a line without its own name (none or blank) shows the product's current name";
    EXPECT_EQ(lineNames(bills[2]), (QStringList{"Old name"})) << "a line's own name stays";
    // The list must be present and empty, which differs from an unset one; the check also guards
    // the dereference that follows.
    ASSERT_TRUE(bills[1].items);
    EXPECT_TRUE(bills[1].items->isEmpty()) << "a bill without lines reads with none";
}

TEST_F(InvoiceLoadingTest, AnUnreadableBillIsLeftOutAndTheRestShows)
{
    bill("b-good", "INV-1", "2026-03-01T09:00:00.000");
    bill("b-bad", "INV-2", "2026-03-02T09:00:00.000", kBillShop, {{"total_amount", "lots"}});
    bill("b-bad-line", "INV-3", "2026-03-03T09:00:00.000");
    // The bill row itself is readable here. The quantity "two" in its line is what takes the whole
    // bill out, so that it is not shown with goods left off.
    store("invoice_items", "l-bad", {{"invoice_id", "b-bad-line"}, {"quantity", "two"}, {"unit_price", 1.0}, {"total_price", 1.0}});
    // Good bills lie on both sides of the bad ones in date order, so the result shows that the
    // reading goes on past a failure in either direction.
    bill("b-late", "INV-4", "2026-03-04T09:00:00.000");
    // The book is read directly, without the store, because the count of skipped bills and the
    // first error are part of this result.
    const invoice_bills::BillRead read = test::readLocalBills(OfflineDatabase::instance().connection(), kBillShop);

    EXPECT_EQ(billNumbers(read.bills), (QStringList{"INV-4", "INV-1"}));
    EXPECT_EQ(read.skipped, 2) << "the bill of a bad cell and the bill of a bad line";
    EXPECT_FALSE(read.firstError.isEmpty());
}

TEST_F(InvoiceLoadingTest, NoBillsAndNoBackendEndsReady)
{
    InvoiceNotifier& s = loaded();
    EXPECT_TRUE(s.state().loaded()) << "not stuck loading";
    EXPECT_TRUE(test::localBills().isEmpty());
}

// A pass that makes the store ready (its first, or the first after a business switch) publishes
// "ready" and "read your bills again" together: each screen that follows the store reads its page
// once, not twice.
TEST_F(InvoiceLoadingTest, APassThatMakesTheStoreReadyTellsTheScreensOnce)
{
    bill("b-a", "INV-A", "2026-03-01T09:00:00.000");
    InvoiceNotifier& s = loaded();
    // The reset takes the store out of its ready state, so the next pass counts as a first one
    // again. The signals are connected after it, which keeps the earlier load and the reset out of
    // the counts.
    s.resetState();
    int told = 0;
    QStringList named;
    QObject::connect(&s, &Notifier::changed, &s, [&told] { ++told; });
    QObject::connect(&s, &InvoiceNotifier::billChanged, &s, [&named](const QString& id) { named << id; });
    test::run(s.loadInvoices());
    EXPECT_TRUE(s.state().loaded());
    EXPECT_EQ(told, 1);
    // The list must hold exactly one empty id: a second signal or a named bill would both fail the
    // comparison.
    EXPECT_EQ(named, QStringList{QString()}) << "no bill named: every screen reads again";
}

TEST_F(InvoiceLoadingTest, ABusinessSwitchShowsNoneOfThePreviousBusinessesBills)
{
    bill("b-a", "INV-A", "2026-03-01T09:00:00.000");
    bill("b-b", "INV-B", "2026-03-01T09:00:00.000", kOtherShop);
    InvoiceNotifier& s = loaded();
    ASSERT_EQ(billNumbers(test::localBills()), (QStringList{"INV-A"}));

    // A load of the old business still under way when the switch happens publishes nothing.
    QCoro::Task<> stale = s.loadInvoices();
    s.resetState();
    test::run(BusinessService::instance().setActiveBusinessId(kOtherShop));
    test::run(std::move(stale));
    EXPECT_FALSE(s.state().loaded()) << "the old business's pass ended after the switch";
    test::run(s.loadInvoices());
    EXPECT_EQ(billNumbers(test::localBills()), (QStringList{"INV-B"}));

    // No rows exist for this third shop, so the store has to become ready with an empty book and
    // not keep INV-B from the shop before.
    test::run(BusinessService::instance().setActiveBusinessId(QStringLiteral("f0000000-0000-4000-8000-0000000000f3")));
    s.resetState();
    test::run(s.loadInvoices());
    EXPECT_TRUE(s.state().loaded());
    EXPECT_TRUE(test::localBills().isEmpty());
}

TEST_F(InvoiceLoadingTest, ABurstOfNoticesCausesOneReloadAfterTheLast)
{
    bill("b-a", "INV-A", "2026-03-01T09:00:00.000");
    InvoiceNotifier& s = loaded();
    // Signals left over from the first load must be delivered before the counter is connected, or
    // they would count as reloads.
    test::settle();
    int loads = 0;
    QObject::connect(&s, &Notifier::changed, &s, [&loads] { ++loads; });
    QElapsedTimer sinceLast;
    for (int i = 0; i < 10; ++i) {
        // Ten notices have nine gaps of 90 ms between them, so the burst lasts about 810 ms.
        if (i > 0)
            pause(std::chrono::milliseconds(90));
        emit RetailCloudMirror::instance().changes(InvoiceNotifier::kChangedDomain);
        // Restarted at each notice, so after the loop the clock runs from the last one.
        sinceLast.start();
    }
    // By the end of this pause about 810 + 1300 = 2110 ms have passed since the first notice. A
    // delay counted from the first notice would have run out by then, so zero loads shows that
    // each notice starts the wait anew.
    pause(std::chrono::milliseconds(1300));
    EXPECT_EQ(loads, 0) << "reloaded before the burst was over";
    ASSERT_TRUE(test::waitUntil([&loads] { return loads > 0; }));
    // The timer may fire up to 5% early (a coarse timer), never at the first notices.
    EXPECT_GE(sinceLast.elapsed(), 1400);
    // Leaves time for a second reload to show itself before the count is compared.
    pause(std::chrono::milliseconds(600));
    EXPECT_EQ(loads, 1);
}

TEST_F(InvoiceLoadingTest, TheMirrorsFullRefreshTellsTheScreensAndOtherDomainsDoNot)
{
    bill("b-a", "INV-A", "2026-03-01T09:00:00.000");
    InvoiceNotifier& s = loaded();
    test::settle();
    int told = 0;
    QStringList named;
    QObject::connect(&s, &Notifier::changed, &s, [&told] { ++told; });
    QObject::connect(&s, &InvoiceNotifier::billChanged, &s, [&named](const QString& id) { named << id; });
    emit RetailCloudMirror::instance().changes(QStringLiteral("pos_settings"));
    // The pause is longer than the delay that the burst test sees before a reload, so a reload
    // started by this notice would have been counted.
    pause(std::chrono::milliseconds(1800));
    EXPECT_EQ(told, 0) << "another domain told the screens";
    emit RetailCloudMirror::instance().changes(RetailCloudMirror::kAll);
    EXPECT_TRUE(test::waitUntil([&told] { return told == 1; }));
    EXPECT_EQ(named, QStringList{QString()}) << "no bill named: every screen reads again";
}

TEST_F(InvoiceLoadingTest, TheLocalBillsTakeTheirCashierDetailsFromTheMirror)
{
    bill("b-1", "INV-1", "2026-03-01T09:00:00.000");
    bill("b-2", "INV-2", "2026-03-02T09:00:00.000", kBillShop, {{"cashier_name", "Own"}});
    // The details are keyed by bill id and saved under the shop's id before the load, so that the
    // pass finds them.
    test::run(RetailCloudMirror::instance().saveDomain(
        kBillShop, InvoiceNotifier::kCashierMetaDomain,
        QJsonObject{{"b-1", QJsonObject{{"cashierName", "Sana"}}}, {"b-2", QJsonObject{{"cashierName", "Other"}}}}));
    loaded();
    const QList<InvoiceModel> bills = test::localBills();
    ASSERT_EQ(bills.size(), 2);
    // Newest first puts b-2 at index 0: its own name "Own" stays although the mirror says "Other",
    // while b-1 had none and takes "Sana".
    EXPECT_EQ(bills[0].cashierName, "Own");
    EXPECT_EQ(bills[1].cashierName, "Sana");
}

TEST(InvoiceCashierMetaTest, FillsOnlyWhatTheBillLacks)
{
    InvoiceModel bare;
    bare.id = "b1";
    InvoiceModel own = bare;
    own.cashierName = "Ali";
    own.bankName = "HBL";
    own.receivedAmount = test::rs(500);
    // A change of zero that has been set differs from one that is unset, and the overlay must
    // leave it alone.
    own.changeAmount = Money{};
    own.otherCharges = test::rs(20);
    // This name is set but empty, and counts as missing just as an unset one does.
    InvoiceModel blank = bare;
    blank.partyName = "";

    // The reference number is a JSON number on purpose and must come out as the text "778". The
    // change of 50.5 must come out as 5050 paisas.
    const QJsonObject full{{"cashierName", "Sana"},  {"cashierSlot", "Morning"}, {"bankName", "Meezan"}, {"referenceNo", 778},
                           {"partyName", "Khalid"},  {"partyPhone", "0300"},     {"receivedAmount", 1000}, {"changeAmount", 50.5},
                           {"otherCharges", 30}};
    struct Case {
        const char* what;
        InvoiceModel bill;
        QJsonObject entry;
        // Each case brings its own check, so it looks at just the fields it is about.
        std::function<bool(const InvoiceModel&)> holds;
    };
    const Case cases[] = {
        {"an empty bill takes the entry's texts", bare, full,
         [](const auto& b) { return b.cashierName == "Sana" && b.cashierSlot == "Morning" && b.bankName == "Meezan" && b.partyPhone == "0300"; }},
        {"a number under a text key reads as its text", bare, full, [](const auto& b) { return b.referenceNo == "778"; }},
        {"an empty text is filled", blank, full, [](const auto& b) { return b.partyName == "Khalid"; }},
        {"the bill's own texts stay", own, full, [](const auto& b) { return b.cashierName == "Ali" && b.bankName == "HBL"; }},
        {"amounts fill what is unset", bare, full,
         [](const auto& b) { return b.receivedAmount == test::rs(1000) && b.changeAmount == Money::fromPaisas(5050); }},
        {"the bill's own amounts stay, a stored 0 too", own, full,
         [](const auto& b) { return b.receivedAmount == test::rs(500) && b.changeAmount == Money{}; }},
        {"other charges of 0 are filled", bare, full, [](const auto& b) { return b.otherCharges == test::rs(30); }},
        {"other charges of its own stay", own, full, [](const auto& b) { return b.otherCharges == test::rs(20); }},
        {"no other charges in the entry keep the bill's", bare, {{"cashierName", "Sana"}},
         [](const auto& b) { return b.otherCharges == Money{} && !b.receivedAmount; }},
        {"a null fills nothing", bare, {{"cashierName", QJsonValue::Null}, {"receivedAmount", QJsonValue::Null}},
         [](const auto& b) { return !b.cashierName && !b.receivedAmount; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The copies all carry the id b1, so one key reaches whichever bill the case uses.
        const std::optional<InvoiceModel> out = invoice_cashier_meta::applied(c.bill, QJsonObject{{"b1", c.entry}});
        // An empty result means the entry could not be read, so it has to be ruled out before the
        // dereference below.
        ASSERT_TRUE(out);
        EXPECT_TRUE(c.holds(*out));
    }
    // An entry that is no map is passed over: the bill comes back unchanged, which is not the same
    // as the empty result of a failure.
    EXPECT_EQ(invoice_cashier_meta::applied(bare, QJsonObject{{"b1", "not a map"}}), bare);
    EXPECT_EQ(invoice_cashier_meta::applied(bare, QJsonObject{{"b2", full}}), bare) << "another bill's entry";
    QString error;
    // An amount has to be a JSON number. The text "1000" gives no result, and the error names the
    // key that failed.
    EXPECT_FALSE(invoice_cashier_meta::applied(bare, QJsonObject{{"b1", QJsonObject{{"receivedAmount", "1000"}}}}, &error));
    EXPECT_EQ(error, "receivedAmount");
    // This bill already has a received amount of Rs 500, so the same wrong value is not looked at
    // and cannot fail.
    EXPECT_TRUE(invoice_cashier_meta::applied(own, QJsonObject{{"b1", QJsonObject{{"receivedAmount", "1000"}}}}))
        << "an entry the bill does not need is not read";
}

TEST(InvoiceCashierMetaTest, AWrongKindStopsTheOverlayAtThatBill)
{
    QList<InvoiceModel> bills(3);
    bills[0].id = "b1";
    bills[1].id = "b2";
    bills[2].id = "b3";
    const QJsonObject meta{{"b1", QJsonObject{{"cashierName", "Sana"}}},
                           {"b2", QJsonObject{{"cashierName", "Ali"}, {"changeAmount", QJsonArray{5}}}},
                           {"b3", QJsonObject{{"cashierName", "Khalid"}}}};
    const QList<InvoiceModel> out = invoice_cashier_meta::overlay(bills, meta);
    EXPECT_EQ(out[0].cashierName, "Sana") << "a bill before the failure keeps its details";
    EXPECT_FALSE(out[1].cashierName);
    EXPECT_FALSE(out[2].cashierName) << "the overlay stops at the failure";
    // The outer value is an array here, so there are no entries to look up and the list comes back
    // equal to the one passed in.
    EXPECT_EQ(invoice_cashier_meta::overlay(bills, QJsonArray{}), bills) << "a meta that is no map changes nothing";
}

TEST(InvoiceMonthlySalesTotalTest, CountsThisMonthsSalesAfterReturns)
{
    // The current time is passed in, so the month under test stays April 2026 whenever the test
    // runs.
    const QDateTime now(QDate(2026, 4, 15), QTime(12, 0));
    const auto sale = [](QDateTime at, qint64 total) {
        InvoiceModel b;
        b.id = "b";
        b.createdAt = at;
        b.totalAmount = test::rs(total);
        return b;
    };
    // The stored total is 0 while the lines give 200 - 100 = 100, so the expected Rs 100 can come
    // only from the lines.
    InvoiceModel withReturns = sale(QDateTime(QDate(2026, 4, 2), QTime(9, 0)), 0);
    withReturns.items = QList<InvoiceItemModel>{};
    InvoiceItemModel sold;
    sold.quantity = 2;
    sold.unitPrice = test::rs(100);
    sold.totalPrice = test::rs(200);
    InvoiceItemModel back;
    // The returned piece is a line with a negative quantity and a negative total, beside the two
    // pieces sold.
    back.quantity = -1;
    back.unitPrice = test::rs(100);
    back.totalPrice = test::rs(-100);
    withReturns.items->append(sold);
    withReturns.items->append(back);
    InvoiceModel returned = sale(QDateTime(QDate(2026, 4, 3), QTime(9, 0)), 300);
    // The date lies in the month and the total is Rs 300, so the status alone must keep this bill
    // out.
    returned.status = InvoiceStatus::returned;
    InvoiceModel returning = sale(QDateTime(QDate(2026, 4, 4), QTime(9, 0)), 300);
    // The status is left at its default here; the link to another bill is what excludes it.
    returning.returnedFromInvoiceId = "b-first";

    struct Case {
        const char* what;
        InvoiceModel bill;
        Money counts;
    };
    // The dates sit close to the edges: 00:05 on 1 April counts and 23:55 on 31 March does not.
    // April 2025 shows that the year is compared along with the month.
    const Case cases[] = {
        {"a sale of this month", sale(QDateTime(QDate(2026, 4, 1), QTime(0, 5)), 250), test::rs(250)},
        {"a sale of the 31st of last month", sale(QDateTime(QDate(2026, 3, 31), QTime(23, 55)), 250), Money{}},
        {"a sale of this month last year", sale(QDateTime(QDate(2025, 4, 10), QTime(9, 0)), 250), Money{}},
        {"a returned bill", returned, Money{}},
        {"a bill that returns another's goods", returning, Money{}},
        {"a bill with returned lines counts its net", withReturns, test::rs(100)},
    };
    Money all;
    QList<InvoiceModel> book;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(monthlySalesTotal({c.bill}, now), c.counts);
        all += c.counts;
        book.append(c.bill);
    }
    // The whole book must give the sum of the single results, 250 + 100 = Rs 350. Bills that share
    // the id "b" are still counted one by one.
    EXPECT_EQ(monthlySalesTotal(book, now), all);
}

} // namespace
} // namespace tv
