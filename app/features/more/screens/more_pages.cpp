/*
 * Gathers the page registrations of the four More-area screens in one TV_START_ONLY function, so
 * start-up code needs a single call for them.
 */
#include "more_pages.h"

#include "core/utils/start_only.h"
#include "features/more/screens/about_us_screen.h"
#include "features/more/screens/help_support_screen.h"
#include "features/more/screens/more_screen.h"
#include "features/more/screens/settings_screen.h"

namespace tv {

TV_START_ONLY void registerMorePages()
{
    registerMoreScreenPage();
    registerSettingsScreenPage();
    registerAboutUsPage();
    registerHelpSupportPage();
}

} // namespace tv
