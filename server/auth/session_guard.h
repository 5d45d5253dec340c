#pragma once
// Whether an access token's session still stands: signing out, a revocation or the account's
// block ends every access token of it at once, not when it expires.
#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

namespace tvb {

class PgConnection;
struct Caller;

enum class SessionState { live, revoked, blocked };

SessionState sessionState(PgConnection& db, const QJsonObject& claims);

// Throws the answer for a session that no longer stands (401, or 403 for a blocked account);
// nothing for a signed-out caller.
void requireLiveSession(PgConnection& db, const Caller& caller);

// A linked device the owner paused may only read its own device row and send its heartbeat;
// anything else is refused with 403 "device_paused", which a counter takes as "wait", not "no".
void refusePausedDevice(PgConnection& db, const Caller& caller, const QByteArray& method, const QString& path);

} // namespace tvb
