#pragma once
// The push service's service-account credential and the signed assertion that is exchanged for an
// access token (RS256 over the account's private key). The credential's text never leaves the
// secure store and this object; no error text repeats any part of it.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct ServiceAccountCredential {
    QString clientEmail;
    QString clientId;
    QString privateKey; // PEM
    QString projectId;  // optional

    // The document in the provider's service-account format; none, with the reason in why, when
    // it is not one ("type" must be "service_account", "client_email" and "private_key" present,
    // the key readable as an RSA key).
    static std::optional<ServiceAccountCredential> fromDocument(const QByteArray& json, QString* why);
};

// header.claims.signature, each base64url without padding; the assertion is valid for an hour
// from now. Empty, with the reason in why, when the key cannot sign.
QByteArray serviceAccountAssertion(const ServiceAccountCredential& credential, const QString& scope,
                                   const QString& audience, const QDateTime& now, QString* why);

} // namespace tv
