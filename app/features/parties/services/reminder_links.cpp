/*
 * Passes each call on to WhatsAppLinks or ContactLinks with its arguments unchanged, so a change
 * to the number or encoding rules belongs there.
 */
#include "reminder_links.h"

#include "core/utils/contact_links.h"
#include "core/utils/whatsapp_links.h"

namespace tv {

QString ReminderLinks::whatsAppDigits(const QString& storedPhone)
{
    return WhatsAppLinks::phoneDigits(storedPhone);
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

// Takes the phone as stored, not the digits that the WhatsApp links take.
QUrl ReminderLinks::sms(const QString& storedPhone, const QString& text)
{
    return ContactLinks::sms(storedPhone, text);
}

} // namespace tv
