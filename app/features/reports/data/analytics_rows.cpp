#include "analytics_rows.h"

#include "features/reports/data/period_rows.h"
#include "features/reports/data/profit_loss_rows.h"
#include "features/reports/state/analytics_providers.h"

#include "core/offline/local_days.h"
#include "core/offline/sqlite_connection.h"
#include "features/expenses/data/expense_book_rows.h"
#include "features/ledger/data/ledger_sums.h"
#include "features/ledger/models/transaction_model.h"
#include "features/pos/data/bill_sums.h"
#include "features/products/data/product_sql.h"

#include <QtCore/QHash>

#include <algorithm>

namespace tv::analytics_rows {

namespace {

constexpr char kAnlLive[] = "coalesce(_sync_status, '') <> 'pending_delete'";

QByteArray anlLive(const char* alias)
{
    return QByteArray("coalesce(") + alias + "._sync_status, '') <> 'pending_delete'";
}

QByteArray anlPaisas(const QByteArray& column)
{
    return "CAST(ROUND(coalesce(" + column + ", 0) * 100) AS INTEGER)";
}

// A stored date within the range, both ends included, by the rule the records read their dates
// (local_days::wallClock). A text range a day either side comes first, so an index on the column
// answers it and only those rows are converted.
struct AnlSpan {
    QByteArray prefilter;
    QVariantList prefilterBinds;
    QVariantList wallBinds;
};

AnlSpan anlSpanOf(const QByteArray& column, const ReportDateRange& range)
{
    return {"(" + column + " >= ? AND " + column + " < ?)",
            {range.start.toLocalTime().date().addDays(-1).toString(Qt::ISODate), range.end.toLocalTime().date().addDays(2).toString(Qt::ISODate)},
            {local_days::wallClockText(range.start), local_days::wallClockText(range.end)}};
}

// The whole condition with its binds, where the row's wall-clock time is not needed otherwise. A
// text dated two days or more inside the range's first and last day is inside it whatever its
// zone: only the rows near its ends are converted.
QByteArray anlDatedIn(const QByteArray& column, const ReportDateRange& range, QVariantList& binds)
{
    const AnlSpan span = anlSpanOf(column, range);
    binds += span.prefilterBinds;
    binds << range.start.toLocalTime().date().addDays(2).toString(Qt::ISODate) << range.end.toLocalTime().date().addDays(-1).toString(Qt::ISODate);
    binds += span.wallBinds;
    return "(" + span.prefilter + " AND CASE WHEN " + column + " >= ? AND " + column + " < ? THEN 1 ELSE " + local_days::wallClock(column) +
           " BETWEEN ? AND ? END)";
}

// A bill that is no return: not a return written as a bill of its own, not marked returned.
QByteArray anlSoldBill()
{
    return QByteArray("NOT ") + bill_sums::kIsReturnBill + " AND lower(coalesce(i.status, '')) <> 'returned'";
}

// Which series a ledger entry of these stored texts counts in, as the entry reads them: a credit
// entry is a sale, a payment received a recovery, a payment given an expense; -1 for none.
int anlLedgerKind(const std::optional<QString>& subType, const std::optional<QString>& type)
{
    const std::optional<TransactionSubType> own = subTypeFromText(subType.value_or(QString()));
    switch (own.value_or(defaultSubType(typeFromText(type.value_or(QString())).value_or(TransactionType::credit)))) {
    case TransactionSubType::creditEntry: return 0;
    case TransactionSubType::paymentReceived: return 1;
    case TransactionSubType::paymentGiven: return 2;
    case TransactionSubType::debitEntry: return -1;
    }
    return -1;
}

// How long a bucket's key is in wall-clock text: "yyyy-MM-ddTHH", "yyyy-MM-dd" or "yyyy-MM".
int anlKeyLength(ReportPeriod period)
{
    switch (period) {
    case ReportPeriod::daily: return 13;
    case ReportPeriod::weekly:
    case ReportPeriod::monthly: return 10;
    case ReportPeriod::yearly: return 7;
    }
    return 10;
}

} // namespace

FinancialOverview overview(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now)
{
    const ReportDateRange range = reportPeriodRange(period, now);
    const ProfitLossStatement statement = profit_loss_rows::statement(c, businessId, range);
    FinancialOverview o;
    o.revenue = statement.revenue;
    o.expenses = statement.expenses;
    o.netProfit = statement.netProfit;

    QVariantList binds{businessId};
    const QByteArray sql = "SELECT count(*), coalesce(sum(" + anlPaisas("i.tax_amount") + "), 0), coalesce(sum(" + anlPaisas("i.total_amount") +
                           "), 0) FROM invoices i WHERE i.business_id = ? AND " + anlLive("i") + " AND " +
                           anlDatedIn("i.created_at", range, binds);
    Money totals;
    c.eachRow(sql, binds, [&](const SqliteCells& cells) {
        o.invoiceCount = int(cells.integer(0));
        o.taxCollected = Money::fromPaisas(cells.integer(1));
        totals = Money::fromPaisas(cells.integer(2));
    });
    o.averageOrderValue = totals.dividedBy(o.invoiceCount);
    return o;
}

std::pair<QDate, QDate> previousWindow(ReportPeriod period, const QDate& today)
{
    const QDate current = ledger_totals::periodStart(period, today);
    switch (period) {
    case ReportPeriod::daily: return {current.addDays(-1), current};
    case ReportPeriod::weekly: return {current.addDays(-7), current};
    case ReportPeriod::monthly: return {current.addMonths(-1), current};
    case ReportPeriod::yearly: return {current.addYears(-1), current};
    }
    return {current, current};
}

double trendPercent(Money current, Money previous)
{
    if (!previous.isZero())
        return double(current.paisas() - previous.paisas()) * 100.0 / double(previous.paisas());
    return current.isPositive() ? 100.0 : 0.0;
}

Money previousCollections(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now)
{
    // The same measure as the period's own collections, or the change would compare the combined
    // book with the party ledger alone.
    const auto [first, end] = previousWindow(period, now.toLocalTime().date());
    return period_rows::collectionsOfDays(c, businessId, first, end);
}

double trendPercentage(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now)
{
    return trendPercent(period_rows::figures(c, businessId, period, now).totalCollection, previousCollections(c, businessId, period, now));
}

QList<QDateTime> chartBuckets(ReportPeriod period, const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    const QDate today = local.date();
    const QDate start = ledger_totals::periodStart(period, today);
    QList<QDateTime> out;
    switch (period) {
    case ReportPeriod::daily:
        for (int h = 0; h <= std::max(6, local.time().hour()); ++h)
            out << QDateTime(today, QTime(h, 0));
        break;
    case ReportPeriod::weekly:
        // Monday to Sunday: every day of the week's records has its bar, the days ahead at 0.
        for (int d = 0; d < 7; ++d)
            out << QDateTime(start.addDays(d), QTime(0, 0));
        break;
    case ReportPeriod::monthly:
        for (QDate d = start; d <= today; d = d.addDays(1))
            out << QDateTime(d, QTime(0, 0));
        break;
    case ReportPeriod::yearly:
        for (int m = 1; m <= today.month(); ++m)
            out << QDateTime(QDate(today.year(), m, 1), QTime(0, 0));
        break;
    }
    return out;
}

ChartDataSeries chartSeries(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now)
{
    const ReportDateRange range = reportPeriodRange(period, now);
    const QByteArray keyLength = QByteArray::number(anlKeyLength(period));
    QVariantList binds;
    // Each source's sums of the range per bucket key and kind (0 sales, 1 recovery, 2 expenses),
    // each row's key worked out once; a ledger entry's kind is its stored entry type and type,
    // read after the sums as the entry reads them.
    const auto from = [&](const QByteArray& column, const QByteArray& kind, const QByteArray& paisas, const QByteArray& table, const QByteArray& where,
                          const QVariantList& more = {}) {
        binds << businessId;
        binds += more;
        return "SELECT substr(" + local_days::wallClock(column) + ", 1, " + keyLength + ") AS k, " + kind + ", sum(" + paisas + ") FROM " + table +
               " WHERE " + where + " AND " + anlDatedIn(column, range, binds) + " GROUP BY 1, 2, 3, 4";
    };
    // A supplier's credit entry is a purchase and an opening balance was sold before the books
    // began: neither is a sale of the period.
    const QByteArray ledger = from("t.transaction_date", "NULL, t.sub_type, t.type", ledger_sums::kPaisas, "transactions t",
                                   QByteArray("t.business_id = ? AND ") + ledger_sums::kListed +
                                       " AND NOT ((t.sub_type = 'credit_entry' OR (coalesce(t.sub_type, '') = '' AND t.type = 'credit')) AND "
                                       "(coalesce(t.is_opening_balance, 0) <> 0 OR (coalesce(trim(t.supplier_id), '') <> '' AND "
                                       "coalesce(trim(t.customer_id), '') = '')))");
    // A cash-book entry that mirrors a ledger entry (same id) is that entry's money: counted once.
    const QByteArray cash = from("e.entry_date", "CASE WHEN e.direction = 'cash_in' THEN 1 ELSE 2 END, NULL, NULL", anlPaisas("e.amount"), "cash_entries e",
                                 "e.business_id = ? AND " + anlLive("e") + " AND NOT EXISTS (SELECT 1 FROM transactions l WHERE l.id = e.id AND " +
                                     anlLive("l") + ")");
    // Money taken in through the expense book is money received, as the combined book shows it.
    const QByteArray spent = from("x.expense_date", "CASE WHEN " + expense_book_rows::cashIn("x.description", "x.category") + " = 1 THEN 1 ELSE 2 END, NULL, NULL",
                                  anlPaisas("x.amount"), "expense_entries x",
                                  "x.business_id = ? AND " + anlLive("x") + " AND NOT EXISTS (SELECT 1 FROM transactions l WHERE l.id = x.id AND " +
                                      anlLive("l") + ") AND NOT EXISTS (SELECT 1 FROM cash_entries m WHERE m.id = x.id AND " + anlLive("m") + ")");
    // A bill the counter posted a credit entry for (through its voucher) is counted by that entry
    // when the entry is counted, paid or not: a sale counts once, whatever order the rows come in.
    QVariantList posted{businessId};
    const QByteArray postedBills = "SELECT v.invoice_id FROM transactions t JOIN vouchers v ON v.id = t.voucher_id WHERE t.business_id = ? AND " +
                                   QByteArray(ledger_sums::kListed) + " AND " + ledger_sums::kSubType +
                                   " = 'credit_entry' AND v.invoice_id IS NOT NULL AND " + anlDatedIn("t.transaction_date", range, posted);
    const QByteArray bills = from("i.created_at", "0, NULL, NULL", bill_sums::shownTotalPaisas(), "invoices i",
                                  "i.business_id = ? AND " + anlLive("i") + " AND " + anlSoldBill() + " AND i.id NOT IN (" + postedBills + ")", posted);

    struct Sums {
        Money sales, recovery, spent;
    };
    QHash<QString, Sums> byKey;
    c.eachRow(ledger + " UNION ALL " + cash + " UNION ALL " + spent + " UNION ALL " + bills, binds, [&](const SqliteCells& cells) {
        Sums& s = byKey[cells.text(0).value_or(QString())];
        const Money sum = Money::fromPaisas(cells.integer(4));
        switch (cells.isNull(1) ? anlLedgerKind(cells.text(2), cells.text(3)) : cells.integer(1)) {
        case 0: s.sales += sum; break;
        case 1: s.recovery += sum; break;
        case 2: s.spent += sum; break;
        default: break;
        }
    });

    static const QString kHour = QStringLiteral("yyyy-MM-ddTHH");
    static const QString kDay = QStringLiteral("yyyy-MM-dd");
    static const QString kMonth = QStringLiteral("yyyy-MM");
    const QString& format = period == ReportPeriod::daily ? kHour : period == ReportPeriod::yearly ? kMonth : kDay;
    ChartDataSeries out;
    for (const QDateTime& bucket : chartBuckets(period, now)) {
        const Sums s = byKey.value(bucket.toString(format));
        out.sales << TimeSeriesPoint{bucket, s.sales};
        out.recovery << TimeSeriesPoint{bucket, s.recovery};
        out.expenses << TimeSeriesPoint{bucket, s.spent};
        out.profit << TimeSeriesPoint{bucket, s.recovery - s.spent};
    }
    return out;
}

QList<TopCustomer> topCustomers(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now, int limit)
{
    QVariantList binds{businessId};
    const QByteArray sql = "SELECT k.id IS NULL, coalesce(k.name, ''), coalesce(sum(" + anlPaisas("i.total_amount") +
                           "), 0) AS total, count(*) FROM invoices i LEFT JOIN customers k ON k.id = i.customer_id AND k.business_id = i.business_id AND " +
                           anlLive("k") + " WHERE i.business_id = ? AND " + anlLive("i") + " AND coalesce(trim(i.customer_id), '') <> '' AND " +
                           anlDatedIn("i.created_at", reportPeriodRange(period, now), binds) +
                           " GROUP BY i.customer_id ORDER BY total DESC, i.customer_id LIMIT ?";
    binds << limit;
    QList<TopCustomer> out;
    c.eachRow(sql, binds, [&](const SqliteCells& cells) {
        out << TopCustomer{cells.integer(0) ? QStringLiteral("Walk-in") : cells.text(1).value_or(QString()), Money::fromPaisas(cells.integer(2)),
                           int(cells.integer(3))};
    });
    return out;
}

QList<TopProduct> topProducts(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now, int limit)
{
    QVariantList binds{businessId};
    const QByteArray sql = "SELECT p.id IS NULL, coalesce(p.name, ''), coalesce(sum(" + anlPaisas("it.total_price") +
                           "), 0) AS revenue, total(it.quantity) FROM invoices i JOIN invoice_items it ON it.invoice_id = i.id AND " + anlLive("it") +
                           " LEFT JOIN products p ON p.id = it.product_id AND p.business_id = i.business_id AND " + anlLive("p") +
                           " WHERE i.business_id = ? AND " + anlLive("i") + " AND coalesce(trim(it.product_id), '') <> '' AND " +
                           anlDatedIn("i.created_at", reportPeriodRange(period, now), binds) +
                           " GROUP BY it.product_id ORDER BY revenue DESC, it.product_id LIMIT ?";
    binds << limit;
    QList<TopProduct> out;
    c.eachRow(sql, binds, [&](const SqliteCells& cells) {
        out << TopProduct{cells.integer(0) ? QStringLiteral("Unknown") : cells.text(1).value_or(QString()), Money::fromPaisas(cells.integer(2)),
                          cells.real(3)};
    });
    return out;
}

PaymentMethodStats paymentMethods(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now)
{
    QVariantList binds{businessId};
    const QByteArray sql = QByteArray("SELECT t.payment_method, coalesce(sum(") + ledger_sums::kPaisas + "), 0) FROM transactions t WHERE t.business_id = ? AND " +
                           ledger_sums::kListed + " AND " + anlDatedIn("t.transaction_date", reportPeriodRange(period, now), binds) +
                           " GROUP BY t.payment_method";
    PaymentMethodStats s;
    c.eachRow(sql, binds, [&](const SqliteCells& cells) {
        // The method as the entry reads it: a missing or unknown one is cash.
        Money* field = &s.cash;
        switch (ledgerPaymentMethodFromText(cells.text(0).value_or(QString())).value_or(LedgerPaymentMethod::cash)) {
        case LedgerPaymentMethod::cash: field = &s.cash; break;
        case LedgerPaymentMethod::bank: field = &s.bank; break;
        case LedgerPaymentMethod::online: field = &s.online; break;
        case LedgerPaymentMethod::cheque: field = &s.cheque; break;
        case LedgerPaymentMethod::other: field = &s.other; break;
        }
        *field += Money::fromPaisas(cells.integer(1));
    });
    return s;
}

StockOverview stockOverview(SqliteConnection& c, const QString& businessId)
{
    product_sql::addTo(c);
    // Each product's worth rounded to the paisa on its own, as the product works it out.
    const QByteArray sql = QByteArray("SELECT coalesce(sum(tv_stock_value(NULL, selling_price, coalesce(stock_quantity, 0))), 0), "
                                      "coalesce(sum(tv_stock_value(NULL, purchase_price, coalesce(stock_quantity, 0))), 0), count(*), "
                                      "count(CASE WHEN coalesce(stock_quantity, 0) <= coalesce(low_stock_threshold, 0) THEN 1 END) "
                                      "FROM products WHERE business_id = ? AND ") +
                           kAnlLive;
    StockOverview s;
    c.eachRow(sql, {businessId}, [&](const SqliteCells& cells) {
        s.stockValue = Money::fromPaisas(cells.integer(0));
        s.stockCost = Money::fromPaisas(cells.integer(1));
        s.totalProducts = cells.integer(2);
        s.lowStockCount = cells.integer(3);
    });
    s.potentialProfit = s.stockValue - s.stockCost;
    return s;
}

QList<CategoryAmount> expensesByCategory(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now)
{
    // Money taken in through the expense book is no expense of any category.
    const ReportDateRange range = reportPeriodRange(period, now);
    const AnlSpan span = anlSpanOf("x.expense_date", range);
    QVariantList binds{businessId};
    binds += span.prefilterBinds;
    binds += span.wallBinds;
    const QByteArray sql = "SELECT category, coalesce(sum(paisas), 0) FROM (SELECT nullif(trim(coalesce(x.category, '')), '') AS category, " +
                           anlPaisas("x.amount") + " AS paisas, " + local_days::wallClock("x.expense_date") +
                           " AS w, x.id AS id FROM expense_entries x WHERE x.business_id = ? AND " + anlLive("x") + " AND " +
                           expense_book_rows::cashIn("x.description", "x.category") + " = 0 AND " + span.prefilter +
                           ") WHERE w BETWEEN ? AND ? GROUP BY category ORDER BY max(w) DESC, min(id)";
    QList<CategoryAmount> out;
    c.eachRow(sql, binds, [&](const SqliteCells& cells) {
        out << CategoryAmount{cells.text(0).value_or(QStringLiteral("Other")), Money::fromPaisas(cells.integer(1))};
    });
    return out;
}

} // namespace tv::analytics_rows
