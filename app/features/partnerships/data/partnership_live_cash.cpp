// The month's and today's money in and out of the business, and what of the month's surplus
// has been settled with the partners already. Each figure is one aggregate over the month's rows.
#include "partnership_repository.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"

#include <cmath>

namespace tv {

namespace {

// A row's day is its date before any "T"; the prefilter on the stored text keeps the read to the
// month (a day on or after the first has a text on or after it). Deleted rows waiting for their
// push are out of the books already.
#define TV_DAY_OF(column) "CASE WHEN instr(" column ", 'T') > 0 THEN substr(" column ", 1, instr(" column ", 'T') - 1) ELSE " column " END"

constexpr char kCashFigures[] =
    "SELECT EXISTS (SELECT 1 FROM cash_entries WHERE business_id = ?1 AND coalesce(_sync_status, '') <> 'pending_delete') AS any_entry, "
    "TOTAL(CASE WHEN way = 1 THEN paisas END) AS period_in, TOTAL(CASE WHEN way = -1 THEN paisas END) AS period_out, "
    "TOTAL(CASE WHEN way = 1 AND day = ?3 THEN paisas END) AS today_in, "
    "TOTAL(CASE WHEN way = -1 AND day = ?3 THEN paisas END) AS today_out "
    "FROM (SELECT CASE WHEN lower(direction) IN ('in', 'cash_in') THEN 1 WHEN lower(direction) IN ('out', 'cash_out') THEN -1 ELSE 0 END "
    "AS way, round(amount * 100) AS paisas, " TV_DAY_OF("entry_date") " AS day FROM cash_entries "
    "WHERE business_id = ?1 AND entry_date >= ?2 AND coalesce(_sync_status, '') <> 'pending_delete') "
    "WHERE day >= ?2 AND day <= ?3";

constexpr char kVoucherFigures[] =
    "SELECT 1 AS any_entry, "
    "TOTAL(CASE WHEN way = 1 THEN paisas END) AS period_in, TOTAL(CASE WHEN way = -1 THEN paisas END) AS period_out, "
    "TOTAL(CASE WHEN way = 1 AND day = ?3 THEN paisas END) AS today_in, "
    "TOTAL(CASE WHEN way = -1 AND day = ?3 THEN paisas END) AS today_out "
    "FROM (SELECT CASE WHEN lower(voucher_type) IN ('sales', 'receipt', 'income') THEN 1 "
    "WHEN lower(voucher_type) IN ('expense', 'purchase', 'payroll') THEN -1 ELSE 0 END "
    "AS way, round(total_amount * 100) AS paisas, " TV_DAY_OF("voucher_date") " AS day FROM vouchers "
    "WHERE business_id = ?1 AND status = 'approved' AND voucher_date >= ?2 AND coalesce(_sync_status, '') <> 'pending_delete') "
    "WHERE day >= ?2 AND day <= ?3";

#undef TV_DAY_OF

// Settled is the whole net a distribution dealt with: what went to the partners and the reserve
// kept out of it, so a month's surplus is divided or kept once.
constexpr char kSettled[] =
    "SELECT TOTAL(round(net_distributable * 100)) + TOTAL(round(retained_amount * 100)) FROM partnership_profit_distributions "
    "WHERE business_id = ? AND date(distributed_date) >= date(?) AND date(distributed_date) <= date(?)";

Money cashPaisas(const QVariant& sum)
{
    return Money::fromPaisas(qint64(std::llround(sum.toDouble())));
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

QCoro::Task<QueryOutcome<LiveCashSummary>> PartnershipRepository::getLiveCashMovementSummary(QString businessId)
{
    SqliteConnection* c = nullptr;
    QString failure;
    try {
        c = co_await connection();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!c)
        co_return QueryOutcome<LiveCashSummary>{std::nullopt, failure};

    const QDate today = Clock::instance().now().date();
    const QString todayText = today.toString(Qt::ISODate);
    const QString firstText = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
    const QVariantList binds{businessId, firstText, todayText};

    // The vouchers stand in only for a business that keeps no cash book at all.
    std::optional<Movement> movement = movementOf(*c, kCashFigures, binds);
    if (!movement || !movement->any)
        movement = movementOf(*c, kVoucherFigures, binds);
    const Movement figures = movement.value_or(Movement{});

    Money settled;
    try {
        settled = cashPaisas(c->scalar(kSettled, binds));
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
    co_return QueryOutcome<LiveCashSummary>{summary, {}};
}

} // namespace tv
