#include "backend_session.h"

#include "core/utils/clock.h"

namespace tv {

bool BackendSession::needsRefresh(const QDateTime& now, std::chrono::seconds margin) const
{
    return expiresAt > 0 && now.toSecsSinceEpoch() + margin.count() >= expiresAt;
}

std::chrono::milliseconds BackendSession::refreshDue(const QDateTime& now, std::chrono::seconds lead) const
{
    const qint64 due = (expiresAt - lead.count()) * 1000 - now.toMSecsSinceEpoch();
    return std::chrono::milliseconds(std::max<qint64>(0, due));
}

BackendSession BackendSession::fromJson(const QJsonObject& json)
{
    BackendSession s;
    s.accessToken = json.value(QLatin1String("access_token")).toString();
    s.tokenType = json.value(QLatin1String("token_type")).toString(QStringLiteral("bearer"));
    s.refreshToken = json.value(QLatin1String("refresh_token")).toString();
    // A fresh answer's lifetime is counted on this device's clock, so a server clock that is
    // off does not make every new token look expired (or never expiring).
    const qint64 expiresIn = qint64(json.value(QLatin1String("expires_in")).toDouble());
    s.expiresAt = expiresIn > 0 ? Clock::instance().now().toSecsSinceEpoch() + expiresIn
                                : qint64(json.value(QLatin1String("expires_at")).toDouble());
    s.user = BackendUser::fromJson(json.value(QLatin1String("user")).toObject());
    return s;
}

QJsonObject BackendSession::toJson() const
{
    return {{"access_token", accessToken},
            {"token_type", tokenType},
            {"refresh_token", refreshToken},
            {"expires_at", expiresAt},
            {"user", user.toJson()}};
}

} // namespace tv
