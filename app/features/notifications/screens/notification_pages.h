#pragma once

namespace tv {

// The notification centre ("/notifications") and the in-app banner's presenter.
void registerNotificationPages();
void registerNotificationCenterPage();

} // namespace tv
