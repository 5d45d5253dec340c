#pragma once
// HS256 JSON Web Tokens: the access tokens of signed-in sessions.
#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>

#include <optional>

namespace tvb {

class Jwt {
public:
    explicit Jwt(QByteArray secret) : m_secret(std::move(secret)) {}

    QByteArray sign(const QJsonObject& claims) const;
    // The claims when the signature is ours and the token has not expired at `nowSecs`.
    std::optional<QJsonObject> verify(const QByteArray& token, qint64 nowSecs) const;

private:
    QByteArray m_secret;
};

} // namespace tvb
