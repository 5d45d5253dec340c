/*
 * Draws random URL-safe tokens and derives a proof-key pair whose challenge is the hash of its
 * verifier.
 */
#include "pkce.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRandomGenerator>

namespace tv {

namespace {
constexpr auto kUrlSafe = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
}

QString randomUrlSafeToken(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& b : raw)
        b = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toBase64(kUrlSafe));
}

QString PkcePair::challengeOf(const QString& verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256).toBase64(kUrlSafe));
}

PkcePair PkcePair::generate()
{
    PkcePair p;
    // 32 bytes are 256 bits, which at 6 bits a character give 43 characters once the padding is
    // dropped.
    p.verifier = randomUrlSafeToken(32);
    p.challenge = challengeOf(p.verifier);
    return p;
}

} // namespace tv
