#include "loyalty_point_tables.h"

#include "core/offline/table_description.h"

namespace tv {

void registerLoyaltyPointTables()
{
    TableSpec points;
    points.name = QStringLiteral("loyalty_points");
    points.push = PushKind::insert;
    points.pulled = true;
    points.pullOrderColumn = QStringLiteral("created_at");
    points.pullAscending = false;
    TableSpecs::add(points);
}

} // namespace tv
