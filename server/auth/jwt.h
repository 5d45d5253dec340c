#pragma once
// HS256 JSON Web Tokens: the access tokens of signed-in sessions.
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>

#include <mutex>
#include <optional>

namespace tvb {

class Jwt {
public:
    explicit Jwt(QByteArray secret) : m_secret(std::move(secret)) {}

    QByteArray sign(const QJsonObject& claims) const;
    // The claims when the signature is ours and the token has not expired at `nowSecs`. A counter
    // sends the same token with every request for as long as it lives, so the claims of tokens
    // found good are kept (at most kKept of them): the same bytes were signed with the same
    // secret, and only the expiry is checked again.
    std::optional<QJsonObject> verify(const QByteArray& token, qint64 nowSecs) const;

    static constexpr qsizetype kKept = 4096;

private:
    struct Verified {
        QJsonObject claims;
        qint64 exp = 0;
    };
    std::optional<Verified> check(const QByteArray& token) const;

    QByteArray m_secret;
    mutable std::mutex m_mutex;
    mutable QHash<QByteArray, Verified> m_verified;
};

} // namespace tvb
