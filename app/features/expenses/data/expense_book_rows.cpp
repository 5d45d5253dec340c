#include "expense_book_rows.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/notice_log.h"
#include "features/expenses/models/expense_book_view.h"

#include <QtCore/QJsonObject>

#include <algorithm>

namespace tv::expense_book_rows {

namespace {

constexpr char kLive[] = "coalesce(_sync_status, '') <> 'pending_delete'";
constexpr char kPaisas[] = "CAST(ROUND(amount * 100) AS INTEGER)";

// A stored date within the range, by the rule the records read their dates: a text that carries
// its zone by its instant, one without by its wall clock. A text range a day either side comes
// first, so the index on the date answers it.
struct Range {
    QByteArray sql;
    QVariantList binds;
};
Range rangeOf(const QByteArray& column, const std::optional<QDateTime>& from, const std::optional<QDateTime>& to)
{
    Range r;
    const QByteArray zoned = "(substr(" + column + ", -1) IN ('Z', 'z') OR (length(" + column + ") > 19 AND substr(" + column +
                             ", -6, 1) IN ('+', '-') AND substr(" + column + ", -3, 1) = ':'))";
    const QByteArray day = "julianday(" + column + ")";
    const auto utc = [](const QDateTime& t) { return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); };
    const auto wall = [](const QDateTime& t) { return t.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); };
    if (from) {
        r.sql += " AND " + column + " >= ? AND CASE WHEN " + zoned + " THEN " + day + " >= julianday(?) ELSE " + day + " >= julianday(?) END";
        r.binds << from->toLocalTime().date().addDays(-1).toString(Qt::ISODate) << utc(*from) << wall(*from);
    }
    if (to) {
        r.sql += " AND " + column + " < ? AND CASE WHEN " + zoned + " THEN " + day + " <= julianday(?) ELSE " + day + " <= julianday(?) END";
        r.binds << to->toLocalTime().date().addDays(2).toString(Qt::ISODate) << utc(*to) << wall(*to);
    }
    return r;
}

} // namespace

QByteArray cashIn(const QByteArray& description, const QByteArray& category)
{
    // lower() folds ASCII letters only, which is all the tags and the categories hold. The
    // category is trimmed of every blank the record's rule trims (QString::trimmed: the ASCII
    // ones, next line, no-break and the other Unicode spaces, line and paragraph separators), so
    // a category typed with a no-break space counts the same in SQL as in the record.
    const QByteArray d = "lower(coalesce(" + description + ", ''))";
    const QByteArray c = "lower(trim(coalesce(" + category + ", ''), char(32, 9, 10, 11, 12, 13, 133, 160, 5760, 8192, 8193, 8194, 8195, "
                         "8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288)))";
    return "(CASE WHEN instr(" + d + ", '[type:cash_in]') > 0 OR instr(" + d + ", '[cash in]') > 0 THEN 1 WHEN instr(" + d +
           ", '[type:cash_out]') > 0 OR instr(" + d + ", '[cash out]') > 0 THEN 0 WHEN " + c +
           " IN ('sales', 'payment received', 'loan', 'investment', 'cash in') THEN 1 ELSE 0 END)";
}

std::pair<QDateTime, QDateTime> monthOf(const QDateTime& now)
{
    const QDate today = now.toLocalTime().date();
    const QDate first(today.year(), today.month(), 1);
    return {QDateTime(first, QTime(0, 0), Qt::LocalTime), QDateTime(first.addMonths(1), QTime(0, 0), Qt::LocalTime).addMSecs(-1)};
}

ExpenseBookView book(SqliteConnection& c, const QString& businessId, const std::optional<QDateTime>& from, const std::optional<QDateTime>& to)
{
    const Range range = rangeOf("expense_date", from, to);
    const QByteArray sql = "SELECT expense_account_id, " + cashIn("description", "category") + " AS money_in, sum(" + kPaisas +
                           ") FROM expense_entries WHERE business_id = ? AND " + kLive + range.sql + " GROUP BY expense_account_id, money_in";
    QVariantList binds{businessId};
    binds += range.binds;
    ExpenseBookView v;
    v.from = from;
    v.to = to;
    c.eachRow(sql, binds, [&v](const SqliteCells& row) {
        const Money sum = Money::fromPaisas(row.integer(2));
        ExpenseTotals& account = v.accounts[row.text(0).value_or(QString())];
        if (row.integer(1) != 0) {
            account.in += sum;
            v.total.in += sum;
        } else {
            account.out += sum;
            v.total.out += sum;
        }
    });
    return v;
}

ExpenseTotals accountTotals(SqliteConnection& c, const QString& businessId, const QString& accountId)
{
    const QByteArray sql = "SELECT " + cashIn("description", "category") + " AS money_in, sum(" + kPaisas +
                           ") FROM expense_entries WHERE business_id = ? AND expense_account_id = ? AND " + kLive + " GROUP BY money_in";
    ExpenseTotals t;
    c.eachRow(sql, {businessId, accountId}, [&t](const SqliteCells& row) {
        (row.integer(0) != 0 ? t.in : t.out) += Money::fromPaisas(row.integer(1));
    });
    return t;
}

QList<ExpenseEntryModel> entries(SqliteConnection& c, const QString& businessId, const std::optional<QString>& accountId,
                                 const std::optional<QDateTime>& from, const std::optional<QDateTime>& to, int limit, int* unreadable, int offset,
                                 QList<int>* unreadablePlaces)
{
    const Range range = rangeOf("expense_date", from, to);
    QByteArray sql = QByteArray("SELECT * FROM expense_entries WHERE business_id = ? AND ") + kLive;
    QVariantList binds{businessId};
    if (accountId) {
        sql += " AND expense_account_id = ?";
        binds << *accountId;
    }
    sql += range.sql + " ORDER BY expense_date DESC, id";
    binds += range.binds;
    if (limit >= 0 || offset > 0) {
        sql += " LIMIT ? OFFSET ?";
        binds << limit << std::max(0, offset);
    }
    QList<ExpenseEntryModel> out;
    int skipped = 0;
    int place = std::max(0, offset);
    for (const QVariantMap& row : c.query(sql, binds)) {
        QString error;
        if (std::optional<ExpenseEntryModel> e = ExpenseEntryModel::fromJson(QJsonObject::fromVariantMap(row), &error)) {
            out.append(std::move(*e));
        } else {
            if (unreadablePlaces)
                unreadablePlaces->append(place);
            if (skipped++ == 0)
                notice(QStringLiteral("Skipped unreadable expense entry row: "), row.value(QStringLiteral("id")).toString().left(40) + u' ' + error);
        }
        ++place;
    }
    if (skipped > 1)
        notice(QStringLiteral("Skipped unreadable expense entry rows: "), QString::number(skipped));
    if (unreadable)
        *unreadable = skipped;
    return out;
}

qsizetype entryCount(SqliteConnection& c, const QString& businessId, const std::optional<QString>& accountId,
                     const std::optional<QDateTime>& from, const std::optional<QDateTime>& to)
{
    const Range range = rangeOf("expense_date", from, to);
    QByteArray sql = QByteArray("SELECT count(*) FROM expense_entries WHERE business_id = ? AND ") + kLive;
    QVariantList binds{businessId};
    if (accountId) {
        sql += " AND expense_account_id = ?";
        binds << *accountId;
    }
    binds += range.binds;
    return c.scalar(sql + range.sql, binds).toLongLong();
}

} // namespace tv::expense_book_rows
