#pragma once
#include "http/http_types.h"

namespace tvb {

class PgConnection;
class SchemaCache;

// /rest/v1/<table> and /rest/v1/rpc/<name>, each run as the caller under row-level security.
class RestHandler {
public:
    RestHandler(PgConnection& db, const SchemaCache& schema) : m_db(db), m_schema(schema) {}
    Response handle(const Request& request, const QString& rest);

private:
    Response table(const Request& r, const QString& name);
    Response rpc(const Request& r, const QString& name);

    PgConnection& m_db;
    const SchemaCache& m_schema;
};

// Runs fn inside a transaction as the caller's database role with its claims and its client's
// address set.
template <typename F>
auto asCaller(PgConnection& db, const Caller& caller, F&& fn);

} // namespace tvb

#include "pg/pg_connection.h"

namespace tvb {

template <typename F>
auto asCaller(PgConnection& db, const Caller& caller, F&& fn)
{
    PgTransaction tx(db);
    db.exec("SET LOCAL ROLE " + caller.role());
    const QByteArray claims = caller.claims ? QJsonDocument(*caller.claims).toJson(QJsonDocument::Compact) : QByteArray("{}");
    db.exec("SELECT set_config('request.jwt.claims', $1, true), set_config('request.client', $2, true)", {claims, caller.client.toUtf8()});
    auto result = fn();
    tx.commit();
    return result;
}

} // namespace tvb
