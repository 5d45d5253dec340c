#include "business_mirror_domains.h"

#include "core/services/mirror_domains.h"

namespace tv {

void registerBusinessMirrorDomains()
{
    MirrorDomains::add({QStringLiteral("partnership_full")});
}

} // namespace tv
