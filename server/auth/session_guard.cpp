#include "session_guard.h"

#include "http/api_error.h"
#include "http/http_types.h"
#include "pg/pg_connection.h"

#include <QtCore/QUuid>

namespace tvb {

SessionState sessionState(PgConnection& db, const QJsonObject& claims)
{
    // Tokens from before sessions name none: they are refused, and their refresh token carries on.
    const QUuid session = QUuid::fromString(claims.value("session_id").toString());
    const QUuid user = QUuid::fromString(claims.value("sub").toString());
    if (session.isNull() || user.isNull())
        return SessionState::revoked;
    const auto state = db.scalar("SELECT auth.session_status($1::uuid, $2::uuid)",
                                 {session.toByteArray(QUuid::WithoutBraces), user.toByteArray(QUuid::WithoutBraces)});
    if (state == QByteArray("live"))
        return SessionState::live;
    return state == QByteArray("blocked") ? SessionState::blocked : SessionState::revoked;
}

void requireLiveSession(PgConnection& db, const Caller& caller)
{
    if (!caller.signedIn())
        return;
    switch (sessionState(db, *caller.claims)) {
    case SessionState::live:
        return;
    case SessionState::blocked:
        throw ApiError(403, "user_banned", QStringLiteral("Account is blocked"));
    case SessionState::revoked:
        throw ApiError(401, "session_not_found", QStringLiteral("Session from session_id claim in JWT does not exist"));
    }
}

void refusePausedDevice(PgConnection& db, const Caller& caller, const QByteArray& method, const QString& path)
{
    if (!caller.signedIn() || caller.claims->value(QLatin1String("device_session_id")).toString().isEmpty())
        return;
    const bool ownRow = method == "GET" && path == QLatin1String("/rest/v1/device_sessions");
    const bool heartbeat = method == "POST" && path == QLatin1String("/rest/v1/rpc/device_heartbeat");
    const bool signOut = path.startsWith(QLatin1String("/auth/v1/"));
    if (ownRow || heartbeat || signOut)
        return;
    const QUuid session = QUuid::fromString(caller.claims->value("session_id").toString());
    if (session.isNull())
        return;
    if (db.scalar("SELECT auth.device_paused($1::uuid)", {session.toByteArray(QUuid::WithoutBraces)}) == QByteArray("t"))
        throw ApiError(403, "device_paused", QStringLiteral("This counter is paused by the owner"));
}

} // namespace tvb
