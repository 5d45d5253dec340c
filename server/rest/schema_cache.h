#pragma once
// The tables and columns the REST interface may name, read from the database itself, so no
// identifier from a request reaches SQL unless the schema has it.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tvb {

class PgConnection;

struct TableInfo {
    QString name;
    QStringList columns;              // in table order
    QHash<QString, QString> types;    // column -> udt name (text, float8, bool, uuid, jsonb ...)
    bool hasColumn(const QString& c) const { return types.contains(c); }
};

// A foreign key: from.fromColumn references to.toColumn.
struct Relation {
    QString from, fromColumn, to, toColumn;
};

struct FunctionInfo {
    QString name;
    bool returnsSet = false;
    bool returnsVoid = false;
};

class SchemaCache {
public:
    void load(PgConnection& db);

    const TableInfo* table(const QString& name) const;
    const FunctionInfo* function(const QString& name) const;
    // How child rows relate to the parent: one-to-many (child has the key) or many-to-one.
    std::optional<Relation> relation(const QString& parent, const QString& child) const;
    std::optional<Relation> relationByColumn(const QString& parent, const QString& column) const;

private:
    QHash<QString, TableInfo> m_tables;
    QHash<QString, FunctionInfo> m_functions;
    QList<Relation> m_relations;
};

} // namespace tvb
