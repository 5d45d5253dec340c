/*
 * Works out what the home shows from the arguments alone: money texts, banner and announcement
 * lists filtered in their given order, the slider's height and its next page. Only homeRunValues
 * reaches further, to an object held by the current application context.
 */
#include "mobile_home_rules.h"

#include "core/app_context.h"
#include "features/ledger/services/entry_detail_texts.h"

#include <algorithm>

namespace tv {

namespace mobile_home {

QString moneyText(const QString& symbol, Money amount)
{
    return symbol + QLatin1Char(' ') + entry_detail::groupedRupees(amount);
}

QString tightMoneyText(const QString& symbol, Money amount)
{
    return symbol + entry_detail::groupedRupees(amount);
}

QList<AdminDashboardBanner> qualifyingBanners(const QList<AdminDashboardBanner>& banners)
{
    QList<AdminDashboardBanner> out;
    for (const AdminDashboardBanner& b : banners)
        if (b.active && b.desktopImageUrl && !b.desktopImageUrl->trimmed().isEmpty())
            out << b;
    return out;
}

int bannerSliderHeight(int windowWidth)
{
    // A window of 375 gives 339 / 3.158 = 107, raised to 180; one of 1000 gives 964 / 3.158 = 305.
    // From 1476 up the width stays at 1440, which gives 456.
    const double content = std::clamp(windowWidth - 36, 300, 1440);
    return std::clamp(qRound(content / 3.158), 180, 460);
}

int nextBannerPage(int current, int count)
{
    // With 3 pages, 1 leads to 2 and 2 back to 0; a current left beyond a shortened list also
    // gives 0.
    return count <= 0 || current + 1 >= count ? 0 : current + 1;
}

QList<AdminAnnouncement> eligibleAnnouncements(const QList<AdminAnnouncement>& announcements, int windowWidth)
{
    const bool wide = windowWidth >= kAnnouncementWideFrom;
    QList<AdminAnnouncement> out;
    for (const AdminAnnouncement& a : announcements) {
        if (!a.active)
            continue;
        const QString target = a.targetPlatform;
        if (target == QLatin1String("mobile") && wide)
            continue;
        if ((target == QLatin1String("desktop") || target == QLatin1String("web")) && !wide)
            continue;
        // Targets are matched exactly, case included; one that is none of the three names, or
        // empty, passes at every width.
        out << a;
    }
    return out;
}

QString shownTitle(const AdminAnnouncement& announcement)
{
    const QString title = announcement.title.trimmed();
    if (title.compare(QLatin1String("announcement"), Qt::CaseInsensitive) == 0
        || title.compare(QLatin1String("announcements"), Qt::CaseInsensitive) == 0)
        return {};
    return title;
}

} // namespace mobile_home

HomeRunValues& homeRunValues()
{
    return AppContext::current().service<HomeRunValues>();
}

} // namespace tv
