/*
 * Builds the complete text of a code mail, headers and base64 body, and checks the addresses that
 * go into it. mimeMessage passes free text through encodedWord and the body through wrapped. It
 * writes the recipient as given, so callers run it through mailAddressOf first.
 */
#include "mime_message.h"

#include "code_mail.h"

#include <QtCore/QLocale>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>

namespace tvb {

namespace {
QByteArray encodedWord(const QString& text)
{
    // ASCII without control characters goes as it is; anything else as a UTF-8 encoded word.
    bool plain = true;
    // A line break in a name or subject counts as a control character and gets encoded, so it
    // cannot start a header of its own.
    for (const QChar c : text)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    return plain ? text.toLatin1() : "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray wrapped(const QByteArray& base64)
{
    QByteArray out;
    // MIME allows 76 characters a line: 100 become 76 and 24.
    for (qsizetype i = 0; i < base64.size(); i += 76)
        out += base64.mid(i, 76) + "\r\n";
    return out;
}
} // namespace

QString mailAddressOf(const QString& mailbox)
{
    static const QRegularExpression address(QStringLiteral("^[^@\\s<>,;:\"()\\[\\]\\\\]+@[^@\\s<>,;:\"()\\[\\]\\\\]+$"));
    QString bare = mailbox.trimmed();
    const qsizetype open = bare.lastIndexOf(QLatin1Char('<'));
    if (open >= 0 && bare.endsWith(QLatin1Char('>')))
        bare = bare.mid(open + 1, bare.size() - open - 2);
    // Line breaks are looked for in the untrimmed input, because trimmed() has already dropped
    // those at the ends of bare.
    if (mailbox.contains(QLatin1Char('\r')) || mailbox.contains(QLatin1Char('\n')) || !address.match(bare).hasMatch())
        return {};
    return bare;
}

QByteArray mimeMessage(const QString& from, const QString& to, const CodeMail& mail, const QDateTime& date)
{
    const QString fromAddress = mailAddressOf(from);
    const qsizetype open = from.lastIndexOf(QLatin1Char('<'));
    const QString name = open > 0 ? from.left(open).trimmed().remove(QLatin1Char('"')) : QString();
    const QByteArray fromHeader = name.isEmpty() ? fromAddress.toUtf8() : encodedWord(name) + " <" + fromAddress.toUtf8() + ">";
    const QString domain = fromAddress.mid(fromAddress.indexOf(QLatin1Char('@')) + 1);
    const QByteArray id = QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    QByteArray body = mail.body.toUtf8();
    body.replace("\n", "\r\n");
    // The C locale gives the English day and month names a mail date needs, and toUTC() makes the
    // fixed +0000 true.
    return "From: " + fromHeader + "\r\n"
        + "To: " + to.toUtf8() + "\r\n"
        + "Subject: " + encodedWord(mail.subject) + "\r\n"
        + "Date: " + QLocale::c().toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss +0000")).toLatin1() + "\r\n"
        + "Message-ID: <" + id + "." + QByteArray::number(date.toSecsSinceEpoch()) + "@" + domain.toUtf8() + ">\r\n"
        + "MIME-Version: 1.0\r\n"
        + "Content-Type: text/plain; charset=UTF-8\r\n"
        + "Content-Transfer-Encoding: base64\r\n"
        + "\r\n" + wrapped(body.toBase64());
}

} // namespace tvb
