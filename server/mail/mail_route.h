#pragma once
// Where a server's sign-in codes go, from how it is set up.
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

namespace tvb {

struct MailSettings;

enum class MailRoute {
    Smtp,       // to the mail server
    Console,    // shown on the console of a server that only its own PC can reach
    OutboxOnly, // kept in auth.outbox for the operator
};

// Only a server that no other PC can reach shows codes: whoever reads its console is at this PC,
// signing up. Beyond loopback a code shown there could reach the wrong person.
MailRoute mailRouteFor(const MailSettings& mail, const QHostAddress& listen);

// The "code_delivery" of the answer to a code request, so the app says where to look instead of
// guessing: "email", "console" or "outbox".
QString codeDeliveryName(MailRoute route);

} // namespace tvb
