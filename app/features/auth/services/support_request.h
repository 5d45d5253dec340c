#pragma once
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace tv {

// What a blocked owner sends the support helpline: the WhatsApp message naming the account and
// the chat link that carries it.
class SupportRequest {
public:
    // Names the e-mail, else the mobile number, else leaves the parentheses empty; a blank text
    // counts as none.
    static QString whatsAppMessage(const std::optional<QString>& email, const std::optional<QString>& mobile);
    // chatBase + the helpline's digits + "?text=" + the message encoded as a query component.
    static QString whatsAppLink(const QString& chatBase, const QString& helplineNumber, const std::optional<QString>& email,
                                const std::optional<QString>& mobile);
};

} // namespace tv
