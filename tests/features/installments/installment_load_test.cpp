// The installment store's load on a real local database: the table's plans read on the worker (one
// unreadable row skipped, the rest shown), the device copy met by the progress rule, the ledger's
// installment receipts rebuilding a plan that lost its progress (written as a queued change), and
// a load with nothing stored ending with an empty list.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "features/installments/services/installment_deleted_ids.h"
#include "features/installments/services/installment_schedule.h"
#include "features/installments/services/installment_storage.h"
#include "features/installments/state/installment_load_steps.h"
#include "features/installments/state/installment_notifier.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>

namespace tv {
namespace installment_load_test {

namespace il = installment_load;

QDateTime local(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// A monthly plan of `count` installments of 1,000 rupees each, nothing paid.
InstallmentModel planOf(const QString& id, const QString& business, const QDateTime& created, int count = 3)
{
    InstallmentModel p;
    p.id = id;
    p.businessId = business;
    p.customerId = QStringLiteral("7b0e9a52-3d1f-4c1e-9d3e-5a1b2c3d4e5f");
    p.customerName = QStringLiteral("Ahmed");
    p.itemName = QStringLiteral("Fridge");
    p.financedAmount = Money::fromRupees(1000 * count);
    p.totalAmount = p.financedAmount;
    p.installmentCount = count;
    p.amountPerInstallment = Money::fromRupees(1000);
    p.startDate = created;
    p.createdAt = created;
    p.schedule = installment_schedule::build(created, InstallmentModel::kMonthly, p.financedAmount, count);
    p.nextDueDate = p.schedule.first().dueDate;
    return p;
}

InstallmentModel paid(InstallmentModel p, int items)
{
    const installment_schedule::PaymentSpread spread =
        installment_schedule::spread(p.schedule, Money::fromRupees(1000 * items), p.createdAt.addDays(1), QStringLiteral("cash"), QStringLiteral("REC-1"), std::nullopt);
    return installment_schedule::withProgress(p, spread.schedule, Money::fromRupees(1000 * items));
}

QStringList idsOf(const QList<InstallmentModel>& plans)
{
    QStringList out;
    for (const InstallmentModel& p : plans)
        out << p.id;
    return out;
}

TEST(InstallmentLoadStepsTest, TheTableIsTheRecordAndTheFurtherCopyWins)
{
    const QString shop = QStringLiteral("shop");
    const InstallmentModel a = planOf("a", shop, local(2025, 3, 1));
    const InstallmentModel b = planOf("b", shop, local(2025, 3, 2));
    // Another counter marked b completed; the device's copy is from before and knows a phone.
    InstallmentModel completed = b;
    completed.status = InstallmentModel::kCompleted;
    InstallmentModel tiedCopy = b;
    tiedCopy.customerPhone = QStringLiteral("03001234567");
    const QList<InstallmentModel> table{paid(a, 1), completed};
    // The device's copy of a is behind the table, its copy of b ties, and its c is a plan the
    // table no longer holds.
    const QList<InstallmentModel> joined = il::joinedWithDeviceCopy(table, {a, tiedCopy, planOf("c", shop, local(2025, 3, 3))});
    ASSERT_EQ(idsOf(joined), (QStringList{"a", "b"}));
    EXPECT_EQ(joined.at(0).paidAmount, Money::fromRupees(1000)) << "the table's further copy wins";
    EXPECT_EQ(joined.at(1).status, InstallmentModel::kCompleted) << "ties keep the table's copy: the device's is the older";
    EXPECT_EQ(joined.at(1).customerPhone, QStringLiteral("03001234567")) << "what the table's lacks comes from the device's";
    EXPECT_EQ(il::joinedWithDeviceCopy({b}, {paid(b, 1)}).first().paidAmount, Money::fromRupees(1000)) << "a further device copy wins";

    EXPECT_EQ(idsOf(il::newestFirst({a, planOf("c", shop, local(2025, 3, 3)), b})), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(idsOf(il::withoutDeleted({a, b}, {"a"})), QStringList{"b"});

    // The mirror: a further copy of a, b as stored, a new plan d and a deleted plan e.
    const il::MirrorMerge merged = il::mergedWithMirror(table, {paid(a, 2), b, planOf("d", shop, local(2025, 3, 4)), planOf("e", shop, local(2025, 3, 5))}, {"e"});
    ASSERT_EQ(idsOf(merged.further), QStringList{"a"});
    EXPECT_EQ(merged.further.first().paidAmount, Money::fromRupees(2000));
    EXPECT_EQ(idsOf(merged.missing), QStringList{"d"}) << "a deleted plan is never brought back";
}

class InstallmentLoadTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    // The plan as a synced row of the table, as a pull stores it.
    void store(const InstallmentModel& plan)
    {
        QVariantMap row = plan.toJson().toVariantMap();
        row.insert("_sync_status", "synced");
        storeRow(row);
    }
    void storeRow(const QVariantMap& row)
    {
        QStringList marks;
        QVariantList binds;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            marks << "?";
            binds << it.value();
        }
        db().run(("INSERT INTO installments (" + row.keys().join(", ") + ") VALUES (" + marks.join(", ") + ")").toUtf8(), binds);
    }
    void receipt(const QDateTime& at, const QString& notes, Money amount = Money::fromRupees(1000))
    {
        db().run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, notes, transaction_date, _sync_status) "
                 "VALUES (?, ?, ?, ?, 'credit', 'payment_received', ?, ?, 'synced')",
                 {QUuid::createUuid().toString(QUuid::WithoutBraces), business, "7b0e9a52-3d1f-4c1e-9d3e-5a1b2c3d4e5f", amount.toDouble(), notes,
                  at.toString(Qt::ISODate)});
    }
    InstallmentNotifier& plans()
    {
        auto& s = installmentsProvider(context().scope());
        EXPECT_TRUE(test::waitUntil([&s] { return s.state().loaded(); }));
        return s;
    }
    QStringList queued(const QString& id)
    {
        QStringList out;
        for (const QVariantMap& r : db().query("SELECT operation FROM _sync_queue WHERE table_name = 'installments' AND record_id = ? ORDER BY id", {id}))
            out << r.value("operation").toString();
        return out;
    }

    QString business;
};

TEST_F(InstallmentLoadTest, OneUnreadableRowIsSkippedAndTheRestLoadNewestFirst)
{
    store(planOf("older", business, local(2025, 1, 5)));
    store(paid(planOf("newer", business, local(2025, 2, 5)), 2));
    store(planOf("elsewhere", "another-shop", local(2025, 2, 6)));
    // A row without an id cannot be read.
    QVariantMap broken = planOf("broken", business, local(2025, 1, 20)).toJson().toVariantMap();
    broken.insert("id", QVariant());
    storeRow(broken);

    const QList<InstallmentModel> list = plans().state().listOrEmpty();
    EXPECT_EQ(idsOf(list), (QStringList{"newer", "older"}));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.first().paidAmount, Money::fromRupees(2000));
    EXPECT_EQ(list.first().paidCount, 2);
}

// A plan marked completed on another counter reaches this one's table by the pull, which reloads
// the list: the device copy, older and as far paid, neither hides it nor keeps its old state.
TEST_F(InstallmentLoadTest, AStatusChangedElsewhereShowsOverTheOlderDeviceCopy)
{
    const InstallmentModel active = paid(planOf("p", business, local(2025, 3, 1)), 1);
    test::run(InstallmentStorage::saveInstallments(business, {active}));
    InstallmentModel completed = active;
    completed.status = InstallmentModel::kCompleted;
    store(completed);
    test::run(plans().loadInstallments());
    ASSERT_TRUE(plans().record("p"));
    EXPECT_EQ(plans().record("p")->status, InstallmentModel::kCompleted);
    ASSERT_TRUE(test::waitUntil([&] {
        const QList<InstallmentModel> copy = test::run(InstallmentStorage::loadInstallments(business));
        return copy.size() == 1 && copy.first().status == InstallmentModel::kCompleted;
    })) << "the device copy follows the table";
}

// The load writes back a copy it merged (the ledger's rebuild, the mirror's further copy) only
// over the row it read: a payment, a status or a delete stored while it read stays.
TEST_F(InstallmentLoadTest, ACopyTheLoadWritesBackNeverTakesBackAChangeStoredMeanwhile)
{
    OfflineRepository& repo = context().service<OfflineRepository>();
    enum class Meanwhile { nothing, payment, completed, deleted };
    for (const Meanwhile meanwhile : {Meanwhile::nothing, Meanwhile::payment, Meanwhile::completed, Meanwhile::deleted}) {
        SCOPED_TRACE(int(meanwhile));
        const QString id = QStringLiteral("p%1").arg(int(meanwhile));
        const InstallmentModel read = planOf(id, business, local(2025, 3, 1));
        store(read);
        const il::ReadStamps stamps = il::stampsOf({read}, {read});
        switch (meanwhile) {
        case Meanwhile::nothing: break;
        case Meanwhile::payment: ASSERT_TRUE(test::run(repo.updateLocal("installments", id, {{"paid_amount", 1000.0}, {"paid_count", 1}}))); break;
        case Meanwhile::completed: ASSERT_TRUE(test::run(repo.updateLocal("installments", id, {{"status", "completed"}}))); break;
        case Meanwhile::deleted: ASSERT_TRUE(test::run(repo.deleteLocal("installments", id))); break;
        }
        const QStringList before = queued(id);
        const InstallmentModel rebuilt = paid(read, 2);
        const bool stored = test::run(repo.store(il::copyWrites("installments", {rebuilt}, stamps)));
        EXPECT_EQ(stored, meanwhile == Meanwhile::nothing);
        const QVariantMap row = db().query("SELECT paid_amount, status, _sync_status FROM installments WHERE id = ?", {id}).first();
        const double expected[] = {2000.0, 1000.0, 0.0, 0.0};
        EXPECT_EQ(row.value("paid_amount").toDouble(), expected[int(meanwhile)]);
        if (meanwhile == Meanwhile::nothing)
            EXPECT_EQ(queued(id), QStringList{"update"}) << "written with its queued change";
        else
            EXPECT_EQ(queued(id), before) << "nothing of the copy queued";
        if (meanwhile == Meanwhile::completed)
            EXPECT_EQ(row.value("status").toString(), "completed");
        if (meanwhile == Meanwhile::deleted)
            EXPECT_EQ(row.value("_sync_status").toString(), "pending_delete") << "the delete stands";
    }
    EXPECT_FALSE(test::run(repo.store(il::copyWrites("installments", {planOf("unread", business, local(2025, 3, 1))}, {}))))
        << "a row the load never read is not written over";
}

TEST_F(InstallmentLoadTest, NothingStoredEndsWithAnEmptyList)
{
    InstallmentNotifier& s = plans();
    EXPECT_TRUE(s.state().loaded());
    EXPECT_TRUE(s.state().listOrEmpty().isEmpty());
    // The app reset empties the store and loads it again.
    store(planOf("later", business, local(2025, 4, 1)));
    s.resetState();
    EXPECT_TRUE(s.state().isLoading());
    test::run(s.loadInstallments());
    EXPECT_EQ(idsOf(s.state().listOrEmpty()), QStringList{"later"});
}

TEST_F(InstallmentLoadTest, TheLedgerRebuildsAPlanThatLostItsPayments)
{
    const QDateTime created = local(2025, 5, 10, 12, 0);
    store(planOf("fridge", business, created));
    // A plan with progress of its own is left as it is.
    store(paid(planOf("paid", business, created.addSecs(60)), 1));
    receipt(created.addSecs(-180), "Installment received for Fridge (REC-000100)");
    receipt(created.addSecs(-60), "Installment received for Fridge (REC-000101)");
    receipt(created.addDays(30), "Installment received for Fridge (REC-000102)");
    receipt(created.addDays(31), "Opening balance for Fridge");
    db().run("DELETE FROM _sync_queue");

    InstallmentNotifier& s = installmentsProvider(context().scope());
    ASSERT_TRUE(test::waitUntil([&s] {
        const std::optional<InstallmentModel> p = s.record("fridge");
        return s.state().loaded() && p && p->paidCount == 2;
    }));
    const InstallmentModel p = *s.record("fridge");
    EXPECT_EQ(p.paidAmount, Money::fromRupees(2000)) << "three minutes before creation is not counted, one minute is";
    ASSERT_EQ(p.schedule.size(), 3);
    EXPECT_TRUE(p.schedule.at(0).isPaid);
    EXPECT_TRUE(p.schedule.at(1).isPaid);
    EXPECT_FALSE(p.schedule.at(2).isPaid);
    EXPECT_EQ(p.schedule.at(0).receiptNumber, QStringLiteral("REC-000101"));
    EXPECT_EQ(p.schedule.at(1).receiptNumber, QStringLiteral("REC-000102"));
    EXPECT_EQ(s.record("paid")->paidAmount, Money::fromRupees(1000));
    // The rebuilt progress is stored and goes out as a queued change; the other plan queues nothing.
    EXPECT_EQ(db().scalar("SELECT paid_count FROM installments WHERE id = 'fridge'").toInt(), 2);
    EXPECT_EQ(queued("fridge"), QStringList{"update"});
    EXPECT_TRUE(queued("paid").isEmpty());
}

TEST_F(InstallmentLoadTest, ADeletedPlanStaysOutWhateverStillHoldsIt)
{
    const QDateTime created = local(2025, 6, 1, 9, 0);
    // Deleted here: its id is kept, while its row, the device copy and the ledger's receipts of
    // it are all still there.
    store(planOf("gone", business, created));
    store(planOf("kept", business, created.addDays(1)));
    receipt(created.addDays(2), "Installment received for Fridge (REC-000200)");
    test::run(InstallmentStorage::saveInstallments(business, {planOf("gone", business, created), planOf("kept", business, created.addDays(1))}));
    ASSERT_TRUE(test::run(context().service<OfflineRepository>().store(installment_deleted_ids::deletedIdWrites(business, "gone"))));

    InstallmentNotifier& s = plans();
    EXPECT_EQ(idsOf(s.state().listOrEmpty()), QStringList{"kept"});
    EXPECT_TRUE(queued("gone").isEmpty()) << "the ledger rebuild wrote nothing for a deleted plan";
    // The device copy follows the list; a restart still leaves the plan out.
    EXPECT_TRUE(test::waitUntil([&] { return idsOf(test::run(InstallmentStorage::loadInstallments(business))) == QStringList{"kept"}; }));
    restartApp();
    InstallmentNotifier& again = installmentsProvider(context().scope());
    ASSERT_TRUE(test::waitUntil([&again] { return again.state().loaded(); }));
    EXPECT_EQ(idsOf(again.state().listOrEmpty()), QStringList{"kept"});
}

TEST_F(InstallmentLoadTest, ManyPlansLoadAsEachRowReadsAlone)
{
    // More plans than one batch of schedules, read on two threads: each plan as its row reads on
    // its own, newest first. Among them a backend row (no schedule, its paid slots in the notes)
    // and rows whose schedule texts the quick reader leaves to the parser or finds unreadable.
    const QDateTime first = local(2024, 3, 1, 9, 0);
    for (int i = 0; i < 300; ++i)
        store(paid(planOf(QStringLiteral("plan-%1").arg(i, 3, 10, QLatin1Char('0')), business, first.addSecs(3600 * i), 4), i % 5));
    InstallmentModel pulled = paid(planOf("pulled", business, first.addSecs(-60), 4), 2);
    QVariantMap pulledRow = pulled.toJson().toVariantMap();
    pulledRow.insert("schedule_json", QVariant());
    pulledRow.insert("notes", InstallmentModel::encodeEmbeddedNotes(pulled));
    pulledRow.insert("_sync_status", "synced");
    storeRow(pulledRow);
    QVariantMap escaped = planOf("escaped", business, first.addSecs(-120)).toJson().toVariantMap();
    escaped.insert("schedule_json", escaped.value("schedule_json").toString().replace("null", "\"Rs. 1,000 \\u00e9\""));
    escaped.insert("_sync_status", "synced");
    storeRow(escaped);
    QVariantMap unreadable = planOf("unreadable", business, first.addSecs(-180)).toJson().toVariantMap();
    unreadable.insert("schedule_json", QStringLiteral("[{\"installment_number\": \"one\"}]"));
    unreadable.insert("_sync_status", "synced");
    storeRow(unreadable);

    QList<InstallmentModel> expected;
    for (const QVariantMap& row : db().query("SELECT * FROM installments WHERE business_id = ? ORDER BY created_at DESC", {business}))
        expected.append(*InstallmentModel::fromJson(QJsonObject::fromVariantMap(row)));
    ASSERT_EQ(expected.size(), 303);
    EXPECT_EQ(expected.at(301).schedule.size(), 3) << "the parser reads the text with an escape";
    EXPECT_TRUE(expected.at(302).schedule.isEmpty());
    EXPECT_EQ(expected.at(300).schedule.size(), 4) << "the backend row's schedule is built from its slots";

    const QList<InstallmentModel> list = plans().state().listOrEmpty();
    ASSERT_EQ(idsOf(list), idsOf(expected));
    for (qsizetype i = 0; i < list.size(); ++i)
        EXPECT_EQ(list.at(i).toJson(), expected.at(i).toJson()) << list.at(i).id.toStdString();
}

TEST_F(InstallmentLoadTest, TheDeviceCopyMeetsTheTableReadBesideItBeforeTheLedgerRebuild)
{
    // The table lost the fridge's payments, the device copy (in the preference file, so it is
    // parsed while the table is read) still holds them, and the ledger holds its receipts: the
    // copy with more progress wins, so the rebuild leaves the plan alone.
    const QDateTime created = local(2025, 5, 10, 12, 0);
    store(planOf("fridge", business, created));
    store(planOf("stove", business, created.addSecs(60)));
    receipt(created.addSecs(60), "Installment received for Fridge (REC-000100)");
    db().run("DELETE FROM _sync_queue");
    test::run(InstallmentStorage::saveInstallments(business, {paid(planOf("fridge", business, created), 2)}));
    InstallmentStorage::flush();
    InstallmentStorage::clearMemoryCaches();

    // The copy paints first; the table's list follows.
    InstallmentNotifier& s = installmentsProvider(context().scope());
    ASSERT_TRUE(test::waitUntil([&s] { return s.state().listOrEmpty().size() == 2; }));
    ASSERT_EQ(idsOf(s.state().listOrEmpty()), (QStringList{"stove", "fridge"}));
    EXPECT_EQ(s.record("fridge")->paidAmount, Money::fromRupees(2000));
    EXPECT_EQ(s.record("fridge")->paidCount, 2);
    EXPECT_TRUE(queued("fridge").isEmpty()) << "the rebuild saw the device's copy";
    // The stove, with no progress anywhere, was rebuilt from the receipt.
    EXPECT_EQ(s.record("stove")->paidAmount, Money::fromRupees(1000));
}

} // namespace installment_load_test
} // namespace tv
