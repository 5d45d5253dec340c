#include "partnership_pages.h"

#include "features/partnerships/screens/partnership_main_screen.h"

namespace tv {

void registerPartnershipPages()
{
    registerPartnershipMainScreen();
}

} // namespace tv
