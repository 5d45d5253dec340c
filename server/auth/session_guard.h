#pragma once
// Whether an access token's session still stands: signing out, a revocation or the account's
// block ends every access token of it at once, not when it expires. A linked device the owner
// paused may only read its own device row, send its heartbeat and sign out; anything else is
// refused with 403 "device_paused", which a counter takes as "wait", not "no".
#include "http/api_error.h"
#include "pg/pg_connection.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tvb {

struct Caller;

enum class SessionState { live, revoked, blocked };

SessionState sessionState(PgConnection& db, const QJsonObject& claims);

// The statement that checks the caller's session for this request in the database, failing with
// the session's refusal (see sessionRefusal); nothing for a signed-out caller. Claims that name no
// session are refused at once. Its parameters are the session, the account and whether a paused
// device is refused, in that order: the caller's way into a request takes the same three first
// and makes the check in its stead (PgStatement::carriesCheck).
std::optional<PgStatement> sessionCheck(const Caller& caller, const QByteArray& method, const QString& path);
inline constexpr char kSessionCheckSql[] = "SELECT auth.require_live_session($1::uuid, $2::uuid, $3::boolean)";

// The answer for a failed session check: 401 for an ended session, 403 for a blocked account or
// a paused device; nothing for any other error.
std::optional<ApiError> sessionRefusal(const PgError& e);

} // namespace tvb
