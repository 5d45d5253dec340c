#pragma once
// The rules of the home that need no widget: which operator banners the phone home pages through,
// how tall its slider is, which announcements pop up on this window, and what one run remembers.
#include "features/admin/models/admin_announcement.h"
#include "core/utils/money.h"
#include "features/admin/models/admin_dashboard_banner.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>

namespace tv {

namespace mobile_home {

// "Rs. 12,500": the symbol, a blank and the whole amount grouped by thousands.
QString moneyText(const QString& symbol, Money amount);
// "Rs.3,000": the same without the blank, for the small note beside a caption.
QString tightMoneyText(const QString& symbol, Money amount);

// The phone home shows each banner's wide artwork: active banners with a non-blank desktop
// picture, in their order.
QList<AdminDashboardBanner> qualifyingBanners(const QList<AdminDashboardBanner>& banners);
// The slider's height for a window of this width.
int bannerSliderHeight(int windowWidth);
// The page after current, back to the first after the last.
int nextBannerPage(int current, int count);

// A window this wide or wider counts as a desktop for an announcement's target.
inline constexpr int kAnnouncementWideFrom = 768;
// The active announcements, in order, whose target fits a window of this width.
QList<AdminAnnouncement> eligibleAnnouncements(const QList<AdminAnnouncement>& announcements, int windowWidth);
// The title as the card shows it; empty when it says no more than "Announcement(s)".
QString shownTitle(const AdminAnnouncement& announcement);

} // namespace mobile_home

// What the home remembers for one run of the application (one context): whether an announcement
// pop-up has been shown, and the banner pictures decoded from data addresses.
struct HomeRunValues {
    bool announcementShown = false;
    QHash<QString, QByteArray> bannerPictures;
};
HomeRunValues& homeRunValues();

} // namespace tv
