#pragma once
// The one-time secrets of a browser sign-in: the state that ties the redirect to this request, and
// the proof key (RFC 7636, S256) that ties the code exchange to it.
#include <QtCore/QString>

namespace tv {

struct PkcePair {
    QString verifier;  // 43 characters of URL-safe Base64
    QString challenge; // URL-safe Base64 of the verifier's SHA-256, without padding

    static PkcePair generate();
    static QString challengeOf(const QString& verifier);
};

// bytes of the system's secure random source as URL-safe Base64 without padding.
QString randomUrlSafeToken(int bytes = 32);

} // namespace tv
