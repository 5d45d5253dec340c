#pragma once
// The eight tables of the partnership book, their indexes and each table's fixed columns: the
// only names any statement of the book is built from (a mirror row's keys and an update's
// columns are checked against these lists).
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

class SqliteConnection;

namespace partnership_tables {

// The fourteen statements: the eight CREATE TABLE IF NOT EXISTS, then the six indexes.
const QList<QByteArray>& creationStatements();
// Runs them in one transaction; throws SqliteError when one fails.
void create(SqliteConnection& c);

} // namespace partnership_tables

// The tables in the order of the "partnership_full" document.
const QStringList& partnershipTables();
// The table's columns in order; empty for a name that is not one of the eight.
const QStringList& partnershipColumns(const QString& table);

} // namespace tv
