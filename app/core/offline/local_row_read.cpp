/*
 * Reads a business's rows that are not waiting to be deleted, one at a time. localRowsSql() checks
 * the names and builds the statement; the two readers bind the business to it and differ in what
 * they hand on, a map built for each row or the cells themselves. Both work out the column layout
 * once, on the first row.
 */
#include "local_row_read.h"

#include "sqlite_connection.h"
#include "table_description.h"

#include <optional>
#include <vector>

namespace tv {

QByteArray localRowsSql(SqliteConnection& c, const LocalRowsOf& read)
{
    const QStringList layout = c.columns(read.table);
    if (layout.isEmpty())
        throw SqliteError(("no such table: " + read.table).toStdString());
    QStringList wanted{QStringLiteral("business_id")};
    if (!read.orderBy.isEmpty())
        wanted << read.orderBy;
    // Table and column names cannot be bound and go into the text as they are, so the sort column
    // must be one the table has.
    for (const QString& col : wanted)
        if (!layout.contains(col))
            throw SqliteError(("table " + read.table + " has no column named " + col).toStdString());
    // NULL is tested by itself: NULL != 'pending_delete' yields NULL, which would drop rows that
    // have no status.
    QByteArray sql = ("SELECT * FROM " + read.table + " WHERE business_id = ? AND (_sync_status IS NULL OR _sync_status != 'pending_delete')").toUtf8();
    if (!read.orderBy.isEmpty())
        sql += " ORDER BY " + read.orderBy.toUtf8() + (read.ascending ? " ASC" : " DESC");
    return sql;
}

qsizetype eachLocalRow(SqliteConnection& c, const LocalRowsOf& read, const std::function<void(QVariantMap&& row)>& visit)
{
    const QByteArray sql = localRowsSql(c, read);
    const QStringList flags = TableSpecs::of(read.table).flagColumns;
    // The names and flags are the statement's, the same for every row: taken from the first.
    QStringList names;
    std::vector<bool> flagged;
    return c.eachRow(sql, {read.business}, [&](const SqliteCells& cells) {
        if (names.isEmpty()) {
            const int n = cells.count();
            for (int i = 0; i < n; ++i) {
                names.append(cells.name(i));
                flagged.push_back(flags.contains(names.last()));
            }
        }
        QVariantMap row;
        for (int i = 0; i < names.size(); ++i)
            row.insert(names[i], cells.value(i, flagged[std::size_t(i)]));
        visit(std::move(row));
    });
}

qsizetype eachLocalCells(SqliteConnection& c, const LocalRowsOf& read, const QList<QByteArray>& wanted,
                         const std::function<void(const SqliteCells& cells, const CellColumns& at)>& visit)
{
    const QByteArray sql = localRowsSql(c, read);
    std::optional<CellColumns> at;
    return c.eachRow(sql, {read.business}, [&](const SqliteCells& cells) {
        // Needs a row's cells to be built from, so it waits for the first; with no rows, visit is
        // never called.
        if (!at)
            at.emplace(cells, wanted, TableSpecs::of(read.table).flagColumns);
        visit(cells, *at);
    });
}

} // namespace tv
