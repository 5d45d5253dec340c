/*
 * Builds message and call links around one shared encoding of the number; strict parsing makes a
 * malformed link an invalid QUrl instead of repairing it.
 */
#include "contact_links.h"

namespace tv {

QString ContactLinks::encodedNumber(const QString& storedPhone)
{
    // " +92 300" becomes "%2B92%20300": outer blanks go, inner ones are encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(storedPhone.trimmed()));
}

QUrl ContactLinks::sms(const QString& storedPhone, const QString& body)
{
    QString link = QStringLiteral("sms:") + encodedNumber(storedPhone);
    if (!body.isEmpty())
        link += QStringLiteral("?body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
    return QUrl(link, QUrl::StrictMode);
}

QUrl ContactLinks::tel(const QString& storedPhone)
{
    return QUrl(QStringLiteral("tel:") + encodedNumber(storedPhone), QUrl::StrictMode);
}

} // namespace tv
