#pragma once
// The live rows of a business in one synced table, in the order its store lists them. The one
// statement serves both reads: all rows at once on the GUI thread's connection
// (OfflineRepository::getAll), and a row at a time on the database worker's, where a store's load
// turns each row into its record as it is read.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>

namespace tv {

class CellColumns;
class SqliteCells;
class SqliteConnection;

struct LocalRowsOf {
    QString table;
    QString business;
    // Empty: as the table holds them.
    QString orderBy{};
    bool ascending = true;
};

// The statement (bound with the business), its table and columns checked first; throws
// SqliteError when the table or a column is missing.
QByteArray localRowsSql(SqliteConnection& c, const LocalRowsOf& read);
// Hands each row to visit as a map (the table's flag columns as booleans) while the statement
// steps, so no list of every row is built first; answers how many there were. Throws as
// localRowsSql does, or when the file cannot be read.
qsizetype eachLocalRow(SqliteConnection& c, const LocalRowsOf& read, const std::function<void(QVariantMap&& row)>& visit);
// The same rows handed over as cells (no map of any row), each with where the wanted columns
// stand among them and which hold flags (the table's flag columns).
qsizetype eachLocalCells(SqliteConnection& c, const LocalRowsOf& read, const QList<QByteArray>& wanted,
                         const std::function<void(const SqliteCells& cells, const CellColumns& at)>& visit);

} // namespace tv
