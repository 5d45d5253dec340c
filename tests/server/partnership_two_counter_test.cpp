// Two counters of one shop keeping the partnership book through the real backend's storage: both
// write offline, then sync; the "partnership_full" document and each counter's next load hold
// every row of both (B's PC off while A syncs, then B starting again), with partnership codes, partner codes and payout numbers that never clash.
#include "core/backend/backend_client.h"
#include "core/backend/backend_storage.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/clock.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/data/partnership_repository.h"
#include "features/partnerships/services/partnership_ids.h"
#include "support/qt_text_printer.h"
#include "support/two_counter_test.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <set>

namespace tv {
namespace {

// Runs two application contexts of one shop through writes made offline, then compares the
// document in backend storage with the tables each counter loads from it. Rows go from the
// repository into the local tables and through the mirror to storage, and come back by pullDomain
// and getPartnerships. The helpers work on whichever AppContext is current, so makeCurrent has to
// come before them. Waiting for settled and then for hasUnsent to turn false separates saving a
// write from having uploaded it.
class PartnershipTwoCounterTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("partners", "Ali & Sons");
        watchHere();
    }
    // Looked up in the current context on each call, so the same helper serves either counter. A
    // reference kept across makeCurrent would still belong to the counter left behind.
    static PartnershipRepository& repo() { return AppContext::current().service<PartnershipRepository>(); }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    static RetailCloudMirror& mirror() { return RetailCloudMirror::instance(); }
    // The counter follows the connection and sends what it saved offline when it returns.
    static void watchHere()
    {
        test::run(ConnectivityService::instance().initialize());
        test::run(RetailCloudMirror::instance().init());
    }

    PartnershipModel newPartnership(const QString& name)
    {
        PartnershipModel p;
        p.id = partnership_ids::newId("PSHIP_");
        p.businessId = business;
        p.name = name;
        // The number is drawn before the row is written, from what this counter can see. Offline,
        // the two counters draw without knowing of each other, which is where codes could clash.
        p.code = *test::run(repo().generatePartnershipCode(business)).value;
        p.startDate = Clock::instance().now();
        p.financialYear = "2026";
        p.createdAt = Clock::instance().now();
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(test::run(repo().createPartnership(p)).ok());
        return p;
    }
    PartnerModel newPartner(const PartnershipModel& in, const QString& name)
    {
        PartnerModel p;
        p.id = partnership_ids::newId("PTR_");
        p.partnershipId = in.id;
        p.businessId = business;
        p.code = *test::run(repo().generatePartnerCode(in.id)).value;
        p.fullName = name;
        p.joiningDate = Clock::instance().now();
        p.createdAt = Clock::instance().now();
        // The opening capital of Rs 100000 adds a row to partnership_capital_transactions beside
        // the partner row, so three partners account for three of the rows counted at the end.
        const PartnershipWrite done = test::run(repo().createPartner(p, Money::fromRupees(100000)));
        EXPECT_TRUE(done.ok()) << done.error.toStdString();
        return p;
    }
    void withdraw(const PartnerModel& from)
    {
        PayoutModel p;
        p.id = partnership_ids::newId("PAY_");
        p.partnershipId = from.partnershipId;
        p.partnerId = from.id;
        p.partnerName = from.fullName;
        p.businessId = business;
        p.voucherNo = *test::run(repo().generatePayoutVoucherNo(from.partnershipId)).value;
        // A withdrawal of this type shows up twice: as a payout, and as a capital transaction. Two
        // calls therefore add two rows to each of those tables.
        p.payoutType = "capital_withdrawal";
        p.amount = Money::fromRupees(1000);
        p.payoutDate = Clock::instance().now();
        p.createdAt = Clock::instance().now();
        const PartnershipWrite done = test::run(repo().recordPayout(p));
        EXPECT_TRUE(done.ok()) << done.error.toStdString();
    }
    // What the counter's next run reads: the stored document, loaded into its tables.
    void loadAsNextRun()
    {
        test::run(mirror().pullDomain(business, PartnershipMirror::kDomain, true));
        // Without clearing the session cache the repository could answer from what this run
        // already loaded, and the check would not show what a fresh start reads from the pulled
        // document.
        PartnershipMirror::clearSessionCache();
        ASSERT_TRUE(test::run(repo().getPartnerships(business)).ok());
        test::run(repo().mirror().settled());
    }
    static QStringList column(const char* table, const char* name)
    {
        QStringList out;
        // Table and column names are joined into the SQL as they are, so pass fixed names only.
        // The sort lets the result be compared with storedIds, which sorts its ids too.
        for (const QVariantMap& row : db().query(QByteArray("SELECT ") + name + " FROM " + table + " ORDER BY 1"))
            out << row.value(name).toString();
        return out;
    }
    QStringList storedIds(const QString& table)
    {
        QStringList out;
        const auto answer = test::run(BackendClient::instance().storage().download(
            RetailCloudMirror::kBucket, RetailCloudMirror::storagePath(business, PartnershipMirror::kDomain)));
        // A failed download is read as empty bytes, and so as an empty JSON object, instead of
        // dereferencing a missing value.
        const QJsonObject book = RetailCloudMirror::unwrapData(QJsonDocument::fromJson(answer.value.value_or(QByteArray())).object()).toObject();
        for (const QJsonValue& row : book.value(table).toArray())
            out << row.toObject().value("id").toString();
        out.sort();
        return out;
    }
};

TEST_F(PartnershipTwoCounterTest, BothCountersWritingOfflineKeepEveryRowWithDistinctNumbers)
{
    if (!harness)
        GTEST_SKIP();
    const PartnershipModel shared = newPartnership("Ali & Sons Partnership");
    newPartner(shared, "Ali");
    test::run(repo().mirror().settled());
    // The shared partnership has to be in storage before B opens, or B's first read would have
    // nothing to take in.
    ASSERT_TRUE(test::waitUntil([&] { return !mirror().hasUnsent(business, PartnershipMirror::kDomain); }));

    openCounterB();
    watchHere();
    ASSERT_TRUE(test::run(repo().getPartnerships(business)).ok());
    ASSERT_EQ(column("partnerships", "id"), QStringList{shared.id}) << "B takes the book in on its first read";

    goOnline(false);
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        const QString here = c == counterA ? "A" : "B";
        // Each counter adds one partnership of its own, and one partner with one withdrawal in the
        // shared partnership, so both draw the next partner code and payout number of the same
        // partnership.
        newPartnership("Made on " + here);
        withdraw(newPartner(shared, "Partner from " + here));
        // Lets the mirror finish handling these writes before asking whether they are waiting for
        // upload.
        test::run(repo().mirror().settled());
        EXPECT_TRUE(mirror().hasUnsent(business, PartnershipMirror::kDomain)) << "kept for the upload";
    }
    // B's PC is switched off before the connection returns; A sends its book, then B starts again
    // and sends its own, which meets A's in storage.
    counterB.reset();
    // B was the current context at the end of the loop and is now destroyed, so A must be current
    // before anything is looked up again.
    counterA->makeCurrent();
    test::fakeConnectivity().set(true);
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    ASSERT_TRUE(test::waitUntil([&] { return !mirror().hasUnsent(business, PartnershipMirror::kDomain); }));
    openCounterB();
    watchHere();
    // B's upload has to merge with the document A stored. A plain overwrite would lose A's
    // partnership and leave two: the shared one and B's.
    ASSERT_TRUE(test::waitUntil([&] { return !mirror().hasUnsent(business, PartnershipMirror::kDomain); }));
    counterA->makeCurrent();
    // One shared partnership, one from A and one from B make three; the partners add up the same
    // way, Ali and one from each counter.
    EXPECT_EQ(storedIds("partnerships").size(), 3);
    EXPECT_EQ(storedIds("partners").size(), 3);
    EXPECT_EQ(storedIds("partnership_payouts").size(), 2);
    EXPECT_EQ(storedIds("partnership_capital_transactions").size(), 5) << "three opening rows and two withdrawals";

    QStringList codesA;
    for (AppContext* c : {counterA, counterB.get()}) {
        SCOPED_TRACE(c == counterA ? "counter A" : "counter B");
        c->makeCurrent();
        // A uploaded before B came back, so its tables need this reload to gain B's rows.
        loadAsNextRun();
        EXPECT_EQ(column("partnerships", "id"), storedIds("partnerships"));
        EXPECT_EQ(column("partners", "id"), storedIds("partners"));
        EXPECT_EQ(column("partnership_payouts", "id"), storedIds("partnership_payouts"));
        EXPECT_EQ(column("partnership_capital_transactions", "id"), storedIds("partnership_capital_transactions"));
        for (const auto& [table, name] : {std::pair{"partnerships", "code"}, std::pair{"partners", "code"}, std::pair{"partnership_payouts", "voucher_no"}}) {
            const QStringList values = column(table, name);
            // A set drops repeats, so equal sizes mean no clash. Had both counters kept the same
            // offline partner code, three partners would give a set of two.
            EXPECT_EQ(std::set<QString>(values.begin(), values.end()).size(), size_t(values.size())) << table << ": " << values.join(", ").toStdString();
        }
        // Distinct codes on each counter are not enough, since a clash could be settled
        // differently on each. A comes first in the loop, so its list is there to compare with
        // B's.
        if (c == counterA)
            codesA = column("partnerships", "code");
        else
            EXPECT_EQ(column("partnerships", "code"), codesA);
    }
}

} // namespace
} // namespace tv
