/*
 * Signs claims into compact tokens with HMAC-SHA256 and turns such tokens back into claims. verify
 * first looks in a table of tokens already found good and calls check only for the others; check
 * judges form and signature, verify the time. The table is shared between threads and guarded by
 * the mutex, which is free while a signature is computed.
 */
#include "jwt.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QMessageAuthenticationCode>

namespace tvb {

namespace {
constexpr auto kB64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray mac(const QByteArray& secret, const QByteArray& data)
{
    // hash takes the message first and the key second, the reverse of this function's own order.
    return QMessageAuthenticationCode::hash(data, secret, QCryptographicHash::Sha256);
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Differing bits gather in diff and no byte ends the loop early, so the time taken does not
    // show where the first difference lies.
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
    // The signature covers the encoded text, so check can recompute it from the received bytes
    // without rebuilding the JSON.
    const QByteArray signingInput = head + '.' + body;
    return signingInput + '.' + mac(m_secret, signingInput).toBase64(kB64);
}

std::optional<QJsonObject> Jwt::verify(const QByteArray& token, qint64 nowSecs) const
{
    {
        const std::lock_guard hold(m_mutex);
        const auto it = m_verified.constFind(token);
        if (it != m_verified.cend()) {
            // The expiry second itself is too late: with exp 4600, 4599 passes and 4600 does not.
            if (it->exp > nowSecs)
                return it->claims;
            m_verified.erase(it);
            return std::nullopt;
        }
    }
    std::optional<Verified> good = check(token);
    if (!good || good->exp <= nowSecs)
        return std::nullopt;
    const std::lock_guard hold(m_mutex);
    // Past the bound every token is checked afresh once more: no order to keep, and a counter's
    // next request puts its own back.
    if (m_verified.size() >= kKept)
        m_verified.clear();
    m_verified.insert(token, *good);
    return good->claims;
}

// The claims and their expiry when the signature is ours, whatever the time.
std::optional<Jwt::Verified> Jwt::check(const QByteArray& token) const
{
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3)
        return std::nullopt;
    const auto header = QJsonDocument::fromJson(QByteArray::fromBase64(parts[0], kB64)).object();
    // Only the one algorithm is accepted, so a token cannot choose "none" for itself.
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
    if (!claims.contains("exp"))
        return std::nullopt;
    // An exp that is not a number reads as 0, which verify treats as long expired.
    return Verified{claims, qint64(claims.value("exp").toDouble())};
}

} // namespace tvb
