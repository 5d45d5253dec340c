/*
 * Hides most of the name part of an address.
 */
#include "masked_address.h"

namespace tvb {

QString maskedAddress(const QString& email)
{
    const int at = int(email.indexOf(QLatin1Char('@')));
    // Covers no "@" (-1), an empty name (0) and a one-letter name (1), which "a***" would give
    // away whole.
    return at <= 1 ? QStringLiteral("***") : email.left(1) + QStringLiteral("***") + email.mid(at);
}

} // namespace tvb
