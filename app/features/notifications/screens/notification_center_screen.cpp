#include "notification_pages.h"

namespace tv {

void registerNotificationCenterPage() {}

} // namespace tv
