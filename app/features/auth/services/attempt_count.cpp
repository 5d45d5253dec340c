/*
 * Uses the singular for exactly 1 and the plural for any other count, 0 included.
 */
#include "attempt_count.h"

#include "l10n/translate.h"

namespace tv {

QString attemptCount(int attempts)
{
    return translate(attempts == 1 ? QStringLiteral("%1 attempt") : QStringLiteral("%1 attempts")).arg(attempts);
}

} // namespace tv
