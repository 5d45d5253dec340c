// The catalogue attributes load in layers against the real backend: the local row, then the
// mirror's record, then the backend row of the same id, each later one winning.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/products/state/item_attributes_notifier.h"
#include "support/backend_app_test.h"

#include <QtCore/QJsonArray>
#include <QtCore/QUuid>

namespace tv {
namespace {

// Signs a fresh user in, gives it a business of its own, then seeds overlapping unit rows in the
// local table, the mirror and the backend and reads the merged list from the notifier. The ids
// overlap on purpose, so the name that survives for an id tells which layer supplied it.
class ItemAttributesLoadTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        // Returning here does not skip the test: its body still runs, so it must check harness
        // again before using the client.
        if (!harness)
            return;
        business = QUuid::createUuid().toString(QUuid::WithoutBraces);
        connectClient();
        signInByCode(uniqueEmail("attributes"));
        ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
        // Reads the session, so it has to come after the sign-in above.
        const QString uid = BackendClient::instance().auth().session()->user.id;
        ASSERT_TRUE(test::run(BackendClient::instance().from("businesses").insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", "Attributes"}}, false).execute()).ok());
        test::run(BusinessService::instance().setActiveBusinessId(business));
    }
    // The prefix from this run's random business id keeps row ids apart from those of other runs
    // on the same backend.
    QString id(const QString& name) const { return business.left(8) + "-" + name; }
    QJsonObject unit(const QString& id, const QString& name) const
    {
        return {{"id", id}, {"business_id", business}, {"attr_type", "unit"}, {"name", name}, {"conversion_ratio", 1.0}};
    }

    QString business;
};

TEST_F(ItemAttributesLoadTest, TheBackendRowWinsOverTheMirrorAndTheMirrorOverTheTable)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    // Rows as an earlier pull left them: local, synced, nothing queued.
    test::run(OfflineRepository::instance().bulkUpsertFromRemote(
        "item_attributes", {unit(id("all3"), "Local kg").toVariantMap(), unit(id("two"), "Local box").toVariantMap(),
                            unit(id("local"), "Local only").toVariantMap()},
        business));
    test::run(RetailCloudMirror::instance().saveDomain(business, ItemAttributesNotifier::kDomain,
                                                       QJsonArray{unit(id("all3"), "Mirror kg"), unit(id("two"), "Mirror box")}));
    // "all3" is in all three layers, "two" in the table and mirror, "local" and "remote" in one
    // each.
    const QJsonArray backendRows{unit(id("all3"), "Backend kg"), unit(id("remote"), "Backend only")};
    const auto inserted = test::run(BackendClient::instance().from("item_attributes").insert(backendRows, false).execute());
    ASSERT_TRUE(inserted.ok()) << inserted.errorText().toStdString();

    auto& store = itemAttributesProvider();
    test::run(store.loadAttributes(true));
    QStringList names;
    for (const auto& a : store.state())
        names << a.name;
    // The names come in alphabetical order, not by layer: "all3" reads "Backend kg", "two" reads
    // "Mirror box".
    EXPECT_EQ(names, (QStringList{"Backend kg", "Backend only", "Local only", "Mirror box"}));

    // A load on a mirror notice reads no backend.
    test::run(store.loadAttributes(false));
    names.clear();
    for (const auto& a : store.state())
        names << a.name;
    // "all3" falls back to "Mirror kg" and "Backend only" is gone, so the earlier load's backend
    // rows must not linger in the state or lower layers.
    EXPECT_EQ(names, (QStringList{"Local only", "Mirror box", "Mirror kg"}));
}

} // namespace
} // namespace tv
