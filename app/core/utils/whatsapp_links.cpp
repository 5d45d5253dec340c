/*
 * Reduces a phone to international digits and builds the two send links from digits and text. Both
 * links escape their parts with encodedComponent and are then parsed by one strict helper, which
 * takes the escapes as they stand.
 */
#include "whatsapp_links.h"

#include "core/utils/pakistani_mobile.h"

namespace tv {

namespace {

const QString kCountryDigits = QStringLiteral("92");

QUrl strictWhatsAppUrl(const QString& encoded)
{
    return QUrl::fromEncoded(encoded.toLatin1(), QUrl::StrictMode);
}

} // namespace

QString WhatsAppLinks::phoneDigits(const QString& phone)
{
    if (const auto national = PakistaniMobile::nationalDigits(phone))
        return kCountryDigits + *national;
    QString digits;
    for (const QChar c : phone)
        if (c >= u'0' && c <= u'9')
            digits += c;
    // Tested before the single "0": "0092421234567" becomes "92421234567", where the next rule
    // would make it "92092421234567".
    if (digits.startsWith(QStringLiteral("00")))
        return digits.mid(2);
    if (digits.startsWith(u'0'))
        return kCountryDigits + digits.mid(1);
    if (digits.size() == PakistaniMobile::kNationalDigits && digits.startsWith(u'3'))
        return kCountryDigits + digits;
    return digits;
}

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
    // Trailing slashes go first, so exactly one stands between the address and the digits.
    while (base.endsWith(u'/'))
        base.chop(1);
    return strictWhatsAppUrl(base + u'/' + encodedComponent(digits) + QStringLiteral("?text=") + encodedComponent(text));
}

} // namespace tv
