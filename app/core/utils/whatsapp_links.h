#pragma once
// The links that hand a text to WhatsApp: the application's send link and the web click-to-chat
// address. The number and the text are percent-encoded as URI components, so whatever a stored
// phone, a name or a note holds, it stays the number and the text and never adds a query, a
// fragment or a path.
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace tv {

class WhatsAppLinks {
public:
    // The international digits WhatsApp wants ("923001234567") of a phone as a shop typed it: a
    // mobile number in any of its national or international spellings by the one mobile
    // normaliser; otherwise the digits 0-9, a leading "00" dropped and a trunk "0" replaced by the
    // country code. Empty when the phone holds no digit.
    static QString phoneDigits(const QString& phone);
    // Everything but letters, digits, "-", ".", "_" and "~" percent-encoded.
    static QString encodedComponent(const QString& text);
    // "whatsapp://send?phone=<digits>&text=<text>", or "whatsapp://send?text=<text>" without digits.
    static QUrl app(const QString& digits, const QString& text);
    // The click-to-chat web address + "/" + digits + "?text=" + text; the bare address without digits.
    static QUrl web(const QString& chatBase, const QString& digits, const QString& text);
};

} // namespace tv
