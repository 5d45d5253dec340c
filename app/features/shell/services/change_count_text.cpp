#include "change_count_text.h"

namespace tv {

QString changeCountText(int count)
{
    return count == 1 ? QStringLiteral("1 change") : QStringLiteral("%1 changes").arg(count);
}

} // namespace tv
