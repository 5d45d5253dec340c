#pragma once
// The links that hand a reminder to WhatsApp or the messaging application. The number and the
// text are percent-encoded as URI components, so whatever a stored phone or a name holds, it
// stays the number and the text and never adds a query or a path.
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace tv {

class ReminderLinks {
public:
    // WhatsAppLinks::phoneDigits: the international digits WhatsApp wants.
    static QString whatsAppDigits(const QString& storedPhone);
    // Everything but letters, digits, "-", ".", "_" and "~" percent-encoded.
    static QString encodedComponent(const QString& text);

    // "whatsapp://send?phone=<digits>&text=<text>" (the text alone without digits).
    static QUrl whatsAppApp(const QString& digits, const QString& text);
    // The click-to-chat web address (a setting) + "/" + digits + "?text=" + text.
    static QUrl whatsAppWeb(const QString& chatBase, const QString& digits, const QString& text);
    // "sms:<phone as stored>?body=<text>", or without the body when the text is empty.
    static QUrl sms(const QString& storedPhone, const QString& text);
};

} // namespace tv
