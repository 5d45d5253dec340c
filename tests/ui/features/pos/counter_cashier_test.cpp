// The cashier line of a cashier counter: the shift only when the device was given one, once, in
// one pair of brackets.
#include "features/pos/widgets/counter_cashier.h"

#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "support/test_app.h"

namespace tv {
namespace {

class CounterCashierTest : public test::AppTest {};

TEST_F(CounterCashierTest, TheShiftOnlyWhenOneWasGiven)
{
    const struct {
        const char* deviceName;
        const char* pairedSlot;
        const char* line;
    } cases[] = {
        // A named cashier without a slot of its own works the session's assigned one.
        {"Bilal", "", "Cashier: Bilal • Assigned Shift (08:00 AM - 04:00 PM)"},
        {"Bilal", "Evening (16:00 - 23:00)", "Cashier: Bilal • Evening (04:00 PM - 11:00 PM)"},
        {"Bilal", "Weekend", "Cashier: Bilal • Weekend (08:00 AM - 04:00 PM)"},
        // A device nobody named keeps its slot as it was written.
        {"POS Cashier", "Evening (16:00 - 23:00)", "Cashier: POS Cashier • Evening (16:00 - 23:00)"},
        {"POS Cashier", "", "Cashier: POS Cashier"},
    };
    auto& device = context().service<DeviceSessionService>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        context().preferences().setValue("cached_device_role", "cashier");
        context().preferences().setValue("cached_cashier_slot", c.pairedSlot);
        test::run(DeviceSessionService::preloadCachedRole());
        device.setSession({{"role", "cashier"}, {"permission_level", 5}, {"device_name", c.deviceName}});
        ASSERT_EQ(device.cachedCashierSlot(), c.pairedSlot);
        EXPECT_EQ(counterCashierLine(counterCashier()), QString::fromUtf8(c.line));
    }
}

} // namespace
} // namespace tv
