// The category name lists of each business: memory, preferences, local table and cloud file.
#include "features/products/services/category_storage.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/preferences.h"
#include "support/fake_clock.h"
#include "support/fake_cloud_files.h"
#include "support/qt_text_printer.h"
#include "support/test_app.h"

namespace tv {
namespace {

using namespace std::chrono_literals;

const QString kCategoryShopA = QStringLiteral("shop-a");
const QString kCategoryShopB = QStringLiteral("shop-b");

class CategoryStorageTest : public test::CloudFileTest {
protected:
    CategoryStorage& categories() { return context().service<CategoryStorage>(); }
    SqliteConnection& db() { return *test::run(context().service<OfflineDatabase>().database()); }
    QStringList list(const QString& business, CategoryType type = CategoryType::bills)
    {
        return test::run(categories().getCategories(business, type));
    }
    QStringList tableNames(const QString& business, CategoryType type = CategoryType::bills)
    {
        QStringList names;
        for (const QVariantMap& row : db().query("SELECT name FROM custom_categories WHERE business_id = ? AND category_type = ? ORDER BY name",
                                                 {business, CategoryStorage::typeText(type)}))
            names << row.value("name").toString();
        return names;
    }
    QJsonObject fileOf(const QString& business) { return bucket.object(CategoryStorage::cloudPath(business)); }
};

TEST_F(CategoryStorageTest, AnEmptyBusinessHasNoListAndTakesNoChange)
{
    test::run(categories().addCategory("", CategoryType::bills, "Tea"));
    EXPECT_TRUE(list("").isEmpty());
    EXPECT_TRUE(bucket.uploads.isEmpty());
}

TEST_F(CategoryStorageTest, NamesAreTrimmedAndComparedIgnoringCase)
{
    test::run(categories().addCategory(kCategoryShopA, CategoryType::bills, "  Tea "));
    test::run(categories().addCategory(kCategoryShopA, CategoryType::bills, "TEA"));
    test::run(categories().addCategory(kCategoryShopA, CategoryType::bills, "Snacks"));
    test::run(categories().addCategory(kCategoryShopA, CategoryType::bills, "Dairy"));
    EXPECT_EQ(list(kCategoryShopA), (QStringList{"Tea", "Snacks", "Dairy"}));
    EXPECT_EQ(tableNames(kCategoryShopA), (QStringList{"Dairy", "Snacks", "Tea"}));

    test::run(categories().renameCategory(kCategoryShopA, CategoryType::bills, "snacks", "SNACKS"));
    test::run(categories().renameCategory(kCategoryShopA, CategoryType::bills, "Bakery", "Bread"));
    EXPECT_EQ(list(kCategoryShopA), (QStringList{"Tea", "Snacks", "Dairy"})) << "same name in other case, or a missing name: nothing";
    test::run(categories().renameCategory(kCategoryShopA, CategoryType::bills, "snacks", " Namkeen "));
    EXPECT_EQ(list(kCategoryShopA), (QStringList{"Tea", "Namkeen", "Dairy"})) << "the renamed entry keeps its place";
    EXPECT_EQ(tableNames(kCategoryShopA), (QStringList{"Dairy", "Namkeen", "Tea"})) << "the table renames ignoring case too";

    test::run(categories().deleteCategory(kCategoryShopA, CategoryType::bills, "dairy"));
    test::settle();
    EXPECT_EQ(list(kCategoryShopA), (QStringList{"Tea", "Namkeen"}));
    EXPECT_EQ(fileOf(kCategoryShopA).value("bills").toArray(), (QJsonArray{"Tea", "Namkeen"}));
    EXPECT_EQ(tableNames(kCategoryShopA), (QStringList{"Namkeen", "Tea"})) << "the table deletes ignoring case too";
    test::run(categories().deleteCategory(kCategoryShopA, CategoryType::bills, "Snacks"));
    test::run(categories().deleteCategory(kCategoryShopA, CategoryType::bills, "Dairy"));
    restart();
    EXPECT_EQ(list(kCategoryShopA), (QStringList{"Tea", "Namkeen"})) << "the preferences kept the list";
}

// What the user changed in another letter case is what the next start shows, whichever list and
// however the table spells it; a rename onto another entry's name is refused and says so.
TEST_F(CategoryStorageTest, ChangesInAnotherLetterCaseSurviveARestart)
{
    bucket.online = false;
    for (CategoryType type : CategoryStorage::types()) {
        SCOPED_TRACE(CategoryStorage::typeText(type).toStdString());
        for (const char* name : {"Tea", "Snacks", "Dairy", "Fruit"})
            test::run(categories().addCategory(kCategoryShopA, type, name));
        // Another spelling of a name, as an older build or another counter's sync left it.
        db().run("INSERT INTO custom_categories (id, business_id, category_type, name, created_at) VALUES (?, ?, ?, 'fruit ', '2026-01-01T08:00:00')",
                 {CategoryStorage::typeText(type) + "-fruit", kCategoryShopA, CategoryStorage::typeText(type)});
        EXPECT_EQ(test::run(categories().renameCategory(kCategoryShopA, type, "snacks", "Namkeen")), CategoryRename::renamed);
        test::run(categories().deleteCategory(kCategoryShopA, type, "DAIRY"));
        test::run(categories().deleteCategory(kCategoryShopA, type, "FRUIT"));
        EXPECT_EQ(test::run(categories().renameCategory(kCategoryShopA, type, "Namkeen", " tea ")), CategoryRename::nameTaken);
        EXPECT_EQ(test::run(categories().renameCategory(kCategoryShopA, type, "Namkeen", "NAMKEEN")), CategoryRename::unchanged);
        EXPECT_EQ(list(kCategoryShopA, type), (QStringList{"Tea", "Namkeen"}));
        EXPECT_EQ(tableNames(kCategoryShopA, type), (QStringList{"Namkeen", "Tea"}));
    }
    restart();
    bucket.online = false;
    test::run(context().service<CategoryStorage>().init(kCategoryShopA));
    for (CategoryType type : CategoryStorage::types())
        EXPECT_EQ(list(kCategoryShopA, type), (QStringList{"Tea", "Namkeen"})) << CategoryStorage::typeText(type).toStdString();
}

TEST_F(CategoryStorageTest, EachBusinessSeesOnlyItsOwnLists)
{
    test::run(categories().addCategory(kCategoryShopA, CategoryType::bills, "Pharmacy"));
    test::run(categories().addCategory(kCategoryShopA, CategoryType::partyIn, "Rent received"));
    EXPECT_TRUE(list(kCategoryShopB).isEmpty());
    EXPECT_TRUE(list(kCategoryShopB, CategoryType::partyIn).isEmpty());

    // A business met for the first time after a restart reads nothing written for another.
    restart();
    EXPECT_TRUE(list(kCategoryShopB).isEmpty());
    test::settle();
    EXPECT_TRUE(fileOf(kCategoryShopB).value("bills").toArray().isEmpty());
    EXPECT_EQ(list(kCategoryShopA), QStringList{"Pharmacy"});
    for (const QString& key : context().preferences().keys())
        EXPECT_TRUE(key.startsWith(kCategoryShopA) || key.startsWith(kCategoryShopB) || !key.contains("categor")) << key.toStdString();
}

TEST_F(CategoryStorageTest, TheFirstSyncUploadsTheListsInTheirOrder)
{
    bucket.online = false;
    test::run(categories().addCategory(kCategoryShopA, CategoryType::partyOut, "Wages"));
    bucket.online = true;
    test::run(categories().syncWithCloud(kCategoryShopA));
    ASSERT_EQ(bucket.uploadCount(CategoryStorage::cloudPath(kCategoryShopA)), 1);
    EXPECT_EQ(bucket.objects.value(CategoryStorage::cloudPath(kCategoryShopA)), R"({"party_in":[],"party_out":["Wages"],"bills":[]})");
    EXPECT_EQ(bucket.contentTypes.value(CategoryStorage::cloudPath(kCategoryShopA)), "application/json");

    // Within five minutes a second sync does nothing, after that it finds the file equal.
    bucket.objects.insert(CategoryStorage::cloudPath(kCategoryShopA), R"({"party_out":["Wages","Fuel"]})");
    test::run(categories().syncWithCloud(kCategoryShopA));
    EXPECT_EQ(list(kCategoryShopA, CategoryType::partyOut), QStringList{"Wages"});
    clock.advance(CategoryStorage::kSyncInterval);
    test::run(categories().syncWithCloud(kCategoryShopA));
    EXPECT_EQ(list(kCategoryShopA, CategoryType::partyOut), (QStringList{"Wages", "Fuel"})) << "the remote names come first";
    EXPECT_EQ(bucket.uploadCount(CategoryStorage::cloudPath(kCategoryShopA)), 1) << "missing lists count as empty ones";
}

TEST_F(CategoryStorageTest, AFileHoldingTheMergedListsIsNotUploadedAgain)
{
    const QByteArray same = R"({"party_in":["Sales"],"party_out":[],"bills":["Tea"]})";
    bucket.objects.insert(CategoryStorage::cloudPath(kCategoryShopA), same);
    test::run(categories().syncWithCloud(kCategoryShopA));
    EXPECT_TRUE(bucket.uploads.isEmpty());
    EXPECT_EQ(list(kCategoryShopA), QStringList{"Tea"});
    EXPECT_EQ(tableNames(kCategoryShopA, CategoryType::partyIn), QStringList{"Sales"});
    // A change whose text equals the remembered upload is not sent either.
    test::run(categories().addCategory(kCategoryShopA, CategoryType::bills, "tea"));
    test::settle();
    EXPECT_TRUE(bucket.uploads.isEmpty());
}

TEST_F(CategoryStorageTest, NamesInUseComeBackAtTheNextSync)
{
    db().run("INSERT INTO products (id, business_id, name, category_id) VALUES ('p1', ?, 'Chai', ' Tea '), ('p2', ?, 'Mix', 'All'), "
             "('p3', ?, 'Other', 'Toys')",
             {kCategoryShopA, kCategoryShopA, kCategoryShopB});
    db().run("INSERT INTO cash_entries (id, business_id, direction, amount, category, entry_date) VALUES "
             "('c1', ?, 'cash_in', 10, 'Sales', '2026-01-01'), ('c2', ?, 'cash_out', 5, 'Fuel', '2026-01-01')",
             {kCategoryShopA, kCategoryShopA});
    test::run(categories().addCategory(kCategoryShopA, CategoryType::bills, "Tea"));
    test::run(categories().deleteCategory(kCategoryShopA, CategoryType::bills, "Tea"));
    EXPECT_TRUE(list(kCategoryShopA).isEmpty());
    clock.advance(CategoryStorage::kSyncInterval);
    test::run(categories().syncWithCloud(kCategoryShopA));
    EXPECT_EQ(list(kCategoryShopA), QStringList{"Tea"}) << "a product still files under it; \"All\" and another shop's are left out";
    EXPECT_EQ(list(kCategoryShopA, CategoryType::partyIn), QStringList{"Sales"});
    EXPECT_EQ(list(kCategoryShopA, CategoryType::partyOut), QStringList{"Fuel"});
}

TEST_F(CategoryStorageTest, InitLoadsTheTableBehindThePreferences)
{
    db().run("INSERT INTO custom_categories (id, business_id, category_type, name, created_at) VALUES "
             "('1', ?, 'bills', 'Fruit', '2026-01-01T09:00:00'), ('2', ?, 'bills', 'Bakery', '2026-01-01T08:00:00')",
             {kCategoryShopA, kCategoryShopA});
    context().preferences().setValue(CategoryStorage::cacheKey(kCategoryShopA, CategoryType::bills), QStringList{"Fruit", "Meat"});
    bucket.online = false;
    test::run(categories().init(kCategoryShopA));
    EXPECT_EQ(list(kCategoryShopA), (QStringList{"Fruit", "Meat", "Bakery"}));
}

} // namespace
} // namespace tv
