#include "admin_pages.h"

namespace tv {

void registerAdminLoginPage() {}

} // namespace tv
