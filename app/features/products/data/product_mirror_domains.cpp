#include "product_mirror_domains.h"

#include "core/utils/start_only.h"
#include "product_meta_mirror.h"

#include "core/services/mirror_domains.h"

namespace tv {

TV_START_ONLY void registerProductMirrorDomains()
{
    MirrorDomains::add({.name = ProductMetaMirror::kDomain, .refreshed = true});
    MirrorDomains::add({.name = QStringLiteral("item_attributes"), .refreshed = true});
}

} // namespace tv
