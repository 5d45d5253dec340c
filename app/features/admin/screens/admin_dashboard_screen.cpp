#include "admin_pages.h"

namespace tv {

void registerAdminDashboardPage() {}

} // namespace tv
