// Installment plans reach the real backend only through the queue: the row it takes carries the
// plan's payment progress in its notes' data block, on the insert and on every later update, and
// another counter's pull rebuilds the whole plan from it; a pull that is behind this counter's
// progress never takes it away, and the further copy goes back to the backend.
#include "core/backend/backend_client.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "features/installments/services/installment_schedule.h"
#include "support/two_counter_test.h"

#include <QtCore/QJsonDocument>

namespace tv::installment_tables_sync_test {
namespace {

// Drives one installment plan through a queued insert, a queued update and a pull on a second
// counter, checking the stored form at both ends. The plan built by the fixture goes into the
// local table through the offline repository, a push carries it to the backend, and the helpers
// then read it back, either as the data block inside the backend row's notes or as a model rebuilt
// from the local row. The steps share one plan id and build on each other, so their order matters:
// the second counter's checks rest on the progress the first one pushed.
class InstallmentTablesSyncTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        // Without a harness nothing is opened here, and the test body checks the same pointer
        // again before it touches the shop or the engine.
        if (!harness)
            return;
        openShop("inst-sync", "Kistain Wala");
        SyncEngine::instance().initialize();
    }
    // Looked up on each call, not kept, so after the switch to counter B the same helper reads B's
    // database.
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    // Builds the same plan with the first paidItems installments paid. 7000 less 1000 down leaves
    // 6000 in three slots of 2000, so plan(2) pays 4000 and fills two slots, while plan(0) pays
    // nothing.
    InstallmentModel plan(int paidItems) const
    {
        InstallmentModel p;
        p.id = planId;
        p.businessId = business;
        p.customerName = QStringLiteral("Walk-in Ali");
        p.itemName = QStringLiteral("Washing machine");
        p.totalAmount = Money::fromRupees(7000);
        p.downPayment = Money::fromRupees(1000);
        p.financedAmount = Money::fromRupees(6000);
        p.installmentCount = 3;
        p.amountPerInstallment = Money::fromRupees(2000);
        p.frequency = InstallmentModel::kBiWeekly;
        p.startDate = QDateTime(QDate(2026, 1, 31), QTime(0, 0));
        // Two weeks after the 31 January start, matching the bi-weekly frequency.
        p.nextDueDate = QDateTime(QDate(2026, 2, 14), QTime(0, 0));
        p.createdAt = QDateTime(QDate(2026, 1, 31), QTime(10, 0));
        p.schedule = installment_schedule::build(p.startDate, p.frequency, p.financedAmount, p.installmentCount);
        const Money paid = Money::fromRupees(2000) * paidItems;
        const auto spread = installment_schedule::spread(p.schedule, paid, QDateTime(QDate(2026, 2, 14), QTime(12, 0)), "cash", "REC-1", std::nullopt);
        return installment_schedule::withProgress(std::move(p), spread.schedule, paid);
    }
    QJsonObject backendBlock()
    {
        const auto rows = test::run(BackendClient::instance().from("installments").select("*").eq("id", planId).execute());
        EXPECT_TRUE(rows.ok()) << rows.errorText().toStdString();
        // A failed or empty read gives an empty object, so the caller's value checks fail instead
        // of the test crashing on first().
        if (!rows.ok() || rows.value->isEmpty())
            return {};
        const QString notes = rows.value->first().toObject().value("notes").toString();
        // The marker is 12 characters long, so start lands on the JSON's opening brace and the
        // length runs up to the end marker.
        const qsizetype start = notes.indexOf("__INST_DATA:") + 12;
        return QJsonDocument::fromJson(notes.mid(start, notes.indexOf(":END_DATA__") - start).toUtf8()).object();
    }
    // Empty until the row exists, which lets the test poll it while waiting for a pull.
    std::optional<InstallmentModel> storedHere()
    {
        const QList<QVariantMap> rows = db().query("SELECT * FROM installments WHERE id = ?", {planId}, {"reminder_enabled"});
        if (rows.isEmpty())
            return std::nullopt;
        QJsonObject json = QJsonObject::fromVariantMap(rows.first());
        // These two columns belong to the local table's sync bookkeeping, not to the plan, so they
        // go before the model is parsed.
        json.remove("_sync_status");
        json.remove("_local_updated_at");
        return InstallmentModel::fromJson(json);
    }

    // One id for the fixture's lifetime, so plan(0) and plan(2) address the same row on both
    // counters.
    QString planId = QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(InstallmentTablesSyncTest, TheQueuedRowsCarryTheProgressAndAnotherCounterRebuildsThePlan)
{
    if (!harness)
        GTEST_SKIP();
    OfflineRepository& repo = OfflineRepository::instance();
    ASSERT_TRUE(test::run(repo.insertLocal("installments", planId, plan(0).toJson().toVariantMap())));
    pushHere();
    // The -1 default tells a missing paid_count from a real 0.
    EXPECT_EQ(backendBlock().value("paid_count").toInt(-1), 0);
    EXPECT_EQ(backendBlock().value("frequency"), "bi_weekly");

    ASSERT_TRUE(test::run(repo.upsertLocal("installments", planId, plan(2).toJson().toVariantMap())));
    pushHere();
    const QJsonObject block = backendBlock();
    EXPECT_EQ(block.value("paid_count").toInt(), 2);
    EXPECT_EQ(block.value("paid_amount").toDouble(), 4000);
    EXPECT_EQ(block.value("paid_slots").toArray().size(), 2);

    openCounterB();
    SyncEngine::instance().initialize();
    test::run(SyncEngine::instance().syncAll(true));
    ASSERT_TRUE(test::waitUntil([this] { return storedHere().has_value(); })) << "B never had the plan";
    const InstallmentModel onB = *storedHere();
    EXPECT_EQ(onB.paidCount, 2);
    EXPECT_EQ(onB.paidAmount, Money::fromRupees(4000));
    EXPECT_EQ(onB.customerName, "Walk-in Ali");
    EXPECT_EQ(onB.itemName, "Washing machine");
    EXPECT_EQ(onB.frequency, "bi_weekly");
    EXPECT_EQ(onB.downPayment, Money::fromRupees(1000));
    EXPECT_FALSE(onB.notes.has_value()) << "the block read out of the notes";
    // Asserted, not expected, because at(1) below needs the second slot to exist.
    ASSERT_EQ(onB.schedule.size(), 3);
    EXPECT_TRUE(onB.schedule.at(1).isPaid);

    // The backend's row falls behind B's (an older counter wrote it without its payments).
    ASSERT_TRUE(test::run(BackendClient::instance()
                              .from("installments")
                              .update(QJsonObject{{"notes", "__INST_DATA:{\"item_name\":\"Washing machine\",\"paid_count\":0,\"paid_amount\":0}:END_DATA__"}})
                              .eq("id", planId)
                              .execute())
                    .ok());
    test::run(SyncEngine::instance().syncAll(true));
    test::run(SyncEngine::instance().syncAll(true));
    // The backend row now says 0 paid while B holds 2, and two sync rounds have run, so a repeated
    // pull must not lower the count either.
    EXPECT_EQ(storedHere()->paidCount, 2) << "B keeps its progress";
    pushHere();
    // The direct update left 0 in the block, so reading 2 shows the row was written again after
    // it.
    EXPECT_EQ(backendBlock().value("paid_count").toInt(), 2) << "and the backend has it again";
}

} // namespace
} // namespace tv::installment_tables_sync_test
