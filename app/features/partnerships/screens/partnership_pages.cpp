#include "partnership_pages.h"

namespace tv {

void registerPartnershipPages() {}

} // namespace tv
