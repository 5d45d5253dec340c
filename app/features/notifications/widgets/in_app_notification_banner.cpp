#include "in_app_notification_banner.h"

namespace tv {

void InAppNotificationBanner::show(const QString&, const QString&, std::function<void()>) {}

} // namespace tv
