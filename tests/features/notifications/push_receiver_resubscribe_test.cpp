// The alerts channel that closes is joined again after 5, 10, 20 and 40 s, and then left down
// until the next start; the old channel's own closing never counts as another failure.
#include "core/backend/backend_client.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "features/notifications/services/push_notification_receiver_service.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

namespace tv::test {
namespace {

class PushReceiverResubscribeTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Clock::setInstance(&clock);
    }
    void TearDown() override
    {
        Clock::setInstance(nullptr);
        AppTest::TearDown();
    }
    // What the server sends when it closes the channel.
    static void closeFromServer(RealtimeChannel* channel)
    {
        ASSERT_NE(channel, nullptr);
        channel->handle(QJsonObject{{"event", "phx_close"}, {"payload", QJsonObject()}});
    }
    FakeClock clock;
};

TEST_F(PushReceiverResubscribeTest, RetriesAfter5_10_20_40SecondsThenStops)
{
    run(PushNotificationReceiverService::initialize());
    PushNotificationReceiverService& receiver = PushNotificationReceiverService::instance();
    ASSERT_EQ(receiver.subscriptionCount(), 1);
    ASSERT_EQ(receiver.channel(), BackendClient::instance().realtime().channel(PushNotificationReceiverService::kChannel));

    int expected = 1;
    for (const int wait : {5, 10, 20, 40}) {
        SCOPED_TRACE(wait);
        closeFromServer(receiver.channel());
        EXPECT_TRUE(receiver.retryPending());
        clock.advance(std::chrono::seconds(wait) - std::chrono::milliseconds(1));
        EXPECT_EQ(receiver.subscriptionCount(), expected) << "joined again too early";
        clock.advance(std::chrono::milliseconds(1));
        EXPECT_EQ(receiver.subscriptionCount(), ++expected);
        EXPECT_FALSE(receiver.retryPending()) << "the old channel's closing scheduled another retry";
        EXPECT_TRUE(receiver.channel() && receiver.channel()->isWanted());
    }
    closeFromServer(receiver.channel());
    EXPECT_FALSE(receiver.retryPending());
    clock.advance(std::chrono::minutes(10));
    EXPECT_EQ(receiver.subscriptionCount(), expected);
}

} // namespace
} // namespace tv::test
