#pragma once
// The application's route table, in matching order.
#include "route_def.h"

namespace tv {

// The last map extras of the detail routes, so such a page can be rebuilt by path alone.
struct RouteMemory {
    std::optional<QVariantMap> transactionDetail;
    std::optional<QVariantMap> cashEntryDetail;
};

// The rows read and update memory, which must outlive them.
QList<RouteDef> appRoutes(RouteMemory& memory);

} // namespace tv
