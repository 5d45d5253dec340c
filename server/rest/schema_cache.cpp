/*
 * Reads tables, columns, foreign keys and functions of the public schema from the PostgreSQL
 * catalogue and answers lookups from memory. load has to run first, as the lookups find nothing
 * before it. The pointers that table and function return lead into the containers load clears, so
 * they must not be kept across a reload. A Relation has the table that holds the key on its from
 * side, which callers use to tell the direction.
 */
#include "schema_cache.h"

#include "pg/pg_connection.h"

namespace tvb {

void SchemaCache::load(PgConnection& db)
{
    m_tables.clear();
    m_functions.clear();
    m_relations.clear();
    // Only base tables are read, so a view is not found by table. A bare _ in LIKE matches any
    // character, hence the escaped one: just the names that begin with tv_ are left out.
    const PgResult cols = db.exec(
        "SELECT c.table_name, c.column_name, c.udt_name FROM information_schema.columns c "
        "JOIN information_schema.tables t ON t.table_schema = c.table_schema AND t.table_name = c.table_name "
        "WHERE c.table_schema = 'public' AND t.table_type = 'BASE TABLE' AND c.table_name NOT LIKE 'tv\\_%' "
        "ORDER BY c.table_name, c.ordinal_position");
    for (int i = 0; i < cols.rows(); ++i) {
        TableInfo& t = m_tables[cols.text(i, 0)];
        t.name = cols.text(i, 0);
        t.columns.append(cols.text(i, 1));
        t.types.insert(cols.text(i, 1), cols.text(i, 2));
    }
    // A key over several columns is passed over, because a Relation holds one column for each
    // side.
    const PgResult fks = db.exec(
        "SELECT cl.relname, a.attname, rc.relname, ra.attname FROM pg_constraint k "
        "JOIN pg_class cl ON cl.oid = k.conrelid JOIN pg_class rc ON rc.oid = k.confrelid "
        "JOIN pg_namespace n ON n.oid = cl.relnamespace "
        "JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = k.conkey[1] "
        "JOIN pg_attribute ra ON ra.attrelid = k.confrelid AND ra.attnum = k.confkey[1] "
        "WHERE k.contype = 'f' AND n.nspname = 'public' AND array_length(k.conkey, 1) = 1");
    for (int i = 0; i < fks.rows(); ++i)
        m_relations.append({fks.text(i, 0), fks.text(i, 1), fks.text(i, 2), fks.text(i, 3)});
    const PgResult fns = db.exec(
        "SELECT p.proname, p.proretset, p.prorettype = 'void'::regtype FROM pg_proc p "
        "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'public' AND p.proname NOT LIKE 'tv\\_%' "
        "AND p.prokind = 'f'");
    for (int i = 0; i < fns.rows(); ++i)
        m_functions.insert(fns.text(i, 0), {fns.text(i, 0), fns.value(i, 1) == "t", fns.value(i, 2) == "t"});
}

const TableInfo* SchemaCache::table(const QString& name) const
{
    const auto it = m_tables.find(name);
    return it == m_tables.end() ? nullptr : &*it;
}

const FunctionInfo* SchemaCache::function(const QString& name) const
{
    const auto it = m_functions.find(name);
    return it == m_functions.end() ? nullptr : &*it;
}

namespace {
// English plurals of the table names: "customers", "categories", "businesses", "batches".
bool takesEs(const QString& noun)
{
    // Expects the noun without its plural ending: "business" and "batch" qualify, "customer" does
    // not.
    for (const char* end : {"ss", "sh", "ch", "x", "z"})
        if (noun.endsWith(QLatin1String(end)))
            return true;
    return false;
}

// The order of the tests matters: "categories" gives "category" and "businesses" gives "business",
// while "purchases" fails the second test and loses only its s. "address" ends in ss and stays
// whole.
QString singular(const QString& table)
{
    if (table.endsWith(QLatin1String("ies")))
        return table.left(table.size() - 3) + QLatin1Char('y');
    if (table.endsWith(QLatin1String("es")) && takesEs(table.chopped(2)))
        return table.chopped(2);
    if (table.endsWith(QLatin1Char('s')) && !table.endsWith(QLatin1String("ss")))
        return table.chopped(1);
    return table;
}

QString plural(const QString& noun)
{
    static const QString vowels = QStringLiteral("aeiou");
    // The letter before the y decides, so "category" gives "categories" but "day" gives "days".
    // The size test guards the look at that letter.
    if (noun.size() > 1 && noun.endsWith(QLatin1Char('y')) && !vowels.contains(noun.at(noun.size() - 2)))
        return noun.chopped(1) + QStringLiteral("ies");
    return noun + (takesEs(noun) ? QStringLiteral("es") : QStringLiteral("s"));
}
} // namespace

// Declared keys win over the naming rule. Without one, customers and orders are related through
// orders.customer_id and customers.id, whichever of the two is the parent.
std::optional<Relation> SchemaCache::relation(const QString& parent, const QString& child) const
{
    for (const Relation& r : m_relations) {
        if (r.from == child && r.to == parent)
            return r; // one-to-many: the child points at the parent
        if (r.from == parent && r.to == child)
            return r; // many-to-one
    }
    // Tables that keep no declared key are related by the "<singular>_id" naming rule.
    const TableInfo* p = table(parent);
    const TableInfo* c = table(child);
    if (!p || !c)
        return std::nullopt;
    if (c->hasColumn(singular(parent) + QStringLiteral("_id")) && p->hasColumn(QStringLiteral("id")))
        return Relation{child, singular(parent) + QStringLiteral("_id"), parent, QStringLiteral("id")};
    if (p->hasColumn(singular(child) + QStringLiteral("_id")) && c->hasColumn(QStringLiteral("id")))
        return Relation{parent, singular(child) + QStringLiteral("_id"), child, QStringLiteral("id")};
    return std::nullopt;
}

// Naming the column picks one key where a table has several to the same target.
std::optional<Relation> SchemaCache::relationByColumn(const QString& parent, const QString& column) const
{
    for (const Relation& r : m_relations)
        if (r.from == parent && r.fromColumn == column)
            return r;
    // "<x>_id" names the table of the plural of <x> when nothing is declared.
    if (column.endsWith(QLatin1String("_id"))) {
        // "category_id" leads to "category" and then to the table "categories", which counts only
        // if it is cached and has an id column.
        const QString candidate = plural(column.left(column.size() - 3));
        if (table(candidate) && table(candidate)->hasColumn(QStringLiteral("id")))
            return Relation{parent, column, candidate, QStringLiteral("id")};
    }
    return std::nullopt;
}

} // namespace tvb
