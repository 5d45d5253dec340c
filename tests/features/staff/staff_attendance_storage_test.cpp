// The attendance marks on a real local database: what a month and a day read answer after marks,
// changes, clears and whole-team days; a team's day stored whole or not at all; two businesses on
// one device apart; and marks older counters left in the members' rows taken in without ever
// bringing a cleared day back.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "features/staff/services/staff_payroll_calculator.h"
#include "features/staff/services/staff_storage.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <variant>

namespace tv {
namespace attendance_storage_test { // its own: the staff tests share one unity batch

// Two businesses share the one database, so a query that forgets the business shows up as marks of
// the other shop.
const QString kShop = QStringLiteral("biz-chai");
const QString kOtherShop = QStringLiteral("biz-karahi");

class StaffAttendanceStorageTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Offline, so that queued changes stay in _sync_queue, where the tests count them. The
        // tests set this again after each restartApp().
        test::fakeConnectivity().set(false);
    }
    static StaffStorage& storage() { return StaffStorage::instance(); }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    // A query that finds no row, or a null, comes out as an empty string. Callers that need a row
    // must check for that, or compare with something that is not empty.
    static QString scalar(const QByteArray& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds).toString(); }

    // The month as "staff day status" lines, sorted, for a failing row to print whole.
    static QStringList monthOf(const QString& business, int year, int month)
    {
        QStringList lines;
        // The answer is nested, member first and then day, and each pair of them becomes one line
        // such as "ali 2025-03-05 present".
        const auto marks = test::run(storage().getAttendanceForBusinessMonth(business, year, month));
        for (auto s = marks.cbegin(); s != marks.cend(); ++s)
            for (auto d = s->cbegin(); d != s->cend(); ++d)
                lines << s.key() + ' ' + d.key() + ' ' + d.value();
        lines.sort();
        return lines;
    }
    static QStringList dayOf(const QString& business, QDate date)
    {
        QStringList lines;
        // One level less than the month read: the day is fixed, so a line is only "ali present".
        const StaffDayMarks marks = test::run(storage().getAttendanceForDate(business, date));
        for (auto it = marks.cbegin(); it != marks.cend(); ++it)
            lines << it.key() + ' ' + it.value();
        lines.sort();
        return lines;
    }
    // A member row as the pull stores it: permissions is the backend's text.
    static void storeMember(const QString& business, const QString& id, const QString& permissionsText)
    {
        // Written by SQL and not through the storage, so the row is stored without the storage
        // being called, and is already marked as synced.
        db().run("INSERT INTO staff_accounts (id, business_id, name, permissions, _sync_status) VALUES (?, ?, ?, ?, 'synced')",
                 {id, business, QStringLiteral("Member ") + id, permissionsText});
    }
};

// One step a case takes: a mark, a whole-team day, or a clear.
struct MarkStep {
    const char* staff;
    QDate date;
    // A blank text or the clear marker is allowed here too, and then the mark acts as a clear.
    const char* status;
};
struct TeamStep {
    QDate date;
    // Pairs and not a map, so that a case reads in the order written. The test turns them into
    // StaffDayMarks before the call.
    QList<std::pair<const char*, const char*>> marks;
};
struct ClearStep {
    const char* staff;
    QDate date;
};
using Step = std::variant<MarkStep, TeamStep, ClearStep>;

TEST_F(StaffAttendanceStorageTest, MonthReadShowsWhatTheMarksLeft)
{
    // The days next to March on both sides, 28 February and 1 April, and its last day, 31 March,
    // show whether the month's range is off by one.
    const QDate mar5(2025, 3, 5), mar31(2025, 3, 31), feb28(2025, 2, 28), apr1(2025, 4, 1);
    struct Case {
        const char* what;
        QList<Step> steps;
        // Must be written in sorted order, because monthOf() sorts its lines and the two lists are
        // compared as they are.
        QStringList march; // of kShop, "staff day status"
    };
    // Each step has to report success, even the clear of a day never marked and the team's day
    // with an empty id, where only that one member is left out. A single mark with an empty id is
    // refused instead, as a later test shows.
    const Case cases[] = {
        {"one mark", {MarkStep{"ali", mar5, "present"}}, {"ali 2025-03-05 present"}},
        {"a change keeps one mark", {MarkStep{"ali", mar5, "present"}, MarkStep{"ali", mar5, "absent"}}, {"ali 2025-03-05 absent"}},
        {"a clear leaves the day unmarked", {MarkStep{"ali", mar5, "present"}, ClearStep{"ali", mar5}}, {}},
        {"a day marked again after its clear", {MarkStep{"ali", mar5, "present"}, ClearStep{"ali", mar5}, MarkStep{"ali", mar5, "leave"}},
         {"ali 2025-03-05 leave"}},
        {"a blank status clears", {MarkStep{"ali", mar5, "half"}, MarkStep{"ali", mar5, "  "}}, {}},
        {"the dialog's clear marker clears", {MarkStep{"ali", mar5, "half"}, MarkStep{"ali", mar5, "__CLEAR__"}}, {}},
        {"a clear of a day never marked", {ClearStep{"ali", mar5}}, {}},
        {"the month's edges only", {MarkStep{"ali", feb28, "present"}, MarkStep{"ali", mar31, "absent"}, MarkStep{"ali", apr1, "leave"}},
         {"ali 2025-03-31 absent"}},
        {"the whole team's day", {TeamStep{mar5, {{"ali", "present"}, {"khalid", "half"}, {"sana", "leave"}}}},
         {"ali 2025-03-05 present", "khalid 2025-03-05 half", "sana 2025-03-05 leave"}},
        {"a team's day over earlier marks and one member cleared after",
         {MarkStep{"ali", mar5, "absent"}, TeamStep{mar5, {{"ali", "present"}, {"khalid", "present"}}}, ClearStep{"khalid", mar5}},
         {"ali 2025-03-05 present"}},
        {"a team's day with a member without id", {TeamStep{mar5, {{"", "present"}, {"ali", "present"}}}}, {"ali 2025-03-05 present"}},
        {"marks of another business stay there", {MarkStep{"ali", mar5, "present"}}, {"ali 2025-03-05 present"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartApp();
        test::fakeConnectivity().set(false);
        // The database outlives restartApp(), so the rows of the case before are removed by hand.
        // The queue is left alone, and this test therefore checks nothing in it.
        db().exec("DELETE FROM staff_attendance");
        // The other shop marks the same people on the same days, differently.
        ASSERT_TRUE(test::run(storage().saveAttendance(kOtherShop, "ali", mar5, "absent")));
        ASSERT_TRUE(test::run(storage().saveAttendance(kOtherShop, "khalid", mar31, "present")));
        for (const Step& step : c.steps) {
            // Set afresh for each step, so that an earlier success cannot stand in for a later
            // failure.
            bool stored = false;
            if (const auto* m = std::get_if<MarkStep>(&step))
                stored = test::run(storage().saveAttendance(kShop, m->staff, m->date, m->status));
            else if (const auto* t = std::get_if<TeamStep>(&step)) {
                StaffDayMarks marks;
                for (const auto& [staff, status] : t->marks)
                    marks.insert(staff, status);
                stored = test::run(storage().saveBulkAttendance(kShop, t->date, marks));
            } else {
                // The only kind left after the two checks above. A further step type added to the
                // variant would make std::get throw here.
                const auto& cl = std::get<ClearStep>(step);
                stored = test::run(storage().clearAttendance(kShop, cl.staff, cl.date));
            }
            ASSERT_TRUE(stored);
        }
        EXPECT_EQ(monthOf(kShop, 2025, 3), c.march);
        // The expected day is worked out from the expected month: "ali 2025-03-05 present" has the
        // wanted date in its second part, so its first and third parts give "ali present". Lines
        // of other dates are passed over.
        QStringList day;
        for (const QString& line : c.march)
            if (line.section(' ', 1, 1) == "2025-03-05")
                day << line.section(' ', 0, 0) + ' ' + line.section(' ', 2);
        EXPECT_EQ(dayOf(kShop, mar5), day) << "the day read agrees with the month";
        // Ali is absent at the other shop on the very day this shop marks him, so a write or clear
        // without the business in its condition would change this list.
        EXPECT_EQ(monthOf(kOtherShop, 2025, 3), QStringList({"ali 2025-03-05 absent", "khalid 2025-03-31 present"}));
        // The largest group comes first, so a 1 here means that no member has two rows for a day.
        // The other shop's two marks make sure there is at least one group to count.
        EXPECT_EQ(scalar("SELECT count(*) FROM staff_attendance GROUP BY business_id, staff_id, date ORDER BY count(*) DESC LIMIT 1"), "1")
            << "one row per member and day";
        restartApp();
        test::fakeConnectivity().set(false);
        // Read again after the restart, so the answer has to come from the database and not from
        // anything held in memory.
        EXPECT_EQ(monthOf(kShop, 2025, 3), c.march) << "after a restart";
    }
}

TEST_F(StaffAttendanceStorageTest, AMarkIsOneRowUnderTheSameIdWithItsQueuedChange)
{
    const QDate day(2025, 3, 5);
    ASSERT_TRUE(test::run(storage().saveAttendance(kShop, "ali", day, "present")));
    // The id is taken from the first write and compared after each later one, so a row deleted and
    // made again under a new id would be noticed.
    const QString id = scalar("SELECT id FROM staff_attendance WHERE staff_id = 'ali'");
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(scalar("SELECT operation FROM _sync_queue WHERE table_name = 'staff_attendance' AND record_id = ?", {id}), "insert");

    ASSERT_TRUE(test::run(storage().saveAttendance(kShop, "ali", day, "absent")));
    ASSERT_TRUE(test::run(storage().clearAttendance(kShop, "ali", day)));
    // The row stays after a clear. Joining id and status also rules out a null status, as SQL
    // gives null for the whole text when one part is null.
    EXPECT_EQ(scalar("SELECT id || '|' || status FROM staff_attendance WHERE staff_id = 'ali'"), id + "|") << "the clear is the row's blank status";
    // Mark, change and clear are three writes, yet one queued record goes out, carrying the last
    // state.
    EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'staff_attendance'"), "1") << "the changes fold into one";
    const QJsonObject queued =
        QJsonDocument::fromJson(scalar("SELECT payload FROM _sync_queue WHERE table_name = 'staff_attendance'").toUtf8()).object();
    // The default tells a blank status from an absent one: without the key in the payload this
    // would read "missing", and the clear would not be passed on.
    EXPECT_EQ(queued.value("status").toString("missing"), "");

    // Another business, another member or another day is another row; the same three on another
    // device give this id again.
    restartApp();
    test::fakeConnectivity().set(false);
    ASSERT_TRUE(test::run(storage().saveAttendance(kShop, "ali", day, "half")));
    EXPECT_EQ(scalar("SELECT id FROM staff_attendance WHERE business_id = ? AND staff_id = 'ali'", {kShop}), id);
    ASSERT_TRUE(test::run(storage().saveAttendance(kOtherShop, "ali", day, "half")));
    ASSERT_TRUE(test::run(storage().saveAttendance(kShop, "khalid", day, "half")));
    ASSERT_TRUE(test::run(storage().saveAttendance(kShop, "ali", day.addDays(1), "half")));
    // Four different keys have been marked: ali on the 5th in each of the two shops, khalid on the
    // 5th, and ali on the 6th.
    EXPECT_EQ(scalar("SELECT count(DISTINCT id) FROM staff_attendance"), "4");
}

TEST_F(StaffAttendanceStorageTest, OlderRowsOfTheSameDayGiveWayToTheMarks)
{
    // Written by an earlier version: random ids, never queued.
    for (const char* staff : {"ali", "khalid", "sana"})
        db().run("INSERT INTO staff_attendance (id, business_id, staff_id, date, status, _sync_status) VALUES (?, ?, ?, '2025-03-05', 'absent', "
                 "'synced')",
                 {QStringLiteral("old-") + staff, kShop, QString::fromLatin1(staff)});
    // One member is marked singly and one through a team's day, because both ways of writing must
    // replace an old row that has a different id.
    ASSERT_TRUE(test::run(storage().saveAttendance(kShop, "ali", QDate(2025, 3, 5), "present")));
    ASSERT_TRUE(test::run(storage().saveBulkAttendance(kShop, QDate(2025, 3, 5), {{"khalid", "half"}})));
    // Sana was in neither write, so a team's day that names only khalid must not touch her mark.
    EXPECT_EQ(monthOf(kShop, 2025, 3), QStringList({"ali 2025-03-05 present", "khalid 2025-03-05 half", "sana 2025-03-05 absent"}));
    // Asks the table itself: the old rows of ali and khalid must be gone, not merely hidden by the
    // reads, or the day would have two rows.
    EXPECT_EQ(scalar("SELECT group_concat(staff_id) FROM staff_attendance WHERE id LIKE 'old-%'"), "sana") << "a member not marked keeps hers";
}

TEST_F(StaffAttendanceStorageTest, ARowOfBlankStatusIsNoMarkInAnyRead)
{
    // As another counter or an older version may have stored them.
    const QDate day(2025, 3, 5);
    ASSERT_TRUE(test::run(storage().saveAttendance(kShop, "ali", day, "present")));
    // Khalid gets three spaces and Sana an empty text, since both count as blank. They are
    // inserted by SQL so that the storage's own handling of blanks on writing is not involved.
    for (const char* staff : {"khalid", "sana"})
        db().run("INSERT INTO staff_attendance (id, business_id, staff_id, date, status, _sync_status) VALUES (?, ?, ?, '2025-03-05', ?, 'synced')",
                 {QStringLiteral("blank-") + staff, kShop, QString::fromLatin1(staff), QString::fromLatin1(*staff == 'k' ? "   " : "")});
    EXPECT_EQ(monthOf(kShop, 2025, 3), QStringList{"ali 2025-03-05 present"});
    EXPECT_EQ(dayOf(kShop, day), QStringList{"ali present"});
    // The read for one member has to leave out blank rows as well, not only the reads for the
    // whole business.
    EXPECT_TRUE(test::run(storage().getAttendanceMapForStaffMonth(kShop, "khalid", 2025, 3)).isEmpty());
    // The same read does return a real mark, so the empty answer for khalid is due to his blank
    // status.
    EXPECT_EQ(test::run(storage().getAttendanceMapForStaffMonth(kShop, "ali", 2025, 3)), (StaffMonthMarks{{"2025-03-05", "present"}}));
}

TEST_F(StaffAttendanceStorageTest, ATeamsDayIsStoredWholeOrNotAtAll)
{
    const QDate day(2025, 3, 5);
    // Ali starts as absent, so if his part of the refused team's day were kept he would show as
    // present.
    ASSERT_TRUE(test::run(storage().saveAttendance(kShop, "ali", day, "absent")));
    QStringList changed;
    // Connected after the first mark, so that only the signals of the team's day are collected.
    QObject::connect(&storage(), &StaffStorage::attendanceChanged, &storage(), [&changed](const QString& business) { changed << business; });
    // One member's row cannot be written: the others of the day must not be stored either.
    db().exec("CREATE TRIGGER refuse_sana BEFORE INSERT ON staff_attendance WHEN NEW.staff_id = 'sana' "
              "BEGIN SELECT RAISE(ABORT, 'disk said no'); END");
    // The first mark is already queued, so the count is compared with this one and not with zero.
    const int queuedBefore = scalar("SELECT count(*) FROM _sync_queue").toInt();
    EXPECT_FALSE(test::run(storage().saveBulkAttendance(kShop, day, {{"ali", "present"}, {"khalid", "present"}, {"sana", "present"}})));
    EXPECT_EQ(monthOf(kShop, 2025, 3), QStringList{"ali 2025-03-05 absent"});
    EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue").toInt(), queuedBefore) << "nothing queued either";
    EXPECT_EQ(changed.count(), 0) << "no change to tell of";

    db().exec("DROP TRIGGER refuse_sana");
    // The same call succeeds once the trigger is gone, which shows that the trigger alone caused
    // the refusal and that the failed attempt left nothing in the way.
    EXPECT_TRUE(test::run(storage().saveBulkAttendance(kShop, day, {{"ali", "present"}, {"khalid", "present"}, {"sana", "present"}})));
    // Three members are stored but the signal comes once, for the business and not for each mark.
    EXPECT_EQ(changed, QStringList{kShop});
    EXPECT_EQ(monthOf(kShop, 2025, 3).size(), 3);
}

TEST_F(StaffAttendanceStorageTest, AWriteWithoutBusinessMemberOrDayIsRefused)
{
    EXPECT_FALSE(test::run(storage().saveAttendance("", "ali", QDate(2025, 3, 5), "present")));
    EXPECT_FALSE(test::run(storage().saveAttendance(kShop, "", QDate(2025, 3, 5), "present")));
    // A default QDate is invalid and has no day to store the mark under.
    EXPECT_FALSE(test::run(storage().saveAttendance(kShop, "ali", QDate(), "present")));
    EXPECT_FALSE(test::run(storage().saveBulkAttendance("", QDate(2025, 3, 5), {{"ali", "present"}})));
    // Returning false is not enough: this makes sure that no row was written before the refusal.
    EXPECT_EQ(scalar("SELECT count(*) FROM staff_attendance"), "0");
    // Reads with an empty business or a month 13 answer with an empty result, so a caller needs no
    // separate error path for them.
    EXPECT_TRUE(test::run(storage().getAttendanceForBusinessMonth("", 2025, 3)).isEmpty());
    EXPECT_TRUE(test::run(storage().getAttendanceForBusinessMonth(kShop, 2025, 13)).isEmpty());
}

TEST_F(StaffAttendanceStorageTest, MarksInMembersRowsAreTakenOnlyForDaysTheTableLacks)
{
    // Older counters kept a member's marks only in the member's row, whose column is text.
    const QJsonObject aliMarks{{"attendance", QJsonObject{{"2025-03-03", "present"}, {"2025-03-04", "absent"}, {"2025-03-05", "half"}}}};
    const QString aliText = QString::fromUtf8(QJsonDocument(aliMarks).toJson(QJsonDocument::Compact));
    storeMember(kShop, "ali", aliText);
    // There is no 40th day of a 13th month. This entry must not keep khalid's good mark of the 3rd
    // from being taken.
    const QString khalidText = QString::fromUtf8(
        QJsonDocument(QJsonObject{{"attendance", QJsonObject{{"2025-03-03", "leave"}, {"2025-13-40", "present"}}}}).toJson(QJsonDocument::Compact));
    storeMember(kShop, "khalid", khalidText);
    // The same text as ali's under another business, so that marks taken for the wrong shop would
    // appear in its month.
    storeMember(kOtherShop, "sana", aliText);
    // The JSON breaks off halfway. One member's unreadable text must not stop the marks of the
    // others from being taken.
    storeMember(kShop, "broken", QStringLiteral("{\"attendance\": {\"2025-03-03\": "));

    // Here, the 4th was cleared and the 5th changed before the rows were read.
    ASSERT_TRUE(test::run(storage().saveAttendance(kShop, "ali", QDate(2025, 3, 4), "present")));
    // The clear leaves a row with a blank status. That row is what tells the storage later that
    // the 4th is settled here and the old "absent" must not be taken.
    ASSERT_TRUE(test::run(storage().clearAttendance(kShop, "ali", QDate(2025, 3, 4))));
    ASSERT_TRUE(test::run(storage().saveAttendance(kShop, "ali", QDate(2025, 3, 5), "present")));

    // For ali the 3rd comes from his member row, the 4th stays cleared, and the 5th keeps
    // "present" from this device over the old "half".
    const QStringList taken{"ali 2025-03-03 present", "ali 2025-03-05 present", "khalid 2025-03-03 leave"};
    EXPECT_EQ(monthOf(kShop, 2025, 3), taken) << "the first read takes them in";
    EXPECT_EQ(monthOf(kOtherShop, 2025, 3), QStringList({"sana 2025-03-03 present", "sana 2025-03-04 absent", "sana 2025-03-05 half"}))
        << "each shop takes its own members' marks";

    // Cleared after being taken: neither a later pull's call nor a restart brings it back.
    ASSERT_TRUE(test::run(storage().clearAttendance(kShop, "ali", QDate(2025, 3, 3))));
    // Ali's member row still says "present" for the 3rd, so this call meets the old mark again and
    // has to leave the cleared day alone. It reports success all the same.
    ASSERT_TRUE(test::run(storage().takeMarksOfMemberRows(kShop)));
    // Offering the mark directly also returns true without undoing the clear, so true here does
    // not mean that the day now carries the mark.
    ASSERT_TRUE(test::run(storage().recordAttendanceLocally(kShop, "ali", QDate(2025, 3, 3), "present")));
    restartApp();
    test::fakeConnectivity().set(false);
    EXPECT_EQ(monthOf(kShop, 2025, 3), QStringList({"ali 2025-03-05 present", "khalid 2025-03-03 leave"}));
    // Khalid's mark on the same day is still there, so clearing ali's day did not affect another
    // member.
    EXPECT_EQ(dayOf(kShop, QDate(2025, 3, 3)), QStringList{"khalid leave"});
}

// The sheet hears of pulled rows from the storage's start, before it was ever asked for a mark:
// a pull of the marks tells it, and a pull of member rows takes their marks in first.
TEST_F(StaffAttendanceStorageTest, PulledRowsAreHeardBeforeAnyMarkIsRead)
{
    struct Case {
        const char* what;
        const char* table;
        // Only a pull of member rows has marks to take in. For the other table the test checks
        // just the signal and the queue.
        bool takesTheMark;
    };
    const Case cases[] = {
        {"the marks' rows", "staff_attendance", false},
        {"member rows", "staff_accounts", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with a restarted app and reads no mark through the storage, because a
        // first read would itself take in the marks of the member rows.
        restartApp();
        test::fakeConnectivity().set(false);
        db().exec("DELETE FROM staff_attendance");
        db().exec("DELETE FROM staff_accounts");
        storeMember(kShop, "ali", QStringLiteral("{\"attendance\":{\"2025-03-03\":\"present\"}}"));
        QStringList heard;
        // Connected before the signal below is emitted, or a storage that answers at once would go
        // unheard.
        QObject::connect(&storage(), &StaffStorage::attendanceChanged, &storage(), [&heard](const QString& b) { heard << b; });
        // Stands in for a finished pull: the storage gets the business and the names of the tables
        // whose rows came in.
        emit SyncEngine::instance().rowsPulled(kShop, {QString::fromLatin1(c.table)});
        // Waited for, as the storage may do its work and tell of it after the emit has returned.
        ASSERT_TRUE(test::waitUntil([&] { return heard.contains(kShop); })) << "never told";
        // Looked up by SQL and not through a storage read, which would take the mark in by itself
        // and so hide that the pull had not done it.
        if (c.takesTheMark)
            EXPECT_EQ(scalar("SELECT status FROM staff_attendance WHERE business_id = ? AND staff_id = 'ali'", {kShop}), "present")
                << "taken before the sheet was told";
        // The mark was copied from a row the backend already had, so storing it must not queue a
        // change.
        EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'staff_attendance'"), "0") << "a taken mark is never sent";
    }
}

} // namespace attendance_storage_test
} // namespace tv
