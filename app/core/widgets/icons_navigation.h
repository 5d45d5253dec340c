#pragma once
// The navigation marks, drawn on the 24-unit grid that paintIcon has set up.
#include "icons.h"

namespace tv {

void paintNavigationIcon(QPainter& p, IconKind kind);

} // namespace tv
