// The cashier entry a counter's sales belong to: the slot label, the test for labels that name
// nobody, and the entry made for a named cashier device.
#include "features/pos/services/cashier_allocation.h"

#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "support/test_app.h"

namespace tv {
namespace {

// Covers how a cashier slot is written out, which labels count as naming nobody, and the entry
// derived from the device's session. The first two groups work on plain values, while the
// fixture's tests set a session on DeviceSessionService and then ask activeAllocation for the same
// context. Where a paired slot is involved, order matters: the cached values are written to
// preferences, then preloaded, and only then is the session set.
TEST(CashierSlotDisplay, TwelveHourTimesInTheLabel)
{
    const struct {
        const char* start;
        const char* end;
        const char* shown;
    } cases[] = {
        {"08:00", "16:00", "Morning (08:00 AM - 04:00 PM)"},
        {"00:30", "12:05", "Morning (12:30 AM - 12:05 PM)"},
        {" 16:00", "23:59 ", "Morning (04:00 PM - 11:59 PM)"},
        // An unreadable time reads as midnight.
        {"soon", "", "Morning (12:00 AM - 12:00 AM)"},
        {"25:00", "7:5", "Morning (12:00 AM - 07:05 AM)"},
    };
    // Start and end are read independently, after trimming. In the last row "25:00" falls back to
    // midnight while "7:5" beside it is still read and padded to 07:05 AM. Hour 0 shows as 12 AM
    // and hour 12 as 12 PM.
    for (const auto& c : cases) {
        CashierAllocationModel m;
        m.slotName = "Morning";
        m.startTime = c.start;
        m.endTime = c.end;
        EXPECT_EQ(m.slotDisplay(), c.shown) << c.start << " " << c.end;
    }
    EXPECT_EQ(CashierAllocationModel{}.slotDisplay(), "Morning Shift (08:00 AM - 04:00 PM)") << "the default slot";
}

TEST(CashierGenericLabel, OnlyTheLabelsThatNameNobody)
{
    // A missing label, an empty one and one of blanks count alike. Surrounding spaces are ignored,
    // but the whole label has to match: "Owner" is generic, "Owner Ali" is a name.
    for (const std::optional<QString>& label : {std::optional<QString>{}, std::optional<QString>(""), std::optional<QString>("  "),
                                                std::optional<QString>("Owner"), std::optional<QString>(" POS Cashier "),
                                                std::optional<QString>("follower device")})
        EXPECT_TRUE(isGenericCashierLabel(label)) << label.value_or("(none)").toStdString();
    for (const char* name : {"Bilal", "Owner Ali", "POS Cashier 2", "Follower"})
        EXPECT_FALSE(isGenericCashierLabel(QString(name))) << name;
}

class CashierAllocationTest : public test::AppTest {
protected:
    DeviceSessionService& device() { return context().service<DeviceSessionService>(); }
    // The name is passed on as given, so a padded " Bilal " reaches the session and the test can
    // see it trimmed in the entry.
    void becomeCashier(const QString& name) { device().setSession({{"role", "cashier"}, {"permission_level", 5}, {"device_name", name}}); }
};

TEST_F(CashierAllocationTest, ANamedCashierDeviceGetsAnEntryForItsSession)
{
    // This has to run before any becomeCashier call, because the session stays set for the rest of
    // the test.
    EXPECT_FALSE(activeAllocation(context())) << "the owner's device has none";

    becomeCashier("POS Cashier");
    EXPECT_FALSE(activeAllocation(context())) << "a device nobody named has none";

    becomeCashier(" Bilal ");
    const auto entry = activeAllocation(context());
    // A fatal check, since the lines below dereference the optional.
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, "session_cashier");
    EXPECT_EQ(entry->cashierName, "Bilal");
    EXPECT_EQ(entry->counterName, "Main Counter");
    // Nobody gave this cashier a shift: the session's own slot at the roster's default hours.
    EXPECT_EQ(entry->slotName, "Assigned Shift");
    EXPECT_EQ(entry->slotDisplay(), "Assigned Shift (08:00 AM - 04:00 PM)");
    // The same hours in two forms: slotDisplay uses the twelve-hour clock, deviceSlotLabel the
    // 24-hour one.
    EXPECT_EQ(entry->deviceSlotLabel(), "Assigned Shift (08:00 - 16:00)");
}

TEST_F(CashierAllocationTest, ThePairedSlotKeepsItsOwnHours)
{
    // The hours come out of the brackets of the cached label, in either clock form. "Weekend" has
    // no brackets, so it gets the default 08:00 to 16:00.
    const struct {
        const char* cached;
        const char* shown;
    } cases[] = {
        {"Evening (16:00 - 23:00)", "Evening (04:00 PM - 11:00 PM)"},
        // A label of the bills' own form keeps its hours too.
        {"Evening Shift (04:00 PM - 11:30 PM)", "Evening Shift (04:00 PM - 11:30 PM)"},
        {"Weekend", "Weekend (08:00 AM - 04:00 PM)"},
    };
    for (const auto& c : cases) {
        // Both keys are overwritten on each pass and must be in place before the preload, or the
        // device would go on with the previous row's slot.
        context().preferences().setValue("cached_device_role", "cashier");
        context().preferences().setValue("cached_cashier_slot", c.cached);
        test::run(DeviceSessionService::preloadCachedRole());
        becomeCashier("Bilal");
        // Separates the two possible causes of failure: if the cached label did not arrive, the
        // test stops here instead of blaming the reading of its hours.
        ASSERT_EQ(device().cachedCashierSlot(), c.cached);
        const auto entry = activeAllocation(context());
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->slotDisplay(), c.shown);
    }
}

} // namespace
} // namespace tv
