#pragma once
// Writes whole rows of one table ("INSERT OR REPLACE"), building the statement text once per
// column set: rows of one pull nearly always share their columns.
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

namespace tv {

class SqliteConnection;

// Maps and lists are never stored in a column: local rows are flat.
bool isNested(const QVariant& v);

class RowWriter {
public:
    // table must come from the schema's own list, the columns from its layout.
    RowWriter(SqliteConnection& c, QString table) : m_conn(c), m_table(std::move(table)) {}
    void replace(const QStringList& columns, const QVariantList& values);

private:
    SqliteConnection& m_conn;
    QString m_table;
    QStringList m_columns;
    QByteArray m_sql;
};

} // namespace tv
