#pragma once
// What the application shows of the operator's global configuration.
#include "features/admin/models/admin_announcement.h"
#include "features/admin/models/admin_dashboard_banner.h"

namespace tv {

struct AdminState {
    QList<AdminDashboardBanner> banners{};
    QList<AdminAnnouncement> announcements{};
    bool maintenanceMode = false;
    QString broadcastMessage{};
    QString appVersion = QStringLiteral("v9.5.0");
    bool isLoading = false;
};

} // namespace tv
