#pragma once
// A signed-in session: the access token sent with each request, the refresh token that renews
// it, when it expires, and whose it is. Its JSON is the auth endpoints' session answer.
#include "backend_user.h"

#include <QtCore/QDateTime>

#include <chrono>

namespace tv {

struct BackendSession {
    QString accessToken;
    QString tokenType = QStringLiteral("bearer");
    QString refreshToken;
    qint64 expiresAt = 0; // unix seconds; 0 when the server did not say
    BackendUser user;

    bool operator==(const BackendSession&) const = default;

    bool isValid() const { return !accessToken.isEmpty() && !refreshToken.isEmpty(); }
    // true once now is within margin of the expiry (or past it).
    bool needsRefresh(const QDateTime& now, std::chrono::seconds margin = std::chrono::seconds(0)) const;
    // How long from now until a refresh `lead` ahead of the expiry; zero when that is past.
    std::chrono::milliseconds refreshDue(const QDateTime& now, std::chrono::seconds lead) const;

    // expires_in counted from the clock's now, else expires_at (what a saved session holds).
    static BackendSession fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

} // namespace tv
