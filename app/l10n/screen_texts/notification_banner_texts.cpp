// The in-app banner of a newly arrived notification.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kNotificationBannerTexts[] = {
    // The chip beside a banner's title: the notification arrived a moment ago.
    {u"Just now", u"ابھی ابھی", u"Abhi abhi"},
};
} // namespace

std::span<const ScreenText> notificationBannerTexts()
{
    return kNotificationBannerTexts;
}

} // namespace tv::l10n
