#pragma once
// Turns the REST dialect (filters as "column=op.value", or=(...), select with embedded rows,
// order, limit, offset) into SQL with bound parameters. Every table and column name is checked
// against the schema cache first; values only ever travel as parameters.
#include "pg/pg_connection.h"
#include "schema_cache.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QUrlQuery>

namespace tvb {

struct SqlQuery {
    QByteArray sql; // answers one JSON object (as text) per row, or nothing
    QList<PgParam> params;
};

enum class Conflict { none, merge, ignore };

class RestQuery {
public:
    // Throws ApiError for an unknown table.
    RestQuery(const SchemaCache& schema, const QString& table);

    SqlQuery select(const QUrlQuery& query);
    // The same rows as plain columns, when no embedded resource needs the database's JSON.
    std::optional<SqlQuery> selectPlain(const QUrlQuery& query);
    // bodyText, when given, is the request's own JSON array of these rows: it goes to PostgreSQL
    // as sent instead of being written out again. Without returnRows the statement answers nothing.
    SqlQuery insert(const QJsonArray& rows, const QUrlQuery& query, Conflict conflict, bool returnRows = true, const QByteArray& bodyText = {});
    SqlQuery update(const QJsonObject& values, const QUrlQuery& query, bool returnRows = true);
    SqlQuery remove(const QUrlQuery& query, bool returnRows = true);

    // A filter or select longer than this, or and/or groups nested deeper, is refused before
    // anything reaches the database.
    static constexpr int kMaxFilterBytes = 8 * 1024;
    static constexpr int kMaxFilterDepth = 32;

private:
    QByteArray param(const PgParam& value);
    QByteArray whereClause(const QUrlQuery& query);
    QByteArray condition(const TableInfo& t, const QByteArray& alias, const QString& column, const QString& expr);
    QByteArray logic(const TableInfo& t, const QByteArray& alias, const QString& op, const QString& list, bool negate);
    QByteArray group(const TableInfo& t, const QByteArray& alias, QStringView op, QStringView text, qsizetype& pos, bool negate, int depth);
    QByteArray topSelectList(const QUrlQuery& query);
    QByteArray selectList(const TableInfo& t, const QByteArray& alias, const QString& select, int depth);
    SqlQuery returning(const QByteArray& sql, bool returnRows) const;
    QByteArray orderClause(const QUrlQuery& query);
    QByteArray limitClause(const QUrlQuery& query);
    const QString& checkColumn(const TableInfo& t, const QString& column) const;
    QStringList columnsOf(const QJsonArray& rows) const;

    const SchemaCache& m_schema;
    const TableInfo& m_table;
    QList<PgParam> m_params;
    int m_aliasCounter = 0;
    bool m_embeds = false;
};

// Splits "a,b(c,d),\"e,f\"" at the commas that stand outside parentheses and quotes.
QStringList splitTopLevel(const QString& text);

} // namespace tvb
