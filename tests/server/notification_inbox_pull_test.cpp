// The inbox's pull of the operator's rows on the real backend: a backlog longer than a page all
// arrives, an unreadable row is stepped over, Clear all holds, another user's selective row never
// reaches a shop, and the inbox stays each user's own on one counter and follows the user from one
// counter to the next.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/backend/backend_storage.h"
#include "features/notifications/services/notification_inbox_file.h"
#include "features/notifications/services/notification_storage_service.h"
#include "support/backend_app_test.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <memory>

namespace tv::test {
namespace {

// Tests write the operator's rows straight into the table with SQL and let syncFromBackend() bring
// them into the signed-in user's inbox, which they then read through the storage service. The
// table is shared by the tests, so most of them pull once before adding rows: what earlier tests
// left is then behind the inbox's watermark, and later checks look only for ids they made
// themselves.
class NotificationInboxPullTest : public BackendAppTest {
protected:
    // Empty when nobody is signed in.
    QString signedInUserId() const
    {
        const auto& session = BackendClient::instance().auth().session();
        return session ? session->user.id : QString();
    }

    // Rows of the operator, one millisecond apart from a moment after every row stored so far;
    // their ids in order. extra[i] (when given) is the i-th row's extra_data as SQL.
    QStringList insertRows(int count, const QString& tag, const QString& targetType = QStringLiteral("all"),
                           const QString& targetUsers = QStringLiteral("NULL"), const QStringList& extra = {})
    {
        QStringList ids;
        // Takes the later of the clock and the newest row and adds a second. A previous call may
        // have stamped rows ahead of the clock, so the clock alone could place new rows before
        // them, where a pull that has moved on would not look. The coalesce covers an empty table.
        const QString base = harness->sql(
            "SELECT to_char(greatest(clock_timestamp(), coalesce(max(created_at), clock_timestamp())) + interval '1 second', "
            "'YYYY-MM-DD\"T\"HH24:MI:SS.US\"+00\"') FROM public.admin_notifications");
        for (int i = 0; i < count; ++i) {
            const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // Row i is stamped i milliseconds after the base, so 75 rows cover 74 ms and no two
            // share a time. targetUsers and extra go in as raw SQL and must be NULL or bring their
            // own quotes, whereas targetType is quoted here. A list of extras shorter than the
            // count leaves the remaining rows with NULL.
            harness->sql(QStringLiteral("INSERT INTO public.admin_notifications (id, title, body, target_type, target_users, extra_data, created_at) "
                                        "VALUES ('%1', '%2 %3', 'Body of %2 %3', '%4', %5, %6, '%7'::timestamptz + %3 * interval '1 millisecond')")
                             .arg(id, tag)
                             .arg(i)
                             .arg(targetType, targetUsers, extra.value(i, QStringLiteral("NULL")), base));
            ids.append(id);
        }
        return ids;
    }

    // Reads the list as the user would see it, so an item that the inbox file still holds but a
    // clear hides is not in the set.
    static QSet<QString> storedIds()
    {
        QSet<QString> ids;
        for (const AppNotificationItem& item : run(NotificationStorageService::getNotifications()))
            ids.insert(item.id);
        return ids;
    }
    // Empty when the item is not in the visible list; tests assert on that before they look
    // inside.
    static std::optional<AppNotificationItem> stored(const QString& id)
    {
        for (const AppNotificationItem& item : run(NotificationStorageService::getNotifications()))
            if (item.id == id)
                return item;
        return std::nullopt;
    }
    // Counts only the wanted ids, so rows left by other tests do not disturb the number.
    static int countOf(const QSet<QString>& have, const QStringList& wanted)
    {
        return int(std::count_if(wanted.cbegin(), wanted.cend(), [&](const QString& id) { return have.contains(id); }));
    }

    // Counts the requests of the current context's client that read the operator's rows.
    struct RowReads {
        // Listens to the client's own network manager and counts finished replies whose path ends
        // in the table's name. It counts from its creation onwards, so create it after any pull
        // that should not be included.
        explicit RowReads(AppContext& context)
        {
            auto* network = context.service<BackendClient>().findChild<QNetworkAccessManager*>();
            EXPECT_NE(network, nullptr);
            if (network)
                connection = QObject::connect(network, &QNetworkAccessManager::finished, [this](QNetworkReply* reply) {
                    if (reply->url().path().endsWith(QLatin1String("/admin_notifications")))
                        ++count;
                });
        }
        // The handler holds a pointer to this object while the manager lives on, so a reply
        // finishing later would write into freed memory without this.
        ~RowReads() { QObject::disconnect(connection); }
        int count = 0;
        QMetaObject::Connection connection;
    };
};

TEST_F(NotificationInboxPullTest, ABacklogOfThreePagesAllArrivesAndNothingNewIsOneRequest)
{
    connectClient();
    signInByCode(uniqueEmail("shop"));
    run(NotificationStorageService::syncFromBackend()); // catches up with what others left

    // With pages of 30, 75 rows need three requests; the third brings 15, and a page that is not
    // full ends the pull.
    const QStringList ids = insertRows(75, QStringLiteral("Backlog"));
    {
        RowReads reads(context());
        run(NotificationStorageService::syncFromBackend());
        EXPECT_EQ(countOf(storedIds(), ids), 75) << "a burst longer than a page was cut short";
        EXPECT_EQ(reads.count, 3) << "30 + 30 + a short page of 15";
    }
    {
        // The block above has ended, so its counter is disconnected and this one starts at zero.
        RowReads reads(context());
        run(NotificationStorageService::syncFromBackend());
        EXPECT_EQ(reads.count, 1) << "a pull with nothing new asks once";
        EXPECT_EQ(countOf(storedIds(), ids), 75);
    }
}

TEST_F(NotificationInboxPullTest, RowsSharingATimeAcrossAPageBoundaryAreAllRead)
{
    connectClient();
    signInByCode(uniqueEmail("shop"));
    run(NotificationStorageService::syncFromBackend());

    // 29 rows, then 4 created in the same instant: the page of 30 ends inside the tie.
    const QStringList before = insertRows(29, QStringLiteral("Before"));
    // The time is computed once and used as text in all four inserts, so the rows tie exactly. It
    // lies 1 ms after the last of the 29, which makes one tied row the 30th of the page and leaves
    // three for the next. A pull that then asked only for later times would miss those three.
    const QString instant = harness->sql(QStringLiteral("SELECT max(created_at) + interval '1 millisecond' FROM public.admin_notifications"));
    QStringList tied;
    for (int i = 0; i < 4; ++i) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        harness->sql(QStringLiteral("INSERT INTO public.admin_notifications (id, title, body, target_type, created_at) "
                                    "VALUES ('%1', 'Tied %2', 'Same instant %2', 'all', '%3')")
                         .arg(id)
                         .arg(i)
                         .arg(instant));
        tied.append(id);
    }
    run(NotificationStorageService::syncFromBackend());
    const QSet<QString> have = storedIds();
    EXPECT_EQ(countOf(have, before), 29);
    EXPECT_EQ(countOf(have, tied), 4) << "rows sharing the watermark's time were lost at the page boundary";
}

// Two of the five rows are valid jsonb of the wrong shape: the second is a bare string where an
// object belongs, and the fourth has text where target_user_ids should be a list. Each must cost
// only itself, neither the rest of its page nor the rows that come after.
TEST_F(NotificationInboxPullTest, AnUnreadableRowIsSkippedAndThePullGoesOnPastIt)
{
    connectClient();
    signInByCode(uniqueEmail("shop"));
    run(NotificationStorageService::syncFromBackend());

    // Good, a text that is no object, good, a target key that holds no list, good.
    const QStringList ids = insertRows(5, QStringLiteral("Mixed"), QStringLiteral("all"), QStringLiteral("NULL"),
                                       {QStringLiteral("'{}'"), QStringLiteral("'\"{broken'::jsonb"), QStringLiteral("NULL"),
                                        QStringLiteral("'{\"target_user_ids\": \"not a list\"}'"), QStringLiteral("'{\"k\": 1}'")});
    run(NotificationStorageService::syncFromBackend());
    QSet<QString> have = storedIds();
    EXPECT_TRUE(have.contains(ids[0]) && have.contains(ids[2]) && have.contains(ids[4])) << "the good rows of the page were lost";
    EXPECT_FALSE(have.contains(ids[1]));
    EXPECT_FALSE(have.contains(ids[3]));

    const QStringList later = insertRows(2, QStringLiteral("Later"));
    // Created after the first pull, so only the requests of the second are counted. One request
    // means that the watermark has moved past the unreadable rows.
    RowReads reads(context());
    run(NotificationStorageService::syncFromBackend());
    have = storedIds();
    EXPECT_EQ(countOf(have, later), 2) << "the pull stopped on the unreadable rows";
    EXPECT_EQ(reads.count, 1) << "the unreadable rows were read again";
}

TEST_F(NotificationInboxPullTest, ClearAllHidesRowsOlderThanTheClearLessFiveSeconds)
{
    connectClient();
    signInByCode(uniqueEmail("shop"));
    // The clear comes before the rows are added, so what decides is each row's own time and not
    // when it was inserted.
    run(NotificationStorageService::clearAll());
    const std::optional<QDateTime> cleared = run(NotificationStorageService::getClearedAt());
    ASSERT_TRUE(cleared.has_value());

    // Rows stamped relative to the clear; a fresh inbox reads from the start of the table. A row
    // within the 5 s grace is taken in by the pull, though the list still hides what is older
    // than the clear (and the next save lets it go).
    const struct {
        qint64 offsetMs;
        // Whether the inbox file holds the row after the pull.
        bool stored;
        // Whether the list given to the user shows it, which is a separate matter from being held
        // in the file.
        bool visible;
    } cases[] = {{-60000, false, false}, {-5500, false, false}, {2000, true, true}};
    QStringList ids;
    for (const auto& c : cases) {
        ids.append(QUuid::createUuid().toString(QUuid::WithoutBraces));
        // The stamps are counted from the recorded clear time and not from the database clock, so
        // the offsets are exact: -5500 lies half a second outside the 5 second grace and 2000 lies
        // after the clear.
        harness->sql(QStringLiteral("INSERT INTO public.admin_notifications (id, title, body, target_type, created_at) "
                                    "VALUES ('%1', 'Around the clear %2', 'b', 'all', '%3')")
                         .arg(ids.last())
                         .arg(c.offsetMs)
                         .arg(cleared->addMSecs(c.offsetMs).toString(Qt::ISODateWithMs)));
    }
    run(NotificationStorageService::syncFromBackend());
    // Goes past the storage service to the items as held for this user, because the list alone
    // cannot tell a row that was never taken in from one that is hidden.
    const auto& items = context().service<NotificationInboxFile>().inbox(signedInUserId()).items;
    for (int i = 0; i < ids.size(); ++i) {
        const bool inFile = std::any_of(items.cbegin(), items.cend(), [&](const AppNotificationItem& item) { return item.id == ids[i]; });
        EXPECT_EQ(inFile, cases[i].stored) << cases[i].offsetMs;
        EXPECT_EQ(storedIds().contains(ids[i]), cases[i].visible) << cases[i].offsetMs;
    }
}

TEST_F(NotificationInboxPullTest, AShopNeverReceivesAnotherUsersSelectiveRow)
{
    connectClient();
    // The other account has to sign in once so that a real user id exists to aim a row at.
    signInByCode(uniqueEmail("other"));
    const QString other = signedInUserId();
    run(BackendClient::instance().auth().signOut());
    signInByCode(uniqueEmail("shop"));
    const QString mine = signedInUserId();

    // Names the user in each place where a row can carry its targets: the target_users column and
    // both lists in extra_data. Returns the id of the one row added.
    const auto selective = [&](const QString& user) {
        const QString list = QStringLiteral("'[\"%1\"]'").arg(user);
        return insertRows(1, QStringLiteral("For ") + user.left(8), QStringLiteral("selective"), list,
                          {QStringLiteral("'{\"target_user_ids\": [\"%1\"], \"all_target_identifiers\": [\"%1\"]}'").arg(user)})
            .first();
    };
    const QString forOther = selective(other);
    const QString forMe = selective(mine);
    run(NotificationStorageService::syncFromBackend());
    // The row meant for this user shows that the pull ran and reads selective rows; without it the
    // next check could pass on an empty inbox.
    EXPECT_TRUE(storedIds().contains(forMe));
    EXPECT_FALSE(storedIds().contains(forOther));

    // The backend itself keeps the row (and its targets) away from this account.
    QCoro::Task<BackendResult<QJsonArray>> reading =
        BackendClient::instance().from(QStringLiteral("admin_notifications")).select(QStringLiteral("id,extra_data")).eq(QStringLiteral("id"), forOther).execute();
    const BackendResult<QJsonArray> direct = run(std::move(reading));
    // A hidden row gives a successful but empty answer. The success is asserted first, because a
    // failed request carries no rows either and would look the same.
    ASSERT_TRUE(direct.ok()) << direct.errorText().toStdString();
    EXPECT_TRUE(direct.value.value_or(QJsonArray()).isEmpty()) << "another user's selective row is readable";
}

// The first user reads one row and deletes another, the second user deletes the third, and then
// the first comes back. Each inbox must show only what its own user did, although both live in the
// same app folder.
TEST_F(NotificationInboxPullTest, TwoUsersOfOneCounterKeepTheirOwnInboxes)
{
    connectClient();
    auto& auth = BackendClient::instance().auth();
    const QString a = uniqueEmail("first");
    signInByCode(a);
    // Catches up first, so that the pull after the insert deals with the new rows.
    run(NotificationStorageService::syncFromBackend());
    const QStringList ids = insertRows(3, QStringLiteral("Shared"));
    run(NotificationStorageService::syncFromBackend());
    ASSERT_EQ(countOf(storedIds(), ids), 3);
    run(NotificationStorageService::markAsRead(ids[0]));
    run(NotificationStorageService::deleteNotification(ids[1]));
    run(auth.signOut());

    signInByCode(uniqueEmail("second"));
    // Checked before any pull of the second user, so whatever is found here could only come from
    // the first user's inbox.
    EXPECT_EQ(countOf(storedIds(), ids), 0) << "the second user sees the first user's inbox";
    run(NotificationStorageService::syncFromBackend());
    EXPECT_EQ(countOf(storedIds(), ids), 3) << "the second user's own inbox lacks rows meant for everybody";
    ASSERT_TRUE(stored(ids[0]).has_value());
    EXPECT_FALSE(stored(ids[0])->isRead) << "the first user's read mark leaked";
    // A different row from the one the first user deleted, so that an effect in either direction
    // can be told apart.
    run(NotificationStorageService::deleteNotification(ids[2]));
    run(auth.signOut());

    signInByCode(a);
    // Pulls again after the return, so the row deleted earlier gets a chance to come back from the
    // table.
    run(NotificationStorageService::syncFromBackend());
    const QSet<QString> have = storedIds();
    EXPECT_TRUE(have.contains(ids[0]));
    EXPECT_FALSE(have.contains(ids[1])) << "the first user's delete was undone";
    EXPECT_TRUE(have.contains(ids[2])) << "the second user's delete reached the first";
    ASSERT_TRUE(stored(ids[0]).has_value());
    EXPECT_TRUE(stored(ids[0])->isRead);
}

// Two app contexts with separate folders stand for two counters of one user. The second marks a
// row as read, the first deletes another, and both changes travel through one cloud document per
// user. The second counter must honour the delete after its next start.
TEST_F(NotificationInboxPullTest, ADeleteOnOneCounterIsHonouredOnTheOtherAfterTheCloudPull)
{
    // The fixture owns this context, and it stays alive throughout. makeCurrent() decides which of
    // the two the static service calls below work on.
    AppContext& first = context();
    const QString email = uniqueEmail("owner");
    connectClient();
    signInByCode(email);
    run(NotificationStorageService::syncFromBackend());
    const QStringList ids = insertRows(2, QStringLiteral("Both counters"));

    // A folder of its own gives the second counter its own saved session and inbox file.
    const QString secondHome = home() + QStringLiteral("/second-counter");
    auto second = std::make_unique<AppContext>(secondHome);
    second->makeCurrent();
    connectClient();
    signInByCode(email);
    run(NotificationStorageService::syncFromBackend());
    ASSERT_EQ(countOf(storedIds(), ids), 2);
    // This counter's own document goes up first (its uploads go one after another).
    run(NotificationStorageService::markAsRead(ids[1]));
    const QString path = QStringLiteral("notification_state/") + signedInUserId() + QStringLiteral(".json");
    // A failed download, broken JSON and a missing key all come out as false, so it can be polled
    // while the document does not exist yet.
    const auto documentHas = [&](const char* key, const QString& text) {
        QCoro::Task<BackendResult<QByteArray>> fetching = BackendClient::instance().storage().download(QStringLiteral("attachments"), path);
        const BackendResult<QByteArray> got = run(std::move(fetching));
        return got.ok() && got.value
               && QJsonDocument::fromJson(*got.value).object().value(QLatin1String(key)).toArray().contains(QJsonValue(text));
    };
    // Read marks are stored by a signature of title and body. These two texts are the ones
    // insertRows() builds for the row at index 1.
    const QString readSignature = NotificationStorageService::createSignature(QStringLiteral("Both counters 1"), QStringLiteral("Body of Both counters 1"));
    // Without this wait the second counter's upload could still be on its way when the first sends
    // its delete, and replace the document afterwards.
    ASSERT_TRUE(waitUntil([&] { return documentHas("read_signatures", readSignature); }, std::chrono::seconds(20)));

    first.makeCurrent();
    run(NotificationStorageService::syncFromBackend());
    // Both rows must be here before the delete, otherwise there is nothing to remove.
    ASSERT_EQ(countOf(storedIds(), ids), 2);
    run(NotificationStorageService::deleteNotification(ids[0]));
    // The upload goes out on its own; wait until the document holds the delete.
    ASSERT_TRUE(waitUntil([&] { return documentHas("deleted_ids", ids[0]); }, std::chrono::seconds(20)))
        << "the delete never reached the cloud document";

    // The second counter's next start pulls the document.
    second.reset();
    // Lets work still pending from the closed context finish before its folder is opened again.
    settle();
    // The same folder as before, so this is a restart and not a third counter. The saved session
    // signs the user in again, which is why the code below waits for it and does not ask for a
    // code.
    second = std::make_unique<AppContext>(secondHome);
    second->makeCurrent();
    connectClient();
    ASSERT_TRUE(waitUntil([] { return BackendClient::instance().auth().isSignedIn(); }, std::chrono::seconds(20)));
    run(NotificationStorageService::syncFromBackend());
    const QSet<QString> have = storedIds();
    EXPECT_FALSE(have.contains(ids[0])) << "the first counter's delete is not honoured on the second";
    EXPECT_TRUE(have.contains(ids[1]));
    // The first context is made current before the second is destroyed, so the current one is
    // never a context that no longer exists.
    first.makeCurrent();
    second.reset();
}

} // namespace
} // namespace tv::test

namespace tv::test {
namespace {

// The user's cloud document as another counter left it, taken in by this counter's pull of it.
class NotificationCloudStateTest : public NotificationInboxPullTest {
protected:
    // Writes to the path from which the app reads this user's state, so someone must be signed in.
    // A test calls it twice for the same path and needs the second document to take the place of
    // the first. A failed ASSERT in here leaves only this helper; the test itself goes on.
    void putDocument(const QJsonObject& doc)
    {
        const QString path = QStringLiteral("notification_state/") + signedInUserId() + QStringLiteral(".json");
        QCoro::Task<BackendResult<QString>> sending = BackendClient::instance().storage().upload(
            QStringLiteral("attachments"), path, QJsonDocument(doc).toJson(QJsonDocument::Compact), QStringLiteral("application/json"), true,
            QStringLiteral("300"));
        ASSERT_TRUE(run(std::move(sending)).ok());
    }
    // Built through the item's own toJson(), so the document has the shape that the app writes.
    // The title contains the id, which keeps the items different in their text too.
    static QJsonObject itemJson(const QString& id, const QDateTime& at)
    {
        AppNotificationItem item;
        item.id = id;
        item.title = QStringLiteral("From the cloud ") + id;
        item.body = QStringLiteral("b");
        item.timestamp = at.toUTC();
        return item.toJson();
    }
    // The next start of this counter, signed in again from its saved session.
    void startAgain()
    {
        // After the restart the client has to be connected again, and the session is restored in
        // its own time; a pull made before that would have no user.
        restartApp();
        connectClient();
        ASSERT_TRUE(waitUntil([] { return BackendClient::instance().auth().isSignedIn(); }, std::chrono::seconds(20)));
    }
};

TEST_F(NotificationCloudStateTest, AClearTimeAheadOfTheClockIsIgnored)
{
    connectClient();
    signInByCode(uniqueEmail("shop"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // One hour ahead, well beyond any small difference between two clocks.
    putDocument({{"cleared_at", now.addSecs(3600).toString(Qt::ISODateWithMs)}, {"items", QJsonArray{}}});
    run(NotificationStorageService::syncCloudState());
    EXPECT_FALSE(run(NotificationStorageService::getClearedAt()).has_value()) << "a clear from the future would hide what is still to come";

    // The second half runs as a new start, with a clear one hour back that has to be taken over.
    startAgain();
    const QDateTime past = now.addSecs(-3600);
    putDocument({{"cleared_at", past.toString(Qt::ISODateWithMs)}, {"items", QJsonArray{}}});
    run(NotificationStorageService::syncCloudState());
    const std::optional<QDateTime> cleared = run(NotificationStorageService::getClearedAt());
    ASSERT_TRUE(cleared.has_value());
    // The time is written with milliseconds, so it must come back exactly and not cut to the
    // second.
    EXPECT_EQ(cleared->toMSecsSinceEpoch(), past.toMSecsSinceEpoch());
}

TEST_F(NotificationCloudStateTest, AFreshInboxAdoptsTheCloudItemsOnceAndNeverAfterItSavedAList)
{
    connectClient();
    signInByCode(uniqueEmail("shop"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // "gone" is listed both as an item and as deleted, and the delete must win even for an inbox
    // that adopts the list.
    putDocument({{"deleted_ids", QJsonArray{"gone"}},
                 {"items", QJsonArray{itemJson("kept", now.addSecs(-60)), itemJson("gone", now.addSecs(-30))}}});
    run(NotificationStorageService::syncCloudState());
    EXPECT_EQ(storedIds(), (QSet<QString>{"kept"}));

    // Emptied here, then another counter's items: this inbox has a list of its own now.
    run(NotificationStorageService::deleteNotification(QStringLiteral("kept")));
    // Fatal, because the last check means something only if the inbox is empty at this point.
    ASSERT_TRUE(storedIds().isEmpty());
    startAgain();
    // "later" is the telling item: this counter has never seen or deleted it, so only the rule
    // about an inbox with a list of its own can keep it out. "kept" might stay away just because
    // it was deleted here.
    putDocument({{"items", QJsonArray{itemJson("kept", now.addSecs(-60)), itemJson("later", now.addSecs(-10))}}});
    run(NotificationStorageService::syncCloudState());
    EXPECT_TRUE(storedIds().isEmpty()) << "an inbox that saved a list took the cloud items again";
}

} // namespace
} // namespace tv::test
