/*
 * Checks where the router lets a device go and what its pages hand back. The router tests drive
 * the stack with go, push and pop, and let a pushed page's waiter receive its value through the
 * event loop. The cashier tests seed the role in preferences, preload it, then watch the router's
 * location. The redirect and the permission rules are also checked alone, from tables.
 */
#include "core/providers/device_permission_notifier.h"
#include "core/routing/cashier_redirect.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "support/test_app.h"

namespace tv {
namespace {

using RouterTest = test::AppTest;

TEST_F(RouterTest, GoPushPopAndThePoppedValue)
{
    auto& router = routerProvider();
    router.go("/dashboard");
    EXPECT_FALSE(router.canPop());

    std::optional<QVariant> answer;
    QCoro::connect(router.push("/customers/add"), &router, [&](const QVariant& v) { answer = v; });
    EXPECT_TRUE(router.canPop());
    EXPECT_EQ(router.location(), "/customers/add");

    router.pop(QStringLiteral("c-9"));
    // The waiter on push gets its value once the event loop turns, so answer is read only after
    // settling.
    test::settle();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, "c-9");
    EXPECT_EQ(router.location(), "/dashboard");
    // Only /dashboard is left on the stack, so this pop must change nothing.
    router.pop();
    EXPECT_EQ(router.location(), "/dashboard") << "the last page is never popped";
}

TEST_F(RouterTest, GoDropsPushedPagesAndTheirWaitersGetNull)
{
    auto& router = routerProvider();
    router.go("/dashboard");
    std::optional<QVariant> answer;
    QCoro::connect(router.push("/settings"), &router, [&](const QVariant& v) { answer = v; });
    router.go("/more");
    test::settle();
    // Two levels of empty: a set optional means the waiter was resumed, and the null QVariant
    // inside means its page was dropped without a value.
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->isNull());
    EXPECT_EQ(router.stack().size(), 1);
}

TEST(CashierRedirectTest, AllowListComparedWithoutQuery)
{
    const auto cashier = [] { return true; };
    const auto owner = [] { return false; };
    // Each pair is a location and where a cashier is sent from it; nullptr means the cashier may
    // stay. "/pos?x=1" stays because its path is /pos once the query is left out.
    const std::pair<const char*, const char*> cases[] = {
        {"/dashboard", "/pos"}, {"/add-business", "/pos"}, {"/customers/add", "/pos"}, {"/settings", "/pos"},
        {"/bill_preview", nullptr}, {"/pin-setup", nullptr}, {"/pos?x=1", nullptr}, {"/", nullptr},
        {"/login", nullptr}, {"/verify-email-otp", nullptr}, {"/create_new_bill", nullptr}, {"/cart_checkout", nullptr},
    };
    for (const auto& [loc, target] : cases) {
        const auto r = cashierRedirect(parseLocation(QString::fromLatin1(loc), {}), cashier);
        EXPECT_EQ(r.has_value(), target != nullptr) << loc;
        if (target) {
            EXPECT_EQ(*r, QString::fromLatin1(target)) << loc;
        }
        // The same location never redirects someone who is not a cashier.
        EXPECT_FALSE(cashierRedirect(parseLocation(QString::fromLatin1(loc), {}), owner).has_value()) << loc;
    }
}

TEST_F(RouterTest, CachedCashierRoleConfinesBeforeAnyLoad)
{
    context().preferences().setValue("cached_device_role", "cashier");
    // The role must be preloaded before the router is asked to go anywhere; no permission load
    // runs in this test, so the cached role alone confines the device.
    test::run(DeviceSessionService::preloadCachedRole());
    auto& router = routerProvider();
    router.go("/dashboard");
    EXPECT_EQ(router.location(), "/pos");
    router.go("/bill_preview", QVariantMap{{"billNo", "7"}});
    EXPECT_EQ(router.location(), "/bill_preview");
}

TEST_F(RouterTest, BecomingACashierMovesToPosAtOnceAndBackStays)
{
    auto& router = routerProvider();
    router.go("/inventory");
    EXPECT_EQ(router.location(), "/inventory");

    // Offline, the device's role comes from its role cache.
    auto becomes = [this](const char* role, int level) {
        // Both values are written before the preload and the load, which take the role from this
        // cache.
        context().preferences().setValue("cached_device_role", role);
        context().preferences().setValue("cached_device_perm", level);
        test::run(DeviceSessionService::preloadCachedRole());
        test::run(devicePermissionProvider().loadPermissions());
    };
    becomes("cashier", 5);
    // Nothing called go since /inventory: the permission change itself moved the router.
    EXPECT_EQ(router.location(), "/pos");

    becomes("owner", 4);
    EXPECT_EQ(router.location(), "/pos") << "a device that stops being a cashier stays where it is";
    router.go("/inventory");
    EXPECT_EQ(router.location(), "/inventory");
}

TEST(DevicePermissionStateTest, DerivedRules)
{
    struct Case {
        bool owner;
        const char* role;
        int level;
        bool active;
        bool cashier, edit, del;
        const char* label;
    };
    // The owner flag outranks the rest: an owner with role cashier, level 5 and inactive still
    // edits and deletes. Otherwise either the role or level 5 makes a cashier, so Cashier at level
    // 2 and staff at level 5 both count, and an active one edits but never deletes. For others,
    // editing starts at level 3 and deleting at 4, both only while active.
    const Case cases[] = {
        {true, "owner", 4, true, false, true, true, "Full Owner"},
        {true, "cashier", 5, false, false, true, true, "Full Owner"},
        {false, "Cashier", 2, false, true, false, false, "POS Cashier"}, // paused: edits nothing
        {false, "Cashier", 2, true, true, true, false, "POS Cashier"},
        {false, "staff", 5, true, true, true, false, "POS Cashier"},
        {false, "viewer", 1, true, false, false, false, "View Only"},
        {false, "viewer", 2, true, false, false, false, "View & Add"},
        {false, "editor", 3, true, false, true, false, "Editor"},
        {false, "editor", 3, false, false, false, false, "Editor"},
        {false, "manager", 4, true, false, true, true, "Manager"},
        {false, "manager", 4, false, false, false, false, "Manager"},
        {false, "x", 0, true, false, false, false, "Staff"},
        {false, "x", 6, true, false, true, true, "Staff"},
    };
    for (const auto& c : cases) {
        DevicePermissionState s;
        s.isOwner = c.owner;
        s.role = QString::fromLatin1(c.role);
        s.permissionLevel = c.level;
        s.isActive = c.active;
        const std::string row = std::string(c.role) + "/" + std::to_string(c.level);
        EXPECT_EQ(s.isCashier(), c.cashier) << row;
        EXPECT_EQ(s.canEdit(), c.edit) << row;
        EXPECT_EQ(s.canDelete(), c.del) << row;
        EXPECT_EQ(s.permissionLabel(), QString::fromLatin1(c.label)) << row;
    }
}

} // namespace
} // namespace tv
