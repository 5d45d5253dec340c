/*
 * Turns REST requests into SQL run under the caller's identity. handle sends a path to rpc or
 * table; both build a statement with bound parameters and pass it to execAsCaller, which puts the
 * statement of callerSettings in front of it. Results of several rows go row by row through
 * RowsAnswer, while a function that returns no set and a write without representation are answered
 * directly. Bad requests leave as ApiError, and a PgError is translated in handle, so table and
 * rpc need no catching of their own.
 */
#include "rest_handler.h"

#include "auth/session_guard.h"
#include "http/api_error.h"
#include "plain_rows.h"
#include "rest_query.h"
#include "rows_answer.h"
#include "schema_cache.h"

#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>

namespace tvb {

namespace {

// A blank body reads as {}: for an insert that is one row without values, for a function a call
// without arguments.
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

// Statements that answer one JSON object per row, written to the answer as they arrive.
Response streamRows(PgConnection& db, const Request& r, const SqlQuery& q, int status, bool asObject)
{
    // The statement's first column already holds the row's JSON text, so it is handed to the
    // answer as it is.
    RowsAnswer answer(r, status, asObject);
    execAsCaller(db, r.caller, {q.sql, q.params}, [&](const PgResult& rows, int i) { return answer.add(rows.view(i, 0)); });
    return answer.finish();
}

} // namespace

Response RestHandler::handle(const Request& request, const QString& rest)
{
    try {
        return rest.startsWith(QLatin1String("rpc/")) ? rpc(request, rest.mid(4)) : table(request, rest);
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
        // A second RestQuery makes the attempt, so q is still untouched for the select below.
        if (auto plain = RestQuery(m_schema, name).selectPlain(r.query)) {
            RowsAnswer answer(r, 200, wantsObject(r));
            PlainRows columns;
            bool unusual = false;
            QByteArray row;
            execAsCaller(m_db, r.caller, {plain->sql, plain->params}, [&](const PgResult& rows, int i) {
                // Columns are learnt at the first row, so an empty result never counts as unusual.
                // A refusal comes before any row was added to answer; the request then falls to
                // select, which has the database write the JSON.
                if (!columns.ready() && !columns.prepare(rows)) {
                    unusual = true;
                    return false;
                }
                row.clear();
                columns.append(row, rows, i);
                return answer.add(row);
            });
            if (!unusual)
                return answer.finish();
        }
        return streamRows(m_db, r, q.select(r.query), 200, wantsObject(r));
    }
    if (r.method == "POST") {
        const QJsonValue body = parseBody(r.body);
        // One object is treated as a list of one: {"a":1} becomes [{"a":1}].
        const QJsonArray rows = body.isArray() ? body.toArray() : QJsonArray{body};
        // Merge wins when a caller prefers both.
        const Conflict conflict = r.prefers("resolution=merge-duplicates") ? Conflict::merge
            : r.prefers("resolution=ignore-duplicates")                    ? Conflict::ignore
                                                                           : Conflict::none;
        // An empty array is answered without running a statement; a blank body is not this case,
        // as it became one {}.
        if (rows.isEmpty())
            return representation ? Response::raw("[]", 201) : Response::empty(201);
        // A body that is already an array of the rows reaches PostgreSQL as it came; an answer of
        // the stored rows is built only for a caller that asked for one.
        const QByteArray asSent = body.isArray() ? r.body : QByteArray();
        const SqlQuery sql = q.insert(rows, r.query, conflict, representation, asSent);
        if (!representation) {
            execAsCaller(m_db, r.caller, {sql.sql, sql.params});
            return Response::empty(201);
        }
        return streamRows(m_db, r, sql, 201, wantsObject(r));
    }
    if (r.method == "PATCH" || r.method == "DELETE") {
        SqlQuery sql;
        if (r.method == "PATCH") {
            const QJsonValue body = parseBody(r.body);
            if (!body.isObject())
                throw ApiError(400, "PGRST102", QStringLiteral("An update takes one JSON object"));
            sql = q.update(body.toObject(), r.query, representation);
        } else {
            sql = q.remove(r.query, representation);
        }
        if (!representation) {
            execAsCaller(m_db, r.caller, {sql.sql, sql.params});
            return Response::empty(204);
        }
        return streamRows(m_db, r, sql, 200, wantsObject(r));
    }
    throw ApiError(405, "PGRST117", QStringLiteral("Unsupported HTTP method: %1").arg(QString::fromLatin1(r.method)));
}

Response RestHandler::rpc(const Request& r, const QString& name)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The function's name and the argument names become part of the SQL text, since only values
    // can be bound; both must match ident first, and the function must be in the schema cache.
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
        // Values travel as text: 5 goes as 5, and 0.1 with 17 digits as 0.10000000000000001,
        // enough to get the same double back. JSON null becomes SQL NULL, and objects and arrays
        // go as compact JSON.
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
        // The value is already in params, so its size is this argument's number: a second argument
        // b gives b => $2, quoting aside. Naming the arguments makes their order in the object
        // irrelevant.
        args << quoteIdent(it.key()) + " => $" + QByteArray::number(params.size());
    }
    const QByteArray call = "public." + quoteIdent(name) + '(' + args.join(", ") + ')';
    if (fn->returnsSet)
        return streamRows(m_db, r, {"SELECT to_json(_r)::text FROM " + call + " _r", params}, 200, false);
    // A void function has no value for to_json, so its call sits in a subquery and the row carries
    // the literal null.
    const QByteArray sql = fn->returnsVoid ? "SELECT 'null' FROM (SELECT " + call + ") _c" : "SELECT to_json(" + call + ")::text";
    const PgResult out = execAsCaller(m_db, r.caller, {sql, params});
    // No row and SQL NULL both answer the JSON null.
    return Response::raw(out.rows() && !out.isNull(0, 0) ? out.value(0, 0) : QByteArray("null"), 200);
}

namespace {
// The account and device of the claims as the access rules read them (see the caller settings'
// migration): set only when both are plain texts (or the device is absent), so they always say
// what the claims say; otherwise both stay empty and the rules read the claims themselves.
std::pair<QByteArray, QByteArray> plainClaims(const Caller& caller)
{
    if (!caller.claims)
        return {};
    const QJsonValue sub = caller.claims->value(QLatin1String("sub"));
    const QJsonValue device = caller.claims->value(QLatin1String("device_session_id"));
    // One odd claim empties both: a text sub with a numeric device_session_id gives two empty
    // values, while a missing device_session_id keeps sub and leaves the device empty.
    if (!sub.isString() || sub.toString().isEmpty() || !(device.isString() || device.isNull() || device.isUndefined()))
        return {};
    return {sub.toString().toUtf8(), device.toString().toUtf8()};
}
} // namespace

PgStatement callerSettings(const Caller& caller)
{
    // Without claims the parameter is an empty object, not NULL.
    const QByteArray claims = caller.claims ? QJsonDocument(*caller.claims).toJson(QJsonDocument::Compact) : QByteArray("{}");
    const auto [sub, device] = plainClaims(caller);
    // The three first parameters are a session check's (see sessionCheck), NULL here: the
    // connection puts a pending check's in their place. Nobody signed in reaches no business, so
    // the function settles the businesses only for the signed-in role.
    PgStatement entry{"SELECT auth.enter_request($1::uuid, $2::uuid, $3::boolean, $4, $5, $6, $7, $8)",
                      {PgParam(), PgParam(), PgParam(), caller.role(), claims, caller.client.toUtf8(), sub, device},
                      caller.role()};
    entry.carriesCheck = kSessionCheckSql;
    return entry;
}

QList<PgStatement> callerStatements(const Caller& caller)
{
    return {callerSettings(caller)};
}

PgResult execAsCaller(PgConnection& db, const Caller& caller, const PgStatement& statement, const PgRowHandler& onRow)
{
    // The settings go first, so the caller's role and claims are in place when the statement runs.
    return db.pipeline(callerStatements(caller) << statement, onRow);
}

} // namespace tvb
