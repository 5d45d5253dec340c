// The cashier roster as the device sign-in reads it: the entry's own reading rules, and which
// entry belongs to a pairing PIN or to a session row.
#include "core/services/cashier_roster.h"

#include <QtCore/QJsonArray>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Feeds stored JSON objects to CashierAllocationModel::fromJson and checks what CashierRoster
// finds among the results. The two read tests call fromJson directly. The three match tests share
// roster(), whose entries pair the parsed record with the JSON it came from, so a lookup can be
// checked on both halves and the write-back against the stored text. Tables hold the cases, and
// SCOPED_TRACE names the row that failed.
TEST(CashierAllocationModelRead, EachStoredFormOfTheSwitchAndThePin)
{
    struct Case {
        const char* name;
        QJsonValue isActive;
        bool active;
    };
    const Case cases[] = {
        {"missing", QJsonValue(QJsonValue::Undefined), true}, {"null", QJsonValue(QJsonValue::Null), true},
        {"false", false, false},                            {"0", 0, false},
        {"1", 1, true},                                     {"2.5", 2.5, true},
        // A stopped cashier stays stopped whichever way the flag was written.
        {"the text false", "false", false},                 {"the text 0", " 0 ", false},
        {"the text FALSE", "FALSE", false},                 {"the text true", "true", true},
        {"true", true, true},                               {"the text FALSE with blanks", " FALSE ", false},
        {"the text 1", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject json{{"id", "c1"}, {"pin_code", 4821}};
        // An undefined value stands for a key that is left out, so "missing" and "null" reach
        // fromJson as two different objects, and both read as active.
        if (!c.isActive.isUndefined())
            json.insert("is_active", c.isActive);
        const auto record = CashierAllocationModel::fromJson(json);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->isActive, c.active);
        EXPECT_EQ(record->pinCode, QString("4821")) << "a PIN stored as a number reads as its digits";
    }
    QString error;
    // A list where text belongs fails the whole read instead of falling back to the default name,
    // and the error text is just the key that was at fault.
    EXPECT_FALSE(CashierAllocationModel::fromJson({{"id", "c1"}, {"cashier_name", QJsonArray{"Bilal"}}}, &error).has_value());
    EXPECT_EQ(error, "cashier_name");
}

TEST(CashierAllocationModelRead, TheSlotLabelOfADevice)
{
    // Only the id is given, so the name, the slot and both times come from the defaults.
    const auto defaults = CashierAllocationModel::fromJson({{"id", "c1"}});
    ASSERT_TRUE(defaults.has_value());
    EXPECT_EQ(defaults->cashierName, "Cashier");
    EXPECT_EQ(defaults->deviceSlotLabel(), "Morning Shift (08:00 - 16:00)");
    const auto evening = CashierAllocationModel::fromJson({{"id", "c1"}, {"slot_name", " Evening "}, {"start_time", "16:00"}, {"end_time", "23:00 "}});
    EXPECT_EQ(evening->deviceSlotLabel(), "Evening (16:00 - 23:00)");
    // A stored blank is not the same as a missing key: the absent end time above became 16:00, but
    // this one empties the whole label, even though the slot has a name.
    const auto blank = CashierAllocationModel::fromJson({{"id", "c1"}, {"slot_name", "Evening"}, {"end_time", "  "}});
    EXPECT_EQ(blank->deviceSlotLabel(), "");
}

// Three entries, each with a part to play: c1 is bound to a session, c2 has blanks around its name
// and PIN, and c3 carries the generic name that must not match. The result of fromJson is
// dereferenced unchecked, so an entry added here has to be readable.
QList<CashierRosterEntry> roster()
{
    QList<CashierRosterEntry> out;
    for (const QJsonObject& json : {QJsonObject{{"id", "c1"}, {"cashier_name", "Ali"}, {"pin_code", "1111"}, {"device_session_id", "s-ali"}},
                                    QJsonObject{{"id", "c2"}, {"cashier_name", " Khalid "}, {"pin_code", " 2222 "}},
                                    QJsonObject{{"id", "c3"}, {"cashier_name", "POS Cashier"}}})
        out.append({*CashierAllocationModel::fromJson(json), json});
    return out;
}

// The grant's cashier id finds the entry, then the name; the PIN never does (the roster keeps no
// digits, and an old entry's clear PIN must not pick a cashier).
TEST(CashierRosterMatch, TheEntryOfAPairing)
{
    struct Case {
        const char* name;
        QString cashierId, label;
        const char* expected; // nullptr: none
    };
    const Case cases[] = {
        {"by cashier id", "c1", "", "c1"},
        {"by cashier id, trimmed", " c2 ", "", "c2"},
        {"the id wins over an earlier entry's name", "c2", "Ali", "c2"},
        {"by label, ignoring case and blanks", "", "  KHALID ", "c2"},
        {"an id no entry has falls back to the name", "c9", "khalid", "c2"},
        {"the generic label matches no name", "", "POS Cashier", nullptr},
        {"an empty label matches no name", "", "", nullptr},
        {"nothing fits", "c9", "Bilal", nullptr},
    };
    const auto entries = roster();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = CashierRoster::forPairing(entries, c.cashierId, c.label);
        if (!c.expected) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        // Stops the test before the dereferences below when nothing was found.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->record.id, c.expected);
        EXPECT_EQ(found->stored.value("id").toString(), c.expected);
    }
}

TEST(CashierRosterMatch, TheWriteBackBindsTheSessionAndDropsAClearPin)
{
    const auto entries = roster();
    // Entry 1 is c2, whose stored PIN is " 2222 " and which has no session yet, so the binding
    // adds one key and blanks another.
    const QJsonObject bound = CashierRoster::boundTo(entries.at(1), "s-new");
    EXPECT_EQ(bound.value("device_session_id").toString(), "s-new");
    // The key has to stay in the object with an explicit null, not vanish from it.
    ASSERT_TRUE(bound.contains("pin_code"));
    EXPECT_TRUE(bound.value("pin_code").isNull()) << "an old entry's digits are not shared again";
    EXPECT_EQ(bound.value("cashier_name").toString(), " Khalid ") << "the rest of the entry is kept as stored";
}

TEST(CashierRosterMatch, TheEntryOfASession)
{
    struct Case {
        const char* name;
        QString sessionId, deviceName;
        const char* expected;
    };
    // The empty session id matters because c2 and c3 have no device_session_id: a plain comparison
    // of empty with empty would hand this session to c2.
    const Case cases[] = {
        {"by bound session", "s-ali", "", "c1"},
        {"by device name", "s-other", "khalid", "c2"},
        {"an empty session id binds nothing", "", "", nullptr},
        {"a name no entry has", "s-other", "Bilal", nullptr},
    };
    const auto entries = roster();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = CashierRoster::forSession(entries, c.sessionId, c.deviceName);
        if (!c.expected)
            EXPECT_FALSE(found.has_value());
        else
            EXPECT_EQ(found ? found->record.id : QString(), c.expected);
    }
}

} // namespace
} // namespace tv
