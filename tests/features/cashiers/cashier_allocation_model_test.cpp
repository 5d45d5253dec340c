// The roster entry's stored form: what each stored value reads as, what is written back (never the
// PIN digits), the 12-hour slot label and the slot test.
#include "core/models/cashier_allocation_model.h"

#include <QtCore/QJsonArray>

#include <gtest/gtest.h>

#include <functional>

namespace tv {
namespace {

// Pins the roster entry as a plain value, without a store or an app behind it. Tables of cases
// feed JSON to fromJson() and compare the result with a default entry changed only where the case
// says so. The writing direction is checked through toJson(), and then through a round trip in
// which the PIN digits must be lost. The last test covers the time side: how slot texts are shown
// on a 12-hour clock, and which moments fall inside a slot, including slots that run over
// midnight.
TEST(CashierAllocationModelJson, EachStoredFormReadsAsTheRosterMeansIt)
{
    const QDateTime issued(QDate(2026, 3, 2), QTime(9, 15, 30, 250));
    struct Case {
        const char* name;
        QJsonObject json;
        // Since this runs on a fresh entry, a case that changes only the id also proves that the
        // other fields keep their defaults; "switch 1" passes because an entry is active by
        // default.
        std::function<void(CashierAllocationModel&)> expected; // applied to the defaults
    };
    const Case cases[] = {
        {"only an id", {{"id", "c1"}}, [](auto& m) { m.id = "c1"; }},
        {"numbers as their text", {{"id", 7}, {"pin_code", 4821}, {"device_session_id", 12}, {"start_time", "07:5"}},
         [](auto& m) {
             m.id = "7";
             m.pinCode = "4821";
             m.deviceSessionId = "12";
             m.startTime = "07:5";
         }},
        {"texts and nulls", {{"id", "c1"}, {"phone", "0300"}, {"notes", QJsonValue::Null}, {"cashier_name", "Bilal"}, {"pin_code", QJsonValue::Null}},
         [](auto& m) {
             m.id = "c1";
             m.phone = "0300";
             m.cashierName = "Bilal";
         }},
        {"switch false", {{"id", "c1"}, {"is_active", false}}, [](auto& m) { m.id = "c1";
             m.isActive = false; }},
        {"switch 0", {{"id", "c1"}, {"is_active", 0}}, [](auto& m) { m.id = "c1";
             m.isActive = false; }},
        {"switch 1", {{"id", "c1"}, {"is_active", 1}}, [](auto& m) { m.id = "c1"; }},
        {"switch 2.5", {{"id", "c1"}, {"is_active", 2.5}}, [](auto& m) { m.id = "c1"; }},
        // A stopped cashier stays stopped however the flag was written.
        {"switch text false", {{"id", "c1"}, {"is_active", "false"}}, [](auto& m) { m.id = "c1";
             m.isActive = false; }},
        {"switch text 0", {{"id", "c1"}, {"is_active", " 0"}}, [](auto& m) { m.id = "c1";
             // The stored text has a leading space, so the flag must be trimmed before it is
             // compared.
             m.isActive = false; }},
        {"switch text True", {{"id", "c1"}, {"is_active", "True"}}, [](auto& m) { m.id = "c1"; }},
        {"switch null", {{"id", "c1"}, {"is_active", QJsonValue::Null}}, [](auto& m) { m.id = "c1"; }},
        {"a PIN time", {{"id", "c1"}, {"pin_generated_at", "2026-03-02T09:15:30.250"}}, [&issued](auto& m) {
             m.id = "c1";
             m.pinGeneratedAt = issued;
         }},
        {"an unreadable PIN time", {{"id", "c1"}, {"pin_generated_at", "soon"}}, [](auto& m) { m.id = "c1"; }},
        {"a creation time", {{"id", "c1"}, {"created_at", "2026-03-02T09:15:30.250"}}, [&issued](auto& m) {
             m.id = "c1";
             m.createdAt = issued;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before fromJson(), so that a defaulted creation time must lie between this moment
        // and the one taken after the read.
        const QDateTime before = QDateTime::currentDateTime();
        const std::optional<CashierAllocationModel> read = CashierAllocationModel::fromJson(c.json);
        ASSERT_TRUE(read);
        CashierAllocationModel expected;
        c.expected(expected);
        if (!c.json.contains("created_at")) {
            // Created now: the time of reading.
            EXPECT_GE(read->createdAt, before);
            EXPECT_LE(read->createdAt, QDateTime::currentDateTime());
            // The defaulted time differs on each run, so it is copied over once its range is
            // checked; the comparison below then covers the remaining fields.
            expected.createdAt = read->createdAt;
        }
        EXPECT_EQ(*read, expected);
    }
    // Here the key is present but unreadable, which must not refuse the record. A minute of slack
    // is allowed because the exact moment of reading is not known.
    const CashierAllocationModel unreadableCreation = *CashierAllocationModel::fromJson({{"id", "c1"}, {"created_at", "yesterday"}});
    EXPECT_LE(qAbs(unreadableCreation.createdAt.secsTo(QDateTime::currentDateTime())), 60) << "an unreadable creation time is now";

    // A value of the wrong type in these text fields refuses the whole record, and the error names
    // the key. A number is refused for the phone although the id and the PIN accept one as text.
    const struct {
        const char* key;
        QJsonValue value;
    } unreadable[] = {{"phone", 3001234567.0}, {"notes", true}, {"cashier_name", QJsonArray{"Bilal"}}, {"phone", QJsonObject{}}};
    for (const auto& u : unreadable) {
        QString error;
        EXPECT_FALSE(CashierAllocationModel::fromJson({{"id", "c1"}, {u.key, u.value}}, &error)) << u.key;
        EXPECT_EQ(error, u.key);
    }
}

TEST(CashierAllocationModelJson, WritesEveryKeyAndNeverThePin)
{
    CashierAllocationModel bare;
    bare.id = "c1";
    bare.createdAt = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    const QJsonObject written = bare.toJson();
    // QJsonObject keeps its keys sorted, so the expected list is alphabetical whatever order
    // toJson() fills them in.
    EXPECT_EQ(written.keys(), (QStringList{"business_id", "cashier_name", "counter_name", "created_at", "device_session_id", "end_time", "id",
                                           "is_active", "notes", "phone", "pin_code", "pin_generated_at", "slot_name", "start_time"}));
    // Unset optional fields are written as null, not left out, so the key set is the same for a
    // bare entry and a full one.
    for (const char* key : {"phone", "pin_code", "device_session_id", "pin_generated_at", "notes"})
        EXPECT_TRUE(written.value(key).isNull()) << key;
    EXPECT_EQ(written.value("is_active"), QJsonValue(true));
    EXPECT_EQ(written.value("created_at").toString(), "2026-03-02T09:00:00.000") << "a local time without a zone";

    CashierAllocationModel full = bare;
    full.businessId = "b1";
    full.phone = "0300";
    full.isActive = false;
    full.pinCode = "4821";
    full.deviceSessionId = "s1";
    full.pinGeneratedAt = QDateTime(QDate(2026, 3, 2), QTime(9, 15, 30, 250));
    full.notes = "nights";
    const QJsonObject stored = full.toJson();
    EXPECT_TRUE(stored.value("pin_code").isNull()) << "the digits stay with the server";
    EXPECT_EQ(stored.value("is_active"), QJsonValue(false));
    EXPECT_EQ(stored.value("pin_generated_at").toString(), "2026-03-02T09:15:30.250");
    // Only the PIN is cleared in the expectation. Comparing an optional with a value also fails
    // when fromJson() refuses the record.
    CashierAllocationModel expected = full;
    expected.pinCode.reset();
    EXPECT_EQ(CashierAllocationModel::fromJson(stored), expected) << "everything but the PIN reads back";
}

TEST(CashierAllocationModelSlot, TwelveHourTextsAndTheSlotTest)
{
    // Hour 0 is shown as 12 AM and hour 16 as 04 PM. A text out of range, such as "25:00" or
    // "7:60", counts as 00:00 and shows 12:00 AM, while "07:5" is read as five past seven and
    // outer spaces are ignored.
    const struct {
        const char* time;
        const char* shown;
    } clock[] = {{"08:00", "08:00 AM"}, {"12:00", "12:00 PM"}, {"00:30", "12:30 AM"}, {"16:05", "04:05 PM"}, {"25:00", "12:00 AM"},
                 {"", "12:00 AM"},      {"07:5", "07:05 AM"},  {"7:60", "12:00 AM"},  {"24:00", "12:00 AM"}, {" 23:59 ", "11:59 PM"}};
    for (const auto& c : clock)
        EXPECT_EQ(CashierAllocationModel::format12h(c.time), c.shown) << c.time;

    const auto at = [](int h, int m, int s = 0) { return QDateTime(QDate(2026, 3, 2), QTime(h, m, s)); };
    // Both ends belong to the slot, to the minute: with an end of 16:00, 16:00:59 still matches
    // and 16:01 does not. When the start is later than the end, as in 22:00 to 06:00, the slot
    // wraps, so 23:30 and 05:59 match and 21:59 does not.
    const struct {
        const char* name;
        const char* start;
        const char* end;
        bool active;
        QDateTime time;
        bool matches;
    } windows[] = {
        {"over midnight, late", "22:00", "06:00", true, at(23, 30), true},
        {"over midnight, early", "22:00", "06:00", true, at(5, 59), true},
        {"over midnight, its end", "22:00", "06:00", true, at(6, 0), true},
        {"over midnight, after", "22:00", "06:00", true, at(6, 1), false},
        {"over midnight, before", "22:00", "06:00", true, at(21, 59), false},
        {"day, its end with seconds", "08:00", "16:00", true, at(16, 0, 59), true},
        {"day, a minute after", "08:00", "16:00", true, at(16, 1), false},
        {"unreadable end is 23:59", "08:00", "late", true, at(23, 59), true},
        {"unreadable end, before the start", "08:00", "late", true, at(7, 59), false},
        {"unreadable start is 00:00", "x", "10:00", true, at(0, 0), true},
        {"one minute slot", "12:00", "12:00", true, at(12, 0, 30), true},
        {"one minute slot, next", "12:00", "12:00", true, at(12, 1), false},
        {"stopped entry", "00:00", "23:59", false, at(12, 0), false},
    };
    for (const auto& s : windows) {
        CashierAllocationModel m;
        m.startTime = s.start;
        m.endTime = s.end;
        m.isActive = s.active;
        EXPECT_EQ(m.matchesDateTime(s.time), s.matches) << s.name;
    }
    // An end of 00:00 must be shown as midnight, 12:00 AM, and not as a missing time.
    CashierAllocationModel evening;
    evening.slotName = "Evening Shift";
    evening.startTime = "16:00";
    evening.endTime = "00:00";
    EXPECT_EQ(evening.slotDisplay(), "Evening Shift (04:00 PM - 12:00 AM)");
}

} // namespace
} // namespace tv
