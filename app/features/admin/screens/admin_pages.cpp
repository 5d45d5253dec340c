#include "admin_pages.h"

namespace tv {

void registerAdminPages()
{
    registerAdminLoginPage();
    registerAdminDashboardPage();
}

} // namespace tv
