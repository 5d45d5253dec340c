// The demo partnership: written into the separate demo business through the repository's own
// operations, with the balances a profit paid once leaves; the live book untouched; a second
// load shows the same demo instead of adding to it.
#include "core/offline/connectivity_service.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "features/partnerships/data/partnership_repository.h"
#include "features/partnerships/services/partnership_sample_seeder.h"
#include "features/vouchers/services/demo_business.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv::sample_seeder_test {
namespace {

using test::rs;
namespace seeder = partnership_sample_seeder;

// The business that is active while the demo is loaded. Both tests hand this id to the seeder, and
// the first one then proves that nothing was written under it.
const QString kLive = QStringLiteral("6a5b4c3d-2e1f-4a0b-9c8d-7e6f5a4b3c2d");

class PartnershipSampleSeederTest : public test::AppTest {
protected:
    // The base fixture has to be up before the database is used. The live business is inserted
    // before it is made active, and the partnership tables are created last, because the tests
    // read them with raw SQL as well as through the repository.
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        db().run("INSERT INTO businesses (id, name) VALUES (?, 'Madina Store')", {kLive});
        test::run(BusinessService::instance().setActiveBusinessId(kLive));
        ASSERT_TRUE(test::run(repo().ensureTablesCreated()).ok());
    }

    static PartnershipRepository& repo() { return PartnershipRepository::instance(); }
    // The repository's own connection, so raw SQL here sees exactly what its operations wrote.
    static SqliteConnection& db() { return *test::run(repo().connection()); }
    static int count(const QByteArray& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds).toInt(); }
    static seeder::SeededDemo seed()
    {
        // The live id goes in and the demo's ids come out. A failed load is reported here but does
        // not stop the test, since a gtest ASSERT cannot be used in a function that returns a
        // value. The caller gets an empty SeededDemo instead and has to check its ids before
        // relying on them.
        const QueryOutcome<seeder::SeededDemo> seeded = test::run(seeder::seedDemoPartnership(repo(), kLive));
        EXPECT_TRUE(seeded.ok()) << seeded.error.toStdString();
        return seeded.value.value_or(seeder::SeededDemo{});
    }
    // Every row of the book, table by table, for a business: what the live book must keep.
    static QStringList bookOf(const QString& business)
    {
        // Each row becomes table:id:amount, with the last part empty where a table has no amount
        // column. Comparing two such lists shows rows added or removed and amounts changed.
        // Ordering by id keeps the lists comparable. Audit logs are not among these tables.
        QStringList rows;
        for (const char* table : {"partnerships", "partners", "partnership_capital_transactions", "partnership_profit_calculations",
                                  "partnership_profit_distributions", "partnership_payouts"})
            for (const QVariantMap& r : db().query(("SELECT * FROM " + QByteArray(table) + " WHERE business_id = ? ORDER BY id").constData(), {business}))
                rows << QString::fromUtf8(table) + u':' + r.value("id").toString() + u':' + r.value("amount").toString();
        return rows;
    }
};

TEST_F(PartnershipSampleSeederTest, TheDemoGoesIntoTheDemoBusinessWithAProfitPaidOnce)
{
    // The live book already has a partnership of its own.
    PartnershipModel own;
    own.id = QStringLiteral("PSHIP_LIVE");
    own.businessId = kLive;
    own.name = QStringLiteral("Madina Partners");
    own.code = QStringLiteral("PART-202612-001");
    own.startDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    own.financialYear = QStringLiteral("2026");
    own.createdAt = own.startDate;
    ASSERT_TRUE(test::run(repo().createPartnership(own)).ok());
    // Taken after the live partnership is created and before the demo is loaded, so the later
    // comparison has a real row to protect and is not just two empty lists.
    const QStringList liveBefore = bookOf(kLive);

    test::FakeClock clock(QDateTime(QDate(2026, 12, 16), QTime(11, 30)));
    const seeder::SeededDemo demo = seed();
    ASSERT_FALSE(demo.businessId.isEmpty());
    EXPECT_NE(demo.businessId, kLive);
    // The demo business's id is also kept in a preference. A missing preference reads as an empty
    // string, which cannot equal the id just checked to be non-empty.
    EXPECT_EQ(demo.businessId, repo().context().preferences().getString(demo_business::kPreference).value_or(QString()));
    // The partnership id is built from the first eight characters of the demo business id, so the
    // same demo business leads to the same partnership id.
    EXPECT_EQ(demo.partnershipId, QStringLiteral("PSHIP_DEMO_") + demo.businessId.left(8));
    EXPECT_EQ(bookOf(kLive), liveBefore) << "the live book is not touched";
    EXPECT_EQ(test::run(BusinessService::instance().getActiveBusinessId()), kLive) << "the live business stays the active one";

    // Two layers are unwrapped here: the outer star takes the query's result, and the optional
    // inside it says whether a partnership with that id was found.
    const std::optional<PartnershipModel> ship = *test::run(repo().getPartnershipById(demo.partnershipId)).value;
    ASSERT_TRUE(ship);
    EXPECT_EQ(ship->businessId, demo.businessId);
    // The code carries October although the clock stands in December, so it does not follow the
    // day of loading.
    EXPECT_EQ(ship->code, "PART-202610-001");
    EXPECT_EQ(ship->financialYear, "2026-2027");

    // Opening capital, partner 2's 50,000, each net share of the profit, less the profit paid out
    // (a payout of profit also leaves the capital), and what is still payable.
    const QList<PartnerModel> partners = *test::run(repo().getPartners(demo.partnershipId)).value;
    // Guards the indexing below, which also expects the partners in code order.
    ASSERT_EQ(partners.size(), 3);
    struct Want {
        const char* code;
        const char* name;
        qint64 capital;
        // Capital less payable gives back the money put in: 550,674 - 50,674 = 500,000; 420,430 -
        // 70,430 = 350,000, which is 300,000 plus the further 50,000; and 220,396 - 20,396 =
        // 200,000.
        qint64 payable;
    } wants[] = {{"PTR-001", "Demo Partner One", 550674, 50674}, {"PTR-002", "Demo Partner Two", 420430, 70430},
                 {"PTR-003", "Demo Partner Three", 220396, 20396}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(partners[i].code, wants[i].code);
        EXPECT_EQ(partners[i].fullName, wants[i].name);
        EXPECT_EQ(partners[i].currentCapitalBalance, rs(wants[i].capital)) << wants[i].name;
        const PartnerProfitAccount account = *test::run(repo().getPartnerProfitAccountSummary(demo.partnershipId, partners[i].id)).value;
        EXPECT_EQ(account.netProfitPayable, rs(wants[i].payable)) << wants[i].name;
    }
    EXPECT_EQ(partners[1].initialInvestment, rs(300000)) << "the opening capital, not the built 350,000";
    EXPECT_EQ(partners[2].paymentDetails.value_or(QString()), "EasyPaisa Wallet: " + partners[2].phone.value_or(QString()));

    const QList<ProfitCalculationModel> calculations = *test::run(repo().getProfitCalculations(demo.partnershipId)).value;
    ASSERT_EQ(calculations.size(), 1);
    EXPECT_EQ(calculations[0].id, "CALC_Q3_2026");
    EXPECT_EQ(calculations[0].status, "distributed");
    // The three payables above add up to 141,500, so 70,000 of these 211,500 has been paid out by
    // the two payouts.
    EXPECT_EQ(calculations[0].distributableProfit(), rs(211500));
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_distributions WHERE partnership_id = ?", {demo.partnershipId}), 3);

    const QList<PayoutModel> payouts = *test::run(repo().getPayouts(demo.partnershipId)).value;
    ASSERT_EQ(payouts.size(), 2);
    // Sorted before comparing, so the order in which the repository returns payouts does not
    // matter.
    QStringList numbers{payouts[0].voucherNo, payouts[1].voucherNo};
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"PAY-202610-001", "PAY-202610-002"}));

    // Seeded on the 16th: partner 2's further capital is dated the 15th.
    const QVariant added = db().scalar("SELECT transaction_date FROM partnership_capital_transactions WHERE id LIKE 'TX_ADD_P2_%'");
    EXPECT_TRUE(added.toString().startsWith("2026-12-15")) << added.toString().toStdString();

    const QList<AgreementDocumentModel> deeds = *test::run(repo().getAgreements(demo.partnershipId)).value;
    ASSERT_EQ(deeds.size(), 1);
    EXPECT_TRUE(deeds[0].termsContent.startsWith("1. Title and Nature: The partners agree to operate under \"Demo General Trading Partnership\"."));
    EXPECT_TRUE(deeds[0].termsContent.contains("   - Demo Partner Two: PKR 300,000 (Initial)\n"));
    // The line break and the six blanks at the end belong to the stored text, so trimming it would
    // fail this check.
    EXPECT_TRUE(deeds[0].termsContent.endsWith("resides with Demo Partner One and Demo Partner Two.\n      "));

    QStringList actions;
    const QList<PartnershipAuditModel> audits = *test::run(repo().getAuditLogs(demo.partnershipId)).value;
    for (const PartnershipAuditModel& a : audits)
        actions << a.action;
    // Sorting turns this into a check of which actions were logged and how often, ten in all, and
    // not of their order.
    actions.sort();
    EXPECT_EQ(actions, (QStringList{"ADD_PARTNER", "ADD_PARTNER", "ADD_PARTNER", "CALCULATE_PROFIT", "CAPITAL_TRANSACTION", "CREATE_PARTNERSHIP",
                                    "DISTRIBUTE_PROFIT", "RECORD_PAYOUT", "RECORD_PAYOUT", "SAVE_AGREEMENT"}));
}

TEST_F(PartnershipSampleSeederTest, LoadingAgainShowsTheSameDemoAndAddsNothing)
{
    test::FakeClock clock(QDateTime(QDate(2026, 12, 15), QTime(11, 30)));
    const seeder::SeededDemo first = seed();
    // Two failed loads would both return empty ids and compare equal further down, so the first
    // load must have produced a real one.
    ASSERT_FALSE(first.partnershipId.isEmpty());
    const QStringList demoBook = bookOf(first.businessId);
    // Counted separately because bookOf leaves the audit log out.
    const int audits = count("SELECT COUNT(*) FROM partnership_audit_logs WHERE partnership_id = ?", {first.partnershipId});

    // Moves from the 15th at 11:30 to the 16th at 17:30. A load on the 16th dates the further
    // capital the 15th, so the last check, which still finds the 1st, shows that the row comes
    // from the first load.
    clock.advance(std::chrono::hours(30));
    const seeder::SeededDemo again = seed();
    EXPECT_EQ(again.businessId, first.businessId);
    EXPECT_EQ(again.partnershipId, first.partnershipId);
    EXPECT_EQ(bookOf(first.businessId), demoBook) << "one investment of 50,000 and two payouts, as before";
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_capital_transactions WHERE id LIKE 'TX_ADD_P2_%'"), 1);
    // No business filter here, so a payout written under another business would be counted too.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_payouts"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_audit_logs WHERE partnership_id = ?", {first.partnershipId}), audits);
    // Seeded on the 15th: partner 2's further capital is dated the 1st.
    EXPECT_TRUE(db().scalar("SELECT transaction_date FROM partnership_capital_transactions WHERE id LIKE 'TX_ADD_P2_%'").toString().startsWith("2026-12-01"));
}

} // namespace
} // namespace tv::sample_seeder_test
