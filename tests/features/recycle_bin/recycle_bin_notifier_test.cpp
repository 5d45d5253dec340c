// The recycle bin: a copy of every deleted record of a business, kept 30 days in a synced table,
// taken over from the device's older stored list, and put back only through the restorer of the
// record's feature.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/app_reset_service.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"
#include "core/services/business_service.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"

#include <QCoro/QCoroTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv::recycle_bin_test {
namespace {

using namespace std::chrono_literals;

// Drives the recycle bin notifier inside a running test app and compares three places that must
// agree: the list in its state, the rows of recycle_bin_items, and the _sync_queue entries meant
// for the other counters. Loading is asynchronous, so the fixture waits for loaded() after a
// start, a restart or a change of business before a test touches the list. Connectivity is off
// during the tests, which look at operations still waiting in the queue. Time comes from the fake
// clock, so ages and the ids built from the time can be predicted exactly.
class RecycleBinTest : public test::AppTest {
protected:
    // The base class must bring up the app before the bin can be asked for. A failed wait here is
    // fatal, and gtest then skips the test body instead of running it on a half-loaded bin.
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        ASSERT_TRUE(test::waitUntil([this] { return bin().state().loaded(); }));
    }
    void TearDown() override
    {
        // Connectivity goes back on before the base class takes the app down, undoing what SetUp
        // changed.
        test::fakeConnectivity().set(true);
        AppTest::TearDown();
    }
    test::FakeClock clock;
    Preferences& prefs() { return context().preferences(); }
    // Looked up anew on each call, so a test holds no reference to a notifier across restartApp or
    // a reload.
    RecycleBinNotifier& bin() { return recycleBinProvider(context().scope()); }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    // A deleted row can stay in the table marked pending_delete until the deletion is sent.
    // Leaving those out gives the ids a user would still count as in the bin, newest first.
    QStringList tableIds()
    {
        QStringList ids;
        for (const QVariantMap& row : db().query("SELECT id FROM recycle_bin_items WHERE _sync_status <> 'pending_delete' ORDER BY deleted_at DESC"))
            ids << row.value("id").toString();
        return ids;
    }
    // Answers the waiting operation, or an empty string when the queue has no entry for the item.
    // The tests rely on the empty answer to show that nothing is left to send.
    QString queued(const QString& id)
    {
        return db().scalar("SELECT operation FROM _sync_queue WHERE table_name = 'recycle_bin_items' AND record_id = ?", {id}).toString();
    }
    QString business() { return test::run(BusinessService::instance().getActiveBusinessId()); }
    // Writes the older stored form, a JSON list kept as text in the preferences. Nothing is taken
    // over until the bin loads again.
    void store(const QJsonArray& items) { prefs().setValue(RecycleBinNotifier::kStorageKey, QString::fromUtf8(QJsonDocument(items).toJson())); }
    // Local time with milliseconds. Qt writes no offset for a local time, so the reader has to
    // take the text as local for the ages to come out right.
    QString isoAgo(qint64 seconds) { return clock.now().addSecs(-seconds).toLocalTime().toString(Qt::ISODateWithMs); }
    // Setting the id is followed by a reload of the app's data, and then by a wait, because the
    // bin may not have its list yet when the reload returns.
    void switchTo(const QString& businessId)
    {
        test::run(BusinessService::instance().setActiveBusinessId(businessId));
        test::run(AppResetService::instance().reloadAllAppData());
        ASSERT_TRUE(test::waitUntil([this] { return bin().state().loaded(); }));
    }
    // A new run on the same files: the bin loads again.
    void nextRun()
    {
        restartApp();
        test::fakeConnectivity().set(false);
        ASSERT_TRUE(test::waitUntil([this] { return bin().state().loaded(); }));
    }
    // The title doubles as the id inside the record, so a test can tell after a restart which
    // record came back. The fraction in 1500.75 would show an amount cut to whole rupees.
    static RecycleBinNotifier::NewItem entry(const QString& title)
    {
        return {"transaction", "party", title, "Rs 1500 • You Got", QJsonObject{{"id", title}, {"amount", 1500.75}}};
    }
};

TEST_F(RecycleBinTest, DeletesIssuedTogetherAllReachTheListAndTheSyncedTable)
{
    // Neither delete waits for the bin, as the deleting features do not.
    auto first = bin().addItem(entry("Party Entry: first"));
    auto second = bin().addItem(entry("Party Entry: second"));
    test::run(std::move(first));
    test::run(std::move(second));
    const auto& items = bin().state().items;
    ASSERT_EQ(items.size(), 2);
    // The clock has not moved, so both items have the same deletion time, and this order has to
    // come from the order of the calls.
    EXPECT_EQ(items[0].title, "Party Entry: second") << "the later delete comes first";
    EXPECT_EQ(items[1].title, "Party Entry: first");
    EXPECT_TRUE(items[0].id.startsWith("del_" + QString::number(clock.now().toMSecsSinceEpoch()) + "_"));
    // An id is "del_", the time in milliseconds, "_" and five more characters. With equal times
    // only those five keep the two ids apart.
    EXPECT_EQ(items[0].id.size(), QString("del_" + QString::number(clock.now().toMSecsSinceEpoch()) + "_").size() + 5);
    EXPECT_NE(items[0].id, items[1].id);
    EXPECT_EQ(items[0].originalData.value("amount").toDouble(), 1500.75);
    // Stored for the business, and queued for the other counters.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM recycle_bin_items WHERE business_id = ?", {business()}).toInt(), 2);
    EXPECT_EQ(queued(items[0].id), "insert");
    nextRun();
    ASSERT_EQ(bin().state().items.size(), 2);
    EXPECT_EQ(bin().state().items[1].originalData.value("id").toString(), "Party Entry: first");
}

TEST_F(RecycleBinTest, ACopyIsKeptOnADeviceThatMayNotAdd)
{
    // The copy is made while something is being deleted, so the right to add must not decide
    // whether it is kept; otherwise the record would be gone without a way back.
    context().service<DeviceSessionService>().setSession({{"role", "viewer"}, {"permission_level", 1}});
    ASSERT_FALSE(context().service<DeviceSessionService>().canAdd());
    test::run(bin().addItem(entry("Party Entry: kept")));
    EXPECT_EQ(bin().state().items.size(), 1);
    EXPECT_EQ(tableIds().size(), 1);
}

TEST_F(RecycleBinTest, ThirtyDaysToTheSecondPurgesHereAndForTheOtherCounters)
{
    test::run(bin().addItem(entry("Party Entry: old")));
    const QString id = bin().state().items.first().id;
    // Thirty days are 2,592,000 seconds, so the item is now 2,591,999 seconds old. One second is
    // left, which daysRemaining rounds down to 0 while the item is still listed: 0 days does not
    // mean expired.
    clock.advance(std::chrono::seconds(RecycleBinItem::kKeepSeconds - 1));
    nextRun();
    ASSERT_EQ(bin().state().items.size(), 1) << "a second younger than 30 days stays";
    EXPECT_EQ(bin().state().items[0].daysRemaining(clock.now()), 0);

    // Now the age equals the limit exactly, and that already counts as expired.
    clock.advance(1s);
    test::run(bin().purgeExpiredItems());
    EXPECT_TRUE(bin().state().items.isEmpty());
    EXPECT_TRUE(tableIds().isEmpty());
    EXPECT_EQ(queued(id), "") << "never sent, so nothing is left to send";

    // An item the backend holds leaves it too.
    test::run(bin().addItem(entry("Party Entry: sent")));
    const QString sent = bin().state().items.first().id;
    // Puts the item in the state it has after a successful send: marked as synced, with no
    // operation waiting. The expiry then has to queue a delete, where the unsent item above only
    // had its insert dropped.
    db().run("UPDATE recycle_bin_items SET _sync_status = 'synced'");
    db().run("DELETE FROM _sync_queue");
    clock.advance(std::chrono::seconds(RecycleBinItem::kKeepSeconds));
    // No purge is called this time. Adding an item is enough to clear out the expired one.
    test::run(bin().addItem(entry("Party Entry: new")));
    ASSERT_EQ(bin().state().items.size(), 1);
    EXPECT_EQ(bin().state().items[0].title, "Party Entry: new");
    EXPECT_EQ(queued(sent), "delete");
}

TEST_F(RecycleBinTest, EachBusinessSeesItsOwnItems)
{
    // Kept because business() answers for whichever business is active, which changes with the
    // switch.
    const QString first = business();
    test::run(bin().addItem(entry("Party Entry: first shop")));
    switchTo("b-second-shop");
    EXPECT_TRUE(bin().state().items.isEmpty());
    test::run(bin().addItem(entry("Party Entry: second shop")));
    switchTo(first);
    ASSERT_EQ(bin().state().items.size(), 1);
    EXPECT_EQ(bin().state().items[0].title, "Party Entry: first shop");
}

TEST_F(RecycleBinTest, TheDevicesOlderListIsTakenOverByTheBusinessesItNames)
{
    const QString mine = business();
    switchTo("b-other");
    const QString other = business();
    switchTo(mine);
    // del_1 names the active business and del_2 names none, so both are taken over. del_3 names
    // another business and has to wait. del_4 is 40 days old and is dropped. del_101 and del_5 are
    // dropped too, though not for their age, since an item without a deletion time counts as
    // deleted now.
    store({QJsonObject{{"id", "del_1"}, {"entityType", "product"}, {"title", "Inventory: Soap"}, {"deletedAt", isoAgo(3600)},
                       {"originalData", QJsonObject{{"business_id", business()}}}},
           QJsonObject{{"id", "del_2"}, {"entityType", "supplier"}, {"title", "Supplier: No Shop Named"}, {"deletedAt", isoAgo(7200)}},
           QJsonObject{{"id", "del_3"}, {"entityType", "supplier"}, {"title", "Supplier: Other Shop"}, {"deletedAt", isoAgo(60)},
                       {"originalData", QJsonObject{{"business_id", other}}}},
           QJsonObject{{"id", "del_4"}, {"title", "Party Entry: expired"}, {"deletedAt", isoAgo(40 * 86400)}},
           QJsonObject{{"id", "del_101"}, {"title", "Party Entry: sample"}},
           QJsonObject{{"id", "del_5"}, {"title", "Supplier: Bilal Traders"}}});
    // This older key is removed without being read into the bin: its del_9 shows up neither in the
    // table nor in the list that stays.
    prefs().setValue(RecycleBinNotifier::kOldStorageKey, "[{\"id\":\"del_9\"}]");
    nextRun();
    EXPECT_EQ(tableIds(), (QStringList{"del_1", "del_2"}));
    ASSERT_EQ(bin().state().items.size(), 2);
    // The stored item has no section, so it is worked out from the kind: a product belongs to
    // stock.
    EXPECT_EQ(bin().state().items[0].moduleCategory, "stock");
    EXPECT_EQ(queued("del_1"), "insert") << "the other counters get it too";
    const QJsonArray left = QJsonDocument::fromJson(prefs().getString(RecycleBinNotifier::kStorageKey).value_or("").toUtf8()).array();
    ASSERT_EQ(left.size(), 1) << "the other business's item waits for it";
    EXPECT_EQ(left[0].toObject().value("id").toString(), "del_3");
    EXPECT_FALSE(prefs().contains(RecycleBinNotifier::kOldStorageKey)) << "the old form is gone after the first load";

    // Loading for the other business takes the last waiting item, and with the list empty its key
    // goes from the preferences as well.
    switchTo(other);
    ASSERT_EQ(bin().state().items.size(), 1);
    EXPECT_EQ(bin().state().items[0].id, "del_3");
    EXPECT_FALSE(prefs().contains(RecycleBinNotifier::kStorageKey));
}

TEST_F(RecycleBinTest, AnOlderListThatCannotBeReadIsLoggedAndLeftAsItIs)
{
    struct Row {
        const char* what;
        QString text;
    };
    // One bad field is enough to refuse the whole list. In the third row del_1 could be read on
    // its own, yet it is not taken over, because a partial import would leave the list half moved.
    const Row rows[] = {
        {"not JSON", "{not json"},
        {"not a list", "{\"id\":\"del_1\"}"},
        {"a title that is a number", "[{\"id\":\"del_1\"},{\"id\":\"del_2\",\"title\":7}]"},
        {"a deletion time that is a number", "[{\"id\":\"del_1\",\"deletedAt\":5}]"},
        {"data that is a list", "[{\"id\":\"del_1\",\"originalData\":[1]}]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Cleared for each row, so the single notice expected below belongs to this row's load.
        notice_log::clear();
        prefs().setValue(RecycleBinNotifier::kStorageKey, row.text);
        nextRun();
        EXPECT_TRUE(bin().state().items.isEmpty());
        EXPECT_TRUE(tableIds().isEmpty());
        EXPECT_EQ(notice_log::withPrefix("Error loading recycle bin items: ").size(), 1);
        EXPECT_EQ(prefs().getString(RecycleBinNotifier::kStorageKey), row.text) << "nothing is written over it";
    }
    // The bin works all the same.
    test::run(bin().addItem(entry("Party Entry: new")));
    EXPECT_EQ(bin().state().items.size(), 1);
}

TEST_F(RecycleBinTest, RowsReadBackAndUnreadableRowsAreLeftOut)
{
    RecycleBinItem item;
    item.id = "del_1_abcde";
    item.entityType = "cash_entry";
    item.moduleCategory = "cash_expense";
    item.title = "Cash Book: Rent";
    item.amountOrDetails = "Rs 500 • CASH OUT";
    item.deletedAt = clock.now();
    item.originalData = QJsonObject{{"amount", 500}, {"direction", "cash_out"}};
    // toRow and fromRow must be exact opposites. The business is passed to toRow from outside and
    // is no field of the item, so it is checked on the row itself.
    const auto back = RecycleBinItem::fromRow(item.toRow("b1"));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, item);
    EXPECT_EQ(item.toRow("b1").value("business_id").toString(), "b1");

    struct Row {
        const char* what;
        const char* column;
        QVariant value;
    };
    const Row rows[] = {{"no id", "id", QString()},
                        {"no kind", "entity_type", QString()},
                        {"no time", "deleted_at", QStringLiteral("yesterday")},
                        {"data not an object", "original_data", QStringLiteral("[1]")}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh copy for each case, so exactly one column is broken and the error, which is the
        // column's name, can be matched to it.
        QVariantMap stored = item.toRow("b1");
        stored.insert(row.column, row.value);
        QString error;
        EXPECT_FALSE(RecycleBinItem::fromRow(stored, &error));
        EXPECT_EQ(error, row.column);
    }
    QVariantMap noSection = item.toRow("b1");
    // An empty section is no error, unlike the columns above: it is derived from the kind, so an
    // invoice lands in bills.
    noSection.insert("module_category", QString());
    noSection.insert("entity_type", "invoice");
    EXPECT_EQ(RecycleBinItem::fromRow(noSection)->moduleCategory, "bills");
}

// A restorer that answers as told, once the test lets it go on.
struct FakeRestorer {
    // Static, because the restorer is registered as a plain function and has no object to keep its
    // answers in. The values outlive a test, so a test that uses them must set them first.
    static inline RecycleBinRestore answer{};
    static inline bool hold = false;
    static inline int calls = 0;
    // The item is taken by value: the coroutine can be suspended while the caller goes on, and a
    // reference might then point to something gone.
    static QCoro::Task<RecycleBinRestore> restore(AppContext&, RecycleBinItem)
    {
        ++calls;
        // Sleeps in short steps and does not block, so the event loop keeps running and the test
        // can call the bin while this restore is still open.
        while (hold) {
            QCoro::Task<> waiting = QCoro::sleepFor(5ms);
            co_await waiting;
        }
        co_return answer;
    }
};

TEST_F(RecycleBinTest, AnItemLeavesOnlyWhenItsFeatureHasPutTheRecordBack)
{
    // A kind of its own, so no feature's real restorer is replaced.
    RecycleBinRestorers::add("test_kind", &FakeRestorer::restore);
    FakeRestorer::calls = 0;
    RecycleBinNotifier::NewItem copy = entry("Test: one");
    copy.entityType = "test_kind";
    test::run(bin().addItem(copy));
    const QString id = bin().state().items.first().id;

    FakeRestorer::answer = RecycleBinRestore::failed("Permission denied: Add not allowed.");
    RecycleBinRestore outcome = test::run(bin().restoreItem(id));
    EXPECT_FALSE(outcome.restored);
    EXPECT_EQ(outcome.reason, "Permission denied: Add not allowed.") << "the feature's own reason";
    EXPECT_EQ(tableIds(), QStringList{id}) << "the item stays";

    // A failure without a reason must still tell the user something, so the bin puts in its own
    // text.
    FakeRestorer::answer = RecycleBinRestore::failed({});
    EXPECT_EQ(test::run(bin().restoreItem(id)).reason, RecycleBinNotifier::kNotRestored);

    // A second restore while the first runs is refused, so the record comes back once.
    FakeRestorer::answer = RecycleBinRestore::done();
    FakeRestorer::hold = true;
    // The call runs until the held restorer suspends, so the item is already marked as being
    // restored on the next line. The second call must be refused by the bin before it reaches the
    // restorer.
    auto first = bin().restoreItem(id);
    EXPECT_TRUE(bin().isRestoring(id));
    EXPECT_EQ(test::run(bin().restoreItem(id)).reason, RecycleBinNotifier::kBeingRestored);
    FakeRestorer::hold = false;
    EXPECT_TRUE(test::run(std::move(first)).restored);
    // Two failures and one success. A fourth call would mean that the refused restore had got
    // through.
    EXPECT_EQ(FakeRestorer::calls, 3);
    EXPECT_TRUE(bin().state().items.isEmpty());
    EXPECT_TRUE(tableIds().isEmpty());

    EXPECT_EQ(test::run(bin().restoreItem(id)).reason, RecycleBinNotifier::kNotInBin);
    test::run(bin().addItem(entry("Deleted Item")));
    // No restorer handles the kind "item", so the bin answers that it cannot restore it, and both
    // new items stay.
    RecycleBinNotifier::NewItem unknown = entry("Unknown");
    unknown.entityType = "item";
    test::run(bin().addItem(unknown));
    EXPECT_EQ(test::run(bin().restoreItem(bin().state().items.first().id)).reason, RecycleBinNotifier::kCannotRestore);
    EXPECT_EQ(bin().state().items.size(), 2);
}

TEST_F(RecycleBinTest, StoredItemsReadWithTheirDefaults)
{
    struct Row {
        const char* what;
        QJsonObject stored;
        const char* entityType;
        const char* category;
        const char* title;
    };
    // A missing field, an empty section and a JSON null all lead to the default. A field of the
    // wrong type is an error instead, as the unreadable lists show. The kind "payment" has no
    // section of its own and falls to cash_expense.
    const Row rows[] = {
        {"customer without a section", {{"id", "a"}, {"entityType", "customer"}}, "customer", "party", "Deleted Item"},
        {"bill without a section", {{"id", "b"}, {"entityType", "bill"}}, "bill", "bills", "Deleted Item"},
        {"unlisted type", {{"id", "c"}, {"entityType", "payment"}}, "payment", "cash_expense", "Deleted Item"},
        {"empty section", {{"id", "d"}, {"entityType", "stock"}, {"moduleCategory", ""}}, "stock", "stock", "Deleted Item"},
        {"only an id", {{"id", "e"}}, "item", "cash_expense", "Deleted Item"},
        {"nulls", {{"id", "f"}, {"title", QJsonValue()}, {"originalData", QJsonValue()}}, "item", "cash_expense", "Deleted Item"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QString error;
        const auto item = RecycleBinItem::fromJson(row.stored, clock.now(), &error);
        ASSERT_TRUE(item) << error.toStdString();
        EXPECT_EQ(item->entityType, row.entityType);
        EXPECT_EQ(item->moduleCategory, row.category);
        EXPECT_EQ(item->title, row.title);
        EXPECT_EQ(item->amountOrDetails, "");
        EXPECT_EQ(item->deletedAt, clock.now());
        EXPECT_TRUE(item->originalData.isEmpty());
    }
    const auto noId = RecycleBinItem::fromJson({}, clock.now());
    // A made-up id has only the time and lacks the five extra characters that an added item gets.
    EXPECT_EQ(noId->id, "del_" + QString::number(clock.now().toMSecsSinceEpoch()));
    // A deletion time that is no date counts as now, so the item stays another 30 days.
    const auto badDate = RecycleBinItem::fromJson({{"deletedAt", "yesterday"}}, clock.now());
    EXPECT_EQ(badDate->deletedAt, clock.now());
    // The stored form reads back unchanged.
    const auto round = RecycleBinItem::fromJson(RecycleBinItem::fromJson({{"id", "x"}, {"originalData", QJsonObject{{"k", 1}}}}, clock.now())->toJson(), clock.now());
    EXPECT_EQ(round->originalData.value("k").toInt(), 1);
    EXPECT_EQ(round->deletedAt, clock.now());
}

TEST_F(RecycleBinTest, HowLongAgoItWasDeleted)
{
    struct Row {
        qint64 secondsAgo;
        const char* text;
    };
    // A deletion 60 seconds in the future, as when clocks differ, still reads as 1 minute, and so
    // does anything under a minute. Units are cut, not rounded: 23 hours and 3599 seconds stay 23
    // hours, and 47 hours are 1 day.
    const Row rows[] = {{-60, "Deleted 1 min ago"},     {30, "Deleted 1 min ago"},       {59 * 60, "Deleted 59 mins ago"},
                        {60 * 60, "Deleted 1 hr ago"},  {23 * 3600 + 3599, "Deleted 23 hrs ago"}, {47 * 3600, "Deleted 1 day ago"},
                        {3 * 86400, "Deleted 3 days ago"}};
    for (const Row& row : rows) {
        RecycleBinItem item;
        item.deletedAt = clock.now().addSecs(-row.secondsAgo);
        EXPECT_EQ(item.formattedTime(clock.now()), row.text) << row.secondsAgo;
    }
}

} // namespace
} // namespace tv::recycle_bin_test
