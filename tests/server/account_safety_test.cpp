// One account's data never shows to another, a blocked account stays out whatever this PC keeps
// of it, a business its owner deleted stays deleted on the owner's other PCs, and a sign-in
// touches only what belongs to it: against the real backend, with PCs as separate contexts.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/security/quarn_defense_controller.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "features/auth/state/auth_keys.h"
#include "features/business/state/business_notifier.h"
#include "sign_in_fixture.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

using namespace std::chrono_literals;
using Step = AuthNotifier::LoginStep;

class AccountSafetyTest : public test::SignInFixture {
protected:
    QHash<QString, QString>& secure() { return test::fakeSecureStorage().values; }
    int localRows(const char* table)
    {
        return OfflineDatabase::instance().connection().scalar(QByteArray("SELECT COUNT(*) FROM ") + table).toInt();
    }
    // The store's own list after a fresh load.
    QStringList businessNames()
    {
        test::run(businessProvider().loadBusinesses());
        QStringList names;
        for (const Business& b : businessProvider().state().businesses)
            names << b.name;
        return names;
    }
    QString businessNamed(const QString& name)
    {
        for (const Business& b : businessProvider().state().businesses)
            if (b.name == name)
                return b.id;
        return {};
    }
    // The list as the owner first sees it: its own first load is over before anything is added.
    BusinessNotifier& businesses()
    {
        auto& list = businessProvider();
        EXPECT_TRUE(test::waitUntil([&] { return !list.state().isLoading; }));
        return list;
    }
    // A start of the app with the client connected, once what the last steps started is over.
    void restart()
    {
        test::waitUntil([] { return !businessProvider().state().isLoading && !authProvider().backgroundWorkRunning(); });
        restartApp();
        connectClient();
        auth();
    }
    // Answers the question before another account's data goes, and counts it.
    AuthNotifier::DiscardConfirm answer(bool agree)
    {
        return [this, agree](int) -> QCoro::Task<bool> {
            ++asked;
            co_return agree;
        };
    }
    int asked = 0;
};

// Nobody signed in (Remember was unticked), and the next person opens their own account with a
// recovery code: the PC's data of the account before is replaced, never shown to them.
TEST_F(AccountSafetyTest, AnotherAccountsCodeSignInReplacesThisPcsDataOfTheAccountBefore)
{
    anotherPc("bilal-home");
    const QString bilal = uniqueEmail("bilal");
    signUp(bilal, freshMobile());
    test::run(auth().logout());
    context().makeCurrent();

    const QString aliEmail = uniqueEmail("ali");
    const QString ali = signUp(aliEmail, freshMobile());
    ASSERT_TRUE(test::run(auth().setupPin("2468")));
    ASSERT_TRUE(test::run(businesses().addBusiness({.name = "Alpha Traders"}))) << businessProvider().state().errorMessage.value_or("").toStdString();
    const QString shop = *businessProvider().state().activeBusinessId;
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("customers", QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                                    {{"business_id", shop}, {"name", "Khalid"}, {"phone_number", "03001112223"}})));
    // A change the server will not take for now: it waits, so the switch must ask. (One it refuses
    // for good leaves the queue, and one the server takes is no reason to ask.)
    harness->sql("CREATE OR REPLACE FUNCTION public.tv_test_not_taken() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                 "IF NEW.name = 'Stray' THEN RAISE EXCEPTION 'not now'; END IF; RETURN NEW; END $$");
    harness->sql("CREATE OR REPLACE TRIGGER tv_test_not_taken BEFORE INSERT ON public.customers FOR EACH ROW EXECUTE FUNCTION public.tv_test_not_taken()");
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("customers", QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                                    {{"business_id", shop}, {"name", "Stray"}, {"phone_number", "03001112224"}})));
    secure().insert(auth_keys::kRememberSession, auth_keys::kFalse);
    restart();
    ASSERT_FALSE(auth().state().currentUser) << "not remembered: nobody is signed in";
    ASSERT_EQ(localRows("customers"), 2);

    ASSERT_TRUE(test::run(auth().sendForgotPinOtp(bilal))) << error().toStdString();
    EXPECT_FALSE(test::run(auth().verifyEmailOtp(bilal, harness->lastCodeFor(bilal), true, false, false, answer(false))));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(error(), "Sign-in stopped: this PC holds changes of another account that have not reached the server yet.");
    EXPECT_EQ(localRows("customers"), 2) << "kept: nothing went";

    ASSERT_TRUE(test::run(auth().sendForgotPinOtp(bilal)));
    ASSERT_TRUE(test::run(auth().verifyEmailOtp(bilal, harness->lastCodeFor(bilal), true, false, false, answer(true)))) << error().toStdString();
    EXPECT_EQ(asked, 2);
    ASSERT_TRUE(auth().state().currentUser);
    EXPECT_EQ(auth().state().currentUser->email, bilal);
    EXPECT_TRUE(test::waitUntil([&] { return localRows("customers") == 0; })) << "the account before's rows went";
    EXPECT_FALSE(businessNames().contains("Alpha Traders"));
    EXPECT_FALSE(secure().contains(BusinessNotifier::kCacheKey + u'_' + ali));
    EXPECT_FALSE(secure().contains(auth_keys::kUserPinHash)) << "the PIN of the account before opens nothing now";
    EXPECT_NE(secure().value(auth_keys::kAuthEmail), aliEmail);
    harness->sql("DROP TRIGGER tv_test_not_taken ON public.customers");
}

TEST_F(AccountSafetyTest, ABlockedAccountIsNotSignedInByTheCredentialKeptOnThePc)
{
    const QString email = uniqueEmail("blocked"), mobile = freshMobile();
    const QString uid = signUp(email, mobile);
    const QString password = QuarnMtdShield::generateStrongAuthSecret();
    harness->sql("UPDATE auth.users SET encrypted_password = crypt('" + password + "', gen_salt('bf')) WHERE id = '" + uid + "'");
    ASSERT_TRUE(test::run(QuarnMtdShield::saveAuthPassword(password)).ok());
    secure().insert(auth_keys::kAuthEmail, email);
    harness->sql("UPDATE public.profiles SET is_blocked = true WHERE id = '" + uid + "'");
    test::run(BackendClient::instance().auth().signOut());
    ASSERT_FALSE(BackendClient::instance().auth().isSignedIn());
    const QString codeBefore = harness->lastCodeFor(email);

    EXPECT_EQ(test::run(auth().loginWithMobile("+92 " + mobile, true)), Step::refused);
    EXPECT_TRUE(auth().state().isBlocked);
    EXPECT_EQ(error(), "Account Blocked for security. Please contact support/admin to verify identity.");
    EXPECT_FALSE(auth().state().isAuthenticated);
    EXPECT_FALSE(BackendClient::instance().auth().isSignedIn()) << "the session the password opened is let go";
    EXPECT_EQ(harness->lastCodeFor(email), codeBefore) << "nor is a code sent instead";
    EXPECT_EQ(secure().value(auth_keys::kAccountBlocked), auth_keys::kTrue);

    // Lifted by the operator: the same kept credential signs in again.
    harness->sql("UPDATE public.profiles SET is_blocked = false WHERE id = '" + uid + "'");
    ASSERT_TRUE(test::run(auth().checkAccountBlockedStatus(email)));
    EXPECT_EQ(test::run(auth().loginWithMobile("+92 " + mobile, true)), Step::signedIn) << error().toStdString();
}

TEST_F(AccountSafetyTest, ABusinessDeletedOnOnePcIsForgottenOnTheOwnersOtherPcs)
{
    const QString email = uniqueEmail("owner"), mobile = freshMobile();
    signUp(email, mobile);
    ASSERT_TRUE(test::run(auth().setupPin("1357")));
    auto& list = businesses();
    ASSERT_TRUE(test::run(list.addBusiness({.name = "First Shop"})));
    ASSERT_TRUE(test::run(list.addBusiness({.name = "Second Shop"})));
    businessNames();
    const QString first = businessNamed("First Shop");
    ASSERT_FALSE(first.isEmpty());
    test::run(list.switchBusiness(first));
    ASSERT_EQ(list.state().activeBusinessId, first) << "this PC works in the business that will go";

    // The owner deletes it on the counter, a PC with a keyring of its own.
    const QHash<QString, QString> firstPcKeys = secure();
    secure().clear();
    anotherPc("counter-2");
    ASSERT_EQ(test::run(auth().loginWithMobile("+92 " + mobile, true)), Step::codeSent) << error().toStdString();
    ASSERT_TRUE(test::run(auth().verifyMobileCode(harness->lastCodeFor(email)))) << error().toStdString();
    ASSERT_TRUE(test::run(auth().verifyPin("1357")));
    businesses();
    businessNames();
    ASSERT_TRUE(test::run(businessProvider().deleteBusiness(first))) << businessProvider().state().errorMessage.value_or("").toStdString();
    context().makeCurrent();
    secure() = firstPcKeys;

    // The first PC starts again, still naming it as its active business.
    restart();
    ASSERT_TRUE(test::run(auth().verifyPin("1357")));
    const QStringList names = businessNames();
    EXPECT_FALSE(names.contains("First Shop")) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("Second Shop"));
    EXPECT_NE(businessProvider().state().activeBusinessId, first);
    EXPECT_EQ(businessProvider().state().activeBusinessId, businessNamed("Second Shop"));
    EXPECT_TRUE(BusinessService::instance().isForgotten(first));
    EXPECT_NE(test::run(BusinessService::instance().getActiveBusinessId()), first);
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.businesses WHERE id = '" + first + "'"), "0");

    // And the next start does not bring it back either.
    restart();
    ASSERT_TRUE(test::run(auth().verifyPin("1357")));
    EXPECT_FALSE(businessNames().contains("First Shop"));
}

TEST_F(AccountSafetyTest, ASignInTouchesOnlyWhatBelongsToIt)
{
    const QString email = uniqueEmail("counter"), mobile = freshMobile();
    signUp(email, mobile);
    test::run(auth().logout());

    anotherPc("counter-3");
    auto& limiter = QuarnDefenseController::instance();
    const QString own = auth_keys::kMobileLoginScopePrefix + mobile;
    const QString someoneElse = auth_keys::kMobileLoginScopePrefix + freshMobile();
    // Two wrong tries each; the number's own second one is the wrong code below.
    test::run(limiter.recordFailure(own));
    for (const QString& scope : {someoneElse, AuthNotifier::kPinScope}) {
        test::run(limiter.recordFailure(scope));
        test::run(limiter.recordFailure(scope));
    }
    // This PC is a cashier's counter of some owner.
    const QHash<QString, QString> counter{{auth_keys::kIsSubDevice, "true"}, {auth_keys::kSubDeviceRole, "cashier"},
                                          {auth_keys::kSubDevicePermLevel, "5"}, {auth_keys::kSubDeviceLabel, "Counter 3"}};
    secure().insert(counter);
    context().preferences().setValue(auth_keys::kCachedDeviceRole, "cashier");
    auto roleKept = [&] {
        for (auto it = counter.cbegin(); it != counter.cend(); ++it)
            if (secure().value(it.key()) != it.value())
                return false;
        return context().preferences().getString(auth_keys::kCachedDeviceRole) == QStringLiteral("cashier");
    };

    // Failed sign-ins leave the counter as it was.
    EXPECT_EQ(test::run(auth().loginWithMobile("+92 3" + QString("0").repeated(9), true)), Step::refused);
    EXPECT_TRUE(roleKept()) << "an unregistered number";
    ASSERT_EQ(test::run(auth().loginWithMobile("+92 " + mobile, true)), Step::codeSent);
    EXPECT_FALSE(test::run(auth().verifyMobileCode(wrongCodeFor(email))));
    EXPECT_TRUE(roleKept()) << "a wrong code";

    ASSERT_TRUE(test::run(auth().verifyMobileCode(harness->lastCodeFor(email)))) << error().toStdString();
    EXPECT_EQ(test::run(limiter.checkRateLimit(own)).failureCount, 0) << "its own count starts afresh";
    EXPECT_EQ(test::run(limiter.checkRateLimit(someoneElse)).failureCount, 2) << "another number's count stays";
    EXPECT_EQ(test::run(limiter.checkRateLimit(AuthNotifier::kPinScope)).failureCount, 2) << "a PIN guesser keeps his count";
    EXPECT_FALSE(roleKept()) << "signed in as the owner, the PC is the owner's";
}

} // namespace
} // namespace tv
