// The recycle bin: copies kept 30 days in the preference store, read leniently where a value is
// missing and strictly where it has the wrong kind, and never lost to a delete that comes first.
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv::recycle_bin_test {
namespace {

using namespace std::chrono_literals;

class RecycleBinTest : public test::AppTest {
protected:
    test::FakeClock clock;
    Preferences& prefs() { return context().preferences(); }
    RecycleBinNotifier& bin() { return recycleBinProvider(context().scope()); }
    QJsonArray stored() { return QJsonDocument::fromJson(prefs().getString(RecycleBinNotifier::kStorageKey).value_or("").toUtf8()).array(); }
    void store(const QJsonArray& items) { prefs().setValue(RecycleBinNotifier::kStorageKey, QString::fromUtf8(QJsonDocument(items).toJson())); }
    QString isoAgo(qint64 seconds) { return clock.now().addSecs(-seconds).toLocalTime().toString(Qt::ISODateWithMs); }
    static RecycleBinNotifier::NewItem entry(const QString& title)
    {
        return {"transaction", "party", title, "Rs 1500 • You Got", QJsonObject{{"id", title}, {"amount", 1500.75}}};
    }
};

TEST_F(RecycleBinTest, DeletesIssuedTogetherAllReachTheListAndTheStore)
{
    // Neither delete waits for the bin, as the deleting features do not.
    auto first = bin().addItem(entry("Party Entry: first"));
    auto second = bin().addItem(entry("Party Entry: second"));
    test::run(std::move(first));
    test::run(std::move(second));
    const auto& items = bin().state().items;
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].title, "Party Entry: second") << "the later delete comes first";
    EXPECT_EQ(items[1].title, "Party Entry: first");
    EXPECT_TRUE(items[0].id.startsWith("del_" + QString::number(clock.now().toMSecsSinceEpoch()) + "_"));
    EXPECT_EQ(items[0].id.size(), QString("del_" + QString::number(clock.now().toMSecsSinceEpoch()) + "_").size() + 5);
    EXPECT_NE(items[0].id, items[1].id);
    EXPECT_EQ(items[0].originalData.value("amount").toDouble(), 1500.75);
    const QJsonArray kept = stored();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].toObject().value("title").toString(), "Party Entry: second");
    EXPECT_EQ(kept[1].toObject().value("originalData").toObject().value("id").toString(), "Party Entry: first");
}

TEST_F(RecycleBinTest, TheFirstDeleteOfARunKeepsWhatWasStoredBefore)
{
    store({QJsonObject{{"id", "del_1"}, {"entityType", "product"}, {"title", "Inventory: Soap"}, {"deletedAt", isoAgo(3600)}}});
    // A new run: the bin is created by the delete itself.
    restartApp();
    test::run(bin().addItem(entry("Party Entry: new")));
    ASSERT_EQ(bin().state().items.size(), 2);
    EXPECT_EQ(bin().state().items[0].title, "Party Entry: new");
    EXPECT_EQ(bin().state().items[1].title, "Inventory: Soap");
    EXPECT_EQ(bin().state().items[1].moduleCategory, "stock");
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(RecycleBinTest, ThirtyDaysToTheSecondPurges)
{
    const qint64 thirtyDays = RecycleBinItem::kKeepSeconds;
    store({QJsonObject{{"id", "del_old"}, {"title", "exactly 30 days"}, {"deletedAt", isoAgo(thirtyDays)}},
           QJsonObject{{"id", "del_young"}, {"title", "a second younger"}, {"deletedAt", isoAgo(thirtyDays - 1)}}});
    const auto& items = bin().state().items;
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].id, "del_young");
    EXPECT_EQ(items[0].daysRemaining(clock.now()), 0);
    EXPECT_EQ(stored().size(), 1) << "the load writes the kept list back";

    // An add a second later purges the one that has now aged out.
    clock.advance(1s);
    test::run(bin().addItem(entry("Party Entry: new")));
    ASSERT_EQ(bin().state().items.size(), 1);
    EXPECT_EQ(bin().state().items[0].title, "Party Entry: new");
    EXPECT_EQ(bin().state().items[0].daysRemaining(clock.now()), 30);
    clock.advance(1s);
    EXPECT_EQ(bin().state().items[0].daysRemaining(clock.now()), 29) << "deleted a moment ago";
}

TEST_F(RecycleBinTest, ALoadOfOnlyExpiredItemsStoresAnEmptyList)
{
    store({QJsonObject{{"id", "del_1"}, {"deletedAt", isoAgo(40 * 86400)}}});
    prefs().setValue(RecycleBinNotifier::kOldStorageKey, "[{\"id\":\"del_9\"}]");
    EXPECT_TRUE(bin().state().items.isEmpty());
    EXPECT_EQ(prefs().getString(RecycleBinNotifier::kStorageKey), "[]");
    EXPECT_FALSE(prefs().contains(RecycleBinNotifier::kOldStorageKey)) << "the old form is gone after the first load";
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
    EXPECT_EQ(noId->id, "del_" + QString::number(clock.now().toMSecsSinceEpoch()));
    // A deletion time that is no date counts as now, so the item stays another 30 days.
    const auto badDate = RecycleBinItem::fromJson({{"deletedAt", "yesterday"}}, clock.now());
    EXPECT_EQ(badDate->deletedAt, clock.now());
    // The stored form reads back unchanged.
    const auto round = RecycleBinItem::fromJson(RecycleBinItem::fromJson({{"id", "x"}, {"originalData", QJsonObject{{"k", 1}}}}, clock.now())->toJson(), clock.now());
    EXPECT_EQ(round->originalData.value("k").toInt(), 1);
    EXPECT_EQ(round->deletedAt, clock.now());
}

TEST_F(RecycleBinTest, AStoredListThatCannotBeReadLeavesTheBinEmptyForTheRun)
{
    struct Row {
        const char* what;
        QString text;
    };
    const Row rows[] = {
        {"not JSON", "{not json"},
        {"not a list", "{\"id\":\"del_1\"}"},
        {"a title that is a number", "[{\"id\":\"del_1\"},{\"id\":\"del_2\",\"title\":7}]"},
        {"a deletion time that is a number", "[{\"id\":\"del_1\",\"deletedAt\":5}]"},
        {"data that is a list", "[{\"id\":\"del_1\",\"originalData\":[1]}]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        restartApp();
        notice_log::clear();
        prefs().setValue(RecycleBinNotifier::kStorageKey, row.text);
        EXPECT_TRUE(bin().state().items.isEmpty());
        EXPECT_EQ(notice_log::withPrefix("Error loading recycle bin items: ").size(), 1);
        EXPECT_EQ(prefs().getString(RecycleBinNotifier::kStorageKey), row.text) << "nothing is written over it";
    }
}

TEST_F(RecycleBinTest, SampleItemsAreDropped)
{
    store({QJsonObject{{"id", "del_101"}, {"title", "Party Entry: x"}}, QJsonObject{{"id", "del_7"}, {"title", "Supplier: Bilal Traders"}},
           QJsonObject{{"id", "del_8"}, {"title", "Supplier: Real Shop"}}});
    ASSERT_EQ(bin().state().items.size(), 1);
    EXPECT_EQ(bin().state().items[0].id, "del_8");
}

TEST_F(RecycleBinTest, HowLongAgoItWasDeleted)
{
    struct Row {
        qint64 secondsAgo;
        const char* text;
    };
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
