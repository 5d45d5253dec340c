/*
 * Thin stateless wrappers: Qt does the hashing and OpenSSL the comparison.
 */
#include "quarn_sha256.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QMessageAuthenticationCode>

#include <openssl/crypto.h>

namespace tv {

QByteArray QuarnSha256::digest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray QuarnSha256::hmac(const QByteArray& key, const QByteArray& message)
{
    // Qt takes the message first and the key second, the reverse of this method; both are
    // QByteArray, so a swap would compile and silently change every result.
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

QString QuarnSha256::toHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

bool QuarnSha256::constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    // CRYPTO_memcmp reads one count from both buffers, so the sizes must match first.
    if (a.size() != b.size())
        return false;
    // CRYPTO_memcmp ORs the XOR of every pair and is written so the compiler cannot stop early.
    return a.isEmpty() || CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

bool QuarnSha256::constantTimeEqualsString(const QString& a, const QString& b)
{
    return constantTimeEquals(a.toUtf8(), b.toUtf8());
}

} // namespace tv
