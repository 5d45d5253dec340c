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
    // Everything but letters, digits, "-", ".", "_" and "~" percent-encoded.
    static QString encodedComponent(const QString& text);
    // "whatsapp://send?phone=<digits>&text=<text>", or "whatsapp://send?text=<text>" without digits.
    static QUrl app(const QString& digits, const QString& text);
    // The click-to-chat web address + "/" + digits + "?text=" + text; the bare address without digits.
    static QUrl web(const QString& chatBase, const QString& digits, const QString& text);
};

} // namespace tv
