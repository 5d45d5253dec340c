// The owner's business list against the real backend: the first load, adds and edits online and
// offline, and what the merge keeps.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/offline/sync_queue.h"
#include "core/providers/signed_in_user_notifier.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "features/auth/state/auth_notifier.h"
#include "features/business/state/business_keys.h"
#include "features/business/state/business_notifier.h"
#include "failing_backend.h"
#include "support/backend_app_test.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>

namespace tv {
namespace {

using namespace std::chrono_literals;

class BusinessNotifierTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so this one
        // has to stop by itself when there is no backend.
        if (!harness)
            return;
        connectClient();
        email = uniqueEmail("ali");
        signInByCode(email);
        uid = BackendClient::instance().auth().session()->user.id;
        const UserProfile me{.id = uid, .fullName = "  Ali Raza ", .mobileNumber = "03001234567", .email = email};
        const QString stored = QString::fromUtf8(QJsonDocument(me.toJson()).toJson());
        // Both entries have to be in place before authProvider() is first called, since the
        // sign-in store restores from them.
        test::fakeSecureStorage().values.insert("user_session", stored);
        test::fakeSecureStorage().values.insert("user_profile", stored);
        // The sign-in store restores the session and publishes its user, whom the list names.
        authProvider();
        ASSERT_TRUE(test::waitUntil([] { return signedInUserProvider().state().has_value(); }));
    }

    // The first call builds the store, whose constructor starts a load, so the wait keeps a test
    // from reading a half-loaded list. It uses EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    BusinessNotifier& store()
    {
        auto& b = businessProvider();
        EXPECT_TRUE(test::waitUntil([&] { return !b.state().isLoading; }));
        return b;
    }
    // Going through store() lets a load already under way finish first, so this one begins from a
    // settled state.
    void load()
    {
        test::run(store().loadBusinesses());
        test::settle();
    }
    // The column is pasted in as SQL, so an expression such as name || '|' || phone works too. A
    // null in any part makes the whole result 'null', which keeps a missing value distinct from an
    // empty one.
    QString backend(const QString& column, const QString& id)
    {
        return harness->sql("SELECT coalesce(" + column + "::text, 'null') FROM public.businesses WHERE id = '" + id + "'");
    }
    // Setting the fake is not enough: the service takes up the change on its own, and a call made
    // before that could still take the offline path.
    void goOnline()
    {
        test::fakeConnectivity().set(true);
        ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    }
    void goOffline()
    {
        test::fakeConnectivity().set(false);
        ASSERT_TRUE(test::waitUntil([] { return !ConnectivityService::instance().isOnline(); }));
    }

    // Reads the device's own SQLite row, where _sync_status is "synced" once the backend has the
    // change and starts with "pending_" until then.
    QString localStatus(const QString& id)
    {
        return OfflineDatabase::instance().connection().scalar("SELECT _sync_status FROM businesses WHERE id = ?", {id}).toString();
    }
    bool queued(const QString& id) { return SyncQueue::instance().hasChanges("businesses", id); }
    // Finds an id by exact name in list order; an empty id means that no business has that name.
    QString added(const QString& name)
    {
        for (const Business& b : store().state().businesses)
            if (b.name == name)
                return b.id;
        return {};
    }

    QString email, uid;
};

TEST_F(BusinessNotifierTest, AFirstLoadMakesTheOwnersBusinessAndAnAddBecomesActive)
{
    load();
    const BusinessState first = store().state();
    ASSERT_EQ(first.businesses.size(), 1);
    const Business own = first.businesses.first();
    EXPECT_EQ(own.name, "Ali Raza's Business");
    EXPECT_EQ(own.businessType, "General Store");
    EXPECT_EQ(first.activeBusinessId, own.id);
    EXPECT_EQ(backend("owner_id", own.id), uid);

    // The padded name must arrive trimmed. No address is given, so the stored one is made from the
    // phone: "Phone: 03215550000".
    const bool added = test::run(store().addBusiness({.name = "  Raza Traders ", .businessType = "Wholesale", .phone = "03215550000"}));
    ASSERT_TRUE(added) << store().state().errorMessage.value_or("").toStdString();
    ASSERT_EQ(store().state().businesses.size(), 1) << "the first real business takes the stand-in's place";
    EXPECT_EQ(store().state().businesses.first().id, own.id);
    EXPECT_EQ(backend("name || '|' || address || '|' || phone", own.id), "Raza Traders|Phone: 03215550000|03215550000");

    ASSERT_TRUE(test::run(store().addBusiness({.name = "Raza Wholesale"})));
    const auto active = store().state().activeBusiness();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->name, "Raza Wholesale");
    EXPECT_NE(active->id, own.id);
    // Asks the service for the remembered id, which is what the next start goes by, and not the
    // store's state.
    EXPECT_EQ(test::run(BusinessService::instance().getActiveBusinessId()), active->id);

    // The next start finds both, oldest first, and the new one still active.
    restartApp();
    connectClient();
    load();
    ASSERT_EQ(store().state().businesses.size(), 2);
    EXPECT_EQ(store().state().businesses.first().id, own.id);
    EXPECT_EQ(store().state().activeBusinessId, active->id);
}

// A load still reading when an add lands read the list as it was: it reads again instead of
// putting the stand-in back, which the next add would then have overwritten.
TEST_F(BusinessNotifierTest, ALoadThatOutlivesAnAddReadsAgainInsteadOfUndoingIt)
{
    load();
    ASSERT_EQ(store().state().businesses.size(), 1);
    const QString standIn = store().state().businesses.first().id;

    auto& secure = test::fakeSecureStorage();
    // Only this one key hangs, so the load gets as far as looking up the remembered business and
    // stops there, with its list already out of date once the add lands.
    secure.hangingKeys.insert(business_keys::forUser(business_keys::kActiveBusiness, uid));
    bool loaded = false;
    // The store and the flag are passed as parameters because those are copied into the
    // coroutine's frame. Captures would live in the temporary lambda, which is gone by the time
    // the coroutine resumes.
    auto slow = [](BusinessNotifier* s, bool* done) -> QCoro::Task<> {
        co_await s->loadBusinesses();
        *done = true;
    }(&businessProvider(), &loaded);
    ASSERT_TRUE(test::waitUntil([&] { return secure.hangingReads > 0; })) << "the load waits for the remembered business";
    // Calls businessProvider() directly: store() waits for loading to end, and the load is being
    // held on purpose.
    const bool first = test::run(businessProvider().addBusiness({.name = "Raza Traders"}));
    ASSERT_TRUE(first) << businessProvider().state().errorMessage.value_or("").toStdString();
    // The key is cleared before the gate opens, or the load's second reading would hang on it
    // again.
    secure.hangingKeys.clear();
    secure.gate.release();
    ASSERT_TRUE(test::waitUntil([&] { return loaded; }));

    EXPECT_EQ(added("Raza Traders").toStdString(), standIn.toStdString()) << "the first real business took the stand-in's place";
    ASSERT_TRUE(test::run(store().addBusiness({.name = "Raza Wholesale"})));
    EXPECT_FALSE(added("Raza Traders").isEmpty()) << "the second add left the first one alone";
    EXPECT_NE(added("Raza Wholesale").toStdString(), standIn.toStdString());
    EXPECT_EQ(store().state().businesses.size(), 2);
    EXPECT_EQ(store().state().activeBusiness()->name, "Raza Wholesale");
}

TEST_F(BusinessNotifierTest, AnEditTouchesOnlyItsBusinessAndOfflineEditsArriveLater)
{
    load();
    ASSERT_TRUE(test::run(store().addBusiness({.name = "Raza Store"})));
    ASSERT_TRUE(test::run(store().addBusiness({.name = "Second Shop", .address = "Saddar, Karachi"})));
    const QString first = store().state().businesses.at(0).id;
    const QString second = store().state().businesses.at(1).id;

    // The two blanks are treated differently. The backend then reads "Second Shop|": the name was
    // kept, and the address is an empty string, as a null would have made the whole result 'null'.
    ASSERT_TRUE(test::run(store().updateBusiness(second, std::nullopt, {.name = "  ", .address = ""})));
    EXPECT_EQ(backend("name || '|' || address", second), "Second Shop|") << "a blank name keeps the old one; an empty address is stored";
    EXPECT_EQ(backend("name", first), "Raza Store") << "the other business is untouched";

    EXPECT_FALSE(test::run(store().updateBusiness("2b0c7e9a-0d41-4c8e-9f1a-000000000000", std::nullopt, {.name = "Ghost"})));
    EXPECT_TRUE(store().state().errorMessage.value_or("").startsWith("Failed to update: "));
    EXPECT_EQ(backend("name", first), "Raza Store") << "an unknown id never falls back to another business";

    goOffline();
    ASSERT_TRUE(test::run(store().updateBusiness(first, std::nullopt, {.name = "Ali General Store"})));
    // The edit answered true although the backend still has the old name, so offline success means
    // stored on this device.
    EXPECT_EQ(backend("name", first), "Raza Store");
    const QString status = OfflineDatabase::instance()
                               .connection()
                               .scalar(("SELECT _sync_status FROM businesses WHERE id = '" + first + "'").toUtf8())
                               .toString();
    // Only the prefix matters here: the change is waiting, whichever kind of change it is recorded
    // as.
    EXPECT_TRUE(status.startsWith("pending_")) << status.toStdString();

    // Loaded again while the backend still has the old name: the local edit wins.
    goOnline();
    load();
    EXPECT_EQ(store().state().businesses.at(0).name, "Ali General Store");
    // The push is asked for outright, and the backend is then polled until the new name shows.
    test::run(SyncEngine::instance().pushPendingChanges());
    ASSERT_TRUE(test::waitUntil([&] { return backend("name", first) == "Ali General Store"; }));
}

// The business reaches the backend only through its queued change, which is gone once the backend
// has it.
TEST_F(BusinessNotifierTest, AnAddReachesTheBackendThroughTheQueue)
{
    load();
    ASSERT_TRUE(test::run(store().addBusiness({.name = "Raza Store"})));
    ASSERT_TRUE(test::run(store().addBusiness({.name = "Second Shop", .address = "Saddar, Karachi"})));
    const QString id = added("Second Shop");
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(backend("name || '|' || address || '|' || owner_id", id), "Second Shop|Saddar, Karachi|" + uid);
    EXPECT_EQ(localStatus(id), "synced");
    EXPECT_FALSE(queued(id)) << "its queue row is gone";
}

TEST_F(BusinessNotifierTest, AnAddOfflineIsStoredHereAndArrivesAfterReconnecting)
{
    load();
    goOffline();
    ASSERT_TRUE(test::run(store().addBusiness({.name = "Raza Store"})));
    ASSERT_TRUE(test::run(store().addBusiness({.name = "Night Shop"}))) << store().state().errorMessage.value_or("").toStdString();
    const QString id = added("Night Shop");
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.businesses WHERE id = '" + id + "'"), "0");
    EXPECT_EQ(localStatus(id), "pending_create");
    EXPECT_TRUE(queued(id));

    goOnline();
    test::run(SyncEngine::instance().pushPendingChanges());
    ASSERT_TRUE(test::waitUntil([&] { return backend("name", id) == "Night Shop"; }));
    // Queue and status are waited for together, because the backend can show the row before the
    // device has recorded that it was accepted.
    EXPECT_TRUE(test::waitUntil([&] { return !queued(id) && localStatus(id) == "synced"; }));
}

// The stand-in the first load made now belongs to another owner on the backend: the add that takes
// its place is refused, answers false with the backend's reason, and leaves nothing behind to send.
TEST_F(BusinessNotifierTest, AnAddTheBackendRefusesAnswersFalseWithItsReason)
{
    load();
    ASSERT_EQ(store().state().businesses.size(), 1);
    const Business standIn = store().state().businesses.first();
    const QString otherOwner = QUuid::createUuid().toString(QUuid::WithoutBraces);
    harness->sql("UPDATE public.businesses SET owner_id = '" + otherOwner + "' WHERE id = '" + standIn.id + "'");

    EXPECT_FALSE(test::run(store().addBusiness({.name = "Raza Traders"})));
    const QString message = store().state().errorMessage.value_or("");
    EXPECT_TRUE(message.startsWith("Failed to add business: ")) << message.toStdString();
    EXPECT_GT(message.size(), QString("Failed to add business: ").size()) << "the reason is named";
    EXPECT_EQ(store().state().businesses, QList<Business>{standIn}) << "the list is as it was";
    EXPECT_EQ(backend("name", standIn.id), "Ali Raza's Business");
    // Polled because the queue row may be dropped a little after the add has answered.
    EXPECT_TRUE(test::waitUntil([&] { return !queued(standIn.id); })) << "no refused change is left to retry";
}

TEST_F(BusinessNotifierTest, ADeviceWithoutTheAddRightAddsNothing)
{
    load();
    const BusinessState before = store().state();
    // Set after the load, so the list is already filled and the refusal can be seen to leave it
    // unchanged. The stored flag makes this a sub-device, and the session gives it a role without
    // the right to add.
    test::fakeSecureStorage().values.insert("is_sub_device", "true");
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
    EXPECT_FALSE(test::run(store().addBusiness({.name = "Not Allowed"})));
    EXPECT_EQ(store().state().errorMessage, "Permission denied: Add not allowed.");
    EXPECT_EQ(store().state().businesses, before.businesses);
    // Counted by name across all owners, so a row written under any owner would be found.
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.businesses WHERE name = 'Not Allowed'"), "0");
}

// The wizard's end: the business is added and the list it lands in is loaded; a refusal names
// itself and adds nothing.
TEST_F(BusinessNotifierTest, TheWizardCreatesABusinessOrSaysWhyNot)
{
    load();
    // Unlike a plain add, this also loads the list again before it answers, so the state can be
    // read straight afterwards.
    ASSERT_TRUE(test::run(store().createBusiness({.name = "Raza Store", .phone = "03001234567"})));
    const BusinessState after = store().state();
    ASSERT_TRUE(after.activeBusiness());
    EXPECT_EQ(after.activeBusiness()->name, "Raza Store");
    EXPECT_FALSE(after.isLoading) << "the list was loaded again";
    EXPECT_FALSE(after.errorMessage);
    EXPECT_EQ(backend("name", *after.activeBusinessId), "Raza Store");

    test::fakeSecureStorage().values.insert("is_sub_device", "true");
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
    EXPECT_FALSE(test::run(store().createBusiness({.name = "Not Allowed"})));
    EXPECT_EQ(store().state().errorMessage, "Permission denied: Add not allowed.");
    EXPECT_EQ(store().state().businesses, after.businesses);
}

TEST_F(BusinessNotifierTest, AFirstLoadWithoutAnAnswerMakesNoStandIn)
{
    auto localBusinesses = [] { return OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM businesses").toInt(); };
    using Failure = test::FailingBackend::Failure;
    // Pointed away before the store's first load, which its constructor starts.
    for (const Failure failure : {Failure::noAnswer, Failure::serverError, Failure::unreachable}) {
        SCOPED_TRACE(test::FailingBackend::nameOf(failure));
        test::FailingBackend failing(failure);
        test::run(BackendClient::instance().initialize(BuildSettings{failing.url(), test::BackendHarness::publishableKey()}));
        // Builds the store in the first round only, with the client already pointed at the failing
        // backend; later rounds get the same store back.
        auto& b = businessProvider();
        ASSERT_TRUE(test::waitUntil([&] { return !b.state().isLoading; }));
        test::run(b.loadBusinesses());
        const BusinessState state = b.state();
        EXPECT_TRUE(state.businesses.isEmpty());
        EXPECT_FALSE(state.activeBusinessId);
        EXPECT_TRUE(state.errorMessage.value_or("").startsWith("Failed to load businesses: ")) << state.errorMessage.value_or("none").toStdString();
        EXPECT_EQ(localBusinesses(), 0);
        EXPECT_EQ(SyncQueue::instance().getPendingCount(), 0) << "nothing queued for the backend";
        EXPECT_FALSE(test::fakeSecureStorage().values.contains(BusinessNotifier::kCacheKey)) << "nothing cached to come back later";
    }
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.businesses WHERE owner_id = '" + uid + "'"), "0");

    // The backend answers again with no rows: the stand-in is made as for any new owner, and the
    // error is gone.
    connectClient();
    load();
    ASSERT_EQ(store().state().businesses.size(), 1);
    const Business own = store().state().businesses.first();
    EXPECT_EQ(own.name, "Ali Raza's Business");
    EXPECT_FALSE(store().state().errorMessage);
    EXPECT_EQ(backend("owner_id", own.id), uid);

    // Out of reach again: what the cache holds stays, and nothing more is made. (Unreachable
    // rather than silent: the logo lookups of the merge wait out their own limits on a silent one.)
    test::FailingBackend failing(Failure::unreachable);
    test::run(BackendClient::instance().initialize(BuildSettings{failing.url(), test::BackendHarness::publishableKey()}));
    load();
    EXPECT_EQ(store().state().businesses, QList<Business>{own});
    EXPECT_EQ(store().state().activeBusinessId, own.id);
    EXPECT_EQ(localBusinesses(), 1);
    // Points the client at the live backend again before the failing one is destroyed at the end
    // of the test.
    connectClient();
}

TEST(BusinessModelTest, ReadingRows)
{
    // Receives the name of the field that made a row unreadable.
    QString bad;
    // A missing name falls back to "My Business", and an unreadable date or a null phone is simply
    // absent; none of these rejects the row.
    auto b = Business::fromJson(QJsonDocument::fromJson(R"({"id":"b1","owner_id":"u1","created_at":"yesterday","phone":null})").object());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->name, "My Business");
    EXPECT_FALSE(b->createdAt) << "a creation time that is not a date is absent";
    EXPECT_FALSE(b->phone);
    EXPECT_FALSE(b->toJson().contains("created_at"));
    EXPECT_FALSE(Business::fromJson(QJsonDocument::fromJson(R"({"id":"b1","name":"X"})").object(), &bad));
    EXPECT_EQ(bad, "owner_id");
    // A name of the wrong type is refused although a missing one gets the default, so bad data is
    // not hidden behind that default.
    EXPECT_FALSE(Business::fromJson(QJsonDocument::fromJson(R"({"id":"b1","owner_id":"u1","name":7})").object(), &bad));
    EXPECT_EQ(bad, "name");
}

// The local row holds every column, absent ones as null, and reads back as the same record; the
// creation time is written only when known, so an edit never moves it.
TEST(BusinessModelTest, TheLocalRowRoundTrips)
{
    const Business shop{.id = "b1", .ownerId = "u1", .name = "Raza Store", .businessType = "Wholesale", .address = "Saddar",
                        .phone = "03001234567"};
    // toRow leaves the id out, so it has to be inserted again below before fromRow can rebuild an
    // equal record.
    QVariantMap row = shop.toRow();
    EXPECT_FALSE(row.contains("id"));
    EXPECT_FALSE(row.contains("created_at"));
    // A column that is present but null is what lets an edit clear an old value; a missing column
    // would leave it as it was.
    ASSERT_TRUE(row.contains("logo_url"));
    EXPECT_TRUE(row.value("logo_url").isNull());
    row.insert("id", shop.id);
    EXPECT_EQ(Business::fromRow(row), shop);

    Business made = shop;
    made.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
    // Written in UTC with milliseconds, so 09:30 on 1 March 2026 becomes 2026-03-01T09:30:00.000Z.
    EXPECT_EQ(made.toRow().value("created_at").toString(), "2026-03-01T09:30:00.000Z");
}

} // namespace
} // namespace tv
