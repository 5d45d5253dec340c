/*
 * Composes a blocked owner's message and wraps it into a chat link. The link calls the message
 * builder itself, so both carry the same words.
 */
#include "support_request.h"

#include "core/config/build_settings.h"

namespace tv {

namespace {
// Folds a missing and a blank text into one case, and trims what is left.
std::optional<QString> nonBlank(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}
} // namespace

QString SupportRequest::whatsAppMessage(const std::optional<QString>& email, const std::optional<QString>& mobile)
{
    // The e-mail wins when both are given; the mobile number is used only without one.
    const QString account = nonBlank(email).value_or(nonBlank(mobile).value_or(QString()));
    return QStringLiteral("Assalam-o-Alaikum, my Talvoro account (") + account
           + QStringLiteral(") has been blocked for security. Please verify my identity and unlock it.");
}

QString SupportRequest::whatsAppLink(const QString& chatBase, const QString& helplineNumber, const std::optional<QString>& email,
                                     const std::optional<QString>& mobile)
{
    // Encoding turns a blank into %20 and "@" into %40, so the message cannot break the query. The
    // result is plain ASCII, which fromLatin1() converts without loss.
    const QByteArray text = QUrl::toPercentEncoding(whatsAppMessage(email, mobile));
    return chatBase + helplineForChat(helplineNumber) + QStringLiteral("?text=") + QString::fromLatin1(text);
}

} // namespace tv
