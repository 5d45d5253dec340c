#include "rest_handler.h"

#include "http/api_error.h"
#include "rest_query.h"
#include "schema_cache.h"

#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>

namespace tvb {

namespace {

QJsonValue parseBody(const QByteArray& body)
{
    if (body.trimmed().isEmpty())
        return QJsonObject();
    QJsonParseError err;
    const auto doc = QJsonDocument::fromJson(body, &err);
    if (err.error != QJsonParseError::NoError)
        throw ApiError(400, "PGRST102", QStringLiteral("Invalid JSON body: %1").arg(err.errorString()));
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

bool wantsObject(const Request& r)
{
    return r.header("Accept").contains("application/vnd.pgrst.object+json");
}

// The rows as the client asked for them: all of them, or exactly one object.
Response rowsAnswer(const Request& r, const QByteArray& jsonRows, int status)
{
    if (!wantsObject(r))
        return Response::raw(jsonRows, status);
    const QJsonArray rows = QJsonDocument::fromJson(jsonRows).array();
    if (rows.size() != 1)
        throw ApiError(406, "PGRST116", QStringLiteral("JSON object requested, multiple (or no) rows returned"),
                       QStringLiteral("The result contains %1 rows").arg(rows.size()));
    return Response::json(rows.first().toObject(), status);
}

// Rows of plain columns as a JSON array, written here rather than by the database: pulls of
// tens of thousands of rows are the sync engine's daily bread. Answers nothing when a column's
// type needs the database's own JSON form.
std::optional<QByteArray> rowsToJson(const PgResult& r)
{
    enum Kind { text, number, boolean, json };
    QList<Kind> kinds;
    QList<QByteArray> names;
    for (int c = 0; c < r.columns(); ++c) {
        switch (r.type(c)) {
        case 16: kinds << boolean; break;
        case 20: case 21: case 23: case 700: case 701: case 1700: kinds << number; break;
        case 114: case 3802: kinds << json; break;
        case 25: case 1043: case 1042: case 2950: case 1184: case 1114: case 1082: case 19: kinds << text; break;
        default: return std::nullopt;
        }
        names << QJsonDocument(QJsonArray{QString::fromUtf8(r.name(c))}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    }
    QByteArray out;
    out.reserve(r.rows() * r.columns() * 24 + 2);
    out += '[';
    for (int i = 0; i < r.rows(); ++i) {
        if (i)
            out += ',';
        out += '{';
        for (int c = 0; c < r.columns(); ++c) {
            if (c)
                out += ',';
            out += names[c];
            out += ':';
            if (r.isNull(i, c)) {
                out += "null";
                continue;
            }
            const QByteArrayView v = r.view(i, c);
            switch (kinds[c]) {
            case boolean:
                out += v == "t" ? "true" : "false";
                break;
            case number:
                if (v == "NaN" || v == "Infinity" || v == "-Infinity") {
                    out += '"';
                    out += v;
                    out += '"';
                } else {
                    out += v;
                }
                break;
            case json:
                out += v;
                break;
            case text: {
                out += '"';
                // Runs of ordinary bytes are copied whole; only quotes, backslashes and control
                // characters are escaped.
                const char* p = v.data();
                const char* end = p + v.size();
                const char* run = p;
                for (; p < end; ++p) {
                    const auto u = static_cast<unsigned char>(*p);
                    if (u >= 0x20 && *p != '"' && *p != '\\')
                        continue;
                    out.append(run, p - run);
                    if (u < 0x20) {
                        static const char* hex = "0123456789abcdef";
                        const char esc[6] = {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 15]};
                        out.append(esc, 6);
                    } else {
                        const char esc[2] = {'\\', *p};
                        out.append(esc, 2);
                    }
                    run = p + 1;
                }
                out.append(run, end - run);
                out += '"';
                break;
            }
            }
        }
        out += '}';
    }
    out += ']';
    return out;
}

QByteArray runJson(PgConnection& db, const SqlQuery& q)
{
    return db.scalar(q.sql, q.params).value_or(QByteArray("[]"));
}

} // namespace

Response RestHandler::handle(const Request& request, const QString& rest)
{
    try {
        if (rest.startsWith(QLatin1String("rpc/")))
            return rpc(request, rest.mid(4));
        return table(request, rest);
    } catch (const PgError& e) {
        throw fromPgError(e, request.caller.signedIn());
    }
}

Response RestHandler::table(const Request& r, const QString& name)
{
    if (name.contains(QLatin1Char('/')))
        throw ApiError(404, "PGRST205", QStringLiteral("Could not find the table 'public.%1' in the schema cache").arg(name));
    RestQuery q(m_schema, name);
    const bool representation = r.prefers("return=representation");
    if (r.method == "GET" || r.method == "HEAD") {
        if (auto plain = RestQuery(m_schema, name).selectPlain(r.query)) {
            const QByteArray out = asCaller(m_db, r.caller, [&] {
                PgResult rows = m_db.exec(plain->sql, plain->params);
                auto json = rowsToJson(rows);
                return json ? *json : runJson(m_db, q.select(r.query));
            });
            return rowsAnswer(r, out, 200);
        }
        const SqlQuery sql = q.select(r.query);
        return rowsAnswer(r, asCaller(m_db, r.caller, [&] { return runJson(m_db, sql); }), 200);
    }
    if (r.method == "POST") {
        const QJsonValue body = parseBody(r.body);
        const QJsonArray rows = body.isArray() ? body.toArray() : QJsonArray{body};
        const Conflict conflict = r.prefers("resolution=merge-duplicates") ? Conflict::merge
            : r.prefers("resolution=ignore-duplicates")                    ? Conflict::ignore
                                                                           : Conflict::none;
        if (rows.isEmpty())
            return representation ? Response::raw("[]", 201) : Response::empty(201);
        // A body that is already an array of the rows reaches PostgreSQL as it came; an answer of
        // the stored rows is built only for a caller that asked for one.
        const QByteArray asSent = body.isArray() ? r.body : QByteArray();
        const SqlQuery sql = q.insert(rows, r.query, conflict, representation, asSent);
        if (!representation) {
            asCaller(m_db, r.caller, [&] {
                m_db.exec(sql.sql, sql.params);
                return true;
            });
            return Response::empty(201);
        }
        const QByteArray out = asCaller(m_db, r.caller, [&] { return runJson(m_db, sql); });
        return rowsAnswer(r, out, 201);
    }
    if (r.method == "PATCH") {
        const QJsonValue body = parseBody(r.body);
        if (!body.isObject())
            throw ApiError(400, "PGRST102", QStringLiteral("An update takes one JSON object"));
        const SqlQuery sql = q.update(body.toObject(), r.query);
        const QByteArray out = asCaller(m_db, r.caller, [&] { return runJson(m_db, sql); });
        return representation ? rowsAnswer(r, out, 200) : Response::empty(204);
    }
    if (r.method == "DELETE") {
        const SqlQuery sql = q.remove(r.query);
        const QByteArray out = asCaller(m_db, r.caller, [&] { return runJson(m_db, sql); });
        return representation ? rowsAnswer(r, out, 200) : Response::empty(204);
    }
    throw ApiError(405, "PGRST117", QStringLiteral("Unsupported HTTP method: %1").arg(QString::fromLatin1(r.method)));
}

Response RestHandler::rpc(const Request& r, const QString& name)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const FunctionInfo* fn = ident.match(name).hasMatch() ? m_schema.function(name) : nullptr;
    if (!fn)
        throw ApiError(404, "PGRST202", QStringLiteral("Could not find the function public.%1 in the schema cache").arg(name));
    if (r.method != "POST" && r.method != "GET")
        throw ApiError(405, "PGRST117", QStringLiteral("Unsupported HTTP method: %1").arg(QString::fromLatin1(r.method)));
    const QJsonValue body = parseBody(r.body);
    if (!body.isObject())
        throw ApiError(400, "PGRST102", QStringLiteral("Procedure arguments are one JSON object"));
    QList<QByteArray> args;
    QList<PgParam> params;
    const QJsonObject in = body.toObject();
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (!ident.match(it.key()).hasMatch())
            throw ApiError(400, "PGRST100", QStringLiteral("\"%1\" is not a parameter name").arg(it.key()));
        const QJsonValue v = it.value();
        if (v.isNull() || v.isUndefined())
            params << PgParam();
        else if (v.isString())
            params << v.toString().toUtf8();
        else if (v.isBool())
            params << QByteArray(v.toBool() ? "true" : "false");
        else if (v.isDouble())
            params << QByteArray::number(v.toDouble(), 'g', 17);
        else
            params << (v.isObject() ? QJsonDocument(v.toObject()) : QJsonDocument(v.toArray())).toJson(QJsonDocument::Compact);
        args << quoteIdent(it.key()) + " => $" + QByteArray::number(params.size());
    }
    const QByteArray call = "public." + quoteIdent(name) + '(' + args.join(", ") + ')';
    QByteArray sql;
    if (fn->returnsVoid)
        sql = "SELECT 'null' FROM (SELECT " + call + ") _c";
    else if (fn->returnsSet)
        sql = "SELECT coalesce(json_agg(to_json(_r)), '[]'::json)::text FROM " + call + " _r";
    else
        sql = "SELECT to_json(" + call + ")::text";
    const QByteArray out = asCaller(m_db, r.caller, [&] { return m_db.scalar(sql, params).value_or(QByteArray("null")); });
    return Response::raw(out, 200);
}

} // namespace tvb
