#pragma once
// The certificate the shop server shows counters on the shop's network: made once in its folder
// (an EC P-256 key, self-signed, naming this PC's addresses and host name) and kept, so the
// fingerprint that counters pinned at pairing stays the one they meet.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tvb {

struct ShopCertificate {
    QString certFile;   // PEM certificate
    QString keyFile;    // PEM private key, readable and writable by this user only
    QString fingerprint;  // SHA-256 of the certificate, lowercase hex
};

// The certificate kept in certFile with its key in keyFile, made there first when either is missing
// or they do not belong together; false with the reason when it can be neither read nor made.
// names: what a new one is issued for ("192.168.1.5", "shop-pc").
bool ensureShopCertificate(const QString& certFile, const QString& keyFile, const QStringList& names, ShopCertificate* out, QString* error);

} // namespace tvb
