#pragma once
// The rows of a shop's books as lines of text, "id|column|column…", so that a test holds two
// counters, or a counter and the server, to the same rows with the same amounts. Amounts are whole
// paisas, so that SQLite and PostgreSQL print them alike.
#include "core/offline/sqlite_connection.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <string>
#include <utility>
#include <vector>

namespace tv::test::book_rows {

struct Column {
    const char* name;
    bool amount;
};
using Table = std::pair<QString, std::vector<Column>>;

// The books every counter and the server hold alike: bills and their lines, the ledger, the cash
// book, the stock movements and the double-entry vouchers with their lines.
inline const std::vector<Table> kBooks{
    {"invoices", {{"status", false}, {"total_amount", true}, {"paid_amount", true}}},
    {"invoice_items", {{"quantity", true}, {"total_price", true}}},
    {"transactions", {{"type", false}, {"amount", true}}},
    {"cash_entries", {{"direction", false}, {"amount", true}}},
    {"stock_movements", {{"product_id", false}, {"direction", false}, {"quantity", true}}},
    {"vouchers", {{"voucher_type", false}, {"status", false}, {"total_amount", true}}},
    {"voucher_entries", {{"account_id", false}, {"debit", true}, {"credit", true}}},
};

// The business's rows of the table, its one "?" the business id.
inline QString scopeOf(const QString& table)
{
    if (table == QLatin1String("invoice_items"))
        return QStringLiteral("invoice_id IN (SELECT id FROM invoices WHERE business_id = ?)");
    return QStringLiteral("business_id = ?");
}

// The expression of a row's line, in SQLite's or PostgreSQL's words.
inline QString rowText(const std::vector<Column>& columns, bool server)
{
    QString text = QStringLiteral("id");
    for (const Column& col : columns) {
        const QString name = QString::fromLatin1(col.name);
        const QString value = !col.amount ? "coalesce(" + name + ", '')"
                              : server    ? "round(coalesce(" + name + ", 0)::numeric * 100)::bigint::text"
                                          : "CAST(round(coalesce(" + name + ", 0) * 100) AS INTEGER)";
        text += " || '|' || " + value;
    }
    return text;
}

// The lines of the business's live rows of a table on a counter's database.
inline QStringList rowsOn(SqliteConnection& db, const Table& table, const QString& business)
{
    QStringList rows;
    for (const QVariantMap& r : db.query(("SELECT " + rowText(table.second, false) + " AS row FROM " + table.first + " WHERE " + scopeOf(table.first)
                                          + " AND coalesce(_sync_status, '') <> 'pending_delete'")
                                             .toUtf8(),
                                         {business}))
        rows << r.value("row").toString();
    return rows;
}

// The statement that prints the same lines on the server, joined by '~'.
inline QString serverRowsQuery(const Table& table, const QString& business)
{
    const QString scope = scopeOf(table.first).replace("?", "'" + business + "'");
    return "SELECT coalesce(string_agg(" + rowText(table.second, true) + ", '~'), '') FROM " + table.first + " WHERE " + scope;
}

// What one list lacks and has beyond the other; empty when they are the same.
inline std::string differences(const QStringList& held, const QStringList& wanted)
{
    const QSet<QString> h(held.cbegin(), held.cend()), w(wanted.cbegin(), wanted.cend());
    QStringList missing = QSet<QString>(w).subtract(h).values(), extra = QSet<QString>(h).subtract(w).values();
    missing.sort();
    extra.sort();
    if (missing.isEmpty() && extra.isEmpty())
        return {};
    return ("lacks [" + missing.join(' ') + "], has beyond [" + extra.join(' ') + "]").toStdString();
}

} // namespace tv::test::book_rows
