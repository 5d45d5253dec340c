// The ways into an account against the real backend: sign-up with its e-mail code, signing in on
// another PC by mobile number, wrong codes and the block they lead to, PIN recovery bound to its
// account, and what a stranger who knows only a mobile number gets.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/offline/sync_queue.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "core/services/device_session_service.h"
#include "features/auth/state/auth_notifier.h"
#include "features/business/state/business_notifier.h"
#include "sign_in_fixture.h"
#include "core/utils/notice_log.h"

#include <QtCore/QBuffer>
#include <QtCore/QJsonDocument>
#include <QtGui/QImage>

namespace tv {
namespace {

using namespace std::chrono_literals;
using LoginStep = AuthNotifier::LoginStep;

// The tests reach the notifier through auth(), which first waits until it has finished loading, so
// the state they read is settled.
class SignInFlowTest : public test::SignInFixture {};

// Follows one account over two PCs. The first registers it, sets a PIN and adds a business; the
// second starts from an empty data folder and has to get all three back from the backend.
TEST_F(SignInFlowTest, SignUpThenSignInOnAnotherPcByMobileNumber)
{
    const QString email = uniqueEmail("nadia"), mobile = freshMobile();
    const QString uid = signUp(email, mobile);
    // The number was typed as "+92 " and ten digits and is kept without the plus and the blank:
    // "+92 3123456789" becomes "923123456789".
    EXPECT_EQ(harness->sql("SELECT full_name || '|' || mobile_number || '|' || cnic FROM public.profiles WHERE id = '" + uid + "'"),
              "Nadia Khan|92" + mobile + "|35202-1234567-9");
    ASSERT_TRUE(auth().state().currentUser);
    // The profile that waited for the code includes the CNIC, so its stored copy must be gone once
    // the code is accepted.
    EXPECT_FALSE(test::fakeSecureStorage().values.contains("pending_signup_profile"));
    const QString prefs = context().preferences().getString("user_profile").value_or("");
    EXPECT_FALSE(prefs.contains("35202")) << "the plain preferences never hold the CNIC";

    ASSERT_TRUE(test::run(auth().setupPin("1357"))) << "a fresh e-mail code allows the first PIN";
    ASSERT_TRUE(test::run(businessProvider().addBusiness({.name = "Nadia Boutique"})));
    // Read before logging out, to compare with what the second PC loads.
    const QString shop = *businessProvider().state().activeBusinessId;
    test::run(auth().logout());
    EXPECT_FALSE(auth().state().currentUser);

    // Another PC knows nothing of the account: the number brings a code to the account's address.
    anotherPc("counter-2");
    // The sign-up code is still the last one known for this address. Without this copy, an old
    // code read again would pass for a new one.
    const QString before = harness->lastCodeFor(email);
    EXPECT_EQ(test::run(auth().loginWithMobile("+92 " + mobile, true)), LoginStep::codeSent) << error().toStdString();
    const QString code = harness->lastCodeFor(email);
    ASSERT_FALSE(code.isEmpty());
    EXPECT_NE(code, before);
    // The wrong code goes first to show that one mistake doesn't use up the right code.
    // wrongCodeFor() answers "000000", or "111111" should that be the real one.
    EXPECT_FALSE(test::run(auth().verifyMobileCode(wrongCodeFor(email))));
    EXPECT_EQ(error(), "Invalid OTP code. Please try again.");
    ASSERT_TRUE(test::run(auth().verifyMobileCode(code))) << error().toStdString();
    EXPECT_EQ(auth().state().currentUser->id, uid);
    EXPECT_FALSE(auth().state().isPinVerified) << "the PIN still guards the workspace";

    // This PIN was set on the first PC, so its check can't rest on anything that PC kept to
    // itself.
    ASSERT_TRUE(test::run(auth().verifyPin("1357")));
    EXPECT_EQ(businessProvider().state().activeBusinessId, shop) << "the owner's business on the new PC";
}

// The backend keeps the profiles alone: an edit is queued under the account's id and reaches its
// row, at once when the backend answers, else after reconnecting.
TEST_F(SignInFlowTest, AProfileEditIsQueuedAndReachesTheBackend)
{
    const QString email = uniqueEmail("nadia"), mobile = freshMobile();
    const QString uid = signUp(email, mobile);
    // These two tell where an edit stands: row() reads the backend's table, queued() this PC's
    // list of changes still to send.
    auto row = [&] { return harness->sql("SELECT full_name || '|' || address FROM public.profiles WHERE id = '" + uid + "'"); };
    auto queued = [&] { return SyncQueue::instance().hasChanges("profiles", uid); };

    // Online, the edit has arrived and left the queue by the time the call returns, so the checks
    // below need no waiting.
    ASSERT_TRUE(test::run(auth().updateUserProfile({.fullName = "Nadia Raza", .address = "Shop 9, Anarkali"}))) << error().toStdString();
    EXPECT_EQ(row(), "Nadia Raza|Shop 9, Anarkali");
    EXPECT_FALSE(queued());

    test::fakeConnectivity().set(false);
    // The service hears of the change some time after the fake is set. An edit made before that
    // could still go out as if online.
    ASSERT_TRUE(test::waitUntil([] { return !ConnectivityService::instance().isOnline(); }));
    ASSERT_TRUE(test::run(auth().updateUserProfile({.fullName = "Nadia Malik", .address = "Shop 9, Anarkali"}))) << error().toStdString();
    EXPECT_EQ(auth().state().currentUser->fullName, "Nadia Malik");
    // The app already shows the new name while the backend keeps the old one; the queued change is
    // what links the two.
    EXPECT_EQ(row(), "Nadia Raza|Shop 9, Anarkali");
    EXPECT_TRUE(queued());

    test::fakeConnectivity().set(true);
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_TRUE(test::waitUntil([&] { return row() == "Nadia Malik|Shop 9, Anarkali" && !queued(); })) << row().toStdString();
}

// The account is registered and logged out on one PC, then approached from another that has
// nothing of it but the mobile number.
TEST_F(SignInFlowTest, AStrangerWithOnlyTheNumberGetsNoSessionAndNoProfile)
{
    const QString email = uniqueEmail("victim"), mobile = freshMobile();
    signUp(email, mobile);
    test::run(auth().logout());

    anotherPc("stranger");
    EXPECT_FALSE(BackendClient::instance().auth().isSignedIn());
    const auto rows = test::run(BackendClient::instance().from("profiles").select().execute());
    // Either a refusal or an empty answer will do. The order matters: the value is looked at after
    // ok() has said there is one.
    EXPECT_TRUE(!rows.ok() || rows.value->isEmpty()) << "no profile is readable without a session";

    EXPECT_EQ(test::run(auth().loginWithMobile("+92 " + mobile, true)), LoginStep::codeSent);
    EXPECT_FALSE(test::run(auth().verifyMobileCode("123456")));
    EXPECT_FALSE(BackendClient::instance().auth().isSignedIn());
    EXPECT_FALSE(auth().state().currentUser);

    // 3000000000 can't belong to another test's account: freshMobile() adds at least 100000000
    // after the leading 3, so its numbers run from 3100000000 up.
    EXPECT_EQ(test::run(auth().loginWithMobile("+92 3" + QString("0").repeated(9), true)), LoginStep::refused);
    EXPECT_TRUE(error().startsWith("Yeh mobile number (+92 3000000000) register nahi hai.")) << error().toStdString();
}

TEST_F(SignInFlowTest, AnExpiredCodeOpensNothing)
{
    const QString email = uniqueEmail("late"), mobile = freshMobile();
    signUp(email, mobile);
    test::run(auth().logout());
    ASSERT_EQ(test::run(auth().loginWithMobile("+92 " + mobile, true)), LoginStep::codeSent);
    const QString code = harness->lastCodeFor(email);
    // Moving the expiry into the past saves waiting for it. The code is otherwise the right one,
    // so its age is what gets it refused.
    harness->sql("UPDATE auth.otp_codes SET expires_at = now() - interval '1 minute' WHERE email = lower('" + email + "')");
    EXPECT_FALSE(test::run(auth().verifyMobileCode(code)));
    EXPECT_FALSE(auth().state().currentUser);
}

TEST_F(SignInFlowTest, CodesForOneNumberAreLimitedOnTheServer)
{
    const QString email = uniqueEmail("limit"), mobile = freshMobile();
    signUp(email, mobile);
    test::run(auth().logout());
    // Five requests for the number pass and the sixth, below, is refused. The code sent at sign-up
    // was asked for by address and takes none of the five.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(test::run(auth().loginWithMobile("+92 " + mobile, true)), LoginStep::codeSent) << i;
    // The restart comes between the fifth and sixth request on purpose: a count held in the app's
    // memory would be gone and the sixth would pass.
    restartApp();
    connectClient();
    EXPECT_EQ(test::run(auth().loginWithMobile("+92 " + mobile, true)), LoginStep::refused) << "a restart does not reset the server's count";
    EXPECT_EQ(error(), "Too many codes were asked for this number. Please try again in a few minutes.");
}

TEST_F(SignInFlowTest, OneClientAskingForManyNumbersIsLimitedToo)
{
    // A new client name for each run starts from a count of zero.
    const QString client = "client-" + uniqueEmail("x");
    // The setting and the query share one call so that the lowered limit of 3 applies to the
    // query. lpad fills each number to ten digits: g = 1 gives "39" and "77777771". Four different
    // numbers from one client then use up the limit with the third, and the fourth is answered
    // "limited" without saying whether it is registered.
    const QString answers = harness->sql(
        "SET tv.code_requests_per_client = '3'; SELECT string_agg(auth.request_mobile_code('39' || lpad(g::text, 8, '7'), '"
        + client + "'), ',' ORDER BY g) FROM generate_series(1, 4) AS g");
    EXPECT_EQ(answers, "unregistered,unregistered,unregistered,limited") << "harvesting numbers runs into the limit";
}

// Three wrong codes show this device the blocked page and lock its code sign-in for half an hour; a
// stranger who knows the address cannot leave the owner blocked until the operator steps in.
TEST_F(SignInFlowTest, ThreeWrongCodesLockCodeSignInForHalfAnHour)
{
    const QString email = uniqueEmail("locked"), mobile = freshMobile();
    const QString uid = signUp(email, mobile);
    test::run(auth().logout());

    ASSERT_TRUE(test::run(auth().sendForgotPinOtp(email)));
    // The flags true, false, false mark a code for PIN recovery, where signUp() passes false,
    // false, true. The third wrong code starts the lock.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(test::run(auth().verifyEmailOtp(email, wrongCodeFor(email), true, false, false)));
    // The lock lives apart from the profile: is_blocked stays false although isAccountBlocked()
    // answers true just below.
    EXPECT_EQ(harness->sql("SELECT is_blocked::text FROM public.profiles WHERE id = '" + uid + "'"), "false")
        << "no block that only the operator lifts";
    EXPECT_TRUE(test::run(auth().isAccountBlocked(email))) << "the blocked page while the lock lasts";
    ASSERT_TRUE(test::run(auth().sendForgotPinOtp(email)));
    // The lock must be looked at before the code is, or a correct guess during the half hour would
    // still get in.
    EXPECT_FALSE(test::run(auth().verifyEmailOtp(email, harness->lastCodeFor(email), true, false, false)))
        << "even the right code opens nothing while code sign-in is locked";
    test::run(auth().blockUserAccount(email));
    EXPECT_EQ(test::fakeSecureStorage().values.value("is_account_blocked"), "true");
    // Mind the opposite senses: checkAccountBlockedStatus() answers true when the block is gone,
    // isAccountBlocked() when it is there.
    EXPECT_FALSE(test::run(auth().checkAccountBlockedStatus(email)));

    // Ends the lock early by putting its end one second into the past. The key starts with the
    // address in lower case and a bar, so the pattern finds the rows of this address whatever
    // follows the bar.
    harness->sql("UPDATE auth.rate_counters SET held_until = now() - interval '1 second' WHERE scope = 'code_pair' AND key LIKE lower('" +
                 email + "') || '|%'");
    EXPECT_TRUE(test::run(auth().checkAccountBlockedStatus(email))) << "the lock runs out by itself";
    // A confirmed end of the block also clears the flag that blockUserAccount() stored, so the
    // blocked page doesn't return at the next start.
    EXPECT_FALSE(test::fakeSecureStorage().values.contains("is_account_blocked"));
    EXPECT_FALSE(test::run(auth().isAccountBlocked(email)));
    ASSERT_TRUE(test::run(auth().sendForgotPinOtp(email)));
    EXPECT_TRUE(test::run(auth().verifyEmailOtp(email, harness->lastCodeFor(email), true, false, false))) << error().toStdString();

    // The operator's block holds until the operator lifts it.
    test::run(auth().logout());
    // The same two questions again, now with the block in the profile row. No time limit ends this
    // one; it goes when the row is changed back.
    harness->sql("UPDATE public.profiles SET is_blocked = true WHERE id = '" + uid + "'");
    EXPECT_TRUE(test::run(auth().isAccountBlocked(email)));
    EXPECT_FALSE(test::run(auth().checkAccountBlockedStatus(email)));
    harness->sql("UPDATE public.profiles SET is_blocked = false WHERE id = '" + uid + "'");
    EXPECT_TRUE(test::run(auth().checkAccountBlockedStatus(email)));
    EXPECT_FALSE(test::run(auth().isAccountBlocked(email)));
}

// The blocked page of an address the server does not confirm stays: an address without an
// account, and a blocked account asked about by a device it never refused, are not "free".
TEST_F(SignInFlowTest, AnAddressTheServerDoesNotConfirmIsNeverReportedUnblocked)
{
    const QString nobody = uniqueEmail("nobody");
    test::run(auth().blockUserAccount(nobody));
    ASSERT_EQ(test::fakeSecureStorage().values.value("is_account_blocked"), "true");
    // The check has a third answer besides blocked and free. checkAccountBlockedStatus() turns
    // "unknown" into false, so a page that waits for true stays closed.
    EXPECT_EQ(test::run(auth().checkAccountBlockState(nobody)), AccountBlockCheck::unknown);
    EXPECT_FALSE(test::run(auth().checkAccountBlockedStatus(nobody))) << "no account is no lifted block";
    EXPECT_EQ(test::fakeSecureStorage().values.value("is_account_blocked"), "true") << "the device's flag stays";
    EXPECT_TRUE(auth().state().isBlocked);

    // Someone else's blocked account, from a device it never refused: nothing to tell.
    const QString email = uniqueEmail("other"), mobile = freshMobile();
    const QString uid = signUp(email, mobile);
    test::run(auth().logout());
    harness->sql("UPDATE public.profiles SET is_blocked = true WHERE id = '" + uid + "'");
    // Without these two values the PC counts as one that was never refused, whatever the steps
    // before left in its storage.
    test::fakeSecureStorage().values.remove("account_block_ticket");
    test::fakeSecureStorage().values.remove("is_account_blocked");
    // False here means "nothing to tell", although the account is blocked at this moment. Callers
    // that must know the difference need checkAccountBlockState().
    EXPECT_FALSE(test::run(auth().isAccountBlocked(email))) << "the look-up tells this device nothing";
    EXPECT_EQ(test::run(auth().checkAccountBlockState(email)), AccountBlockCheck::unknown);
}

TEST_F(SignInFlowTest, ARecoveryCodeResetsOnlyItsOwnAccountsPin)
{
    const QString other = uniqueEmail("other");
    // Registered first, so that a second real account with a code of its own exists when the
    // owner's PIN is locked.
    signUp(other, freshMobile());
    test::run(auth().logout());
    const QString email = uniqueEmail("owner");
    signUp(email, freshMobile());
    ASSERT_TRUE(test::run(auth().setupPin("2468")));
    // The restart drops the PIN check but keeps the account signed in, which is the state in which
    // an owner who forgot the PIN asks for a code.
    restartApp();
    connectClient();
    ASSERT_FALSE(auth().state().isPinVerified);

    // Locked as the owner, no code is sent for the other account, and one it got some other
    // way changes nothing here.
    const QString otherCode = harness->lastCodeFor(other);
    EXPECT_FALSE(test::run(auth().sendForgotPinOtp(other)));
    EXPECT_EQ(error(), "This is not the e-mail address of the account on this PC. Please enter the address you registered with.");
    EXPECT_EQ(harness->lastCodeFor(other), otherCode) << "refused before a code was sent";
    // Goes to the client directly, past the address check that refused above, to get a genuine
    // code for the other account. Its refusal below can then only come from the account it belongs
    // to.
    ASSERT_TRUE(test::run(BackendClient::instance().auth().signInWithOtp(other, false)).ok());
    EXPECT_FALSE(test::run(auth().verifyEmailOtp(other, harness->lastCodeFor(other), true, false, false)));
    // The right to change the PIN has to come from a code for the account on this PC. Checking the
    // flag, the attempt and the user separately shows that the foreign code changed none of them.
    EXPECT_FALSE(auth().mayChangePin());
    EXPECT_FALSE(test::run(auth().setupPin("0000")));
    EXPECT_EQ(auth().state().currentUser->email, email);

    ASSERT_TRUE(test::run(auth().sendForgotPinOtp(email)));
    ASSERT_TRUE(test::run(auth().verifyEmailOtp(email, harness->lastCodeFor(email), true, false, false)));
    // The code proves who the owner is but doesn't open the workspace: a new PIN must be set and
    // then entered.
    EXPECT_TRUE(auth().state().isAuthenticated);
    EXPECT_FALSE(auth().state().isPinVerified);
    EXPECT_TRUE(test::run(auth().setupPin("9753")));
    EXPECT_TRUE(test::run(auth().verifyPin("9753")));
}

TEST_F(SignInFlowTest, SignUpRefusesTakenAddressesAndNumbers)
{
    const QString email = uniqueEmail("taken"), mobile = freshMobile();
    signUp(email, mobile);
    test::run(auth().logout());
    // One thing is taken at a time. Here the number is new and the address differs from the
    // registered one in case alone, so the refusal shows that case is ignored.
    UserProfile again{.fullName = "Someone Else", .mobileNumber = "+92 " + freshMobile(), .email = email.toUpper()};
    EXPECT_FALSE(test::run(auth().initiateEmailSignup(again)));
    EXPECT_TRUE(error().startsWith("This email (")) << error().toStdString() << " | " << notice_log::withPrefix("Registration check error: ").join(";").toStdString();
    again.email = uniqueEmail("fresh");
    // The taken number in its local form: "03123456789" is the same number as "+92 3123456789".
    // The message repeats it as it was typed.
    again.mobileNumber = "0" + mobile;
    EXPECT_FALSE(test::run(auth().initiateEmailSignup(again)));
    EXPECT_EQ(error(), "This mobile number (0" + mobile + ") is already registered. Please go to Login.");
    EXPECT_EQ(harness->lastCodeFor(again.email), "") << "no code for a refused sign-up";
}

// The sign-up page's registration: the photo goes up with the pending profile, this PC's data
// of the account before goes only once the code is on its way and the owner agreed.
TEST_F(SignInFlowTest, RegisteringAnOwnerDropsThePcsDataOnlyWithConsent)
{
    using Step = AuthNotifier::SignupStep;
    const QString taken = uniqueEmail("first"), takenMobile = freshMobile();
    signUp(taken, takenMobile);
    ASSERT_TRUE(test::run(businessProvider().addBusiness({.name = "First Shop"})));
    const QVariantMap sale{{"business_id", "b1"}, {"name", "Khalid"}, {"phone_number", "03001112223"}};
    // Offline, the customer stays an unsent change, which is the data the owner could lose. The
    // fake stays off to the end of the test; registration reaches the backend all the same, as the
    // codes sent below show.
    test::fakeConnectivity().set(false);
    ASSERT_TRUE(test::waitUntil([] { return !ConnectivityService::instance().isOnline(); }));
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("customers", "c1", sale)));
    ASSERT_GT(SyncEngine::instance().unsyncedCount(), 0);
    // Counts the rows in this PC's database itself, so it shows whether the data is really gone
    // and not just hidden from view.
    auto customers = [] { return OfflineDatabase::instance().connection().scalar("SELECT COUNT(*) FROM customers").toInt(); };

    QImage logo(64, 64, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QByteArray photo;
    QBuffer buffer(&photo);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "JPG");

    auto pending = [](const QString& email, const QString& mobile) {
        return UserProfile{.fullName = "Sara Ahmed", .mobileNumber = "+92 " + mobile, .cnic = "35202-7654321-1",
                           .address = "Shop 9, Saddar Bazaar, Rawalpindi", .email = email};
    };
    int asked = 0;
    // Builds the consent question with a fixed reply and counts how often it is put. The coroutine
    // never suspends, so its captures are used while the callable still exists.
    auto answer = [&asked](bool agree) {
        return [&asked, agree](int) -> QCoro::Task<bool> {
            ++asked;
            co_return agree;
        };
    };

    // Consent is ready here, yet the taken address must be refused before the question is put;
    // otherwise an owner could agree to lose data for a registration that fails.
    EXPECT_EQ(test::run(auth().registerOwner(pending(taken, freshMobile()), photo, answer(true))), Step::refused);
    EXPECT_TRUE(error().startsWith("This email (")) << error().toStdString();
    EXPECT_EQ(asked, 0) << "a refused registration asks nothing";

    const QString email = uniqueEmail("sara");
    EXPECT_EQ(test::run(auth().registerOwner(pending(email, freshMobile()), photo, answer(false))), Step::kept);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(customers(), 1) << "kept: the change is still on this PC";
    EXPECT_FALSE(businessProvider().state().businesses.isEmpty());

    // The same address as in the declined attempt works now, so saying no leaves nothing behind
    // that stands in the way.
    EXPECT_EQ(test::run(auth().registerOwner(pending(email, freshMobile()), photo, answer(true))), Step::codeSent);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(test::waitUntil([&] { return customers() == 0; })) << "the earlier account's data went";
    EXPECT_TRUE(businessProvider().state().businesses.isEmpty());
    ASSERT_TRUE(auth().state().pendingProfile);
    EXPECT_FALSE(auth().state().pendingProfile->profilePicPath.value_or("").isEmpty()) << "the photo went up with the profile";
    EXPECT_FALSE(harness->lastCodeFor(email).isEmpty());
}

TEST_F(SignInFlowTest, OnlyTheOwnersOwnSessionDeletesABusiness)
{
    const QString email = uniqueEmail("deleter");
    signUp(email, freshMobile());
    ASSERT_TRUE(test::run(auth().setupPin("1111")));
    auto& businesses = businessProvider();
    ASSERT_TRUE(test::run(businesses.addBusiness({.name = "First Shop"})));
    ASSERT_TRUE(test::run(businesses.addBusiness({.name = "Second Shop"})));
    // On a loaded machine a push may outlast the wizard's wait; the list below is the server's.
    ASSERT_TRUE(test::waitUntil([] { return SyncQueue::instance().unsyncedCount() == 0; }));
    test::run(businesses.loadBusinesses());
    ASSERT_GE(businesses.state().businesses.size(), 2);
    // Deleting the active business also tests that another one takes its place; the size check
    // above makes sure there is one.
    const QString second = *businesses.state().activeBusinessId;

    // A linked device with the delete right on records still may not delete the business.
    test::fakeSecureStorage().values.insert("is_sub_device", "true");
    // The permission level is 4 here and for the owner below, so the refusal must come from the
    // device's role or its sub-device mark, not from the level.
    DeviceSessionService::instance().setSession({{"role", "manager"}, {"permission_level", 4}});
    EXPECT_FALSE(test::run(businesses.deleteBusiness(second)));
    EXPECT_EQ(businesses.state().errorMessage, "Permission denied: Delete not allowed.");

    test::fakeSecureStorage().values.remove("is_sub_device");
    DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
    const int count = businesses.state().businesses.size();

    // A delete the server's rules quietly skip is no success: the business stays, and says why.
    harness->sql("CREATE FUNCTION public.tv_test_keep() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NULL; END $$");
    // A BEFORE DELETE trigger that returns NULL makes PostgreSQL skip the row without an error, so
    // the app has to notice that the row is still there. The WHEN condition limits this to the one
    // business and leaves other deletes on the database alone.
    harness->sql("CREATE TRIGGER tv_test_keep BEFORE DELETE ON public.businesses FOR EACH ROW WHEN (OLD.id = '" + second
                 + "') EXECUTE FUNCTION public.tv_test_keep()");
    EXPECT_FALSE(test::run(businesses.deleteBusiness(second)));
    EXPECT_TRUE(businesses.state().errorMessage.value_or("").contains("the server kept the business"))
        << businesses.state().errorMessage.value_or("").toStdString();
    EXPECT_EQ(businesses.state().businesses.size(), count);
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.businesses WHERE id = '" + second + "'"), "1");
    // The trigger goes before the function it depends on. The checks above are non-fatal so that
    // these two lines run even when one fails; a trigger left behind would also stop the real
    // delete below.
    harness->sql("DROP TRIGGER tv_test_keep ON public.businesses");
    harness->sql("DROP FUNCTION public.tv_test_keep()");

    ASSERT_TRUE(test::run(businesses.deleteBusiness(second))) << businesses.state().errorMessage.value_or("").toStdString();
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.businesses WHERE id = '" + second + "'"), "0");
    // One fewer than before, so the delete took this business off the list and left the others.
    EXPECT_EQ(businesses.state().businesses.size(), count - 1);
    EXPECT_NE(businesses.state().activeBusinessId, second);

    // It stays deleted: nothing makes it again, and the next start does not bring it back.
    test::run(BusinessService::instance().ensureBusinessExists(second));
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.businesses WHERE id = '" + second + "'"), "0");
    restartApp();
    connectClient();
    // Loads the list anew after the restart, so a copy of the business kept on this PC or on the
    // backend would show up here.
    test::run(businessProvider().loadBusinesses());
    for (const Business& b : businessProvider().state().businesses)
        EXPECT_NE(b.id, second);
}

} // namespace
} // namespace tv
