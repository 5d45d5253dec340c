// The business store's part in the resets: a switch between the owner's businesses resets the
// business's stores once and keeps the list; a sign-out resets every store once and empties it.
#include "core/services/app_reset_service.h"
#include "features/auth/state/auth_notifier.h"
#include "features/business/state/business_notifier.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>

namespace tv {
namespace {

class BusinessResetTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        const UserProfile ali{.id = "7d0f3c2e-1b7a-4f51-9a0e-3c1d2b4a5e6f", .fullName = "Ali Raza", .email = "ali@shop.pk"};
        const QString stored = QString::fromUtf8(QJsonDocument(ali.toJson()).toJson(QJsonDocument::Compact));
        test::fakeSecureStorage().values.insert("user_session", stored);
        restartApp();
        auto& auth = authProvider();
        ASSERT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
        auto& businesses = businessProvider();
        ASSERT_TRUE(test::waitUntil([&] { return !businesses.state().isLoading; }));
        BusinessState two;
        two.businesses = {Business{.id = "b1", .name = "Madina Store"}, Business{.id = "b2", .name = "Khalid Traders"}};
        two.activeBusinessId = "b1";
        businesses.setState(two);
        auto& reset = AppResetService::instance();
        reset.registerStore({"customers", [this] { ++resets["customers"]; }, {}});
        reset.registerStore({"profile", [this] { ++resets["profile"]; }, {}, AppResetService::Scope::account});
    }

    QMap<QString, int> resets;
};

TEST_F(BusinessResetTest, ASwitchResetsTheBusinessesStoresOnceAndKeepsTheList)
{
    test::run(businessProvider().switchBusiness("b2"));
    EXPECT_EQ(resets.value("customers"), 1);
    EXPECT_EQ(resets.value("profile"), 0) << "the account's stores stay";
    EXPECT_EQ(businessProvider().state().businesses.size(), 2);
    EXPECT_EQ(businessProvider().state().activeBusinessId, "b2");
}

TEST_F(BusinessResetTest, ASignOutResetsEveryStoreOnceAndEmptiesTheList)
{
    test::run(authProvider().logout());
    EXPECT_EQ(resets.value("customers"), 1);
    EXPECT_EQ(resets.value("profile"), 1);
    EXPECT_TRUE(businessProvider().state().businesses.isEmpty());
    EXPECT_FALSE(authProvider().state().currentUser);
}

} // namespace
} // namespace tv
