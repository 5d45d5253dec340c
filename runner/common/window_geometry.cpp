/*
 * Works out window rectangles in plain integers: scaling them by DPI, and choosing an opening
 * place from the available area, a saved place and a first geometry.
 */
#include "window_geometry.h"

#include <algorithm>

namespace tv::runner {

namespace {

bool geometryIntersects(const WindowRect& a, const WindowRect& b)
{
    // Strict comparisons: rectangles that only share an edge do not intersect.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool geometryContains(const WindowRect& outer, const WindowRect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width
        && inner.y + inner.height <= outer.y + outer.height;
}

int scaledValue(int logical, unsigned dpi)
{
    // The ratio is taken in double, since integer division would make 120 / 96 equal 1.
    return static_cast<int>(logical * (static_cast<double>(dpi) / kLogicalDpi));
}

} // namespace

WindowRect scaledForDpi(const WindowRect& logical, unsigned dpi)
{
    if (dpi == 0)
        dpi = kLogicalDpi;
    return {scaledValue(logical.x, dpi), scaledValue(logical.y, dpi), scaledValue(logical.width, dpi),
            scaledValue(logical.height, dpi)};
}

WindowRect initialPlacement(const WindowRect& available, const std::optional<WindowRect>& saved, const WindowRect& first)
{
    if (saved && saved->width >= 200 && saved->height >= 150 && geometryIntersects(available, *saved)) {
        WindowRect place{saved->x, saved->y, std::min(saved->width, available.width),
                         std::min(saved->height, available.height)};
        // The size was cut to the area above, so the upper bound is never below the lower one, as
        // std::clamp requires. In an area from 0 to 1920, a window 1280 wide saved at x 1000 moves
        // to 640.
        place.x = std::clamp(place.x, available.x, available.x + available.width - place.width);
        place.y = std::clamp(place.y, available.y, available.y + available.height - place.height);
        return place;
    }
    if (geometryContains(available, first))
        return first;
    return available;
}

} // namespace tv::runner
