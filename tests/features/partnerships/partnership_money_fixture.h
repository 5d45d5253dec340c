/*
 * Builds partnership books by direct inserts and reads capital back in several ways, so that a
 * test can compare them. A test adds a partnership first, then partners and calculations that take
 * their ids from it, and afterwards works through the repository. Opening capital is posted
 * through the ledger, not just written on the partner, so later movements continue from a real
 * balance. The models handed back are copies from the time of insertion; current figures come from
 * the balance helpers.
 */
#pragma once
// A partnership book on a real local database for the capital, distribution and payout tests:
// partnerships, partners with their opening capital and saved calculations written straight to
// the tables, so each test starts from exactly the rows it names.
#include "core/offline/connectivity_service.h"
#include "core/offline/sqlite_connection.h"
#include "features/partnerships/data/partnership_ledger.h"
#include "features/partnerships/data/partnership_repository.h"
#include "support/fake_plugins.h"
#include "support/money_printer.h"
#include "support/test_app.h"

namespace tv::test {

class PartnershipMoneyTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The cloud load runs only online, so staying offline keeps other rows out of the book.
        fakeConnectivity().set(false);
        ASSERT_TRUE(run(repo().ensureTablesCreated()).ok());
    }

    static PartnershipRepository& repo() { return PartnershipRepository::instance(); }
    static SqliteConnection& db() { return *run(repo().connection()); }
    static int count(const QByteArray& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds).toInt(); }

    static PartnershipModel addPartnership(const QString& id, const QString& profitMethod = QStringLiteral("proportional"),
                                           const QString& lossMethod = QStringLiteral("proportional"))
    {
        PartnershipModel p;
        p.id = id;
        p.businessId = QStringLiteral("BIZ_1");
        p.name = QStringLiteral("Ali & Khalid Traders");
        p.code = QStringLiteral("PART-202612-T-001");
        p.startDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        p.financialYear = QStringLiteral("2026");
        p.profitSharingMethod = profitMethod;
        p.lossSharingMethod = lossMethod;
        p.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
        // Plain insert without the repository's create step; the caller chooses the id, and the
        // business is BIZ_1 throughout.
        PartnershipRepository::insertRow(db(), QStringLiteral("partnerships"), p.toMap());
        return p;
    }

    // Partners are listed oldest first: each one is made a minute after the one before.
    PartnerModel addPartner(const PartnershipModel& in, const QString& name, Money capital, double profitShare = 0, double lossShare = 0,
                            const QString& status = QStringLiteral("active"))
    {
        PartnerModel p;
        // The id is built from partnership and name, for example PSHIP_CAP_PTR_Ali, so a name can
        // be used once per partnership.
        p.id = in.id + QStringLiteral("_PTR_") + name;
        p.partnershipId = in.id;
        p.businessId = in.businessId;
        p.code = QStringLiteral("PTR-T-%1").arg(++m_partners, 3, 10, QLatin1Char('0'));
        p.fullName = name;
        p.joiningDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        p.profitSharePercent = profitShare;
        p.lossSharePercent = lossShare;
        p.status = status;
        // Relies on the counter having been raised for the code above: the first partner is
        // PTR-T-001 at 10:01, the second PTR-T-002 at 10:02.
        p.createdAt = QDateTime(QDate(2026, 1, 1), QTime(10, 0)).addSecs(60 * m_partners);
        // The partner row goes in before its opening movement, so that the ledger finds the
        // partner it posts to.
        PartnershipRepository::insertRow(db(), QStringLiteral("partners"), p.toMap());
        // Zero capital posts nothing, which leaves a partner with an empty ledger.
        if (!capital.isZero()) {
            CapitalTransactionModel opening;
            opening.id = p.id + QStringLiteral("_init");
            opening.partnershipId = in.id;
            opening.partnerId = p.id;
            opening.partnerName = name;
            opening.businessId = in.businessId;
            // A negative opening stands for a partner whose losses took the capital below zero.
            opening.transactionType = capital.isNegative() ? QStringLiteral("loss_debit") : QStringLiteral("initial_investment");
            // The type carries the direction and the amount is positive: an opening of -500
            // becomes a loss_debit of 500.
            opening.amount = capital.abs();
            opening.transactionDate = p.joiningDate;
            opening.createdAt = p.createdAt;
            partnership_ledger::postWithin(db(), opening);
        }
        // Set on the returned copy only, after the insert; it does not follow later movements.
        p.currentCapitalBalance = capital;
        return p;
    }

    // A saved calculation whose net is `net` (revenue and operating expenses), `retained` percent kept.
    static ProfitCalculationModel addCalculation(const PartnershipModel& in, const QString& id, Money net, double retained, QDate first, QDate last,
                                                 const QString& status = QStringLiteral("approved"))
    {
        ProfitCalculationModel c;
        c.id = id;
        c.partnershipId = in.id;
        c.businessId = in.businessId;
        c.periodTitle = QStringLiteral("Profit Period (%1)").arg(first.toString(QStringLiteral("MMM yyyy")));
        c.startDate = QDateTime(first, QTime(0, 0));
        c.endDate = QDateTime(last, QTime(23, 59));
        c.calculationType = QStringLiteral("manual");
        // The sign of the net picks the column: 20,000 becomes revenue 20,000 with no expenses,
        // -110,000 becomes no revenue with expenses of 110,000.
        c.revenue = net.isNegative() ? Money() : net;
        c.operatingExpenses = net.isNegative() ? -net : Money();
        c.retainedProfitPercent = retained;
        c.status = status;
        c.createdAt = QDateTime(first, QTime(12, 0));
        PartnershipRepository::insertRow(db(), QStringLiteral("partnership_profit_calculations"), c.toMap());
        return c;
    }

    // The partners as the workspace lists them: oldest first, with the ledger's balance.
    static QList<PartnerModel> partnersOf(const PartnershipModel& in)
    {
        // Balances are taken from the ledger and laid over the rows, so a distribution computed
        // from this list does not depend on the stored column. A partner without an entry gets the
        // default Money.
        const QHash<QString, Money> balances = PartnershipRepository::capitalBalancesWithin(db(), in.id);
        QList<PartnerModel> out;
        for (const QVariantMap& row : db().query("SELECT * FROM partners WHERE partnership_id = ? ORDER BY created_at ASC, id ASC", {in.id}))
            out << PartnerModel::fromMap(row).copyWith(balances.value(row.value("id").toString()));
        return out;
    }

    static Money balance(const QString& partnerId)
    {
        const QueryOutcome<Money> b = run(repo().getPartnerCapitalBalance(partnerId));
        // A failed read gives the greatest amount, not zero, so it cannot pass for an emptied
        // account.
        return b.value.value_or(Money::fromPaisas(Money::kMaxPaisas));
    }
    // The figure kept on the partner row. Tests set it beside balance() to see that the column and
    // the ledger agree.
    static Money storedBalance(const QString& partnerId)
    {
        return *Money::fromDouble(db().scalar("SELECT current_capital_balance FROM partners WHERE id = ?", {partnerId}).toDouble());
    }
    // The balance_after of the partner's movement stored last.
    static Money lastBalanceAfter(const QString& partnerId)
    {
        // Ordered by rowid, not by date, because a movement stored last may carry an earlier date.
        return *Money::fromDouble(db().scalar("SELECT balance_after FROM partnership_capital_transactions WHERE partner_id = ? "
                                              "ORDER BY rowid DESC LIMIT 1",
                                              {partnerId})
                                      .toDouble());
    }

    // Counts across all partnerships of one test, so codes and creation times do not repeat
    // between them.
    int m_partners = 0;
};

} // namespace tv::test
