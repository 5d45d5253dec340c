#pragma once
// Hands a reminder to WhatsApp (the application's link, else the click-to-chat web page) or to
// the messaging application, through the platform's link launcher.
#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace tv {

class ReminderLauncher {
public:
    // Whether either WhatsApp link opened. digits: ReminderLinks::whatsAppDigits of the phone.
    static QCoro::Task<bool> openWhatsApp(QString digits, QString text);
    // "sms:" with the body, and only when that fails with an error, without it.
    static QCoro::Task<bool> openSms(QString storedPhone, QString text);
    // The click-to-chat web link openWhatsApp falls back to, for a browser elsewhere.
    static QUrl whatsAppWebLink(const QString& digits, const QString& text);
};

} // namespace tv
