#include "reminder_links.h"

#include "core/utils/contact_links.h"
#include "core/utils/pakistani_mobile.h"
#include "core/utils/whatsapp_links.h"

namespace tv {

namespace {

const QString kCountryDigits = QStringLiteral("92");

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
    return WhatsAppLinks::encodedComponent(text);
}

QUrl ReminderLinks::whatsAppApp(const QString& digits, const QString& text)
{
    return WhatsAppLinks::app(digits, text);
}

QUrl ReminderLinks::whatsAppWeb(const QString& chatBase, const QString& digits, const QString& text)
{
    return WhatsAppLinks::web(chatBase, digits, text);
}

QUrl ReminderLinks::sms(const QString& storedPhone, const QString& text)
{
    return ContactLinks::sms(storedPhone, text);
}

} // namespace tv
