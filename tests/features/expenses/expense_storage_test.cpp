// The device's first-paint copy of the expense book: per business under its own key, read back
// after a restart, never a list that replaces what it cannot read, and bounded.
#include "core/services/preferences.h"
#include "features/expenses/services/expense_storage.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv::expense_storage_test {
namespace {

const QString kShop = QStringLiteral("shop-1");
const QString kOther = QStringLiteral("shop-2");

ExpenseAccountModel account(const QString& id, const QString& business = kShop)
{
    return {.id = id, .businessId = business, .name = id, .createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0))};
}

ExpenseEntryModel entry(const QString& id, int day)
{
    ExpenseEntryModel e;
    e.id = id;
    e.businessId = kShop;
    e.expenseAccountId = QStringLiteral("rent");
    e.amount = Money::fromRupees(100);
    e.expenseDate = QDateTime(QDate(2026, 3, 1).addDays(day), QTime(9, 0));
    e.createdAt = e.expenseDate;
    return e;
}

QStringList ids(const auto& list)
{
    QStringList out;
    for (const auto& r : list)
        out << r.id;
    return out;
}

class ExpenseStorageTest : public test::AppTest {
protected:
    ExpenseStorage& storage() { return context().service<ExpenseStorage>(); }
    Preferences& prefs() { return context().preferences(); }
};

TEST_F(ExpenseStorageTest, KeepsEachBusinessUnderItsKeyAcrossARestart)
{
    storage().saveAccounts(kShop, {account("rent"), account("bijli"), account("rent")});
    storage().saveAccounts(kOther, {account("fuel", kOther)});
    storage().flush();
    EXPECT_EQ(ids(storage().loadAccounts(kShop)), (QStringList{"rent", "bijli"})) << "one record per id, at its first place";
    restartApp();
    test::run(storage().init());
    EXPECT_EQ(ids(storage().loadAccounts(kShop)), (QStringList{"rent", "bijli"}));
    EXPECT_EQ(ids(storage().loadAccounts(kOther)), QStringList{"fuel"});
    storage().clearMemoryCaches();
    EXPECT_EQ(ids(storage().loadAccounts(kOther)), QStringList{"fuel"}) << "its own key, without init";
}

TEST_F(ExpenseStorageTest, AnUnreadableRecordIsSkippedNotTheList)
{
    QJsonObject broken = account("broken").toJson();
    broken.remove("created_at");
    const QJsonArray stored{account("rent").toJson(), broken, account("bijli").toJson()};
    prefs().setValue(ExpenseStorage::accountsKey(kShop), QString::fromUtf8(QJsonDocument(stored).toJson()));
    EXPECT_EQ(ids(storage().loadAccounts(kShop)), (QStringList{"rent", "bijli"}));
}

TEST_F(ExpenseStorageTest, ARemoveNeverEmptiesAListItDidNotRead)
{
    storage().saveEntries(kShop, {entry("a", 1), entry("b", 2)});
    storage().flush();
    restartApp();
    // A fresh run: the list is not in memory; the remove reads it first.
    storage().removeEntry(kShop, "a");
    storage().flush();
    storage().clearMemoryCaches();
    EXPECT_EQ(ids(storage().loadEntries(kShop)), QStringList{"b"});

    // A stored list that cannot be read at all stays as it was.
    prefs().setValue(ExpenseStorage::entriesKey(kOther), QStringLiteral("not json"));
    storage().removeEntry(kOther, "x");
    storage().flush();
    EXPECT_EQ(prefs().getString(ExpenseStorage::entriesKey(kOther)), QStringLiteral("not json"));
}

TEST_F(ExpenseStorageTest, KeepsTheNewestEntriesOnly)
{
    QList<ExpenseEntryModel> many;
    for (int i = 0; i < ExpenseStorage::kCachedEntries + 5; ++i)
        many << entry(QStringLiteral("e%1").arg(i), i);
    storage().saveEntries(kShop, many);
    const QList<ExpenseEntryModel> kept = storage().loadEntries(kShop);
    ASSERT_EQ(kept.size(), ExpenseStorage::kCachedEntries);
    EXPECT_EQ(kept.first().id, QStringLiteral("e%1").arg(ExpenseStorage::kCachedEntries + 4));
    EXPECT_EQ(kept.last().id, "e5");
}

TEST_F(ExpenseStorageTest, WritesLeaveTheCallerAndShareOneFileWrite)
{
    const int before = prefs().fileWrites();
    storage().saveAccounts(kShop, {account("rent")});
    storage().saveEntries(kShop, {entry("a", 1)});
    EXPECT_EQ(prefs().fileWrites(), before) << "nothing written while the caller waits";
    ASSERT_TRUE(test::waitUntil([&] { return prefs().fileWrites() > before; }));
    test::settle();
    EXPECT_EQ(prefs().fileWrites(), before + 1);
    EXPECT_TRUE(prefs().contains(ExpenseStorage::kAllEntriesKey));
}

} // namespace
} // namespace tv::expense_storage_test
