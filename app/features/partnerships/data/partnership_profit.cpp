// A period's profit: proposed from the approved vouchers (the expense book when they show no
// operating expense), and stored with its audit row once its period is not one already shared out.
#include "partnership_repository.h"

#include "features/partnerships/data/partnership_ledger.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/data/partnership_periods.h"
#include "features/partnerships/data/partnership_refusals.h"
#include "features/partnerships/models/partnership_row_reading.h"
#include "features/partnerships/services/partnership_ids.h"

#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/preferences.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "l10n/translate.h"

#include <cmath>

namespace tv {

namespace {

const QString kVoucherNote = QStringLiteral("Notice: vouchers query in automatic profit calculation: ");

// A deleted row waiting for its push is no longer part of the books.
constexpr char kVoucherTotals[] =
    "SELECT voucher_type, TOTAL(round(total_amount * 100)) AS sum_paisas FROM vouchers "
    "WHERE business_id = ? AND status = 'approved' AND coalesce(_sync_status, '') <> 'pending_delete' "
    "AND date(voucher_date) >= date(?) AND date(voucher_date) <= date(?) GROUP BY voucher_type";
// Takes the same three binds in the same order as the voucher query (business, first day, last
// day), so one list serves both.
constexpr char kExpenseTotal[] =
    "SELECT TOTAL(round(amount * 100)) FROM expenses "
    "WHERE business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete' "
    "AND date(expense_date) >= date(?) AND date(expense_date) <= date(?)";

// TOTAL answers a floating-point number, 0.0 when no row matches, so the sum is brought back to
// whole paisas here. Each amount was already rounded in SQL: 10.10 and 0.25 count as 1010 and 25,
// together 1035 paisas.
Money summedPaisas(const QVariant& sum)
{
    return Money::fromPaisas(qint64(std::llround(sum.toDouble())));
}

// Returns are kept apart from revenue until the calculation is built, while purchase returns are
// already taken off the cost.
struct VoucherSums {
    Money revenue;
    Money returns;
    Money cost;
    Money operating;
};

// Sorts one period's approved vouchers into the four sums. A voucher type that no branch names
// adds to none of them.
VoucherSums voucherSums(SqliteConnection& c, const QVariantList& binds)
{
    VoucherSums sums;
    try {
        for (const QVariantMap& row : c.query(kVoucherTotals, binds)) {
            // SQL groups by the type as it is spelled, so "Sales" and "sales" come as two rows;
            // the lower case and the adding bring them together again.
            const QString type = row.value(QStringLiteral("voucher_type")).toString().toLower();
            const Money total = summedPaisas(row.value(QStringLiteral("sum_paisas")));
            if (type == QLatin1String("sales") || type == QLatin1String("income"))
                sums.revenue += total;
            else if (type == QLatin1String("salesreturn"))
                sums.returns += total;
            else if (type == QLatin1String("purchase") || type == QLatin1String("stockadjustment"))
                sums.cost += total;
            else if (type == QLatin1String("purchasereturn"))
                sums.cost -= total;
            else if (type == QLatin1String("expense") || type == QLatin1String("payroll"))
                sums.operating += total;
        }
    } catch (const SqliteError& e) {
        // The expense book then stands in for the operating expenses.
        notice(kVoucherNote, QString::fromUtf8(e.what()));
        // Fresh zeros rather than the sums so far: an error halfway through must not leave some
        // voucher types counted and others not.
        return {};
    }
    return sums;
}

// Shows day and month without the year: 1 to 31 March reads "Profit & Loss (1/3 - 31/3)".
QString periodTitle(const QDate& start, const QDate& end)
{
    return QStringLiteral("Profit & Loss (%1/%2 - %3/%4)").arg(start.day()).arg(start.month()).arg(end.day()).arg(end.month());
}

} // namespace

// Builds a draft in memory and stores no calculation; that is left to saveProfitCalculation.
QCoro::Task<QueryOutcome<ProfitCalculationModel>> PartnershipRepository::calculateProfitAutomatic(QString businessId, QString partnershipId,
                                                                                                  QDateTime start, QDateTime end)
{
    const partnership_ledger::OpenedBook book = co_await partnership_ledger::openBook(*this);
    if (!book.connection)
        co_return QueryOutcome<ProfitCalculationModel>{std::nullopt, book.failure};
    SqliteConnection* c = book.connection;

    // Only the days are bound, so the first and the last day count in full whatever time start and
    // end carry.
    const QVariantList binds{businessId, start.date().toString(Qt::ISODate), end.date().toString(Qt::ISODate)};
    const VoucherSums sums = voucherSums(*c, binds);
    Money operating = sums.operating;
    // The two sources are never added together, since an expense entered in both would count
    // twice. With 500 of expense vouchers, 2,000 in the expense book is ignored; the book is read
    // only when the vouchers come to exactly zero.
    if (operating.isZero()) {
        try {
            operating = summedPaisas(c->scalar(kExpenseTotal, binds));
        } catch (const SqliteError&) {
            // Without the expense book the vouchers' figure stands.
        }
    }

    ProfitCalculationModel calculation;
    calculation.id = partnership_ids::newId(QStringLiteral("CALC_"));
    calculation.partnershipId = partnershipId;
    calculation.businessId = businessId;
    calculation.periodTitle = periodTitle(start.date(), end.date());
    calculation.startDate = start;
    calculation.endDate = end;
    calculation.calculationType = QStringLiteral("automatic");
    // More returned than sold gives no revenue rather than a negative one: sales of 1,000 and
    // returns of 1,200 give 0. The cost is held at zero in the same way when purchase returns
    // exceed purchases.
    calculation.revenue = std::max(sums.revenue - sums.returns, Money());
    calculation.cogs = std::max(sums.cost, Money());
    calculation.operatingExpenses = operating;
    calculation.status = QStringLiteral("draft");
    calculation.createdAt = Clock::instance().now();
    co_return QueryOutcome<ProfitCalculationModel>{calculation, {}};
}

QCoro::Task<PartnershipWrite> PartnershipRepository::saveProfitCalculation(ProfitCalculationModel calculation)
{
    // A reserve below 0 would share out more than the profit, one above 100 more than is kept.
    const double percent = calculation.retainedProfitPercent;
    // NaN would pass through the clamp, as its comparisons are false, so it and the infinities
    // become 0 first. Otherwise 120 becomes 100 and -5 becomes 0.
    calculation.retainedProfitPercent = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
    try {
        SqliteConnection* c = co_await connection();
        {
            // The checks and the write share this transaction, so they rest on the same rows. A
            // refusal leaves the block before the commit, and the block closes before the snapshot
            // is asked for.
            SqliteTransaction transaction(*c);
            // Saved over, a distributed calculation would read as not distributed and be shared
            // out a second time: only an unlocked period changes it, and it stays distributed.
            const QList<QVariantMap> stored =
                c->query("SELECT status, period_title FROM partnership_profit_calculations WHERE id = ?", {calculation.id});
            if (!stored.isEmpty() && stored.first().value(QStringLiteral("status")).toString() == QLatin1String("distributed")) {
                if (partnership_periods::periodLocked())
                    co_return PartnershipWrite{
                        translate(partnership_refusals::kAlreadyDistributed).arg(stored.first().value(QStringLiteral("period_title")).toString())};
                calculation.status = QStringLiteral("distributed");
            }
            // Checked with the lock off as well: the lock guards this calculation's own row, the
            // overlap concerns other ones. Passing its own id keeps a distributed calculation from
            // being refused because of itself.
            if (const auto distributed = partnership_periods::distributedOverlapping(*c, calculation.partnershipId, calculation.startDate,
                                                                                     calculation.endDate, calculation.id))
                co_return PartnershipWrite{partnership_periods::overlapRefusal(*distributed)};
            const QVariantMap row = calculation.toMap();
            RowWriter(*c, QStringLiteral("partnership_profit_calculations")).replace(row.keys(), row.values());
            // %3 stands twice in the text, so one currency serves both amounts. All five values
            // are filled in one pass, which leaves a "%" in the title as it was typed.
            logAudit(*c, QStringLiteral("CALCULATE_PROFIT"),
                     QStringLiteral("Recorded %1 profit calculation for \"%2\". Net: %3 %4, Distributable: %3 %5")
                         .arg(calculation.calculationType, calculation.periodTitle,
                              partnership_ledger::currencyWithin(*c, calculation.partnershipId), auditAmount(calculation.netProfitLoss()),
                              auditAmount(calculation.distributableProfit())),
                     calculation.id, QStringLiteral("ProfitCalculation"), calculation.partnershipId);
            transaction.commit();
        }
        mirror().snapshotSoon(calculation.businessId);
        co_return PartnershipWrite{};
    } catch (const std::exception& e) {
        co_return PartnershipWrite{QString::fromUtf8(e.what())};
    }
}

} // namespace tv
