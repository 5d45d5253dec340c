// Sharing a calculation's profit or loss among the active partners and posting it: every method
// with capitals of 0 and below, agreed shares adding up to 100, 90 and 110, each share in paisas
// adding up exactly to what is shared; the posting's rows, movements and balances in one
// transaction; a period distributed once.
#include "core/services/preferences.h"
#include "features/partnerships/data/partnership_periods.h"
#include "features/partnerships/data/partnership_refusals.h"
#include "partnership_money_fixture.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::rs;

// For amounts that are not whole rupees: 100 paisas make a rupee, so paisas(3334) is 33.34.
Money paisas(qint64 p)
{
    return Money::fromPaisas(p);
}

// A partner to seed for a case. The two shares are percentages that matter under the "agreement"
// method and stay 0 where a case shares by capital or equally.
struct Partner {
    const char* name;
    Money capital;
    double profitShare = 0;
    double lossShare = 0;
    const char* status = "active";
};

// One calculation with its expected outcome. A filled refusal means that the preview must fail
// with that text; otherwise the three lists must each hold one entry per active partner, which can
// be fewer than there are partners.
struct DistributionCase {
    const char* name;
    const char* profitMethod;
    const char* lossMethod;
    QList<Partner> partners;
    Money net; // below 0: a loss
    double retainedPercent;
    // Per active partner, in order; empty with a refusal.
    QList<Money> shares{};
    // Each partner's part of the reserve. It is noted on the row but never credited: with 500,000
    // of capital, a share of 45,000 and 5,000 kept back, the balance becomes 545,000.
    QList<Money> retainedParts{};
    QList<Money> balancesAfter{};
    QString refusal{};
};

// The tests follow one path: addCalculation() saves a period's result,
// computeDistributionPreview() turns it into one row per active partner, and
// executeProfitDistribution() checks those rows again and posts them. The rows pass through the
// caller in between, which is why several tests alter them before posting.
class PartnershipDistributionTest : public test::PartnershipMoneyTest {};

// Runs every case through preview and posting. An accepted case is checked row by row, then as a
// sum, then in the ledger, the stored balances and the audit log.
TEST_F(PartnershipDistributionTest, EveryMethodSharesToThePaisaOrSaysWhy)
{
    namespace r = partnership_refusals;
    // Shares are cut to whole paisas and the paisas left over go to the largest remainders. For
    // 100 paisas on capitals of 1 and 2 the exact parts are 33.33 and 66.67; cut, they make 99,
    // and the last paisa goes to the second partner: 33 and 67. With equal remainders the earlier
    // partner gets it, so 100.00 in thirds is 33.34, 33.33 and 33.33.
    const QList<DistributionCase> cases = {
        {"proportional profit with a reserve", "proportional", "proportional", {{"Ali", rs(500'000)}, {"Khalid", rs(300'000)}, {"Sara", rs(200'000)}},
         rs(100'000), 10, {rs(45'000), rs(27'000), rs(18'000)}, {rs(5'000), rs(3'000), rs(2'000)}, {rs(545'000), rs(327'000), rs(218'000)}},
        {"proportional profit, capitals 0 and negative get nothing", "proportional", "proportional",
         {{"Ali", rs(1'000)}, {"Khalid", rs(0)}, {"Sara", rs(-500)}}, rs(100), 0, {rs(100), rs(0), rs(0)}, {rs(0), rs(0), rs(0)},
         {rs(1'100), rs(0), rs(-500)}},
        {"proportional profit, the odd paisa to the largest remainder first", "Proportional", "proportional",
         {{"Ali", rs(1)}, {"Khalid", rs(1)}, {"Sara", rs(1)}}, rs(100), 0, {paisas(3334), paisas(3333), paisas(3333)}, {rs(0), rs(0), rs(0)},
         {paisas(3434), paisas(3433), paisas(3433)}},
        {"proportional profit, remainders by size", "proportional", "proportional", {{"Ali", rs(1)}, {"Khalid", rs(2)}}, paisas(100), 0,
         {paisas(33), paisas(67)}, {rs(0), rs(0)}, {paisas(133), paisas(267)}},
        {"proportional profit with every capital 0", "proportional", "proportional", {{"Ali", rs(0)}, {"Khalid", rs(-10)}}, rs(100), 0, {}, {}, {},
         r::kNoCapital},
        {"agreed profit shares adding to 100", "agreement", "proportional", {{"Ali", rs(0), 60}, {"Khalid", rs(-1'000), 40}}, rs(1'001), 10,
         {paisas(54054), paisas(36036)}, {paisas(6006), paisas(4004)}, {paisas(54054), paisas(-63964)}},
        {"agreed profit shares adding to 90", "agreement", "proportional", {{"Ali", rs(1'000), 60}, {"Khalid", rs(1'000), 30}}, rs(1'000), 0, {}, {},
         {}, r::kProfitSharesNot100.arg("90")},
        {"agreed profit shares adding to 110", "agreement", "proportional", {{"Ali", rs(1'000), 60}, {"Khalid", rs(1'000), 50}}, rs(1'000), 0, {}, {},
         {}, r::kProfitSharesNot100.arg("110")},
        {"agreed thirds", "agreement", "proportional",
         {{"Ali", rs(10), 100.0 / 3}, {"Khalid", rs(10), 100.0 / 3}, {"Sara", rs(10), 100.0 / 3}}, rs(100), 0,
         {paisas(3334), paisas(3333), paisas(3333)}, {rs(0), rs(0), rs(0)}, {paisas(4334), paisas(4333), paisas(4333)}},
        {"proportional loss", "agreement", "proportional", {{"Ali", rs(5'000), 50}, {"Khalid", rs(3'000), 50}, {"Sara", rs(2'000)}}, rs(-8'000), 10,
         {rs(-4'000), rs(-2'400), rs(-1'600)}, {rs(0), rs(0), rs(0)}, {rs(1'000), rs(600), rs(400)}},
        {"a loss above the capital leaves it negative", "proportional", "proportional", {{"Ali", rs(5'000)}}, rs(-8'000), 0, {rs(-8'000)}, {rs(0)},
         {rs(-3'000)}},
        {"proportional loss passes over a negative capital", "proportional", "proportional", {{"Ali", rs(1'000)}, {"Khalid", rs(-500)}}, rs(-300), 0,
         {rs(-300), rs(0)}, {rs(0), rs(0)}, {rs(700), rs(-500)}},
        {"proportional loss with every capital 0", "proportional", "proportional", {{"Ali", rs(0)}, {"Khalid", rs(0)}}, rs(-300), 0, {}, {}, {},
         r::kNoCapital},
        {"agreed loss shares adding to 100", "proportional", "agreement", {{"Ali", rs(1'000), 0, 70}, {"Khalid", rs(0), 0, 30}}, rs(-1'000), 0,
         {rs(-700), rs(-300)}, {rs(0), rs(0)}, {rs(300), rs(-300)}},
        {"agreed loss shares adding to 90", "proportional", "agreement", {{"Ali", rs(1'000), 0, 70}, {"Khalid", rs(0), 0, 20}}, rs(-1'000), 0, {}, {},
         {}, r::kLossSharesNot100.arg("90")},
        {"agreed loss shares adding to 110", "proportional", "agreement", {{"Ali", rs(1'000), 50, 70}, {"Khalid", rs(0), 50, 40}}, rs(-1'000), 0, {},
         {}, {}, r::kLossSharesNot100.arg("110")},
        {"equal loss with capitals 0 and negative", "proportional", "equal", {{"Ali", rs(0)}, {"Khalid", rs(-50)}, {"Sara", rs(20)}}, rs(-100), 0,
         {paisas(-3334), paisas(-3333), paisas(-3333)}, {rs(0), rs(0), rs(0)}, {paisas(-3334), paisas(-8333), paisas(-1333)}},
        {"an inactive partner gets no share", "proportional", "equal", {{"Ali", rs(100)}, {"Khalid", rs(900), 0, 0, "inactive"}, {"Sara", rs(100)}},
         rs(-10), 0, {rs(-5), rs(-5)}, {rs(0), rs(0)}, {rs(95), rs(95)}},
        {"no active partner", "proportional", "proportional", {{"Ali", rs(100), 0, 0, "closed"}}, rs(100), 0, {}, {}, {}, r::kNoActivePartner},
        {"a reserve of 100 % shares rows of 0 and the reserve", "proportional", "proportional", {{"Ali", rs(300)}, {"Khalid", rs(100)}}, rs(1'000),
         100, {rs(0), rs(0)}, {rs(750), rs(250)}, {rs(300), rs(100)}},
    };
    int n = 0;
    for (const DistributionCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each case has a partnership of its own. All of them use the same November period, which
        // would be refused as already distributed within a single partnership.
        const PartnershipModel ship = addPartnership(QStringLiteral("PSHIP_%1").arg(++n), tc.profitMethod, tc.lossMethod);
        // Ids in the order the partners were added, which is also the order expected of the
        // preview's rows and of the lists in the case.
        QStringList active;
        QHash<QString, Money> before;
        for (const Partner& p : tc.partners) {
            const PartnerModel made = addPartner(ship, tc.name + QStringLiteral("_") + p.name, p.capital, p.profitShare, p.lossShare, p.status);
            // Kept for all partners, so that those left out of the sharing can be shown unchanged
            // at the end.
            before.insert(made.id, p.capital);
            if (QLatin1String(p.status) == QLatin1String("active"))
                active << made.id;
        }
        const ProfitCalculationModel calc = addCalculation(ship, QStringLiteral("CALC_%1").arg(n), tc.net, tc.retainedPercent, QDate(2026, 11, 1),
                                                           QDate(2026, 11, 30));
        // The preview posts nothing; the partners are read from the database, inactive ones
        // included, and the repository has to pass over those.
        const QueryOutcome<QList<ProfitDistributionModel>> preview = test::run(repo().computeDistributionPreview(calc, partnersOf(ship)));
        if (!tc.refusal.isEmpty()) {
            EXPECT_FALSE(preview.ok());
            EXPECT_EQ(preview.error, tc.refusal);
            // Nothing posts either: hand-made rows of nobody are refused as well.
            EXPECT_FALSE(test::run(repo().executeProfitDistribution(calc, {})).ok());
            // The calculation must stay open after the refusal, or its period would count as
            // distributed with nobody paid.
            EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_calculations WHERE id = ? AND status = 'distributed'", {calc.id}), 0);
            continue;
        }
        ASSERT_TRUE(preview.ok()) << preview.error.toStdString();
        const QList<ProfitDistributionModel>& rows = *preview.value;
        // Must hold before the loop, which reads active and the expected lists by the row's index.
        ASSERT_EQ(rows.size(), tc.shares.size());
        Money shared;
        Money kept;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].partnerId, active[i]);
            EXPECT_EQ(rows[i].id, QStringLiteral("DIST_") + calc.id + QLatin1Char('_') + active[i]);
            EXPECT_EQ(rows[i].netDistributable, tc.shares[i]) << "partner " << i;
            EXPECT_EQ(rows[i].allocatedAmount, tc.shares[i]) << "partner " << i;
            EXPECT_EQ(rows[i].retainedAmount, tc.retainedParts[i]) << "partner " << i;
            // The capital shown on a row is never below 0, even for a partner whose ledger is at
            // -500.
            EXPECT_FALSE(rows[i].partnerCapital.isNegative());
            shared += rows[i].netDistributable;
            kept += rows[i].retainedAmount;
        }
        // A reserve is taken from a profit only. The loss of 8,000 with 10 % retained is shared in
        // full, 4,000 + 2,400 + 1,600, and the retained parts are 0.
        const Money expected = tc.net.isNegative() ? tc.net : calc.distributableProfit();
        // Exact equality: the rounded shares may not lose or gain a single paisa against the
        // amount to share.
        EXPECT_EQ(shared, expected);
        EXPECT_EQ(kept, tc.net.isNegative() ? Money() : calc.retainedProfitAmount());

        const PartnershipWrite posted = test::run(repo().executeProfitDistribution(calc, rows));
        ASSERT_TRUE(posted.ok()) << posted.error.toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_calculations WHERE id = ? AND status = 'distributed'", {calc.id}), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_distributions WHERE calculation_id = ?", {calc.id}), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QString& id = active[i];
            EXPECT_EQ(balance(id), tc.balancesAfter[i]) << "partner " << i;
            EXPECT_EQ(storedBalance(id), tc.balancesAfter[i]) << "partner " << i;
            // The movement's id is built from the row's id, which itself holds the calculation and
            // the partner. Posting the same calculation again therefore meets the same ids.
            const QVariantMap movement = db().query("SELECT * FROM partnership_capital_transactions WHERE id = ?", {"TX_PROFIT_" + rows[i].id}).value(0);
            ASSERT_FALSE(movement.isEmpty());
            // A share of 0 posts as a credit of 0, a loss share as a debit.
            EXPECT_EQ(movement.value("transaction_type").toString(), QString::fromLatin1(tc.shares[i].isNegative() ? "loss_debit" : "profit_credit"));
            // The ledger stores the amount without a sign; the transaction type carries the
            // direction.
            EXPECT_EQ(*Money::fromDouble(movement.value("amount").toDouble()), tc.shares[i].abs());
            // Checks the figure on the posted row as well as the sum, as with any other capital
            // movement.
            EXPECT_EQ(*Money::fromDouble(movement.value("balance_after").toDouble()), tc.balancesAfter[i]);
            EXPECT_EQ(movement.value("payment_method").toString(), "profit_account");
            EXPECT_EQ(movement.value("reference_no").toString(), calc.id);
        }
        // Partners who are not active keep the capital they had: Khalid's 900 stays while Ali and
        // Sara bear 5 each of the loss of 10.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!active.contains(it.key()))
                EXPECT_EQ(balance(it.key()), it.value());
        // One audit row for the whole distribution, not one per partner.
        EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_audit_logs WHERE action = 'DISTRIBUTE_PROFIT' AND entity_id = ?", {calc.id}), 1);
    }
}

// Ali's agreed profit share is 33.3333 and his loss share 100, so the "33.3%" in the narration
// shows that a profit names the profit share, rounded to one decimal.
TEST_F(PartnershipDistributionTest, TheNarrationNamesThePeriodAndTheShare)
{
    const PartnershipModel ship = addPartnership("PSHIP_N", "agreement", "agreement");
    // Together with Khalid's 66.6667 this makes 100, which the agreement method demands before it
    // shares anything.
    const PartnerModel ali = addPartner(ship, "Ali", rs(1'000), 33.3333, 100);
    addPartner(ship, "Khalid", rs(1'000), 66.6667, 0);
    ProfitCalculationModel calc = addCalculation(ship, "CALC_N", rs(900), 0, QDate(2026, 12, 1), QDate(2026, 12, 31));
    const auto preview = test::run(repo().computeDistributionPreview(calc, partnersOf(ship)));
    ASSERT_TRUE(preview.ok()) << preview.error.toStdString();
    ASSERT_TRUE(test::run(repo().executeProfitDistribution(calc, *preview.value)).ok());
    EXPECT_EQ(db().scalar("SELECT narration FROM partnership_capital_transactions WHERE id = ?", {"TX_PROFIT_DIST_CALC_N_" + ali.id}).toString(),
              "Profit Period (Dec 2026): Profit Distribution (33.3%)");
    EXPECT_EQ(db().scalar("SELECT details FROM partnership_audit_logs WHERE entity_id = 'CALC_N'").toString(),
              "Distributed profit/loss for \"Profit Period (Dec 2026)\" across 2 partners. Status: Approved & Posted to Ledgers.");
}

// Posting does not take the caller's rows as given. Each list below breaks one rule and keeps the
// others where it can, so a missing check would let its list through.
TEST_F(PartnershipDistributionTest, RowsThatDoNotAddUpAreRefusedAndStoreNothing)
{
    const PartnershipModel ship = addPartnership("PSHIP_R", "agreement");
    const PartnerModel ali = addPartner(ship, "Ali", rs(1'000), 60);
    const PartnerModel khalid = addPartner(ship, "Khalid", rs(1'000), 40);
    const ProfitCalculationModel calc = addCalculation(ship, "CALC_R", rs(1'000), 0, QDate(2026, 12, 1), QDate(2026, 12, 31));
    const QList<ProfitDistributionModel> good = *test::run(repo().computeDistributionPreview(calc, partnersOf(ship))).value;

    QList<ProfitDistributionModel> short_ = good; // 60 + 30: a tenth to nobody
    // Both amount fields change together, here and below, so that the two disagreeing is not what
    // gets the list refused.
    short_[1].netDistributable = short_[1].allocatedAmount = rs(300);
    QList<ProfitDistributionModel> over = good; // a paisa more than the profit
    over[0].netDistributable = over[0].allocatedAmount = rs(600) + paisas(1);
    QList<ProfitDistributionModel> twice = {good[0], good[0]};
    // 600 and 400 for the same partner add up to the full 1,000, so the sum alone would not reveal
    // the repeated partner.
    twice[1].netDistributable = twice[1].allocatedAmount = rs(400);
    QList<ProfitDistributionModel> stranger = good;
    // The amounts still add up; the row just names somebody who is not a partner here.
    stranger[1].partnerId = "PTR_NOT_HERE";
    QList<ProfitDistributionModel> otherCalc = good;
    otherCalc[0].calculationId = "CALC_OTHER";
    QList<ProfitDistributionModel> negative = good; // a negative share that the other makes up for
    // 1,100 - 100 is again 1,000, so the sum passes and the sign has to be checked row by row.
    negative[0].netDistributable = negative[0].allocatedAmount = rs(1'100);
    negative[1].netDistributable = negative[1].allocatedAmount = rs(-100);

    for (const auto& [name, rows] : std::initializer_list<std::pair<const char*, QList<ProfitDistributionModel>>>{
             {"short", short_}, {"over", over}, {"twice", twice}, {"stranger", stranger}, {"other calculation", otherCalc}, {"negative", negative}}) {
        SCOPED_TRACE(name);
        const PartnershipWrite w = test::run(repo().executeProfitDistribution(calc, rows));
        EXPECT_FALSE(w.ok());
        EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_distributions"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_capital_transactions WHERE id LIKE 'TX_PROFIT_%'"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_calculations WHERE status = 'distributed'"), 0);
        // The balances are read from the ledger after every attempt, since a partial posting could
        // leave one partner credited.
        EXPECT_EQ(balance(ali.id), rs(1'000));
        EXPECT_EQ(balance(khalid.id), rs(1'000));
    }
    // The message gives the sum of the rows first, 600 + 300 = 900, and then the amount that
    // should have been shared.
    EXPECT_EQ(test::run(repo().executeProfitDistribution(calc, short_)).error,
              partnership_refusals::kSharesDoNotAddUp.arg("PKR 900.00", "PKR 1,000.00"));
    // The untouched rows still post after all these attempts, so no refusal has marked or locked
    // the calculation.
    EXPECT_TRUE(test::run(repo().executeProfitDistribution(calc, good)).ok());
}

// The preview works from the model it is given and succeeds without a saved row. Posting needs
// that row, as it has to be marked distributed, and refuses without it.
TEST_F(PartnershipDistributionTest, ACalculationNotSavedIsNotDistributed)
{
    const PartnershipModel ship = addPartnership("PSHIP_U");
    addPartner(ship, "Ali", rs(1'000));
    ProfitCalculationModel calc = addCalculation(ship, "CALC_SAVED", rs(100), 0, QDate(2026, 12, 1), QDate(2026, 12, 31));
    // Changes the id in the copy held here; the saved row keeps CALC_SAVED.
    calc.id = "CALC_NOT_SAVED";
    const auto preview = test::run(repo().computeDistributionPreview(calc, partnersOf(ship)));
    ASSERT_TRUE(preview.ok());
    EXPECT_EQ(test::run(repo().executeProfitDistribution(calc, *preview.value)).error, partnership_refusals::kCalculationNotSaved);
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_distributions"), 0);
}

// With capitals of 3,000 and 1,000, the 400 is split 300 and 100. A locked period keeps that first
// posting; an unlocked one may be posted again, but its profit must still count once.
TEST_F(PartnershipDistributionTest, ASecondRunIsRefusedWhileLockedAndReplacesItsRowsWhenUnlocked)
{
    const PartnershipModel ship = addPartnership("PSHIP_L");
    const PartnerModel ali = addPartner(ship, "Ali", rs(3'000));
    const PartnerModel khalid = addPartner(ship, "Khalid", rs(1'000));
    const ProfitCalculationModel calc = addCalculation(ship, "CALC_L", rs(400), 0, QDate(2026, 12, 1), QDate(2026, 12, 31));
    const auto first = *test::run(repo().computeDistributionPreview(calc, partnersOf(ship))).value;
    ASSERT_TRUE(test::run(repo().executeProfitDistribution(calc, first)).ok());
    EXPECT_EQ(balance(ali.id), rs(3'300));

    // The lock is on when it was never set.
    const QueryOutcome<QList<ProfitDistributionModel>> again = test::run(repo().computeDistributionPreview(calc, partnersOf(ship)));
    EXPECT_EQ(test::run(repo().executeProfitDistribution(calc, *again.value)).error,
              partnership_refusals::kAlreadyDistributed.arg(calc.periodTitle));
    EXPECT_EQ(balance(ali.id), rs(3'300));

    // Turns the lock off for the same rows that were just refused, so the preference is the one
    // thing that differs between the two attempts.
    Preferences::instance().setValue("partnership_period_locked", false);
    // Worked out again from the partners' new capitals, the rows replace the first ones.
    ASSERT_TRUE(test::run(repo().executeProfitDistribution(calc, *again.value)).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_distributions WHERE calculation_id = 'CALC_L'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_capital_transactions WHERE reference_no = 'CALC_L'"), 2);
    // 4,000 of opening capital plus the 400 once. Had the second run been added to the first, the
    // total would be 4,800.
    EXPECT_EQ(balance(ali.id) + balance(khalid.id), rs(4'400));
    // Replacing rows changes sums already stored, so the partner's copy and the newest movement's
    // balance_after must both have been worked out again.
    EXPECT_EQ(storedBalance(ali.id), balance(ali.id));
    EXPECT_EQ(lastBalanceAfter(khalid.id), balance(khalid.id));
}

// Every period is tried against 1 to 15 December, the first one distributed. Both end days belong
// to a period, so one starting on the 15th is refused and one starting on the 16th is accepted.
TEST_F(PartnershipDistributionTest, APeriodOverlappingADistributedOneIsRefused)
{
    const PartnershipModel ship = addPartnership("PSHIP_O");
    const PartnerModel ali = addPartner(ship, "Ali", rs(1'000));
    const ProfitCalculationModel december = addCalculation(ship, "CALC_DEC", rs(100), 0, QDate(2026, 12, 1), QDate(2026, 12, 15));
    ASSERT_TRUE(test::run(repo().executeProfitDistribution(december, *test::run(repo().computeDistributionPreview(december, partnersOf(ship))).value))
                    .ok());
    struct Period {
        const char* name;
        QDate first;
        QDate last;
        bool refused;
    };
    const Period periods[] = {
        {"the same last day", QDate(2026, 12, 15), QDate(2026, 12, 31), true},
        {"around it", QDate(2026, 11, 20), QDate(2027, 1, 5), true},
        {"inside it", QDate(2026, 12, 5), QDate(2026, 12, 6), true},
        {"the day after", QDate(2026, 12, 16), QDate(2026, 12, 31), false},
    };
    int n = 0;
    for (const Period& p : periods) {
        SCOPED_TRACE(p.name);
        // Saving a calculation for an overlapping period is allowed, and a saved one that was
        // never distributed blocks nobody: 16 to 31 December posts although 15 to 31 December is
        // already saved.
        const ProfitCalculationModel later = addCalculation(ship, QStringLiteral("CALC_LATER_%1").arg(++n), rs(50), 0, p.first, p.last);
        const auto rows = *test::run(repo().computeDistributionPreview(later, partnersOf(ship))).value;
        const PartnershipWrite w = test::run(repo().executeProfitDistribution(later, rows));
        EXPECT_EQ(w.ok(), !p.refused) << w.error.toStdString();
        // The refusal has to name the distributed period that is in the way, not the one being
        // posted.
        if (p.refused)
            EXPECT_EQ(w.error, partnership_periods::overlapRefusal(december));
    }
    // 1,000 + 100 for the first period + 50 for the single later one that was accepted; each
    // refused period would have added another 50.
    EXPECT_EQ(balance(ali.id), rs(1'150));
    // Another partnership's periods do not count.
    const PartnershipModel other = addPartnership("PSHIP_O2");
    addPartner(other, "Sara", rs(10));
    // The same days as the first distributed period, but in another partnership, so they post.
    const ProfitCalculationModel same = addCalculation(other, "CALC_O2", rs(10), 0, QDate(2026, 12, 1), QDate(2026, 12, 15));
    EXPECT_TRUE(test::run(repo().executeProfitDistribution(same, *test::run(repo().computeDistributionPreview(same, partnersOf(other))).value)).ok());
}

// Checks the rule itself without the database: the first two dates are one period, the last two
// the other, and both ends are included. A period of one day counts as that day.
TEST_F(PartnershipDistributionTest, PeriodsOverlapWhenTheyShareACalendarDay)
{
    using partnership_periods::overlap;
    const QDate d1(2026, 12, 1), d15(2026, 12, 15), d16(2026, 12, 16), d31(2026, 12, 31);
    EXPECT_TRUE(overlap(d1, d15, d15, d31));
    EXPECT_FALSE(overlap(d1, d15, d16, d31));
    EXPECT_TRUE(overlap(d16, d16, d1, d31));
    EXPECT_FALSE(overlap(d15, d1, d1, d31)); // an end before its start holds no day
}

// Fails the posting after it has begun writing, to show that the distribution rows, movements,
// balances, status and audit row stand or fall together.
TEST_F(PartnershipDistributionTest, AFailingStatementMidwayLeavesNothing)
{
    const PartnershipModel ship = addPartnership("PSHIP_F");
    const PartnerModel ali = addPartner(ship, "Ali", rs(1'000));
    const PartnerModel khalid = addPartner(ship, "Khalid", rs(1'000));
    const ProfitCalculationModel calc = addCalculation(ship, "CALC_F", rs(200), 0, QDate(2026, 12, 1), QDate(2026, 12, 31));
    const auto rows = *test::run(repo().computeDistributionPreview(calc, partnersOf(ship))).value;
    // The second partner's balance cannot be stored: the first partner's rows are already written by then.
    db().exec(QStringLiteral("CREATE TRIGGER fail_second BEFORE UPDATE ON partners WHEN NEW.id = '%1' BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")
                  .arg(khalid.id)
                  .toUtf8());
    const PartnershipWrite w = test::run(repo().executeProfitDistribution(calc, rows));
    EXPECT_FALSE(w.ok());
    // The database's own message must reach the caller, so that the failure can be told apart from
    // a refusal.
    EXPECT_TRUE(w.error.contains("disk trouble")) << w.error.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_distributions"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_capital_transactions WHERE id LIKE 'TX_PROFIT_%'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_calculations WHERE status = 'distributed'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_audit_logs WHERE action = 'DISTRIBUTE_PROFIT'"), 0);
    // Ali's update had no trigger against it, so his unchanged copy shows that a write already
    // made was taken back.
    EXPECT_EQ(storedBalance(ali.id), rs(1'000));
    EXPECT_EQ(balance(ali.id), rs(1'000));
    db().exec("DROP TRIGGER fail_second");
    // With the trigger gone the same rows post: 200 shared equally gives 100 each. The failed
    // attempt therefore left nothing that makes the period count as distributed.
    EXPECT_TRUE(test::run(repo().executeProfitDistribution(calc, rows)).ok());
    EXPECT_EQ(balance(ali.id), rs(1'100));
}

} // namespace
} // namespace tv
