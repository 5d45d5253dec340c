// The active business against the real backend: what reaches it for a signed-in owner, and that
// nothing does without one.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/offline/sync_queue.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"
#include "failing_backend.h"
#include "support/backend_harness.h"
#include "support/backend_app_test.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>

namespace tv {
namespace {

using test::BackendHarness;

QString json(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// A coroutine that finishes at once with the given text, so a test can hand the service a password
// reader that returns a task. The text is taken by value, which keeps the coroutine's own copy
// alive for as long as the task needs it.
QCoro::Task<QString> answer(QString text)
{
    co_return text;
}

// Runs the business service against the harness's backend. Tests arrange three sources of
// identity, the client's session, the fake secure storage and the password reader, then compare
// what the service answers with rows read straight from the database through the harness.
class BusinessServiceServerTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        // The base set-up can leave no harness, and connecting the client needs one, so the rest
        // is skipped then.
        if (!harness)
            return;
        connectClient();
        // A new address gives each test an account of its own, so counts by owner id include only
        // rows that test caused.
        email = uniqueEmail("ali");
    }

    BusinessService& service() { return BusinessService::instance(); }
    BackendAuth& auth() { return BackendClient::instance().auth(); }

    // Signs in with the current value of email and gives the account's id, or an empty string if
    // no session came of it. It hides the base's method of the same name, hence the qualified call
    // inside.
    QString signInByCode()
    {
        BackendAppTest::signInByCode(email);
        return auth().session() ? auth().session()->user.id : QString();
    }
    // The ids in these statements are UUIDs the test made or checked.
    QString backend(const QString& statement) const { return harness->sql(statement); }
    // Gives the count as the text the database prints, so callers compare with "2" and not 2. The
    // cast to text lets one helper compare uuid columns too. All three arguments are pasted in
    // unescaped: pass only fixed names and ids, nothing containing a quote.
    QString countOf(const QString& table, const QString& column, const QString& value) const
    {
        return backend("SELECT count(*) FROM public." + table + " WHERE " + column + "::text = '" + value + "'");
    }

    // Set afresh in SetUp and read by signInByCode; a test that needs a further account assigns a
    // new address before signing in again.
    QString email;
};

TEST_F(BusinessServiceServerTest, SignedInTheNewBusinessAndTheProfileAppearForTheOwner)
{
    const QString uid = signInByCode();
    // This profile carries no id, so the owner's id has to come from the session; only the name
    // and number come from here.
    test::fakeSecureStorage().values.insert("user_profile", json({{"fullName", "Ali Raza"}, {"mobileNumber", BusinessService::kPlaceholderMobileNumber}}));

    const QString id = test::run(service().getActiveBusinessId());
    ASSERT_TRUE(BusinessService::isValidUuid(id));
    EXPECT_EQ(backend("SELECT owner_id || '|' || name || '|' || business_type FROM public.businesses WHERE id = '" + id + "'"),
              uid + "|Ali Raza's Business|General Store");
    // In SQL, joining text with a null gives null, so without coalesce a missing number would
    // blank out the name as well.
    EXPECT_EQ(backend("SELECT full_name || '|' || coalesce(mobile_number, 'none') FROM public.profiles WHERE id = '" + uid + "'"),
              "Ali Raza|none")
        << "the placeholder number is not a number";

    // An id neither side has seen: ensuring it must add a row beside the first business, which
    // takes the owner's count from 1 to 2.
    const QString second = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::run(service().ensureBusinessExists(second));
    EXPECT_EQ(countOf("businesses", "owner_id", uid), "2");
    EXPECT_TRUE(notice_log::withPrefix("Business check/upsert notice: ").isEmpty());
    EXPECT_TRUE(notice_log::withPrefix("Profile check/upsert notice: ").isEmpty());
}

TEST_F(BusinessServiceServerTest, SignedInTheOldestOwnBusinessBecomesActive)
{
    const QString uid = signInByCode();
    const QString newer = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString older = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The newer shop comes first in the array, so picking the first row inserted would give the
    // wrong answer; only created_at (June 2024 before March 2025) makes the second one the oldest.
    const QJsonArray rows{QJsonObject{{"id", newer}, {"owner_id", uid}, {"name", "Khalid Traders"}, {"created_at", "2025-03-01T09:00:00.000Z"}},
                          QJsonObject{{"id", older}, {"owner_id", uid}, {"name", "Ali Store"}, {"created_at", "2024-06-01T09:00:00.000Z"}}};
    // Inserted through the client and not the service, so the rows exist on the backend before the
    // service has looked for any business.
    ASSERT_TRUE(test::run(BackendClient::instance().from("businesses").insert(rows, false).execute()).ok());

    EXPECT_EQ(test::run(service().getActiveBusinessId()), older);
    EXPECT_EQ(countOf("businesses", "owner_id", uid), "2") << "no business made up beside them";
    EXPECT_EQ(backend("SELECT name FROM public.businesses WHERE id = '" + older + "'"), "Ali Store") << "an existing row is left alone";
    // Taken from the backend, not made up locally: nothing waits to be pushed over it.
    EXPECT_EQ(SyncEngine::instance().unsyncedCount(), 0);
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(backend("SELECT name FROM public.businesses WHERE id = '" + older + "'"), "Ali Store");
}

TEST_F(BusinessServiceServerTest, WithoutASessionNothingReachesTheBackend)
{
    // Nobody known at all: the nil user.
    const QString nobodys = test::run(service().getActiveBusinessId());
    EXPECT_EQ(test::run(service().getEffectiveUserId()), BusinessService::kNilUserId);
    EXPECT_EQ(countOf("businesses", "id", nobodys), "0");
    EXPECT_EQ(countOf("businesses", "owner_id", BusinessService::kNilUserId), "0");
    EXPECT_EQ(countOf("profiles", "id", BusinessService::kNilUserId), "0");
    EXPECT_EQ(SyncQueue::instance().getPendingCount(), 0) << "nothing queued for later either";

    // A user known from the stored profile whose session is gone: the business waits locally.
    const QString uid = signInByCode();
    test::run(auth().signOut());
    // The calls above were answered for the nil user. Clearing the cache after signing out makes
    // the next lookup start from the stored profile, which now names the account.
    test::run(service().clearCache());
    test::fakeSecureStorage().values.insert("user_profile", json({{"id", uid}, {"fullName", "Khalid"}}));
    const QString local = test::run(service().getActiveBusinessId());
    EXPECT_EQ(countOf("businesses", "id", local), "0");
    EXPECT_EQ(countOf("profiles", "id", uid), "0");
    // Counted in any status: a push attempt may be under way (and will be refused without a session).
    EXPECT_EQ(SyncEngine::instance().unsyncedCount(), 1) << "queued, to go out with the owner's session";
}

TEST_F(BusinessServiceServerTest, SilentSignInWithTheStoredPassword)
{
    const auto created = test::run(auth().signUp(email, "secret-123", "Ali", ""));
    ASSERT_TRUE(created.ok()) << created.errorText().toStdString();
    // The code must be confirmed before signing out: the silent sign-in below depends on the
    // password that this step puts in force.
    ASSERT_TRUE(test::run(auth().verifyOtp(email, harness->lastCodeFor(email), "signup")).ok()) << "the sign-up's code sets its password";
    test::run(auth().signOut());
    test::fakeSecureStorage().values.insert("auth_email", email);

    // A refused password must not surface as an error: the user falls back to the nil one and
    // exactly one notice is logged.
    service().setPasswordReader([] { return answer("wrong-password"); });
    EXPECT_EQ(test::run(service().getEffectiveUserId()), BusinessService::kNilUserId);
    EXPECT_EQ(notice_log::withPrefix("Auto sign-in notice in BusinessService: ").size(), 1);

    // Drops what the failed attempt left in the service, so the next call tries again with the new
    // reader.
    test::run(service().clearCache());
    service().setPasswordReader([] { return answer("secret-123"); });
    EXPECT_EQ(test::run(service().getEffectiveUserId()), created.value->id);
    EXPECT_TRUE(auth().isSignedIn());
}

TEST_F(BusinessServiceServerTest, AnOwnerLookupWithoutAnAnswerMakesUpNoBusiness)
{
    using Failure = test::FailingBackend::Failure;
    for (const Failure failure : {Failure::noAnswer, Failure::serverError, Failure::unreachable}) {
        SCOPED_TRACE(test::FailingBackend::nameOf(failure));
        // A new owner with nothing on this PC, whose backend then stops answering.
        test::run(service().clearCache());
        // Each round takes its own account, so a business made at the end of one round cannot be
        // found as the next round's.
        email = uniqueEmail("ali");
        const QString uid = signInByCode();
        test::fakeSecureStorage().values.insert("user_profile", json({{"id", uid}, {"fullName", "Ali Raza"}}));
        // Compared as a before and after value, since the queue is not emptied between rounds.
        const int queuedBefore = SyncQueue::instance().getPendingCount();
        // Without this, a lookup notice from the previous round would satisfy the check below.
        notice_log::clear();
        // Lives to the end of the round, so its address stays served while the client points at
        // it. The client is switched only after signing in, which needs the real backend.
        test::FailingBackend failing(failure);
        test::run(BackendClient::instance().initialize(BuildSettings{failing.url(), BackendHarness::publishableKey()}));

        const QString standIn = test::run(service().getActiveBusinessId());
        ASSERT_TRUE(BusinessService::isValidUuid(standIn));
        EXPECT_TRUE(service().isProvisional(standIn));
        EXPECT_FALSE(notice_log::withPrefix("Active business backend lookup notice: ").isEmpty());
        // What a feature store does before its first insert.
        test::run(service().ensureBusinessExists(standIn));
        EXPECT_EQ(SyncQueue::instance().getPendingCount(), queuedBefore) << "nothing queued for the backend";
        EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM businesses WHERE owner_id = ?", {uid}).toInt(), 0);
        EXPECT_FALSE(context().preferences().contains(BusinessService::kPreferenceKey + "_" + uid)) << "the stand-in is not remembered";

        // The backend answers again, and says the owner has none: the next call makes the one
        // business, under the id already handed out.
        connectClient();
        EXPECT_EQ(test::run(service().getActiveBusinessId()), standIn);
        EXPECT_FALSE(service().isProvisional(standIn));
        EXPECT_EQ(countOf("businesses", "owner_id", uid), "1");
        EXPECT_EQ(backend("SELECT name FROM public.businesses WHERE id = '" + standIn + "'"), "Ali Raza's Business");
    }
}

} // namespace
} // namespace tv
