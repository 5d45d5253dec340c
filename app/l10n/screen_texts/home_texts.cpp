// The mobile home: its header, money cards, tiles, bottom bar and notices.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kHomeTexts[] = {
    {u"Soon", u"جلد", u"Jald"},
    {u"Device Logged Out", u"ڈیوائس لاگ آؤٹ ہو گئی", u"Device log out ho gayi"},
    {u"Your device has been logged out by the owner.", u"مالک نے آپ کی ڈیوائس کو لاگ آؤٹ کر دیا ہے۔", u"Malik ne aap ki device ko log out kar diya hai."},
};
} // namespace

std::span<const ScreenText> homeTexts()
{
    return kHomeTexts;
}

} // namespace tv::l10n
