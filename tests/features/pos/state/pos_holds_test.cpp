// Held bills: parking and resuming, the layered load, and a deletion that stays a deletion on
// every counter of the shop and across a restart.
#include "features/pos/state/pos_holds_notifier.h"

#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/clock.h"
#include "support/fake_clock.h"
#include "support/fake_mirror_transport.h"
#include "support/fake_plugins.h"
#include "support/money_printer.h"
#include "support/test_app.h"

namespace tv {
namespace {

// Both counters attach under this one business id, so they share a storage path in the mirror and
// see each other's bills.
const QString kHoldShop = QStringLiteral("d0000000-0000-4000-8000-0000000000d1");

// One line is enough to make the basket non-empty, which holdBill requires. The product id doubles
// as line key and name.
QList<QJsonObject> holdBasket(const QString& productId)
{
    return {QJsonObject{{"lineKey", productId}, {"productId", productId}, {"name", productId}, {"quantity", 1}}};
}

// Labels each bill by its note, else its hold number, else "?". The list's order is kept, so a
// comparison with the result checks the sorting too.
QStringList holdNotes(const QList<PosHeldBillModel>& list)
{
    QStringList out;
    for (const PosHeldBillModel& h : list)
        out << h.referenceNote.value_or(h.holdNumber.value_or("?"));
    return out;
}

// Two app contexts play two counters that share nothing but the fake cloud. The services and
// providers are reached through the current context, so a test must switch counters before it
// calls them.
class PosHoldsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Clock::setInstance(&clock);
        // The backend is not here; the counters meet through the mirror's storage.
        test::fakeConnectivity().set(false);
        attach(context());
    }
    void TearDown() override
    {
        // Counter B may still be current when a test ends, so it is dropped and the first context
        // made current before the base class tears down.
        counterB.reset();
        context().makeCurrent();
        test::fakeConnectivity().set(true);
        // The clock is a member of the fixture and dies with it, so the global pointer must not
        // outlast the test.
        Clock::setInstance(nullptr);
        AppTest::TearDown();
    }
    void attach(AppContext& device)
    {
        // Must come first: BusinessService::instance() below has to be this device's. A restarted
        // app is a fresh context, so tests attach it again after restartApp().
        device.makeCurrent();
        device.service<RetailCloudMirror>().setTransport(std::make_unique<test::FakeMirrorTransport>(cloud));
        test::run(device.service<ConnectivityService>().initialize());
        test::run(BusinessService::instance().setActiveBusinessId(kHoldShop));
    }
    AppContext& counterA()
    {
        context().makeCurrent();
        return context();
    }
    AppContext& openCounterB()
    {
        // Its own folder gives B its own database and preferences, so a bill reaches it through
        // the cloud or by being put there. B is left current on return.
        counterB = std::make_unique<AppContext>(home() + "/counter-b");
        attach(*counterB);
        return *counterB;
    }
    // The store of the current counter, loaded as asked.
    static PosHoldsNotifier& holds(bool pullCloud)
    {
        // Without pullCloud the load still layers this counter's copy of the mirror document over
        // its table rows.
        PosHoldsNotifier& s = posHoldsProvider();
        test::run(s.loadHolds(pullCloud));
        return s;
    }
    PosHeldBillModel park(const QString& note, const QString& productId = "chai", std::chrono::seconds later = std::chrono::seconds(1))
    {
        // The step comes before the parking, so by default each bill is a second newer than the
        // last and newest-first order is certain. Passing zero puts two bills in the same second.
        clock.advance(later);
        const auto h = test::run(posHoldsProvider().holdBill(QString("cust-1"), holdBasket(productId), "wholesale", note, test::rs(10),
                                                             test::rs(5), test::rs(3), test::rs(248)));
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. A failed parking yields an empty model.
        EXPECT_TRUE(h);
        return h.value_or(PosHeldBillModel{});
    }
    static int liveRows()
    {
        // Counts in the current counter's database. A deleted row may stay in the table as
        // pending_delete until it is synced, so it is left out.
        return OfflineDatabase::instance()
            .connection()
            .scalar("SELECT count(*) FROM pos_held_bills WHERE business_id = ? AND _sync_status <> 'pending_delete'", {kHoldShop})
            .toInt();
    }
    // A counter pulls a document again only after the mirror's pull interval.
    void nextPull() { clock.advance(RetailCloudMirror::kPullInterval + std::chrono::seconds(1)); }
    // The key of the shop's held-bills document in cloud.objects, the same for both counters.
    QString path() const { return RetailCloudMirror::storagePath(kHoldShop, PosHoldsNotifier::kDomain); }

    // The hold number comes from this time: 09:05:07 gives HOLD-090507 as long as the clock has
    // not moved.
    test::FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 5, 7))};
    test::FakeMirrorCloud cloud;
    std::unique_ptr<AppContext> counterB;
};

TEST_F(PosHoldsTest, ParkingStoresTheBasketEverywhere)
{
    PosHoldsNotifier& s = holds(false);
    EXPECT_FALSE(test::run(s.holdBill(std::nullopt, {}, "retail", "empty", {}, {}, {}, {}))) << "an empty basket is not parked";
    const PosHeldBillModel first = park("   ", "chai", std::chrono::seconds(0));
    const PosHeldBillModel second = park(" Table 4 ", "chai", std::chrono::seconds(0));
    EXPECT_EQ(first.holdNumber, "HOLD-090507");
    EXPECT_EQ(second.holdNumber, first.holdNumber) << "the same second, the same number";
    EXPECT_NE(second.id, first.id);
    EXPECT_FALSE(first.referenceNote) << "a blank note is none";
    EXPECT_EQ(second.referenceNote, "Table 4");
    EXPECT_EQ(second.cashierName, "Owner");
    EXPECT_EQ(second.totalAmount, test::rs(248));
    EXPECT_EQ(s.state().size(), 2);
    // Both bills carry the same second and the same number, and still the one parked last leads.
    EXPECT_EQ(s.state().first().id, second.id) << "newest first";
    EXPECT_EQ(liveRows(), 2);
    const auto mirrored = test::run(RetailCloudMirror::instance().loadListRecords(kHoldShop, PosHoldsNotifier::kDomain));
    EXPECT_EQ(mirrored.size(), 2);

    // Read back from the local rows alone.
    RetailCloudMirror::instance().clearMemoryCaches();
    restartApp();
    attach(context());
    // The stored document and the copy in preferences must both go. Otherwise the load would take
    // the bills from the mirror, and the rows could lose a field unnoticed.
    cloud.objects.clear();
    context().preferences().remove(RetailCloudMirror::prefsKey(kHoldShop, PosHoldsNotifier::kDomain));
    PosHoldsNotifier& again = holds(false);
    ASSERT_EQ(again.state().size(), 2);
    // Looked up by id, because two bills of the same second give no order to rely on after a
    // reload.
    const auto it = std::find_if(again.state().begin(), again.state().end(), [&](const auto& h) { return h.id == second.id; });
    ASSERT_NE(it, again.state().end());
    EXPECT_EQ(*it, second) << "the row keeps every field";
}

TEST_F(PosHoldsTest, TheMirrorsRecordReplacesTheLocalRow)
{
    const PosHeldBillModel h = park("Local note");
    // The id stays the same, so this record replaces the parked row instead of standing beside it.
    QJsonObject changed = h.toJson();
    changed.insert("reference_note", "From the other counter");
    // Has no row in the table, and lacks items, tier, note and number, so it shows what the reader
    // fills in. Its date, a day before the parked bill, puts it last.
    QJsonObject noItems{{"id", "h-bare"}, {"business_id", kHoldShop}, {"created_at", "2026-03-01T08:00:00.000"}};
    test::run(RetailCloudMirror::instance().saveDomain(kHoldShop, PosHoldsNotifier::kDomain, QJsonArray{changed, noItems}));
    PosHoldsNotifier& s = holds(false);
    EXPECT_EQ(holdNotes(s.state()), (QStringList{"From the other counter", "?"}));
    EXPECT_EQ(s.state().last().itemsJson, "[]");
    // The parked bill was "wholesale", so this value is the default for a missing tier.
    EXPECT_EQ(s.state().last().priceTier, "retail");
}

// Counter B holds the bill in its own table (as a pull brings it) and in its mirror copy; after
// counter A deletes it, neither source of B, a reload or a restart brings it back.
TEST_F(PosHoldsTest, ADeletedHeldBillStaysDeletedOnEveryCounter)
{
    const PosHeldBillModel kept = park("Kept");
    const PosHeldBillModel gone = park("Gone");
    // The upload may finish after holdBill returns, so wait for the stored document before B opens
    // and pulls it.
    ASSERT_TRUE(test::waitUntil([&] { return cloud.objects.contains(path()) && test::run(RetailCloudMirror::instance().loadListRecords(kHoldShop, PosHoldsNotifier::kDomain)).size() == 2; }));

    openCounterB();
    // B is current here, so the rows land in B's own table, as if they had come from the backend.
    for (const PosHeldBillModel& h : {kept, gone})
        test::run(OfflineRepository::instance().bulkUpsertFromRemote(PosHoldsNotifier::kTable, {h.toJson().toVariantMap()}, kHoldShop));
    EXPECT_EQ(holdNotes(holds(true).state()), (QStringList{"Gone", "Kept"}));

    counterA();
    ASSERT_TRUE(test::run(posHoldsProvider().deleteHold(gone.id)));
    EXPECT_EQ(holdNotes(posHoldsProvider().state()), QStringList{"Kept"});
    // The deletion travels as a record stamped deleted_at, not as a missing entry. B could not
    // tell a missing entry from a bill of its own that was not uploaded yet.
    ASSERT_TRUE(test::waitUntil([&] { return !cloud.objects.value(path()).isEmpty() && cloud.objects.value(path()).contains("deleted_at"); }));

    // B has just pulled, so without this step it would go on using its old copy and never see the
    // deletion.
    nextPull();
    counterB->makeCurrent();
    EXPECT_EQ(holdNotes(holds(true).state()), QStringList{"Kept"}) << "B's own row does not bring it back";
    EXPECT_EQ(liveRows(), 1) << "B lets its row go too";
    // Without a pull the answer rests on what B now holds itself, so the deletion must have been
    // kept there.
    EXPECT_EQ(holdNotes(holds(false).state()), QStringList{"Kept"});

    // B parks a bill of its own; its upload must not revive the deleted one on A either.
    park("From B", "sugar");
    // B's upload writes the same document that holds A's tombstone, so A must read it after this
    // write for the check to mean anything.
    ASSERT_TRUE(test::waitUntil([&] { return cloud.objects.value(path()).contains("From B"); }));
    nextPull();
    counterA();
    EXPECT_EQ(holdNotes(holds(true).state()), (QStringList{"From B", "Kept"}));

    restartApp();
    attach(context());
    EXPECT_EQ(holdNotes(holds(true).state()), (QStringList{"From B", "Kept"})) << "and not after a restart";

    // Deleting an id this counter does not list still takes its local row, and writes nothing
    // to the mirror.
    const QByteArray before = cloud.objects.value(path());
    EXPECT_TRUE(test::run(posHoldsProvider().deleteHold("not-listed")));
    // Gives a stray upload the chance to run, so the comparison below would catch it.
    test::settle();
    EXPECT_EQ(cloud.objects.value(path()), before);
}

// The clock shows when a tombstone expires. The first deletion, on 2 March, is 29 days old at the
// second and is kept; at the third it is 31 days old and is dropped, while the second is 2 days
// old and stays.
TEST_F(PosHoldsTest, TombstonesAreKeptForAMonth)
{
    const auto tombstones = [] {
        QStringList out;
        for (const QJsonObject& r : test::run(RetailCloudMirror::instance().loadListRecords(kHoldShop, PosHoldsNotifier::kDomain)))
            if (PosHoldsNotifier::isTombstone(r))
                out << r.value("id").toString();
        // Sorted, as are the expected lists, because the ids do not follow the order of deletion.
        out.sort();
        return out;
    };
    const PosHeldBillModel first = park("First");
    const PosHeldBillModel second = park("Second");
    const PosHeldBillModel third = park("Third");
    ASSERT_TRUE(test::run(posHoldsProvider().deleteHold(first.id)));
    clock.advance(std::chrono::days(29));
    ASSERT_TRUE(test::run(posHoldsProvider().deleteHold(second.id)));
    QStringList both{first.id, second.id};
    both.sort();
    EXPECT_EQ(tombstones(), both);
    clock.advance(std::chrono::days(2));
    ASSERT_TRUE(test::run(posHoldsProvider().deleteHold(third.id)));
    QStringList recent{second.id, third.id};
    recent.sort();
    EXPECT_EQ(tombstones(), recent) << "the month-old one goes";
}

} // namespace
} // namespace tv
