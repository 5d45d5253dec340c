/*
 * Prints a one-time code as one console line and reports it sent once written and flushed.
 */
#include "console_transport.h"

#include "code_mail.h"

namespace tvb {

MailOutcome ConsoleTransport::deliver(const OutboxMail& mail, const std::atomic<bool>&)
{
    const QByteArray line = consoleCodeLine(mail.email, mail.code).toUtf8() + '\n';
    // The flush also brings out a write error that buffering had hidden.
    if (std::fwrite(line.constData(), 1, size_t(line.size()), m_console) != size_t(line.size()) || std::fflush(m_console) != 0)
        return {false, false, QStringLiteral("the console could not be written")};
    return {true, false, {}};
}

} // namespace tvb
