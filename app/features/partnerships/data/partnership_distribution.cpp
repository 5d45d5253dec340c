// Sharing a calculation's result among the active partners: a profit by the partnership's
// profit-sharing method, a loss by its loss-sharing method. Amounts are split in paisas so the
// shares add up exactly to what is shared: each partner first gets the whole paisas of its exact
// part, and the paisas left over go one each to the partners whose parts had the largest
// fractions, equal fractions to the partner listed first. The retained reserve is split the same way.
#include "partnership_repository.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "features/partnerships/data/partnership_ledger.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/data/partnership_periods.h"
#include "features/partnerships/data/partnership_refusals.h"
#include "l10n/translate.h"

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <variant>

namespace tv {

namespace refusals = partnership_refusals;

namespace {

// The three ways to weigh partners: by capital held, by agreed percents, or all alike.
enum class Sharing { proportional, agreement, equal };

// Agreed percents become whole millionths of a percent, so every split is integer arithmetic.
constexpr double kShareScale = 1'000'000.0;

double heldPercent(double percent)
{
    // Keeps a percent usable as a weight: 120 becomes 100, -5 becomes 0, and a value that is not a
    // finite number becomes 0. std::clamp alone would let NaN through.
    return std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
}

// "90", "33.33": the sum of agreed shares in a refusal.
QString percentText(double percent)
{
    // Trailing zeros go only while a decimal point is left, so "33.50" becomes "33.5" and "100.00"
    // becomes "100", not "1".
    QString text = QString::number(percent, 'f', 2);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text;
}

// `total` (0 or more) in parts proportional to the weights (0 or more, their sum above 0).
QList<Money> split(Money total, const QList<qint64>& weights)
{
    // The arithmetic is 128-bit because paisas times a weight can exceed 64 bits. The sum is also
    // the divisor, so callers must rule out weights that are all zero. Example: 100 paisas with
    // weights 2 and 1 give 200 / 3 = 66 remainder 2 and 100 / 3 = 33 remainder 1; the one paisa
    // left over goes to the first, making 67 and 33.
    const __int128 sum = std::accumulate(weights.cbegin(), weights.cend(), __int128(0));
    QList<Money> parts(weights.size());
    QList<qint64> fractions(weights.size());
    qint64 given = 0;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        const __int128 exact = __int128(total.paisas()) * weights[i];
        parts[i] = Money::fromPaisas(qint64(exact / sum));
        fractions[i] = qint64(exact % sum);
        given += parts[i].paisas();
    }
    QList<qsizetype> order(weights.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts positions, not parts, so the result stays in partner order. The sort must be stable:
    // 1000 paisas over three equal weights leave equal remainders, and the first partner listed
    // gets 334 while the others get 333.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return fractions[a] > fractions[b]; });
    // Each rounding down loses less than one paisa, so fewer paisas are left than there are parts
    // and order[k] stays in range.
    for (qint64 left = total.paisas() - given, k = 0; left > 0; --left, ++k)
        parts[order[k]] += Money::fromPaisas(1);
    return parts;
}

// `weights` and `shares` run parallel to the list of active partners. The money is split by the
// integer weights; the shares are percents to record in the rows and take no part in the split.
struct Plan {
    Sharing sharing = Sharing::proportional;
    QString method;
    QList<qint64> weights;
    QList<double> shares;
};

// How the active partners share, or the refusal.
std::variant<Plan, QString> planFor(const QList<PartnerModel>& active, Sharing sharing, bool loss)
{
    Plan plan;
    plan.sharing = sharing;
    if (active.isEmpty())
        return translate(refusals::kNoActivePartner);
    switch (sharing) {
    case Sharing::proportional: {
        qint64 total = 0;
        for (const PartnerModel& p : active) {
            // A partner whose capital is below zero weighs nothing instead of lowering the total.
            // Capitals of 300.00, 100.00 and -50.00 give weights 30000, 10000 and 0, and shares of
            // 75, 25 and 0 percent.
            const qint64 capital = std::max<qint64>(p.currentCapitalBalance.paisas(), 0);
            plan.weights << capital;
            total += capital;
        }
        // Without this refusal the percents below and the later split would divide by zero.
        if (total == 0)
            return translate(refusals::kNoCapital);
        for (qint64 w : plan.weights)
            plan.shares << heldPercent(double(w) / double(total) * 100.0);
        break;
    }
    case Sharing::agreement: {
        double sum = 0;
        for (const PartnerModel& p : active) {
            const double share = heldPercent(loss ? p.lossSharePercent : p.profitSharePercent);
            plan.shares << share;
            // The weight is the percent in whole millionths: 33.33 becomes 33330000.
            plan.weights << qRound64(share * kShareScale);
            sum += share;
        }
        // The tolerance forgives floating-point error but not coarse rounding. Three shares of
        // 33.33 sum to 99.99 and are refused, while three of 33.3333333 miss 100 by about
        // 0.0000001 and pass. Shares are held to 0 to 100 before summing, so the refusal may show
        // a different sum from the stored values.
        if (std::abs(sum - 100.0) > 1e-6)
            return translate(loss ? refusals::kLossSharesNot100 : refusals::kProfitSharesNot100).arg(percentText(sum));
        break;
    }
    case Sharing::equal:
        for (qsizetype i = 0; i < active.size(); ++i) {
            plan.weights << 1;
            plan.shares << 100.0 / double(active.size());
        }
        break;
    }
    return plan;
}

// An empty method means proportional; any other name goes by the agreed profit percents. Letter
// case does not matter.
Sharing profitSharing(const QString& method)
{
    return method.isEmpty() || method.toLower() == QLatin1String("proportional") ? Sharing::proportional : Sharing::agreement;
}

// Losses know one more method than profits: "equal" gives each active partner the same weight.
// Names not recognised here go by the agreed loss percents.
Sharing lossSharing(const QString& method)
{
    const QString m = method.toLower();
    if (m.isEmpty() || m == QLatin1String("proportional"))
        return Sharing::proportional;
    return m == QLatin1String("equal") ? Sharing::equal : Sharing::agreement;
}

// What a calculation shares out: its distributable profit (and reserve), or its whole loss.
struct Shared {
    // Below zero for a loss, zero or more for a profit.
    Money net;
    Money retained;
};

// The preview and the check before posting both take their totals from here, so they agree on what
// has to be shared. A loss is shared whole with no reserve; a result of zero shares nothing; a
// profit gives its distributable part and its reserve, each held at zero or above.
Shared sharedBy(const ProfitCalculationModel& calculation)
{
    const Money net = calculation.netProfitLoss();
    if (net.isNegative())
        return {net, Money()};
    if (!net.isPositive())
        return {Money(), Money()};
    const Money distributable = calculation.distributableProfit();
    const Money retained = calculation.retainedProfitAmount();
    return {distributable.isNegative() ? Money() : distributable, retained.isNegative() ? Money() : retained};
}

CapitalTransactionModel movementOf(const ProfitCalculationModel& calculation, const ProfitDistributionModel& row)
{
    const bool loss = row.netDistributable.isNegative();
    CapitalTransactionModel m;
    // The id is built from the row's id, so posting the same row again names the same movement.
    // executeProfitDistribution rebuilds this prefix in SQL to find the movements it replaces, so
    // the two must change together.
    m.id = QStringLiteral("TX_PROFIT_") + row.id;
    m.partnershipId = row.partnershipId;
    m.partnerId = row.partnerId;
    m.partnerName = row.partnerName;
    m.businessId = row.businessId;
    m.transactionType = loss ? QStringLiteral("loss_debit") : QStringLiteral("profit_credit");
    // The amount is stored without a sign; the type carries the direction. A share of -250.00
    // becomes a "loss_debit" of 250.00.
    m.amount = row.netDistributable.abs();
    m.paymentMethod = QStringLiteral("profit_account");
    m.referenceNo = calculation.id;
    m.narration = calculation.periodTitle + QStringLiteral(": ") + (loss ? QStringLiteral("Loss Share") : QStringLiteral("Profit Distribution")) +
                  QStringLiteral(" (") + QString::number(row.sharePercentage, 'f', 1) + QStringLiteral("%)");
    m.transactionDate = row.distributedDate;
    m.createdAt = Clock::instance().now();
    return m;
}

// The refusal when the rows are not this calculation's shares, else empty.
QString rowsRefusal(SqliteConnection& c, const ProfitCalculationModel& calculation, const QList<ProfitDistributionModel>& rows)
{
    if (rows.isEmpty())
        return translate(refusals::kNoActivePartner);
    // Holds every partner of the partnership whatever their status, so this check does not ask
    // whether a partner is still active.
    QSet<QString> partners;
    for (const QVariantMap& r : c.query("SELECT id FROM partners WHERE partnership_id = ?", {calculation.partnershipId}))
        partners.insert(r.value(QStringLiteral("id")).toString());
    QSet<QString> seen;
    const Shared shared = sharedBy(calculation);
    Money net;
    Money retained;
    bool signsHold = true;
    for (const ProfitDistributionModel& row : rows) {
        // Each row must name this calculation, its partnership and one of its partners, and a
        // partner may appear only once. A second row for the same partner could otherwise still
        // add up to the right total.
        if (row.calculationId != calculation.id || row.partnershipId != calculation.partnershipId || !partners.contains(row.partnerId) ||
            seen.contains(row.partnerId))
            return translate(refusals::kSharesNotOfCalculation);
        seen.insert(row.partnerId);
        net += row.netDistributable;
        retained += row.retainedAmount;
        // The total alone is not enough: 600.00 and -100.00 add up to a profit of 500.00, yet one
        // partner would be charged. In a loss no row may be above zero, otherwise none below, and
        // no reserve part may be negative.
        signsHold = signsHold && (shared.net.isNegative() ? !row.netDistributable.isPositive() : !row.netDistributable.isNegative()) &&
                    !row.retainedAmount.isNegative();
    }
    const QString currency = partnership_ledger::currencyWithin(c, calculation.partnershipId);
    // Compared to the paisa with no tolerance, since split leaves no rounding difference.
    if (net != shared.net || !signsHold)
        return translate(refusals::kSharesDoNotAddUp)
            .arg(partnership_ledger::shownAmount(currency, net), partnership_ledger::shownAmount(currency, shared.net));
    if (retained != shared.retained)
        return translate(refusals::kSharesDoNotAddUp)
            .arg(partnership_ledger::shownAmount(currency, retained), partnership_ledger::shownAmount(currency, shared.retained));
    return {};
}

} // namespace

// Works out the rows without storing them; executeProfitDistribution later takes such rows and
// checks them again. Only active partners get a row, in the order in which the caller lists them,
// which also settles who receives an odd paisa.
QCoro::Task<QueryOutcome<QList<ProfitDistributionModel>>> PartnershipRepository::computeDistributionPreview(ProfitCalculationModel calculation,
                                                                                                           QList<PartnerModel> partners)
{
    using Outcome = QueryOutcome<QList<ProfitDistributionModel>>;
    const QueryOutcome<std::optional<PartnershipModel>> partnership = co_await getPartnershipById(calculation.partnershipId);
    if (!partnership.ok())
        co_return Outcome{std::nullopt, partnership.error};
    QList<PartnerModel> active;
    for (const PartnerModel& p : partners)
        if (p.isActive())
            active << p;
    const Shared shared = sharedBy(calculation);
    const bool loss = shared.net.isNegative();
    // Stays in force when the partnership is not found or has no method stored. The name ends up
    // in each row, so the rows record the default too.
    QString method = QStringLiteral("proportional");
    if (const std::optional<PartnershipModel>& found = *partnership.value; found) {
        const QString& stored = loss ? found->lossSharingMethod : found->profitSharingMethod;
        if (!stored.isEmpty())
            method = stored;
    }
    const std::variant<Plan, QString> planned = planFor(active, loss ? lossSharing(method) : profitSharing(method), loss);
    if (const QString* refusal = std::get_if<QString>(&planned))
        co_return Outcome{std::nullopt, *refusal};
    const Plan& plan = std::get<Plan>(planned);
    // split needs a total of zero or more, so a loss is split by its size and the sign is put back
    // in each row.
    const QList<Money> parts = split(shared.net.abs(), plan.weights);
    // The reserve uses the same weights but is rounded on its own. With no reserve each partner
    // gets a zero amount, so kept[i] is valid either way.
    const QList<Money> kept = shared.retained.isPositive() ? split(shared.retained, plan.weights) : QList<Money>(active.size());
    const QDateTime now = Clock::instance().now();
    QList<ProfitDistributionModel> rows;
    for (qsizetype i = 0; i < active.size(); ++i) {
        const PartnerModel& p = active[i];
        ProfitDistributionModel row;
        // The id is fixed by calculation and partner, so a new preview of the same calculation
        // gives each partner the same row id.
        row.id = QStringLiteral("DIST_") + calculation.id + QLatin1Char('_') + p.id;
        row.calculationId = calculation.id;
        row.partnershipId = calculation.partnershipId;
        row.partnerId = p.id;
        row.businessId = calculation.businessId;
        row.partnerName = p.fullName;
        row.distributionMethod = method;
        row.partnerCapital = p.currentCapitalBalance.isNegative() ? Money() : p.currentCapitalBalance;
        row.sharePercentage = plan.shares[i];
        row.allocatedAmount = loss ? -parts[i] : parts[i];
        row.retainedAmount = kept[i];
        // The reserve part is only recorded beside the share; it is not taken off here.
        row.netDistributable = row.allocatedAmount;
        row.distributedDate = now;
        row.createdAt = now;
        rows << row;
    }
    co_return Outcome{rows};
}

// Checks and writes everything in one transaction: the rows, one ledger movement for each, the
// calculation's status and the audit entry. Each refusal returns before the commit. The caller's
// calculation serves only for its id.
QCoro::Task<PartnershipWrite> PartnershipRepository::executeProfitDistribution(ProfitCalculationModel calculation, QList<ProfitDistributionModel> rows)
{
    QString businessId;
    try {
        SqliteConnection* c = co_await connection();
        SqliteTransaction transaction(*c);
        // If the stored figures have changed since the preview, the caller's rows no longer add up
        // to them and rowsRefusal turns them away.
        const QList<QVariantMap> stored = c->query("SELECT * FROM partnership_profit_calculations WHERE id = ?", {calculation.id});
        if (stored.isEmpty())
            co_return PartnershipWrite{translate(refusals::kCalculationNotSaved)};
        // The stored figures are the ones distributed, whatever the caller holds.
        const ProfitCalculationModel saved = ProfitCalculationModel::fromMap(stored.first());
        businessId = saved.businessId;
        if (saved.status == QLatin1String("distributed")) {
            if (partnership_periods::periodLocked())
                co_return PartnershipWrite{translate(refusals::kAlreadyDistributed).arg(saved.periodTitle)};
            // Unlocked: posting again replaces the calculation's own rows and movements.
            c->run("DELETE FROM partnership_capital_transactions WHERE id IN "
                   "(SELECT 'TX_PROFIT_' || id FROM partnership_profit_distributions WHERE calculation_id = ?)",
                   {saved.id});
            c->run("DELETE FROM partnership_profit_distributions WHERE calculation_id = ?", {saved.id});
        }
        if (const std::optional<ProfitCalculationModel> other =
                partnership_periods::distributedOverlapping(*c, saved.partnershipId, saved.startDate, saved.endDate, saved.id))
            co_return PartnershipWrite{partnership_periods::overlapRefusal(*other)};
        if (const QString refusal = rowsRefusal(*c, saved, rows); !refusal.isEmpty())
            co_return PartnershipWrite{refusal};
        for (const ProfitDistributionModel& row : rows) {
            PartnershipRepository::insertRow(*c, QStringLiteral("partnership_profit_distributions"), row.toMap());
            // No earlier balance is passed, so each movement's balance is summed afresh from the
            // ledger as it stands inside this transaction.
            partnership_ledger::postWithin(*c, movementOf(saved, row));
        }
        // Marks the calculation so that a later call takes the already distributed branch above.
        updateRow(*c, QStringLiteral("partnership_profit_calculations"), saved.id, {{QStringLiteral("status"), QStringLiteral("distributed")}});
        logAudit(*c, QStringLiteral("DISTRIBUTE_PROFIT"),
                 QStringLiteral("Distributed profit/loss for \"") + saved.periodTitle + QStringLiteral("\" across ") + QString::number(rows.size()) +
                     QStringLiteral(" partners. Status: Approved & Posted to Ledgers."),
                 saved.id, QStringLiteral("ProfitDistribution"), saved.partnershipId);
        transaction.commit();
    } catch (...) {
        co_return PartnershipWrite{partnership_ledger::savingFailed(QStringLiteral("executeProfitDistribution"))};
    }
    // businessId is declared outside the try block because `saved` no longer exists here. The line
    // is reached only after a commit.
    mirror().snapshotSoon(businessId);
    co_return PartnershipWrite{};
}

} // namespace tv
