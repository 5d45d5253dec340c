// The staff register's store on a real local database: each add, edit, salary change and delete
// is the row with its queued change in one transaction, the staff storage's copies follow, a
// delete leaves its copy in the recycle bin and stays a delete across a restart, a restore puts
// the member back under its own id, and a failing add says so.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/record_restore.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/staff/data/staff_tables.h"
#include "features/staff/services/staff_storage.h"
#include "features/staff/state/staff_notifier.h"
#include "features/staff/state/staff_payments_notifier.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

// Drives the staff register through its notifier on a real SQLite database and reads each result
// back from the places that must agree: the notifier's list, the staff_accounts row, the sync
// queue, the storage's list, the preference copy and the recycle bin. The tests run offline, so
// queued changes stay where they can be read. Sending is imitated in SQL, by marking rows synced
// and emptying the queue. The storage and preference helpers read by the business field, so it
// must be set again after a change of shop.
class StaffNotifierTest : public test::AppTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, since the lines after it already use the app's services.
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
    }
    // Fetches the provider on each call and waits for its load, so it can be used right after a
    // restart or a change of shop. The wait uses EXPECT because gtest's ASSERT macros need a
    // function that returns void.
    StaffNotifier& staff()
    {
        auto& s = staffProvider(context().scope());
        EXPECT_TRUE(test::waitUntil([&s] { return s.state().loaded(); }));
        return s;
    }
    RecycleBinNotifier& bin()
    {
        auto& b = recycleBinProvider(context().scope());
        EXPECT_TRUE(test::waitUntil([&b] { return b.state().loaded(); }));
        return b;
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    // An SQL NULL comes out as an empty string here. Where the difference matters, a test asks
    // db().scalar(...).isNull() itself.
    QString scalar(const QByteArray& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds).toString(); }
    // Lists the operations still waiting for one member, oldest first. An empty list means that
    // nothing is left to send for that id.
    QStringList queued(const QString& id)
    {
        QStringList out;
        for (const QVariantMap& r : db().query("SELECT operation FROM _sync_queue WHERE table_name = 'staff_accounts' AND record_id = ? ORDER BY id", {id}))
            out << r.value("operation").toString();
        return out;
    }
    QStringList names()
    {
        QStringList out;
        for (const StaffModel& s : staff().state().listOrEmpty())
            out << s.name;
        return out;
    }
    // Goes through StaffStorage instead of the notifier, so comparing it with names() shows
    // whether the storage followed a write.
    QStringList storedNames()
    {
        QStringList out;
        for (const StaffModel& s : test::run(context().service<StaffStorage>().getStaff(business)))
            out << s.name;
        return out;
    }
    // A missing preference reads as an empty string, while a register written with no members
    // reads as "[]". The delete test relies on that difference.
    QString prefCopy() { return context().preferences().getString(StaffStorage::staffPrefKey(business)).value_or(QString()); }
    QString add(const QString& name, std::optional<Money> salary = Money::fromRupees(30000))
    {
        EXPECT_TRUE(test::run(staff().addStaff({.name = name, .phoneNumber = "0300-1234567", .role = "Cook", .salary = salary})))
            << staff().lastError().value_or(QString()).toStdString();
        // The id is taken from the head of the list, which holds because a new member is placed
        // first.
        return staff().state().listOrEmpty().first().id;
    }

    QString business;
};

TEST_F(StaffNotifierTest, WritesGoThroughTheTableAndItsQueue)
{
    // 2500050 paisas are 25000.50 rupees, which the salary column below gives back as 25000.5.
    const QString ali = add("Ali", Money::fromPaisas(2500050));
    const QString bilal = add(" Bilal ", std::nullopt);
    EXPECT_EQ(names(), (QStringList{"Bilal", "Ali"})) << "a new member shows first";
    // In SQLite a single NULL makes the whole joined text NULL, so this one comparison also shows
    // that none of the five columns is empty. Hours and salary are stored as reals, which is why 8
    // reads as 8.0.
    EXPECT_EQ(scalar("SELECT name || '|' || salary || '|' || salary_type || '|' || working_hours || '|' || _sync_status FROM staff_accounts WHERE id = ?", {ali}),
              "Ali|25000.5|Monthly|8.0|pending_create");
    EXPECT_TRUE(db().scalar("SELECT salary FROM staff_accounts WHERE id = ?", {bilal}).isNull()) << "no salary, no amount";
    EXPECT_EQ(queued(ali), QStringList{"insert"});
    EXPECT_TRUE(prefCopy().contains("Bilal")) << "the preference copy follows the table";

    // A copy of the record: the changes below reach the register only through updateStaffMember.
    StaffModel edited = *staff().record(ali);
    edited.name = "Ali Raza";
    edited.designation = "  ";
    edited.salaryType = "Daily";
    ASSERT_TRUE(test::run(staff().updateStaffMember(edited)));
    ASSERT_TRUE(test::run(staff().updateSalary(ali, Money::fromRupees(1200))));
    // Read again after both writes, so it shows the edit and the later salary change together. The
    // salary update must not undo the name or the pay type.
    const StaffModel now = *staff().record(ali);
    EXPECT_EQ(now.name, "Ali Raza");
    EXPECT_EQ(now.designation, std::nullopt) << "a blank designation is none";
    EXPECT_EQ(now.salaryType, "Daily");
    EXPECT_EQ(now.salary, Money::fromRupees(1200));
    EXPECT_EQ(names(), (QStringList{"Bilal", "Ali Raza"})) << "an edit keeps the member's place";
    EXPECT_EQ(scalar("SELECT name || '|' || salary || '|' || salary_type FROM staff_accounts WHERE id = ?", {ali}), "Ali Raza|1200.0|Daily");
    EXPECT_EQ(storedNames(), (QStringList{"Bilal", "Ali Raza"}));

    // A member the register does not hold is refused plainly, and nothing changes.
    EXPECT_FALSE(test::run(staff().updateSalary("nobody", Money::fromRupees(5))));
    EXPECT_EQ(staff().lastError(), StaffNotifier::kNotFound);
    // A name of spaces alone counts as no name. It is refused with its own reason, and the list
    // checked below stays the same.
    EXPECT_FALSE(test::run(staff().addStaff({.name = "   "})));
    EXPECT_EQ(staff().lastError(), StaffNotifier::kNameRequired);
    EXPECT_EQ(names(), (QStringList{"Bilal", "Ali Raza"}));
}

TEST_F(StaffNotifierTest, ADeletedMemberStaysDeletedWithItsCopyInTheBin)
{
    const QString ali = add("Ali");
    add("Bilal");
    // Sent to the backend before the delete.
    db().run("UPDATE staff_accounts SET _sync_status = 'synced'");
    // With the member marked as sent and nothing waiting, the delete has to queue an operation of
    // its own, which is then the only one in the queue.
    db().run("DELETE FROM _sync_queue");

    ASSERT_TRUE(test::run(staff().deleteStaff(ali)));
    EXPECT_EQ(names(), QStringList{"Bilal"});
    EXPECT_EQ(queued(ali), QStringList{"delete"});
    // The row is not removed from the table. It stays, marked as waiting for its delete, while the
    // list and the storage no longer show it.
    EXPECT_EQ(scalar("SELECT _sync_status FROM staff_accounts WHERE id = ?", {ali}), "pending_delete");
    // Lets outstanding work run before the bin's list is read.
    test::settle();
    ASSERT_EQ(bin().state().items.size(), 1);
    const RecycleBinItem item = bin().state().items.first();
    EXPECT_EQ(item.entityType, "staff");
    EXPECT_EQ(item.moduleCategory, "staff");
    EXPECT_EQ(item.title, "Staff: Ali");
    EXPECT_EQ(item.amountOrDetails, "Role: Cook \u2022 Salary: Rs 30000");
    // The bin keeps the member's data with its id, which is what a restore needs to bring it back
    // as the same member.
    EXPECT_EQ(item.originalData.value("id").toString(), ali);
    EXPECT_EQ(storedNames(), QStringList{"Bilal"});
    EXPECT_FALSE(prefCopy().contains("Ali"));

    // The last member gone: the copies are written empty too.
    const QString bilal = staff().state().listOrEmpty().first().id;
    ASSERT_TRUE(test::run(staff().deleteStaff(bilal)));
    // An empty list is written out. Leaving the copy alone would keep Bilal in it after he has
    // gone from the table.
    EXPECT_EQ(prefCopy(), "[]");

    restartApp();
    business = test::run(context().service<BusinessService>().getActiveBusinessId());
    // The storage is initialised before the register is read, so a member brought back from a
    // leftover copy would show in one of the two lists below.
    test::run(context().service<StaffStorage>().init(business));
    EXPECT_TRUE(names().isEmpty()) << "nothing comes back after a restart";
    EXPECT_TRUE(storedNames().isEmpty());
    // The bin outlives the restart with both members, Ali and Bilal.
    EXPECT_EQ(bin().state().items.size(), 2);
}

TEST_F(StaffNotifierTest, ARestoredMemberComesBackUnderItsOwnId)
{
    // Never sent, and sent with its delete still waiting: both come back as they were.
    for (const bool sent : {false, true}) {
        SCOPED_TRACE(sent ? "sent before the delete" : "never sent");
        const QString id = add(sent ? "Sent" : "Fresh");
        if (sent) {
            // Limited to this id, because on the second pass Fresh is still on the register with
            // its insert waiting.
            db().run("UPDATE staff_accounts SET _sync_status = 'synced' WHERE id = ?", {id});
            db().run("DELETE FROM _sync_queue WHERE record_id = ?", {id});
        }
        // Taken before the delete and compared as a whole after the restore, so a change in any
        // field that toJson writes fails the test.
        const QJsonObject before = staff().record(id)->toJson();
        ASSERT_TRUE(test::run(staff().deleteStaff(id)));
        test::settle();
        // One item on each pass, since a restored item leaves the bin, as the end of the loop
        // checks.
        ASSERT_EQ(bin().state().items.size(), 1);
        const RecycleBinRestore back = test::run(bin().restoreItem(bin().state().items.first().id));
        ASSERT_TRUE(back.restored) << back.reason.toStdString();
        const std::optional<StaffModel> restored = staff().record(id);
        ASSERT_TRUE(restored) << "under its own id";
        EXPECT_EQ(restored->toJson(), before);
        // Fresh was never sent, so its insert has to be waiting again. For Sent the backend still
        // holds the member, and the delete that was waiting is withdrawn, so neither an insert nor
        // a delete remains.
        EXPECT_EQ(queued(id), sent ? QStringList{} : QStringList{"insert"}) << "a withdrawn delete leaves nothing to send";
        EXPECT_NE(scalar("SELECT _sync_status FROM staff_accounts WHERE id = ?", {id}), "pending_delete");
        EXPECT_TRUE(storedNames().contains(restored->name));
        EXPECT_TRUE(bin().state().items.isEmpty());
    }
}

// Once its delete reached the backend, which keeps that id deleted, the member comes back under
// the id derived from it, and its marks and payments move with it in the same transaction.
TEST_F(StaffNotifierTest, AMemberRestoredUnderANewIdKeepsItsMarksAndPayments)
{
    StaffStorage& storage = context().service<StaffStorage>();
    const QString id = add("Ali");
    // Three days for three cases: one present, one half, and one marked absent and then cleared,
    // which must not come back as a mark after the move.
    const QDate first(2025, 3, 3), second(2025, 3, 4), cleared(2025, 3, 5);
    ASSERT_TRUE(test::run(storage.saveAttendance(business, id, first, "present")));
    ASSERT_TRUE(test::run(storage.saveAttendance(business, id, second, "half")));
    ASSERT_TRUE(test::run(storage.saveAttendance(business, id, cleared, "absent")));
    ASSERT_TRUE(test::run(storage.clearAttendance(business, id, cleared)));
    StaffPaymentsNotifier& payments = staffPaymentsProvider(context().scope());
    ASSERT_TRUE(test::run(payments.addPayment({.staff = *staff().record(id),
                                                 .type = "advance",
                                                 .amount = Money::fromRupees(2000),
                                                 .monthKey = "2025-03",
                                                 .paymentDate = QDateTime(first, QTime(10, 0))})))
        << payments.lastError().toStdString();
    ASSERT_TRUE(test::run(payments.addPayment({.staff = *staff().record(id),
                                                 .type = "bonus",
                                                 .amount = Money::fromRupees(500),
                                                 .monthKey = "2025-03",
                                                 .paymentDate = QDateTime(second, QTime(10, 0))})));
    // A payment deleted before its member: restored after the member, it is the new id's too.
    const QString bonus = payments.paymentsOf(id, std::nullopt).first().id;
    // The bonus is the later of the two, both by its date and by when it was added. This check
    // makes sure that it, and not the advance, is deleted next.
    ASSERT_EQ(payments.paymentsOf(id, std::nullopt).first().type, "bonus");
    ASSERT_TRUE(test::run(payments.deletePayment(bonus)));
    // All of it sent, then the delete sent too: only the row's mark of it stays here.
    db().run("UPDATE staff_accounts SET _sync_status = 'synced'");
    db().run("UPDATE staff_attendance SET _sync_status = 'synced'");
    db().run("UPDATE staff_payments SET _sync_status = 'synced'");
    db().run("DELETE FROM _sync_queue");
    ASSERT_TRUE(test::run(staff().deleteStaff(id)));
    // Emptying the queue after the delete is what sets this case apart from the test above: the
    // row is still marked as deleted, but no delete is waiting that could be withdrawn, so the old
    // id cannot be used again.
    db().run("DELETE FROM _sync_queue");
    test::settle();
    // The bonus deleted earlier and the member itself.
    ASSERT_EQ(bin().state().items.size(), 2);
    // Finds an item by its kind, which is enough because the bin holds one of each. With no match
    // it returns an empty id.
    const auto binned = [this](const QString& kind) {
        for (const RecycleBinItem& item : bin().state().items)
            if (item.entityType == kind)
                return item.id;
        return QString();
    };

    const RecycleBinRestore back = test::run(bin().restoreItem(binned(StaffNotifier::kBinKind)));
    ASSERT_TRUE(back.restored) << back.reason.toStdString();
    // The new id can be worked out from the old one, so the test knows where to look without
    // searching the list.
    const QString again = record_restore::restoredIdOf(id);
    ASSERT_TRUE(staff().record(again));
    EXPECT_EQ(staff().record(again)->name, "Ali");
    const StaffMonthMarks marks = test::run(storage.getAttendanceMapForStaffMonth(business, again, 2025, 3));
    // Comparing the whole map also shows that 5 March is absent from it, not merely without a
    // status.
    EXPECT_EQ(marks, (StaffMonthMarks{{"2025-03-03", "present"}, {"2025-03-04", "half"}})) << "a cleared day stays cleared";
    EXPECT_TRUE(test::run(storage.getAttendanceMapForStaffMonth(business, id, 2025, 3)).isEmpty()) << "the old id's days are cleared";
    // The payments list follows the restore on its own time, so the test waits for it. One payment
    // is expected, since the bonus is still in the bin.
    ASSERT_TRUE(test::waitUntil([&] { return payments.paymentsOf(again, std::nullopt).size() == 1; }));
    EXPECT_EQ(payments.paymentsOf(again, std::nullopt).first().amount, Money::fromRupees(2000));
    EXPECT_TRUE(payments.paymentsOf(id, std::nullopt).isEmpty());
    // The bonus went into the bin while the member had its old id. Its restore has to land on the
    // new id, or the payment would belong to nobody on the register.
    const RecycleBinRestore paid = test::run(bin().restoreItem(binned(StaffPaymentsNotifier::kBinKind)));
    ASSERT_TRUE(paid.restored) << paid.reason.toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return payments.paymentsOf(again, std::nullopt).size() == 2; }));
    EXPECT_TRUE(payments.paymentsOf(id, std::nullopt).isEmpty());

    // Each move is queued for the other counters: the member, its payment's edit, and the marks
    // under both ids (three days kept under the new id, the two marked ones cleared under the old).
    const auto queuedOf = [this](const char* table) {
        // The inner query sorts by operation, so the joined text is alphabetical and says nothing
        // about which change was queued first.
        return scalar("SELECT group_concat(operation, ',') FROM (SELECT operation FROM _sync_queue WHERE table_name = ? ORDER BY operation)", {table});
    };
    EXPECT_EQ(queuedOf("staff_accounts"), "insert");
    EXPECT_EQ(queuedOf("staff_payments"), "insert,update") << "the restored bonus is sent again, the advance moved";
    EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'staff_attendance'"), "5");
    // A single distinct id proves that no payment row, moved or restored, still carries the old
    // one.
    EXPECT_EQ(scalar("SELECT group_concat(DISTINCT staff_id) FROM staff_payments"), again);

    restartApp();
    business = test::run(context().service<BusinessService>().getActiveBusinessId());
    EXPECT_EQ(names(), QStringList{"Ali"});
    // The moved marks are read from the reopened database: still the two days, without the cleared
    // one.
    EXPECT_EQ(test::run(context().service<StaffStorage>().getAttendanceMapForStaffMonth(business, again, 2025, 3)).size(), 2);
}

TEST_F(StaffNotifierTest, AFailedWriteAnswersFalseWithItsReasonAndStoresNothing)
{
    const QString ali = add("Ali");
    const auto fileState = [this] {
        // One text for the members, the bin's count and the queue's count, so any trace of a
        // failed write shows as a difference. The coalesce calls matter: a NULL salary would make
        // that member's text NULL, and group_concat leaves NULLs out.
        return scalar("SELECT (SELECT group_concat(id || ':' || name || ':' || coalesce(salary, '') || ':' || coalesce(_sync_status, ''), ',') FROM staff_accounts)"
                      " || '|' || (SELECT count(*) FROM recycle_bin_items) || '|' || (SELECT count(*) FROM _sync_queue)");
    };
    struct Row {
        const char* what;
        // The event and table that complete the trigger statement below, and so choose which write
        // is made to fail.
        const char* when;
        std::function<bool()> act;
    };
    // The actions are only stored here. Each runs inside the loop, once its trigger is in place.
    // In the last row the failing table is the bin's, so the change to staff_accounts has to be
    // undone along with it.
    const Row rows[] = {
        {"an add", "BEFORE INSERT ON staff_accounts", [&] { return test::run(staff().addStaff({.name = "Bilal", .role = "Guard"})); }},
        {"an edit", "BEFORE UPDATE ON staff_accounts",
         [&] { return test::run(staff().updateStaffMember(staff().record(ali)->copyWith({.name = QString("Ali Raza")}))); }},
        {"a salary change", "BEFORE UPDATE ON staff_accounts", [&] { return test::run(staff().updateSalary(ali, Money::fromRupees(1))); }},
        {"a delete whose bin copy fails", "BEFORE INSERT ON recycle_bin_items", [&] { return test::run(staff().deleteStaff(ali)); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The three states are taken before the trigger is created, and each must read the same
        // after the refused write.
        const QString before = fileState();
        const QStringList listed = names();
        const QString pref = prefCopy();
        // RAISE(ABORT) undoes the failing statement but leaves an open transaction standing, so
        // changes made earlier in it disappear only if the store rolls back. A temporary trigger
        // belongs to this connection and is not written to the database file.
        db().exec("CREATE TEMP TRIGGER refuse " + QByteArray(r.when) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        EXPECT_FALSE(r.act());
        EXPECT_EQ(staff().lastError(), staffAccountsTable().notSaved);
        EXPECT_EQ(fileState(), before);
        EXPECT_EQ(names(), listed) << "the list shows nothing that was not stored";
        EXPECT_EQ(prefCopy(), pref);
        // The next row creates a trigger of the same name, so this one has to go first. The checks
        // above are EXPECTs, which do not leave the loop when they fail.
        db().exec("DROP TRIGGER temp.refuse");
    }
}

TEST_F(StaffNotifierTest, EachBusinessSeesOnlyItsOwnRegister)
{
    add("Ali");
    const QString first = business;
    StaffStorage& storage = context().service<StaffStorage>();
    // Reads the first shop's list through the storage before the switch, so that a copy kept from
    // it would show up under the second shop.
    ASSERT_EQ(test::run(storage.getStaff(first)).size(), 1) << "the storage's copy holds the first shop's member";

    // A fresh id, so no row in the database can belong to this shop yet.
    const QString second = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::run(BusinessService::instance().setActiveBusinessId(second));
    test::run(AppResetService::instance().reloadAllAppData());
    // The helpers do not follow the active business by themselves. Without this line,
    // storedNames() would go on reading the first shop.
    business = second;
    ASSERT_TRUE(test::waitUntil([this] { return staff().state().loaded(); }));
    EXPECT_TRUE(names().isEmpty()) << "the switch reloads the register for the new shop";
    EXPECT_TRUE(storedNames().isEmpty());
    add("Bilal");
    EXPECT_EQ(names(), QStringList{"Bilal"});
    // The new row carries the second shop's id, so the switch applies to writes as well as to the
    // list.
    EXPECT_EQ(scalar("SELECT business_id FROM staff_accounts WHERE name = 'Bilal'"), second);

    test::run(BusinessService::instance().setActiveBusinessId(first));
    test::run(AppResetService::instance().reloadAllAppData());
    business = first;
    // Waits for the name as well as for the load, because the second shop's list counts as loaded
    // too. Bilal must be gone and Ali back, though neither was written again.
    ASSERT_TRUE(test::waitUntil([this] { return staff().state().loaded() && names() == QStringList{"Ali"}; })) << names().join(',').toStdString();
    EXPECT_EQ(storedNames(), QStringList{"Ali"});
}

} // namespace
} // namespace tv
