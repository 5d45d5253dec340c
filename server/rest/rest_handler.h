#pragma once
#include "http/http_types.h"
#include "pg/pg_connection.h"

namespace tvb {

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

// What makes a transaction's statements run as the caller, in one call: its claims, the businesses
// it reaches resolved once for the transaction's statements (the access rules read them instead of
// looking them up each time), and its database role, set last. It makes a pending session check
// first (PgStatement::carriesCheck).
PgStatement callerSettings(const Caller& caller);

// The statements that make a transaction run as the caller (the one above).
QList<PgStatement> callerStatements(const Caller& caller);

// One statement as the caller: the settings and the statement go out in one round trip and run as
// one transaction. With onRow the rows are handed over as they arrive.
PgResult execAsCaller(PgConnection& db, const Caller& caller, const PgStatement& statement, const PgRowHandler& onRow = {});

// Runs fn inside a transaction as the caller's database role with its claims set; the settings
// travel with fn's first statement.
template <typename F>
auto asCaller(PgConnection& db, const Caller& caller, F&& fn)
{
    PgTransaction tx(db);
    for (PgStatement& s : callerStatements(caller))
        db.defer(std::move(s));
    auto result = fn();
    tx.commit();
    return result;
}

} // namespace tvb
