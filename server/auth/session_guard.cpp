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

} // namespace tvb
