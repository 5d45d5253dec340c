/*
 * Registers the notification centre's page and hands the banner widget's show function to the hook
 * that other code calls.
 */
#include "notification_pages.h"

#include "core/utils/start_only.h"
#include "features/notifications/services/notification_banner_hook.h"
#include "features/notifications/widgets/in_app_notification_banner.h"

namespace tv {

TV_START_ONLY void registerNotificationPages()
{
    registerNotificationCenterPage();
    notification_banner::install(&InAppNotificationBanner::show);
}

} // namespace tv
