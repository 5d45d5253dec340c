#include "whatsapp_links.h"

namespace tv {

namespace {

QUrl strictWhatsAppUrl(const QString& encoded)
{
    return QUrl::fromEncoded(encoded.toLatin1(), QUrl::StrictMode);
}

} // namespace

QString WhatsAppLinks::encodedComponent(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QUrl WhatsAppLinks::app(const QString& digits, const QString& text)
{
    const QString phone = digits.isEmpty() ? QString() : QStringLiteral("phone=") + encodedComponent(digits) + u'&';
    return strictWhatsAppUrl(QStringLiteral("whatsapp://send?") + phone + QStringLiteral("text=") + encodedComponent(text));
}

QUrl WhatsAppLinks::web(const QString& chatBase, const QString& digits, const QString& text)
{
    QString base = chatBase.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    return strictWhatsAppUrl(base + u'/' + encodedComponent(digits) + QStringLiteral("?text=") + encodedComponent(text));
}

} // namespace tv
