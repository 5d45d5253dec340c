// The installment plans' mirror documents and the deleted plans kept on this PC: a deleted id is
// kept from the delete's own transaction, survives a restart and rides in every later plans
// document; saves are built from the state last asked for; a document read back stops at a plan
// it cannot read and adds its deleted ids to the kept ones.
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "features/installments/services/installment_deleted_ids.h"
#include "features/installments/services/installment_mirror.h"
#include "support/fake_mirror_transport.h"
#include "support/held_worker.h"
#include "support/test_app.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>

namespace tv::installment_mirror_test {
namespace {

// The tests save through InstallmentMirror and check the result from outside: the document through
// RetailCloudMirror, the kept ids straight from the database. The fake cloud belongs to the
// fixture and not to the app, so it stays in place when a test restarts the app.
class InstallmentMirrorTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        start();
    }
    // Separate from SetUp so that a test can call it again after restartApp, when the
    // connectivity, the session, the transport and the business id have to be set up anew.
    void start()
    {
        test::fakeConnectivity().set(true);
        DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
        // The transport works on the fixture's own cloud object, which is how a test can count the
        // uploads there.
        context().service<RetailCloudMirror>().setTransport(std::make_unique<test::FakeMirrorTransport>(cloud));
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
    }
    // The service is looked up on every call and not held in a member, so the tests never go on
    // using one from before a restart.
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    InstallmentMirror& mirror() { return context().service<InstallmentMirror>(); }
    // Uses the business id that start() finds, so it can only be called after that. Three
    // installments of 3,000 make up the 9,000 with no advance.
    InstallmentModel plan(const QString& id, const QString& item = QStringLiteral("Fridge")) const
    {
        InstallmentModel p;
        p.id = id;
        p.businessId = business;
        p.itemName = item;
        p.totalAmount = Money::fromRupees(9000);
        p.financedAmount = p.totalAmount;
        p.installmentCount = 3;
        p.amountPerInstallment = Money::fromRupees(3000);
        p.startDate = QDateTime(QDate(2026, 2, 1), QTime(0, 0));
        p.createdAt = QDateTime(QDate(2026, 2, 1), QTime(9, 0));
        return p;
    }
    // Reads the raw document without InstallmentMirror's own reader, so a test sees the keys and
    // the order as they were saved.
    QJsonObject document(const QString& domain)
    {
        return RetailCloudMirror::unwrapData(test::run(context().service<RetailCloudMirror>().loadDomain(business, domain, false))).toObject();
    }
    static QStringList idsIn(const QJsonObject& doc, const QString& list)
    {
        QStringList out;
        // Serves both lists of a document: "items" holds objects with an id, "deleted_ids" holds
        // plain strings.
        for (const QJsonValue& v : doc.value(list).toArray())
            out << (v.isObject() ? v.toObject().value("id").toString() : v.toString());
        return out;
    }
    QSet<QString> kept() { return installment_deleted_ids::deletedIds(db(), business); }

    test::FakeMirrorCloud cloud;
    QString business;
};

TEST_F(InstallmentMirrorTest, ADeletedIdIsKeptWithTheDeleteSurvivesARestartAndIsForgottenOnARestore)
{
    OfflineRepository& repo = context().service<OfflineRepository>();
    test::run(repo.bulkUpsertFromRemote("installments", {plan("gone").toJson().toVariantMap()}, business));
    // The removal of the plan and the record of its id go into one unit of work and are stored
    // together. Stored one after the other, a stop between them could leave a deleted plan whose
    // id nobody remembers.
    LocalUnitOfWork deleting;
    deleting.remove("installments", "gone");
    deleting.append(installment_deleted_ids::deletedIdWrites(business, "gone"));
    test::fakeConnectivity().set(false);
    ASSERT_TRUE(test::run(repo.store(deleting)));
    EXPECT_EQ(kept(), QSet<QString>{"gone"}) << "offline too";

    restartApp();
    start();
    EXPECT_EQ(test::run(installment_deleted_ids::loadDeletedIds(context(), business)), QSet<QString>{"gone"});
    // Kept ids belong to one business: another shop's list stays empty.
    EXPECT_TRUE(test::run(installment_deleted_ids::loadDeletedIds(context(), "another-shop")).isEmpty());

    // Online again: the next plans document carries it, whatever list it is given.
    test::run(mirror().savePlans(business, {plan("gone"), plan("kept")}));
    // The list given to the save still held "gone". The kept id takes that plan out of the items
    // and is itself written among the deleted ids, so a caller with an old list cannot bring the
    // plan back.
    const QJsonObject doc = document(InstallmentMirror::kPlansDomain);
    EXPECT_EQ(idsIn(doc, "items"), QStringList{"kept"});
    EXPECT_EQ(idsIn(doc, "deleted_ids"), QStringList{"gone"});

    LocalUnitOfWork restoring;
    restoring.append(installment_deleted_ids::forgetDeletedIdWrites(business, "gone"));
    // The repository is fetched again here, because the reference taken at the top of the test is
    // from before the restart.
    ASSERT_TRUE(test::run(context().service<OfflineRepository>().store(restoring)));
    EXPECT_TRUE(kept().isEmpty());
}

TEST_F(InstallmentMirrorTest, ThePlansDocumentTakesTheExtraIdsAndIsSavedOnlyOnline)
{
    // "c" is passed both as a plan and as an extra deleted id, and the deleted id wins: the plan
    // is left out of the items.
    test::run(mirror().savePlans(business, {plan("a"), plan("b"), plan("c")}, {"c"}));
    const QJsonObject doc = document(InstallmentMirror::kPlansDomain);
    EXPECT_EQ(idsIn(doc, "items"), (QStringList{"a", "b"}));
    EXPECT_EQ(idsIn(doc, "deleted_ids"), QStringList{"c"});
    EXPECT_EQ(doc.value("items").toArray().first().toObject(), plan("a").toJson()) << "the plan's toJson map";
    EXPECT_EQ(cloud.count("upload "), 1);

    test::fakeConnectivity().online = false;
    test::run(ConnectivityService::instance().initialize());
    // Checked before going on, for if the service still reported online, the save below would go
    // out and the test would say nothing about being offline.
    ASSERT_FALSE(ConnectivityService::instance().isOnline());
    test::run(mirror().savePlans(business, {plan("a")}, {"b"}));
    EXPECT_EQ(mirror().saved(), 1);
    // The old document still lists "b" although its id is now kept as deleted. Only the local
    // record changes while offline.
    EXPECT_EQ(idsIn(document(InstallmentMirror::kPlansDomain), "items"), (QStringList{"a", "b"})) << "not saved offline";
    EXPECT_EQ(kept(), (QSet<QString>{"b", "c"})) << "the extra ids are kept offline too";
}

TEST_F(InstallmentMirrorTest, SavesAskedForWhileOneIsBuiltEndWithTheLastState)
{
    // The first save is held in its first step on the worker, so the two asked meanwhile surely
    // find it building, however fast or busy the machine is.
    std::optional<QCoro::Task<>> first;
    {
        test::HeldWorker held(context().service<OfflineDatabase>());
        // This task is held on to because the test waits for it later. The other two are started
        // detached, and all three are asked for before the worker is let go at the end of the
        // block.
        first.emplace(mirror().savePlans(business, {plan("p", "first")}));
        startDetached(mirror().savePlans(business, {plan("p", "second")}));
        startDetached(mirror().savePlans(business, {plan("p", "third")}));
        EXPECT_EQ(mirror().saved(), 0);
    }
    // The first save's task ends only once every save asked while it built is written.
    test::run(std::move(*first));
    EXPECT_EQ(document(InstallmentMirror::kPlansDomain).value("items").toArray().first().toObject().value("item_name"), "third");
    EXPECT_EQ(mirror().saved(), 2) << "the one being built, then the last asked for: the second is never written";
    // Lets work still pending run to its end, so that a late write of an older state would show in
    // the repeated checks.
    test::settle();
    EXPECT_EQ(mirror().saved(), 2) << "nothing written after the last state";
    EXPECT_EQ(document(InstallmentMirror::kPlansDomain).value("items").toArray().first().toObject().value("item_name"), "third");
}

TEST_F(InstallmentMirrorTest, ASaveThatWaitsToKeepItsDeletedIdsNeverLandsAfterALaterOne)
{
    // The first waits for its deleted id to be stored; the second, asked meanwhile, is newer.
    {
        test::HeldWorker held(context().service<OfflineDatabase>());
        // Only this save brings a deleted id, so it has something to store first. The second
        // brings none and could overtake it; the danger is the older state being written last.
        startDetached(mirror().savePlans(business, {plan("p", "first"), plan("gone")}, {"gone"}));
        startDetached(mirror().savePlans(business, {plan("p", "second")}));
    }
    // All three parts must hold together. The second save was given no deleted id, so "gone" in
    // its document shows that the id kept by the first save was picked up.
    const auto lastAskedFor = [&] {
        const QJsonObject doc = document(InstallmentMirror::kPlansDomain);
        return idsIn(doc, "deleted_ids") == QStringList{"gone"} && idsIn(doc, "items") == QStringList{"p"}
            && doc.value("items").toArray().first().toObject().value("item_name").toString() == "second";
    };
    // Both saves run detached and leave no task to wait for, so the document is polled until it
    // has the last state.
    ASSERT_TRUE(test::waitUntil(lastAskedFor));
    test::settle();
    EXPECT_TRUE(lastAskedFor()) << "nothing older written after it";
    EXPECT_EQ(kept(), QSet<QString>{"gone"});
    // The local record notes that the id has been in a saved document, which tells it apart from
    // one that is only kept on this PC.
    EXPECT_EQ(db().scalar("SELECT went_out FROM installment_deleted_ids WHERE plan_id = 'gone'").toInt(), 1) << "marked as gone out with the document";
}

TEST_F(InstallmentMirrorTest, PaymentsComingInAreBuiltIntoOneDocumentPerGap)
{
    OfflineRepository& repo = context().service<OfflineRepository>();
    // Writes straight to the payments table, as if the record had been pulled. No save is asked
    // for, so the tests decide when a document is built.
    const auto add = [&](const QString& id, const QString& at) {
        test::run(repo.bulkUpsertFromRemote("installment_payments",
                                            {QVariantMap{{"id", id}, {"business_id", business}, {"installment_id", "p"}, {"amount_paid", 100},
                                                         {"payment_method", "cash"}, {"receipt_number", "REC-" + id}, {"created_at", at}}},
                                            business));
    };
    mirror().setPaymentsGap(std::chrono::milliseconds(400));
    add("one", "2026-02-01T10:00:00.000");
    // The next build waits out the gap from this one's start (a busy machine only makes it longer).
    QElapsedTimer since;
    // Started before the first save, so the time measured is never shorter than the time since
    // that build began, and the check for at least 400 ms below holds.
    since.start();
    test::run(mirror().savePayments(business));
    EXPECT_EQ(mirror().saved(), 1) << "the first is built at once";
    add("two", "2026-02-02T10:00:00.000");
    startDetached(mirror().savePayments(business));
    // Added after the second save was asked for but before the gap is over. One build then covers
    // both requests, since it reads the table when it runs and not when it was asked for.
    add("three", "2026-02-03T10:00:00.000");
    startDetached(mirror().savePayments(business));
    ASSERT_TRUE(test::waitUntil([&] { return idsIn(document(InstallmentMirror::kPaymentsDomain), "items").size() == 3; }));
    test::settle();
    EXPECT_EQ(idsIn(document(InstallmentMirror::kPaymentsDomain), "items"), (QStringList{"three", "two", "one"}));
    EXPECT_GE(since.elapsed(), 400);
    EXPECT_EQ(mirror().saved(), 2) << "the two asked within the gap are one build";
}

TEST_F(InstallmentMirrorTest, ThePaymentsDocumentHoldsTheTablesRecordsNewestFirst)
{
    OfflineRepository& repo = context().service<OfflineRepository>();
    const auto record = [&](const QString& id, const QString& at) {
        return QVariantMap{{"id", id}, {"business_id", business}, {"installment_id", "p"}, {"amount_paid", 1500.5}, {"payment_method", "cash"},
                           {"receipt_number", "REC-" + id}, {"notes", QVariant()}, {"created_at", at}};
    };
    // Stored in neither rising nor falling order, so the expected order can only come from
    // created_at. "gone" has the newest date and would stand first if deleted records were not
    // left out.
    test::run(repo.bulkUpsertFromRemote("installment_payments",
                                        {record("old", "2026-02-01T10:00:00.000"), record("new", "2026-02-03T10:00:00.000"),
                                         record("mid", "2026-02-02T10:00:00.000"), record("gone", "2026-02-04T10:00:00.000")},
                                        business));
    ASSERT_TRUE(test::run(repo.deleteLocal("installment_payments", "gone")));
    test::run(mirror().savePayments(business));
    const QJsonObject doc = document(InstallmentMirror::kPaymentsDomain);
    EXPECT_EQ(idsIn(doc, "items"), (QStringList{"new", "mid", "old"}));
    EXPECT_EQ(doc.value("items").toArray().first().toObject().value("amount_paid").toDouble(), 1500.5);
    EXPECT_EQ(doc.value("items").toArray().first().toObject().value("receipt_number"), "REC-new");
}

TEST_F(InstallmentMirrorTest, LoadingStopsAtAnUnreadablePlanAndKeepsTheDocumentsDeletedIds)
{
    // A plan without its business id is refused by the reader, which makes this the unreadable
    // one.
    QJsonObject broken = plan("broken").toJson();
    broken.remove("business_id");
    // "after" is a good plan, but it stands behind the broken one and is not read. The null among
    // the deleted ids is passed over.
    const QJsonObject plans{{"items", QJsonArray{plan("one").toJson(), plan("two").toJson(), broken, plan("after").toJson()}},
                            {"deleted_ids", QJsonArray{"elsewhere", QJsonValue::Null}}};
    // The first payment has no payment method and is still read. The second has no id and is
    // refused.
    const QJsonObject payments{{"items", QJsonArray{QJsonObject{{"id", "pay-1"}, {"business_id", business}, {"installment_id", "one"}, {"amount_paid", 3000},
                                                                {"receipt_number", "REC-1"}, {"created_at", "2026-02-05T10:00:00.000"}},
                                                    QJsonObject{{"business_id", business}, {"installment_id", "one"}, {"amount_paid", 5}}}}};
    // Saved through RetailCloudMirror directly, since InstallmentMirror builds its documents from
    // readable plans and could not put a broken one there.
    test::run(context().service<RetailCloudMirror>().saveDomain(business, InstallmentMirror::kPlansDomain, plans));
    test::run(context().service<RetailCloudMirror>().saveDomain(business, InstallmentMirror::kPaymentsDomain, payments));
    installment_deleted_ids::keepDeletedIds(db(), business, {"here"});
    // Earlier steps may have logged notices, and the count below is to hold only those of this
    // load.
    notice_log::clear();

    const InstallmentMirror::Documents read = test::run(mirror().loadDocuments(business, true));
    QStringList ids;
    for (const InstallmentModel& p : read.plans)
        ids << p.id;
    EXPECT_EQ(ids, (QStringList{"one", "two"}));
    EXPECT_EQ(notice_log::withPrefix("Installment mirror load note: ").size(), 2) << "the plans left out, the payment left out";
    // The two sources are joined: "elsewhere" came with the document, "here" was kept on this PC
    // before the load.
    EXPECT_EQ(read.deletedIds, (QSet<QString>{"elsewhere", "here"}));
    EXPECT_EQ(kept(), (QSet<QString>{"elsewhere", "here"})) << "the document's ids are kept from now on";
    ASSERT_EQ(read.payments.size(), 1);
    EXPECT_EQ(read.payments.first().amountPaid, Money::fromRupees(3000));
}

} // namespace
} // namespace tv::installment_mirror_test
