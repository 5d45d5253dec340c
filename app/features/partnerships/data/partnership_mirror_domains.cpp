/*
 * Registers the partnership book's document with the cloud mirror, naming its table keys as the
 * record lists to merge.
 */
#include "partnership_mirror_domains.h"

#include "core/utils/start_only.h"
#include "partnership_mirror.h"

#include "core/services/mirror_domains.h"

namespace tv {

TV_START_ONLY void registerPartnershipMirrorDomains()
{
    MirrorDomain book{PartnershipMirror::kDomain};
    book.recordLists = PartnershipMirror::documentTables();
    MirrorDomains::add(std::move(book));
}

} // namespace tv
