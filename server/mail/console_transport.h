#pragma once
#include "mail_transport.h"

#include <cstdio>

namespace tvb {

// Shows each code as one line on the console (standard output) of a server that only its own PC
// can reach, where the person at the terminal is the one signing up. The log (standard error)
// never carries it.
class ConsoleTransport : public MailTransport {
public:
    explicit ConsoleTransport(std::FILE* console = stdout) : m_console(console) {}
    MailOutcome deliver(const OutboxMail& mail, const std::atomic<bool>& stop) override;
    QString describe() const override { return QStringLiteral("the console"); }

private:
    std::FILE* m_console;
};

} // namespace tvb
