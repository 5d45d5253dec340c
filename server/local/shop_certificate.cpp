/*
 * Keeps one self-signed certificate and its private key as PEM files, and reports the
 * certificate's SHA-256 fingerprint. ensureShopCertificate() first tries the pair on disk and
 * returns it when both files parse and belong together, so the fingerprint stays the same from
 * start to start. Otherwise it builds a new pair in memory with OpenSSL and writes both files.
 * Missing, damaged and mismatched files all take that second path.
 */
#include "shop_certificate.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtNetwork/QHostAddress>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace tvb {

namespace {

// Turns an OpenSSL free function into a deleter type without state, so each early return below
// releases what was made so far.
template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Freer<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;

// Ten years: a certificate that ran out would lock every paired counter out at once.
constexpr long kValidSeconds = 10L * 365 * 24 * 3600;

// An unreadable file gives empty bytes, which then fail to parse as PEM, just as a damaged one
// would.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray pemOf(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The data pointer belongs to the bio, so the bytes are copied out before the caller frees it.
    return QByteArray(data, size);
}

// The DER form's SHA-256, as QSslCertificate::digest gives it on the counter's side.
QString fingerprintOf(X509* cert)
{
    // A null pointer makes i2d_X509 allocate the buffer itself, which is why it is freed below,
    // after hashing.
    unsigned char* der = nullptr;
    const int size = i2d_X509(cert, &der);
    if (size <= 0)
        return {};
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(der, size), QCryptographicHash::Sha256);
    OPENSSL_free(der);
    return QString::fromLatin1(digest.toHex());
}

Cert readCertificate(const QByteArray& pem)
{
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    return Cert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

bool keyMatches(X509* cert, const QByteArray& keyPem)
{
    Bio bio(BIO_new_mem_buf(keyPem.constData(), int(keyPem.size())));
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    return key && X509_check_private_key(cert, key.get()) == 1;
}

// The mode is set before the text goes in, and the file at path is replaced only by commit(), so a
// failed write leaves the old one whole.
bool writeFile(const QString& path, const QByteArray& text, QFileDevice::Permissions mode)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.setPermissions(mode) && f.write(text) == text.size() && f.commit();
}

// A self-signed certificate for names and its key, both as PEM; empty on a library failure.
std::pair<QByteArray, QByteArray> makeCertificate(const QStringList& names)
{
    Key key(EVP_EC_gen("P-256"));
    Cert cert(X509_new());
    if (!key || !cert)
        return {};
    // The field counts from zero: 2 means version 3, which extensions need.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return {};
    // With the top bit clear the serial fits 16 bytes as a positive DER integer: a first byte of
    // 0x9c becomes 0x1c.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialSet = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Validity begins an hour back, so a counter whose clock is a little slow accepts a new
    // certificate.
    if (!serialSet || !X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) || !X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidSeconds)
        || X509_set_pubkey(cert.get(), key.get()) != 1)
        return {};
    X509_NAME* subject = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Talvoro shop server"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), subject);
    QStringList alt;
    for (const QString& name : names)
        alt << (QHostAddress(name).isNull() ? QStringLiteral("DNS:") : QStringLiteral("IP:")) + name;
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, alt.join(u',').toUtf8()}, std::pair{NID_basic_constraints, QByteArray("critical,CA:FALSE")}}) {
        // Without names there is no alternative-name extension at all.
        if (value.isEmpty())
            continue;
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData());
        if (!ext)
            return {};
        X509_add_ext(cert.get(), ext, -1);
        // X509_add_ext stored a copy, so this one is still ours to free.
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers every field set above.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0)
        return {};
    Bio certBio(BIO_new(BIO_s_mem()));
    Bio keyBio(BIO_new(BIO_s_mem()));
    if (!certBio || !keyBio || PEM_write_bio_X509(certBio.get(), cert.get()) != 1
        || PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    return {pemOf(certBio.get()), pemOf(keyBio.get())};
}

} // namespace

bool ensureShopCertificate(const QString& certFile, const QString& keyFile, const QStringList& names, ShopCertificate* out, QString* error)
{
    out->certFile = certFile;
    out->keyFile = keyFile;
    const constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (Cert kept = readCertificate(readAll(out->certFile)); kept && keyMatches(kept.get(), readAll(out->keyFile))) {
        QFile::setPermissions(out->keyFile, ownerOnly);
        out->fingerprint = fingerprintOf(kept.get());
        return true;
    }
    // If only the key gets written, the next call finds no matching certificate and makes a new
    // pair.
    const auto [certPem, keyPem] = makeCertificate(names);
    // The key first: a certificate is only ever beside the key it was made for.
    if (certPem.isEmpty() || !writeFile(out->keyFile, keyPem, ownerOnly)
        || !writeFile(out->certFile, certPem, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
        *error = QStringLiteral("cannot make the shop server's certificate %1").arg(certFile);
        return false;
    }
    out->fingerprint = fingerprintOf(readCertificate(certPem).get());
    return true;
}

} // namespace tvb
