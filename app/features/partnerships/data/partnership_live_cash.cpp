// The month's and today's money in and out of the business, and what of the month's surplus
// has been settled with the partners already. Each figure is one aggregate over the month's rows.
#include "partnership_repository.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "features/partnerships/data/partnership_ledger.h"


namespace tv {

namespace {

// A row's day is its stored date before any "T": on and after the month's first day and up to
// today is the stored text from the first day up to today followed by "U", which sorts after
// today's "T" times, so the index on the date answers the range. Deleted rows waiting for their
// push are out of the books already.
constexpr char kCashFigures[] =
    "SELECT EXISTS (SELECT 1 FROM cash_entries WHERE business_id = ?1 AND coalesce(_sync_status, '') <> 'pending_delete') AS any_entry, "
    "TOTAL(CASE WHEN direction COLLATE NOCASE IN ('in', 'cash_in') THEN amount END) AS period_in, "
    "TOTAL(CASE WHEN direction COLLATE NOCASE IN ('out', 'cash_out') THEN amount END) AS period_out, "
    "TOTAL(CASE WHEN entry_date >= ?3 AND direction COLLATE NOCASE IN ('in', 'cash_in') THEN amount END) AS today_in, "
    "TOTAL(CASE WHEN entry_date >= ?3 AND direction COLLATE NOCASE IN ('out', 'cash_out') THEN amount END) AS today_out "
    "FROM cash_entries WHERE business_id = ?1 AND entry_date >= ?2 AND entry_date < ?4 AND coalesce(_sync_status, '') <> 'pending_delete'";

constexpr char kVoucherFigures[] =
    "SELECT 1 AS any_entry, "
    "TOTAL(CASE WHEN voucher_type COLLATE NOCASE IN ('sales', 'receipt', 'income') THEN total_amount END) AS period_in, "
    "TOTAL(CASE WHEN voucher_type COLLATE NOCASE IN ('expense', 'purchase', 'payroll') THEN total_amount END) AS period_out, "
    "TOTAL(CASE WHEN voucher_date >= ?3 AND voucher_type COLLATE NOCASE IN ('sales', 'receipt', 'income') THEN total_amount END) AS today_in, "
    "TOTAL(CASE WHEN voucher_date >= ?3 AND voucher_type COLLATE NOCASE IN ('expense', 'purchase', 'payroll') THEN total_amount END) AS today_out "
    "FROM vouchers WHERE business_id = ?1 AND status = 'approved' AND voucher_date >= ?2 AND voucher_date < ?4 "
    "AND coalesce(_sync_status, '') <> 'pending_delete'";

// Settled is the whole net a distribution dealt with: what went to the partners and the reserve
// kept out of it, so a month's surplus is divided or kept once.
constexpr char kSettled[] =
    "SELECT TOTAL(net_distributable) + TOTAL(retained_amount) FROM partnership_profit_distributions "
    "WHERE business_id = ? AND date(distributed_date) >= date(?) AND date(distributed_date) <= date(?)";

// A sum of rupees read back to the paisa.
Money cashPaisas(const QVariant& sum)
{
    return Money::fromDouble(sum.toDouble()).value_or(Money());
}

struct Movement {
    bool any = false;
    Money periodIn, periodOut, todayIn, todayOut;
};

std::optional<Movement> movementOf(SqliteConnection& c, const char* sql, const QVariantList& binds)
{
    try {
        const QList<QVariantMap> rows = c.query(sql, binds);
        if (rows.isEmpty())
            return Movement{};
        const QVariantMap& row = rows.first();
        return Movement{row.value(QStringLiteral("any_entry")).toInt() != 0, cashPaisas(row.value(QStringLiteral("period_in"))),
                        cashPaisas(row.value(QStringLiteral("period_out"))), cashPaisas(row.value(QStringLiteral("today_in"))),
                        cashPaisas(row.value(QStringLiteral("today_out")))};
    } catch (const SqliteError& e) {
        notice(QStringLiteral("Partnership live cash note: "), QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

} // namespace

LiveCashSummary PartnershipRepository::liveCashSummaryWithin(SqliteConnection& c, const QString& businessId, QDate today)
{
    const QString todayText = today.toString(Qt::ISODate);
    const QString firstText = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
    const QVariantList binds{businessId, firstText, todayText, todayText + QLatin1Char('U')};

    // The vouchers stand in only for a business that keeps no cash book at all.
    std::optional<Movement> movement = movementOf(c, kCashFigures, binds);
    if (!movement || !movement->any)
        movement = movementOf(c, kVoucherFigures, binds);
    const Movement figures = movement.value_or(Movement{});

    Money settled;
    try {
        settled = cashPaisas(c.scalar(kSettled, {businessId, firstText, todayText}));
    } catch (const SqliteError& e) {
        notice(QStringLiteral("Partnership live cash note: "), QString::fromUtf8(e.what()));
    }

    LiveCashSummary summary;
    summary.periodIn = figures.periodIn;
    summary.periodOut = figures.periodOut;
    summary.rawNetProfit = figures.periodIn - figures.periodOut;
    summary.alreadyDistributed = settled;
    summary.netProfit = std::max(summary.rawNetProfit - settled, Money());
    summary.todayIn = figures.todayIn;
    summary.todayOut = figures.todayOut;
    summary.rawTodayProfit = figures.todayIn - figures.todayOut;
    summary.todayProfit = std::max(summary.rawTodayProfit, Money());
    return summary;
}

QCoro::Task<QueryOutcome<LiveCashSummary>> PartnershipRepository::getLiveCashMovementSummary(QString businessId)
{
    const partnership_ledger::OpenedBook book = co_await partnership_ledger::openBook(*this);
    if (!book.connection)
        co_return QueryOutcome<LiveCashSummary>{std::nullopt, book.failure};
    co_return QueryOutcome<LiveCashSummary>{liveCashSummaryWithin(*book.connection, businessId, Clock::instance().now().date()), {}};
}

} // namespace tv
