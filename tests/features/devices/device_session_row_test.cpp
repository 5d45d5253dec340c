/*
 * Checks what the device sheets show for stored session rows, levels, counts and pairing PINs, as
 * tables of inputs with the expected text or value. Raw column values go through formatLastActive
 * or DeviceSessionRow::fromRow, while the level names and sheet texts come from static functions
 * given plain arguments. The moment an age is measured from is passed in and nothing is changed
 * between tests, so they can run in any order.
 */
#include "features/devices/models/device_levels.h"
#include "features/devices/models/device_session_row.h"
#include "features/devices/models/device_sheet_texts.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Local times, so the table reads the same in every time zone.
const QDateTime kNow(QDate(2026, 1, 5), QTime(15, 7, 30));

// Writes a local time as the rows store it: UTC text with milliseconds and a trailing Z. The
// formatter has to turn it back to local time, or the expected clock times would shift by the
// machine's offset.
QVariant utcText(const QDateTime& local)
{
    return local.toUTC().toString(Qt::ISODateWithMs);
}

TEST(DeviceLastActive, EachRuleOfTheTextByItsRow)
{
    struct Case {
        const char* name;
        QVariant value;
        QString expected;
    };
    // The limits, traced: up to 119 s ago and 60 s ahead is "just now"; 3599 s is 59 whole
    // minutes, rounded down; 3600 s changes to the date, 15:07:30 less an hour being 2:07 PM. 90 s
    // ahead also shows its date, not a negative age. Midnight and noon are both written as 12,
    // told apart by AM and PM.
    const Case cases[] = {
        {"nothing", QVariant(), "Last Active: Recently"},
        {"null", QVariant::fromValue(nullptr), "Last Active: Recently"},
        {"not a date", QStringLiteral("yesterday-ish"), "Last Active: Recently"},
        {"pending pairing row", QStringLiteral("2099-12-31T23:59:59.000Z"), "Paired • Pending First Login"},
        {"30 s ago", utcText(kNow.addSecs(-30)), "Active just now"},
        {"30 s ahead", utcText(kNow.addSecs(30)), "Active just now"},
        {"60 s ahead", utcText(kNow.addSecs(60)), "Active just now"},
        {"119 s ago", utcText(kNow.addSecs(-119)), "Active just now"},
        {"120 s ago", utcText(kNow.addSecs(-120)), "Active 2m ago"},
        {"59 m 59 s ago", utcText(kNow.addSecs(-3599)), "Active 59m ago"},
        {"60 m ago", utcText(kNow.addSecs(-3600)), "Last Active Mon, 5 Jan 26 • 2:07 PM"},
        {"90 s ahead", utcText(kNow.addSecs(90)), "Last Active Mon, 5 Jan 26 • 3:09 PM"},
        {"just past midnight", utcText(QDateTime(QDate(2026, 1, 3), QTime(0, 5))), "Last Active Sat, 3 Jan 26 • 12:05 AM"},
        {"noon", utcText(QDateTime(QDate(2026, 1, 3), QTime(12, 0))), "Last Active Sat, 3 Jan 26 • 12:00 PM"},
        {"a minute to midnight", utcText(QDateTime(QDate(2025, 12, 31), QTime(23, 59))), "Last Active Wed, 31 Dec 25 • 11:59 PM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatLastActive(c.value, kNow), c.expected) << c.name;
}

TEST(DeviceSessionRowReading, MissingValuesAndTheCashierLevel)
{
    struct Case {
        const char* name;
        QVariantMap row;
        QString expectedName;
        DeviceKind kind;
        int level;
        // With is_active missing the two flags disagree: inactive in the list, active in the
        // detail. A stored true or false makes them agree.
        bool activeInList;
        bool activeInDetail;
    };
    // The role beats the stored number for a cashier: "Cashier" with 2 gives level 5, while a
    // manager stored with 3 stays at 3. Names are trimmed before the default is tried, so three
    // spaces become "Linked Device" and " Counter 1 " loses its outer spaces.
    const Case cases[] = {
        {"empty row", {}, "Linked Device", DeviceKind::mobile, 2, false, true},
        {"blank name", {{"device_name", "   "}, {"device_type", "TABLET"}}, "Linked Device", DeviceKind::tablet, 2, false, true},
        {"cashier in any case keeps level 5",
         {{"device_name", " Counter 1 "}, {"role", "Cashier"}, {"permission_level", 2}, {"is_active", true}, {"device_type", "desktop"}},
         "Counter 1", DeviceKind::desktop, 5, true, true},
        {"stored level of a manager", {{"role", "manager"}, {"permission_level", 3}, {"is_active", false}}, "Linked Device",
         DeviceKind::mobile, 3, false, false},
        {"unknown type is a phone", {{"device_type", "watch"}, {"permission_level", QVariant()}}, "Linked Device", DeviceKind::mobile,
         2, false, true},
    };
    for (const Case& c : cases) {
        const DeviceSessionRow row = DeviceSessionRow::fromRow(c.row);
        EXPECT_EQ(row.name, c.expectedName) << c.name;
        EXPECT_EQ(row.kind, c.kind) << c.name;
        EXPECT_EQ(row.level(), c.level) << c.name;
        EXPECT_EQ(row.activeInList(), c.activeInList) << c.name;
        EXPECT_EQ(row.activeInDetail(), c.activeInDetail) << c.name;
    }
    // A row without the setting counts as syncing; a stored false is kept.
    EXPECT_TRUE(DeviceSessionRow::fromRow({}).autoSync);
    EXPECT_FALSE(DeviceSessionRow::fromRow({{"auto_sync", false}}).autoSync);
}

TEST(DeviceLevelNames, TitlesRolesAndChips)
{
    struct Case {
        int level;
        const char* title;
        const char* role;
    };
    // Levels 0 and 7 lie outside 1 to 5 and give "No Access"; 7 is not pulled down to 5. Their
    // role is still "viewer", the same as level 1, so a role cannot be turned back into its level.
    const Case cases[] = {
        {5, "Cashier (Bill Screen Only)", "cashier"}, {4, "View, Add, Edit & Delete", "manager"},
        {3, "View, Add & Edit", "editor"},            {2, "View & Add", "staff"},
        {1, "View only", "viewer"},                   {0, "No Access", "viewer"},
        {7, "No Access", "viewer"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceLevels::title(c.level), c.title) << c.level;
        EXPECT_EQ(DeviceLevels::roleOf(c.level), c.role) << c.level;
    }
    // The chips carry their own pairs: "manager" there is level 3.
    const auto& chips = DeviceLevels::qrRoleChips();
    // Stops the test here if the list is shorter, since the lines below index into it.
    ASSERT_EQ(chips.size(), 4);
    EXPECT_EQ(chips[0].role, "cashier");
    EXPECT_EQ(chips[0].level, 5);
    EXPECT_EQ(chips[2].label, "Manager (Edit)");
    // In the table above level 4 is "manager". Looking this chip's level up by its role would hand
    // out 4, which adds deleting.
    EXPECT_EQ(chips[2].level, 3);
}

TEST(DeviceSheetTextsTest, CountsAndThisDeviceLines)
{
    // Zero takes the plural; 1 alone has the singular here.
    EXPECT_EQ(DeviceSheetTexts::countLine(0), "0 devices connected across all locations");
    EXPECT_EQ(DeviceSheetTexts::countLine(1), "1 device connected across all locations");
    EXPECT_EQ(DeviceSheetTexts::countLine(3), "3 devices connected across all locations");
    EXPECT_EQ(DeviceSheetTexts::thisDeviceTitle("Till 1", true), "Till 1 (This Device • Owner)");
    EXPECT_EQ(DeviceSheetTexts::thisDeviceTitle("Till 1", false), "Till 1 (This Device • Follower)");
    // The role word and the level's title are independent: "manager" with level 3 keeps its role
    // but shows level 3's title.
    EXPECT_EQ(DeviceSheetTexts::thisDeviceRoleLine("manager", false, 3), "Role: Manager • View, Add & Edit");
    EXPECT_EQ(DeviceSheetTexts::thisDeviceRoleLine("", false, 2), "Role: Staff • View & Add");
    // The cashier flag overrides both other arguments: neither "staff" nor level 2 shows, and the
    // title is that of level 5.
    EXPECT_EQ(DeviceSheetTexts::thisDeviceRoleLine("staff", true, 2), "Role: Cashier • Cashier (Bill Screen Only)");
    EXPECT_EQ(DeviceSheetTexts::thisDeviceRoleLine("owner", false, 4), "Role: Owner • View, Add, Edit & Delete");
}

// A pairing PIN works once; no text the owner shares or reads promises one that never expires.
TEST(DeviceSheetTextsTest, PinTextsSayAPinPairsOneDevice)
{
    struct Text {
        const char* where;
        QString text;
        const char* says; // what it must say instead
    };
    // The pairing share stands here twice because a row holds one required phrase.
    const Text texts[] = {
        {"follower step 3", DeviceSheetTexts::followerStep3(2), "The PIN works once"},
        {"pairing share", DeviceSheetTexts::pairingShareText("03001234567", "4821", 2), "One-Time Pairing PIN: 4821"},
        {"pairing share's validity", DeviceSheetTexts::pairingShareText("03001234567", "4821", 2), "Valid for: one device"},
        {"QR PIN label", DeviceSheetTexts::qrPinLabel("4821", "cashier"), "ONE-TIME PIN: 4821"},
        {"QR owner line", DeviceSheetTexts::qrOwnerLine("03001234567"), "Pairs One Device"},
        {"QR share", DeviceSheetTexts::qrShareText("03001234567", "4821", "cashier"), "One-Time 4-Digit PIN: 4821"},
        {"reset dialog title", DeviceSheetTexts::newPinTitle("Till 1"), "New One-Time PIN (Till 1)"},
        {"reset dialog details", DeviceSheetTexts::newPinDetails("03001234567", 5), "Pairs One Device"},
        {"reset share", DeviceSheetTexts::resetShareText("Till 1", "03001234567", "4821", 5), "One-Time PIN: 4821"},
        {"next PIN", DeviceSheetTexts::nextPinIssued("4821"), "A device paired with PIN 4821."},
    };
    // The banned words are searched in any case, the required phrase in its exact case. Only that
    // phrase is fixed, so the rest of a text can be reworded freely.
    for (const Text& t : texts) {
        SCOPED_TRACE(t.where);
        EXPECT_FALSE(t.text.contains("lifetime", Qt::CaseInsensitive)) << t.text.toStdString();
        EXPECT_FALSE(t.text.contains("never", Qt::CaseInsensitive)) << t.text.toStdString();
        EXPECT_TRUE(t.text.contains(QString::fromUtf8(t.says))) << t.text.toStdString();
    }
}

} // namespace
} // namespace tv
