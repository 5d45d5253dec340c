#include "till_rows.h"

#include "bank_row_rule.h"
#include "till_sql.h"
#include "till_table.h"

#include "core/offline/sqlite_connection.h"
#include "features/cashbook/services/combined_cash_entries.h"
#include "features/ledger/data/ledger_entry_cells.h"
#include "features/ledger/data/ledger_sums.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

namespace tv::till_rows {

namespace {

using ledger_sums::kBlanks;
using ledger_sums::kListed;
using ledger_sums::kPaisas;
using ledger_sums::kSubType;
using ledger_sums::partyColumn;

// Parameters: ?1 the business; for the rows of a range, ?2 and ?3 the date texts a day either side
// of it (the index's range) and ?4 and ?5 its first and last local day; for the rows before a
// day, ?2 the date text a day after it and ?3 the day.

// A stored date as local wall time, "yyyy-MM-ddTHH:MM:SS.SSS": a text with its zone by its
// instant, one without (a day-only cash row included) as written; the rule the records read by.
QByteArray localAt(const QByteArray& column)
{
    const QByteArray zoned = "(substr(" + column + ", -1) IN ('Z', 'z') OR (length(" + column + ") > 19 AND substr(" + column +
                             ", -6, 1) IN ('+', '-') AND substr(" + column + ", -3, 1) = ':'))";
    return "(CASE WHEN " + zoned + " THEN strftime('%Y-%m-%dT%H:%M:%f', " + column + ", 'localtime') ELSE strftime('%Y-%m-%dT%H:%M:%f', " +
           column + ") END)";
}

QByteArray localDay(const QByteArray& column)
{
    return "substr(" + localAt(column) + ", 1, 10)";
}

// A cash-book row of the till: live, of a known direction, not a bank account's own.
QByteArray cashTill()
{
    return "e.business_id = ?1 AND coalesce(e._sync_status, '') <> 'pending_delete' AND e.direction IN ('cash_in', 'cash_out') AND NOT " +
           bank_row_rule::isBankRowOf("?1");
}

// A ledger entry that passed the till and has no cash-book row of its own (a row of no known
// direction is no record, as the cash book reads it).
QByteArray ledgerTill()
{
    // LIKE folds ASCII letters as lower() does, without making a copy of each note.
    const QByteArray fromCashBook = "(coalesce(t.notes, '') LIKE '%from cash book%' OR coalesce(t.notes, '') LIKE '%[party:cashbook:%' OR "
                                    "coalesce(t.description, '') LIKE '%from cash book%' OR coalesce(t.description, '') LIKE '%[party:cashbook:%')";
    return QByteArray("t.business_id = ?1 AND ") + kListed +
           " AND NOT (typeof(t.is_opening_balance) IN ('integer', 'real') AND t.is_opening_balance <> 0)"
           " AND lower(trim(coalesce(t.payment_method, ''), " + kBlanks + ")) NOT IN ('bank', 'cheque', 'online', 'other') AND NOT " +
           fromCashBook +
           " AND NOT EXISTS (SELECT 1 FROM cash_entries x WHERE x.id = t.id AND x.business_id = t.business_id AND "
           "coalesce(x._sync_status, '') <> 'pending_delete' AND x.direction IN ('cash_in', 'cash_out'))";
}

// Whether a ledger entry is money in, as cash_mirror::directionOf reads it.
QByteArray ledgerIn()
{
    const QByteArray sub = kSubType;
    return "(CASE WHEN " + partyColumn("t.customer_id") + " IS NOT NULL THEN " + sub + " = 'payment_received' WHEN " +
           partyColumn("t.supplier_id") + " IS NOT NULL THEN " + sub + " IN ('credit_entry', 'payment_received') ELSE " + sub +
           " IN ('payment_received', 'debit_entry') END)";
}

constexpr char kLiveName[] = "nullif(name, '')";

// The category a ledger entry shows under, as fromLedger names it.
QByteArray ledgerCategory()
{
    const QByteArray customer = partyColumn("t.customer_id"), supplier = partyColumn("t.supplier_id");
    return "(CASE WHEN " + customer + " IS NOT NULL THEN coalesce((SELECT " + kLiveName + " FROM customers p WHERE p.id = t.customer_id AND "
           "coalesce(p._sync_status, '') <> 'pending_delete' LIMIT 1), 'Customer') WHEN " + supplier + " IS NOT NULL THEN coalesce((SELECT " +
           kLiveName + " FROM suppliers p WHERE p.id = t.supplier_id AND coalesce(p._sync_status, '') <> 'pending_delete' LIMIT 1), 'Supplier') "
           "WHEN t.notes IS NOT NULL THEN t.notes WHEN " + ledgerIn() + " THEN 'Cash In' ELSE 'Cash Out' END)";
}

enum class Range { whole, within, before };
// What a read needs of each row beyond its money: a column left out is NULL and costs nothing.
enum Need { kMoney = 0, kDay = 1, kTimes = 2, kCategory = 4 };

// The till's rows: src (0 cash book, 1 ledger), id, at (local wall time), day, got (1 for money
// in), paisas, category, created (local wall time), each column as `need` asks.
QByteArray tillSql(Range range, int need, const BookPart& cash = {"cash_entries e", {}}, const BookPart& ledger = {"transactions t", {}})
{
    const auto limits = [range](const QByteArray& column, const QByteArray& day) -> QByteArray {
        switch (range) {
        case Range::whole: return {};
        case Range::within: return " AND " + column + " >= ?2 AND " + column + " < ?3 AND " + day + " BETWEEN ?4 AND ?5";
        case Range::before: return " AND " + column + " < ?2 AND " + day + " < ?3";
        }
        return {};
    };
    const auto when = [need](int wanted, const QByteArray& sql) { return (need & wanted) ? sql : QByteArray("NULL"); };
    const QByteArray cashDay = localDay("e.entry_date"), ledgerDay = localDay("t.transaction_date");
    return "SELECT 0 AS src, e.id AS id, " + when(kTimes, localAt("e.entry_date")) + " AS at, " + when(kDay, cashDay) +
           " AS day, e.direction = 'cash_in' AS got, CAST(ROUND(e.amount * 100) AS INTEGER) AS paisas, " + when(kCategory, "e.category") +
           " AS category, " + when(kTimes, localAt("e.created_at")) + " AS created FROM " + cash.from + " WHERE " + cashTill() +
           limits("e.entry_date", cashDay) + cash.where + " UNION ALL SELECT 1, t.id, " + when(kTimes, localAt("t.transaction_date")) + ", " +
           when(kDay, ledgerDay) + ", " + ledgerIn() + ", " + kPaisas + ", " + when(kCategory, ledgerCategory()) + ", " +
           when(kTimes, localAt("coalesce(t.created_at, t.transaction_date)")) + " FROM " + ledger.from + " WHERE " + ledgerTill() +
           limits("t.transaction_date", ledgerDay) + ledger.where;
}

// The same rows from the kept table when it holds the business's till (same parameters).
QByteArray tillSql(bool kept, Range range, int need)
{
    if (!kept)
        return tillSql(range, need);
    QByteArray sql = "SELECT src, id, at, day, got, paisas, category, created FROM _till_rows WHERE business_id = ?1";
    if (range == Range::within)
        sql += " AND day BETWEEN ?4 AND ?5";
    else if (range == Range::before)
        sql += " AND day < ?3";
    return sql;
}

QString dayText(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

const QDate kLastDay(9999, 12, 31);

// The date text a day or more after `day` that the dates' index reads up to: past the last
// four-digit year no date text is written, so any text above a digit stands for it (the ISO text
// of such a day is empty, which would find nothing).
QString textAfter(const QDate& day, int days)
{
    const QDate after = day.addDays(days);
    return after.year() <= 9999 ? dayText(after) : QStringLiteral("~");
}

QVariantList rangeBinds(const QString& businessId, const QDate& first, const QDate& last)
{
    return {businessId, dayText(first.addDays(-1)), textAfter(last, 2), dayText(first), dayText(std::min(last, kLastDay))};
}

// The filter as SQL over the till's columns; it binds nothing (the category goes in ?6).
QByteArray filterSql(const Filter& filter)
{
    QByteArray sql = "1";
    if (filter.type == EntryType::in)
        sql += " AND got";
    else if (filter.type == EntryType::out)
        sql += " AND NOT got";
    if (filter.category)
        sql += " AND category = ?6";
    return sql;
}

void bindCategory(QVariantList& binds, const Filter& filter)
{
    if (filter.category)
        binds << *filter.category;
}

// Newest first by the entry's date, then its creation time.
void sortNewestFirst(QList<CashEntryModel>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const CashEntryModel& a, const CashEntryModel& b) {
        return a.entryDate != b.entryDate ? a.entryDate > b.entryDate : a.createdAt > b.createdAt;
    });
}

// The records of the till rows the ids name, in no order.
QList<CashEntryModel> recordsOf(SqliteConnection& c, const QStringList& cashIds, const QStringList& ledgerIds)
{
    QList<CashEntryModel> out;
    out.reserve(cashIds.size() + ledgerIds.size());
    constexpr qsizetype kChunk = 500;
    for (qsizetype i = 0; i < cashIds.size(); i += kChunk) {
        const QStringList part = cashIds.mid(i, kChunk);
        QVariantList binds(part.cbegin(), part.cend());
        const QByteArray marks = QByteArray("?").append(QByteArray(",?").repeated(part.size() - 1));
        for (const QVariantMap& row : c.query("SELECT * FROM cash_entries WHERE id IN (" + marks + ")", binds))
            if (auto e = CashEntryModel::fromRow(row))
                out.append(std::move(*e));
    }
    QHash<QString, std::optional<QString>> names;
    const auto nameOf = [&c, &names](PartyKind kind, const QString& id) -> std::optional<QString> {
        const QString key = (kind == PartyKind::customer ? QStringLiteral("c:") : QStringLiteral("s:")) + id;
        const auto known = names.constFind(key);
        if (known != names.cend())
            return *known;
        const QVariant name = c.scalar(kind == PartyKind::customer
                                           ? QByteArray("SELECT nullif(name, '') FROM customers WHERE id = ? AND coalesce(_sync_status, '') <> "
                                                        "'pending_delete' LIMIT 1")
                                           : QByteArray("SELECT nullif(name, '') FROM suppliers WHERE id = ? AND coalesce(_sync_status, '') <> "
                                                        "'pending_delete' LIMIT 1"),
                                       {id});
        const std::optional<QString> found = name.isNull() ? std::nullopt : std::optional(name.toString());
        names.insert(key, found);
        return found;
    };
    for (qsizetype i = 0; i < ledgerIds.size(); i += kChunk) {
        const QStringList part = ledgerIds.mid(i, kChunk);
        QVariantList binds(part.cbegin(), part.cend());
        const QByteArray marks = QByteArray("?").append(QByteArray(",?").repeated(part.size() - 1));
        c.eachRow("SELECT " + QByteArray(ledger_entry_cells::kColumns) + " FROM transactions t WHERE t.id IN (" + marks + ")", binds,
                  [&](const SqliteCells& cells) {
                      if (auto t = ledger_entry_cells::read(cells))
                          out.append(combined_cash_entries::fromLedger(*t, nameOf));
                  });
    }
    return out;
}

// The records of the till rows a query of (src, id) names.
QList<CashEntryModel> recordsOf(SqliteConnection& c, const QByteArray& idSql, const QVariantList& binds)
{
    QStringList cash, ledger;
    QSet<QString> seen;
    c.eachRow(idSql, binds, [&](const SqliteCells& cells) {
        const QString id = cells.text(1).value_or(QString());
        if (seen.contains(id))
            return;
        seen.insert(id);
        (cells.integer(0) == 0 ? cash : ledger).append(id);
    });
    return recordsOf(c, cash, ledger);
}

} // namespace

QByteArray bookRowsSql(const BookPart& cash, const BookPart& ledger)
{
    return tillSql(Range::whole, kDay | kTimes | kCategory, cash, ledger);
}

Figures figures(SqliteConnection& c, const QString& businessId, const QDate& today)
{
    const bool kept = till_table::settle(c, businessId);
    Figures f;
    // The whole book's sum reads no row's day; today's rows are found by the dates' index.
    f.cashInHand = Money::fromPaisas(
        c.scalar("SELECT coalesce(sum(CASE WHEN got THEN paisas ELSE -paisas END), 0) FROM (" + tillSql(kept, Range::whole, kMoney) + ")", {businessId})
            .toLongLong());
    c.eachRow("SELECT coalesce(sum(CASE WHEN got THEN paisas END), 0), coalesce(sum(CASE WHEN NOT got THEN paisas END), 0) FROM (" +
                  tillSql(kept, Range::within, kMoney) + ")",
              rangeBinds(businessId, today, today), [&](const SqliteCells& cells) {
                  f.todayIn = Money::fromPaisas(cells.integer(0));
                  f.todayOut = Money::fromPaisas(cells.integer(1));
              });
    return f;
}

QList<CashEntryModel> latest(SqliteConnection& c, const QString& businessId, int count)
{
    if (count <= 0)
        return {};
    // A date's text and its local time differ by less than a day, so the count newest are among
    // each book's rows from two days before its count-th newest by text: the dates' indexes find them.
    const QByteArray cashCut = "coalesce((SELECT date(substr(e.entry_date, 1, 10), '-2 day') FROM cash_entries e WHERE " + cashTill() +
                               " ORDER BY e.entry_date DESC LIMIT 1 OFFSET ?2), '')";
    const QByteArray ledgerCut = "coalesce((SELECT date(substr(t.transaction_date, 1, 10), '-2 day') FROM transactions t WHERE " +
                                 ledgerTill() + " ORDER BY t.transaction_date DESC LIMIT 1 OFFSET ?2), '')";
    const QByteArray sql = till_table::settle(c, businessId)
                               ? QByteArray("SELECT src, id FROM _till_rows WHERE business_id = ?1 AND (at IS NULL OR at >= coalesce((SELECT "
                                            "date(substr(at, 1, 10), '-2 day') FROM _till_rows WHERE business_id = ?1 ORDER BY at DESC LIMIT 1 "
                                            "OFFSET ?2), ''))")
                               : "SELECT 0, e.id FROM cash_entries e WHERE " + cashTill() + " AND e.entry_date >= " + cashCut +
                                     " UNION ALL SELECT 1, t.id FROM transactions t WHERE " + ledgerTill() + " AND t.transaction_date >= " + ledgerCut;
    QList<CashEntryModel> out = recordsOf(c, sql, {businessId, count - 1});
    sortNewestFirst(out);
    if (out.size() > count)
        out.resize(count);
    return out;
}

QList<CashEntryModel> between(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& last, const Filter& filter)
{
    if (!first.isValid() || !last.isValid() || first > last)
        return {};
    QVariantList binds = rangeBinds(businessId, first, last);
    bindCategory(binds, filter);
    const bool kept = till_table::settle(c, businessId);
    const QByteArray sql = "SELECT src, id FROM (" + tillSql(kept, Range::within, filter.category ? kCategory : kMoney) + ") WHERE " + filterSql(filter);
    QList<CashEntryModel> out = recordsOf(c, sql, binds);
    sortNewestFirst(out);
    return out;
}

QList<Day> days(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& last, const Filter& filter)
{
    if (!first.isValid() || !last.isValid() || first > last)
        return {};
    const bool kept = till_table::settle(c, businessId);
    qint64 closing = c.scalar("SELECT coalesce(sum(CASE WHEN got THEN paisas ELSE -paisas END), 0) FROM (" + tillSql(kept, Range::before, kMoney) + ")",
                              {businessId, textAfter(first, 2), dayText(first)})
                         .toLongLong();
    QVariantList dayBinds = rangeBinds(businessId, first, last);
    bindCategory(dayBinds, filter);
    const QByteArray sql = "SELECT day, coalesce(sum(CASE WHEN got THEN paisas ELSE -paisas END), 0), coalesce(sum(CASE WHEN " + filterSql(filter) +
                           " THEN CASE WHEN got THEN paisas ELSE -paisas END END), 0) FROM (" +
                           tillSql(kept, Range::within, kDay | (filter.category ? kCategory : kMoney)) + ") GROUP BY day";
    QHash<QString, std::pair<qint64, qint64>> byDay;
    c.eachRow(sql, dayBinds, [&](const SqliteCells& cells) {
        byDay.insert(cells.text(0).value_or(QString()), {cells.integer(1), cells.integer(2)});
    });
    QList<Day> out;
    out.reserve(first.daysTo(last) + 1);
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        const auto sums = byDay.value(dayText(d));
        closing += sums.first;
        out.append({d, Money::fromPaisas(sums.second), Money::fromPaisas(closing), Money::fromPaisas(sums.first)});
    }
    std::reverse(out.begin(), out.end());
    return out;
}

QStringList categories(SqliteConnection& c, const QString& businessId)
{
    const bool kept = till_table::settle(c, businessId);
    const QByteArray sql = "SELECT category FROM (" + tillSql(kept, Range::whole, kTimes | kCategory) +
                           ") WHERE coalesce(category, '') <> '' GROUP BY category ORDER BY max(at || '|' || coalesce(created, '')) DESC";
    QStringList out;
    c.eachRow(sql, {businessId}, [&](const SqliteCells& cells) { out.append(cells.text(0).value_or(QString())); });
    return out;
}

std::optional<QDate> firstDay(SqliteConnection& c, const QString& businessId)
{
    const bool kept = till_table::settle(c, businessId);
    const QVariant day = c.scalar("SELECT min(day) FROM (" + tillSql(kept, Range::whole, kDay) + ")", {businessId});
    if (day.isNull())
        return std::nullopt;
    const QDate d = QDate::fromString(day.toString(), Qt::ISODate);
    return d.isValid() ? std::optional(d) : std::nullopt;
}

} // namespace tv::till_rows
