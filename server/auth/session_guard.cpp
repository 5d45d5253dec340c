/*
 * Ties a request to a session the database still accepts. Both sessionState and sessionCheck take
 * the session and user ids from the token's claims through sessionAndUser. The first asks the
 * database at once; the second only builds the statement, which BackendServer::dispatch has run.
 * When that statement fails, the PgError passes through fromPgError to sessionRefusal, which picks
 * the client's answer.
 */
#include "session_guard.h"

#include "http/http_types.h"

#include <QtCore/QUuid>

namespace tvb {

namespace {
ApiError revoked()
{
    return ApiError(401, "session_not_found", QStringLiteral("Session from session_id claim in JWT does not exist"));
}

// Tokens from before sessions name none: they are refused, and their refresh token carries on.
std::optional<std::pair<QByteArray, QByteArray>> sessionAndUser(const QJsonObject& claims)
{
    // A missing or malformed claim parses to a null QUuid, so the test below catches both before
    // any database call.
    const QUuid session = QUuid::fromString(claims.value("session_id").toString());
    const QUuid user = QUuid::fromString(claims.value("sub").toString());
    if (session.isNull() || user.isNull())
        return std::nullopt;
    return std::pair{session.toByteArray(QUuid::WithoutBraces), user.toByteArray(QUuid::WithoutBraces)};
}
} // namespace

SessionState sessionState(PgConnection& db, const QJsonObject& claims)
{
    const auto ids = sessionAndUser(claims);
    if (!ids)
        return SessionState::revoked;
    const auto state = db.scalar("SELECT auth.session_status($1::uuid, $2::uuid)", {ids->first, ids->second});
    if (state == QByteArray("live"))
        return SessionState::live;
    // Any answer other than these two counts as revoked, so an unexpected status does not let a
    // session through.
    return state == QByteArray("blocked") ? SessionState::blocked : SessionState::revoked;
}

std::optional<PgStatement> sessionCheck(const Caller& caller, const QByteArray& method, const QString& path)
{
    if (!caller.signedIn())
        return std::nullopt;
    const auto ids = sessionAndUser(*caller.claims);
    if (!ids)
        throw revoked();
    const bool device = !caller.claims->value(QLatin1String("device_session_id")).toString().isEmpty();
    const bool ownRow = method == "GET" && path == QLatin1String("/rest/v1/device_sessions");
    const bool heartbeat = method == "POST" && path == QLatin1String("/rest/v1/rpc/device_heartbeat");
    const bool signOut = path.startsWith(QLatin1String("/auth/v1/"));
    // Every path under /auth/v1/ stays open to a paused device whatever the method, but its own
    // row only by GET: a HEAD there sends "true".
    const bool refusePaused = device && !ownRow && !heartbeat && !signOut;
    return PgStatement{kSessionCheckSql,
                       {ids->first, ids->second, QByteArray(refusePaused ? "true" : "false")}};
}

std::optional<ApiError> sessionRefusal(const PgError& e)
{
    // The states auth.require_live_session raises.
    if (e.sqlState == QLatin1String("TVS01"))
        return revoked();
    if (e.sqlState == QLatin1String("TVS02"))
        return ApiError(403, "user_banned", QStringLiteral("Account is blocked"));
    if (e.sqlState == QLatin1String("TVS03"))
        return ApiError(403, "device_paused", QStringLiteral("This counter is paused by the owner"));
    return std::nullopt;
}

} // namespace tvb
