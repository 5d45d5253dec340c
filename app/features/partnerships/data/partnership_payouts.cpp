// Payouts and the partners' profit accounts. Profit is paid once: a distribution credits the
// partner's capital, and paying that profit out debits the capital again ("TX_" + payout id),
// so the same rupee can leave either as profit or as capital, never as both. The payable profit
// is at most the capital balance, and a capital withdrawal leaves the payable profit in place.
#include "partnership_repository.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "features/partnerships/data/partnership_ledger.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/data/partnership_refusals.h"
#include "features/partnerships/services/partnership_ids.h"
#include "features/vouchers/data/voucher_repository.h"
#include "l10n/translate.h"

namespace tv {

namespace refusals = partnership_refusals;

namespace {

const QString kProfitPayout = QStringLiteral("profit_payout");
const QString kCapitalWithdrawal = QStringLiteral("capital_withdrawal");
const QString kApproved = QStringLiteral("approved");

Money paisaSum(SqliteConnection& c, const QByteArray& sql, const QVariantList& binds)
{
    return Money::fromPaisas(c.scalar(sql, binds).toLongLong());
}

Money atLeastZero(Money amount)
{
    return amount.isNegative() ? Money() : amount;
}

// The capital movement a payout writes: a capital withdrawal, and a profit payout made.
std::optional<CapitalTransactionModel> movementOf(const PayoutModel& payout)
{
    const bool capital = payout.payoutType == kCapitalWithdrawal;
    const bool profit = payout.payoutType == kProfitPayout && payout.status == kApproved;
    if (!capital && !profit)
        return std::nullopt;
    const QString notes = payout.notes.value_or(QString()).trimmed();
    CapitalTransactionModel m;
    m.id = QStringLiteral("TX_") + payout.id;
    m.partnershipId = payout.partnershipId;
    m.partnerId = payout.partnerId;
    m.partnerName = payout.partnerName;
    m.businessId = payout.businessId;
    m.transactionType = QStringLiteral("withdrawal");
    m.amount = payout.amount;
    m.paymentMethod = payout.paymentMethod;
    m.referenceNo = payout.voucherNo;
    // The narration names what was paid out, so the ledger tells a profit payout from capital.
    m.narration = payout.typeLabel() + QStringLiteral(": ") + (notes.isEmpty() ? QStringLiteral("Payout disbursed") : notes);
    m.transactionDate = payout.payoutDate;
    m.createdAt = Clock::instance().now();
    return m;
}

} // namespace

PartnerProfitAccount partnership_ledger::profitAccountOn(SqliteConnection& c, const QString& partnershipId, const QString& partnerId, Money capital)
{
    PartnerProfitAccount account;
    account.totalProfitCredited = atLeastZero(paisaSum(c,
                                                       "SELECT COALESCE(SUM(CAST(ROUND(net_distributable * 100) AS INTEGER)), 0) "
                                                       "FROM partnership_profit_distributions WHERE partnership_id = ? AND partner_id = ?",
                                                       {partnershipId, partnerId}));
    account.totalPayoutWithdrawn = atLeastZero(paisaSum(c,
                                                        "SELECT COALESCE(SUM(CAST(ROUND(amount * 100) AS INTEGER)), 0) FROM partnership_payouts "
                                                        "WHERE partnership_id = ? AND partner_id = ? AND payout_type = 'profit_payout' "
                                                        "AND status = 'approved'",
                                                        {partnershipId, partnerId}));
    // Profit still payable sits in the capital (the distribution credited it there): a loss or a
    // withdrawal that took the capital below it leaves only the capital to pay.
    account.netProfitPayable = std::min(atLeastZero(account.totalProfitCredited - account.totalPayoutWithdrawn), atLeastZero(capital));
    return account;
}

PartnerProfitAccount PartnershipRepository::profitAccountWithin(SqliteConnection& c, const QString& partnershipId, const QString& partnerId)
{
    return partnership_ledger::profitAccountOn(c, partnershipId, partnerId, capitalBalanceWithin(c, partnerId));
}

QCoro::Task<QueryOutcome<PartnerProfitAccount>> PartnershipRepository::getPartnerProfitAccountSummary(QString partnershipId, QString partnerId)
{
    try {
        SqliteConnection* c = co_await connection();
        co_return QueryOutcome<PartnerProfitAccount>{profitAccountWithin(*c, partnershipId, partnerId)};
    } catch (...) {
        co_return QueryOutcome<PartnerProfitAccount>{std::nullopt,
                                                     partnership_ledger::readingFailed(QStringLiteral("getPartnerProfitAccountSummary"))};
    }
}

// Every partner's profit account in one statement: each sum grouped by partner over the
// partnership's rows once, joined to the partners in their order. The same sums as
// profitAccountOn: credited from the distributions of the partnership, paid from its approved
// profit payouts, and the capital as the partner's whole ledger sums it (whatever partnership
// a row carries).
namespace {

const QByteArray kProfitAccounts = QByteArray(
    "SELECT p.id, COALESCE(d.credited, 0), COALESCE(o.paid, 0), COALESCE(t.capital, 0) FROM partners p "
    "LEFT JOIN (SELECT partner_id, SUM(CAST(ROUND(net_distributable * 100) AS INTEGER)) AS credited "
    "FROM partnership_profit_distributions WHERE partnership_id = ?1 GROUP BY partner_id) d ON d.partner_id = p.id "
    "LEFT JOIN (SELECT partner_id, SUM(CAST(ROUND(amount * 100) AS INTEGER)) AS paid FROM partnership_payouts "
    "WHERE partnership_id = ?1 AND payout_type = 'profit_payout' AND status = 'approved' GROUP BY partner_id) o ON o.partner_id = p.id "
    "LEFT JOIN (SELECT partner_id, ") + partnership_ledger::kSignedPaisas + QByteArray(" AS capital "
    "FROM partnership_capital_transactions WHERE partner_id IN (SELECT id FROM partners WHERE partnership_id = ?1) GROUP BY partner_id) t "
    "ON t.partner_id = p.id "
    "WHERE p.partnership_id = ?1 ORDER BY p.created_at ASC, p.id ASC");

} // namespace

QCoro::Task<QueryOutcome<QList<PartnerProfitAccountRow>>> PartnershipRepository::getProfitAccounts(QString partnershipId)
{
    try {
        SqliteConnection* c = co_await connection();
        QList<PartnerProfitAccountRow> rows;
        c->eachRow(kProfitAccounts, {partnershipId}, [&](const SqliteCells& cells) {
            PartnerProfitAccount account;
            account.totalProfitCredited = atLeastZero(Money::fromPaisas(cells.integer(1)));
            account.totalPayoutWithdrawn = atLeastZero(Money::fromPaisas(cells.integer(2)));
            account.netProfitPayable = std::min(atLeastZero(account.totalProfitCredited - account.totalPayoutWithdrawn),
                                                atLeastZero(Money::fromPaisas(cells.integer(3))));
            rows.append(PartnerProfitAccountRow{cells.text(0).value_or(QString()), account});
        });
        co_return QueryOutcome<QList<PartnerProfitAccountRow>>{std::move(rows)};
    } catch (...) {
        co_return QueryOutcome<QList<PartnerProfitAccountRow>>{std::nullopt, partnership_ledger::readingFailed(QStringLiteral("getProfitAccounts"))};
    }
}

QCoro::Task<QueryOutcome<QString>> PartnershipRepository::generatePayoutVoucherNo(QString partnershipId)
{
    try {
        const QString tag = co_await VoucherRepository::instance().counterTag();
        SqliteConnection* c = co_await connection();
        const QString prefix = partnership_ids::payoutVoucherPrefix(Clock::instance().now().date(), tag);
        // The greatest number, not the greatest text: PAY-…-1000 comes after PAY-…-999.
        const QString greatest = c->scalar("SELECT voucher_no FROM partnership_payouts WHERE partnership_id = ? AND substr(voucher_no, 1, ?) = ? "
                                           "ORDER BY length(voucher_no) DESC, voucher_no DESC LIMIT 1",
                                           {partnershipId, int(prefix.size()), prefix})
                                     .toString();
        co_return QueryOutcome<QString>{partnership_ids::nextNumber(prefix, greatest)};
    } catch (...) {
        co_return QueryOutcome<QString>{std::nullopt, partnership_ledger::readingFailed(QStringLiteral("generatePayoutVoucherNo"))};
    }
}

QCoro::Task<PartnershipWrite> PartnershipRepository::recordPayout(PayoutModel payout)
{
    if (!payout.amount.isPositive())
        co_return PartnershipWrite{translate(refusals::kAmountRequired)};
    try {
        SqliteConnection* c = co_await connection();
        SqliteTransaction transaction(*c);
        if (c->scalar("SELECT COUNT(*) FROM partners WHERE id = ?", {payout.partnerId}).toInt() == 0)
            co_return PartnershipWrite{translate(refusals::kPartnerGone)};
        // A payout stored again replaces itself: its earlier amount must not count in the limits.
        c->run("DELETE FROM partnership_payouts WHERE id = ?", {payout.id});
        c->run("DELETE FROM partnership_capital_transactions WHERE id = ?", {QStringLiteral("TX_") + payout.id});
        const partnership_ledger::Withdrawable limit = partnership_ledger::withdrawableWithin(*c, payout.partnershipId, payout.partnerId);
        const QString currency = partnership_ledger::currencyWithin(*c, payout.partnershipId);
        if (payout.payoutType == kProfitPayout && payout.amount > limit.payable)
            co_return PartnershipWrite{
                translate(refusals::kProfitPayoutAbove).arg(partnership_ledger::shownAmount(currency, limit.payable), payout.partnerName)};
        if (payout.payoutType == kCapitalWithdrawal && payout.amount > limit.free())
            co_return PartnershipWrite{partnership_ledger::withdrawalRefusal(limit, payout.partnerName, currency)};
        PartnershipRepository::insertRow(*c, QStringLiteral("partnership_payouts"), payout.toMap());
        if (const std::optional<CapitalTransactionModel> movement = movementOf(payout))
            partnership_ledger::postWithin(*c, *movement, limit.capital);
        logAudit(*c, QStringLiteral("RECORD_PAYOUT"),
                 QStringLiteral("Recorded ") + payout.typeLabel() + QStringLiteral(" of ") + currency + QLatin1Char(' ') + auditAmount(payout.amount) + QStringLiteral(" to ") +
                     payout.partnerName + QStringLiteral(" (") + payout.voucherNo + QStringLiteral(")"),
                 payout.id, QStringLiteral("Payout"), payout.partnershipId);
        transaction.commit();
    } catch (...) {
        co_return PartnershipWrite{partnership_ledger::savingFailed(QStringLiteral("recordPayout"))};
    }
    mirror().snapshotSoon(payout.businessId);
    co_return PartnershipWrite{};
}

} // namespace tv
