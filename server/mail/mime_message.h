#pragma once
// An RFC 5322 message of one UTF-8 plain-text part, as SMTP carries it.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace tvb {

struct CodeMail;

// The bare address of "Name <address>" or of a bare address; empty when it is not one address
// that can go into an SMTP command and a header (no line breaks, brackets or commas in it).
QString mailAddressOf(const QString& mailbox);

// Headers and body with CRLF line ends; the body travels base64-encoded, so no line of it can
// end the message early.
QByteArray mimeMessage(const QString& from, const QString& to, const CodeMail& mail, const QDateTime& date);

} // namespace tvb
