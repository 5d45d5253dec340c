/*
 * Maps a database error's SQLSTATE to an HTTP status and keeps it as the answer's code, except for
 * session refusals, which carry their own.
 */
#include "api_error.h"

#include "auth/session_guard.h"
#include "pg/pg_connection.h"

namespace tvb {

ApiError fromPgError(const PgError& e, bool signedIn)
{
    if (auto refusal = sessionRefusal(e))
        return *refusal;
    const QString& s = e.sqlState;
    // Stays for a state not matched below, PT codes outside 400 to 599 included: PT200 answers
    // 400, while a statement timeout, 57014, answers 503.
    int status = 400;
    if (s == QLatin1String("23505"))
        status = 409;
    else if (s == QLatin1String("42501"))
        status = signedIn ? 403 : 401;
    else if (s == QLatin1String("23503"))
        status = 409;
    else if (s.startsWith(QLatin1String("08")) || s.startsWith(QLatin1String("53")) || s.startsWith(QLatin1String("57")))
        status = 503;
    else if (s == QLatin1String("P0001"))
        status = 400;
    else if (const int own = s.startsWith(QLatin1String("PT")) ? s.mid(2).toInt() : 0; own >= 400 && own < 600)
        status = own; // a procedure's own answer: SQLSTATE PT429 is HTTP 429
    return ApiError(status, s, e.message, e.detail, e.hint);
}

} // namespace tvb
