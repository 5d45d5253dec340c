#pragma once
// What a tile of the home does: open a page on top of the home, or a tool over it.
#include "home_modules.h"

class QWidget;

namespace tv {

// Pushes the route, so that going back returns to the home.
void pushHomeRoute(const QString& route);
// Opens the tool over the given screen; a tool that comes in a later version says so.
void openHomeSheet(HomeSheet sheet, QWidget* context);

} // namespace tv
