#pragma once
// What the desktop sidebar lists and which of its entries stands for the page on show.
#include "core/widgets/icons.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

enum class SidebarItemKind { route, action, heading };
enum class SidebarAction { none, multiDevice, recycleBin, logout };

struct SidebarEntry {
    SidebarItemKind kind = SidebarItemKind::route;
    QString label{};
    QString route{}; // route entries only
    SidebarAction action = SidebarAction::none;
    bool ownerOnly = false;
    IconKind icon = IconKind::home;
    bool danger = false; // drawn in the error colour
};

// Every entry in the order the sidebar shows them; ownerOnly ones are left out by the view for
// devices that are not the owner's.
const QList<SidebarEntry>& sidebarEntries();

// Whether a route entry is highlighted while the page standing for currentRoute is shown.
// Entries with a query match exactly; "/dashboard" never matches by prefix; a current route with
// a query matches no entry by prefix.
bool isSidebarRouteHighlighted(const QString& entryRoute, const QString& currentRoute);

} // namespace tv
