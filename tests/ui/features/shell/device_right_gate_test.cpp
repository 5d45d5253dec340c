// A control that needs a right this counter lacks says so before anybody uses it, and follows
// the owner's change of the counter's role.
#include "core/providers/device_permission_notifier.h"
#include "features/shell/widgets/device_right_gate.h"
#include "support/test_app.h"

#include <QtWidgets/QGraphicsEffect>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

// Gates three buttons, one each for adding, editing and deleting, then moves one shared permission
// state through levels 1 to 4. The buttons are gated once, before the loop, so each later change
// must reach them through the provider and not through a new call. After every change a button has
// to agree in three ways: enabled state, tool tip and fade effect.
class DeviceRightGateTest : public test::AppTest {};

TEST_F(DeviceRightGateTest, EachLevelOpensWhatItMayDo)
{
    struct Case {
        const char* name;
        qint64 level;
        bool add, edit, remove;
    };
    const Case cases[] = {
        {"view only", 1, false, false, false},
        {"view and add", 2, true, false, false},
        {"view, add and edit", 3, true, true, false},
        {"everything", 4, true, true, true},
    };
    QPushButton add("Add"), edit("Edit"), remove("Delete");
    gateOnDeviceRight(&add, DeviceRight::add);
    gateOnDeviceRight(&edit, DeviceRight::edit);
    gateOnDeviceRight(&remove, DeviceRight::remove);
    EXPECT_TRUE(add.isEnabled() && edit.isEnabled() && remove.isEnabled()) << "the owner's PC may do everything";
    auto& permissions = devicePermissionProvider();
    for (const Case& c : cases) {
        // The state is replaced as a whole with a linked, non-owner device, so only the level
        // differs between rounds. At level 3, for example, add and edit open while remove stays
        // closed.
        DevicePermissionState linked;
        linked.isOwner = false;
        linked.role = QStringLiteral("staff");
        linked.permissionLevel = c.level;
        permissions.setState(linked);
        for (auto [button, right, allowed] : {std::tuple{&add, DeviceRight::add, c.add}, std::tuple{&edit, DeviceRight::edit, c.edit},
                                              std::tuple{&remove, DeviceRight::remove, c.remove}}) {
            EXPECT_EQ(button->isEnabled(), allowed) << c.name << ": " << button->text().toStdString();
            // An opened button must also lose the explanation it carried while closed, as add does
            // on going from level 1 to 2.
            EXPECT_EQ(button->toolTip(), allowed ? QString() : deviceRightMissingText(right)) << c.name;
            EXPECT_EQ(button->graphicsEffect() != nullptr, !allowed) << c.name << ": faded when closed";
        }
    }
}

} // namespace
} // namespace tv
