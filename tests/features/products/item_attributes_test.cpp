// The catalogue attributes: the record's reading rules, the starter set, the layered load from
// the local table and the mirror, and changes one at a time behind the device's permissions.
#include "features/products/models/item_attribute_model.h"
#include "features/products/state/item_attributes_notifier.h"

#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/notice_log.h"
#include "support/fake_plugins.h"
#include "support/qt_text_printer.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>

namespace tv {
namespace {

// Checks catalogue attributes first as bare records, through fromJson and toJson, and then through
// the notifier over a real local table and the mirror's saved records. The fixture goes offline
// and activates the first shop before each test. A test puts in the rows it needs, loads the
// notifier through store(), and looks at the list in state() and often at the table as well. The
// order matters: loading a business that has no unit writes the starter set, so rows meant to
// prevent that must be inserted before the load.
const QString kAttrShopA = QStringLiteral("a0000000-0000-4000-8000-00000000000a");
const QString kAttrShopB = QStringLiteral("b0000000-0000-4000-8000-00000000000b");

QStringList attributeNames(const QList<ItemAttributeModel>& list)
{
    QStringList names;
    for (const auto& a : list)
        names << a.name;
    return names;
}

TEST(ItemAttributeModelTest, ReadsEveryKeyByItsRule)
{
    struct Row {
        const char* what;
        QJsonObject json;
        std::function<bool(const ItemAttributeModel&)> holds;
    };
    // Each case gives just the keys it is about, so it also shows that the remaining ones may be
    // missing, the id included. A flag turns an attribute off when it is the number 0; a text such
    // as "no" is not interpreted and leaves it active.
    const Row rows[] = {
        {"an integer 0 is inactive", {{"id", "a"}, {"is_active", 0}}, [](const auto& a) { return !a.isActive; }},
        {"a missing flag is active", {{"id", "a"}}, [](const auto& a) { return a.isActive; }},
        {"a text flag is active", {{"id", "a"}, {"is_active", "no"}}, [](const auto& a) { return a.isActive; }},
        {"a missing type is a category", {{"id", "a"}}, [](const auto& a) { return a.attrType == AttributeType::category; }},
        {"sub_category reads", {{"attr_type", "sub_category"}}, [](const auto& a) { return a.attrType == AttributeType::subCategory; }},
        {"a missing ratio is 1", {{"id", "a"}}, [](const auto& a) { return a.conversionRatio == 1.0; }},
        {"a whole ratio is a double", {{"conversion_ratio", 12}}, [](const auto& a) { return a.conversionRatio == 12.0; }},
        {"a numeric id reads as text", {{"id", 42}, {"name", 7}}, [](const auto& a) { return a.id == "42" && a.name == "7"; }},
        {"a bad time is the time of reading", {{"created_at", "soon"}}, [](const auto& a) { return a.createdAt.isValid(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto a = ItemAttributeModel::fromJson(row.json);
        ASSERT_TRUE(a);
        EXPECT_TRUE(row.holds(*a));
    }
    QString error;
    // Unlike id and name, which turn a number into text, short_name refuses one, and the error
    // holds the name of the key at fault.
    EXPECT_FALSE(ItemAttributeModel::fromJson({{"short_name", 5}}, &error)) << "an optional text must be a text";
    EXPECT_EQ(error, "short_name");

    ItemAttributeModel unit;
    unit.id = "u1";
    unit.attrType = AttributeType::unit;
    unit.name = "Box";
    unit.shortName = "box";
    unit.conversionRatio = 12;
    unit.createdAt = unit.updatedAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    const QJsonObject json = unit.toJson();
    // The count catches a key added to or dropped from the JSON; the comparison after it catches
    // one that is written but read back differently.
    EXPECT_EQ(json.size(), 11);
    EXPECT_EQ(ItemAttributeModel::fromJson(json), unit);
}

// Shares the start state and the helpers of the notifier tests. The notifier is reached through
// itemAttributesProvider(), so a reference returned by store() can be kept across later loads and
// even a switch of business.
class ItemAttributesTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Connectivity goes off before a business is activated, so the lists under test have to
        // come from what is stored on the device.
        test::fakeConnectivity().set(false);
        activate(kAttrShopA);
    }
    void activate(const QString& businessId) { test::run(BusinessService::instance().setActiveBusinessId(businessId)); }
    // Loading can write as well as read, because a business without units is given its starters
    // here. Call it after the test's own rows are in place.
    ItemAttributesNotifier& store()
    {
        auto& s = itemAttributesProvider();
        test::run(s.loadAttributes(false));
        return s;
    }
    // Counts in the table, not in the notifier's list, to show that a change was stored. Deleted
    // rows still waiting to sync are left out, and so is a row whose status is NULL, since the
    // comparison is then not true.
    static int rowsOf(const QString& businessId)
    {
        return OfflineDatabase::instance()
            .connection()
            .scalar("SELECT count(*) FROM item_attributes WHERE business_id = ? AND _sync_status <> 'pending_delete'", {businessId})
            .toInt();
    }
    // Holds just enough columns for a unit that can be read; tests pass it to the local table as
    // it is and turn it into JSON for the mirror.
    static QVariantMap unitRow(const QString& id, const QString& businessId, const QString& name)
    {
        return {{"id", id}, {"business_id", businessId}, {"attr_type", "unit"}, {"name", name}, {"conversion_ratio", 1.0}};
    }
};

TEST_F(ItemAttributesTest, ABusinessWithoutUnitsGetsTheStarterSet)
{
    auto& s = store();
    // The twenty starters are eleven units and nine attributes of other types; the counts further
    // down rest on that split.
    ASSERT_EQ(s.state().size(), 20);
    QStringList sorted = attributeNames(s.state());
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    EXPECT_EQ(attributeNames(s.state()), sorted) << "sorted by name ignoring case";
    EXPECT_EQ(rowsOf(kAttrShopA), 20);
    EXPECT_EQ(s.ofType(AttributeType::unit).size(), 11);
    const auto box = std::find_if(s.state().begin(), s.state().end(), [](const auto& a) { return a.name == "Box"; });
    ASSERT_NE(box, s.state().end());
    // The id is built from the first eight characters of the business id and a fixed key, so
    // seeding the same business again gives the same ids.
    EXPECT_EQ(box->id, "seed_a0000000_unit_box12");
    EXPECT_EQ(box->conversionRatio, 12);

    // Without any unit the same ids come again; nothing is doubled.
    for (const auto& unit : s.ofType(AttributeType::unit))
        ASSERT_TRUE(test::run(s.deleteAttribute(unit.id)));
    // Deleting the eleven units leaves nine rows. The next load finds no unit and brings the
    // starters back under their old ids, which makes 20 again, where new ids would have made 29.
    EXPECT_EQ(rowsOf(kAttrShopA), 9);
    test::run(s.loadAttributes(false));
    EXPECT_EQ(s.state().size(), 20);
    EXPECT_EQ(rowsOf(kAttrShopA), 20);
}

// The starters never replace what the user made of them: not when the local read fails (the
// rows are there, only unseen), and not when the units are gone but a renamed starter is held.
TEST_F(ItemAttributesTest, TheStartersAreNeverWrittenOverTheUsersRows)
{
    // This is the very id the seeding would use for its own piece unit, so a careless seeding
    // would overwrite the renamed row instead of adding one beside it.
    const QString pcs = QStringLiteral("seed_a0000000_unit_pcs");
    // A renamed starter unit as a pull from another counter stores it (not in this mirror).
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("item_attributes", pcs, unitRow(pcs, kAttrShopA, "Pieces"))));
    // The generated column added below runs json_extract over a plain name such as Pieces, which
    // is not JSON, so computing it raises an error. Counting rows or selecting the name alone does
    // not touch it, and the checks on the table still work.
    auto& db = OfflineDatabase::instance().connection();
    // Every read of whole rows now fails; writes still land.
    db.run("ALTER TABLE item_attributes ADD COLUMN unreadable TEXT AS (json_extract(name, '$'))");
    // Emptied first so that the note found afterwards must come from this load.
    notice_log::clear();
    auto& s = store();
    EXPECT_FALSE(notice_log::withPrefix("ItemAttributes local read note: ").isEmpty());
    EXPECT_EQ(db.scalar("SELECT name FROM item_attributes WHERE id = ?", {pcs}).toString(), "Pieces");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM item_attributes").toInt(), 1) << "no starter written after a failed read";
    EXPECT_TRUE(s.state().isEmpty());
    // With the column gone the same row can be read again, and as it is a unit, the load adds no
    // starters.
    db.run("ALTER TABLE item_attributes DROP COLUMN unreadable");
    test::run(s.loadAttributes(false));
    EXPECT_EQ(attributeNames(s.state()), QStringList{"Pieces"});

    // Without a unit the starters come back, but a category renamed meanwhile stays renamed.
    const QString beverages = QStringLiteral("seed_a0000000_category_cat_bev");
    // Removing the last unit is what lets the full set of twenty be written, including a fresh row
    // for the id just deleted.
    ASSERT_TRUE(test::run(s.deleteAttribute(pcs)));
    test::run(s.loadAttributes(false));
    ASSERT_EQ(s.state().size(), 20);
    // Taken as a copy, so the new name reaches the notifier's list through updateAttribute and not
    // by editing the list in place.
    auto drinks = *std::find_if(s.state().begin(), s.state().end(), [&](const auto& a) { return a.id == beverages; });
    drinks.name = "Drinks";
    ASSERT_TRUE(test::run(s.updateAttribute(drinks)));
    for (const auto& unit : s.ofType(AttributeType::unit))
        ASSERT_TRUE(test::run(s.deleteAttribute(unit.id)));
    test::run(s.loadAttributes(false));
    // The missing units return, but the category's id is already held under its new name, so its
    // starter is passed over. The list and the table are both checked, as either could have been
    // overwritten alone.
    EXPECT_EQ(s.ofType(AttributeType::unit).size(), 11);
    EXPECT_TRUE(attributeNames(s.state()).contains("Drinks"));
    EXPECT_FALSE(attributeNames(s.state()).contains("Beverages"));
    EXPECT_EQ(db.scalar("SELECT name FROM item_attributes WHERE id = ?", {beverages}).toString(), "Drinks");
}

TEST_F(ItemAttributesTest, OneUnitIsEnoughToSkipTheStarters)
{
    activate(kAttrShopB);
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("item_attributes", "u1", unitRow("u1", kAttrShopB, "Tola"))));
    auto& s = store();
    EXPECT_EQ(attributeNames(s.state()), QStringList{"Tola"});
    // The first shop was activated by SetUp but never loaded, so it has no rows: switching the
    // business does not seed by itself.
    EXPECT_EQ(rowsOf(kAttrShopA), 0);
}

TEST_F(ItemAttributesTest, TheMirrorsRecordReplacesTheLocalRowOfTheSameId)
{
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("item_attributes", "u1", unitRow("u1", kAttrShopA, "Local Kg"))));
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("item_attributes", "u2", unitRow("u2", kAttrShopA, "bottle"))));
    // u1 is in both places and takes the mirror's name, u2 is just local and stays, u3 is just in
    // the mirror and is added, and the record with an empty id is dropped. The lower-case "bottle"
    // between Anna and Kilogram shows that sorting ignores case.
    QJsonObject fromMirror = QJsonObject::fromVariantMap(unitRow("u1", kAttrShopA, "Kilogram"));
    QJsonObject noId = QJsonObject::fromVariantMap(unitRow("", kAttrShopA, "Nameless"));
    QJsonObject other = QJsonObject::fromVariantMap(unitRow("u3", kAttrShopA, "Anna"));
    test::run(RetailCloudMirror::instance().saveDomain(kAttrShopA, ItemAttributesNotifier::kDomain, QJsonArray{fromMirror, noId, other}));
    auto& s = store();
    EXPECT_EQ(attributeNames(s.state()), (QStringList{"Anna", "bottle", "Kilogram"}));
}

TEST_F(ItemAttributesTest, ChangesGoThroughThePermissionsAndKeepTheListsRules)
{
    auto& s = store();
    const int starters = int(s.state().size());
    // A name of blanks is empty once trimmed, so it is refused and the list keeps its length.
    EXPECT_FALSE(test::run(s.addAttribute(AttributeType::brand, "   ", std::nullopt)));
    EXPECT_EQ(s.state().size(), starters);
    ASSERT_TRUE(test::run(s.addAttribute(AttributeType::subCategory, " Juices ", QString(" Beverages "))));
    ASSERT_TRUE(test::run(s.addAttribute(AttributeType::subCategory, "Juices", QString("Beverages"))));
    const auto juices = s.ofType(AttributeType::subCategory);
    ASSERT_EQ(juices.size(), 2) << "a name that exists is added again";
    EXPECT_EQ(juices[0].name, "Juices");
    EXPECT_EQ(juices[0].parentName, "Beverages");
    EXPECT_EQ(rowsOf(kAttrShopA), starters + 2);
    const auto mirrored = test::run(RetailCloudMirror::instance().loadListRecords(kAttrShopA, ItemAttributesNotifier::kDomain));
    // The mirror holds the two added attributes and none of the starters, which went to the local
    // table alone.
    EXPECT_EQ(mirrored.size(), 2);

    // A rename keeps the place until the next load.
    ItemAttributeModel renamed = s.state().first();
    renamed.name = "  Zinc  ";
    ASSERT_TRUE(test::run(s.updateAttribute(renamed)));
    // The name is trimmed and the record stays first although Zinc sorts last; the load that
    // follows puts it at the end.
    EXPECT_EQ(s.state().first().name, "Zinc");
    test::run(s.loadAttributes(false));
    EXPECT_EQ(s.state().last().name, "Zinc");

    // The changes above ran before this session was set. As a viewer at level 1, adding, renaming
    // and deleting must each return false and leave the names as they were.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
    const QStringList now = attributeNames(s.state());
    EXPECT_FALSE(test::run(s.addAttribute(AttributeType::brand, "Shan", std::nullopt)));
    EXPECT_FALSE(test::run(s.updateAttribute(s.state().first())));
    EXPECT_FALSE(test::run(s.deleteAttribute(s.state().first().id)));
    EXPECT_EQ(attributeNames(s.state()), now);
}

TEST_F(ItemAttributesTest, ABusinessSwitchBringsTheOtherBusinesssList)
{
    auto& s = store();
    ASSERT_TRUE(test::run(s.addAttribute(AttributeType::brand, "Shan", std::nullopt)));
    activate(kAttrShopB);
    // The unit goes in before the reload; without one, the second shop would be given the starter
    // set instead of showing Tola alone.
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("item_attributes", "u1", unitRow("u1", kAttrShopB, "Tola"))));
    test::run(AppResetService::instance().reloadAllAppData());
    // The same notifier now shows the second shop's list, with neither the brand added before the
    // switch nor the first shop's starters left in it.
    EXPECT_EQ(attributeNames(s.state()), QStringList{"Tola"});
}

} // namespace
} // namespace tv
