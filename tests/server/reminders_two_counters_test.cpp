// Two counters of one shop sharing the payment reminders through the real backend: a reminder
// made offline reaches the backend only through the queue once online, due on its day; the other
// counter lists it, and its "Done" comes back to the first.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "features/reminders/state/reminder_notifier.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

namespace tv {
namespace {

class RemindersTwoCountersTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("reminders", "Reminders");
    }
    // Looks the notifier up through the current context on each call, so the same expression
    // reaches the other counter once openCounterB() or makeCurrent() has switched; a reference
    // kept across a switch would still be the earlier counter's.
    static ReminderNotifier& reminders() { return remindersProvider(AppContext::current().scope()); }
    // Sends this counter's own queue before it pulls, and reloads the reminders last, because the
    // test then reads the notifier's loaded state.
    void syncHere()
    {
        pushHere();
        test::run(SyncEngine::instance().pullRemoteChanges(business, true));
        test::run(reminders().loadReminders());
    }
    QString backend(const QString& columns, const QString& id)
    {
        return harness->sql("SELECT " + columns + " FROM reminders WHERE id = '" + id + "'");
    }
};

TEST_F(RemindersTwoCountersTest, AReminderAndItsDoneReachTheOtherCounter)
{
    // The early return in SetUp() leaves only SetUp(), so the body has to check for the harness
    // again and skip by itself.
    if (!harness)
        GTEST_SKIP();
    test::run(BusinessService::instance().ensureBusinessExists(business));
    pushHere();
    test::fakeConnectivity().set(false);
    // The service learns of the change a little later; created before that, the reminder could
    // still be treated as made online.
    ASSERT_TRUE(test::waitUntil([] { return !ConnectivityService::instance().isOnline(); }));
    ASSERT_TRUE(test::run(reminders().createReminder({.amount = Money::fromRupees(1500),
                                                      .channel = "sms",
                                                      .dueDate = QDateTime(QDate(2030, 6, 20), QTime(15, 45)),
                                                      .message = "Kal tak",
                                                      .phoneNumber = "0300-1234567"})))
        << reminders().lastError().value_or(QString()).toStdString();
    const QString id = reminders().state().listOrEmpty().first().id;
    EXPECT_EQ(backend("count(*)", id), "0") << "nothing reaches the backend but through the queue";

    test::fakeConnectivity().set(true);
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    pushHere();
    // The 15:45 of the due date is gone: the backend gives the day alone, and the other counter
    // reads midnight below. Status and entity_id were not given to createReminder() and come out
    // as pending and general.
    EXPECT_EQ(backend("due_date || '|' || status || '|' || channel || '|' || amount || '|' || entity_id", id), "2030-06-20|pending|sms|1500.00|general");

    openCounterB();
    syncHere();
    ASSERT_TRUE(reminders().reminder(id)) << "the other counter lists it";
    EXPECT_EQ(reminders().reminder(id)->amount, Money::fromRupees(1500));
    EXPECT_EQ(reminders().reminder(id)->dueDate, QDateTime(QDate(2030, 6, 20), QTime(0, 0)));
    ASSERT_TRUE(test::run(reminders().updateStatus(id, ReminderModel::kCompleted)));
    pushHere();
    EXPECT_EQ(backend("status", id), "completed");

    counterA->makeCurrent();
    syncHere();
    EXPECT_EQ(reminders().reminder(id)->status, "completed");
}

} // namespace
} // namespace tv
