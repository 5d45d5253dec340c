#pragma once
// Hash primitives of the security module: SHA-256, HMAC-SHA256, hex and comparisons that take
// the same time whatever the bytes, so a verifier cannot be guessed byte by byte from timings.
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tv {

class QuarnSha256 {
public:
    static QByteArray digest(const QByteArray& bytes);
    // HMAC-SHA256; the key always comes first.
    static QByteArray hmac(const QByteArray& key, const QByteArray& message);
    // Two lower-case hex digits a byte, no separators.
    static QString toHex(const QByteArray& bytes);

    // Different lengths answer false at once (the length is not the secret); equal lengths are
    // compared over every byte.
    static bool constantTimeEquals(const QByteArray& a, const QByteArray& b);
    // The same over the UTF-8 forms of two texts.
    static bool constantTimeEqualsString(const QString& a, const QString& b);
};

} // namespace tv
