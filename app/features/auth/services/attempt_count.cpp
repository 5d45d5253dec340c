#include "attempt_count.h"

namespace tv {

QString attemptCount(int attempts)
{
    return QString::number(attempts) + (attempts == 1 ? QStringLiteral(" attempt") : QStringLiteral(" attempts"));
}

} // namespace tv
