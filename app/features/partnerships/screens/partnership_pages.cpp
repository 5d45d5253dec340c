/*
 * Registers the partnership feature's single page by passing on to its screen.
 */
#include "partnership_pages.h"

#include "core/utils/start_only.h"
#include "features/partnerships/screens/partnership_main_screen.h"

namespace tv {

TV_START_ONLY void registerPartnershipPages()
{
    registerPartnershipMainScreen();
}

} // namespace tv
