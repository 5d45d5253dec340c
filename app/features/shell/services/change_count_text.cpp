/*
 * Words a count, singular for exactly 1, so 0 reads "0 changes".
 */
#include "change_count_text.h"

#include "l10n/translate.h"

namespace tv {

QString changeCountText(int count)
{
    return count == 1 ? translate(QStringLiteral("1 change")) : translate(QStringLiteral("%1 changes")).arg(count);
}

} // namespace tv
