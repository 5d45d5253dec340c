#include "reminder_links.h"

#include "core/utils/contact_links.h"
#include "core/utils/pakistani_mobile.h"

namespace tv {

namespace {

const QString kCountryDigits = QStringLiteral("92");

QUrl strictUrl(const QString& encoded)
{
    return QUrl::fromEncoded(encoded.toLatin1(), QUrl::StrictMode);
}

} // namespace

QString ReminderLinks::whatsAppDigits(const QString& storedPhone)
{
    if (const auto national = PakistaniMobile::nationalDigits(storedPhone))
        return kCountryDigits + *national;
    QString digits;
    for (const QChar c : storedPhone)
        if (c >= u'0' && c <= u'9')
            digits += c;
    if (digits.startsWith(QStringLiteral("00")))
        return digits.mid(2);
    if (digits.startsWith(u'0'))
        return kCountryDigits + digits.mid(1);
    if (digits.size() == PakistaniMobile::kNationalDigits && digits.startsWith(u'3'))
        return kCountryDigits + digits;
    return digits;
}

QString ReminderLinks::encodedComponent(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QUrl ReminderLinks::whatsAppApp(const QString& digits, const QString& text)
{
    return strictUrl(QStringLiteral("whatsapp://send?phone=") + encodedComponent(digits) + QStringLiteral("&text=") +
                     encodedComponent(text));
}

QUrl ReminderLinks::whatsAppWeb(const QString& chatBase, const QString& digits, const QString& text)
{
    QString base = chatBase.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    return strictUrl(base + u'/' + encodedComponent(digits) + QStringLiteral("?text=") + encodedComponent(text));
}

QUrl ReminderLinks::sms(const QString& storedPhone, const QString& text)
{
    return ContactLinks::sms(storedPhone, text);
}

} // namespace tv
