#pragma once
// The hub's money colours: what the business gave or lent in red, what came in in green, each a
// little lighter in the dark look; the overview's cards keep a colour of their own.
#include <QtGui/QColor>

namespace tv {

QColor reportHubGaveColour();
QColor reportHubGotColour();
QColor reportHubOrangeColour();
QColor reportHubBlueColour();

} // namespace tv
