#pragma once

namespace tv {

// The operator sign-in page ("/admin", "/admin/login") and the console ("/admin/dashboard").
void registerAdminPages();
void registerAdminLoginPage();
void registerAdminDashboardPage();

} // namespace tv
