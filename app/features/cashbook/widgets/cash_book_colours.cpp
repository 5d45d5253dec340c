/*
 * Gives green and red in the shade that suits the look in force at the call, one grey for both
 * looks, and a helper that styles a widget before it follows the theme.
 */
#include "cash_book_colours.h"

#include "core/widgets/kit_theme.h"

namespace tv {

QColor cashInColour()
{
    return KitTheme::isDark() ? QColor(0x66, 0xBB, 0x6A) : QColor(0x2E, 0x7D, 0x32);
}

QColor cashOutColour()
{
    return KitTheme::isDark() ? QColor(0xEF, 0x53, 0x50) : QColor(0xC6, 0x28, 0x28);
}

QColor cashZeroColour()
{
    return QColor(0x75, 0x75, 0x75);
}

} // namespace tv

namespace tv {

void cashFollowTheme(QObject* receiver, const std::function<void()>& restyle)
{
    restyle();
    KitTheme::follow(receiver, restyle);
}

} // namespace tv
