#pragma once
// The main window's geometry as plain numbers: where it first opens, its scaling for a monitor's
// DPI, and where a saved place is still usable. Shared by both runners.
#include <optional>

namespace tv::runner {

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowRect&) const = default;
};

// In logical pixels (96 per inch).
inline constexpr WindowRect kFirstWindowGeometry{10, 10, 1280, 800};
inline constexpr unsigned kLogicalDpi = 96;

// Each value times dpi / 96, truncated toward zero (at 120 DPI the origin 10 becomes 12).
// A DPI of 0 (no answer from the system) counts as 96.
WindowRect scaledForDpi(const WindowRect& logical, unsigned dpi);

// The saved place when it still lies on the screen's available area (cut to fit it), else the
// first geometry when the area holds it, else the whole area. A saved place too small to grab is
// forgotten.
WindowRect initialPlacement(const WindowRect& available, const std::optional<WindowRect>& saved,
                            const WindowRect& first = kFirstWindowGeometry);

} // namespace tv::runner
