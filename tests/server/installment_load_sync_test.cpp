// The installment store's load against the real backend and the cloud mirror: a backend row
// without the customer's name shows the customer's current name, a plan only the mirror holds is
// stored as a pulled row, and a plan the mirror names deleted drops out, although its backend row,
// its local row, its device copy and a ledger receipt of it are all still there.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/customers/state/customer_notifier.h"
#include "features/installments/data/installment_backend_row.h"
#include "features/installments/services/installment_deleted_ids.h"
#include "features/installments/services/installment_mirror.h"
#include "features/installments/services/installment_schedule.h"
#include "features/installments/services/installment_storage.h"
#include "features/installments/state/installment_notifier.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

#include <QtCore/QJsonArray>
#include <QtCore/QUuid>

namespace tv {
namespace installment_load_sync_test {

InstallmentModel planOf(const QString& business, const QString& customer, const QString& name, const QString& item, const QDateTime& created)
{
    InstallmentModel p;
    p.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    p.businessId = business;
    p.customerId = customer;
    p.customerName = name;
    p.itemName = item;
    p.totalAmount = Money::fromRupees(3000);
    p.financedAmount = p.totalAmount;
    p.installmentCount = 3;
    p.amountPerInstallment = Money::fromRupees(1000);
    p.startDate = created;
    p.createdAt = created;
    p.schedule = installment_schedule::build(created, InstallmentModel::kMonthly, p.financedAmount, 3);
    p.nextDueDate = p.schedule.first().dueDate;
    return p;
}

class InstallmentLoadSyncTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("instload", "Plans");
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    static QStringList ids(const QList<InstallmentModel>& plans)
    {
        QStringList out;
        for (const InstallmentModel& p : plans)
            out << p.id;
        out.sort();
        return out;
    }
};

TEST_F(InstallmentLoadSyncTest, EveryLayerMeetsTheOthersAndNoneBringsADeletedPlanBack)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    const QString customer = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ahmed Khan", .phone = "03001234567", .id = customer})));
    pushHere();
    ASSERT_TRUE(test::waitUntil([&] { return customersProvider().state().loaded() && customersProvider().state().listOrEmpty().size() == 1; }));

    const QDateTime created = QDateTime::currentDateTime().addDays(-10);
    // On the backend only, its block still naming the customer as he was once called.
    const InstallmentModel pulled = planOf(business, customer, "Ahmed (old name)", "Fridge", created);
    // Deleted on another counter: still on the backend, here, in the device copy and the ledger.
    const InstallmentModel gone = planOf(business, customer, "Ahmed Khan", "Television", created.addSecs(60));
    // Known to the mirror alone.
    const InstallmentModel mirrored = planOf(business, customer, "Ahmed Khan", "Washing Machine", created.addSecs(120));
    for (const InstallmentModel& p : {pulled, gone})
        ASSERT_TRUE(test::run(BackendClient::instance().from("installments").insert(installmentBackendRow(p), false).execute()).ok());
    QVariantMap row = gone.toJson().toVariantMap();
    row.insert("_sync_status", "synced");
    QStringList marks;
    for (int i = 0; i < row.size(); ++i)
        marks << "?";
    db().run(("INSERT INTO installments (" + row.keys().join(", ") + ") VALUES (" + marks.join(", ") + ")").toUtf8(), row.values());
    db().run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, notes, transaction_date, _sync_status) "
             "VALUES (?, ?, ?, 1000, 'credit', 'payment_received', 'Installment received for Television (REC-000300)', ?, 'synced')",
             {QUuid::createUuid().toString(QUuid::WithoutBraces), business, customer, created.addDays(2).toString(Qt::ISODate)});
    test::run(InstallmentStorage::saveInstallments(business, {gone}));
    test::run(RetailCloudMirror::instance().saveDomain(
        business, InstallmentMirror::kPlansDomain,
        QJsonObject{{"items", QJsonArray{gone.toJson(), mirrored.toJson()}}, {"deleted_ids", QJsonArray{gone.id}}}));

    InstallmentNotifier& plans = installmentsProvider();
    test::run(plans.loadInstallments());
    ASSERT_TRUE(test::waitUntil([&] { return ids(plans.state().listOrEmpty()) == ids({pulled, mirrored}); }))
        << ids(plans.state().listOrEmpty()).join(", ").toStdString();
    EXPECT_EQ(plans.record(pulled.id)->customerName, QStringLiteral("Ahmed Khan")) << "the customer's current name, not the block's";
    EXPECT_EQ(db().scalar("SELECT count(*) FROM installments WHERE id = ?", {gone.id}).toInt(), 0) << "the deleted plan left the table";
    EXPECT_EQ(db().scalar("SELECT _sync_status FROM installments WHERE id = ?", {mirrored.id}).toString(), "synced");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _sync_queue WHERE record_id IN (?, ?, ?)", {gone.id, mirrored.id, pulled.id}).toInt(), 0)
        << "what the load stored as pulled queues nothing, and the deleted plan's receipt rebuilt nothing";
    EXPECT_TRUE(installment_deleted_ids::deletedIds(db(), business).contains(gone.id)) << "the mirror's deleted id is kept";
    EXPECT_TRUE(test::waitUntil([&] { return ids(test::run(InstallmentStorage::loadInstallments(business))) == ids({pulled, mirrored}); }));

    // A second load brings nothing back.
    test::run(plans.loadInstallments());
    EXPECT_EQ(ids(plans.state().listOrEmpty()), ids({pulled, mirrored}));
}

} // namespace installment_load_sync_test
} // namespace tv
