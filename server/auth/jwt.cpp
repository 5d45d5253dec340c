#include "jwt.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QMessageAuthenticationCode>

namespace tvb {

namespace {
constexpr auto kB64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray mac(const QByteArray& secret, const QByteArray& data)
{
    return QMessageAuthenticationCode::hash(data, secret, QCryptographicHash::Sha256);
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
} // namespace

QByteArray Jwt::sign(const QJsonObject& claims) const
{
    const QByteArray head = QJsonDocument(QJsonObject{{"alg", "HS256"}, {"typ", "JWT"}}).toJson(QJsonDocument::Compact).toBase64(kB64);
    const QByteArray body = QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(kB64);
    const QByteArray signingInput = head + '.' + body;
    return signingInput + '.' + mac(m_secret, signingInput).toBase64(kB64);
}

std::optional<QJsonObject> Jwt::verify(const QByteArray& token, qint64 nowSecs) const
{
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3)
        return std::nullopt;
    const auto header = QJsonDocument::fromJson(QByteArray::fromBase64(parts[0], kB64)).object();
    if (header.value("alg").toString() != QLatin1String("HS256"))
        return std::nullopt;
    const QByteArray expected = mac(m_secret, parts[0] + '.' + parts[1]).toBase64(kB64);
    if (!constantTimeEquals(expected, parts[2]))
        return std::nullopt;
    QJsonParseError err;
    const auto doc = QJsonDocument::fromJson(QByteArray::fromBase64(parts[1], kB64), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject claims = doc.object();
    if (!claims.contains("exp") || qint64(claims.value("exp").toDouble()) <= nowSecs)
        return std::nullopt;
    return claims;
}

} // namespace tvb
