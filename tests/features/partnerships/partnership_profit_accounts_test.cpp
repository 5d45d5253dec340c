// Every partner's profit account read in one statement answers exactly what the one-partner
// reading answers, on a book with payouts of every type and status, a partner paid more than he
// was credited, one whose losses ate into the profit, one with nothing, rows of another
// partnership, and movements of a partner carrying another partnership's id.
#include "features/partnerships/data/partnership_ledger.h"
#include "partnership_money_fixture.h"
#include <sqlite3.h>

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::rs;

class PartnershipProfitAccountsTest : public test::PartnershipMoneyTest {
protected:
    void distribution(const PartnerModel& to, Money net, const QString& partnershipId = {})
    {
        ProfitDistributionModel d;
        d.id = QStringLiteral("DIST_%1").arg(++m_rows);
        d.calculationId = QStringLiteral("CALC_%1").arg(m_rows);
        d.partnershipId = partnershipId.isEmpty() ? to.partnershipId : partnershipId;
        d.partnerId = to.id;
        d.businessId = to.businessId;
        d.partnerName = to.fullName;
        d.allocatedAmount = net;
        d.netDistributable = net;
        d.distributedDate = QDateTime(QDate(2026, 11, 30), QTime(18, 0));
        d.createdAt = d.distributedDate;
        PartnershipRepository::insertRow(db(), QStringLiteral("partnership_profit_distributions"), d.toMap());
    }
    // Written straight to the table: the book as another counter or an older version left it.
    void payout(const PartnerModel& to, const char* type, Money amount, const char* status = "approved", const QString& partnershipId = {})
    {
        PayoutModel p;
        p.id = QStringLiteral("PAY_%1").arg(++m_rows);
        p.partnershipId = partnershipId.isEmpty() ? to.partnershipId : partnershipId;
        p.partnerId = to.id;
        p.partnerName = to.fullName;
        p.businessId = to.businessId;
        p.voucherNo = QStringLiteral("PAY-T-%1").arg(m_rows);
        p.payoutType = QString::fromLatin1(type);
        p.amount = amount;
        p.status = QString::fromLatin1(status);
        p.payoutDate = QDateTime(QDate(2026, 12, 5), QTime(11, 0));
        p.createdAt = p.payoutDate;
        PartnershipRepository::insertRow(db(), QStringLiteral("partnership_payouts"), p.toMap());
    }
    void movement(const PartnerModel& of, const char* type, Money amount, const QString& partnershipId = {})
    {
        CapitalTransactionModel m;
        m.id = QStringLiteral("CAP_%1").arg(++m_rows);
        m.partnershipId = partnershipId.isEmpty() ? of.partnershipId : partnershipId;
        m.partnerId = of.id;
        m.partnerName = of.fullName;
        m.businessId = of.businessId;
        m.transactionType = QString::fromLatin1(type);
        m.amount = amount;
        m.transactionDate = QDateTime(QDate(2026, 12, 6), QTime(9, 0));
        m.createdAt = m.transactionDate;
        partnership_ledger::postWithin(db(), m);
    }
    int m_rows = 0;
};

TEST_F(PartnershipProfitAccountsTest, OneStatementAnswersWhatEachPartnersOwnReadingAnswers)
{
    const PartnershipModel ship = addPartnership(QStringLiteral("PSHIP_1"));
    const PartnershipModel other = addPartnership(QStringLiteral("PSHIP_2"));

    struct Expected {
        PartnerModel partner;
        Money credited, paid, payable;
    };
    // Ali: credited 30,000, paid 12,000 of it; a pending and a rejected payout, a capital
    // withdrawal and a payout of another partnership count nothing as paid.
    const PartnerModel ali = addPartner(ship, QStringLiteral("Ali"), rs(100'000));
    distribution(ali, rs(20'000));
    distribution(ali, rs(10'000));
    distribution(ali, rs(99'000), other.id);
    payout(ali, "profit_payout", rs(7'000));
    payout(ali, "profit_payout", rs(5'000));
    payout(ali, "profit_payout", rs(4'000), "pending");
    payout(ali, "profit_payout", rs(3'000), "rejected");
    payout(ali, "capital_withdrawal", rs(9'000));
    payout(ali, "profit_payout", rs(1'000), "approved", other.id);
    movement(ali, "profit_credit", rs(30'000));
    movement(ali, "withdrawal", rs(12'000));
    // Bilal was paid more than credited: nothing payable, never a negative.
    const PartnerModel bilal = addPartner(ship, QStringLiteral("Bilal"), rs(50'000));
    distribution(bilal, rs(5'000));
    payout(bilal, "profit_payout", rs(8'000));
    // Chand's losses took his capital below what he is owed: only the capital is payable, and a
    // movement carrying another partnership's id still counts in his capital.
    const PartnerModel chand = addPartner(ship, QStringLiteral("Chand"), rs(10'000));
    distribution(chand, rs(6'000));
    movement(chand, "loss_debit", rs(7'000));
    movement(chand, "additional_investment", rs(1'500), other.id);
    movement(chand, "bonus", rs(50'000));
    // Dawood has nothing but his capital; Ejaz not even that, and a negative credit (a loss
    // posted as profit rows by an older version) counts as none.
    const PartnerModel dawood = addPartner(ship, QStringLiteral("Dawood"), rs(25'000));
    const PartnerModel ejaz = addPartner(ship, QStringLiteral("Ejaz"), Money());
    distribution(ejaz, rs(-2'000));
    // A partner of the other partnership is not listed.
    addPartner(other, QStringLiteral("Faraz"), rs(5'000));

    const Expected expected[] = {
        {ali, rs(30'000), rs(12'000), rs(18'000)}, {bilal, rs(5'000), rs(8'000), Money()}, {chand, rs(6'000), Money(), rs(4'500)},
        {dawood, Money(), Money(), Money()},       {ejaz, Money(), Money(), Money()},
    };

    const auto answer = test::run(repo().getProfitAccounts(ship.id));
    ASSERT_TRUE(answer.ok()) << answer.error.toStdString();
    ASSERT_EQ(answer.value->size(), std::size(expected));
    for (qsizetype i = 0; i < answer.value->size(); ++i) {
        const PartnerProfitAccountRow& row = answer.value->at(i);
        const Expected& want = expected[i];
        SCOPED_TRACE(want.partner.fullName.toStdString());
        EXPECT_EQ(row.partnerId, want.partner.id) << "in the partners' order";
        const PartnerProfitAccount alone = PartnershipRepository::profitAccountWithin(db(), ship.id, want.partner.id);
        EXPECT_EQ(row.account.totalProfitCredited, alone.totalProfitCredited);
        EXPECT_EQ(row.account.totalPayoutWithdrawn, alone.totalPayoutWithdrawn);
        EXPECT_EQ(row.account.netProfitPayable, alone.netProfitPayable);
        EXPECT_EQ(row.account.totalProfitCredited, want.credited);
        EXPECT_EQ(row.account.totalPayoutWithdrawn, want.paid);
        EXPECT_EQ(row.account.netProfitPayable, want.payable);
    }

    const auto none = test::run(repo().getProfitAccounts(QStringLiteral("PSHIP_NONE")));
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.value->isEmpty());
}

// The work of the read does not grow with a statement per partner: twenty partners cost about
// what two do, per row of the book.
TEST_F(PartnershipProfitAccountsTest, TheWholePartnershipIsOneStatement)
{
    const PartnershipModel ship = addPartnership(QStringLiteral("PSHIP_1"));
    for (int i = 0; i < 20; ++i) {
        const PartnerModel p = addPartner(ship, QStringLiteral("P%1").arg(i), rs(1'000));
        distribution(p, rs(100));
        payout(p, "profit_payout", rs(50));
    }
    int statements = 0;
    sqlite3_trace_v2(
        db().raw(), SQLITE_TRACE_PROFILE, [](unsigned, void* count, void*, void*) { return ++*static_cast<int*>(count), 0; }, &statements);
    const auto answer = test::run(repo().getProfitAccounts(ship.id));
    sqlite3_trace_v2(db().raw(), 0, nullptr, nullptr);
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(answer.value->size(), 20);
    EXPECT_EQ(statements, 1);
}

// Partners made in one instant (a batch of the seeder, a sync pulling rows of one second) are
// ordered by id after their time, in the partners list and in the accounts alike, so the
// accounts tab's rows line up with the partners list.
TEST_F(PartnershipProfitAccountsTest, PartnersOfOneInstantKeepOneOrderInTheListAndTheAccounts)
{
    const PartnershipModel ship = addPartnership(QStringLiteral("PSHIP_1"));
    for (const char* name : {"Zain", "Ali", "Bilal"})
        addPartner(ship, QString::fromLatin1(name), rs(1000));
    db().run("UPDATE partners SET created_at = ? WHERE partnership_id = ?", {QStringLiteral("2026-01-01T10:00:00.000"), ship.id});
    const QStringList byId{QStringLiteral("PSHIP_1_PTR_Ali"), QStringLiteral("PSHIP_1_PTR_Bilal"), QStringLiteral("PSHIP_1_PTR_Zain")};

    const QueryOutcome<QList<PartnerModel>> partners = test::run(repo().getPartners(ship.id));
    const QueryOutcome<QList<PartnerProfitAccountRow>> accounts = test::run(repo().getProfitAccounts(ship.id));
    ASSERT_TRUE(partners.value && accounts.value);
    QStringList listed, accounted;
    for (const PartnerModel& p : *partners.value)
        listed << p.id;
    for (const PartnerProfitAccountRow& row : *accounts.value)
        accounted << row.partnerId;
    EXPECT_EQ(listed, byId);
    EXPECT_EQ(accounted, byId);
}

} // namespace
} // namespace tv
