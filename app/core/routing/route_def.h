#pragma once
#include "route_state.h"

#include <QtCore/QList>

#include <functional>

namespace tv {

// One row of the route table. A row with children matches its own path and, for each child,
// its path followed by "/" and the child's path.
struct RouteDef {
    QString path;
    std::function<PageRequest(const RouteState&)> build;
    QList<RouteDef> children;
};

} // namespace tv
