#include "period_rows.h"

#include "core/offline/local_days.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "features/expenses/data/expense_book_rows.h"
#include "features/ledger/data/ledger_entry_cells.h"
#include "features/ledger/data/ledger_groups.h"
#include "features/ledger/data/ledger_sums.h"
#include "features/ledger/data/movement_cells.h"
#include "features/ledger/services/movement_entries.h"
#include "features/pos/data/bill_sums.h"
#include "features/pos/services/invoice_bills.h"
#include "features/reports/state/period_providers.h"

#include <QtCore/QHash>

#include <vector>

namespace tv::period_rows {

namespace {

using ledger_groups::kCashListed;
using ledger_sums::kListed;

// A Julian day number bound for "now", where a record reads a missing date as the time of reading.
double prJulianDay(const QDateTime& t)
{
    return double(t.toMSecsSinceEpoch()) / 86400000.0 + 2440587.5;
}

// One of the three books as the period reads it: its rows that count, with the entry type each
// shows and its amount in paisas, and what orders them.
struct PrBook {
    int part;
    QByteArray table;
    QByteArray alias;
    QByteArray from;   // FROM … WHERE …, without the date; its one bind the business
    QByteArray date;   // the date column
    bool missingIsNow; // a missing date reads as now, which is in every period
    QByteArray subType;
    QByteArray paisas;
    QByteArray created;
};

// The ledger's listed rows; the cash book's that mirror no listed ledger row (the ledger's entry
// is the one counted), as a payment received for money in and a debit for money out, whoever the
// party; the expenses neither book holds, money in by the expense book's tag. Rows no record would
// read (an amount that is no number) are left out, so the count is what the list holds.
const std::vector<PrBook>& prBooks()
{
    static const std::vector<PrBook> books{
        {0, "transactions", "t", QByteArray("FROM transactions t WHERE t.business_id = ? AND ") + kListed + " AND typeof(t.amount) IN ('integer', 'real')",
         "t.transaction_date", true, ledger_sums::kSubType, ledger_sums::kPaisas, "t.created_at"},
        {1, "cash_entries", "e",
         QByteArray("FROM cash_entries e WHERE e.business_id = ? AND ") + kCashListed + " AND typeof(e.amount) IN ('integer', 'real') AND NOT EXISTS "
             "(SELECT 1 FROM transactions t WHERE t.id = e.id AND t.business_id = e.business_id AND " + kListed + ")",
         "e.entry_date", true, "(CASE WHEN e.direction = 'cash_in' THEN 'payment_received' ELSE 'debit_entry' END)",
         "CAST(ROUND(e.amount * 100) AS INTEGER)", "e.created_at"},
        {2, "expense_entries", "x",
         "FROM expense_entries x WHERE x.business_id = ? AND coalesce(x._sync_status, '') <> 'pending_delete' AND typeof(x.amount) IN ('integer', "
         "'real') AND julianday(x.created_at) IS NOT NULL AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = x.id AND t.business_id = "
         "x.business_id AND " + QByteArray(kListed) + ") AND NOT EXISTS (SELECT 1 FROM cash_entries e WHERE e.id = x.id AND e.business_id = "
         "x.business_id AND " + kCashListed + ")",
         "x.expense_date", false, "(CASE WHEN " + expense_book_rows::cashIn("x.description", "x.category") + " THEN 'payment_received' ELSE 'payment_given' END)",
         "CAST(ROUND(x.amount * 100) AS INTEGER)", "x.created_at"},
    };
    return books;
}

// The books' rows of the period as one UNION ALL with its binds: of each book the dated rows from
// the start on (the date's index finds them) and, apart, where a missing date reads as now, the
// rows without one. `columns` makes a branch's select list and `columnBinds` its binds (`missing`:
// the branch of the rows without a date); `cut` keeps the dated rows to those from that date text on.
struct PrBranches {
    QByteArray sql;
    QVariantList binds;
};
PrBranches prBranches(const QString& businessId, const QDateTime& start, const std::function<QByteArray(const PrBook&, bool missing)>& columns,
                      const std::function<QVariantList(bool missing)>& columnBinds, const std::optional<QString>& cut = std::nullopt)
{
    PrBranches out;
    for (const PrBook& b : prBooks()) {
        for (const bool missing : {false, true}) {
            if (missing && !b.missingIsNow)
                continue;
            if (!out.sql.isEmpty())
                out.sql += " UNION ALL ";
            out.sql += "SELECT " + columns(b, missing) + " " + b.from + " AND " + (missing ? b.date + " = ''" : local_days::since(b.date));
            out.binds += columnBinds(missing);
            out.binds << businessId;
            if (!missing) {
                QVariantList since = local_days::sinceBinds(start);
                // A cut later than the start's own text bound stands in for it: one bound, the
                // date index's range.
                if (cut && *cut > since[0].toString())
                    since[0] = *cut;
                out.binds += since;
            }
        }
    }
    return out;
}

// Where one entry of the period is: its book and its row.
struct PrPlace {
    int part;
    qint64 row;
};

// The date text the first `wanted` entries by instant are all dated from: a stored time and its
// instant lie less than two days apart in any pair of zones, so the entries newest by instant are
// among those dated from two days before the wanted-th newest by text, which the dates' indices
// find in order without reading the rest as dates. None when the period holds fewer.
std::optional<QString> prCut(SqliteConnection& c, const QString& businessId, const QDateTime& start, qint64 wanted)
{
    const PrBranches dates = prBranches(businessId, start, [](const PrBook& b, bool) { return b.date + " AS d"; }, [](bool) { return QVariantList{}; });
    // The compound ordered by itself: its branches merge along their indices, none is sorted.
    const QVariant nth = c.scalar(dates.sql + " ORDER BY 1 DESC LIMIT 1 OFFSET ?", dates.binds + QVariantList{wanted - 1});
    const QDate day = QDate::fromString(nth.toString().left(10), Qt::ISODate);
    return day.isValid() ? std::optional(day.addDays(-2).toString(Qt::ISODate)) : std::nullopt;
}

// The period's entries in the list's order: newest first by the instant of their dates, entries of
// one moment the ledger's before the cash book's before the expenses', then the last made first,
// then by id; from the offset-th on, `count` of them (< 0: all).
std::vector<PrPlace> prPlaces(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now, qint64 offset, int count)
{
    const double nowDay = prJulianDay(now);
    const QDateTime start = startOf(period, now);
    const std::optional<QString> cut = count < 0 ? std::nullopt : prCut(c, businessId, start, qMax<qint64>(0, offset) + count);
    const PrBranches rows = prBranches(
        businessId, start,
        [](const PrBook& b, bool missing) {
            return QByteArray::number(b.part) + " AS part, " + b.alias + ".rowid AS rid, " + (missing ? QByteArray("?") : local_days::instantOf(b.date)) +
                   " AS k, " + b.created + " AS made, " + b.alias + ".id AS id";
        },
        [nowDay](bool missing) { return missing ? QVariantList{nowDay} : QVariantList{}; }, cut);
    QVariantList binds = rows.binds;
    binds << (count < 0 ? -1 : count) << qMax<qint64>(0, offset);
    std::vector<PrPlace> places;
    c.eachRow("SELECT part, rid FROM (" + rows.sql + ") ORDER BY k DESC, part, made DESC, id LIMIT ? OFFSET ?", binds,
              [&](const SqliteCells& cells) { places.push_back({int(cells.integer(0)), cells.integer(1)}); });
    return places;
}

QString prRowList(const std::vector<qint64>& rows)
{
    QString json(QLatin1Char('['));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            json += QLatin1Char(',');
        json += QString::number(rows[i]);
    }
    return json + QLatin1Char(']');
}

// The entries at these places, in their order; a row that no longer reads is left out.
void prReadPlaces(SqliteConnection& c, const PrPlace* first, const PrPlace* end, const std::function<void(const TransactionModel&)>& take)
{
    std::vector<qint64> rows[3];
    for (const PrPlace* p = first; p != end; ++p)
        rows[p->part].push_back(p->row);
    QHash<qint64, TransactionModel> read[3];
    // Each book's rows by their row ids, the id after the record's columns.
    const auto each = [&](int part, const QByteArray& columns, int rowAt, const std::function<std::optional<TransactionModel>(const SqliteCells&)>& of) {
        if (rows[part].empty())
            return;
        const PrBook& book = prBooks()[size_t(part)];
        read[part].reserve(qsizetype(rows[part].size()));
        const QByteArray sql = "SELECT " + columns + ", " + book.alias + ".rowid FROM " + book.table + " " + book.alias + " WHERE " + book.alias +
                               ".rowid IN (SELECT value FROM json_each(?))";
        c.eachRow(sql, {prRowList(rows[part])}, [&](const SqliteCells& cells) {
            if (std::optional<TransactionModel> t = of(cells))
                read[part].insert(cells.integer(rowAt), std::move(*t));
        });
    };
    each(0, ledger_entry_cells::kColumns, ledger_entry_cells::kColumnCount, [](const SqliteCells& cells) { return ledger_entry_cells::read(cells); });
    each(1, movement_cells::kCashColumns, int(QByteArray(movement_cells::kCashColumns).count(',')) + 1, [](const SqliteCells& cells) -> std::optional<TransactionModel> {
        const std::optional<CashEntryModel> cash = movement_cells::cashOf(cells);
        if (!cash)
            return std::nullopt;
        // The party as the cash book stored it, not looked for further.
        movement_entries::CashParty party;
        if (cash->partyType == CashEntryModel::kCustomer)
            party.customerId = cash->partyId;
        else if (cash->partyType == CashEntryModel::kSupplier)
            party.supplierId = cash->partyId;
        return movement_entries::fromCash(*cash, party, cash->isCashIn() ? TransactionSubType::paymentReceived : TransactionSubType::debitEntry);
    });
    each(2, movement_cells::kExpenseColumns, int(QByteArray(movement_cells::kExpenseColumns).count(',')) + 1, [](const SqliteCells& cells) -> std::optional<TransactionModel> {
        const std::optional<ExpenseEntryModel> x = movement_cells::expenseOf(cells);
        return x ? std::optional(movement_entries::fromExpense(*x)) : std::nullopt;
    });
    for (const PrPlace* p = first; p != end; ++p) {
        const auto found = read[p->part].constFind(p->row);
        if (found != read[p->part].cend())
            take(*found);
    }
}

// Entries are read by their places in stretches of this many, so a year's list streams.
constexpr size_t kPrStretch = 2000;

// The bills of the period's list: every bill not waiting for its delete, created at or after
// `from` (found by the live bills' index), or without a creation time, which reads as made now.
// Binds: the business, the start's (local_days::sinceBinds), the business again.
const QByteArray kPrLiveBills = " FROM invoices b WHERE b.business_id = ? AND (coalesce(b._sync_status, '') <> 'pending_delete') = 1";
const QByteArray kPrBills = " FROM invoices i WHERE i.rowid IN (SELECT b.rowid" + kPrLiveBills + " AND " + local_days::since("b.created_at") +
                            " UNION ALL SELECT b.rowid" + kPrLiveBills + " AND (b.created_at IS NULL OR b.created_at = ''))";

// `cut`: the dated bills only from that text on, in place of the start's own text bound when later.
QVariantList prBillBinds(const QString& businessId, const QDateTime& from, const std::optional<QString>& cut = std::nullopt)
{
    QVariantList since = local_days::sinceBinds(from);
    if (cut && *cut > since[0].toString())
        since[0] = *cut;
    return QVariantList{businessId} + since + QVariantList{businessId};
}

// As prCut for the entries: the first `wanted` bills by instant are made from two days before the
// wanted-th newest by text on, which the live bills' index walks to.
std::optional<QString> prBillCut(SqliteConnection& c, const QString& businessId, const QDateTime& from, qint64 wanted)
{
    const QVariant nth = c.scalar("SELECT b.created_at" + kPrLiveBills + " AND " + local_days::since("b.created_at") +
                                      " ORDER BY b.created_at DESC LIMIT 1 OFFSET ?",
                                  QVariantList{businessId} + local_days::sinceBinds(from) + QVariantList{wanted - 1});
    const QDate day = QDate::fromString(nth.toString().left(10), Qt::ISODate);
    return day.isValid() ? std::optional(day.addDays(-2).toString(Qt::ISODate)) : std::nullopt;
}

// The bill's instant for ordering; a missing one read as now (bound where it stands).
const QByteArray kPrBillInstant = "(CASE WHEN coalesce(i.created_at, '') = '' THEN ? ELSE " + local_days::instantOf("i.created_at") + " END)";

// A return bill: one that names the bill it came back from, or whose status says returned.
const QByteArray kPrReturnBill = QByteArray("(") + bill_sums::kIsReturnBill + " OR lower(trim(coalesce(i.status, ''))) = 'returned')";

} // namespace

QDateTime startOf(ReportPeriod period, const QDateTime& now)
{
    return QDateTime(ledger_totals::periodStart(period, now.toLocalTime().date()), QTime(0, 0), Qt::LocalTime);
}

PeriodFigures figures(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now)
{
    const PrBranches rows = prBranches(
        businessId, startOf(period, now), [](const PrBook& b, bool) { return b.subType + " AS sub, " + b.paisas + " AS p"; },
        [](bool) { return QVariantList{}; });
    const QByteArray sql = "SELECT coalesce(sum(CASE WHEN sub = 'payment_received' THEN p END), 0), coalesce(sum(CASE WHEN sub = 'credit_entry' THEN p END), "
                           "0), coalesce(sum(CASE WHEN sub = 'debit_entry' THEN p END), 0), coalesce(sum(CASE WHEN sub = 'payment_given' THEN p END), 0), "
                           "count(*) FROM (" + rows.sql + ")";
    PeriodFigures f;
    c.eachRow(sql, rows.binds, [&](const SqliteCells& cells) {
        f.totalCollection = Money::fromPaisas(cells.integer(0));
        f.totalCreditSales = Money::fromPaisas(cells.integer(1));
        f.totalDebit = Money::fromPaisas(cells.integer(2));
        f.totalPaymentsGiven = Money::fromPaisas(cells.integer(3));
        f.entryCount = cells.integer(4);
    });
    return f;
}

Money collectionsOfDays(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& end)
{
    QByteArray sql = "SELECT 0";
    QVariantList binds;
    for (const PrBook& b : prBooks()) {
        sql += " + (SELECT coalesce(sum(" + b.paisas + "), 0) " + b.from + " AND " + b.subType + " = 'payment_received' AND " + local_days::within(b.date) + ")";
        binds << businessId;
        binds += local_days::binds(first, end);
    }
    return Money::fromPaisas(c.scalar(sql, binds).toLongLong());
}

void eachEntry(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now, const std::function<void(const TransactionModel&)>& take)
{
    // One snapshot: a write between the order and the rows cannot move or drop an entry.
    SqliteSavepoint snapshot(c);
    const std::vector<PrPlace> places = prPlaces(c, businessId, period, now, 0, -1);
    for (size_t at = 0; at < places.size(); at += kPrStretch)
        prReadPlaces(c, places.data() + at, places.data() + std::min(places.size(), at + kPrStretch), take);
    snapshot.release();
}

QList<TransactionModel> entries(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now, qint64 offset, int count)
{
    QList<TransactionModel> out;
    if (count == 0)
        return out;
    SqliteSavepoint snapshot(c);
    const std::vector<PrPlace> places = prPlaces(c, businessId, period, now, offset, count);
    out.reserve(qsizetype(places.size()));
    for (size_t at = 0; at < places.size(); at += kPrStretch)
        prReadPlaces(c, places.data() + at, places.data() + std::min(places.size(), at + kPrStretch), [&out](const TransactionModel& t) { out.append(t); });
    snapshot.release();
    return out;
}

PeriodBillsSummary billsSummary(SqliteConnection& c, const QString& businessId, const QDateTime& from)
{
    // Per bill: whether it is a return, its net after returns, and what its returned lines took
    // back. A return bill adds its whole amount to the returns; a sale bill its returned lines to
    // the returns and its net with them to the gross.
    const QByteArray bill = "SELECT " + kPrReturnBill + " AS ret, " + bill_sums::shownTotalPaisas() + " AS net, (CASE WHEN " + kPrReturnBill +
                            " THEN 0 ELSE " + bill_sums::returnedTotalPaisas() + " END) AS back" + kPrBills;
    const QByteArray sql = "SELECT count(*), coalesce(sum(CASE WHEN ret THEN 0 ELSE abs(net) + back END), 0), "
                           "coalesce(sum(CASE WHEN ret THEN abs(net) ELSE back END), 0), coalesce(sum(CASE WHEN ret THEN 0 ELSE net END), 0) FROM (" +
                           bill + ")";
    PeriodBillsSummary s;
    c.eachRow(sql, prBillBinds(businessId, from), [&](const SqliteCells& cells) {
        s.bills = int(cells.integer(0));
        s.gross = Money::fromPaisas(cells.integer(1));
        s.returns = Money::fromPaisas(cells.integer(2));
        s.salesTotal = Money::fromPaisas(cells.integer(3));
    });
    return s;
}

QList<InvoiceModel> bills(SqliteConnection& c, const QString& businessId, const QDateTime& from, qint64 offset, int count)
{
    if (count == 0)
        return {};
    // Newest first by the instant each was made, whatever form its time was stored in.
    const QByteArray sql = "SELECT " + invoice_bills::kBillColumns + kPrBills + " ORDER BY " + kPrBillInstant +
                           " DESC, i.created_at DESC, i.rowid DESC LIMIT ? OFFSET ?";
    const std::optional<QString> cut = count < 0 ? std::nullopt : prBillCut(c, businessId, from, qMax<qint64>(0, offset) + count);
    QVariantList binds = prBillBinds(businessId, from, cut);
    binds << prJulianDay(Clock::instance().now()) << (count < 0 ? -1 : count) << qMax<qint64>(0, offset);
    return invoice_bills::read(c, sql, binds).bills;
}

} // namespace tv::period_rows
