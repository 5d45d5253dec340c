/*
 * Chooses where codes go from the mail settings and the listen address, and names that choice for
 * the app.
 */
#include "mail_route.h"

#include "mail_settings.h"

namespace tvb {

MailRoute mailRouteFor(const MailSettings& mail, const QHostAddress& listen)
{
    if (mail.hasSmtp())
        return MailRoute::Smtp;
    return listen.isLoopback() ? MailRoute::Console : MailRoute::OutboxOnly;
}

QString codeDeliveryName(MailRoute route)
{
    switch (route) {
    case MailRoute::Smtp:
        return QStringLiteral("email");
    case MailRoute::Console:
        return QStringLiteral("console");
    case MailRoute::OutboxOnly:
        break;
    }
    return QStringLiteral("outbox");
}

} // namespace tvb
