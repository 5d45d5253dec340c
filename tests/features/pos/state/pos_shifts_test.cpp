// The shift register: opening, booking sales and returns, cash drops and closing; the arithmetic
// a deleted bill takes back; that a counter books only into the shift it opened; and that shifts
// survive a restart and stay with their business.
#include "features/pos/state/pos_shifts_notifier.h"

#include "features/pos/models/invoice_model.h"
#include "features/pos/services/shift_bills.h"

#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/clock.h"
#include "support/fake_clock.h"
#include "support/fake_mirror_transport.h"
#include "support/fake_plugins.h"
#include "support/money_printer.h"
#include "support/shift_bill_rows.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>

namespace tv {
namespace {

// The business under which the fixture starts a test. Rows, the mirror's list and the device's
// note of its open shift are all kept per business id, so a second id is enough to show that they
// stay apart.
const QString kShiftShop = QStringLiteral("d0000000-0000-4000-8000-0000000000e1");
const QString kOtherShiftShop = QStringLiteral("d0000000-0000-4000-8000-0000000000e2");

// Runs the real shift register on a fake clock, with connectivity off and a fake cloud behind the
// mirror. Tests act through the notifier, then check up to three copies of the result: the
// notifier's state, the local row (storedRow) and the mirror's list (mirrored).
class PosShiftsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        // The base sets up first because attach works on its context. The clock goes in before
        // attach, so what attach starts already sees the fixed time.
        AppTest::SetUp();
        Clock::setInstance(&clock);
        test::fakeConnectivity().set(false);
        attach();
    }
    void TearDown() override
    {
        // Both settings outlive the test, so they are put back here. The clock matters most: it is
        // a member of this fixture, and a pointer left in Clock would outlast the object.
        test::fakeConnectivity().set(true);
        Clock::setInstance(nullptr);
        AppTest::TearDown();
    }
    // Wires the current app context to the fake cloud and the shop. It is apart from SetUp because
    // a restart needs the same wiring again. The same cloud is handed over each time, so what was
    // mirrored before a restart is still there after it unless the test empties it.
    void attach()
    {
        context().makeCurrent();
        context().service<RetailCloudMirror>().setTransport(std::make_unique<test::FakeMirrorTransport>(cloud));
        test::run(context().service<ConnectivityService>().initialize());
        test::run(BusinessService::instance().setActiveBusinessId(kShiftShop));
    }
    // Loads before it answers, so calling it again is how a test makes the notifier take in rows
    // or mirror lists that were changed behind its back. Fetch the reference anew after a restart
    // instead of keeping the old one.
    static PosShiftsNotifier& shifts()
    {
        PosShiftsNotifier& s = posShiftsProvider();
        test::run(s.loadShifts(false));
        return s;
    }
    // Passes blank register and cashier names so that the defaults apply. If opening fails, the
    // expectation is recorded and an empty model comes back, so the test goes on without reading
    // an empty optional. With a shift already open, it returns that one.
    static PosShiftModel open(Money openingCash = test::rs(1000))
    {
        const auto s = test::run(posShiftsProvider().openShift("", "", openingCash));
        EXPECT_TRUE(s);
        return s.value_or(PosShiftModel{});
    }
    // Reads past the notifier's state to the repository, so a match proves that the change was
    // stored and not merely shown. A missing row gives nullopt; tests that dereference the result
    // rely on the shift having been stored.
    static std::optional<PosShiftModel> storedRow(const QString& id)
    {
        const auto row = test::run(OfflineRepository::instance().getById(PosShiftsNotifier::kTable, id));
        if (!row)
            return std::nullopt;
        return PosShiftModel::fromJson(QJsonObject::fromVariantMap(*row));
    }
    // Reads the list of kShiftShop whichever business is active. The mirror may lag behind a
    // stored change, so callers poll this with waitUntil instead of checking it once.
    static QList<QJsonObject> mirrored()
    {
        return test::run(RetailCloudMirror::instance().loadListRecords(kShiftShop, PosShiftsNotifier::kDomain));
    }

    // Time moves only when a test advances it. That lets closing times be compared exactly and
    // bills be stamped seconds to either side of a close.
    test::FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0))};
    test::FakeMirrorCloud cloud;
};

// Follows one shift from a refused sale to the opening of the next one. The figures build on each
// other, so changing one amount changes the sums checked further down.
TEST_F(PosShiftsTest, AShiftOpensBooksDropsAndCloses)
{
    PosShiftsNotifier& s = shifts();
    EXPECT_FALSE(s.activeShift());
    // With no shift open the sale is refused and lastError carries the reason. Nothing is created
    // on the side: the list is still empty after this and after the refused opening.
    EXPECT_FALSE(test::run(s.recordTransaction(false, "cash", test::rs(10)))) << "nothing to book into";
    EXPECT_EQ(s.lastError(), PosShiftsNotifier::kNoOpenShift);
    EXPECT_FALSE(test::run(s.openShift("", "", test::rs(-1)))) << "no drawer starts below 0";
    EXPECT_TRUE(s.state().isEmpty());

    const PosShiftModel opened = open();
    EXPECT_TRUE(opened.isOpen());
    // These are the defaults for blank names when no device session is set; the cashier device
    // test shows the other source.
    EXPECT_EQ(opened.registerName, "Main Counter");
    EXPECT_EQ(opened.cashierName, "Owner");
    EXPECT_EQ(opened.expectedCash, test::rs(1000));
    EXPECT_EQ(s.activeShift()->id, opened.id);
    // The 5 passed here is ignored: the answer is the shift opened with 1000, and the list does
    // not grow.
    EXPECT_EQ(open(test::rs(5)).id, opened.id) << "a second open answers the shift already open";
    EXPECT_EQ(s.state().size(), 1);

    // The method is matched without regard to capitals, so this counts as plain cash.
    ASSERT_TRUE(test::run(s.recordTransaction(false, "Cash", test::rs(500))));
    ASSERT_TRUE(test::run(s.recordTransaction(false, "card", test::rs(300))));
    // A credit sale is split: of 400, the 150 paid now is cash and the other 250 is credit. Cash
    // sales therefore come to 500 + 150 = 650.
    ASSERT_TRUE(test::run(s.recordTransaction(false, "credit", test::rs(400), test::rs(150))));
    ASSERT_TRUE(test::run(s.recordTransaction(true, "cash", test::rs(50))));
    // A blank reason is replaced by a default text and a given one is trimmed; both are checked on
    // the stored drops below.
    ASSERT_TRUE(test::run(s.addCashDrop("  ", PosShiftDrop::kCashIn, test::rs(200))));
    ASSERT_TRUE(test::run(s.addCashDrop(" To the bank ", PosShiftDrop::kCashOut, test::rs(100))));
    // A zero amount and an unknown direction are both refused, which is why two drops are counted
    // below and not four.
    EXPECT_FALSE(test::run(s.addCashDrop("x", PosShiftDrop::kCashOut, Money{}))) << "nothing moved";
    EXPECT_FALSE(test::run(s.addCashDrop("x", "cash_sideways", test::rs(5))));

    const PosShiftModel booked = *s.activeShift();
    EXPECT_EQ(booked.cashSales, test::rs(650));
    EXPECT_EQ(booked.cardSales, test::rs(300));
    EXPECT_EQ(booked.creditSales, test::rs(250));
    EXPECT_EQ(booked.returnsTotal, test::rs(50));
    EXPECT_EQ(booked.cashInDrops, test::rs(200));
    EXPECT_EQ(booked.cashOutDrops, test::rs(100));
    // 1000 opening + 650 cash sales + 200 put in - 100 taken out - 50 returned = 1700. Card and
    // credit sales stay out, as they bring nothing into the drawer.
    EXPECT_EQ(booked.expectedCash, test::rs(1700));
    ASSERT_EQ(booked.drops().size(), 2);
    EXPECT_EQ(booked.drops()[0].reason, "Cash Added");
    EXPECT_EQ(booked.drops()[1].reason, "To the bank");
    EXPECT_EQ(storedRow(opened.id), booked) << "each change reaches the local row";
    // Connectivity is off, so the row still waits as a create: the sales, the return and the drops
    // after the opening have not turned it into an update.
    EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT _sync_status FROM pos_shifts WHERE id = ?", {opened.id}).toString(),
              "pending_create") << "and is queued";

    clock.advance(std::chrono::hours(8));
    // The difference is counted less expected: 1650 - 1700 = -50, so a shortage is negative. The
    // notes listed here add up to 1500; the closing cash is the last argument and is not worked
    // out from them.
    const auto closed = test::run(s.closeShift("  ", {{5000, 0}, {1000, 1}, {500, 1}}, test::rs(1650)));
    ASSERT_TRUE(closed);
    EXPECT_FALSE(closed->isOpen());
    EXPECT_EQ(closed->closingCash, test::rs(1650));
    EXPECT_EQ(closed->cashDifference, test::rs(-50));
    // A note counted as 0 is kept. The keys are strings and sort as text, which puts 5000 after
    // 500.
    EXPECT_EQ(closed->denominationsJson, R"({"1000":1,"500":1,"5000":0})");
    EXPECT_FALSE(closed->closingNote) << "a blank note is none";
    EXPECT_EQ(closed->closedAt, clock.now().toLocalTime());
    EXPECT_FALSE(s.activeShift());
    EXPECT_EQ(storedRow(opened.id), *closed);
    // The note of the open shift is a preference keyed by business id. It has to go with the
    // close, or the device would still point at a shift that is over.
    EXPECT_FALSE(context().preferences().contains(PosShiftsNotifier::kOpenShiftKeyPrefix + kShiftShop)) << "the device forgets it";
    EXPECT_FALSE(test::run(s.closeShift("again", {}, Money{})));

    // One entry, now closed: the mirror's copy was replaced by id and not added a second time.
    ASSERT_TRUE(test::waitUntil([&] {
        const auto list = mirrored();
        return list.size() == 1 && list.first().value("status").toString() == "closed";
    })) << "the mirror's list holds the closed shift";

    const PosShiftModel next = open(test::rs(1650));
    EXPECT_NE(next.id, opened.id) << "after closing, a new shift";
    EXPECT_EQ(s.state().size(), 2);
    // The clock stands eight hours past the first opening, so the two shifts have different
    // opening times to sort by.
    EXPECT_EQ(s.state().first().id, next.id) << "newest opening first";
}

TEST_F(PosShiftsTest, ACashierDeviceOpensItsShiftInItsOwnName)
{
    // The session must be in place before the shift is opened, because that is when blank names
    // are filled in. The device name then serves as both cashier id and cashier name.
    context().service<DeviceSessionService>().setSession({{"role", "cashier"}, {"permission_level", 5}, {"device_name", "Bilal"}});
    shifts();
    const PosShiftModel byDevice = open();
    EXPECT_EQ(byDevice.cashierId, "Bilal");
    EXPECT_EQ(byDevice.cashierName, "Bilal") << "a blank name is the cashier device's";
}

// The shifts of the whole shop reach every counter; a counter's sales must go only into the
// shift it opened itself, or two counters would rewrite one row and lose each other's sales.
TEST_F(PosShiftsTest, AShiftOpenedOnAnotherCounterIsNotThisDevicesShift)
{
    // Arrives the way a pulled row does, straight into the local table. No opening took place on
    // this device, so it holds no note naming this shift.
    PosShiftModel theirs;
    theirs.id = "shift-of-counter-b";
    theirs.businessId = kShiftShop;
    theirs.registerName = "Counter B";
    theirs.cashierId = "Counter B PC";
    theirs.openingCash = test::rs(300);
    theirs.openedAt = clock.now().toLocalTime();
    test::run(OfflineRepository::instance().bulkUpsertFromRemote(PosShiftsNotifier::kTable, {theirs.toJson().toVariantMap()}, kShiftShop));

    PosShiftsNotifier& s = shifts();
    // Being listed and being active are separate: the shift is in the list, yet a sale finds
    // nothing to book into and is refused.
    ASSERT_EQ(s.state().size(), 1);
    EXPECT_FALSE(s.activeShift());
    EXPECT_FALSE(test::run(s.recordTransaction(false, "cash", test::rs(99))));
    EXPECT_EQ(s.shiftById(theirs.id)->cashSales, Money{});

    // The other counter's shift does not count as already open, so this makes a new one where a
    // second open on the same counter would return the first.
    const PosShiftModel ours = open(test::rs(100));
    EXPECT_NE(ours.id, theirs.id) << "this counter opens its own";
    ASSERT_TRUE(test::run(s.recordTransaction(false, "cash", test::rs(99))));
    EXPECT_EQ(s.shiftById(ours.id)->cashSales, test::rs(99));
    EXPECT_EQ(s.shiftById(theirs.id)->cashSales, Money{}) << "the other counter's shift is left alone";
    EXPECT_EQ(storedRow(theirs.id)->cashSales, Money{});
}

TEST_F(PosShiftsTest, TheShiftSurvivesARestart)
{
    shifts();
    const PosShiftModel opened = open();
    ASSERT_TRUE(test::run(posShiftsProvider().recordTransaction(false, "card", test::rs(70))));
    const PosShiftModel booked = *posShiftsProvider().activeShift();

    // Read back from the local rows alone.
    RetailCloudMirror::instance().clearMemoryCaches();
    // The restart puts a new context in place of the wired one, so attach has to run again before
    // anything is loaded.
    restartApp();
    attach();
    // Empties the cloud and the mirror's cached list in the preferences before the load, which
    // leaves the local row as the one source. The preference noting the open shift is left alone,
    // since activeShift needs it after the restart.
    cloud.objects.clear();
    context().preferences().remove(RetailCloudMirror::prefsKey(kShiftShop, PosShiftsNotifier::kDomain));
    PosShiftsNotifier& again = shifts();
    ASSERT_EQ(again.state().size(), 1);
    // Compares the whole model, so the 70 booked by card and the expected cash must both come
    // back, not just the id.
    EXPECT_EQ(again.state().first(), booked);
    ASSERT_TRUE(again.activeShift()) << "the device still knows its open shift";
    EXPECT_EQ(again.activeShift()->id, opened.id);
}

// Loading merges the local rows with the mirror's list, and this pins two rules of that merge: a
// closed copy beats an open one whatever the stamps say, and between two open copies the later
// stamp decides.
TEST_F(PosShiftsTest, AClosedCopyIsNeverReopenedByAStaleOne)
{
    shifts();
    const PosShiftModel opened = open();
    const auto closed = test::run(posShiftsProvider().closeShift("done", {}, test::rs(1000)));
    ASSERT_TRUE(closed);
    // The mirror still holds the open copy of before the close (say, from another counter's
    // cache), stamped later than the local row.
    QJsonObject stale = opened.toJson();
    // A minute ahead of the clock, so by stamps alone this open copy would win and the closed
    // shift would come back to life.
    stale.insert("updated_at", clock.now().addSecs(60).toUTC().toString(Qt::ISODateWithMs));
    test::run(RetailCloudMirror::instance().saveDomain(kShiftShop, PosShiftsNotifier::kDomain, QJsonArray{stale}));
    // Loads again with the stale copy in the mirror. The list must hold the shift once, closed,
    // with its closing figures intact.
    EXPECT_EQ(shifts().state(), QList<PosShiftModel>{*closed});

    // Of two open copies, the later stamp wins, whichever source it is in.
    const PosShiftModel next = open(test::rs(10));
    ASSERT_TRUE(test::run(posShiftsProvider().recordTransaction(false, "cash", test::rs(5))));
    // Built from the model as it was before the sale, so it still has cash sales of 0. If it won
    // the merge, the 5 just booked would vanish.
    QJsonObject older = next.toJson();
    older.insert("updated_at", clock.now().addSecs(-3600).toUTC().toString(Qt::ISODateWithMs));
    test::run(RetailCloudMirror::instance().saveDomain(kShiftShop, PosShiftsNotifier::kDomain, QJsonArray{older, closed->toJson()}));
    EXPECT_EQ(shifts().shiftById(next.id)->cashSales, test::rs(5)) << "the older mirror copy does not undo the sale";
}

TEST_F(PosShiftsTest, ABusinessSwitchShowsNoneOfTheOtherBusinesssShifts)
{
    shifts();
    const PosShiftModel first = open();
    // Switching takes both steps: the new active id, then a reload of the app's data. The notifier
    // is fetched again after that.
    test::run(BusinessService::instance().setActiveBusinessId(kOtherShiftShop));
    test::run(AppResetService::instance().reloadAllAppData());
    PosShiftsNotifier& s = shifts();
    EXPECT_TRUE(s.state().isEmpty());
    EXPECT_FALSE(s.activeShift());
    EXPECT_FALSE(test::run(s.recordTransaction(false, "cash", test::rs(1)))) << "no sale of this business reaches the other's shift";
    // The first business's shift is still open, yet this is a new one: the rule of one open shift
    // per device holds within a business, not across them.
    const PosShiftModel second = open(test::rs(20));
    EXPECT_EQ(second.businessId, kOtherShiftShop);
    EXPECT_NE(second.id, first.id);

    test::run(BusinessService::instance().setActiveBusinessId(kShiftShop));
    test::run(AppResetService::instance().reloadAllAppData());
    PosShiftsNotifier& back = shifts();
    // The shift opened under the other business is not listed here, and the first one is active
    // again without being reopened.
    ASSERT_EQ(back.state().size(), 1);
    EXPECT_EQ(back.activeShift()->id, first.id) << "each business keeps its own open shift";
    EXPECT_EQ(storedRow(first.id)->cashSales, Money{});
}

// Shows how an action, such as saving a sale, can store its own rows and the shift's new figures
// in one unit, so that either both are kept or neither is.
TEST_F(PosShiftsTest, AnActionStoresTheShiftWithItsOwnRows)
{
    PosShiftsNotifier& s = shifts();
    const PosShiftModel opened = open();
    // withTransaction works on a copy and stores nothing, and shiftWrites only packs that copy
    // into a unit. Until the unit is stored, the notifier and the row keep the old figures.
    const PosShiftModel changed = PosShiftsNotifier::withTransaction(opened, false, "online", test::rs(40), std::nullopt);
    LocalUnitOfWork unit = s.shiftWrites(changed);
    EXPECT_EQ(s.activeShift()->onlineSales, Money{}) << "nothing shows before it is stored";
    // A row the action cannot store takes the shift's change back with it.
    LocalUnitOfWork failing = unit;
    // The bad row goes into a copy of the unit, so the unit itself stays whole and can be stored
    // below.
    failing.insert("no_such_table", "x", {{"id", "x"}});
    EXPECT_FALSE(test::run(OfflineRepository::instance().store(failing)));
    EXPECT_EQ(storedRow(opened.id)->onlineSales, Money{});
    EXPECT_EQ(s.activeShift()->onlineSales, Money{});

    // Storing the unit also brings the notifier's state up to date: the active shift shows 40
    // without another load.
    ASSERT_TRUE(test::run(OfflineRepository::instance().store(unit)));
    EXPECT_EQ(s.activeShift()->onlineSales, test::rs(40));
    EXPECT_EQ(storedRow(opened.id)->onlineSales, test::rs(40));
    ASSERT_TRUE(test::waitUntil([&] {
        const auto list = mirrored();
        return list.size() == 1 && list.first().value("online_sales").toDouble() == 40;
    }));
}

// A refund the counter never booked (a return saved without the shift's id, a returned line)
// still left the drawer: the close counts it, so the stored difference is the one shown.
TEST_F(PosShiftsTest, AClosingCountsTheRefundsTheShiftsBillsShow)
{
    PosShiftsNotifier& s = shifts();
    const PosShiftModel opened = open(test::rs(1000));
    ASSERT_TRUE(test::run(s.recordTransaction(false, "cash", test::rs(2000))));
    ASSERT_TRUE(test::run(s.recordTransaction(true, "cash", test::rs(200)))) << "booked by the return sheet";
    SqliteConnection& c = OfflineDatabase::instance().connection();
    // Has no shift id, so it can be tied to the shift only by its time, ten minutes after the
    // opening. It adds 500 to the refunds.
    test::putShiftBill(c, kShiftShop, {.id = "return-no-shift", .number = "R-1", .totalRupees = -500, .returnedFrom = "INV-0",
                                       .createdAt = clock.now().toLocalTime().addSecs(600)});
    // A sale whose second line has a quantity of -1: that line alone is a refund of 250. The bill
    // is written straight to the table, so its 300 is never booked and cash sales stay at 2000.
    test::putShiftBill(c, kShiftShop, {.id = "sale-with-return", .number = "INV-9", .totalRupees = 300, .shiftId = opened.id,
                                       .createdAt = clock.now().toLocalTime().addSecs(900),
                                       .lines = {{"Chai", 2, 150, 300}, {"Rusk", -1, 250, -250}}});
    // Moves the close past both bills, stamped 10 and 15 minutes after the opening; otherwise they
    // would lie after the end of the shift.
    clock.advance(std::chrono::hours(8));

    const auto closed = test::run(s.closeShift("", {}, test::rs(2200)));
    ASSERT_TRUE(closed);
    // 500 + 250 = 750. The bills' figure takes the place of the 200 booked and is not added to it,
    // which would give 950 and count a refund twice.
    EXPECT_EQ(closed->returnsTotal, test::rs(750)) << "the bills' refunds, above the 200 booked";
    EXPECT_EQ(closed->expectedCash, test::rs(1000 + 2000 - 750));
    // Expected is 1000 + 2000 - 750 = 2250, so 2200 counted is 50 short.
    EXPECT_EQ(closed->cashDifference, test::rs(2200 - 2250));
    EXPECT_EQ(storedRow(opened.id), *closed);
    EXPECT_EQ(storedRow(opened.id)->toJson().value("expected_cash").toDouble(), 2250) << "the row's own sum agrees";
}

// The stored returns are those of the bills the closed shift's Z report lists: the window ends at
// the closing, not a minute past it, so a refund stamped just after the close is in neither.
TEST_F(PosShiftsTest, TheStoredReturnsAreThoseOfTheBillsTheReportLists)
{
    // The returns column also serves as the expected cash difference. Nothing is sold and the
    // opening 1000 is counted, so a refund of 500 leaves 1000 - (1000 - 500) = 500 over.
    struct Case {
        const char* name;
        int secondsAfterClose;
        qint64 returns;
    };
    const Case cases[] = {{"stamped before the close", -30, 500}, {"stamped after the close", 30, 0}};
    SqliteConnection& c = OfflineDatabase::instance().connection();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PosShiftsNotifier& s = shifts();
        const PosShiftModel opened = open(test::rs(1000));
        clock.advance(std::chrono::hours(8));
        // The clock already stands at the moment of closing, so the offset places the bill 30
        // seconds to either side of it. The late bill is in the table before the close runs and
        // must be left out by its stamp. Using the shift's id keeps the rows of the two passes
        // distinct.
        test::putShiftBill(c, kShiftShop, {.id = opened.id + "-return", .number = "R-" + opened.id, .totalRupees = -500, .returnedFrom = "INV-0",
                                           .createdAt = clock.now().toLocalTime().addSecs(k.secondsAfterClose)});
        const auto closed = test::run(s.closeShift("", {}, test::rs(1000)));
        ASSERT_TRUE(closed);
        EXPECT_EQ(closed->returnsTotal, test::rs(k.returns));
        // Reads with a time a day later, so it is the shift's closing time that ends the window
        // and not the present.
        const QList<InvoiceModel> listed = shift_bills::read(c, *closed, clock.now().addDays(1));
        EXPECT_EQ(computeShiftEffectiveReturns(*closed, listed, clock.now().addDays(1)), closed->returnsTotal) << "the printed list's refunds";
        EXPECT_EQ(closed->cashDifference, test::rs(k.returns)) << "1000 counted against 1000 less the returns";
        // Leaves a gap before the next pass opens its shift, so the refund of this pass lies
        // outside that shift's window.
        clock.advance(std::chrono::hours(1));
    }
}

// A close whose bills cannot be read is refused and changes nothing: the shift stays open on this
// counter, stored as it was, and closes once the bills read again.
TEST_F(PosShiftsTest, AClosingWhoseBillsCannotBeReadLeavesTheShiftOpen)
{
    PosShiftsNotifier& s = shifts();
    const PosShiftModel opened = open(test::rs(1000));
    ASSERT_TRUE(test::run(s.recordTransaction(false, "cash", test::rs(300))));
    const std::optional<PosShiftModel> before = storedRow(opened.id);
    ASSERT_TRUE(before);
    SqliteConnection& c = OfflineDatabase::instance().connection();
    // Breaks only the reading of bills; the shift table can still be written. An unchanged row
    // below therefore shows that the close was refused, not that its write failed.
    c.exec("ALTER TABLE invoices RENAME TO invoices_away");

    EXPECT_FALSE(test::run(s.closeShift("end of day", {}, test::rs(1300))));
    EXPECT_EQ(s.lastError(), PosShiftsNotifier::kBillsUnread);
    ASSERT_TRUE(s.activeShift());
    EXPECT_EQ(s.activeShift()->id, opened.id);
    EXPECT_TRUE(s.activeShift()->isOpen());
    EXPECT_EQ(storedRow(opened.id), before) << "the stored row as it was";

    // The same call now goes through, so the refused close left nothing behind that blocks a
    // second try.
    c.exec("ALTER TABLE invoices_away RENAME TO invoices");
    const auto closed = test::run(s.closeShift("end of day", {}, test::rs(1300)));
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->id, opened.id);
    EXPECT_FALSE(s.activeShift());
}

// What each kind of sale adds to a shift, and that taking the bill back restores the shift.
TEST(PosShiftArithmetic, EachPaymentGoesToItsFigureAndComesBackOut)
{
    // Each figure starts at a different nonzero amount, so booking into the wrong one, or
    // overwriting instead of adding, shows up. Expected cash starts at 1000 + 11 + 16 - 15 - 17 =
    // 995.
    PosShiftModel base;
    base.id = "s1";
    base.openingCash = test::rs(1000);
    base.cashSales = test::rs(11);
    base.cardSales = test::rs(12);
    base.onlineSales = test::rs(13);
    base.creditSales = test::rs(14);
    base.returnsTotal = test::rs(15);
    base.cashInDrops = test::rs(16);
    base.cashOutDrops = test::rs(17);
    base.expectedCash = base.computedExpectedCash();
    // The figures from cash to returns are changes against the base, not totals. The account comes
    // last with a default, so only the row that differs has to name it.
    struct Case {
        const char* name;
        bool isReturn;
        const char* method;
        qint64 amount;
        std::optional<qint64> paid;
        qint64 cash, card, online, credit, returns;
        PosShiftsNotifier::PaidInto paidInto = PosShiftsNotifier::PaidInto::drawer;
    };
    // With nothing said about payment, a cash sale counts as paid in full but a credit sale as
    // wholly unpaid. A part payment splits: 30 of 100 gives 30 cash and 70 credit. Paying 120 on
    // 100 books 120 cash and leaves credit at 0, not -20.
    const Case cases[] = {
        {"cash", false, "cash", 100, std::nullopt, 100, 0, 0, 0, 0},
        {"cash in capitals", false, " CASH ", 100, std::nullopt, 100, 0, 0, 0, 0},
        {"card", false, "Card", 100, std::nullopt, 0, 100, 0, 0, 0},
        {"online", false, "online", 100, std::nullopt, 0, 0, 100, 0, 0},
        {"bank", false, "bank", 100, std::nullopt, 0, 0, 100, 0, 0},
        {"jazzcash", false, "JazzCash", 100, std::nullopt, 0, 0, 100, 0, 0},
        {"easypaisa", false, "easypaisa", 100, std::nullopt, 0, 0, 100, 0, 0},
        {"credit, part paid", false, "credit", 100, 30, 30, 0, 0, 70, 0},
        {"credit, nothing said", false, "credit", 100, std::nullopt, 0, 0, 0, 100, 0},
        {"partial, overpaid", false, "partial", 100, 120, 120, 0, 0, 0, 0},
        // Money paid into a bank or by cheque never reaches the drawer, whatever was paid.
        {"bank transfer", false, "Bank Transfer", 100, 100, 0, 0, 100, 0, 0},
        {"online payment", false, "Online Payment", 100, 100, 0, 0, 100, 0, 0},
        // Any method naming a bank, "online" or a wallet: the payment step's own words vary.
        {"a named bank", false, "Meezan Bank", 100, 100, 0, 0, 100, 0, 0},
        {"a wallet with more words", false, "JazzCash Wallet", 100, 100, 0, 0, 100, 0, 0},
        {"online through a wallet", false, "Online (EasyPaisa)", 100, 100, 0, 0, 100, 0, 0},
        {"cheque", false, "Cheque", 100, 100, 0, 0, 100, 0, 0},
        {"partial payment in cash", false, "Partial Payment", 100, 40, 40, 0, 0, 60, 0},
        {"partial payment into a bank", false, "Partial Payment", 100, 40, 0, 0, 40, 60, 0, PosShiftsNotifier::PaidInto::bank},
        {"return", true, "card", 100, 100, 0, 0, 0, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An unstated payment has to stay unstated. Turned into 0, it would say that nothing was
        // paid, which is a different case.
        const std::optional<Money> paid = c.paid ? std::optional(test::rs(*c.paid)) : std::nullopt;
        const PosShiftModel after = PosShiftsNotifier::withTransaction(base, c.isReturn, c.method, test::rs(c.amount), paid, c.paidInto);
        EXPECT_EQ(after.cashSales - base.cashSales, test::rs(c.cash));
        EXPECT_EQ(after.cardSales - base.cardSales, test::rs(c.card));
        EXPECT_EQ(after.onlineSales - base.onlineSales, test::rs(c.online));
        EXPECT_EQ(after.creditSales - base.creditSales, test::rs(c.credit));
        EXPECT_EQ(after.returnsTotal - base.returnsTotal, test::rs(c.returns));
        EXPECT_EQ(after.expectedCash, after.computedExpectedCash());
        // The drawer moves by cash sales and returns alone. A sale paid into a bank leaves it as
        // it was, while a return lowers it even when its method is card.
        EXPECT_EQ(after.expectedCash - base.expectedCash, test::rs(c.cash - c.returns));
        // Taking back needs the same arguments as booking, the account included, to find the same
        // figures again. The whole model is compared, so expected cash must return to its start
        // too.
        EXPECT_EQ(PosShiftsNotifier::withoutTransaction(after, c.isReturn, c.method, test::rs(c.amount), paid, c.paidInto), base);
    }
}

// Where a bill's paid part went, as the payment step records it.
TEST(PosShiftArithmetic, ABillNamesTheAccountItsPartPaymentWentInto)
{
    // No account and the cash account both mean the drawer; another account name means the bank.
    const struct {
        std::optional<QString> account;
        PosShiftsNotifier::PaidInto into;
    } cases[] = {
        {std::nullopt, PosShiftsNotifier::PaidInto::drawer},
        {"Cash in Hand", PosShiftsNotifier::PaidInto::drawer},
        {"HBL", PosShiftsNotifier::PaidInto::bank},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account.value_or("none").toStdString());
        InvoiceModel bill;
        bill.bankName = c.account;
        EXPECT_EQ(PosShiftsNotifier::paidIntoOf(bill), c.into);
    }
}

} // namespace
} // namespace tv
