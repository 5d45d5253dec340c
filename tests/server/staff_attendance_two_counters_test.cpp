// Two counters of one shop keep one attendance sheet through the real backend: a day both mark is
// one row, a mark cleared on one counter while the other still shows it is unmarked on both after
// they sync and restart, the day can be marked again afterwards, and marks an older counter left
// in a member's backend row are taken in without bringing a cleared day back, even on a counter
// that reads them before the marks' rows arrive.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "features/staff/services/staff_storage.h"
#include "support/two_counter_test.h"

namespace tv {
namespace {

const QDate kDay(2025, 3, 5);

class StaffAttendanceTwoCountersTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("att-two", "Chai Corner");
        SyncEngine::instance().initialize();
        openCounterB();
        SyncEngine::instance().initialize();
        counterA->makeCurrent();
    }

    static StaffStorage& storage() { return StaffStorage::instance(); }
    static void syncHere() { test::run(SyncEngine::instance().syncAll(true)); }
    // The current counter's March as "staff day status", sorted.
    QStringList marchHere() const
    {
        QStringList lines;
        const auto marks = test::run(storage().getAttendanceForBusinessMonth(business, 2025, 3));
        for (auto s = marks.cbegin(); s != marks.cend(); ++s)
            for (auto d = s->cbegin(); d != s->cend(); ++d)
                lines << s.key() + ' ' + d.key() + ' ' + d.value();
        lines.sort();
        return lines;
    }
    // Waits until the current counter's March reads so; false (and the last read) otherwise.
    bool marchReads(const QStringList& wanted, const char* counter)
    {
        QStringList last;
        const bool read = test::waitUntil([&] { return (last = marchHere()) == wanted; });
        if (!read)
            ADD_FAILURE() << counter << " reads " << last.join(", ").toStdString() << ", not " << wanted.join(", ").toStdString();
        return read;
    }
    // Push then pull on each counter in turn, so both have what either holds.
    void syncBoth()
    {
        for (AppContext* c : {counterA, counterB.get(), counterA, counterB.get()}) {
            c->makeCurrent();
            pushHere();
            syncHere();
        }
    }
    QString serverRows(const QString& staff) const
    {
        return harness->sql("SELECT string_agg(date || '=' || status, ',' ORDER BY date) FROM staff_attendance WHERE business_id = '" + business
                            + "' AND staff_id = '" + staff + "'");
    }
};

TEST_F(StaffAttendanceTwoCountersTest, AMarkClearedOnOneCounterIsUnmarkedOnBothAfterSyncAndRestart)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    // Both mark the day: Ali on A, the whole team on B (Ali with another status), offline.
    goOnline(false);
    counterA->makeCurrent();
    ASSERT_TRUE(test::run(storage().saveAttendance(business, "ali", kDay, "present")));
    counterB->makeCurrent();
    ASSERT_TRUE(test::run(storage().saveBulkAttendance(business, kDay, {{"ali", "half"}, {"khalid", "present"}})));
    goOnline(true);
    syncBoth();
    EXPECT_EQ(harness->sql("SELECT count(*) FROM staff_attendance WHERE business_id = '" + business + "' AND staff_id = 'ali'"), "1")
        << "the day both marked is one row";
    // The counter that sent its mark last has its way, on both.
    const QString ali = serverRows("ali");
    ASSERT_TRUE(ali == "2025-03-05=present" || ali == "2025-03-05=half") << ali.toStdString();
    const QStringList both{"ali 2025-03-05 " + ali.section('=', 1), "khalid 2025-03-05 present"};
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        ASSERT_TRUE(marchReads(both, c == counterA ? "counter A" : "counter B"));
    }

    // A clears Ali's day while B still shows the mark.
    goOnline(false);
    counterA->makeCurrent();
    ASSERT_TRUE(test::run(storage().clearAttendance(business, "ali", kDay)));
    EXPECT_EQ(marchHere(), QStringList{"khalid 2025-03-05 present"});
    counterB->makeCurrent();
    EXPECT_EQ(marchHere(), both) << "B has not heard yet";
    goOnline(true);
    syncBoth();
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        EXPECT_TRUE(marchReads({"khalid 2025-03-05 present"}, c == counterA ? "counter A" : "counter B"));
    }

    // Both restart: the day stays unmarked.
    counterB.reset();
    counterB = std::make_unique<AppContext>(home() + "/counter-b");
    EXPECT_TRUE(marchReads({"khalid 2025-03-05 present"}, "counter B after its restart"));
    counterB.reset();
    restartApp();
    counterA = &context();
    test::fakeConnectivity().set(false);
    EXPECT_TRUE(marchReads({"khalid 2025-03-05 present"}, "counter A after its restart"));
    EXPECT_EQ(serverRows("ali"), "2025-03-05=") << "the server holds the clear";
}

TEST_F(StaffAttendanceTwoCountersTest, AClearedDayCanBeMarkedAgainOnTheOtherCounter)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    ASSERT_TRUE(test::run(storage().saveAttendance(business, "ali", kDay, "present")));
    syncBoth();
    counterB->makeCurrent();
    ASSERT_TRUE(marchReads({"ali 2025-03-05 present"}, "counter B"));
    // B's sheet hears of the clear when it arrives.
    QStringList heardOnB;
    QObject::connect(&storage(), &StaffStorage::attendanceChanged, &storage(), [&heardOnB](const QString& b) { heardOnB << b; });
    counterA->makeCurrent();
    ASSERT_TRUE(test::run(storage().clearAttendance(business, "ali", kDay)));
    syncBoth();
    counterB->makeCurrent();
    ASSERT_TRUE(marchReads({}, "counter B"));
    EXPECT_TRUE(test::waitUntil([&] { return heardOnB.contains(business); })) << "B was never told";
    ASSERT_TRUE(test::run(storage().saveAttendance(business, "ali", kDay, "leave")));
    syncBoth();
    counterA->makeCurrent();
    EXPECT_TRUE(marchReads({"ali 2025-03-05 leave"}, "counter A"));
    EXPECT_EQ(serverRows("ali"), "2025-03-05=leave");
}

TEST_F(StaffAttendanceTwoCountersTest, MarksInAMembersBackendRowAreTakenOnceAndAClearHolds)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    // An older counter kept Sana's marks only in her row, in the text column.
    ASSERT_EQ(harness->sql("INSERT INTO staff_accounts (id, business_id, name, permissions) VALUES ('sana', '" + business
                           + "', 'Sana', '{\"attendance\":{\"2025-03-03\":\"present\",\"2025-03-04\":\"absent\"}}') RETURNING id"),
              "sana");
    counterB->makeCurrent();
    syncHere();
    ASSERT_TRUE(marchReads({"sana 2025-03-03 present", "sana 2025-03-04 absent"}, "counter B"));
    ASSERT_TRUE(test::run(storage().clearAttendance(business, "sana", QDate(2025, 3, 4))));
    pushHere();

    counterA->makeCurrent();
    syncHere();
    EXPECT_TRUE(marchReads({"sana 2025-03-03 present"}, "counter A"));
    syncBoth();
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        ASSERT_TRUE(test::run(storage().takeMarksOfMemberRows(business)));
        EXPECT_TRUE(marchReads({"sana 2025-03-03 present"}, c == counterA ? "counter A" : "counter B"));
    }
    EXPECT_EQ(serverRows("sana"), "2025-03-04=") << "a taken mark is each counter's own reading of the member row; the clear is sent";
}

TEST_F(StaffAttendanceTwoCountersTest, AMarkTakenBeforeTheMarksArriveNeverUndoesAClearMadeElsewhere)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    const QString permissions = R"({"attendance":{"2025-03-03":"present","2025-03-04":"absent"}})";
    ASSERT_EQ(harness->sql("INSERT INTO staff_accounts (id, business_id, name, permissions) VALUES ('sara', '" + business + "', 'Sara', '"
                           + permissions + "') RETURNING id"),
              "sara");
    // A takes the marks and clears the 4th; the clear reaches the server.
    syncHere();
    ASSERT_TRUE(marchReads({"sara 2025-03-03 present", "sara 2025-03-04 absent"}, "counter A"));
    ASSERT_TRUE(test::run(storage().clearAttendance(business, "sara", QDate(2025, 3, 4))));
    pushHere();
    ASSERT_EQ(serverRows("sara"), "2025-03-04=");

    // B holds the member row but none of the marks' rows yet (their pull has not landed), and
    // reads its sheet: the old mark shows until the marks arrive.
    counterB->makeCurrent();
    OfflineDatabase::instance().connection().run(
        "INSERT INTO staff_accounts (id, business_id, name, permissions, _sync_status) VALUES ('sara', ?, 'Sara', ?, 'synced')",
        {business, permissions});
    ASSERT_TRUE(marchReads({"sara 2025-03-03 present", "sara 2025-03-04 absent"}, "counter B before the marks arrive"));
    pushHere();
    EXPECT_EQ(serverRows("sara"), "2025-03-04=") << "B sent the old mark over the clear";
    syncHere();
    EXPECT_TRUE(marchReads({"sara 2025-03-03 present"}, "counter B once the marks arrived"));
    counterA->makeCurrent();
    syncHere();
    EXPECT_TRUE(marchReads({"sara 2025-03-03 present"}, "counter A"));
    EXPECT_EQ(serverRows("sara"), "2025-03-04=");
}

} // namespace
} // namespace tv
