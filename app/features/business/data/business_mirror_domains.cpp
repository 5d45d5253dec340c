/*
 * Adds the one domain "partnership_full" to the mirror's domains through MirrorDomains.
 */
#include "business_mirror_domains.h"

#include "core/services/mirror_domains.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerBusinessMirrorDomains()
{
    MirrorDomains::add({QStringLiteral("partnership_full")});
}

} // namespace tv
