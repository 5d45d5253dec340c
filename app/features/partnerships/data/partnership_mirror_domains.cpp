#include "partnership_mirror_domains.h"

#include "partnership_mirror.h"

#include "core/services/mirror_domains.h"

namespace tv {

void registerPartnershipMirrorDomains()
{
    MirrorDomain book{PartnershipMirror::kDomain};
    book.recordLists = PartnershipMirror::documentTables();
    MirrorDomains::add(std::move(book));
}

} // namespace tv
