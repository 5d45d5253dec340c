#pragma once
// The operator's global configuration as the application and the operator console see it, with
// the console's merchants, referral totals, send history and operator identity.
#include "features/admin/models/admin_announcement.h"
#include "features/admin/models/admin_credentials.h"
#include "features/admin/models/admin_dashboard_banner.h"
#include "features/admin/models/admin_merchant.h"
#include "features/admin/models/admin_promo.h"
#include "features/admin/models/console_referral_stats.h"
#include "features/admin/models/notification_record.h"

#include <optional>

namespace tv {

// The outcome of a console write: done, or refused or failed with the reason to show.
struct AdminSaveResult {
    bool ok = false;
    QString error{};
};

struct AdminState {
    QList<AdminMerchant> merchants{};
    QList<AdminPromo> promos = AdminPromo::samples();
    QList<AdminDashboardBanner> banners{};
    QList<AdminAnnouncement> announcements{};
    bool maintenanceMode = false;
    QString broadcastMessage{};
    QString appVersion = QStringLiteral("v9.5.0");
    bool isLoading = false;
    admin::ReferralStats referralStats{};
    QList<NotificationRecord> notificationHistory{}; // newest first
    bool isSendingNotification = false;
    std::optional<AdminCredentials> adminCredentials{};
    // A configuration save runs; the console's editing controls wait for it.
    bool isSavingConfig = false;
    // Why the last configuration save failed; empty once a save succeeded. The banner and promotion
    // edits it carried stay shown, marked unsaved, until a retry saves them.
    QString configSaveError{};
};

} // namespace tv
