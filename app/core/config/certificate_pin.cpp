/*
 * Pins a connection to one certificate: pinnedConfiguration removes the authorities so that the
 * handshake reports errors, and acceptsChain then compares the certificates in those errors with
 * the pin.
 */
#include "certificate_pin.h"

#include <QtCore/QRegularExpression>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslError>

namespace tv::certificate_pin {

QString normalized(const QString& text)
{
    QString hex = text.trimmed().toLower();
    hex.remove(QRegularExpression(QStringLiteral("[\\s:]")));
    static const QRegularExpression sha256(QStringLiteral("^[0-9a-f]{64}$"));
    return sha256.match(hex).hasMatch() ? hex : QString();
}

QString of(const QSslCertificate& certificate)
{
    return certificate.isNull() ? QString() : QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex());
}

QSslConfiguration pinnedConfiguration(const QSslConfiguration& base)
{
    QSslConfiguration c = base;
    c.setCaCertificates({});
    return c;
}

bool acceptsChain(const QList<QSslError>& errors, const QString& pin)
{
    // No pin never means any certificate, and an empty error list gives nothing to compare.
    if (pin.isEmpty() || errors.isEmpty())
        return false;
    for (const QSslError& e : errors)
        if (of(e.certificate()) != pin)
            return false;
    return true;
}

QString refusalText()
{
    return QStringLiteral("the shop server showed a certificate other than the one this counter was paired with; pair this counter again from the owner's Multi-Device sheet");
}

} // namespace tv::certificate_pin
