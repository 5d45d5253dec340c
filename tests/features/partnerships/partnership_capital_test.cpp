// The capital ledger: each movement stored with the ledger's signed sum after it, the partner's
// stored copy the same, withdrawals limited to the capital less the profit still payable, and
// the movement, balance and audit row written together.
#include "core/utils/notice_log.h"
#include "features/partnerships/data/partnership_refusals.h"
#include "partnership_money_fixture.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::rs;

// Each test seeds a partner, writes movements with record() and then compares up to three readings
// of the capital: the sum of the ledger, the copy stored on the partner and the balance_after kept
// on the movement's own row. The three must agree for the newest movement, while older rows keep
// the figure they were written with.
class PartnershipCapitalTest : public test::PartnershipMoneyTest {
protected:
    // Fills in a movement for the partner, runs the repository's write to its end and hands back
    // the outcome, so a test can check either ok() or the refusal text. A blank id takes the next
    // CAP_n. That number is used up even when the write is refused, so the tenth call without an
    // id is CAP_10 whatever happened before it. A given id leaves the counter alone.
    PartnershipWrite record(const PartnerModel& p, const char* type, Money amount, QDate on = QDate(2026, 12, 10), const QString& id = {})
    {
        CapitalTransactionModel m;
        m.id = id.isEmpty() ? QStringLiteral("CAP_%1").arg(++m_moves) : id;
        m.partnershipId = p.partnershipId;
        m.partnerId = p.id;
        m.partnerName = p.fullName;
        m.businessId = p.businessId;
        m.transactionType = QString::fromLatin1(type);
        m.amount = amount;
        m.balanceAfter = rs(999'999); // whatever the caller puts here is replaced
        m.transactionDate = QDateTime(on, QTime(9, 0));
        // The creation time follows the order of the calls, one second per number, and not the
        // transaction date. A movement dated January but recorded fourth is therefore still
        // created after the third.
        m.createdAt = QDateTime(QDate(2026, 12, 10), QTime(9, 0)).addSecs(m_moves);
        return test::run(repo().recordCapitalTransaction(m));
    }
    // Reads the balance from the movement's own row, not from the ledger's sum, so a test can tell
    // a figure fixed at writing time from one worked out now.
    static Money balanceAfterOf(const QString& id)
    {
        return *Money::fromDouble(db().scalar("SELECT balance_after FROM partnership_capital_transactions WHERE id = ?", {id}).toDouble());
    }
    // The number in the last generated id; tests use it to find the row that record() has just
    // written.
    int m_moves = 0;
};

// The moves run in order against one partner who starts at 0, so each expected balance builds on
// the accepted moves before it.
TEST_F(PartnershipCapitalTest, EachMovementStoresTheLedgersSumAfterIt)
{
    const PartnershipModel ship = addPartnership("PSHIP_C");
    const PartnerModel ali = addPartner(ship, "Ali", rs(0));
    struct Move {
        const char* type;
        Money amount;
        QDate on;
        bool done;
        Money after;
    };
    // The withdrawal of 7,000.01 is one paisa above the 7,000 then held and is refused, so the
    // loss of 9,000 starts from 7,000 and ends at -2,000. From there a withdrawal of 1 is refused
    // too, yet one of 0 is stored, since it takes nothing out.
    const Move moves[] = {
        {"additional_investment", rs(10'000), QDate(2026, 12, 10), true, rs(10'000)},
        {"withdrawal", rs(4'000), QDate(2026, 12, 11), true, rs(6'000)},
        {"additional_investment", Money(), QDate(2026, 12, 12), true, rs(6'000)},          // 0 is stored, the balance stays
        {"additional_investment", rs(1'000), QDate(2026, 1, 1), true, rs(7'000)},          // dated earlier: counts at once
        {"bonus", rs(500), QDate(2026, 12, 13), true, rs(7'000)},                          // a type of no sign
        {"withdrawal", rs(7'000) + Money::fromPaisas(1), QDate(2026, 12, 14), false, {}}, // above the capital
        {"loss_debit", rs(9'000), QDate(2026, 12, 15), true, rs(-2'000)},                  // never clamped
        {"withdrawal", rs(1), QDate(2026, 12, 16), false, {}},                             // nothing to withdraw
        {"withdrawal", rs(-1), QDate(2026, 12, 16), false, {}},
        {"withdrawal", Money(), QDate(2026, 12, 17), true, rs(-2'000)},
    };
    int i = 0;
    for (const Move& m : moves) {
        SCOPED_TRACE(i++);
        // Taken before the write so that a refusal can be shown to add no row.
        const int before = count("SELECT COUNT(*) FROM partnership_capital_transactions");
        const PartnershipWrite w = record(ali, m.type, m.amount, m.on);
        EXPECT_EQ(w.ok(), m.done) << w.error.toStdString();
        if (!m.done) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_capital_transactions"), before);
            // A refused move has no expected balance of its own. That it changed nothing shows in
            // the next accepted move, whose figure would be off otherwise.
            continue;
        }
        // The counter also advances on refusals, so m_moves names the row of this very move and
        // not the count of stored ones.
        EXPECT_EQ(balanceAfterOf(QStringLiteral("CAP_%1").arg(m_moves)), m.after);
        EXPECT_EQ(balance(ali.id), m.after);
        EXPECT_EQ(storedBalance(ali.id), m.after);
    }
    // Rows dated later keep the balance they were stored with.
    EXPECT_EQ(balanceAfterOf("CAP_2"), rs(6'000));
}

// Refusals are compared with their full text, because the withdrawal message has to give the
// amount still available, 50,000, and not the 70,000 asked for.
TEST_F(PartnershipCapitalTest, RefusalsSayWhatCanBeWithdrawn)
{
    const PartnershipModel ship = addPartnership("PSHIP_W");
    const PartnerModel ali = addPartner(ship, "Ali", rs(50'000));
    EXPECT_EQ(record(ali, "withdrawal", rs(70'000)).error, partnership_refusals::kWithdrawalAboveCapital.arg("PKR 50,000.00", "Ali"));
    EXPECT_EQ(record(ali, "additional_investment", rs(-1)).error, partnership_refusals::kAmountBelowZero);
    // Keeps the valid partnership and name and changes the id alone, so the missing partner is the
    // one reason left to refuse.
    PartnerModel gone = ali;
    gone.id = "PTR_GONE";
    EXPECT_EQ(record(gone, "additional_investment", rs(1)).error, partnership_refusals::kPartnerGone);
    EXPECT_EQ(balance(ali.id), rs(50'000));
    // None of the three refusals may leave an audit row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_audit_logs"), 0);
    // The limit is inclusive: with no profit payable, the whole 50,000 can go and the balance ends
    // at exactly 0.
    EXPECT_TRUE(record(ali, "withdrawal", rs(50'000)).ok());
    EXPECT_EQ(balance(ali.id), rs(0));
}

// If the first withdrawal of 1,000 still counted when its id is recorded again, the capital would
// be 0 and the 800 would be refused. Leaving it out gives 1,000 - 800 = 200.
TEST_F(PartnershipCapitalTest, RecordingAgainReplacesTheMovement)
{
    const PartnershipModel ship = addPartnership("PSHIP_A");
    const PartnerModel ali = addPartner(ship, "Ali", rs(1'000));
    ASSERT_TRUE(record(ali, "withdrawal", rs(1'000), QDate(2026, 12, 1), "CAP_SAME").ok());
    // The same id again: its earlier 1,000 does not count against the limit or the balance.
    ASSERT_TRUE(record(ali, "withdrawal", rs(800), QDate(2026, 12, 1), "CAP_SAME").ok());
    EXPECT_EQ(balance(ali.id), rs(200));
    EXPECT_EQ(balanceAfterOf("CAP_SAME"), rs(200));
    // Two rows: the partner's opening capital and the single CAP_SAME.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_capital_transactions WHERE partner_id = ?", {ali.id}), 2);
}

// The second movement takes the balance below 0, 98,765.40 - 118,765.40 = -20,000.00, to fix how a
// negative balance reads. Audit text has two decimals and no thousands separators, unlike the
// refusals, which group their digits.
TEST_F(PartnershipCapitalTest, TheAuditRowNamesTheMovementAndTheNewBalance)
{
    const PartnershipModel ship = addPartnership("PSHIP_T");
    const PartnerModel ali = addPartner(ship, "Ali", rs(0));
    ASSERT_TRUE(record(ali, "additional_investment", *Money::fromText(u"98765.4")).ok());
    ASSERT_TRUE(record(ali, "loss_debit", *Money::fromText(u"118765.4")).ok());
    // Both rows can carry the same created_at, so rowid settles their order.
    const QList<QVariantMap> rows = db().query("SELECT action, entity_type, entity_id, details, partnership_id FROM partnership_audit_logs "
                                               "ORDER BY created_at, rowid");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("action").toString(), "CAPITAL_TRANSACTION");
    EXPECT_EQ(rows[0].value("entity_type").toString(), "CapitalLedger");
    EXPECT_EQ(rows[0].value("entity_id").toString(), "CAP_1");
    EXPECT_EQ(rows[0].value("partnership_id").toString(), "PSHIP_T");
    EXPECT_EQ(rows[0].value("details").toString(), "Additional Capital of PKR 98765.40 for Ali. New Balance: PKR 98765.40");
    EXPECT_EQ(rows[1].value("details").toString(), "Loss Absorption of PKR 118765.40 for Ali. New Balance: PKR -20000.00");
}

// Refusals and new audit rows carry the partnership's currency code, as its setting holds it in
// any case or spacing; a blank or unknown code is PKR. No amount is converted.
TEST_F(PartnershipCapitalTest, RefusalsAndAuditRowsCarryThePartnershipsCurrency)
{
    // Pairs the currency text as the partnership row holds it with the code the messages must
    // show.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"USD", "USD"}, {" aed ", "AED"}, {"", "PKR"}, {"XYZ", "PKR"}};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const PartnershipModel ship = addPartnership(QStringLiteral("PSHIP_CUR_%1").arg(++i));
        // Written straight to the table, so the text keeps its spaces and lower case. The movement
        // carries no currency, which leaves the partnership's row as the source of the code.
        db().run("UPDATE partnerships SET currency = ? WHERE id = ?", {QString::fromLatin1(c.stored), ship.id});
        const PartnerModel ali = addPartner(ship, "Ali", rs(50'000));
        const QString code = QString::fromLatin1(c.shown);
        EXPECT_EQ(record(ali, "withdrawal", rs(70'000)).error, partnership_refusals::kWithdrawalAboveCapital.arg(code + " 50,000.00", "Ali"));
        ASSERT_TRUE(record(ali, "additional_investment", rs(100)).ok());
        // Every case calls record() twice, so the refused withdrawal takes an odd number and the
        // investment the even one after it: CAP_1 and CAP_2 in the first case.
        EXPECT_EQ(db().scalar("SELECT details FROM partnership_audit_logs WHERE entity_id = ?", {QStringLiteral("CAP_%1").arg(m_moves)}).toString(),
                  QStringLiteral("Additional Capital of %1 100.00 for Ali. New Balance: %1 50100.00").arg(code));
    }
}

// The sum goes by partner id alone: the opening 1,000 and the 500 booked under another partnership
// make 1,500. A partner with no rows has a balance of 0, not an error.
TEST_F(PartnershipCapitalTest, ABalanceCountsThePartnersRowsWhateverPartnershipTheyName)
{
    const PartnershipModel ship = addPartnership("PSHIP_X");
    const PartnerModel ali = addPartner(ship, "Ali", rs(1'000));
    PartnerModel elsewhere = ali;
    elsewhere.partnershipId = "PSHIP_OTHER";
    ASSERT_TRUE(record(elsewhere, "additional_investment", rs(500)).ok());
    EXPECT_EQ(balance(ali.id), rs(1'500));
    EXPECT_EQ(balance("PTR_NONE"), rs(0));
}

// The trigger makes the update of the partner's stored balance fail. The movement belongs to the
// same transaction, so it must go as well, or the ledger and the stored copy would disagree.
TEST_F(PartnershipCapitalTest, AFailingStatementLeavesNoMovement)
{
    const PartnershipModel ship = addPartnership("PSHIP_F");
    const PartnerModel ali = addPartner(ship, "Ali", rs(1'000));
    db().exec("CREATE TRIGGER fail_partner BEFORE UPDATE ON partners BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    EXPECT_FALSE(record(ali, "additional_investment", rs(500)).ok());
    db().exec("DROP TRIGGER fail_partner");
    // The one row left is the opening capital.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_capital_transactions WHERE partner_id = ?", {ali.id}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_audit_logs"), 0);
    EXPECT_EQ(balance(ali.id), rs(1'000));
}

// The counterpart of the test before: a failure on the partner's row undoes the movement, a
// failure on the audit row does not. The movement and both balances stay, and the failure is
// reported as a notice.
TEST_F(PartnershipCapitalTest, AFailingAuditRowDoesNotUndoTheMovement)
{
    const PartnershipModel ship = addPartnership("PSHIP_AUD");
    const PartnerModel ali = addPartner(ship, "Ali", rs(1'000));
    // Emptied first, so the count of 1 at the end can come from this write alone.
    notice_log::clear();
    db().exec("CREATE TRIGGER fail_audit BEFORE INSERT ON partnership_audit_logs BEGIN SELECT RAISE(ABORT, 'audit trouble'); END");
    EXPECT_TRUE(record(ali, "additional_investment", rs(500)).ok());
    db().exec("DROP TRIGGER fail_audit");
    EXPECT_EQ(balance(ali.id), rs(1'500));
    EXPECT_EQ(storedBalance(ali.id), rs(1'500));
    EXPECT_EQ(notice_log::withPrefix("Audit logging non-fatal error: ").size(), 1);
}

} // namespace
} // namespace tv
