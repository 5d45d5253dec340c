#pragma once
// Whether an access token's session still stands: signing out, a revocation or the account's
// block ends every access token of it at once, not when it expires.
#include <QtCore/QJsonObject>

namespace tvb {

class PgConnection;
struct Caller;

enum class SessionState { live, revoked, blocked };

SessionState sessionState(PgConnection& db, const QJsonObject& claims);

// Throws the answer for a session that no longer stands (401, or 403 for a blocked account);
// nothing for a signed-out caller.
void requireLiveSession(PgConnection& db, const Caller& caller);

} // namespace tvb
