#include "home_links.h"

namespace tv {

bool followHomeLink(const QString&)
{
    return false;
}

} // namespace tv
