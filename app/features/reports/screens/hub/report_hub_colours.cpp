/*
 * Pairs a light and a dark shade for each colour and picks by the theme in force at the call, so a
 * caller must ask again after the look changes.
 */
#include "report_hub_colours.h"

#include "core/widgets/kit_theme.h"

namespace tv {

namespace {
QColor reportHubPick(QColor light, QColor dark)
{
    return KitTheme::colors().dark ? dark : light;
}
} // namespace

QColor reportHubGaveColour()
{
    return reportHubPick(QColor(0xD3, 0x2F, 0x2F), QColor(0xEF, 0x6C, 0x6C));
}

QColor reportHubGotColour()
{
    return reportHubPick(QColor(0x2E, 0x7D, 0x32), QColor(0x66, 0xBB, 0x6A));
}

QColor reportHubOrangeColour()
{
    return reportHubPick(QColor(0xEF, 0x6C, 0x00), QColor(0xFF, 0xA7, 0x26));
}

QColor reportHubBlueColour()
{
    return reportHubPick(QColor(0x15, 0x65, 0xC0), QColor(0x64, 0xB5, 0xF6));
}

} // namespace tv
