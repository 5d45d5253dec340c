#pragma once
// Where the main window opens: where the user left it, else a comfortable size that the screen
// holds; and remembering where it was when the program ends.
#include "common/window_geometry.h"

#include <QtCore/QRect>

#include <optional>

class QWidget;

namespace tv {

class WindowPlacement {
public:
    static inline const QRect kFirstGeometry{runner::kFirstWindowGeometry.x, runner::kFirstWindowGeometry.y,
                                              runner::kFirstWindowGeometry.width, runner::kFirstWindowGeometry.height};

    // The saved place when it still lies on the screen (cut to fit it), else the first geometry
    // when the screen's available area holds it, else the whole available area: the rule both
    // runners share (common/window_geometry.h), on Qt's rectangles.
    static QRect initialGeometry(const QRect& available, const std::optional<QRect>& saved);

    // Places the window from the settings file in the data folder, and saves its place there when
    // the program quits.
    static void restore(QWidget& window);
    static void save(const QWidget& window);
};

} // namespace tv
