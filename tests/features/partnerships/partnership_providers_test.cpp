// The partnership workspace's providers: the partnership worked on and its six lists follow the
// choice, an invalidate after a write, and a business switch.
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "features/partnerships/state/partnership_providers.h"
#include "support/fake_clock.h"
#include "support/money_printer.h"
#include "support/test_app.h"

namespace tv {
namespace {

using test::rs;
using test::run;

// Builds a book of two partnerships, the older with two partners and the newer with one, and
// watches it through the providers of the app's scope. Writes go through the repository, and a
// test then selects, invalidates or resets providers and polls with waitUntil, since the answers
// arrive asynchronously. workedOn() and listsShow() turn the provider states into one condition to
// wait for. The fake clock decides which rows are newer, so it has to move between writes whose
// order matters.
class PartnershipProvidersTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_clock = std::make_unique<test::FakeClock>(QDateTime(QDate(2026, 6, 10), QTime(9, 0)));
        m_business = run(BusinessService::instance().getActiveBusinessId());
        addPartnership("PSHIP_A", "Older");
        // Without this step both partnerships would carry the same creation time, and "the newest"
        // would not be settled by time.
        m_clock->advance(std::chrono::seconds(10));
        addPartnership("PSHIP_B", "Newer");
        addPartner("PTR_A1", "PSHIP_A", "Ali", 1000);
        addPartner("PTR_A2", "PSHIP_A", "Asad", 2000);
        addPartner("PTR_B1", "PSHIP_B", "Bilal", 500);
    }
    void TearDown() override
    {
        // The clock is released before the base class takes the app down, the reverse of the order
        // in SetUp().
        m_clock.reset();
        AppTest::TearDown();
    }

    ProviderScope& scope() { return context().scope(); }
    PartnershipRepository& repo() { return partnershipRepositoryProvider(scope()); }

    // The ASSERT in this helper and in addPartner() only leaves the helper when it fails; the
    // failure is recorded, but the calling test runs on.
    void addPartnership(const QString& id, const QString& name)
    {
        PartnershipModel p;
        p.id = id;
        p.businessId = m_business;
        p.name = name;
        p.code = id;
        p.startDate = m_clock->now();
        p.createdAt = m_clock->now();
        ASSERT_TRUE(run(repo().createPartnership(p)).ok());
    }
    // The capital is in whole rupees and is passed to createPartner() beside the model. It becomes
    // the partner's opening row in the capital ledger, which is why the tests expect one ledger
    // row per partner.
    void addPartner(const QString& id, const QString& pship, const QString& name, qint64 capital)
    {
        PartnerModel p;
        p.id = id;
        p.partnershipId = pship;
        p.businessId = m_business;
        p.code = id;
        p.fullName = name;
        p.joiningDate = m_clock->now();
        p.createdAt = m_clock->now();
        // The model has already taken its times, so this moves the clock for the next partner: Ali
        // is a second older than Asad, and the list order follows.
        m_clock->advance(std::chrono::seconds(1));
        ASSERT_TRUE(run(repo().createPartner(p, rs(capital))).ok());
    }

    // The provider's value is an optional inside an optional: the outer one says whether there is
    // an answer, the inner one whether a partnership was found. Both empty cases, and a state
    // still loading, return nullopt here, so a test that needs to tell them apart also asks
    // loaded().
    std::optional<QString> workedOn()
    {
        const auto& s = selectedPartnershipProvider(scope()).state();
        if (!s.loaded() || !s.value || !*s.value)
            return std::nullopt;
        return (*s.value)->id;
    }
    // The names of the partners listed once the list has its answer.
    QStringList partnerNames()
    {
        QStringList names;
        const auto& s = partnersListProvider(scope()).state();
        // Does not ask whether the state is loaded, so names kept from an earlier answer are
        // returned even when the latest read failed.
        if (s.value)
            for (const PartnerModel& p : *s.value)
                names << p.fullName;
        return names;
    }
    bool listsLoaded()
    {
        return partnersListProvider(scope()).state().loaded() && capitalLedgerProvider(scope()).state().loaded()
            && profitCalculationsProvider(scope()).state().loaded() && payoutsListProvider(scope()).state().loaded()
            && agreementsListProvider(scope()).state().loaded() && auditLogsProvider(scope()).state().loaded();
    }
    bool listsShow(const QStringList& partners, int ledgerRows)
    {
        // listsLoaded() comes first because the ledger's value is dereferenced at the end. The
        // names are compared in order, so the partners must also be sorted as expected.
        return listsLoaded() && partnerNames() == partners && capitalLedgerProvider(scope()).state().value->size() == ledgerRows;
    }

    std::unique_ptr<test::FakeClock> m_clock;
    QString m_business;
};

TEST_F(PartnershipProvidersTest, TheNewestIsWorkedOnUntilAnotherIsPicked)
{
    ASSERT_TRUE(test::waitUntil([&] { return workedOn() == "PSHIP_B" && listsShow({"Bilal"}, 1); })) << partnerNames().join(',').toStdString();
    EXPECT_EQ(partnersListProvider(scope()).state().value->first().currentCapitalBalance, rs(500));
    EXPECT_EQ(auditLogsProvider(scope()).state().value->size(), 2) << "the partnership's and its partner's rows";
    EXPECT_EQ(activeBusinessIdProvider(scope()).state().value, m_business);
    const auto& list = partnershipsListProvider(scope()).state();
    ASSERT_TRUE(list.loaded());
    ASSERT_EQ(list.value->size(), 2);
    EXPECT_EQ(list.value->first().id, "PSHIP_B");

    selectedPartnershipIdProvider(scope()).select(QStringLiteral("PSHIP_A"));
    ASSERT_TRUE(test::waitUntil([&] { return workedOn() == "PSHIP_A" && listsShow({"Ali", "Asad"}, 2); }))
        << partnerNames().join(',').toStdString();
    // One audit row for the partnership and one each for Ali and Asad.
    EXPECT_EQ(auditLogsProvider(scope()).state().value->size(), 3);

    // An id that names no partnership of the business falls back to the newest, without an error.
    selectedPartnershipIdProvider(scope()).select(QStringLiteral("PSHIP_OF_ANOTHER_SHOP"));
    ASSERT_TRUE(test::waitUntil([&] { return workedOn() == "PSHIP_B" && listsShow({"Bilal"}, 1); }));
}

TEST_F(PartnershipProvidersTest, AWriteShowsAfterItsInvalidate)
{
    ASSERT_TRUE(test::waitUntil([&] { return workedOn() == "PSHIP_B" && listsShow({"Bilal"}, 1); }));
    addPartner("PTR_B2", "PSHIP_B", "Bashir", 700);
    // The write went straight to the repository, so the two lists it touches, the partners and the
    // ledger, are told to read again.
    partnersListProvider(scope()).invalidate();
    capitalLedgerProvider(scope()).invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return listsShow({"Bilal", "Bashir"}, 2); })) << partnerNames().join(',').toStdString();

    // A new partnership: the workspace chooses it and reads the partnerships again.
    m_clock->advance(std::chrono::seconds(10));
    addPartnership("PSHIP_C", "Newest");
    // Until the list has been read again it does not hold PSHIP_C, and an id it does not hold
    // falls back to the newest one it knows. The wait below therefore looks for the final state
    // and not for the first change.
    selectedPartnershipIdProvider(scope()).select(QStringLiteral("PSHIP_C"));
    partnershipsListProvider(scope()).invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return workedOn() == "PSHIP_C" && listsShow({}, 0); }));
    EXPECT_EQ(partnershipsListProvider(scope()).state().value->size(), 3);
}

TEST_F(PartnershipProvidersTest, ABusinessSwitchShowsTheNewBusinessBook)
{
    selectedPartnershipIdProvider(scope()).select(QStringLiteral("PSHIP_A"));
    ASSERT_TRUE(test::waitUntil([&] { return workedOn() == "PSHIP_A" && listsShow({"Ali", "Asad"}, 2); }));

    // This business has no partnerships in the book, so the settled state is an empty list with
    // nothing worked on.
    run(BusinessService::instance().setActiveBusinessId(QStringLiteral("8c0b7a52-0c1e-4a51-9a5b-6f3b7b0e2d11")));
    AppResetService::instance().resetAllProvidersForBusinessSwitch();
    // Checked without waiting: the reset itself must drop the old answers, before any new read has
    // come back.
    EXPECT_FALSE(listsShow({"Ali", "Asad"}, 2)) << "the previous business's partners are gone at once";
    ASSERT_TRUE(test::waitUntil([&] {
        const auto& list = partnershipsListProvider(scope()).state();
        // workedOn() is also empty while the choice is still loading, so loaded() is asked first
        // to make sure this is a final answer.
        return list.loaded() && list.value->isEmpty() && selectedPartnershipProvider(scope()).state().loaded() && !workedOn()
            && listsShow({}, 0);
    }));
    EXPECT_EQ(selectedPartnershipIdProvider(scope()).state(), QStringLiteral("PSHIP_A")) << "the choice is kept";
    EXPECT_TRUE(auditLogsProvider(scope()).state().value->isEmpty());

    run(BusinessService::instance().setActiveBusinessId(m_business));
    AppResetService::instance().resetAllProvidersForBusinessSwitch();
    // Coming back shows PSHIP_A and not the newer PSHIP_B, because the kept choice names a
    // partnership of this business again.
    ASSERT_TRUE(test::waitUntil([&] { return workedOn() == "PSHIP_A" && listsShow({"Ali", "Asad"}, 2); }));
}

TEST_F(PartnershipProvidersTest, AReadThatFailsIsTheListsError)
{
    ASSERT_TRUE(test::waitUntil([&] { return listsShow({"Bilal"}, 1); }));
    SqliteConnection* c = run(repo().connection());
    // Renaming the table makes the next read fail inside SQLite, whose message names the missing
    // table; the check below looks for that name.
    c->exec("ALTER TABLE partners RENAME TO partners_gone");
    partnersListProvider(scope()).invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return partnersListProvider(scope()).state().status == QueryState<QList<PartnerModel>>::Status::error; }));
    EXPECT_TRUE(partnersListProvider(scope()).state().error->contains("partners")) << partnersListProvider(scope()).state().error->toStdString();
    EXPECT_EQ(partnerNames(), QStringList{"Bilal"}) << "the last answer stays beside the error";
    c->exec("ALTER TABLE partners_gone RENAME TO partners");
}

// Needs no app or database: choose() is a static function of the list and the picked id. The list
// is given newest first, so its first entry is the fallback for no pick and for an unknown one,
// and an empty list gives nothing even when an id was picked.
TEST(PartnershipChoice, FallsBackToTheNewest)
{
    PartnershipModel a, b;
    a.id = "A";
    b.id = "B";
    EXPECT_FALSE(SelectedPartnershipNotifier::choose({}, QStringLiteral("A")).has_value());
    EXPECT_EQ(SelectedPartnershipNotifier::choose({b, a}, std::nullopt)->id, "B");
    EXPECT_EQ(SelectedPartnershipNotifier::choose({b, a}, QStringLiteral("A"))->id, "A");
    EXPECT_EQ(SelectedPartnershipNotifier::choose({b, a}, QStringLiteral("Z"))->id, "B");
}

} // namespace
} // namespace tv
