#include "mail_route.h"

#include "mail_settings.h"

namespace tvb {

MailRoute mailRouteFor(const MailSettings& mail, const QHostAddress& listen)
{
    if (mail.hasSmtp())
        return MailRoute::Smtp;
    return listen.isLoopback() ? MailRoute::Console : MailRoute::OutboxOnly;
}

} // namespace tvb
