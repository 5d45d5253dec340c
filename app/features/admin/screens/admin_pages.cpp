/*
 * One call registers both operator pages, the sign-in page first.
 */
#include "admin_pages.h"

#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerAdminPages()
{
    registerAdminLoginPage();
    registerAdminDashboardPage();
}

} // namespace tv
