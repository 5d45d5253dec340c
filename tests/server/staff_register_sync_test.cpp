// Two counters of one shop keeping the staff register through the real backend: an add, an edit,
// a salary change and a delete made on one counter reach the other; a pulled member is never sent
// back; a deleted member stays deleted after a sync and a restart of either counter (not brought
// back by the backend, the staff document or the other counter's copies), and its copy waits in
// the recycle bin.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/providers/record_restore.h"
#include "core/services/cloud_files.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/staff/services/staff_storage.h"
#include "features/staff/state/staff_notifier.h"
#include "features/staff/state/staff_payments_notifier.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

#include <QtCore/QJsonArray>
#include <QtCore/QRandomGenerator>
#include <QtCore/QJsonDocument>

namespace tv {
namespace {

class StaffRegisterSyncTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("staff", "Staff");
    }
    static StaffNotifier& staff() { return staffProvider(AppContext::current().scope()); }
    // This counter's changes pushed, then what the others did pulled in.
    void syncHere()
    {
        pushHere();
        test::run(SyncEngine::instance().pullRemoteChanges(business, true));
        test::run(staff().loadStaff());
    }
    static QStringList names()
    {
        QStringList out;
        for (const StaffModel& s : staff().state().listOrEmpty())
            out << s.name;
        out.sort();
        return out;
    }
    QStringList storedNames()
    {
        QStringList out;
        for (const StaffModel& s : test::run(AppContext::current().service<StaffStorage>().getStaff(business)))
            out << s.name;
        out.sort();
        return out;
    }
    static QString queued(const QString& id)
    {
        return OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM _sync_queue WHERE record_id = ?", {id}).toString();
    }
    QString backend(const QString& columns, const QString& id)
    {
        return harness->sql("SELECT " + columns + " FROM staff_accounts WHERE id = '" + id + "'");
    }
    // The staff document's names, as the object storage holds it.
    QStringList documentNames()
    {
        const BackendResult<QByteArray> file = test::run(CloudFiles::instance().download(StaffStorage::staffDocumentPath(business)));
        QStringList out;
        if (!file.ok() || !file.value)
            return {"(none)"};
        for (const QJsonValue& v : QJsonDocument::fromJson(*file.value).array())
            out << v.toObject().value("name").toString();
        out.sort();
        return out;
    }
    QString add(const QString& name, const QString& phone = "0300-1234567")
    {
        EXPECT_TRUE(test::run(staff().addStaff({.name = name, .phoneNumber = phone, .role = "Cook", .salary = Money::fromRupees(30000)})))
            << staff().lastError().value_or(QString()).toStdString();
        return staff().state().listOrEmpty().first().id;
    }
    // The counter as the next start of the app sees it: a new context on the same data folder.
    void restartCounterB()
    {
        counterB.reset();
        counterB = std::make_unique<AppContext>(home() + "/counter-b");
        connectClient();
        signInByCode(email);
        ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
        test::run(BusinessService::instance().setActiveBusinessId(business));
        test::run(StaffStorage::instance().init(business));
        syncHere();
    }
};

TEST_F(StaffRegisterSyncTest, AddEditSalaryAndDeleteConvergeAndADeleteStays)
{
    if (!harness)
        GTEST_SKIP();
    // Ali's phone is the owner's own mobile number: the member is linked to that user by its digits.
    // A number of this run's own: a mobile number belongs to one profile, and the backend keeps
    // the profiles other tests of this run signed up with.
    const QString owner = BackendClient::instance().auth().session()->user.id;
    const QString mobile = QStringLiteral("0345%1").arg(QRandomGenerator::global()->bounded(10'000'000), 7, 10, QLatin1Char('0'));
    // The app's own profile of the owner is made and sent first, so it never lands over the number
    // written here while a busy machine takes its turn.
    test::run(BusinessService::instance().ensureBusinessExists(business));
    pushHere();
    // The link is looked up only online: a probe that timed out on a busy machine is over first.
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    harness->sql("INSERT INTO profiles (id, mobile_number) VALUES ('" + owner + "', '" + mobile + "') "
                 "ON CONFLICT (id) DO UPDATE SET mobile_number = EXCLUDED.mobile_number");
    ASSERT_EQ(harness->sql("SELECT mobile_number FROM profiles WHERE id = '" + owner + "'"), mobile);
    const QString ali = add("Ali", mobile.left(4) + u'-' + mobile.mid(4));
    EXPECT_EQ(staff().record(ali)->userId, owner);
    const QString bilal = add("Bilal", "0321 7654321");
    EXPECT_EQ(staff().record(bilal)->userId, "") << "no profile holds that number";
    syncHere();
    EXPECT_EQ(backend("user_id", ali), owner);
    EXPECT_EQ(backend("name || '|' || (salary * 100)::bigint || '|' || salary_type", ali), "Ali|3000000|Monthly");

    openCounterB();
    syncHere();
    EXPECT_EQ(names(), (QStringList{"Ali", "Bilal"}));
    EXPECT_EQ(queued(ali), "0") << "a pulled member is not sent back";

    // An edit and a salary change on B reach A; the backend keeps them.
    StaffModel edited = *staff().record(ali);
    edited.name = "Ali Raza";
    edited.salaryType = "Daily";
    ASSERT_TRUE(test::run(staff().updateStaffMember(edited)));
    ASSERT_TRUE(test::run(staff().updateSalary(ali, Money::fromPaisas(120050))));
    syncHere();
    counterA->makeCurrent();
    syncHere();
    ASSERT_TRUE(staff().record(ali));
    EXPECT_EQ(staff().record(ali)->name, "Ali Raza");
    EXPECT_EQ(staff().record(ali)->salary, Money::fromPaisas(120050));
    EXPECT_EQ(staff().record(ali)->salaryType, "Daily");
    EXPECT_EQ(backend("name || '|' || (salary * 100)::bigint", ali), "Ali Raza|120050");
    EXPECT_EQ(queued(ali), "0");

    // A deletes Bilal: gone here, on the backend, on B, and from the document.
    ASSERT_TRUE(test::run(staff().deleteStaff(bilal)));
    syncHere();
    EXPECT_EQ(backend("count(*)", bilal), "0");
    EXPECT_TRUE(test::waitUntil([this] { return documentNames() == QStringList{"Ali Raza"}; })) << documentNames().join(',').toStdString();
    counterB->makeCurrent();
    syncHere();
    EXPECT_EQ(names(), QStringList{"Ali Raza"});
    EXPECT_EQ(storedNames(), QStringList{"Ali Raza"}) << "B's copies let it go too";

    // The last member deleted on B: the document is written empty, and nothing brings either back.
    ASSERT_TRUE(test::run(staff().deleteStaff(ali)));
    syncHere();
    EXPECT_TRUE(test::waitUntil([this] { return documentNames().isEmpty(); })) << documentNames().join(',').toStdString();
    restartCounterB();
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(storedNames().isEmpty());
    RecycleBinNotifier& bin = recycleBinProvider(AppContext::current().scope());
    ASSERT_TRUE(test::waitUntil([&bin] { return bin.state().loaded() && !bin.state().items.isEmpty(); }));
    EXPECT_EQ(bin.state().items.first().title, "Staff: Ali Raza");

    counterA->makeCurrent();
    syncHere();
    test::run(StaffStorage::instance().syncWithCloud(business));
    test::run(staff().loadStaff());
    EXPECT_TRUE(names().isEmpty()) << "nor on the counter that still had it";
    EXPECT_TRUE(storedNames().isEmpty());
    EXPECT_EQ(harness->sql("SELECT count(*) FROM staff_accounts WHERE business_id = '" + business + "'"), "0");
}

// Members that only an older counter's staff document holds come into the register once; a
// member removed here never comes back from it.
TEST_F(StaffRegisterSyncTest, TheDocumentFillsAnEmptyRegisterOnly)
{
    if (!harness)
        GTEST_SKIP();
    StaffModel old;
    old.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    old.businessId = business;
    old.name = "Old Hand";
    old.salary = Money::fromRupees(20000);
    const QByteArray doc = QJsonDocument(QJsonArray{old.toJson()}).toJson(QJsonDocument::Compact);
    ASSERT_TRUE(test::run(CloudFiles::instance().upload(StaffStorage::staffDocumentPath(business), doc, "application/json")).ok());

    test::run(StaffStorage::instance().syncWithCloud(business));
    ASSERT_TRUE(test::waitUntil([] { return names() == QStringList{"Old Hand"}; })) << names().join(',').toStdString();
    syncHere();
    EXPECT_EQ(backend("name", old.id), "Old Hand") << "stored as a row of the register and sent";

    ASSERT_TRUE(test::run(staff().deleteStaff(old.id)));
    syncHere();
    // The document is put back as it was, as a counter that never heard of the delete would leave it.
    ASSERT_TRUE(test::run(CloudFiles::instance().upload(StaffStorage::staffDocumentPath(business), doc, "application/json")).ok());
    openCounterB();
    syncHere();
    test::run(StaffStorage::instance().syncWithCloud(business));
    test::run(staff().loadStaff());
    // B holds nothing and never saw the member: the document's copy comes in, but the backend keeps a
    // deleted id deleted, so it never reaches the register.
    syncHere();
    test::run(staff().loadStaff());
    EXPECT_TRUE(names().isEmpty()) << "the refused copy leaves the counter that took it";
    counterA->makeCurrent();
    syncHere();
    EXPECT_TRUE(names().isEmpty()) << "the counter that deleted it never takes it back";
    EXPECT_EQ(backend("count(*)", old.id), "0");
}

// A member restored after its delete reached the backend comes back under the id derived from
// it (the backend keeps the old id deleted), and on both counters it shows every mark and payment
// it had.
TEST_F(StaffRegisterSyncTest, AMemberRestoredAfterItsDeleteWasSentKeepsItsMarksAndPayments)
{
    if (!harness)
        GTEST_SKIP();
    const QString ali = add("Ali");
    StaffStorage& storage = StaffStorage::instance();
    ASSERT_TRUE(test::run(storage.saveAttendance(business, ali, QDate(2026, 3, 2), "present")));
    ASSERT_TRUE(test::run(storage.saveAttendance(business, ali, QDate(2026, 3, 3), "half")));
    StaffPaymentsNotifier& pay = staffPaymentsProvider(AppContext::current().scope());
    ASSERT_TRUE(test::run(pay.addPayment({.staff = *staff().record(ali),
                                            .type = "advance",
                                            .amount = Money::fromRupees(1500),
                                            .monthKey = "2026-03",
                                            .paymentDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0))})))
        << pay.lastError().toStdString();
    syncHere();
    openCounterB();
    syncHere();

    counterA->makeCurrent();
    ASSERT_TRUE(test::run(staff().deleteStaff(ali)));
    syncHere();
    ASSERT_EQ(backend("count(*)", ali), "0") << "the delete reached the backend";
    RecycleBinNotifier& bin = recycleBinProvider(AppContext::current().scope());
    ASSERT_TRUE(test::waitUntil([&bin] { return bin.state().loaded() && bin.state().items.size() == 1; }));
    const RecycleBinRestore back = test::run(bin.restoreItem(bin.state().items.first().id));
    ASSERT_TRUE(back.restored) << back.reason.toStdString();
    syncHere();

    const QString again = record_restore::restoredIdOf(ali);
    EXPECT_EQ(backend("name", again), "Ali");
    EXPECT_EQ(harness->sql("SELECT string_agg(staff_id, ',') FROM staff_payments WHERE business_id = '" + business + "'"), again);
    for (AppContext* counter : {counterA, counterB.get()}) {
        counter->makeCurrent();
        SCOPED_TRACE(counter == counterA ? "the counter that restored it" : "the other counter");
        syncHere();
        EXPECT_EQ(names(), QStringList{"Ali"});
        ASSERT_TRUE(staff().record(again));
        EXPECT_EQ(test::run(StaffStorage::instance().getAttendanceMapForStaffMonth(business, again, 2026, 3)),
                  (StaffMonthMarks{{"2026-03-02", "present"}, {"2026-03-03", "half"}}));
        EXPECT_TRUE(test::run(StaffStorage::instance().getAttendanceForBusinessMonth(business, 2026, 3)).value(ali).isEmpty())
            << "no day is counted under the old id too";
        StaffPaymentsNotifier& here = staffPaymentsProvider(AppContext::current().scope());
        test::run(here.loadPayments(true));
        ASSERT_TRUE(test::waitUntil([&here, &again] { return here.paymentsOf(again, std::nullopt).size() == 1; }));
        EXPECT_EQ(here.paymentsOf(again, std::nullopt).first().amount, Money::fromRupees(1500));
        EXPECT_TRUE(here.paymentsOf(ali, std::nullopt).isEmpty());
    }
}

// The last member deleted offline: once the counter is online again the staff document is written
// empty, so a counter with an empty register never takes the member back from it.
TEST_F(StaffRegisterSyncTest, AnEmptiedRegisterIsWrittenOnceTheCounterIsOnline)
{
    if (!harness)
        GTEST_SKIP();
    const QString ali = add("Ali");
    syncHere();
    ASSERT_TRUE(test::waitUntil([this] { return documentNames() == QStringList{"Ali"}; })) << documentNames().join(',').toStdString();

    // The only counter so far loses the connection, and finds it again.
    test::fakeConnectivity().set(false);
    ASSERT_TRUE(test::waitUntil([] { return !ConnectivityService::instance().isOnline(); }));
    ASSERT_TRUE(test::run(staff().deleteStaff(ali)));
    EXPECT_TRUE(names().isEmpty());
    test::fakeConnectivity().set(true);
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    EXPECT_TRUE(test::waitUntil([this] { return documentNames().isEmpty(); })) << documentNames().join(',').toStdString();
    syncHere();

    // A new counter holds no member: the document is all it could take one from.
    openCounterB();
    test::run(StaffStorage::instance().syncWithCloud(business));
    test::run(staff().loadStaff());
    EXPECT_TRUE(names().isEmpty()) << "nothing to take back from the document";
    EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM staff_accounts").toInt(), 0);
    syncHere();
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(storedNames().isEmpty());
}

} // namespace
} // namespace tv
