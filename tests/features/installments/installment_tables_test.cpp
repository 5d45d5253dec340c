// How the installment plans travel: every queued insert and update leaves as the backend's row
// with the data block of what it has no columns for (payment progress and paid slots included), a
// pulled row is stored in the local form with the customer's current name, and a pulled copy with
// less payment progress never takes this PC's progress away.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/remote_merge.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_payload.h"
#include "core/offline/table_description.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/notice_log.h"
#include "features/customers/state/customer_notifier.h"
#include "features/installments/data/installment_backend_row.h"
#include "features/installments/data/installment_tables.h"
#include "features/installments/services/installment_deleted_ids.h"
#include "features/installments/services/installment_schedule.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv::installment_tables_test {
namespace {

// Has the form of a UUID, unlike the "walk-in" used below, which leaves as null in the customer
// column.
const QString kCustomer = QStringLiteral("6f1c2b9e-3a4d-4e5f-8a7b-1c2d3e4f5a6b");

// The sums and dates belong together: 1000 down and 6000 financed make 7000, 3 installments of
// 2000 make 6000, and the next due date is one week after the start. The schedule is built from
// the same fields, so change them together or the paid counts below no longer fit.
InstallmentModel plan(const QString& business, const QString& id = QStringLiteral("plan-1"))
{
    InstallmentModel p;
    p.id = id;
    p.businessId = business;
    p.customerId = kCustomer;
    p.customerName = QStringLiteral("Ali");
    p.customerPhone = QStringLiteral("03001234567");
    p.itemName = QStringLiteral("Fridge");
    p.totalAmount = Money::fromRupees(7000);
    p.downPayment = Money::fromRupees(1000);
    p.financedAmount = Money::fromRupees(6000);
    p.installmentCount = 3;
    p.amountPerInstallment = Money::fromRupees(2000);
    p.frequency = InstallmentModel::kWeekly;
    p.reminderEnabled = true;
    p.notes = QStringLiteral("Deliver on Friday");
    p.startDate = QDateTime(QDate(2026, 1, 31), QTime(0, 0));
    p.nextDueDate = QDateTime(QDate(2026, 2, 7), QTime(0, 0));
    p.createdAt = QDateTime(QDate(2026, 1, 31), QTime(10, 30));
    p.schedule = installment_schedule::build(p.startDate, p.frequency, p.financedAmount, p.installmentCount);
    return p;
}

// The plan with `paid` installments received on 7 February.
InstallmentModel paid(InstallmentModel p, int paidItems)
{
    // One payment covers all the paid installments, so each of them carries the same receipt: with
    // two paid, slots 1 and 2 both have REC-2.
    const installment_schedule::PaymentSpread spread =
        installment_schedule::spread(p.schedule, Money::fromRupees(2000) * paidItems, QDateTime(QDate(2026, 2, 7), QTime(11, 0)), "cash",
                                     QStringLiteral("REC-%1").arg(paidItems), std::nullopt);
    // The amount given here is added to what the plan had already been paid, not put in its place.
    // The partly paid plan below shows it: 2000 and then 500 give 2500.
    return installment_schedule::withProgress(std::move(p), spread.schedule, Money::fromRupees(2000) * paidItems);
}

// Reads the JSON between the two marks in the notes; 12 is the length of the opening mark. Text
// that is no JSON object gives an empty object, so the checks on its values then fail instead of
// crashing.
QJsonObject block(const QJsonObject& row)
{
    const QString notes = row.value("notes").toString();
    const qsizetype start = notes.indexOf("__INST_DATA:") + 12;
    const qsizetype end = notes.indexOf(":END_DATA__");
    return QJsonDocument::fromJson(notes.mid(start, end - start).toUtf8()).object();
}

class InstallmentTablesTest : public test::AppTest {
protected:
    // The base set-up comes first because the rest uses the app it makes. The tables are
    // registered before any payload is cleaned or row pulled, since the backend form of a plan
    // comes from that registration. The business id is read from the app, so the rows belong to
    // the shop it has open.
    void SetUp() override
    {
        AppTest::SetUp();
        registerInstallmentTables();
        DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
    }
    // The app's own database connection, so the tests see the very rows that the repository and
    // the merge have written.
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    // The local row a plan is queued with: its toJson columns, as the store writes them.
    QVariantMap localRow(const InstallmentModel& p) { return p.toJson().toVariantMap(); }
    MergeOutcome pull(const QJsonArray& rows)
    {
        // A pull in two steps: the backend rows are first turned into the local form, then merged
        // into the table. The second step is where a row can be refused, or combined with the
        // stored one and queued again.
        return mergeRemoteRows(db(), remoteRowsFor(context(), TableSpecs::of("installments"), rows, business, false));
    }
    // Restricted to the installments table, since other tables share the queue. Sorted by the
    // queue's id, so entries come in a fixed order.
    QList<QVariantMap> queued(const QString& id)
    {
        return db().query("SELECT operation, payload FROM _sync_queue WHERE table_name = 'installments' AND record_id = ? ORDER BY id", {id});
    }
    // Reads the row straight from the table and not through a cached list, so it shows what a
    // merge really stored. Empty when there is no such plan.
    std::optional<InstallmentModel> stored(const QString& id)
    {
        const QList<QVariantMap> rows = db().query("SELECT * FROM installments WHERE id = ?", {id}, {"reminder_enabled"});
        if (rows.isEmpty())
            return std::nullopt;
        QJsonObject json = QJsonObject::fromVariantMap(rows.first());
        // The two columns with a leading underscore belong to the syncing and are no fields of the
        // plan, so they go before the model is read.
        json.remove("_sync_status");
        json.remove("_local_updated_at");
        return InstallmentModel::fromJson(json);
    }
    QString business;
};

TEST_F(InstallmentTablesTest, QueuedInsertsAndUpdatesLeaveAsTheBackendRowWithTheirProgressInTheBlock)
{
    struct Case {
        const char* name;
        InstallmentModel plan;
        PayloadPurpose purpose;
        int paidCount;
        double paidAmount;
        QList<int> paidSlots;
    };
    // Three things left out at once: a customer id that is not the shop's kind, no next due date
    // and no plain notes. The row must still be complete, with the data block standing alone in
    // the notes.
    InstallmentModel nameless = plan(business);
    nameless.customerId = QStringLiteral("walk-in");
    nameless.nextDueDate.reset();
    nameless.notes.reset();
    // The first 2000 fills slot 1, and the further 500 only begins slot 2. So the count stays 1
    // and the amount is 2500, while paid_slots names both 1 and 2: a slot is sent as soon as it
    // has received something.
    InstallmentModel partly = paid(plan(business), 1);
    partly = installment_schedule::withProgress(
        partly, installment_schedule::spread(partly.schedule, Money::fromRupees(500), QDateTime(QDate(2026, 2, 8), QTime(9, 0)), "bank", "REC-9", std::nullopt).schedule,
        Money::fromRupees(500));
    const QList<Case> cases{
        {"a new plan", plan(business), PayloadPurpose::insert, 0, 0, {}},
        {"one paid, queued as an insert", paid(plan(business), 1), PayloadPurpose::insert, 1, 2000, {1}},
        {"two paid, an update", paid(plan(business), 2), PayloadPurpose::update, 2, 4000, {1, 2}},
        {"one and a part paid, an update", partly, PayloadPurpose::update, 1, 2500, {1, 2}},
        {"completed", paid(plan(business), 3), PayloadPurpose::update, 3, 6000, {1, 2, 3}},
        {"no customer of this shop, nothing due", nameless, PayloadPurpose::insert, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject local = QJsonObject::fromVariantMap(localRow(c.plan));
        // Both start from the same local row, as an entry waiting in the queue does; the insert
        // alone carries the id among its columns.
        const QJsonObject sent = c.purpose == PayloadPurpose::insert ? sync_payload::cleanForInsert("installments", local)
                                                                     : sync_payload::cleanForUpdate("installments", local);
        // The full list is compared, so a local column such as customer_name or schedule_json
        // slipping into the row fails here. What the backend has no column for must be looked for
        // in the block instead.
        QStringList want{"business_id", "customer_id", "total_amount", "installment_count", "amount_per_installment", "start_date",
                         "reminder_enabled", "notes", "status", "created_at"};
        if (c.purpose == PayloadPurpose::insert)
            want << "id";
        // A plan with nothing due leaves the column out, whereas an unknown customer is sent as an
        // explicit null.
        if (c.plan.nextDueDate)
            want << "next_due_date";
        want.sort();
        QStringList keys = sent.keys();
        keys.sort();
        EXPECT_EQ(keys, want);
        EXPECT_EQ(sent.value("customer_id"), c.plan.customerId == kCustomer ? QJsonValue(kCustomer) : QJsonValue(QJsonValue::Null));
        EXPECT_EQ(sent.value("start_date"), "2026-01-31");
        // Ten characters means the date alone, as in 2026-02-07, without the time the local row
        // carries.
        if (c.plan.nextDueDate)
            EXPECT_EQ(sent.value("next_due_date").toString().size(), 10);
        EXPECT_EQ(sent.value("total_amount").toDouble(), 7000);
        EXPECT_EQ(sent.value("status"), c.plan.status);
        const QJsonObject data = block(sent);
        // Progress travels in the block for inserts too. A plan paid before its insert was sent
        // would otherwise reach the backend as unpaid.
        EXPECT_EQ(data.value("paid_count").toInt(), c.paidCount);
        EXPECT_DOUBLE_EQ(data.value("paid_amount").toDouble(), c.paidAmount);
        EXPECT_EQ(data.value("frequency"), "weekly");
        EXPECT_EQ(data.value("item_name"), "Fridge");
        EXPECT_DOUBLE_EQ(data.value("down_payment").toDouble(), 1000);
        QList<int> numbers;
        for (const QJsonValue& s : data.value("paid_slots").toArray())
            numbers << s.toObject().value("n").toInt();
        EXPECT_EQ(numbers, c.paidSlots);
        // With plain notes the text comes first and the block starts on the next line; without
        // them the notes must not begin that way. One comparison covers both cases.
        EXPECT_EQ(sent.value("notes").toString().startsWith("Deliver on Friday\n__INST_DATA:"), c.plan.notes.has_value());
    }
}

TEST_F(InstallmentTablesTest, AnUpdateOfSomeColumnsSendsOnlyTheBackendsOwnAndNeverPlainNotes)
{
    notice_log::clear();
    // Of the five columns two are left. The progress and the schedule have no column of their own,
    // and plain notes would overwrite the block that the backend keeps in the same field. The due
    // date is also cut to its day.
    const QJsonObject sent = sync_payload::cleanForUpdate(
        "installments", {{"status", "completed"}, {"paid_count", 3}, {"schedule_json", "[]"}, {"notes", "plain"}, {"next_due_date", "2026-03-07T00:00:00.000"}});
    EXPECT_EQ(sent, (QJsonObject{{"status", "completed"}, {"next_due_date", "2026-03-07"}}));
    EXPECT_EQ(notice_log::withPrefix("Installment partial update notice: ").size(), 1) << "its progress does not reach the backend";
}

TEST_F(InstallmentTablesTest, APulledRowIsStoredInTheLocalFormWithTheCustomersCurrentName)
{
    // Stored as "Ali Raza" while the plan's block says "Ali", so the name that comes out tells
    // which source was used.
    test::run(context().service<OfflineRepository>().bulkUpsertFromRemote(
        "customers", {QVariantMap{{"id", kCustomer}, {"business_id", business}, {"name", "Ali Raza"}, {"phone_number", "03001234567"}}}, business));
    // The pull takes the name from the loaded customer list, so the list has to be filled before
    // the rows are merged.
    test::run(customersProvider(context().scope()).loadCustomers());
    QJsonObject row = installmentBackendRow(paid(plan(business), 2));
    EXPECT_FALSE(row.contains("customer_name")) << "the backend has no such column";
    QJsonObject other = installmentBackendRow(paid(plan(business, "plan-2"), 1));
    // Without a customer id there is nobody to look up, and the name saved in the block has to
    // serve.
    other.insert("customer_id", QJsonValue::Null);
    ASSERT_EQ(pull({row, other}).stored, 2);

    const std::optional<InstallmentModel> got = stored("plan-1");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->customerName, "Ali Raza") << "the list's name, not the block's";
    EXPECT_EQ(got->notes, "Deliver on Friday") << "the plain notes, the block read out";
    EXPECT_EQ(got->paidCount, 2);
    EXPECT_EQ(got->paidAmount, Money::fromRupees(4000));
    EXPECT_EQ(got->frequency, "weekly");
    EXPECT_EQ(got->downPayment, Money::fromRupees(1000));
    // The row has no column for the schedule, yet all three items are back, with the two paid ones
    // marked and the last one open.
    ASSERT_EQ(got->schedule.size(), 3);
    EXPECT_TRUE(got->schedule.at(1).isPaid);
    // Index 1 is the second item; its receipt is REC-2 because one payment covered both items.
    EXPECT_EQ(got->schedule.at(1).receiptNumber, "REC-2");
    EXPECT_FALSE(got->schedule.at(2).isPaid);
    EXPECT_EQ(db().scalar("SELECT customer_name FROM installments WHERE id = 'plan-2'").toString(), "Ali") << "no customer: the block's name";
    EXPECT_TRUE(queued("plan-1").isEmpty()) << "nothing to send back";
}

TEST_F(InstallmentTablesTest, APulledCopyWithLessProgressKeepsTheStoredProgressAndIsQueuedAgain)
{
    // This PC holds two payments, in step with the backend as far as it knows.
    test::run(context().service<OfflineRepository>().bulkUpsertFromRemote("installments", {localRow(paid(plan(business), 2))}, business));
    // One payment behind the stored plan, but with a guarantor the stored plan lacks, so the merge
    // has something to take from each side.
    InstallmentModel behind = paid(plan(business), 1);
    behind.guarantorName = QStringLiteral("Bilal");
    ASSERT_EQ(pull({installmentBackendRow(behind)}).stored, 1);

    const std::optional<InstallmentModel> got = stored("plan-1");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->paidCount, 2);
    EXPECT_EQ(got->paidAmount, Money::fromRupees(4000));
    EXPECT_TRUE(got->schedule.at(1).isPaid);
    EXPECT_EQ(got->guarantorName, "Bilal") << "what only the pulled copy had";
    // The kept progress is now ahead of the backend, so the row must be marked and queued;
    // otherwise the backend would stay at one payment.
    EXPECT_EQ(db().scalar("SELECT _sync_status FROM installments WHERE id = 'plan-1'").toString(), "pending_update");
    const QList<QVariantMap> waiting = queued("plan-1");
    ASSERT_EQ(waiting.size(), 1);
    EXPECT_EQ(waiting.first().value("operation").toString(), "update");
    // The queue holds the local form, so it is cleaned as it would be for sending, and the block
    // is read from that. Two paid, against the one that was pulled.
    const QJsonObject sent =
        sync_payload::cleanForUpdate("installments", QJsonDocument::fromJson(waiting.first().value("payload").toString().toUtf8()).object());
    EXPECT_EQ(block(sent).value("paid_count").toInt(), 2) << "the backend gets the further copy";

    // A copy as far as the stored one replaces it as usual.
    db().exec("UPDATE installments SET _sync_status = 'synced'");
    // Puts the plan back in step with an empty queue, as if the update had been sent. An entry
    // found at the end can then only come from the next pull.
    db().exec("DELETE FROM _sync_queue");
    // Three paid against the two stored, 6000 against 4000, so there is no local progress to
    // protect and the pulled row is taken whole, with nothing queued.
    InstallmentModel ahead = paid(plan(business), 3);
    ASSERT_EQ(pull({installmentBackendRow(ahead)}).stored, 1);
    EXPECT_EQ(stored("plan-1")->status, InstallmentModel::kCompleted);
    EXPECT_TRUE(queued("plan-1").isEmpty());
}

TEST_F(InstallmentTablesTest, APulledPlanKeptAsDeletedIsNotStored)
{
    SqliteConnection& c = db();
    // The id is kept before the pull, as when a plan was deleted here while the backend still has
    // its row.
    installment_deleted_ids::keepDeletedIds(c, business, {"plan-1"});
    // Both plans come in one pull, so the second shows that only the kept id is held back and the
    // rest of the batch is still stored.
    pull({installmentBackendRow(plan(business)), installmentBackendRow(plan(business, "plan-2"))});
    EXPECT_FALSE(stored("plan-1"));
    EXPECT_TRUE(stored("plan-2"));
}

} // namespace
} // namespace tv::installment_tables_test
