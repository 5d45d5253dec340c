// The rights a device's session row gives, as the screens (the permission state) and the stores
// (the device session service) read them: both must answer alike for every role and level.
#include "core/providers/device_permission_notifier.h"
#include "core/services/device_session_service.h"
#include "support/test_app.h"

namespace tv {
namespace {

class DevicePermissionRulesTest : public test::AppTest {};

TEST_F(DevicePermissionRulesTest, RoleAndLevelDecideEveryRight)
{
    struct Row {
        const char* role;
        int level;
        bool active;
        bool cashier, add, edit, remove;
        const char* label;
    };
    const Row rows[] = {
        {"owner", 4, true, false, true, true, true, "Full Owner"},
        {"Owner", 1, true, false, true, true, true, "Full Owner"},
        {"owner", 5, false, false, true, true, true, "Full Owner"},
        {"cashier", 1, true, true, true, true, false, "POS Cashier"},
        {"CASHIER", 4, true, true, true, true, false, "POS Cashier"},
        {"cashier", 2, false, true, true, true, false, "POS Cashier"},
        {"manager", 5, true, true, true, true, false, "POS Cashier"},
        {"manager", 4, true, false, true, true, true, "Manager"},
        {"manager", 4, false, false, false, false, false, "Manager"},
        {"editor", 3, true, false, true, true, false, "Editor"},
        {"staff", 2, true, false, true, false, false, "View & Add"},
        {"staff", 1, true, false, false, false, false, "View Only"},
        {"staff", 0, true, false, false, false, false, "Staff"},
        {"staff", 9, true, false, true, true, true, "Staff"},
    };
    auto& service = DeviceSessionService::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.role << " level " << row.level << (row.active ? "" : " inactive"));
        service.setSession({{"role", row.role}, {"permission_level", row.level}, {"is_active", row.active}});
        EXPECT_EQ(service.isCashier(), row.cashier);
        EXPECT_EQ(service.canAdd(), row.add);
        EXPECT_EQ(service.canEdit(), row.edit);
        EXPECT_EQ(service.canDelete(), row.remove);

        DevicePermissionState state;
        state.role = service.currentRole();
        state.permissionLevel = service.currentPermissionLevel();
        state.isActive = service.isActive();
        state.isOwner = service.isOwner();
        EXPECT_EQ(state.isCashier(), row.cashier);
        EXPECT_EQ(state.canEdit(), row.edit);
        EXPECT_EQ(state.canDelete(), row.remove);
        EXPECT_EQ(state.permissionLabel(), QString::fromLatin1(row.label));
    }
}

TEST_F(DevicePermissionRulesTest, ASessionRowWithoutARoleIsTheOwners)
{
    auto& service = DeviceSessionService::instance();
    service.setSession({});
    EXPECT_TRUE(service.isOwner());
    EXPECT_EQ(service.currentPermissionLevel(), 4);
    EXPECT_TRUE(service.canDelete());
    const DevicePermissionState fresh;
    EXPECT_EQ(fresh.permissionLabel(), "Full Owner");
    EXPECT_FALSE(fresh.isCashier());
}

} // namespace
} // namespace tv
