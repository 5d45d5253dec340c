// The console store's push send: picked merchants become targets, the answer is honest about
// the inbox row, and the sending flag holds for the whole send.
#include "features/admin/services/fcm_admin_service.h"
#include "features/admin/state/admin_notifier.h"

#include "support/fake_push_service.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::FakePushService;

// Runs the console store's push send from start to finish against a fake push service. The fixture
// points the push settings and the stored credential at the fake, seeds one merchant, and listens
// to the store's change signal. Each test then sends, and compares the result, the messages the
// fake received and the newest history record. The settings must be in place before the store is
// built, and the listener is attached after the seeding.
const QString kMerchantUser = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");

class PushNotifierSendTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(fake.start());
        const PushServiceSettings s = fake.settings();
        qputenv("TALVORO_PUSH_HOST", s.host.toUtf8());
        qputenv("TALVORO_PUSH_PROJECT_ID", s.projectId.toUtf8());
        qputenv("TALVORO_PUSH_TOKEN_URL", s.tokenUrl.toUtf8());
        qputenv("TALVORO_PUSH_SCOPE", s.scope.toUtf8());
        // The credential is the fake's own service account document, stored under the key the
        // service reads, so a send can sign in without a real account.
        test::fakeSecureStorage().values.insert(FcmAdminService::credentialKey(), QString::fromUtf8(fake.serviceAccountDocument()));
        owned = std::make_unique<AdminNotifier>();
        storePtr = owned.get();
        AdminState st = store().state();
        AdminMerchant m;
        m.id = kMerchantUser;
        m.name = "Ali Traders";
        m.phone = "0300-1234567";
        st.merchants = {m};
        store().setState(st);
        // Connected after the seeding, so the first value in sendingSeen comes from the send
        // itself and not from setState above.
        QObject::connect(storePtr, &AdminNotifier::changed, [this] { sendingSeen.append(store().state().isSendingNotification); });
    }
    void TearDown() override
    {
        // Environment variables belong to the whole process, so leaving them set would carry this
        // fake's address into later tests.
        for (const char* name : {"TALVORO_PUSH_HOST", "TALVORO_PUSH_PROJECT_ID", "TALVORO_PUSH_TOKEN_URL", "TALVORO_PUSH_SCOPE"})
            qunsetenv(name);
        // The store goes before the base class takes the app down; storePtr must not be used after
        // this.
        owned.reset();
        AppTest::TearDown();
    }

    AdminNotifier& store() { return *storePtr; }

    // Names each received message by its token, or by its topic when it has no token. Sorting
    // makes the comparison independent of the order in which messages arrive.
    QStringList targets() const
    {
        QStringList out;
        for (const auto& m : fake.messages)
            out.append(m.token.isEmpty() ? m.topic : m.token);
        out.sort();
        return out;
    }

    FakePushService fake;
    std::unique_ptr<AdminNotifier> owned;
    AdminNotifier* storePtr = nullptr;
    QList<bool> sendingSeen;
};

// The merchant's phone 0300-1234567 becomes the digits 03001234567, which give one topic in full
// and one for the last ten, 3001234567. With the user topic, whose dashes turn into underscores,
// that makes the three messages counted.
TEST_F(PushNotifierSendTest, APickedMerchantIsReachedByItsUserAndPhoneTopics)
{
    // No backend here: the device tokens cannot be read and the inbox row cannot be written.
    const PushSendResult r = test::run(store().sendPushNotification("Body", false, {kMerchantUser}, "Title"));
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.sentCount, 3);
    EXPECT_EQ(targets(), (QStringList{"phone_03001234567", "phone_3001234567", "user_7c9e6679_7425_40de_944b_e07fc1f90ae7"}));
    EXPECT_FALSE(r.inboxError.isEmpty()) << "a row that was not written is reported";
    ASSERT_EQ(store().state().notificationHistory.size(), 1);
    EXPECT_EQ(store().state().notificationHistory.first().status, "Sent");
    EXPECT_EQ(store().state().notificationHistory.first().recipientCount, 3);
    ASSERT_FALSE(sendingSeen.isEmpty());
    EXPECT_TRUE(sendingSeen.first());
    EXPECT_FALSE(store().state().isSendingNotification);
}

TEST_F(PushNotifierSendTest, OutcomesOfTheStoreSend)
{
    struct Case {
        const char* name;
        bool toAll;
        QStringList picked;
        FakePushService::Behaviour behaviour;
        QStringList targets;
        bool success;
        bool inboxReported;
        QString recorded;
    };
    const FakePushService::Behaviour ok{FakePushService::Answer::accept, 0};
    const FakePushService::Behaviour refused{FakePushService::Answer::refuse, 500};
    const QList<Case> cases{
        {"all users ignores the picks", true, {kMerchantUser}, ok, {"all_users"}, true, false, "Sent"},
        {"all users refused", true, {}, refused, {"all_users"}, false, false, "Failed"},
        {"picked, every message refused", false, {kMerchantUser}, refused,
         {"phone_03001234567", "phone_3001234567", "user_7c9e6679_7425_40de_944b_e07fc1f90ae7"}, false, false, "Failed"},
        {"a picked phone and token that are no merchant", false, {"+923331234567", "tok-9"}, ok,
         {"phone_3331234567", "phone_923331234567", "tok-9"}, true, true, "Sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fake and one store, so old messages are cleared first. The history is
        // kept, and first() reads the row's own record because the newest stands at the front.
        fake.messages.clear();
        fake.behaviour = c.behaviour;
        const PushSendResult r = test::run(store().sendPushNotification("Body", c.toAll, c.picked, "Title"));
        EXPECT_EQ(r.success, c.success);
        // An error text must be present exactly when the send failed.
        EXPECT_EQ(r.error.isEmpty(), c.success) << r.error.toStdString();
        EXPECT_EQ(!r.inboxError.isEmpty(), c.inboxReported);
        EXPECT_EQ(targets(), c.targets);
        ASSERT_FALSE(store().state().notificationHistory.isEmpty());
        EXPECT_EQ(store().state().notificationHistory.first().status, c.recorded);
        EXPECT_FALSE(store().state().isSendingNotification);
    }
}

} // namespace
} // namespace tv
