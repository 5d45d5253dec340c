/*
 * Builds a SELECT, INSERT, UPDATE or DELETE for one table out of clauses that the public methods
 * join into a SqlQuery. The constructor settles the table; filters pass from whereClause to
 * condition, by way of logic and group when they are grouped, while selectList calls itself for
 * related tables. Clause text and m_params grow together: param appends a value and returns its
 * placeholder, so a clause must be built before m_params is copied into the result. The target
 * table goes by the alias _t throughout. Parameters, the alias counter and m_embeds carry over
 * between calls, so use one object per statement.
 */
#include "rest_query.h"

#include "http/api_error.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace tvb {

namespace {

// Query keys that whereClause passes over. Any other key is read as a filter, so a new option that
// is missing here would be taken for a column name. A column that shares one of these names can
// still be filtered inside and=(...) or or=(...).
const QSet<QString> kReserved{"select", "order", "limit", "offset", "on_conflict", "columns", "apikey"};

const TableInfo& lookup(const SchemaCache& schema, const QString& table)
{
    // A name with other characters or a leading digit gets the same 404 as a missing table,
    // without a lookup.
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const TableInfo* t = ident.match(table).hasMatch() ? schema.table(table) : nullptr;
    if (!t)
        throw ApiError(404, "PGRST205", QStringLiteral("Could not find the table 'public.%1' in the schema cache").arg(table));
    return *t;
}

// Being noreturn, it can end a branch that sets no result, as the last else in condition does.
[[noreturn]] void badRequest(const QString& message)
{
    throw ApiError(400, "PGRST100", message);
}

void checkSize(const QString& name, const QString& value)
{
    // The limit counts UTF-8 bytes. A UTF-16 unit never takes less than one byte, so the first
    // test turns away long text without converting it: 5000 two-byte letters pass it and fail the
    // second at 10000 bytes.
    if (value.size() > RestQuery::kMaxFilterBytes || value.toUtf8().size() > RestQuery::kMaxFilterBytes)
        badRequest(QStringLiteral("\"%1\" is longer than %2 bytes").arg(name.left(64)).arg(RestQuery::kMaxFilterBytes));
}

// Removes one pair of surrounding double quotes and the backslash escapes inside.
QString unquote(QString v)
{
    v = v.trimmed();
    // A lone quote both starts and ends with a quote, hence the size test. Without a surrounding
    // pair the value is only trimmed and its backslashes stay.
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) {
        v = v.mid(1, v.size() - 2);
        v.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        v.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    return v;
}

// Writes a PostgreSQL array literal, so a list of any length travels as one parameter. Quoting
// every item keeps commas, braces and the word NULL as plain text. Backslashes are doubled before
// quotes are escaped, since the other order would double the backslashes just added: a"b becomes
// {"a\"b"}, and no items give {}.
QByteArray arrayLiteral(const QStringList& items)
{
    QStringList quoted;
    for (QString s : items) {
        s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        s.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        quoted << QLatin1Char('"') + s + QLatin1Char('"');
    }
    return (QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}')).toUtf8();
}

// A QJsonDocument holds an object or an array, so a scalar yields empty text here.
QByteArray jsonText(const QJsonValue& v)
{
    if (v.isObject())
        return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    if (v.isArray())
        return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    return {};
}

} // namespace

// Quotes and backslashes stay in the pieces, so that unquote can still tell a quoted value from a
// bare one. An empty piece between two commas is kept while an empty last one is dropped: "a,,b,"
// gives a, an empty string and b.
QStringList splitTopLevel(const QString& text)
{
    QStringList out;
    QString cur;
    int depth = 0;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            cur += c;
            // An escaped character is copied without being looked at, so \" does not close the
            // quotes.
            if (c == QLatin1Char('\\') && i + 1 < text.size())
                cur += text[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted = true;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    if (depth != 0 || quoted)
        badRequest(QStringLiteral("Unbalanced parentheses or quotes in \"%1\"").arg(text));
    return out;
}

// m_table refers into the schema cache, whose load clears its tables, so the cache must outlive
// this object and must not be reloaded while it is in use.
RestQuery::RestQuery(const SchemaCache& schema, const QString& table) : m_schema(schema), m_table(lookup(schema, table)) {}

// Placeholders count from 1, so the list's size after the append is the new value's number.
QByteArray RestQuery::param(const PgParam& value)
{
    m_params.append(value);
    return '$' + QByteArray::number(m_params.size());
}

const QString& RestQuery::checkColumn(const TableInfo& t, const QString& column) const
{
    const auto it = t.types.find(column);
    if (it == t.types.end())
        throw ApiError(400, "PGRST204", QStringLiteral("Could not find the '%1' column of '%2' in the schema cache").arg(column, t.name));
    return it.key();
}

// Turns one filter into SQL: column age with "not.gte.18" gives NOT (_t.age >= $1), with the name
// quoted and 18 bound. Only one leading "not." is taken off; a second would be read as the
// operator and refused.
QByteArray RestQuery::condition(const TableInfo& t, const QByteArray& alias, const QString& column, const QString& exprIn)
{
    checkColumn(t, column);
    QString expr = exprIn;
    bool negate = false;
    if (expr.startsWith(QLatin1String("not."))) {
        negate = true;
        expr = expr.mid(4);
    }
    // The first dot ends the operator, so the value may hold dots itself: "eq.1.5" is op eq with
    // value 1.5.
    const int dot = expr.indexOf(QLatin1Char('.'));
    if (dot < 0)
        badRequest(QStringLiteral("\"%1\" is not a filter of the form op.value").arg(exprIn));
    const QString op = expr.left(dot);
    const QString value = expr.mid(dot + 1);
    const QByteArray col = alias + '.' + quoteIdent(column);
    QByteArray sql;
    static const QHash<QString, QByteArray> compare{{"eq", "="}, {"neq", "<>"}, {"gt", ">"}, {"gte", ">="}, {"lt", "<"}, {"lte", "<="}};
    if (compare.contains(op)) {
        sql = col + ' ' + compare.value(op) + ' ' + param(unquote(value).toUtf8());
    } else if (op == QLatin1String("like") || op == QLatin1String("ilike")) {
        // Both * and % work as wildcards, since only * is rewritten: "Jo*" is bound as Jo%. The
        // cast on the column lets LIKE run on numbers and dates too.
        QString pattern = unquote(value);
        pattern.replace(QLatin1Char('*'), QLatin1Char('%'));
        sql = col + "::text " + (op == QLatin1String("like") ? "LIKE " : "ILIKE ") + param(pattern.toUtf8());
    } else if (op == QLatin1String("is")) {
        const QString v = value.toLower();
        if (v == QLatin1String("null"))
            sql = col + " IS NULL";
        else if (v == QLatin1String("true"))
            sql = col + " IS TRUE";
        else if (v == QLatin1String("false"))
            sql = col + " IS FALSE";
        else if (v == QLatin1String("unknown"))
            sql = col + " IS UNKNOWN";
        else
            badRequest(QStringLiteral("\"is\" takes null, true, false or unknown, not \"%1\"").arg(value));
    } else if (op == QLatin1String("in")) {
        if (!value.startsWith(QLatin1Char('(')) || !value.endsWith(QLatin1Char(')')))
            badRequest(QStringLiteral("\"in\" takes a list in parentheses: %1").arg(value));
        QStringList items;
        for (const QString& item : splitTopLevel(value.mid(1, value.size() - 2)))
            items << unquote(item);
        // The cast names the column's own type, so on an int4 column "(1,2)" is compared as an
        // int4 array. An empty list binds {} and equals no row.
        sql = col + " = ANY(" + param(arrayLiteral(items)) + "::" + quoteIdent(t.types.value(column)) + "[])";
    } else {
        badRequest(QStringLiteral("Unknown filter operator \"%1\"").arg(op));
    }
    return negate ? "NOT (" + sql + ')' : sql;
}

// Reads a whole and/or filter. group stops right after the parenthesis that closes the one it
// opened, so "(a.eq.1)(b.eq.2)" passes the first test but leaves text over and is refused by the
// position check.
QByteArray RestQuery::logic(const TableInfo& t, const QByteArray& alias, const QString& op, const QString& list, bool negate)
{
    if (!list.startsWith(QLatin1Char('(')) || !list.endsWith(QLatin1Char(')')))
        badRequest(QStringLiteral("\"%1\" takes a list in parentheses").arg(op));
    qsizetype pos = 0;
    const QByteArray sql = group(t, alias, op, list, pos, negate, 1);
    if (pos != list.size())
        badRequest(QStringLiteral("Unbalanced parentheses or quotes in \"%1\"").arg(op));
    return sql;
}

// One "(item,item,...)" starting at pos, read in a single pass: nested groups are read where they
// stand and each condition is handed over as a view of its own characters, so the whole filter
// costs time and memory in proportion to its length.
QByteArray RestQuery::group(const TableInfo& t, const QByteArray& alias, QStringView op, QStringView text, qsizetype& pos, bool negate, int depth)
{
    // The outermost group counts as depth 1. The cap bounds the recursion, and with it the stack
    // one request can use.
    if (depth > kMaxFilterDepth)
        badRequest(QStringLiteral("Filter groups are nested deeper than %1 levels").arg(kMaxFilterDepth));
    const auto skipSpaces = [&] {
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
    };
    const auto unbalanced = [&] { badRequest(QStringLiteral("Unbalanced parentheses or quotes in \"%1\"").arg(op)); };
    ++pos; // '('
    QList<QByteArray> parts;
    for (;;) {
        skipSpaces();
        if (pos < text.size() && text[pos] == QLatin1Char(')')) {
            // Without any part the join would give "()", which is not a valid SQL condition.
            if (parts.isEmpty())
                badRequest(QStringLiteral("Empty \"%1\" list").arg(op));
            ++pos; // after a trailing comma
            break;
        }
        const QStringView rest = text.mid(pos);
        // The opening parenthesis is part of each match, so a condition such as "orders.eq.1" is
        // not taken for an or group.
        const bool itemNot = rest.startsWith(QLatin1String("not.and(")) || rest.startsWith(QLatin1String("not.or("));
        const QStringView named = itemNot ? rest.mid(4) : rest;
        const QStringView inner = named.startsWith(QLatin1String("and(")) ? QStringView(u"and")
            : named.startsWith(QLatin1String("or("))                      ? QStringView(u"or")
                                                                           : QStringView();
        if (!inner.isEmpty()) {
            // Leaves pos on the nested '(', which the call steps over: "not.or(" advances by 4 +
            // 2. The call returns with pos just after the matching ')'.
            pos += (itemNot ? 4 : 0) + inner.size();
            parts << group(t, alias, inner, text, pos, itemNot, depth + 1);
        } else {
            // A condition runs to the next comma or closing parenthesis outside its own
            // parentheses and quotes.
            const qsizetype start = pos;
            int nested = 0;
            bool quoted = false;
            for (; pos < text.size(); ++pos) {
                const QChar c = text[pos];
                if (quoted) {
                    // Skips the escaped character. Should that run past the end, quoted is still
                    // set and the test after the loop refuses the text.
                    if (c == QLatin1Char('\\'))
                        ++pos;
                    else if (c == QLatin1Char('"'))
                        quoted = false;
                } else if (c == QLatin1Char('"')) {
                    quoted = true;
                } else if (c == QLatin1Char('(')) {
                    ++nested;
                } else if (c == QLatin1Char(')')) {
                    if (nested == 0)
                        break;
                    --nested;
                } else if (c == QLatin1Char(',') && nested == 0) {
                    break;
                }
            }
            // A condition in a group has to be ended by a comma or a parenthesis, so reaching the
            // end of the text is an error too.
            if (quoted || nested != 0 || pos >= text.size())
                unbalanced();
            const QString item = text.mid(start, pos - start).trimmed().toString();
            const int dot = item.indexOf(QLatin1Char('.'));
            // A dot at position 0 would leave an empty column name, so it is refused like a
            // missing one.
            if (dot <= 0)
                badRequest(QStringLiteral("\"%1\" is not a filter of the form column.op.value").arg(item));
            parts << condition(t, alias, item.left(dot), item.mid(dot + 1));
        }
        skipSpaces();
        if (pos >= text.size())
            unbalanced();
        if (text[pos] == QLatin1Char(',')) {
            ++pos;
            continue;
        }
        if (text[pos] == QLatin1Char(')')) {
            ++pos;
            break;
        }
        unbalanced();
    }
    // The parentheses keep OR from mixing with the AND around it. Leaving out aliases,
    // "(a.eq.1,or(b.eq.2,c.eq.3))" under and becomes (a = $1 AND (b = $2 OR c = $3)).
    const QByteArray joined = '(' + parts.join(op == QLatin1String("or") ? " OR " : " AND ") + ')';
    return negate ? "NOT " + joined : joined;
}

// Top-level filters are joined with AND, and a key may repeat: "age=gte.18&age=lt.65" keeps both
// bounds. With no filters the clause is empty and the statement covers the whole table. The text
// brings its own leading space, so callers append it directly.
QByteArray RestQuery::whereClause(const QUrlQuery& query)
{
    QList<QByteArray> parts;
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (kReserved.contains(key))
            continue;
        checkSize(key, value);
        if (key == QLatin1String("or") || key == QLatin1String("and"))
            parts << logic(m_table, "_t", key, value, false);
        else if (key == QLatin1String("not.or") || key == QLatin1String("not.and"))
            parts << logic(m_table, "_t", key.mid(4), value, true);
        else
            parts << condition(m_table, "_t", key, value);
    }
    return parts.isEmpty() ? QByteArray() : " WHERE " + parts.join(" AND ");
}

QByteArray RestQuery::selectList(const TableInfo& t, const QByteArray& alias, const QString& select, int depth)
{
    // The top list is depth 0, so related tables can nest four deep.
    if (depth > 4)
        badRequest(QStringLiteral("Embedded resources are nested too deep"));
    static const QRegularExpression item(QStringLiteral("^(?:([A-Za-z_][A-Za-z0-9_]*):)?([A-Za-z_][A-Za-z0-9_]*|\\*)(?:!inner)?(?:\\((.*)\\))?$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QList<QByteArray> out;
    const QStringList items = splitTopLevel(select.isEmpty() ? QStringLiteral("*") : select);
    for (const QString& raw : items) {
        const auto m = item.match(raw.trimmed());
        if (!m.hasMatch())
            badRequest(QStringLiteral("Cannot read \"%1\" in select").arg(raw));
        const QString label = m.captured(1);
        const QString name = m.captured(2);
        // Group 3 is empty for "orders()", so the closing parenthesis decides; the empty inner
        // list then selects every column.
        const bool embedded = m.capturedLength(3) > 0 || raw.trimmed().endsWith(QLatin1Char(')'));
        if (name == QLatin1String("*")) {
            if (!label.isEmpty() || embedded)
                badRequest(QStringLiteral("Cannot read \"%1\" in select").arg(raw));
            out << alias + ".*";
            continue;
        }
        if (!embedded) {
            checkColumn(t, name);
            out << alias + '.' + quoteIdent(name) + (label.isEmpty() ? QByteArray() : " AS " + quoteIdent(label));
            continue;
        }
        // An embedded resource: a related table by name, or a key column of this table.
        std::optional<Relation> rel;
        // A column wins over a table of the same name, and a column without a relation is not
        // tried as a table.
        if (t.hasColumn(name))
            rel = m_schema.relationByColumn(t.name, name);
        else if (m_schema.table(name))
            rel = m_schema.relation(t.name, name);
        if (!rel)
            throw ApiError(400, "PGRST200", QStringLiteral("Could not find a relationship between '%1' and '%2' in the schema cache").arg(t.name, name));
        m_embeds = true;
        // The counter belongs to the object, so sibling and nested subqueries get names of their
        // own: first _t1 and _s1, then _t2 and _s2. Both names are fixed before the recursive call
        // moves the counter on.
        const QByteArray inner = "_t" + QByteArray::number(++m_aliasCounter);
        const QByteArray sub = "_s" + QByteArray::number(m_aliasCounter);
        const QByteArray as = quoteIdent(label.isEmpty() ? name : label);
        // True when this table holds the key. A table that points at itself fits both directions,
        // so the name decides: for categories with a parent_id key, parent_id gives the one parent
        // and categories gives the list of children.
        const bool manyToOne = rel->from == t.name && (rel->to != t.name || t.hasColumn(name));
        const QString other = manyToOne ? rel->to : rel->from;
        // A declared key can lead to a table that the cache leaves out; lookup refuses it with a
        // 404.
        const TableInfo& ot = lookup(m_schema, other);
        const QByteArray list = selectList(ot, inner, m.captured(3), depth + 1);
        if (manyToOne) {
            // No matching row gives a JSON null. LIMIT 1 keeps the scalar subquery from failing on
            // a second row.
            out << "(SELECT row_to_json(" + sub + ") FROM (SELECT " + list + " FROM public." + quoteIdent(other) + " AS " + inner +
                       " WHERE " + inner + '.' + quoteIdent(rel->toColumn) + " = " + alias + '.' + quoteIdent(rel->fromColumn) +
                       " LIMIT 1) " + sub + ") AS " + as;
        } else {
            // json_agg over no rows is NULL, which coalesce turns into an empty array.
            out << "(SELECT coalesce(json_agg(row_to_json(" + sub + ")), '[]'::json) FROM (SELECT " + list + " FROM public." +
                       quoteIdent(other) + " AS " + inner + " WHERE " + inner + '.' + quoteIdent(rel->fromColumn) + " = " + alias +
                       '.' + quoteIdent(rel->toColumn) + ") " + sub + ") AS " + as;
        }
    }
    return out.join(", ");
}

// Terms name columns of the main table only, and modifiers are added in the order given:
// "created_at.desc.nullslast" sorts by created_at DESC NULLS LAST.
QByteArray RestQuery::orderClause(const QUrlQuery& query)
{
    if (!query.hasQueryItem(QStringLiteral("order")))
        return {};
    QList<QByteArray> parts;
    for (const QString& term : query.queryItemValue(QStringLiteral("order"), QUrl::FullyDecoded).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList bits = term.trimmed().split(QLatin1Char('.'));
        QByteArray sql = "_t." + quoteIdent(checkColumn(m_table, bits.value(0)));
        for (int i = 1; i < bits.size(); ++i) {
            const QString& b = bits[i];
            if (b == QLatin1String("asc"))
                sql += " ASC";
            else if (b == QLatin1String("desc"))
                sql += " DESC";
            else if (b == QLatin1String("nullsfirst"))
                sql += " NULLS FIRST";
            else if (b == QLatin1String("nullslast"))
                sql += " NULLS LAST";
            else
                badRequest(QStringLiteral("Unknown order modifier \"%1\"").arg(b));
        }
        parts << sql;
    }
    return parts.isEmpty() ? QByteArray() : " ORDER BY " + parts.join(", ");
}

// These numbers are written into the text, not bound. That relies on each being parsed as a
// non-negative integer and printed afresh: "limit=10&offset=20" gives LIMIT 10 OFFSET 20. An empty
// value is no number and gets a 400.
QByteArray RestQuery::limitClause(const QUrlQuery& query)
{
    QByteArray sql;
    for (const char* key : {"limit", "offset"}) {
        if (!query.hasQueryItem(QLatin1String(key)))
            continue;
        bool ok = false;
        const qint64 n = query.queryItemValue(QLatin1String(key)).toLongLong(&ok);
        if (!ok || n < 0)
            badRequest(QStringLiteral("\"%1\" takes a whole number").arg(QLatin1String(key)));
        sql += ' ' + QByteArray(key).toUpper() + ' ' + QByteArray::number(n);
    }
    return sql;
}

QByteArray RestQuery::topSelectList(const QUrlQuery& query)
{
    // A missing select reads as empty text, which selectList takes as every column.
    const QString select = query.queryItemValue(QStringLiteral("select"), QUrl::FullyDecoded);
    checkSize(QStringLiteral("select"), select);
    return selectList(m_table, "_t", select, 0);
}

SqlQuery RestQuery::select(const QUrlQuery& query)
{
    const QByteArray list = topSelectList(query);
    const QByteArray where = whereClause(query);
    const QByteArray inner = "SELECT " + list + " FROM public." + quoteIdent(m_table.name) + " AS _t" + where + orderClause(query) +
        limitClause(query);
    return {"SELECT row_to_json(_r)::text FROM (" + inner + ") _r", m_params};
}

std::optional<SqlQuery> RestQuery::selectPlain(const QUrlQuery& query)
{
    const QByteArray list = topSelectList(query);
    // Known only once the list is built, because selectList sets m_embeds. Nothing has been bound
    // by then, so the same object can go on to select.
    if (m_embeds)
        return std::nullopt;
    const QByteArray where = whereClause(query);
    return SqlQuery{"SELECT " + list + " FROM public." + quoteIdent(m_table.name) + " AS _t" + where + orderClause(query) + limitClause(query),
                    m_params};
}

// Collects the keys of all rows in order of first sight, checking each name once:
// [{"a":1},{"a":2,"b":3}] gives a and b.
QStringList RestQuery::columnsOf(const QJsonArray& rows) const
{
    QStringList cols;
    QSet<QString> seen;
    for (const QJsonValue& row : rows) {
        if (!row.isObject())
            throw ApiError(400, "PGRST102", QStringLiteral("All rows must be JSON objects"));
        for (const QString& key : row.toObject().keys())
            if (!seen.contains(key)) {
                checkColumn(m_table, key);
                seen.insert(key);
                cols << key;
            }
    }
    return cols;
}

// The rows travel as one JSON parameter that PostgreSQL turns into typed rows, so the text depends
// on the columns and not on the row count. A column that only some rows carry is NULL in the
// others, while one that no row names is left out and takes its default.
SqlQuery RestQuery::insert(const QJsonArray& rows, const QUrlQuery& query, Conflict conflict, bool returnRows, const QByteArray& bodyText)
{
    const QStringList cols = columnsOf(rows);
    const QByteArray table = "public." + quoteIdent(m_table.name);
    QList<QByteArray> quoted;
    for (const QString& c : cols)
        quoted << quoteIdent(c);
    const QByteArray colList = quoted.join(", ");
    QByteArray sql = "INSERT INTO " + table + " AS _t ";
    const QByteArray data = param(bodyText.isEmpty() ? jsonText(QJsonValue(rows)) : bodyText);
    if (cols.isEmpty())
        sql += "DEFAULT VALUES";
    else
        sql += '(' + colList + ") SELECT " + colList + " FROM json_populate_recordset(null::" + table + ", " + data + "::json)";
    if (conflict != Conflict::none) {
        QStringList targets;
        for (const QString& c : query.queryItemValue(QStringLiteral("on_conflict")).split(QLatin1Char(','), Qt::SkipEmptyParts))
            targets << checkColumn(m_table, c.trimmed());
        // A table without an id column is refused here unless the request names its conflict
        // columns.
        if (targets.isEmpty())
            targets << checkColumn(m_table, QStringLiteral("id"));
        QList<QByteArray> targetSql;
        for (const QString& c : targets)
            targetSql << quoteIdent(c);
        QList<QByteArray> sets;
        for (const QString& c : cols)
            if (!targets.contains(c))
                sets << quoteIdent(c) + " = EXCLUDED." + quoteIdent(c);
        sql += " ON CONFLICT (" + targetSql.join(", ") + ')';
        // DO UPDATE SET needs at least one column, so a merge that sends only target columns does
        // nothing on a conflict. Rows passed over by DO NOTHING are missing from RETURNING, and so
        // from the answer.
        sql += (conflict == Conflict::ignore || sets.isEmpty()) ? QByteArray(" DO NOTHING") : " DO UPDATE SET " + sets.join(", ");
    }
    // DEFAULT VALUES has no placeholder, and PostgreSQL refuses a statement sent with more
    // parameters than it uses.
    if (cols.isEmpty())
        m_params.clear();
    return returning(sql, returnRows);
}

// Wraps a write so that it answers like select, with one JSON text per row. The statement must
// call its target _t for RETURNING to work.
SqlQuery RestQuery::returning(const QByteArray& sql, bool returnRows) const
{
    if (!returnRows)
        return {sql, m_params};
    return {"WITH _w AS (" + sql + " RETURNING _t.*) SELECT row_to_json(_w)::text FROM _w", m_params};
}

// json_populate_record gives the sent values the table's column types. Columns that were not sent
// are NULL in _v, but SET lists only the sent ones, so the others keep their values.
SqlQuery RestQuery::update(const QJsonObject& values, const QUrlQuery& query, bool returnRows)
{
    QList<QByteArray> sets;
    for (const QString& key : values.keys())
        sets << quoteIdent(checkColumn(m_table, key)) + " = _v." + quoteIdent(key);
    if (sets.isEmpty())
        badRequest(QStringLiteral("Nothing to update"));
    const QByteArray table = "public." + quoteIdent(m_table.name);
    // Bound before the filters, so the values are $1 and the filters start at $2.
    const QByteArray data = param(jsonText(QJsonValue(values)));
    const QByteArray where = whereClause(query);
    const QByteArray sql = "UPDATE " + table + " AS _t SET " + sets.join(", ") + " FROM json_populate_record(null::" + table + ", " +
        data + "::json) AS _v" + (where.isEmpty() ? QByteArray() : where);
    return returning(sql, returnRows);
}

SqlQuery RestQuery::remove(const QUrlQuery& query, bool returnRows)
{
    // whereClause runs as an argument, so its values are bound before returning copies m_params.
    return returning("DELETE FROM public." + quoteIdent(m_table.name) + " AS _t" + whereClause(query), returnRows);
}

} // namespace tvb
