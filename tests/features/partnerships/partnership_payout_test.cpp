// Payouts after a distribution: profit is paid once, either as a profit payout or as capital,
// never as both, whatever the order; the profit account's figures; payout voucher numbers.
#include "features/partnerships/data/partnership_refusals.h"
#include "features/vouchers/data/voucher_repository.h"
#include "partnership_money_fixture.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tv {
namespace {

using test::rs;

// Payouts and hand withdrawals go through the repository, and the helpers return the outcome
// without judging it, so a test can expect a refusal as easily as a success.
class PartnershipPayoutTest : public test::PartnershipMoneyTest {
protected:
    // Ali brought 100,000 and was credited 20,000 of profit: capital 120,000, payable 20,000.
    PartnerModel creditedPartner(const QString& ship, Money capital = rs(100'000), Money profit = rs(20'000))
    {
        // The profit arrives by a real preview and distribution. With nothing retained and one
        // partner, all of it is credited to Ali. The partner returned was made before that, so its
        // own balance field still shows the opening capital.
        const PartnershipModel p = addPartnership(ship);
        const PartnerModel ali = addPartner(p, QStringLiteral("Ali"), capital);
        const ProfitCalculationModel calc = addCalculation(p, ship + QStringLiteral("_CALC"), profit, 0, QDate(2026, 11, 1), QDate(2026, 11, 30));
        const auto rows = test::run(repo().computeDistributionPreview(calc, partnersOf(p)));
        // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
        // The && keeps the preview from being dereferenced when it failed.
        EXPECT_TRUE(rows.ok() && test::run(repo().executeProfitDistribution(calc, *rows.value)).ok());
        return ali;
    }
    PartnershipWrite pay(const PartnerModel& to, const char* type, Money amount, std::optional<QString> notes = std::nullopt)
    {
        PayoutModel p;
        // A refused payout uses up a number as well, so PAY_ ids in the checks count attempts, not
        // stored rows. The voucher number below reads the same counter and must stay after this
        // line.
        p.id = QStringLiteral("PAY_%1").arg(++m_payouts);
        p.partnershipId = to.partnershipId;
        p.partnerId = to.id;
        p.partnerName = to.fullName;
        p.businessId = to.businessId;
        p.voucherNo = QStringLiteral("PAY-202612-T-%1").arg(m_payouts, 3, 10, QLatin1Char('0'));
        p.payoutType = QString::fromLatin1(type);
        p.amount = amount;
        // Without notes the movement's narration falls back to a standard text.
        p.notes = std::move(notes);
        p.payoutDate = QDateTime(QDate(2026, 12, 20), QTime(11, 0));
        p.createdAt = p.payoutDate;
        return test::run(repo().recordPayout(p));
    }
    PartnershipWrite withdrawByHand(const PartnerModel& from, Money amount)
    {
        CapitalTransactionModel m;
        // Shares the counter with pay(), so a withdrawal by hand leaves a gap in the PAY_ numbers.
        m.id = QStringLiteral("CAP_%1").arg(++m_payouts);
        m.partnershipId = from.partnershipId;
        m.partnerId = from.id;
        m.partnerName = from.fullName;
        m.businessId = from.businessId;
        m.transactionType = QStringLiteral("withdrawal");
        m.amount = amount;
        m.transactionDate = QDateTime(QDate(2026, 12, 21), QTime(9, 0));
        m.createdAt = m.transactionDate;
        return test::run(repo().recordCapitalTransaction(m));
    }
    static PartnerProfitAccount account(const PartnerModel& p) { return *test::run(repo().getPartnerProfitAccountSummary(p.partnershipId, p.id)).value; }
    int m_payouts = 0;
};

// One attempt in an order of payouts. `done` is the expected outcome where the order is fixed; the
// test that tries every order does not read it.
struct Step {
    char kind; // 'P' profit payout, 'W' capital withdrawal by payout, 'H' withdrawal by hand, 'A' advance
    qint64 rupees;
    bool done;
};

TEST_F(PartnershipPayoutTest, ProfitIsPaidOnceWhateverTheOrder)
{
    // `capital` and `payable` are what must remain once all the steps have been tried.
    struct Sequence {
        const char* name;
        QList<Step> steps;
        Money capital;
        Money payable;
    };
    // Capital is 120,000, of which 20,000 is unpaid profit, so 100,000 is free to withdraw. The
    // one-rupee steps probe each limit once it is reached. In parts: 120,000 less 5,000, 60,000
    // and 40,000 leaves 15,000, all of it profit, so a withdrawal of 1 is refused while a profit
    // payout of 15,000 passes.
    const QList<Sequence> sequences = {
        {"profit first, then the capital", {{'P', 20'000, true}, {'P', 1, false}, {'W', 100'000, true}, {'W', 1, false}}, rs(0), rs(0)},
        {"capital first, then the profit", {{'W', 100'000, true}, {'W', 1, false}, {'H', 1, false}, {'P', 20'000, true}}, rs(0), rs(0)},
        {"capital above what is free", {{'W', 100'001, false}, {'H', 100'001, false}, {'P', 20'001, false}}, rs(120'000), rs(20'000)},
        {"in parts", {{'P', 5'000, true}, {'H', 60'000, true}, {'W', 40'000, true}, {'W', 1, false}, {'P', 15'000, true}, {'P', 1, false}},
         rs(0), rs(0)},
        {"an advance changes neither", {{'A', 50'000, true}}, rs(120'000), rs(20'000)},
    };
    int n = 0;
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        // A new partnership for each sequence, so each starts again from 120,000 and 20,000.
        const PartnerModel ali = creditedPartner(QStringLiteral("PSHIP_S%1").arg(++n));
        int i = 0;
        for (const Step& step : s.steps) {
            SCOPED_TRACE(i++);
            const Money amount = rs(step.rupees);
            const PartnershipWrite w = step.kind == 'P'   ? pay(ali, "profit_payout", amount)
                                       : step.kind == 'W' ? pay(ali, "capital_withdrawal", amount)
                                       : step.kind == 'A' ? pay(ali, "advance", amount)
                                                          : withdrawByHand(ali, amount);
            EXPECT_EQ(w.ok(), step.done) << w.error.toStdString();
        }
        // The same figure is read from the ledger, from the partner row and from the last
        // movement's running balance. Where all steps were refused, that last movement is still
        // the profit credit.
        EXPECT_EQ(balance(ali.id), s.capital);
        EXPECT_EQ(storedBalance(ali.id), s.capital);
        EXPECT_EQ(lastBalanceAfter(ali.id), s.capital);
        EXPECT_EQ(account(ali).netProfitPayable, s.payable);
    }
}

TEST_F(PartnershipPayoutTest, NoOrderOfPayoutsTakesMoreThanWasPutInAndCredited)
{
    // Every order of four attempts: whatever is refused, what leaves is never more than the
    // 120,000 the partner holds, profit payouts never more than the 20,000 credited, and what
    // stays is the capital.
    QList<Step> steps = {{'P', 15'000, false}, {'P', 10'000, false}, {'W', 60'000, false}, {'H', 50'000, false}};
    // std::next_permutation reaches every order only from the sorted one and with the same
    // comparison. The four amounts differ, so comparing rupees is enough and there are 4 x 3 x 2 x
    // 1 = 24 orders.
    std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.rupees < b.rupees; });
    int n = 0;
    do {
        const PartnerModel ali = creditedPartner(QStringLiteral("PSHIP_O%1").arg(++n));
        Money out;
        Money profitOut;
        for (const Step& step : steps) {
            // The attempts add up to 135,000 and the profit ones to 25,000, so some must be
            // refused. In the first order the profit payout of 10,000 passes, 15,000 is above the
            // 10,000 left, the 50,000 by hand passes, and 60,000 is above the 50,000 then free.
            const Money amount = rs(step.rupees);
            const PartnershipWrite w = step.kind == 'P' ? pay(ali, "profit_payout", amount)
                                       : step.kind == 'W' ? pay(ali, "capital_withdrawal", amount)
                                                          : withdrawByHand(ali, amount);
            if (w.ok()) {
                out += amount;
                if (step.kind == 'P')
                    profitOut += amount;
            }
        }
        SCOPED_TRACE(n);
        EXPECT_LE(out, rs(120'000));
        EXPECT_LE(profitOut, rs(20'000));
        EXPECT_EQ(balance(ali.id), rs(120'000) - out);
        // For that first order: 60,000 has left, 60,000 stays, and the payable profit is the
        // smaller of 10,000 and 60,000.
        EXPECT_EQ(account(ali).netProfitPayable, std::min(rs(20'000) - profitOut, balance(ali.id)));
        EXPECT_LE(account(ali).netProfitPayable, balance(ali.id));
    } while (std::next_permutation(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.rupees < b.rupees; }));
    // Guards the loop itself: fewer rounds would mean that some orders were never tried.
    EXPECT_EQ(n, 24);
}

TEST_F(PartnershipPayoutTest, ALossBelowTheProfitLeavesOnlyTheCapitalToPay)
{
    const PartnerModel ali = creditedPartner("PSHIP_LOSS");
    // The helper returns only the partner, so the partnership is read back from its row.
    const PartnershipModel ship = PartnershipModel::fromMap(db().query("SELECT * FROM partnerships WHERE id = 'PSHIP_LOSS'").first());
    const ProfitCalculationModel loss = addCalculation(ship, "CALC_LOSS", rs(-110'000), 0, QDate(2026, 12, 1), QDate(2026, 12, 31));
    // partnersOf() is called again here so that the loss is shared out on the capital after the
    // profit, 120,000, and not on the opening 100,000.
    ASSERT_TRUE(test::run(repo().executeProfitDistribution(loss, *test::run(repo().computeDistributionPreview(loss, partnersOf(ship))).value)).ok());
    EXPECT_EQ(balance(ali.id), rs(10'000));
    const PartnerProfitAccount a = account(ali);
    EXPECT_EQ(a.totalProfitCredited, rs(0)); // the loss row counts against the profit credited
    EXPECT_EQ(a.netProfitPayable, rs(0));
    // With no profit left to pay, nothing is held back from withdrawal and the whole 10,000 may go
    // as capital.
    EXPECT_TRUE(pay(ali, "capital_withdrawal", rs(10'000)).ok());
    EXPECT_EQ(balance(ali.id), rs(0));
}

TEST_F(PartnershipPayoutTest, PayableProfitIsAtMostTheCapital)
{
    const PartnerModel ali = creditedPartner("PSHIP_CAP", rs(10'000), rs(20'000));
    const PartnershipModel ship = PartnershipModel::fromMap(db().query("SELECT * FROM partnerships WHERE id = 'PSHIP_CAP'").first());
    // Capital 30,000 with the profit; an earlier-dated loss entered by hand leaves 5,000 of it.
    CapitalTransactionModel debit;
    debit.id = "CAP_DEBIT";
    debit.partnershipId = ship.id;
    debit.partnerId = ali.id;
    debit.partnerName = ali.fullName;
    debit.businessId = ship.businessId;
    debit.transactionType = "loss_debit";
    debit.amount = rs(25'000);
    // Dated before the November profit period although it is stored after the distribution.
    debit.transactionDate = QDateTime(QDate(2026, 10, 1), QTime(9, 0));
    debit.createdAt = debit.transactionDate;
    ASSERT_TRUE(test::run(repo().recordCapitalTransaction(debit)).ok());
    const PartnerProfitAccount a = account(ali);
    EXPECT_EQ(a.totalProfitCredited, rs(20'000));
    EXPECT_EQ(a.totalPayoutWithdrawn, rs(0));
    // The credited profit stays at 20,000 and none is paid out, but the capital is 10,000 + 20,000
    // - 25,000 = 5,000, and the smaller figure is what may be paid. One rupee more is refused with
    // that limit in the message.
    EXPECT_EQ(a.netProfitPayable, rs(5'000));
    EXPECT_EQ(pay(ali, "profit_payout", rs(5'001)).error, partnership_refusals::kProfitPayoutAbove.arg("PKR 5,000.00", "Ali"));
    EXPECT_TRUE(pay(ali, "profit_payout", rs(5'000)).ok());
    EXPECT_EQ(balance(ali.id), rs(0));
}

TEST_F(PartnershipPayoutTest, TheProfitAccountSumsCreditsAndProfitPayoutsOnly)
{
    const PartnerModel ali = creditedPartner("PSHIP_ACC", rs(500'000), rs(45'000));
    ASSERT_TRUE(pay(ali, "profit_payout", rs(15'000)).ok());
    ASSERT_TRUE(pay(ali, "capital_withdrawal", rs(1'000)).ok());
    ASSERT_TRUE(pay(ali, "advance", rs(2'000)).ok());
    const PartnerProfitAccount a = account(ali);
    EXPECT_EQ(a.totalProfitCredited, rs(45'000));
    EXPECT_EQ(a.totalPayoutWithdrawn, rs(15'000));
    // 45,000 less the 15,000 paid as profit. The withdrawal of 1,000 and the advance of 2,000
    // leave this account alone.
    EXPECT_EQ(a.netProfitPayable, rs(30'000));
    // No opening capital means no movements at all, so the sums over an empty ledger must come out
    // as zero.
    const PartnerModel nobody = addPartner(addPartnership("PSHIP_EMPTY"), "Sara", rs(0));
    const PartnerProfitAccount none = account(nobody);
    EXPECT_EQ(none.totalProfitCredited, rs(0));
    EXPECT_EQ(none.totalPayoutWithdrawn, rs(0));
    EXPECT_EQ(none.netProfitPayable, rs(0));
}

TEST_F(PartnershipPayoutTest, EachPayoutWritesItsRowMovementAndAuditTogether)
{
    const PartnerModel ali = creditedPartner("PSHIP_ROWS", rs(50'000), rs(10'000));
    ASSERT_TRUE(pay(ali, "capital_withdrawal", rs(20'000)).ok());
    ASSERT_TRUE(pay(ali, "profit_payout", rs(4'000), QStringLiteral("December share")).ok());
    ASSERT_TRUE(pay(ali, "advance", rs(100)).ok());
    // A movement's id is "TX_" and the payout's id, which ties the two rows together. Sorting by
    // id gives the order of payment here because the numbers have one digit.
    const QList<QVariantMap> moves =
        db().query("SELECT id, transaction_type, amount, balance_after, narration, reference_no FROM partnership_capital_transactions "
                   "WHERE id LIKE 'TX_PAY_%' ORDER BY id");
    ASSERT_EQ(moves.size(), 2); // the advance moves no capital
    EXPECT_EQ(moves[0].value("id").toString(), "TX_PAY_1");
    EXPECT_EQ(moves[0].value("transaction_type").toString(), "withdrawal");
    // From 60,000 with the profit: 20,000 withdrawn leaves 40,000, then 4,000 of profit leaves
    // 36,000.
    EXPECT_EQ(moves[0].value("balance_after").toDouble(), 40'000.0);
    EXPECT_EQ(moves[0].value("narration").toString(), "Capital Withdrawal: Payout disbursed");
    EXPECT_EQ(moves[0].value("reference_no").toString(), "PAY-202612-T-001");
    EXPECT_EQ(moves[1].value("narration").toString(), "Profit Share Disbursement: December share");
    EXPECT_EQ(moves[1].value("balance_after").toDouble(), 36'000.0);
    EXPECT_EQ(storedBalance(ali.id), rs(36'000));
    // The audit text writes the amount without a thousands separator, unlike the refusal messages.
    EXPECT_EQ(db().scalar("SELECT details FROM partnership_audit_logs WHERE entity_id = 'PAY_1'").toString(),
              "Recorded Capital Withdrawal of PKR 20000.00 to Ali (PAY-202612-T-001)");
    // The advance does have its payout row, so there are three payouts beside two movements.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_payouts"), 3);
}

// A USD partnership's payouts are refused and logged in USD; the rows logged before the
// currency changed stay as they were written.
TEST_F(PartnershipPayoutTest, PayoutsSpeakThePartnershipsCurrency)
{
    const PartnerModel ali = creditedPartner("PSHIP_USD", rs(1'000), rs(100));
    ASSERT_TRUE(pay(ali, "advance", rs(5)).ok());
    // Changed after the advance, so PAY_1 is logged in PKR. The two refused attempts take PAY_2
    // and PAY_3, which makes the stored profit payout PAY_4.
    db().run("UPDATE partnerships SET currency = 'USD' WHERE id = 'PSHIP_USD'");
    EXPECT_EQ(pay(ali, "profit_payout", rs(101)).error, partnership_refusals::kProfitPayoutAbove.arg("USD 100.00", "Ali"));
    // The message gives the free capital and the profit set apart: 1,100 in all, of which 1,000
    // can be withdrawn and 100 is payable as profit.
    EXPECT_EQ(pay(ali, "capital_withdrawal", rs(1'001)).error,
              partnership_refusals::kWithdrawalAboveFree.arg("USD 1,000.00", "Ali", "USD 100.00"));
    ASSERT_TRUE(pay(ali, "profit_payout", rs(40)).ok());
    EXPECT_EQ(db().scalar("SELECT details FROM partnership_audit_logs WHERE entity_id = 'PAY_4'").toString(),
              "Recorded Profit Share Disbursement of USD 40.00 to Ali (PAY-202612-T-004)");
    EXPECT_EQ(db().scalar("SELECT details FROM partnership_audit_logs WHERE entity_id = 'PAY_1'").toString(),
              "Recorded Partner Advance of PKR 5.00 to Ali (PAY-202612-T-001)");
}

TEST_F(PartnershipPayoutTest, RefusedPayoutsStoreNothing)
{
    const PartnerModel ali = creditedPartner("PSHIP_NO", rs(1'000), rs(100));
    EXPECT_EQ(pay(ali, "profit_payout", rs(0)).error, partnership_refusals::kAmountRequired);
    EXPECT_EQ(pay(ali, "capital_withdrawal", rs(-5)).error, partnership_refusals::kAmountRequired);
    EXPECT_EQ(pay(ali, "capital_withdrawal", rs(1'001)).error,
              partnership_refusals::kWithdrawalAboveFree.arg("PKR 1,000.00", "Ali", "PKR 100.00"));
    // A copy with only the id changed and a valid amount, so the missing partner is the only
    // ground for refusal.
    PartnerModel stranger = ali;
    stranger.id = "PTR_GONE";
    EXPECT_EQ(pay(stranger, "advance", rs(5)).error, partnership_refusals::kPartnerGone);
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_payouts"), 0);
    // Limited to this action, so entries written while the partner was set up cannot disturb the
    // count.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_audit_logs WHERE action = 'RECORD_PAYOUT'"), 0);
    EXPECT_EQ(balance(ali.id), rs(1'100));
}

TEST_F(PartnershipPayoutTest, AFailingStatementLeavesNeitherPayoutNorMovement)
{
    const PartnerModel ali = creditedPartner("PSHIP_FAIL", rs(1'000), rs(100));
    // Any update of a partner row now fails, which hits the payout where it refreshes the stored
    // balance. The trigger comes after creditedPartner(), whose own distribution has to get
    // through. ABORT undoes only the failing statement in SQLite, so the zero counts below show
    // that the whole transaction was rolled back.
    db().exec("CREATE TRIGGER fail_partner BEFORE UPDATE ON partners BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    EXPECT_FALSE(pay(ali, "profit_payout", rs(50)).ok());
    db().exec("DROP TRIGGER fail_partner");
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_payouts"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_capital_transactions WHERE id LIKE 'TX_PAY_%'"), 0);
    EXPECT_EQ(account(ali).netProfitPayable, rs(100));
}

TEST_F(PartnershipPayoutTest, VoucherNumbersCountThisCountersPayoutsOfTheMonth)
{
    // Fixes the month in the voucher numbers to 202612.
    test::FakeClock clock(QDateTime(QDate(2026, 12, 5), QTime(10, 0)));
    const QString tag = test::run(VoucherRepository::instance().counterTag());
    const QString december = "PAY-202612-" + tag + "-";
    const PartnerModel ali = creditedPartner("PSHIP_V", rs(100'000), rs(10'000));
    const auto next = [&] { return *test::run(repo().generatePayoutVoucherNo(ali.partnershipId)).value; };
    EXPECT_EQ(next(), december + "001");
    // Writes rows directly, so that any number can be placed without paying out or keeping to a
    // sequence.
    const auto store = [&](const QString& partnership, const QString& number) {
        db().run("INSERT INTO partnership_payouts (id, partnership_id, partner_id, partner_name, business_id, voucher_no, payout_type, amount, "
                 "payment_method, payout_date, created_at) VALUES (?, ?, 'P', 'Ali', 'BIZ_1', ?, 'advance', 1, 'cash', '2026-12-05T10:00:00.000', "
                 "'2026-12-05T10:00:00.000')",
                 {QStringLiteral("PAY_V_%1").arg(++m_payouts), partnership, number});
    };
    store(ali.partnershipId, december + "007");
    store("PSHIP_ELSEWHERE", december + "050");           // another partnership's numbers
    store(ali.partnershipId, "PAY-202612-OTHER-020");      // another counter's numbers
    // Only the 007 counts; the 050 and the 020 are skipped, being of another partnership and
    // another counter.
    EXPECT_EQ(next(), december + "008");
    store(ali.partnershipId, december + "999");
    // Three digits are the least, not the limit: after 999 the number grows to four.
    EXPECT_EQ(next(), december + "1000");
    store(ali.partnershipId, december + "1000");
    // As text "999" sorts above "1000", so picking the greatest text would give 1000 a second
    // time.
    EXPECT_EQ(next(), december + "1001"); // the greatest number, not the greatest text
    // Thirty days after 5 December is 4 January 2027, and a new month starts again at 001.
    clock.advance(std::chrono::hours(24 * 30));
    EXPECT_EQ(next(), "PAY-202701-" + tag + "-001");
}

} // namespace
} // namespace tv
