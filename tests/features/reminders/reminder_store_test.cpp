// The reminders' store on a real local database, offline: a new reminder shows first at once and
// is a pending_create row with its queued insert (the day alone as its due date); a status change
// is queued; an unknown id and a file that refuses the row say why and change nothing; a load
// orders the list by due date; the app reset empties the list and loads it again.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "features/reminders/state/reminder_notifier.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>

namespace tv {
namespace {

// Connectivity is off for these tests, so they look at what the store leaves on this PC: the list
// in memory, the reminders table and the _sync_queue entries. Rows are put in and read back
// directly through the database connection, which shows the store's own work separately from its
// list.
class ReminderStoreTest : public test::AppTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, since the lines after it already use the app's services.
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        m_business = test::run(BusinessService::instance().getActiveBusinessId());
        // Waits for the first load to finish, so that it cannot replace the list in the middle of
        // a test. A failure here keeps the test body from running.
        ASSERT_TRUE(test::waitUntil([] { return remindersProvider().state().loaded(); }));
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    // A reminder another counter made, as the pull stores it.
    void storeSynced(const char* id, const char* due, const char* status = "pending")
    {
        // Written past the store, so it adds no queue entry and the list does not show the row
        // until loadReminders runs. It goes under m_business, the business whose reminders are
        // listed.
        db().run("INSERT INTO reminders (id, business_id, entity_type, entity_id, entity_name, due_date, status, created_at, _sync_status)"
                 " VALUES (?, ?, 'customer', 'general', 'Customer', ?, ?, '2025-03-01T09:00:00.000', 'synced')",
                 {QString::fromLatin1(id), m_business, QString::fromLatin1(due), QString::fromLatin1(status)});
    }
    // The ids in list order, read from the state in memory and not from the table.
    static QStringList listedIds()
    {
        QStringList ids;
        for (const ReminderModel& r : remindersProvider().state().listOrEmpty())
            ids << r.id;
        return ids;
    }
    // The queued changes of the record, oldest first: "operation payload".
    static QStringList queuedFor(const QString& id)
    {
        QStringList out;
        for (const QVariantMap& r : db().query("SELECT operation, payload FROM _sync_queue WHERE table_name = 'reminders' AND record_id = ? ORDER BY id", {id}))
            out << r.value("operation").toString() + u' ' + r.value("payload").toString();
        return out;
    }
    // Cuts at the first space only: section(' ', 1) returns everything after the operation, so
    // spaces inside the JSON payload survive.
    static QJsonObject payloadOf(const QString& line) { return QJsonDocument::fromJson(line.section(u' ', 1).toUtf8()).object(); }

    QString m_business;
};

TEST_F(ReminderStoreTest, ANewReminderShowsFirstAndIsAPendingRowWithItsQueuedInsert)
{
    // Due in 2025, well before the one created below for 2030. Ordering by due date would put the
    // new one last, so finding it first shows that it was placed there.
    storeSynced("r-early", "2025-01-10");
    test::run(remindersProvider().loadReminders());
    ASSERT_EQ(listedIds(), QStringList{"r-early"});
    // A viewer device may add reminders all the same: they ask no right.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
    // The hour is given so that its loss can be seen: 15:45 must become midnight in the list and
    // vanish from the stored text.
    const QDateTime due(QDate(2030, 6, 20), QTime(15, 45));
    ASSERT_TRUE(test::run(remindersProvider().createReminder(
        {.amount = Money::fromPaisas(150050), .channel = "sms", .dueDate = due, .message = "Kal tak", .phoneNumber = "0300-1234567"})))
        << remindersProvider().lastError().value_or(QString()).toStdString();
    // A copy of the list. The reference taken from it below stays valid while later calls change
    // the store's own list.
    const QList<ReminderModel> list = remindersProvider().state().listOrEmpty();
    ASSERT_EQ(list.size(), 2);
    const ReminderModel& made = list.first();
    EXPECT_EQ(list.last().id, "r-early") << "the new one first, though due later";
    EXPECT_EQ(made.businessId, m_business);
    // The call passed no entity type, id, name or status; these four are what the store fills in.
    EXPECT_EQ(made.entityType, "customer");
    EXPECT_EQ(made.entityId, "general");
    EXPECT_EQ(made.entityName, "Customer");
    EXPECT_EQ(made.status, "pending");
    EXPECT_EQ(made.channel, "sms");
    EXPECT_EQ(made.amount, Money::fromPaisas(150050));
    EXPECT_EQ(made.dueDate, QDateTime(due.date(), QTime(0, 0))) << "due on the day";

    // value(0) gives an empty map when no row was found, so a missing row fails the checks below
    // instead of crashing.
    const QVariantMap row = db().query("SELECT * FROM reminders WHERE id = ?", {made.id}).value(0);
    EXPECT_EQ(row.value("_sync_status").toString(), "pending_create");
    EXPECT_EQ(row.value("due_date").toString(), "2030-06-20");
    EXPECT_EQ(row.value("amount").toDouble(), 1500.5);
    EXPECT_EQ(row.value("phone_number").toString(), "0300-1234567");
    const QStringList queued = queuedFor(made.id);
    ASSERT_EQ(queued.size(), 1);
    EXPECT_TRUE(queued.first().startsWith("insert "));
    // The queued payload must carry the same day-only text as the row.
    EXPECT_EQ(payloadOf(queued.first()).value("due_date").toString(), "2030-06-20");

    // Nothing typed: no amount, message or phone.
    ASSERT_TRUE(test::run(remindersProvider().createReminder({.dueDate = due})));
    // The newest reminder is listed first, so the first id is the one just created. A missing row
    // would also read as nulls; the channel check below is what proves that the row was found.
    const QVariantMap bare = db().query("SELECT amount, message, phone_number, channel FROM reminders WHERE id = ?", {listedIds().first()}).value(0);
    EXPECT_TRUE(bare.value("amount").isNull() && bare.value("message").isNull() && bare.value("phone_number").isNull());
    EXPECT_EQ(bare.value("channel").toString(), "whatsapp");

    test::run(remindersProvider().loadReminders());
    EXPECT_EQ(listedIds().first(), "r-early") << "a load orders the list by due date";
}

TEST_F(ReminderStoreTest, AStatusChangeIsQueuedAndAnUnknownIdChangesNothing)
{
    storeSynced("r-1", "2025-03-05");
    storeSynced("r-2", "2025-03-06");
    test::run(remindersProvider().loadReminders());
    ASSERT_EQ(listedIds(), (QStringList{"r-1", "r-2"}));
    ASSERT_TRUE(test::run(remindersProvider().updateStatus("r-2", ReminderModel::kSent)));
    // reminder() is dereferenced directly, which relies on r-2 having been listed by the load
    // above.
    EXPECT_EQ(remindersProvider().reminder("r-2")->status, "sent");
    EXPECT_EQ(listedIds(), (QStringList{"r-1", "r-2"})) << "it keeps its place";
    // Both columns are joined into one text, so a single query shows that the status and the sync
    // mark changed on the row.
    EXPECT_EQ(db().scalar("SELECT status || '|' || _sync_status FROM reminders WHERE id = 'r-2'").toString(), "sent|pending_update");
    const QStringList queued = queuedFor("r-2");
    ASSERT_EQ(queued.size(), 1);
    EXPECT_TRUE(queued.first().startsWith("update "));
    EXPECT_EQ(payloadOf(queued.first()).value("status").toString(), "sent");

    // Counts the whole queue, not just reminders, so an entry queued under another table would be
    // noticed too.
    const int queuedBefore = db().scalar("SELECT count(*) FROM _sync_queue").toInt();
    EXPECT_FALSE(test::run(remindersProvider().updateStatus("r-none", ReminderModel::kCompleted)));
    EXPECT_EQ(remindersProvider().lastError(), ReminderNotifier::kNotFound);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _sync_queue").toInt(), queuedBefore) << "no change of a reminder no one holds";

    // Held on this PC though not listed (the list still loading): it is changed.
    storeSynced("r-3", "2025-03-07");
    // r-3 was stored after the load, so only the table knows it. The update must look there before
    // it answers that the reminder is not found.
    ASSERT_TRUE(test::run(remindersProvider().updateStatus("r-3", ReminderModel::kCompleted)));
    EXPECT_EQ(db().scalar("SELECT status FROM reminders WHERE id = 'r-3'").toString(), "completed");
}

TEST_F(ReminderStoreTest, AFileThatRefusesTheRowSaysWhyAndListsNothing)
{
    storeSynced("r-1", "2025-03-05");
    test::run(remindersProvider().loadReminders());
    // With the table renamed, any statement on reminders fails in SQLite, while _sync_queue is
    // still there and able to take entries.
    db().run("ALTER TABLE reminders RENAME TO reminders_away");
    const bool created = test::run(remindersProvider().createReminder({.dueDate = QDateTime(QDate(2030, 1, 1), QTime(0, 0))}));
    // Read at once after the call, because the update below sets an error of its own.
    const std::optional<QString> createError = remindersProvider().lastError();
    const bool changed = test::run(remindersProvider().updateStatus("r-1", ReminderModel::kCompleted));
    const std::optional<QString> changeError = remindersProvider().lastError();
    // The table gets its name back before the first check, so the results are kept in variables
    // until then.
    db().run("ALTER TABLE reminders_away RENAME TO reminders");
    EXPECT_FALSE(created);
    EXPECT_EQ(createError, ReminderNotifier::kNotSaved);
    EXPECT_FALSE(changed);
    EXPECT_EQ(changeError, ReminderNotifier::kNotSaved);
    EXPECT_EQ(listedIds(), QStringList{"r-1"});
    EXPECT_EQ(remindersProvider().reminder("r-1")->status, "pending") << "the card keeps its buttons";
    // The queue could still be written, so a count of zero shows that a refused row leaves no
    // queued change behind.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'reminders'").toInt(), 0);
}

TEST_F(ReminderStoreTest, TheAppResetEmptiesTheListAndLoadsItAgain)
{
    storeSynced("r-1", "2025-03-05");
    // One row no reader understands is left out; the others still show.
    db().run("INSERT INTO reminders (id, business_id, due_date, _sync_status) VALUES ('r-bad', ?, 'someday', 'synced')", {m_business});
    test::run(remindersProvider().loadReminders());
    EXPECT_EQ(listedIds(), QStringList{"r-1"});
    AppResetService& reset = context().service<AppResetService>();
    reset.resetAllProvidersForBusinessSwitch();
    // Checked straight after the reset, before the reload is started: the state is loading and
    // holds no list at all, which is different from holding an empty one.
    EXPECT_TRUE(remindersProvider().state().isLoading());
    EXPECT_FALSE(remindersProvider().state().list.has_value()) << "no reminder of the last business shows";
    test::run(reset.reloadAllAppData());
    EXPECT_EQ(listedIds(), QStringList{"r-1"});
}

} // namespace
} // namespace tv
