#pragma once
// The module tiles of the desktop home: the fifteen of its "Business Modules" card and the
// twenty-two of the all-modules dialog. A tile either opens a page on top of the home or a tool
// over it; a tile whose module comes in a later version is still there, marked "Soon".
#include "core/widgets/icons.h"
#include "home_modules.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

class QWidget;

namespace tv {

struct DesktopModule {
    QString title;
    QString sub;
    IconKind icon;
    QColor color;
    // Exactly one of the two: the route pushed, or the tool opened.
    QString route{};
    std::optional<HomeSheet> sheet{};

    // Whether the module behind the tile is built in this version.
    bool ready() const;
    // Pushes the route or opens the tool over the context's window.
    void open(QWidget* context) const;
};

// The "Business Modules" card of the desktop home, in its order.
QList<DesktopModule> desktopDashboardModules();
// The all-modules dialog, in its order.
QList<DesktopModule> desktopAllModules();

} // namespace tv
