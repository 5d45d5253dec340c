/*
 * Turns a service-account document into a checked credential and signs the JWT assertion made from
 * it. Both steps read the PEM key through the same helper, so a key that passes the document check
 * is also readable when signing. OpenSSL objects are held in unique_ptrs, which release them on
 * each early return. Failures come back as an empty result with a fixed reason text.
 */
#include "service_account_token.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace tv {

namespace {
// One deleter serves the three OpenSSL types; the pointer's type picks the matching free function.
struct ServiceAccountKeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(BIO* bio) const { BIO_free(bio); }
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

std::unique_ptr<EVP_PKEY, ServiceAccountKeyFree> serviceAccountKey(const QString& pem)
{
    // The memory BIO reads these bytes in place without copying them, so the array must outlive
    // it. Being declared first, it is destroyed last.
    const QByteArray bytes = pem.toUtf8();
    std::unique_ptr<BIO, ServiceAccountKeyFree> bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
    if (!bio)
        return nullptr;
    std::unique_ptr<EVP_PKEY, ServiceAccountKeyFree> key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    // RS256 needs an RSA key, so a readable key of another kind, such as an EC key, is freed and
    // reported like an unreadable one.
    if (key && EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA)
        return nullptr;
    return key;
}

QByteArray serviceAccountBase64Url(const QByteArray& bytes)
{
    // The URL alphabet uses "-" and "_" for "+" and "/", and JWT parts carry no padding: "{}"
    // becomes "e30", not "e30=".
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}
} // namespace

std::optional<ServiceAccountCredential> ServiceAccountCredential::fromDocument(const QByteArray& json, QString* why)
{
    // The reason is written only when the caller passed a place for it, and that text is left
    // untouched on success.
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return fail(QStringLiteral("the service-account document is not a JSON object"));
    const QJsonObject o = doc.object();
    if (o.value(QLatin1String("type")).toString() != QLatin1String("service_account"))
        return fail(QStringLiteral("the document is not a service account's"));
    // A value that is not a string reads as empty, so a wrongly typed client_email or private_key
    // fails like a missing one. client_id and project_id may stay empty without an error.
    ServiceAccountCredential c;
    c.clientEmail = o.value(QLatin1String("client_email")).toString();
    c.clientId = o.value(QLatin1String("client_id")).toString();
    c.privateKey = o.value(QLatin1String("private_key")).toString();
    c.projectId = o.value(QLatin1String("project_id")).toString();
    if (c.clientEmail.isEmpty())
        return fail(QStringLiteral("the service account has no client_email"));
    if (c.privateKey.isEmpty())
        return fail(QStringLiteral("the service account has no private key"));
    // The parsed key is dropped at once. This is only a trial read, so that a bad key is reported
    // here rather than at the first signing.
    if (!serviceAccountKey(c.privateKey))
        return fail(QStringLiteral("the service account's private key is not a readable RSA key"));
    return c;
}

QByteArray serviceAccountAssertion(const ServiceAccountCredential& credential, const QString& scope, const QString& audience,
                                   const QDateTime& now, QString* why)
{
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return QByteArray();
    };
    const auto key = serviceAccountKey(credential.privateKey);
    if (!key)
        return fail(QStringLiteral("the service account's private key is not a readable RSA key"));
    // JWT times are whole seconds since the epoch: issued at 1700000000, the assertion expires at
    // 1700003600.
    const qint64 issued = now.toSecsSinceEpoch();
    const QByteArray header = QJsonDocument(QJsonObject{{"alg", "RS256"}, {"typ", "JWT"}}).toJson(QJsonDocument::Compact);
    const QByteArray claims = QJsonDocument(QJsonObject{{"iss", credential.clientEmail},
                                                        {"scope", scope},
                                                        {"aud", audience},
                                                        {"iat", issued},
                                                        {"exp", issued + 3600}})
                                  .toJson(QJsonDocument::Compact);
    // The signature covers exactly these bytes, so the same array is signed and returned; building
    // the JSON again for the output could break the match.
    const QByteArray signingInput = serviceAccountBase64Url(header) + '.' + serviceAccountBase64Url(claims);

    std::unique_ptr<EVP_MD_CTX, ServiceAccountKeyFree> ctx(EVP_MD_CTX_new());
    // The first EVP_DigestSign call has no output buffer and only reports the largest signature
    // size; the second one signs.
    size_t length = 0;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1
        || EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(signingInput.constData()),
                          size_t(signingInput.size()))
               != 1)
        return fail(QStringLiteral("the assertion could not be signed"));
    QByteArray signature(qsizetype(length), Qt::Uninitialized);
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(signingInput.constData()), size_t(signingInput.size()))
        != 1)
        return fail(QStringLiteral("the assertion could not be signed"));
    // The second call stores the real length, which may be below the reported maximum. A 2048-bit
    // key gives 256 bytes, or 342 characters once encoded.
    signature.resize(qsizetype(length));
    return signingInput + '.' + serviceAccountBase64Url(signature);
}

} // namespace tv
